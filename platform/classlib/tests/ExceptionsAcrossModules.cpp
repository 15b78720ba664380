#include "classlib.h"
#include "harness/debugchannels.h"
#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

// The class library's module throws; this program catches, by the exact
// class and by a base class.
TEST(ExceptionsAcrossModules, AnExceptionThrownInTheLibraryIsCaughtHere)
{
    harness::TemporaryDirectory dir;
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

namespace {

class FullDisk : public CFile {
public:
    void Write(const void*, UINT) override
    {
        AfxThrowFileException(CFileException::diskFull, 28, "C:\\FULL.BIN");
    }
};

} // namespace

// At an export any exception becomes the failure result; its cause goes to
// the failure channel, and a class library exception is freed on the way.
TEST(ExceptionsAcrossModules, TheExportAdapterRecordsTheCauseOnTheFailureChannel)
{
    harness::DebugChannelCapture channels("unfinished,failure");
    EXPECT_EQ(
        win::CallExport("TESTMOD", "TESTEXPORT", 7,
                        []() -> int { AfxThrowFileException(CFileException::badPath, 3, "C:\\A\\B.TXT"); }),
        7);
    EXPECT_EQ(win::CallExport("TESTMOD", "OTHER", -1, []() -> int { throw std::runtime_error("no room"); }),
              -1);
    int ran = 0;
    win::CallExport("TESTMOD", "VOID", [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(channels.Lines(), "failure:TESTMOD:TESTEXPORT: CFileException (cause 3, error 3) C:\\A\\B.TXT\n"
                                "failure:TESTMOD:OTHER: no room\n");
}

TEST(ExceptionsAcrossModules, AChannelNotNamedStaysSilent)
{
    harness::DebugChannelCapture channels("unfinished");
    EXPECT_EQ(win::CallExport("TESTMOD", "TESTEXPORT", 0, []() -> int { AfxThrowUserException(); }), 0);
    EXPECT_EQ(channels.Lines(), "");
}

// A destructor cannot report the flush it loses: the failure channel shows it.
TEST(ExceptionsAcrossModules, AFlushLostInTheArchivesDestructorIsRecorded)
{
    harness::DebugChannelCapture channels("all");
    FullDisk file;
    {
        CArchive ar(&file, CArchive::store);
        ar << LONG{1};
    }
    EXPECT_EQ(channels.Lines(),
              "failure:CLASSLIB:CArchive::~CArchive: CFileException (cause 13, error 28) C:\\FULL.BIN\n");
}
