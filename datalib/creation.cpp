// Whether another component of a type may be created, and its creation by
// the processor.
#include "processor.h"
#include "tessaro/tessaro.h"

#include <cstring>

using namespace qenvyn;
using namespace tessaro;

SHORT VYNCANCREATEANOTHER(LONG command)
{
    if (!HasModel() || command < 1 || command > TheProcessor().commandCount)
        return 0;
    LONG governing = GoverningCommand(command);
    CommandRecord record = CommandAt(governing);
    if (!record)
        return 0; // negative limits that never reach a command of its own
    if (record.InstanceCount() < record.InstanceLimit())
        return static_cast<SHORT>(governing);
    return static_cast<SHORT>(-record.InstanceLimit());
}

LONG VYNCREATEOBJECT(LONG command, LONG parentReference, LPCSTR uName)
{
    try {
        ProcessorBlock b = TheProcessor().block;
        if (command == parameter::Command || !b || !uName)
            return 0;
        // A longer name would run into the fields after the U-name.
        std::size_t length = std::strlen(uName);
        if (length > block::SubNameWidth)
            return 0;
        b.SetInt32(block::SubCommand, SubCreateComponent);
        b.SetInt32(block::SubCommandIndex, command);
        b.SetInt32(block::SubReference, parentReference);
        b.SetText(block::SubName, block::SubNameWidth, std::string_view(uName, length));
        LONG result = 0;
        if (!CallProcessor(FnSubCommand, &result))
            return 0;
        LONG reference = b.Int32(block::SubReference);
        return reference == 0 || reference == parentReference ? 0 : reference;
    } catch (...) {
        return 0;
    }
}
