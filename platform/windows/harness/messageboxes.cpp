#include "harness/messageboxes.h"

namespace harness {

MessageBoxRecorder::MessageBoxRecorder()
{
    m_previous = messagebox::SetHandler([this](const messagebox::Request& request) {
        m_shown.push_back(request);
        return messagebox::DefaultButton(request.type);
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    messagebox::SetHandler(std::move(m_previous));
}

std::string MessageBoxRecorder::Texts() const
{
    std::string texts;
    for (const messagebox::Request& box : m_shown)
        texts += box.text + "\n";
    return texts;
}

} // namespace harness
