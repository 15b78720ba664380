#include "TempDir.h"
#include "classlib.h"

#include <gtest/gtest.h>

// The class library's module throws; this program catches, by the exact
// class and by a base class.
TEST(ExceptionsAcrossModules, AnExceptionThrownInTheLibraryIsCaughtHere)
{
    TempDir dir;
    std::string missing = dir.File("NONE.DAT");
    bool caught = false;
    TRY
    {
        CFile file(missing.c_str(), CFile::modeRead);
    }
    CATCH(CFileException, e)
    {
        caught = true;
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_strFileName, missing.c_str());
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
    }
    END_CATCH
    EXPECT_TRUE(caught);

    caught = false;
    try {
        AfxThrowArchiveException(CArchiveException::badSchema);
    } catch (CException* e) {
        caught = e->IsKindOf(RUNTIME_CLASS(CArchiveException));
        e->Delete();
    }
    EXPECT_TRUE(caught);
}

TEST(ExceptionsAcrossModules, ThrowLastPassesTheSameObjectOn)
{
    CException* seen = nullptr;
    try {
        TRY
        {
            AfxThrowUserException();
        }
        CATCH(CUserException, e)
        {
            seen = e;
            THROW_LAST();
        }
        END_CATCH
    } catch (CException* e) {
        EXPECT_EQ(e, seen);
        e->Delete();
    }
    EXPECT_NE(seen, nullptr);
}
