// What a person may put into a text that a text record file keeps: a
// project's title, weather location and file names, a report's name and
// descriptions, a page's, graph's or table's titles. Such a text is written
// between double quotes on one line of its file, so a double quote would
// end it early and a line end would end its line; and a person who pastes a
// cell copied from a table brings its tab along, which no one means to keep.
//
// The one rule, the same in both programs and on both roads in: a double
// quote becomes an apostrophe, typed or pasted; of pasted text only the
// first line is taken, as a one-line edit takes it, and each tab or other
// control character in it becomes a blank. The keyboard gives the one-line
// edits of kept texts no control character of its own (Tab moves to the
// next field, Ctrl with a letter is a command or nothing), so a kept text
// never holds one that a person put there. Characters above 127, the
// system's 8-bit text, stay as they are.
//
// Texts read from a file are taken as they are: a file written by hand may
// hold tabs, and they stay until the person edits the text.
#pragma once

#include "classlib.h"

namespace common {

// The character as a kept text takes it.
PLATFORM_API char KeptTextCharacter(char ch);
// The text as a kept text takes it from the clipboard: its first line, each
// character as above.
PLATFORM_API CString KeptText(const char* text);

// Typing into a kept text's edit: the character the edit is to be given for
// the one typed (a control character passes unchanged, for the edit to act
// on or refuse).
PLATFORM_API UINT KeptTextTypedCharacter(UINT key);
// Pasting into a kept text's edit: the clipboard's text, as KeptText takes
// it, in place of the selection, under the edit's limit as any paste is.
// Nothing for a read-only edit or a clipboard without text.
PLATFORM_API void PasteKeptText(CEdit& edit);

} // namespace common
