#include "pxexception.h"

#include "platformservices.h"

#include <iterator>

IMPLEMENT_DYNAMIC(CPXException, CException)

CPXException::CPXException(int16_t errorCode, const char* context, const char* text)
    : m_nErrorCode(errorCode), m_strContext(context), m_strText(text)
{
}

namespace panorix {

namespace {

// The message of each error code; most show the file on their first line.
constexpr const char* MessageFormats[] = {
    "%s \nInvalid Control Heading: '%s'",
    "%s \nNon-Unique Control ID: '%s'",
    "%s \nWindow Height must be <= 480. Control ID: '%s'",
    "%s \nWindow Width must be <= 620. Control ID: '%s'",
    "%s \nWindow Height must be <= 600 for scalable windows. Control ID: '%s'",
    "%s \nWindow Width must be <= 780 for scalable windows. Control ID: '%s'",
    "%s \nWindow Height must be <= 370. Control ID: '%s'",
    "%s \nWindow Width must be <= 610. Control ID: '%s'",
    "%s \nWindow Height must be <= 490 for scalable windows. Control ID: '%s'",
    "%s \nWindow Width must be <= 770 for scalable windows. Control ID: '%s'",
    "%s \nInvalid Parameter: '%s' Missing starting quote.",
    "%s \nInvalid Parameter: '%s' Missing ending quote.",
    "%s \nInvalid Parameter: '%s' Expecting integer.",
    "%s \nInvalid Parameter: '%s' Expecting float.",
    "%s \nInvalid Parameter: '%s' Expecting character.",
    "%s \nInvalid Justification: '%s'",
    "%s \nInvalid Font Type: '%s'",
    "%s \nInvalid Arrow Type: '%s'",
    "%s \nInvalid Placement Parameter: '%s'",
    "%s \nNo Tab-Dialog Defined: '%s'",
    "%s \nInvalid Spreadsheet Mode: '%s'",
    "%s \nInvalid Spreadsheet Header Type: '%s'",
    "%s \nInvalid Spreadsheet Key Type: '%s'",
    "%s \nArray Index Exceeds Defined Array Size. Control ID: '%s'",
    "%s \nENDCASE Must Have A Corresponding CASE",
    "%s \nOnly 5 Levels of CASE Statements Are Permitted",
    "%s \nInvalid Command/Keyword. Control ID: '%s'",
    "%s \nInvalid Command Name: %s",
    "%s \nInvalid Command/Keyword: %s",
    "%s \nInvalid Tree Configuration Type: '%s'",
    "%s \nInvalid Spreadsheet Display Parameter: '%s'",
    "Error loading library file: %s.  Unable to create category.",
    "Invalid library entry in file: %s. Line: %s",
    "Unable to find library file: %s.",
    "Error loading status information for file: %s.",
    "Library Name not found in library file: %s.",
    "%s \nLibrary Units indication not found.  Using default English units.",
    "Invalid VYN Command in library file: %s. Line: %s",
    "%s \nInvalid Number of keywords for Command: %s",
    "Too few or many Install/Uninstall conditions listed in file: %s",
    "%s \nInvalid condition type: %s",
};

} // namespace

void ThrowPXException(int16_t errorCode, const char* context, const char* text)
{
    throw new CPXException(errorCode, context, text);
}

void ThrowPXExceptionId(int16_t errorCode, const char* context, int16_t number)
{
    CString text;
    text.Format("%d", number);
    ThrowPXException(errorCode, context, text);
}

CString FormatPXMessage(const CPXException& e)
{
    int code = e.GetErrorCode();
    CString message;
    if (code < 0 || code >= static_cast<int>(std::size(MessageFormats))) {
        // Only the codes of the table are ever raised; anything else still
        // names the file and the text rather than showing nothing.
        message.Format("%s \n'%s'", e.GetContext(), e.GetText());
        return message;
    }
    // Formats with one insert take the context alone and ignore the text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    message.Format(MessageFormats[code], e.GetContext(), e.GetText());
#pragma GCC diagnostic pop
    return message;
}

void ReportPXException(const CPXException& e)
{
    ShowMessageBox(FormatPXMessage(e), "Panorix Exception", BoxIconStop | BoxOk);
}

BOOL HandleReaderException(CException* e, BOOL showErrors, const char* unexpectedText,
                           UnexpectedErrorBox when)
{
    classlib::ExceptionOwner owner(e);
    if (e->IsKindOf(RUNTIME_CLASS(CPXException))) {
        if (showErrors)
            ReportPXException(*static_cast<CPXException*>(e));
    } else if (e->IsKindOf(RUNTIME_CLASS(CFileException)) || e->IsKindOf(RUNTIME_CLASS(CUserException))) {
        // A file that cannot be opened or ends early fails without a word.
    } else if (when == UnexpectedErrorBox::Always || showErrors) {
        ShowAppMessageBox(unexpectedText, BoxOk);
    }
    return FALSE;
}

} // namespace panorix
