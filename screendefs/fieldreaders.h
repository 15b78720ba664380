// The field readers the definition parsers share, each one field of the
// text stream in the form a record wants it.
#pragma once

#include "textrecordfile.h"

#include <cstdint>

namespace panorix {

// Opens the file for reading; one that cannot be opened raises the file
// exception, which the readers end silently on.
inline void OpenForReading(CTextRecordFile& file, const char* path)
{
    if (!file.Open(path, CTextRecordFile::modeLoad))
        AfxThrowFileException(CFileException::fileNotFound, -1, path);
}

// A bare token that may not begin with a digit or "-" (error 14).
inline CString ReadName(CTextRecordFile& file)
{
    CString token;
    file.ReadToken(token, 0);
    return token;
}

// A bare token that may be a number.
inline CString ReadNameOrNumber(CTextRecordFile& file)
{
    CString token;
    file.ReadToken(token, 1);
    return token;
}

inline CString ReadQuoted(CTextRecordFile& file)
{
    CString text;
    file.ReadString(text);
    return text;
}

// An integer field of which the low 16 bits are kept.
inline int16_t ReadShort(CTextRecordFile& file)
{
    return static_cast<int16_t>(file.ReadInteger());
}

} // namespace panorix
