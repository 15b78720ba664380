/*
 * Picks which sub-case of a screen case applies on the document's current data, and records every
 * (command, keyword) pair it reads so the caller can later tell whether a data change should redo
 * the choice. SelectScreenCase walks the sub-cases in stored order. For each condition it reads a
 * value through EvaluateConditionValue and tests it against the condition's reference values with
 * CompareConditionValue. The first root sub-case or holding condition wins; failing that, the
 * first else-case does.
 */
#include "screens/screencases.h"

#include "screens/frameservices.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"

#include "panorix/pxcase.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"
#include "typedarrays.h"

#include <bit>
#include <cstring>

namespace {

// The least value a condition compares; the required marker and the other
// reserved values below it fail every condition, the unused marker not.
constexpr float LeastComparedValue = -99998.0f;

// Appends the pair only when no index holds it already, which keeps the two arrays parallel. The
// duplicate scan stops at the shorter array. Example: with (5, 12) stored, adding (5, 12) again
// changes nothing, while (5, 13) becomes a second entry.
void AddConditionPair(CIntArray& commands, CIntArray& keywords, int16_t command, int16_t keyword)
{
    for (int16_t i = 0; i < commands.GetSize() && i < keywords.GetSize(); ++i) {
        if (commands[i] == command && keywords[i] == keyword)
            return;
    }
    commands.Add(command);
    keywords.Add(keyword);
}

// A list of reference values acts as an OR: the condition holds when any one of them compares
// true. An empty list never holds.
BOOL ConditionHolds(CDocument* document, const CPXExpression& condition, int16_t keyword)
{
    // Starting from the required marker means a read that writes nothing leaves a value at or
    // below LeastComparedValue, so the condition fails.
    float value = qenvyn::ValueRequired;
    EvaluateConditionValue(value, document, condition.m_nCommand, keyword, condition.m_nElement,
                           condition.m_nDataType, TRUE);
    // Written as a negated greater-than so that a NaN fails as well.
    if (!(value > LeastComparedValue))
        return FALSE;
    for (int i = 0; i < condition.m_values.GetSize(); ++i) {
        if (CompareConditionValue(condition.m_nComparison, value,
                                  condition.m_values[static_cast<int16_t>(i)]))
            return TRUE;
    }
    return FALSE;
}

} // namespace

// A root sub-case returns at once, without reading anything. The first else-case is held back and
// returned only when no later condition holds. A second else-case is evaluated like an ordinary
// condition. Null sub-cases are skipped.
CPXCase* SelectScreenCase(CDocument* document, CPXCase* screenCase, CIntArray& commands, CIntArray& keywords)
{
    if (!screenCase || !screenCase->m_bHasSubCases)
        return nullptr;
    CPXCase* elseCase = nullptr;
    for (int i = 0; i < screenCase->m_subCases.GetSize(); ++i) {
        CPXCase* sub = screenCase->m_subCases.GetAt(i);
        if (!sub)
            continue;
        if (sub->m_bRoot)
            return sub;
        const CPXExpression& condition = sub->m_condition;
        if (condition.m_bElse && !elseCase) {
            elseCase = sub;
            continue;
        }
        int16_t keyword = condition.m_nKeyword;
        // With a keyword set and a positive command, the stored keyword is turned into an index
        // before it is read and recorded; otherwise it is used as stored.
        if (condition.m_bKeywordSet && condition.m_nCommand > 0)
            keyword =
                static_cast<int16_t>(GETCOMMANDTYPEOFFSETKEYWORDINDEX(condition.m_nCommand, keyword, -1));
        // The condition is evaluated before recording, so the pair is recorded whether or not it
        // holds. Once a sub-case holds, later sub-cases are neither read nor recorded.
        BOOL holds = ConditionHolds(document, condition, keyword);
        // The keyword read, so that a change of it is recognised.
        AddConditionPair(commands, keywords, condition.m_nCommand, keyword);
        if (holds)
            return sub;
    }
    // Null when nothing held and no else-case was seen.
    return elseCase;
}

int16_t EvaluateConditionValue(float& value, CDocument* document, int16_t command, int16_t keyword,
                               int16_t element, int16_t dataType, BOOL symbolValue)
{
    // A data type of -1 means the keyword's own type, looked up only when a command is given.
    if (dataType == -1 && command != 0)
        dataType = static_cast<int16_t>(VYNGETKEYTYPE(keyword));
    // Types up to 10 address an array element and higher types a list element; the unused index is
    // passed as -1.
    SHORT arrayElement = dataType <= 10 ? element : SHORT{-1};
    SHORT listElement = dataType <= 10 ? SHORT{-1} : element;
    // Room for any value TESSARO writes, a text included.
    alignas(8) std::byte buffer[144] = {};
    if (IsNumericDataType(dataType, command != 0)) {
        // Project settings are read as raw bytes by type: type 1 as a 16-bit integer, type 3 as a
        // float, any other numeric type as a double. memcpy avoids assuming the setting's
        // alignment.
        if (command == 0) {
            const void* setting = ProjectSettingOf(document, keyword);
            if (!setting)
                return 0;
            if (dataType == 1) {
                int16_t number = 0;
                std::memcpy(&number, setting, sizeof number);
                value = number;
            } else if (dataType == 3) {
                std::memcpy(&value, setting, sizeof value);
            } else {
                double number = 0;
                std::memcpy(&number, setting, sizeof number);
                value = static_cast<float>(number);
            }
            return static_cast<int16_t>(StatusProjectSetting);
        }
        // Only a positive status copies the float from the buffer's start; otherwise `value` keeps
        // what the caller put there.
        SHORT status =
            VYNRETRIEVEDATA(command, keyword, buffer, -1, arrayElement, listElement, 0, -1, -1, -1, -1, 0, 2);
        if (status > 0)
            std::memcpy(&value, buffer, sizeof value);
        return status;
    }
    // Non-symbol types, and symbols asked of a project setting, read nothing and leave `value` as
    // it was.
    if (command == 0 || !IsSymbolDataType(dataType, TRUE))
        return 0;
    SHORT status =
        VYNRETRIEVEDATA(command, keyword, buffer, -1, arrayElement, listElement, 0, -1, -1, -1, -1, 0, 2);
    if (status <= 0) {
        value = 0.0f;
        return status;
    }
    int32_t word = 0;
    std::memcpy(&word, buffer, sizeof word);
    // The first 32-bit word is viewed as a float so that a reserved marker stored in place of a
    // symbol passes through unchanged.
    float asFloat = std::bit_cast<float>(word);
    if (ISVYNRESERVEDVALUE(asFloat)) {
        value = asFloat;
        return status;
    }
    // With `symbolValue` the index is mapped to the symbol's value, otherwise the raw index is
    // kept. Either is taken unsigned before it becomes a float.
    uint32_t number = static_cast<uint32_t>(symbolValue ? VYNSYMBOLINDEXTOVALUE(word) : word);
    value = static_cast<float>(number);
    return status;
}

// A NaN on either side makes every code false except 5.
BOOL CompareConditionValue(int16_t code, float value, float reference)
{
    switch (code) {
    case 0:
        return value == reference;
    case 1:
        return value < reference;
    case 2:
        return value > reference;
    case 3:
        return value <= reference;
    case 4:
        return value >= reference;
    case 5:
        return value != reference;
    default:
        return FALSE;
    }
}
