// The class library's exceptions. They are thrown as pointers to objects made
// with new (THROW, the AfxThrow functions) and caught by pointer, so any
// module catches what any other module threw; the catcher deletes them
// (CATCH ... END_CATCH does so itself unless THROW_LAST rethrows).
#pragma once

#include "classlib/cstring.h"
#include "classlib/object.h"

class PLATFORM_API CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;
    ~CException() override;
    // Frees an exception object once it has been handled.
    void Delete() { delete this; }
};

class PLATFORM_API CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
};

class PLATFORM_API CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};

// A resource (a GDI object, a window, a loaded resource) could not be made.
class PLATFORM_API CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
};

class PLATFORM_API CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {
    }

    // The cause that best describes a host error number.
    static int ErrnoToException(int error);
    static void ThrowErrno(int error, const char* fileName = nullptr);
    static void ThrowOsError(LONG osError, const char* fileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class PLATFORM_API CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum { none, generic, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

    explicit CArchiveException(int cause = none) : m_cause(cause) {}

    int m_cause;
};

[[noreturn]] PLATFORM_API void AfxThrowMemoryException();
[[noreturn]] PLATFORM_API void AfxThrowUserException();
[[noreturn]] PLATFORM_API void AfxThrowResourceException();
[[noreturn]] PLATFORM_API void AfxThrowFileException(int cause, LONG osError = -1,
                                                     const char* fileName = nullptr);
[[noreturn]] PLATFORM_API void AfxThrowArchiveException(int cause);

namespace classlib {

// Deletes a caught exception when its handler ends, unless it was rethrown.
class ExceptionOwner {
public:
    explicit ExceptionOwner(CException* e) : m_exception(e) {}
    ~ExceptionOwner()
    {
        if (m_exception)
            m_exception->Delete();
    }
    ExceptionOwner(const ExceptionOwner&) = delete;
    ExceptionOwner& operator=(const ExceptionOwner&) = delete;
    void Release() { m_exception = nullptr; }

private:
    CException* m_exception;
};

} // namespace classlib

#define TRY try
#define CATCH(class_name, e)                                                                                 \
    catch (class_name * e)                                                                                   \
    {                                                                                                        \
        classlib::ExceptionOwner _exceptionOwner(e);
#define AND_CATCH(class_name, e)                                                                             \
    }                                                                                                        \
    catch (class_name * e)                                                                                   \
    {                                                                                                        \
        classlib::ExceptionOwner _exceptionOwner(e);
#define END_CATCH }
#define THROW(e) throw(e)
#define THROW_LAST()                                                                                         \
    do {                                                                                                     \
        _exceptionOwner.Release();                                                                           \
        throw;                                                                                               \
    } while (0)
