#include "harness/harness.h"
#include "hostcalls.h"
#include "win/heldwrites.h"
#include "win/kernel.h"
#include "win/profile.h"
#include "win/profilesection.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* Sample = "; settings of the sample\r\n"
                               "[Paths]\r\n"
                               "ProjectPath = C:\\VELORA\\PROJECTS\\  \r\n"
                               "  ;WeatherPath=commented out\r\n"
                               "Empty=\r\n"
                               "Count=12 files\r\n"
                               "Negative=-5\r\n"
                               "Word=abc\r\n"
                               "Value=a=b ; not a comment\r\n"
                               "no equals sign here\r\n"
                               "\r\n"
                               "[paths]\r\n"
                               "ProjectPath=second section of the same name\r\n"
                               "[ Options ]\r\n"
                               "Units=1\r\n";

class ProfileFiles : public ::testing::Test {
protected:
    void SetUp() override { Write("PROFILES/SAMPLE.INI", Sample); }

    void Write(const std::string& relative, const std::string& text)
    {
        fs::path path = fs::path(drives.DriveC()) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string Read(const std::string& relative) const
    {
        std::ifstream in(drives.DriveC() + "/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::string Get(const char* section, const char* key,
                           const char* file = "C:\\PROFILES\\SAMPLE.INI")
    {
        char buffer[260];
        GetPrivateProfileString(section, key, "(default)", buffer, sizeof buffer, file);
        return buffer;
    }

    harness::TestDrives drives;
};

} // namespace

TEST_F(ProfileFiles, ReadingFollowsTheSystemsRules)
{
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Paths", "ProjectPath", "C:\\VELORA\\PROJECTS\\"}, // trimmed
        {"PATHS", "projectpath", "C:\\VELORA\\PROJECTS\\"}, // without case; the first section counts
        {"paths", "WeatherPath", "(default)"},              // whole-line comment
        {"paths", "Empty", ""},                             // present but empty: not the default
        {"paths", "Value", "a=b ; not a comment"},          // only whole lines are comments
        {"Options", "Units", "1"},                          // blanks inside brackets
        {"Options", "ProjectPath", "(default)"},
        {"Missing", "Units", "(default)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.section, c.key), c.expected) << c.section << " " << c.key;
    EXPECT_EQ(Get("paths", "ProjectPath", "C:\\VELORA\\NOFILE.INI"), "(default)");

    char small[8];
    EXPECT_EQ(
        GetPrivateProfileString("paths", "ProjectPath", "", small, sizeof small, "C:\\PROFILES\\SAMPLE.INI"),
        7);
    EXPECT_STREQ(small, "C:\\VELO");
}

TEST_F(ProfileFiles, MalformedLinesAreSkippedNeverFatal)
{
    Write("PROFILES/BROKEN.INI", std::string("orphan=before any section\n"
                                             "[Unclosed\n"
                                             "=no key\n"
                                             "key=1\n"
                                             "\x1A\x01\xFF junk\n"
                                             "[]\n"
                                             "empty=2\n"
                                             "[Last]\n"
                                             "tail=3",
                                             83));
    const char* file = "C:\\PROFILES\\BROKEN.INI";
    char buffer[64];
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {{"", "orphan", "-"},
                 {"Unclosed", "key", "1"},
                 {"Unclosed", "", "-"},
                 {"", "empty", "2"},
                 {"last", "TAIL", "3"}};
    for (const Case& c : cases) {
        GetPrivateProfileString(c.section, c.key, "-", buffer, sizeof buffer, file);
        EXPECT_STREQ(buffer, c.expected) << c.section << " " << c.key;
    }
    ASSERT_TRUE(WritePrivateProfileString("Last", "more", "4", file));
    EXPECT_EQ(Read("PROFILES/BROKEN.INI").substr(0, 77),
              std::string("orphan=before any section\n[Unclosed\n=no "
                          "key\nkey=1\n\x1A\x01\xFF junk\n[]\nempty=2\n[Last]\n",
                          77));
    EXPECT_EQ(Get("Last", "more", file), "4");
}

TEST_F(ProfileFiles, IntegersAreTheLeadingDigits)
{
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"Count", 12}, {"Negative", -5}, {"Word", 0}, {"Empty", 77}, {"Missing", 77}};
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Paths", c.key, 77, "C:\\PROFILES\\SAMPLE.INI")),
                  c.expected)
            << c.key;
    }
    EXPECT_EQ(GetPrivateProfileInt("Paths", "Count", 3, "C:\\NOWHERE\\NONE.INI"), 3u);
}

TEST_F(ProfileFiles, KeysAndSectionsAreListedWithZeros)
{
    char buffer[64];
    int length =
        GetPrivateProfileString("options", nullptr, "", buffer, sizeof buffer, "C:\\PROFILES\\SAMPLE.INI");
    EXPECT_EQ(std::string(buffer, length + 1), std::string("Units\0\0", 7));
    length = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "C:\\PROFILES\\SAMPLE.INI");
    EXPECT_EQ(std::string(buffer, length + 1), std::string("Paths\0paths\0Options\0\0", 21));
    length = GetPrivateProfileString(nullptr, nullptr, "", buffer, 9, "C:\\PROFILES\\SAMPLE.INI");
    EXPECT_EQ(length, 7) << "a cut list";
    EXPECT_EQ(std::string(buffer, 9), std::string("Paths\0p\0\0", 9));
}

TEST_F(ProfileFiles, ASectionsEntriesAreReadWholeAsTheKeysWouldBe)
{
    using Entries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(profile::SectionEntries("PATHS", "C:\\PROFILES\\SAMPLE.INI"),
              (Entries{{"ProjectPath", "C:\\VELORA\\PROJECTS\\"},
                       {"Empty", ""},
                       {"Count", "12 files"},
                       {"Negative", "-5"},
                       {"Word", "abc"},
                       {"Value", "a=b ; not a comment"}}))
        << "the first section of the name, values trimmed, comments and lines without \"=\" left out";
    EXPECT_EQ(profile::SectionEntries("Options", "C:\\PROFILES\\SAMPLE.INI"), (Entries{{"Units", "1"}}));
    EXPECT_TRUE(profile::SectionEntries("None", "C:\\PROFILES\\SAMPLE.INI").empty());
    EXPECT_TRUE(profile::SectionEntries("Paths", "C:\\PROFILES\\MISSING.INI").empty());
    EXPECT_TRUE(profile::SectionEntries(nullptr, "C:\\PROFILES\\SAMPLE.INI").empty());
}

TEST_F(ProfileFiles, WritingChangesOnlyWhatItMust)
{
    const char* file = "C:\\PROFILES\\SAMPLE.INI";
    ASSERT_TRUE(WritePrivateProfileString("PATHS", "projectPATH", "D:\\NEW\\", file));
    std::string expected = Sample;
    std::string old = "ProjectPath = C:\\VELORA\\PROJECTS\\  ";
    expected.replace(expected.find(old), old.size(), "ProjectPath=D:\\NEW\\");
    EXPECT_EQ(Read("PROFILES/SAMPLE.INI"), expected) << "the key keeps its spelling, every other byte stays";

    ASSERT_TRUE(WritePrivateProfileString("Paths", "LibraryPath", "C:\\LIB\\", file));
    expected.insert(expected.find("\r\n\r\n[paths]") + 2, "LibraryPath=C:\\LIB\\\r\n");
    EXPECT_EQ(Read("PROFILES/SAMPLE.INI"), expected) << "a new key ends its section, before the blank line";

    ASSERT_TRUE(WritePrivateProfileString("Colors", "Wall", "255", file));
    expected += "\r\n[Colors]\r\nWall=255\r\n";
    EXPECT_EQ(Read("PROFILES/SAMPLE.INI"), expected) << "a new section at the end";

    ASSERT_TRUE(WritePrivateProfileString("paths", "Word", nullptr, file));
    ASSERT_TRUE(WritePrivateProfileString("Options", nullptr, nullptr, file));
    EXPECT_EQ(Get("paths", "Word"), "(default)");
    EXPECT_EQ(Get("Options", "Units"), "(default)");
    EXPECT_EQ(Get("paths", "Count"), "12 files");

    ASSERT_TRUE(WritePrivateProfileString("Colors", "Roof", "1\r\n[Forged]\r\nkey=2", file));
    EXPECT_EQ(Get("Colors", "Roof"), "1") << "a value ends at a line break";
    EXPECT_EQ(Get("Forged", "key"), "(default)");

    // A file without line ends of its own gets the system's.
    Write("PROFILES/UNIX.INI", "[a]\nx=1");
    ASSERT_TRUE(WritePrivateProfileString("a", "y", "2", "C:\\PROFILES\\UNIX.INI"));
    EXPECT_EQ(Read("PROFILES/UNIX.INI"), "[a]\nx=1\ny=2\n");
    EXPECT_FALSE(WritePrivateProfileString("a", "y", "2", "C:\\NO\\SUCH\\DIR.INI"));
    ::chmod((drives.DriveC() + "/PROFILES/UNIX.INI").c_str(), 0444);
    EXPECT_FALSE(WritePrivateProfileString("a", "z", "3", "C:\\PROFILES\\UNIX.INI")) << "read-only";
    EXPECT_EQ(Read("PROFILES/UNIX.INI"), "[a]\nx=1\ny=2\n");
}

// Only a missing file is written as new: a file that is there but cannot be
// read is left as it is, never replaced by the one key written to nothing.
TEST_F(ProfileFiles, AFileThatCannotBeReadIsNeverReplaced)
{
    const fs::path folder = fs::path(drives.DriveC()) / "PROFILES";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool evenForRoot;
    };
    const Case cases[] = {
        {"a directory",
         [](const fs::path& p) {
             fs::create_directory(p);
             std::ofstream(p / "IN.TXT") << "kept";
         },
         true},
        {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, true},
        {"a file without read permission",
         [](const fs::path& p) {
             std::ofstream(p) << "[a]\r\nx=1\r\n";
             fs::permissions(p, fs::perms::owner_write);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.evenForRoot && ::geteuid() == 0)
            continue; // root reads it
        const fs::path path = folder / "UNREAD.INI";
        fs::remove_all(path);
        c.make(path);
        const fs::file_status before = fs::symlink_status(path);

        EXPECT_FALSE(WritePrivateProfileString("a", "y", "2", "C:\\PROFILES\\UNREAD.INI"));
        EXPECT_EQ(fs::symlink_status(path).type(), before.type());
        EXPECT_EQ(fs::symlink_status(path).permissions(), before.permissions());
        if (fs::is_directory(fs::symlink_status(path))) {
            EXPECT_EQ(Read("PROFILES/UNREAD.INI/IN.TXT"), "kept");
        }
        if (fs::is_symlink(path)) {
            EXPECT_EQ(fs::read_symlink(path), "UNREAD.INI");
        }
        if (fs::is_regular_file(fs::symlink_status(path))) {
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(Read("PROFILES/UNREAD.INI"), "[a]\r\nx=1\r\n");
        }
        fs::remove_all(path);
    }
}

TEST_F(ProfileFiles, ReadsSeeEveryChangeOfTheFileHoweverItIsMade)
{
    const std::string host = drives.DriveC() + "/PROFILES/SAMPLE.INI";
    auto setTime = [&](std::time_t seconds) {
        struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
    };
    // Changed in place within the clock tick of a read: the same inode, size
    // and time, and still seen. (A time ahead of the clock stands for "this
    // tick" whatever the load on the machine.)
    const std::time_t ahead = std::time(nullptr) + 60;
    Write("PROFILES/SAMPLE.INI", "[A]\r\nKey=new\r\n");
    setTime(ahead);
    EXPECT_EQ(Get("A", "Key"), "new");
    std::fstream(host, std::ios::in | std::ios::out | std::ios::binary).seekp(9) << "now";
    setTime(ahead);
    EXPECT_EQ(Get("A", "Key"), "now");

    Write("PROFILES/SAMPLE.INI", "[A]\r\nKey=one\r\n");
    setTime(1000000000);
    EXPECT_EQ(Get("A", "Key"), "one");

    // Edited in place by another program: same inode and size, a new time.
    std::fstream(host, std::ios::in | std::ios::out | std::ios::binary).seekp(9) << "two";
    setTime(1000000001);
    EXPECT_EQ(Get("A", "Key"), "two");

    // Replaced by another file of the same size and time: a new inode.
    fs::path other = host + ".new";
    std::ofstream(other, std::ios::binary) << "[A]\r\nKey=six\r\n";
    fs::rename(other, host);
    setTime(1000000001);
    EXPECT_EQ(Get("A", "Key"), "six");

    // Its own writes, and a file that is gone.
    ASSERT_TRUE(WritePrivateProfileString("A", "Key", "seven", "C:\\PROFILES\\SAMPLE.INI"));
    EXPECT_EQ(Get("a", "KEY"), "seven");
    EXPECT_EQ(GetPrivateProfileInt("A", "Key", 9, "C:\\PROFILES\\SAMPLE.INI"), 0u);
    fs::remove(host);
    EXPECT_EQ(Get("A", "Key"), "(default)");
}

// A step of writes held while a program runs reads the file as another
// program last left it, at every read and at the save, and its writes land
// in the save's one replacement with what the other program wrote; without
// held writes it changes the file at once, in one piece.
TEST_F(ProfileFiles, AHeldStepRunsOverTheFileAsAnotherProgramLeftIt)
{
    const char* file = "C:\\PROFILES\\SAMPLE.INI";
    // Takes in the new runs it reads and counts them off.
    auto countOff = [](profile::StepText& text) {
        text.Write("Runs", "Merged", (text.String("Runs", "Merged") + text.String("Runs", "New")).c_str());
        text.Write("Runs", "Seen", std::to_string(text.Int("Runs", "Count", -1)).c_str());
        text.Write("Runs", "Count", "0");
    };
    Write("PROFILES/SAMPLE.INI", "[Runs]\r\nNew=a\r\nCount=1\r\n");
    {
        profile::HeldWrites held;
        ASSERT_TRUE(profile::WriteStep(file, countOff));
        EXPECT_EQ(Get("Runs", "Merged"), "a");
        EXPECT_EQ(Read("PROFILES/SAMPLE.INI"), "[Runs]\r\nNew=a\r\nCount=1\r\n") << "held, not written";
        // Another program records more meanwhile.
        Write("PROFILES/SAMPLE.INI", "[Runs]\r\nNew=ab\r\nCount=2\r\nOther=x\r\n");
        EXPECT_EQ(Get("Runs", "Merged"), "ab");
        EXPECT_EQ(Get("Runs", "Seen"), "2");
        ASSERT_TRUE(held.Save());
    }
    EXPECT_EQ(Read("PROFILES/SAMPLE.INI"),
              "[Runs]\r\nNew=ab\r\nCount=0\r\nOther=x\r\nMerged=ab\r\nSeen=2\r\n");

    ASSERT_TRUE(profile::WriteStep(file, countOff));
    EXPECT_EQ(Read("PROFILES/SAMPLE.INI"),
              "[Runs]\r\nNew=ab\r\nCount=0\r\nOther=x\r\nMerged=abab\r\nSeen=0\r\n");
    ASSERT_EQ(::chmod((drives.DriveC() + "/PROFILES/SAMPLE.INI").c_str(), 0444), 0);
    EXPECT_FALSE(profile::WriteStep(file, countOff)) << "a read-only file";
}

// A key read checks the file once, however deep it lies, when the path is
// spelled as the host has it; a path spelled in another case still finds it.
TEST_F(ProfileFiles, AKeyReadChecksTheFileOnce)
{
    Write("PROFILES/DEEP/ER/STILL/SAMPLE.INI", "[A]\r\nKey=v\r\n");
    const char* file = "C:\\PROFILES\\DEEP\\ER\\STILL\\SAMPLE.INI";
    ASSERT_EQ(Get("A", "Key", file), "v");
    const int before = hostcalls::StatusChecks();
    EXPECT_EQ(Get("A", "Key", file), "v");
    EXPECT_EQ(GetPrivateProfileInt("A", "Missing", 7, file), 7u);
    EXPECT_EQ(profile::SectionEntries("A", file).size(), 1u);
    EXPECT_EQ(hostcalls::StatusChecks() - before, 3);
    EXPECT_EQ(Get("a", "key", "c:\\profiles\\deep\\er\\still\\sample.ini"), "v");
}

TEST_F(ProfileFiles, AFileNameAloneLiesInTheWindowsDirectory)
{
    ASSERT_TRUE(WritePrivateProfileString("RecentResults", "NumRecentResults", "1", "Lumira.INI"));
    EXPECT_EQ(Read("WINDOWS/Lumira.INI"), "[RecentResults]\r\nNumRecentResults=1\r\n") << "made when missing";
    EXPECT_EQ(GetPrivateProfileInt("recentresults", "numrecentresults", 0, "LUMIRA.INI"), 1u);

    ASSERT_TRUE(WriteProfileString("windows", "device", "PDF"));
    char buffer[16];
    GetProfileString("Windows", "Device", "", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "PDF");
    EXPECT_EQ(GetProfileInt("Windows", "Missing", 4), 4u);
    EXPECT_TRUE(fs::exists(drives.DriveC() + "/WINDOWS/WIN.INI"));
}

TEST_F(ProfileFiles, TwoProcessesWritingOneFileLoseNothing)
{
    constexpr int Keys = 40;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            bool ok = true;
            for (int k = 0; k < Keys; ++k) {
                std::string key = "Writer" + std::to_string(w) + "Key" + std::to_string(k);
                ok = WritePrivateProfileString("Shared", key.c_str(), std::to_string(k).c_str(),
                                               "C:\\PROFILES\\SAMPLE.INI") &&
                     ok;
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int w = 0; w < 2; ++w) {
        for (int k = 0; k < Keys; ++k) {
            std::string key = "Writer" + std::to_string(w) + "Key" + std::to_string(k);
            EXPECT_EQ(GetPrivateProfileInt("Shared", key.c_str(), -1, "C:\\PROFILES\\SAMPLE.INI"),
                      static_cast<UINT>(k))
                << key;
        }
    }
    EXPECT_EQ(Get("Paths", "ProjectPath"), "C:\\VELORA\\PROJECTS\\");
    EXPECT_FALSE(fs::exists(drives.DriveC() + "/PROFILES/SAMPLE.INI.lck")) << "no lock file stays";
}

namespace {

int stopPipe = -1;

// Tells the parent that this writer holds the lock with its new content
// written, then waits to be killed.
void StopHere()
{
    char byte = 1;
    (void)::write(stopPipe, &byte, 1);
    for (;;)
        ::pause();
}

} // namespace

TEST_F(ProfileFiles, AWriterKilledWhileHoldingTheLockBlocksNoOne)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        stopPipe = fds[1];
        profile::internal::SetWriteHook(StopHere);
        // Stopped in the hook for good: the write never returns.
        BOOL written =
            WritePrivateProfileString("Paths", "ProjectPath", "half-written", "C:\\PROFILES\\SAMPLE.INI");
        ::_exit(written ? 1 : 2);
    }
    ::close(fds[1]);
    char byte = 0;
    ASSERT_EQ(::read(fds[0], &byte, 1), 1) << "the writer reached the point where it replaces the file";
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ::close(fds[0]);

    EXPECT_EQ(Read("PROFILES/SAMPLE.INI"), Sample) << "the old file, byte for byte";
    EXPECT_TRUE(fs::exists(drives.DriveC() + "/PROFILES/SAMPLE.INI.lck")) << "the dead writer's lock";
    ASSERT_TRUE(WritePrivateProfileString("Paths", "After", "1", "C:\\PROFILES\\SAMPLE.INI"));
    EXPECT_EQ(Get("Paths", "After"), "1");
    EXPECT_EQ(Get("Paths", "ProjectPath"), "C:\\VELORA\\PROJECTS\\");

    // The dead writer's temporary and the lock file stay out of listings.
    find_t found{};
    std::vector<std::string> names;
    for (unsigned rc = _dos_findfirst("C:\\PROFILES\\*.INI*", _A_NORMAL | _A_HIDDEN, &found); rc == 0;
         rc = _dos_findnext(&found))
        names.push_back(found.name);
    EXPECT_EQ(names, std::vector<std::string>{"SAMPLE.INI"});
    EXPECT_FALSE(fs::exists(drives.DriveC() + "/PROFILES/SAMPLE.INI.lck")) << "gone with the next write";
}

namespace {

// Another program's hold of a profile file's lock, let go when released or
// gone.
class ForeignLock {
public:
    explicit ForeignLock(const std::string& hostPath)
        : m_fd(::open((hostPath + ".lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX) == 0;
    }
    ~ForeignLock() { Release(); }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;
    bool Held() const { return m_held; }
    void Release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_held = false;
    }

private:
    int m_fd = -1;
    bool m_held = false;
};

} // namespace

// Held writes saved without waiting pass over a file whose lock another
// program holds: they stay held, read as written, and count as no failure;
// the next save once the lock is free writes them.
TEST_F(ProfileFiles, ASaveWithoutWaitingLeavesALockedFilesWritesHeld)
{
    profile::HeldWrites held;
    ASSERT_TRUE(WritePrivateProfileString("Paths", "Held", "1", "C:\\PROFILES\\SAMPLE.INI"));
    ForeignLock lock(drives.DriveC() + "/PROFILES/SAMPLE.INI");
    ASSERT_TRUE(lock.Held());
    std::vector<std::string> unsaved;
    EXPECT_TRUE(profile::SaveAllHeldWrites(unsaved, profile::LockWait::DoNotWait));
    EXPECT_TRUE(unsaved.empty()) << "a busy file is no failure";
    EXPECT_EQ(Read("PROFILES/SAMPLE.INI"), Sample) << "not written under another holder's lock";
    EXPECT_EQ(Get("Paths", "Held"), "1") << "still held";
    lock.Release();
    EXPECT_TRUE(profile::SaveAllHeldWrites(unsaved, profile::LockWait::DoNotWait));
    EXPECT_NE(Read("PROFILES/SAMPLE.INI").find("Held=1"), std::string::npos) << "saved once the lock is free";
}
