// Message boxes of code tested without a program around it: every box shown
// while the object lives is recorded and answered with its default button,
// and the previous answerer comes back when the object goes. (A headless
// program answers its boxes by script instead.)
//
//     harness::MessageBoxRecorder boxes;
//     ReadTheFile();
//     ASSERT_EQ(boxes.Shown().size(), 1u);
//     EXPECT_EQ(boxes.Shown()[0].caption, "...");
#pragma once

#include "win/messagebox.h"

#include <string>
#include <vector>

namespace harness {

class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<messagebox::Request>& Shown() const { return m_shown; }
    void Clear() { m_shown.clear(); }
    // The texts of the boxes shown, one a line: a failing test's message.
    std::string Texts() const;

private:
    std::vector<messagebox::Request> m_shown;
    messagebox::Handler m_previous;
};

} // namespace harness
