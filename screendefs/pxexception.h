// The parse error of the screen-definition readers: a numbered message with
// the file being read and the text that failed. Readers throw it at the first
// error, catch it around their parse and show it only when their caller asked
// for errors to be shown.
#pragma once

#include "classlib.h"

#include <cstdint>

class CPXException : public CException {
    DECLARE_DYNAMIC(CPXException)
public:
    // The exception keeps its own copies of both texts, so the raiser's
    // strings may go away before the handler shows the message.
    CPXException(int16_t errorCode, const char* context, const char* text);

    int16_t GetErrorCode() const { return m_nErrorCode; }
    const char* GetContext() const { return m_strContext; }
    const char* GetText() const { return m_strText; }

private:
    int16_t m_nErrorCode;
    CString m_strContext;
    CString m_strText;
};

namespace panorix {

[[noreturn]] void ThrowPXException(int16_t errorCode, const char* context, const char* text);
// The number is written in decimal and shown as the offending text.
[[noreturn]] void ThrowPXExceptionId(int16_t errorCode, const char* context, int16_t number);

// The message the box shows for the exception.
CString FormatPXMessage(const CPXException& e);
// Shows the message in a box of its own, captioned "Panorix Exception".
void ReportPXException(const CPXException& e);

// How a reader ends when its parse threw: a CPXException is reported when
// showErrors is set, the file and user exceptions end the read silently, any
// other exception of the class library shows the reader's own text. The
// caught exception is deleted. Returns FALSE, the reader's result.
enum class UnexpectedErrorBox { Always, WhenShowingErrors };
BOOL HandleReaderException(CException* e, BOOL showErrors, const char* unexpectedText,
                           UnexpectedErrorBox when = UnexpectedErrorBox::Always);

} // namespace panorix
