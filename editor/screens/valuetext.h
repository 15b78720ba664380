// How a stored value reads on a screen: the statuses with their letters and
// colours, the data-type groups, numbers and symbols with the labels of the
// reserved values, the range check of a typed number with its message, and
// the labels that name a component and its keywords. Each routine empties
// the text it is given unless it says it appends.
#pragma once

#include "classlib.h"

#include <cstdint>

// Value statuses beyond the stored ones: no stored value to show, a control
// that takes no input, and a setting of the project.
inline constexpr int32_t StatusUnbound = -2;
inline constexpr int32_t StatusDisabled = -1;
inline constexpr int32_t StatusProjectSetting = 100;

// The source word (`wordPart` set) or the suffix of a status, long or short;
// `verticalOffset` is half the small label font's height for the statuses
// whose short form has one line only (9, 10, 100), else 0.
CString& GetValueSourceLabel(CString& text, int16_t& verticalOffset, int32_t valueStatus, BOOL wordPart,
                             BOOL shortForm);
// Appends "   (" source text ")" when the status has a source text.
CString& AppendValueSource(CString& text, int32_t valueStatus);
COLORREF GetValueStatusColor(int32_t valueStatus);
BOOL IsExpressionStatus(int32_t valueStatus);

BOOL IsNumericDataType(int16_t dataType, BOOL boundToCommand);
BOOL IsTextDataType(int16_t dataType, int32_t keyword, BOOL boundToCommand);
BOOL IsListDataType(int16_t dataType);
// Whether the binding names a stored keyword value.
BOOL IsVynBinding(int32_t command, int32_t keyword);
// Whether a value may be reset to its default (the quick menus' offer).
BOOL CanResetToDefault(int32_t command, int32_t keyword, int16_t element, int32_t valueStatus,
                       int32_t reference, int16_t listFlag);

// The number with the precision code's decimals (-1: "%g"; any code outside
// -1..7 counts as -1), with thousands commas when asked.
CString& FormatNumberText(CString& text, float value, int16_t precision, BOOL commas);
// The name of a stored symbol: the model's below symbol type 100, else
// PANORIX's symbol of that value; empty when there is none.
CString GetSymbolName(int32_t storedWord, int16_t symbolType);

// The reserved-value or missing-value label, else the number with the
// precision code's decimals (-1: "%g"; any code outside -1..7 counts as -1)
// and thousands commas.
CString& FormatNumberOrStatus(CString& text, float value, int32_t valueStatus, int16_t precision);
// As FormatNumberOrStatus for a stored symbol (its 32-bit word as stored):
// the labels, else the symbol's name, else "- symbol not found -".
CString& FormatSymbolOrStatus(CString& text, int32_t storedWord, int32_t valueStatus, int16_t symbolType);
// The current value (source 0) or the default (1, 2) of a keyword of the
// component, as number or symbol; with `showSource` its status appended.
CString& FormatKeywordValue(int16_t source, BOOL numeric, int32_t command, int32_t keyword, int32_t reference,
                            int16_t element, int16_t precision, int16_t symbolType, CString& text,
                            BOOL showSource);
// The text of a value bound by a screen definition (static values, captions);
// 1.
int16_t FormatControlValue(CString& text, int32_t command, int32_t keyword, int16_t element,
                           int16_t precision, int16_t dataType, int16_t elementCount, int16_t symbolType,
                           int16_t unitsIndex, int32_t secondCommand, int32_t secondKeyword);
// 1 to accept a typed number, 0 to refuse it. `message` holds what the caller
// must show: the refusal, or a caution of an accepted value when cautions are
// displayed (empty otherwise). `listElement` is the position in the active
// SCHEDULE's MONTH and DAY lists that the month and day rule compares.
int16_t CheckValueRange(int32_t command, int32_t keyword, float value, int16_t precision, CString& message,
                        int16_t listElement);
// A number typed into a control (an edit, a grid's cell) checked with
// CheckValueRange, whose refusal or caution is shown: 1 to go on and store
// the typed text, 0 when refused.
int16_t AcceptTypedNumber(int32_t command, int32_t keyword, const CString& text, int16_t precision,
                          int16_t listElement);

// The component's name in a buffer the next call overwrites; null when it
// cannot be read.
const char* GetComponentName(int32_t command, int32_t reference);
// The component type's name when the command is in the catalogue, else the
// command's name.
CString GetCommandLabel(int32_t command);
// The kind and qualifier string ids of a wall, opening, space or shade
// (qualifier 0: none); FALSE for any other component.
BOOL ClassifyComponent(int32_t reference, int16_t& kind, int16_t& qualifier);
// Appends the component's description, the separator (0 a tab, 1 " '") and
// its name; 1 when the name was appended.
int16_t FormatComponentLabel(int32_t reference, CString& text, int16_t separator);
// Appends the component label, "', ", the keyword's name and an array
// element in brackets; 0 when the component label failed.
int16_t FormatKeywordLabel(int32_t keyword, int16_t element, int32_t reference, CString& text);
