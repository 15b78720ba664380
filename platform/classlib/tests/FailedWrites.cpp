// Every kind of writer on a disk that fills: the write or flush that fails
// sticks, the writer never commits, by its close or by its destructor, and
// the failure is answered. The old file stays byte for byte, with nothing
// beside it.
#include "classlib.h"
#include "harness/scratch.h"
#include "win/atomicfile.h"
#include "win/lfile.h"
#include "win/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr rlim_t DiskRoom = 512;
const std::string OldBytes(2000, 'o');
const std::string NewBytes(2000, 'n'); // more than the disk takes

// The writers' temporaries in a directory.
int TemporariesIn(const std::string& directory)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        count += entry.path().filename().string().starts_with(hostfs::TemporaryPrefix);
    return count;
}

// True when the exception a writer threw was the class library's file
// exception; it is freed.
bool CaughtFileException(const std::function<void()>& work)
{
    try {
        work();
    } catch (CException* e) {
        bool file = e->IsKindOf(RUNTIME_CLASS(CFileException));
        e->Delete();
        return file;
    }
    return false;
}

struct WriterCase {
    const char* name;
    // Writes NewBytes over the file at a host path; true when the writer
    // answered the failure.
    std::function<bool(const std::string&)> write;
};

const WriterCase WriterCases[] = {
    {"AtomicFile::WriteWhole",
     [](const std::string& path) {
         return hostfs::AtomicFile::WriteWhole(path, NewBytes.data(), NewBytes.size()) != 0;
     }},
    {"an AtomicFile committed after its write failed",
     [](const std::string& path) {
         int error = 0;
         auto file = hostfs::AtomicFile::Open(path, hostfs::AtomicFile::Mode::Create, error);
         bool writeFailed = file->Write(NewBytes.data(), NewBytes.size()) != 0;
         bool laterWriteFailed = file->Write("x", 1) != 0;
         return writeFailed && laterWriteFailed && file->Commit() != 0;
     }},
    {"_lwrite and _lclose",
     [](const std::string& path) {
         HFILE file = _lcreat(path.c_str(), 0);
         bool writeFailed = _lwrite(file, NewBytes.data(), static_cast<UINT>(NewBytes.size())) ==
                            static_cast<UINT>(HFILE_ERROR);
         bool laterWriteFailed = _lwrite(file, "x", 1) == static_cast<UINT>(HFILE_ERROR);
         return writeFailed && laterWriteFailed && _lclose(file) == HFILE_ERROR;
     }},
    {"CFile::Close after a failed write",
     [](const std::string& path) {
         CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
         bool writeFailed = CaughtFileException([&] { file.Write(NewBytes.data(), 2000); });
         return writeFailed && CaughtFileException([&] { file.Close(); });
     }},
    {"CFile's destructor after a failed write",
     [](const std::string& path) {
         CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
         return CaughtFileException([&] { file.Write(NewBytes.data(), 2000); });
     }},
    {"CStdioFile::Close flushing",
     [](const std::string& path) {
         CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
         file.WriteString(NewBytes.c_str());
         return CaughtFileException([&] { file.Close(); });
     }},
    {"CStdioFile's destructor flushing",
     [](const std::string& path) {
         CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
         file.WriteString(NewBytes.c_str()); // held in its buffer
         return true;                        // no one to answer
     }},
    {"CArchive::Close, then its file's",
     [](const std::string& path) {
         CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
         CArchive archive(&file, CArchive::store, 4096);
         archive.Write(NewBytes.data(), 2000);
         bool flushFailed = CaughtFileException([&] { archive.Close(); });
         return flushFailed && CaughtFileException([&] { file.Close(); });
     }},
    {"CArchive's destructor, then its file's",
     [](const std::string& path) {
         CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
         CArchive archive(&file, CArchive::store, 4096);
         archive.Write(NewBytes.data(), 2000); // held in its buffer
         return true;                          // no one to answer
     }},
    {"WritePrivateProfileString",
     [](const std::string& path) {
         return !WritePrivateProfileString("Section", "Key", NewBytes.c_str(), path.c_str());
     }},
};

} // namespace

TEST(FailedWrites, EveryWriterKeepsTheOldFileWhenTheDiskFills)
{
    for (const WriterCase& c : WriterCases) {
        SCOPED_TRACE(c.name);
        harness::TemporaryDirectory dir;
        std::string path = dir.Write("OLD.INI", OldBytes);
        bool answered = false;
        {
            harness::FileSizeLimit limit(DiskRoom);
            answered = c.write(path);
        }
        EXPECT_TRUE(answered) << "the failure is answered";
        EXPECT_EQ(harness::ReadHostFile(path), OldBytes);
        EXPECT_EQ(TemporariesIn(dir.Path()), 0) << "no temporary is left beside it";
    }
}
