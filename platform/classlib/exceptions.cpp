#include "classlib/exceptions.h"

#include <cerrno>
#include <cstdio>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

CException::~CException() = default;

int CFileException::ErrnoToException(int error)
{
    switch (error) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return sharingViolation;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    case ESPIPE:
        return badSeek;
    case EIO:
        return hardIO;
    default:
        return generic;
    }
}

void CFileException::ThrowErrno(int error, const char* fileName)
{
    if (error != 0)
        AfxThrowFileException(ErrnoToException(error), error, fileName);
}

void CFileException::ThrowOsError(LONG osError, const char* fileName)
{
    if (osError != 0)
        AfxThrowFileException(ErrnoToException(osError), osError, fileName);
}

void AfxThrowMemoryException()
{
    throw new CMemoryException;
}

void AfxThrowUserException()
{
    throw new CUserException;
}

void AfxThrowResourceException()
{
    throw new CResourceException;
}

void AfxThrowFileException(int cause, LONG osError, const char* fileName)
{
    throw new CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause)
{
    throw new CArchiveException(cause);
}

namespace {

// The class library's exceptions in words for the failure channel; the
// exception is freed, as its catcher must.
bool DescribeClassLibraryException(char* text, std::size_t size)
{
    try {
        throw;
    } catch (CException* e) {
        classlib::ExceptionOwner owner(e);
        const char* kind = e->GetRuntimeClass()->m_lpszClassName;
        if (auto* file = dynamic_cast<CFileException*>(e))
            std::snprintf(text, size, "%s (cause %d, error %ld) %s", kind, file->m_cause,
                          static_cast<long>(file->m_lOsError), static_cast<const char*>(file->m_strFileName));
        else if (auto* archive = dynamic_cast<CArchiveException*>(e))
            std::snprintf(text, size, "%s (cause %d)", kind, archive->m_cause);
        else
            std::snprintf(text, size, "%s", kind);
        return true;
    } catch (...) {
        return false;
    }
}

[[maybe_unused]] const bool describerAdded =
    (win::AddExceptionDescriber(&DescribeClassLibraryException), true);

} // namespace
