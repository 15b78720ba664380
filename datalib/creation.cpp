// Whether another component of a type may be created, and its creation by
// the processor.
#include "processor.h"
#include "tessaro/tessaro.h"

#include <cstdlib>
#include <cstring>

using namespace qenvyn;
using namespace tessaro;

// Returns the governing command's index while it has room for another component, else the negative
// instance limit; 0 means no model, an out-of-range command or no governing record. With limit 3
// and count 2 the result is the governing index; with count 3 it is -3.
SHORT VYNCANCREATEANOTHER(LONG command)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT {
        if (!HasModel() || command < 1 || command > TheProcessor().commandCount)
            return 0;
        // Counts and limits are kept on the governing command, so that command, not `command`, is
        // both checked and returned.
        LONG governing = GoverningCommand(command);
        CommandRecord record = CommandAt(governing);
        if (!record)
            return 0; // negative limits that never reach a command of its own
        if (record.InstanceCount() < record.InstanceLimit())
            return static_cast<SHORT>(governing);
        return static_cast<SHORT>(-record.InstanceLimit());
    });
}

LONG VYNCREATEOBJECT(LONG command, LONG parentReference, LPCSTR uName)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&]() -> LONG {
        ProcessorBlock b = TheProcessor().block;
        if (command == parameter::Command || !b || !uName)
            return 0;
        // A longer name would run into the fields after the U-name.
        std::size_t length = std::strlen(uName);
        // A name exactly SubNameWidth long is accepted.
        if (length > block::SubNameWidth)
            return 0;
        // These four fields form the request that the FnSubCommand call reads from the processor
        // block.
        b.SetInt32(block::SubCommand, SubCreateComponent);
        b.SetInt32(block::SubCommandIndex, command);
        b.SetInt32(block::SubReference, parentReference);
        b.SetText(block::SubName, block::SubNameWidth, std::string_view(uName, length));
        LONG result = 0;
        // Only whether the call succeeded matters here; `result` is not read afterwards.
        if (!CallProcessor(FnSubCommand, &result))
            return 0;
        // SubReference carried the parent in and holds the new component's reference after the
        // call, so a value still equal to the parent means nothing was created.
        LONG reference = b.Int32(block::SubReference);
        return reference == 0 || reference == parentReference ? 0 : reference;
    });
}

LONG VYNCREATEPARAMETER(LPCSTR name, LONG valueType, LPCSTR value, LONG* counter)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&]() -> LONG {
        Processor& p = TheProcessor();
        // valueType 0 stores `value` as text, and 1 parses it as a float.
        if (!HasModel() || !p.parameterTable || !name || !value || (valueType != 0 && valueType != 1))
            return 0;
        // Names and texts longer than their fields, and a full table, are
        // refused rather than written over the next record.
        std::size_t nameLength = std::strlen(name);
        std::size_t valueLength = std::strlen(value);
        // A numeric value is checked by parsing instead, so its text length is not limited.
        if (nameLength == 0 || nameLength > parameter::NameWidth ||
            (valueType == 0 && valueLength > parameter::ValueWidth))
            return 0;
        // Both are written to the input file, where a quote or a line break
        // could not be read back.
        std::string_view nameText(name, nameLength);
        std::string_view valueText(value, valueLength);
        if (TrimmedText(nameText).empty() || !IsWritableText(nameText) || !IsWritableText(valueText))
            return 0;
        // Records are numbered from 1, so with count 4 and capacity 10 the new one is record 5. It
        // is refused once the count reaches the capacity.
        LONG n = LoadInt32(p.parameterTable + parameter::TableCount);
        LONG capacity = LoadInt32(p.parameterTable + parameter::TableCapacity);
        CommandRecord command = CommandAt(parameter::Command);
        if (n < 0 || n >= capacity || !command)
            return 0;
        std::byte* at = ParameterAt(n + 1).data();
        if (!at)
            return 0;
        float number = 0.0f;
        if (valueType == 1) {
            char* end = nullptr;
            // Only a leading number is needed, so "12abc" stores 12. Text with no number at all is
            // refused.
            number = std::strtof(value, &end);
            if (end == value)
                return 0;
        }
        // Every check that can refuse is done before anything is marked changed or written.
        NoteModelChanged();
        NoteContentChanged();
        ParameterRecord record(at);
        record.SetText(parameter::Name, parameter::NameWidth, std::string_view(name, nameLength));
        record.SetInt32(parameter::ValueType, valueType);
        if (valueType == 1) {
            // Blanking the whole field first leaves no old text bytes behind the float written at
            // its start.
            record.SetText(parameter::Value, parameter::ValueWidth, {});
            record.SetFloat(parameter::Value, number);
        } else {
            record.SetText(parameter::Value, parameter::ValueWidth, std::string_view(value, valueLength));
        }
        // The parameter command's instance count and the table count both grow by one, keeping
        // them in step.
        command.SetInt32(command::InstanceCount, command.InstanceCount() + 1);
        StoreInt32(p.parameterTable + parameter::TableCount, n + 1);
        // On success the result is the new record's 1-based number, n + 1.
        return INSERTVYNTREENODE(0, parameter::Command, n + 1, counter) ? n + 1 : 0;
    });
}

SHORT VYNPOSTCREATEOBJECT(LONG command, LONG reference)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&]() -> SHORT {
        // Returns 1 when there is nothing to relocate and 0 only when a relocation fails.
        if (!HasModel() || command < 1 || command > TheProcessor().commandCount || reference <= 0)
            return 1;
        CommandRecord record = CommandAt(command);
        if (record.KeywordCount() <= 0)
            return 1;
        // Types with an indicator below -1 have a first keyword that depends on the reference.
        // Others use the command's global first keyword.
        LONG first =
            record.TypeIndicator() < -1 ? GETFIRSTVYNKEYWORD(command, reference) : GlobalFirstKeyword(record);
        if (first <= 0)
            return 1;
        for (LONG k = first; k < first + record.KeywordCount(); ++k) {
            KeywordRecord keyword = KeywordAt(k);
            // A missing keyword counts as data type 0 and is treated by whatever IsListDataType
            // says of 0.
            std::int32_t type = keyword ? keyword.DataType() : 0;
            // Lists of texts and integers are kept in the component's own
            // cells and take no list space.
            if (!IsListDataType(type) || type == 14 || type == 17 || type == 19)
                continue;
            // The first failed relocation stops the loop, so later list keywords are left
            // unrelocated.
            if (VYNRELOCATEOPTIONALLIST(command, k, reference, 5, 0, 1) == 0)
                return 0;
        }
        return 1;
    });
}
