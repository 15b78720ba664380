/*
 * Tests the 16-bit Windows file calls against a temporary drive C kept by harness::TestDrives. The
 * calls covered are handle I/O, OpenFile's styles and error codes, sharing modes, temporary names,
 * DOS aliases for host names and module lookup by name or entry number. The FileCalls fixture
 * makes host files, reads them back and lists DOS names, so each test can compare what a DOS call
 * sees with what lies on the host. Across the tests, a writer changes the host file only when its
 * handle closes.
 */
#include "harness/harness.h"
#include "win/kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileCalls : public ::testing::Test {
protected:
    // Writes the content in binary mode under drive C's host root, creating parent directories
    // first, and returns the host path. The relative path is host spelling, so its case is kept as
    // given.
    std::string Make(const std::string& relative, const std::string& content)
    {
        fs::path path = fs::path(drives.DriveC()) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    // A missing file gives an empty string, because the stream fails before the first read.
    std::string Content(const std::string& relative) const
    {
        std::ifstream in(drives.DriveC() + "/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Reads from the current position until _lread returns 0 at the end or HFILE_ERROR. The 7-byte
    // buffer makes any content longer than 7 bytes take several calls, so the position must carry
    // over between reads.
    static std::string ReadAll(HFILE file)
    {
        std::string text;
        char buffer[7];
        for (UINT n; (n = _lread(file, buffer, sizeof buffer)) > 0 && n != static_cast<UINT>(HFILE_ERROR);)
            text.append(buffer, n);
        return text;
    }

    // Hidden entries are asked for too, so a writer's hidden temporary would show up here if the
    // listing did not filter it out.
    static std::vector<std::string> List(const char* pattern)
    {
        std::vector<std::string> names;
        find_t found{};
        for (unsigned rc = _dos_findfirst(pattern, _A_HIDDEN, &found); rc == 0; rc = _dos_findnext(&found))
            names.push_back(found.name);
        return names;
    }

    // Each test gets its own mapped drives, so files made in one test never reach another.
    harness::TestDrives drives;
};

// _lread and _lwrite return UINT, so HFILE_ERROR must be cast before it can be compared with their
// results.
constexpr UINT Failed = static_cast<UINT>(HFILE_ERROR);

} // namespace

TEST_F(FileCalls, HandlesReadWriteSeekAndReplaceTheFileWhenClosed)
{
    Make("DATA/OLD.TXT", "old content");
    // The lower-case name reaches the host's OLD.TXT, and attribute 0 leaves the new file
    // writable.
    HFILE file = _lcreat("C:\\DATA\\old.txt", 0);
    ASSERT_GE(file, 5) << "0 to 4 are the standard devices";
    EXPECT_EQ(_lwrite(file, "new content", 11), 11u);
    EXPECT_EQ(Content("DATA/OLD.TXT"), "old content") << "the old file stays until the handle is closed";
    // Through the handle the file now holds "new content". Seeking to 3 and writing zero bytes
    // cuts it to "new", so seeking to the end gives 3 and one step back gives 2. A step of -10
    // from 2 would land at -8 and fails, and the byte read at 2 is 'w'.
    EXPECT_EQ(_llseek(file, 3, 0), 3);
    EXPECT_EQ(_lwrite(file, "", 0), 0u) << "writing nothing cuts the file here";
    EXPECT_EQ(_llseek(file, 0, 2), 3);
    EXPECT_EQ(_llseek(file, -1, 1), 2);
    EXPECT_EQ(_llseek(file, -10, 1), HFILE_ERROR) << "never before the start";
    char byte = 0;
    EXPECT_EQ(_lread(file, &byte, 1), 1u) << "created for reading and writing";
    EXPECT_EQ(byte, 'w');
    // Closing puts what the handle wrote in place of the host file, so only now does the content
    // change.
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(Content("DATA/OLD.TXT"), "new");
    EXPECT_EQ(_lclose(file), HFILE_ERROR) << "closed already";

    // Each check below tries the access that the opening mode leaves out.
    file = _lopen("C:\\DATA\\OLD.TXT", READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "x", 1), Failed) << "opened to read";
    EXPECT_EQ(ReadAll(file), "new");
    EXPECT_EQ(_lread(file, &byte, 1), 0u) << "at the end";
    _lclose(file);

    file = _lopen("C:\\DATA\\OLD.TXT", WRITE);
    EXPECT_EQ(_lread(file, &byte, 1), Failed) << "opened to write";
    EXPECT_EQ(_llseek(file, 0, 2), 3) << "a writer starts from the file as it is";
    EXPECT_EQ(_lwrite(file, "er", 2), 2u);
    _lclose(file);
    EXPECT_EQ(Content("DATA/OLD.TXT"), "newer");

    EXPECT_EQ(_lopen("C:\\DATA\\MISSING.TXT", READ), HFILE_ERROR);
    EXPECT_EQ(_lopen("C:\\DATA", READ), HFILE_ERROR) << "a directory is not a file";
    // Handle 77 was never opened.
    EXPECT_EQ(_lread(77, &byte, 1), Failed);
    // The fixture maps no drive Q:.
    EXPECT_EQ(_lcreat("Q:\\NOWHERE.TXT", 0), HFILE_ERROR);

    // Attribute 1 asks for read-only, yet the handle still writes. The attribute takes effect on
    // close, which makes the later open for writing and the re-creation fail.
    file = _lcreat("C:\\DATA\\LOCKED.TXT", 1);
    _lwrite(file, "read-only", 9);
    _lclose(file);
    EXPECT_EQ(Content("DATA/LOCKED.TXT"), "read-only");
    EXPECT_EQ(_lopen("C:\\DATA\\LOCKED.TXT", READ_WRITE), HFILE_ERROR) << "made read-only when closed";
    EXPECT_EQ(_lcreat("C:\\DATA\\LOCKED.TXT", 0), HFILE_ERROR);
}

TEST_F(FileCalls, AWriterThatDiesBeforeClosingLeavesTheOldFile)
{
    Make("DATA/KEEP.TXT", "the old file");
    // The child writes through OpenFile's create-and-write style and ends without closing, so the
    // step that replaces the file never runs.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without atexit handlers or gtest's teardown, so only the parent reports
    // results.
    if (child == 0) {
        HFILE file = OpenFile("C:\\DATA\\KEEP.TXT", new OFSTRUCT{}, OF_CREATE | OF_WRITE);
        _lwrite(file, "half", 4);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(Content("DATA/KEEP.TXT"), "the old file");
    EXPECT_EQ(List("C:\\DATA\\*.*"), std::vector<std::string>{"KEEP.TXT"}) << "the temporary stays hidden";
}

TEST_F(FileCalls, OpenFileActsAsItsStyleSays)
{
    Make("DATA/Report.txt", "report");
    Make("WINDOWS/SYSTEM.INI", "[boot]");
    OFSTRUCT info{};

    // OF_PARSE builds only the full path: ".." is folded out, letters are upper-cased, and cBytes
    // and fFixedDisk are filled in. It returns 0 rather than a handle.
    EXPECT_EQ(OpenFile("c:\\data\\..\\data\\report.txt", &info, OF_PARSE), 0);
    EXPECT_STREQ(info.szPathName, "C:\\DATA\\REPORT.TXT");
    EXPECT_EQ(info.cBytes, sizeof(OFSTRUCT));
    EXPECT_NE(info.fFixedDisk, 0);
    EXPECT_EQ(OpenFile("C:\\New\\File.txt", &info, OF_PARSE), 0) << "parsing touches nothing";
    EXPECT_STREQ(info.szPathName, "C:\\NEW\\FILE.TXT");
    EXPECT_FALSE(fs::exists(drives.DriveC() + "/New"));

    // OF_EXIST opens and closes: the handle it names is closed already.
    HFILE exists = OpenFile("C:\\DATA\\REPORT.TXT", &info, OF_EXIST);
    // The number returned still lies above the standard devices, though its handle is already
    // closed.
    EXPECT_GE(exists, 5);
    EXPECT_EQ(_lclose(exists), HFILE_ERROR);
    EXPECT_NE(info.reserved[0] | info.reserved[1], 0) << "the file's date";

    // A name alone is found in the Windows directory; the path found is kept.
    EXPECT_NE(OpenFile("system.ini", &info, OF_EXIST), HFILE_ERROR);
    EXPECT_STREQ(info.szPathName, "C:\\WINDOWS\\SYSTEM.INI");

    // Each row names the nErrCode that OpenFile must leave: 2 for a missing file, including the
    // empty name, 3 when the directory is missing, 15 for an unmapped drive and 5 when the path is
    // a directory.
    struct Missing {
        const char* path;
        UINT style;
        WORD error;
    } missing[] = {
        {"C:\\DATA\\NONE.TXT", OF_READ, 2},
        {"C:\\NODIR\\NONE.TXT", OF_EXIST, 3},
        {"C:\\DATA\\NONE.TXT", OF_DELETE, 2},
        {"Q:\\NONE.TXT", OF_READ, 15},
        {"C:\\DATA", OF_READ, 5},
        {"", OF_READ, 2},
    };
    for (const Missing& m : missing) {
        // Clearing nErrCode first proves that each failure writes its own code rather than leaving
        // the previous row's.
        info.nErrCode = 0;
        EXPECT_EQ(OpenFile(m.path, &info, m.style), HFILE_ERROR) << m.path;
        EXPECT_EQ(info.nErrCode, m.error) << m.path;
    }

    // OF_REOPEN takes the path the OFSTRUCT holds; OF_VERIFY fails once the
    // file's time differs from the one kept there.
    ASSERT_NE(OpenFile("C:\\DATA\\REPORT.TXT", &info, OF_EXIST), HFILE_ERROR);
    // With OF_REOPEN the name argument is unused; szPathName and the time stored by the OF_EXIST
    // call just before are used instead.
    HFILE again = OpenFile(nullptr, &info, OF_REOPEN | OF_VERIFY | OF_READ);
    ASSERT_NE(again, HFILE_ERROR);
    EXPECT_EQ(ReadAll(again), "report");
    _lclose(again);
    // Moving the host file's time two days back makes it differ from the stored one, so the same
    // verifying reopen must now fail.
    fs::last_write_time(drives.DriveC() + "/DATA/Report.txt",
                        fs::file_time_type::clock::now() - std::chrono::hours(48));
    EXPECT_EQ(OpenFile(nullptr, &info, OF_REOPEN | OF_VERIFY | OF_READ), HFILE_ERROR);

    // OF_CREATE truncates, and writes through a temporary as every writer.
    HFILE created = OpenFile("C:\\DATA\\REPORT.TXT", &info, OF_CREATE | OF_WRITE);
    ASSERT_NE(created, HFILE_ERROR);
    EXPECT_EQ(_lwrite(created, "short", 5), 5u);
    // Until close, the host still holds the old six bytes.
    EXPECT_EQ(Content("DATA/Report.txt"), "report");
    EXPECT_EQ(_lclose(created), 0);
    EXPECT_EQ(Content("DATA/Report.txt"), "short") << "the host name kept";

    // OF_DELETE returns 1 on success, and the mixed-case name still reaches the host's Report.txt.
    EXPECT_EQ(OpenFile("C:\\DATA\\report.TXT", &info, OF_DELETE), 1);
    EXPECT_FALSE(fs::exists(drives.DriveC() + "/DATA/Report.txt"));
}

TEST_F(FileCalls, SharingModesAreKeptBetweenHandles)
{
    Make("DATA/SHARED.DAT", "shared");
    // A second handle opens only when neither handle's deny mode excludes the other's access. In
    // row 6 the first reads and denies read, the second writes and denies nothing, so it opens; in
    // row 7 the second reads and is refused. Two compatibility-mode handles open together.
    struct Case {
        int first;
        int second;
        bool opens;
    } cases[] = {
        {READ | OF_SHARE_EXCLUSIVE, READ | OF_SHARE_DENY_NONE, false},
        {READ | OF_SHARE_DENY_NONE, READ | OF_SHARE_EXCLUSIVE, false},
        {READ | OF_SHARE_DENY_WRITE, READ | OF_SHARE_DENY_WRITE, true},
        {READ | OF_SHARE_DENY_WRITE, WRITE | OF_SHARE_DENY_NONE, false},
        {WRITE | OF_SHARE_DENY_NONE, READ | OF_SHARE_DENY_WRITE, false},
        {READ | OF_SHARE_DENY_READ, WRITE | OF_SHARE_DENY_NONE, true},
        {READ | OF_SHARE_DENY_READ, READ | OF_SHARE_DENY_NONE, false},
        {READ | OF_SHARE_COMPAT, READ_WRITE | OF_SHARE_COMPAT, true},
    };
    for (const Case& c : cases) {
        HFILE first = _lopen("C:\\DATA\\SHARED.DAT", c.first);
        ASSERT_NE(first, HFILE_ERROR);
        // The second name differs in case, so sharing follows the resolved file, not the spelling.
        HFILE second = _lopen("c:\\data\\shared.dat", c.second);
        EXPECT_EQ(second != HFILE_ERROR, c.opens) << c.first << " then " << c.second;
        if (second != HFILE_ERROR)
            _lclose(second);
        // Closing both handles before the next row keeps one row's modes from blocking the next.
        _lclose(first);
    }
    HFILE exclusive = _lopen("C:\\DATA\\SHARED.DAT", READ | OF_SHARE_EXCLUSIVE);
    OFSTRUCT info{};
    // A conflict with an exclusive handle is reported through nErrCode.
    EXPECT_EQ(OpenFile("C:\\DATA\\SHARED.DAT", &info, OF_READ), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, 32) << "a sharing violation";
    _lclose(exclusive);
}

TEST_F(FileCalls, TemporaryNamesAreNumberedAndTakenWhenTheNumberIsChosen)
{
    fs::create_directories(drives.DriveC() + "/TEMP");
    // TEMP is saved so it can be restored. It is then set to a DOS path, which GetTempFileName
    // resolves through the drive mapping.
    const char* previous = std::getenv("TEMP");
    std::string kept = previous ? previous : "";
    ::setenv("TEMP", "C:\\temp", 1);

    char name[144];
    // A nonzero number is used as given: the name ends in that number as four hex digits, so
    // 0x1A2B gives 1A2B.TMP. The number is returned and no file is made.
    EXPECT_EQ(GetTempFileName(0, "velora", 0x1A2B, name), 0x1A2Bu);
    EXPECT_STREQ(name, "C:\\TEMP\\~VEL1A2B.TMP");
    EXPECT_FALSE(fs::exists(drives.DriveC() + "/TEMP/~VEL1A2B.TMP")) << "a number given: nothing made";

    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        // With number 0 the call picks the number itself, creates the file and returns the number.
        // snprintf rebuilds the expected name from it, and the set proves that three calls got
        // three names.
        UINT number = GetTempFileName(0, "ab", 0, name);
        EXPECT_NE(number, 0u);
        char expected[32];
        std::snprintf(expected, sizeof expected, "C:\\TEMP\\~AB%04X.TMP", number);
        EXPECT_STREQ(name, expected);
        EXPECT_TRUE(fs::exists(dosfs::HostPath(name))) << "made, so the name stays taken";
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 3u);

    // D: is mapped to the parent of drive C's root, so TEMP's C:\TEMP lies outside D.
    drives.Map('D', fs::path(drives.DriveC()).parent_path().string());
    // TF_FORCEDRIVE with the letter in the low bits puts the file in that drive's root whatever
    // TEMP says, and the letter may be lower case.
    EXPECT_EQ(GetTempFileName(TF_FORCEDRIVE | 'd', "x", 1, name), 1u);
    EXPECT_STREQ(name, "D:\\~X0001.TMP") << "TEMP is not on D:";
    ::unsetenv("TEMP");
    EXPECT_EQ(GetTempFileName('D', "x", 2, name), 2u);
    EXPECT_STREQ(name, "C:\\~X0002.TMP") << "without TF_FORCEDRIVE: the first hard disk";
    EXPECT_EQ(GetTempFileName(TF_FORCEDRIVE | 'Q', "x", 2, name), 0u) << "no drive Q:";
    // TEMP is restored only when it was set before; otherwise the unsetenv above has already left
    // it as it was.
    if (previous)
        ::setenv("TEMP", kept.c_str(), 1);
}

TEST_F(FileCalls, HostNamesDosCannotHoldShowAsStableAliasesThatOpenTheirFiles)
{
    // Each host name breaks the 8.3 rules in some way: extra dots, a space, a plus, a long base, a
    // long extension, a leading dot or mixed case. Each file holds its own host name as content.
    const char* hostNames[] = {"two.dots.txt", "a b.txt", "x+y.dat",  "longername.txt",
                               "name.long",    ".hidden", "Mixed.Txt"};
    for (const char* host : hostNames)
        Make(std::string("NAMES/") + host, host);

    std::vector<std::string> listed = List("C:\\NAMES\\*.*");
    // Every host file shows exactly once, the leading-dot name included.
    ASSERT_EQ(listed.size(), std::size(hostNames));
    EXPECT_NE(std::find(listed.begin(), listed.end(), "MIXED.TXT"), listed.end())
        << "upper case, as DOS shows names";
    std::set<std::string> contents;
    for (const std::string& name : listed) {
        auto dot = name.find('.');
        // Each alias must have a base of at most 8 characters, an extension of at most 3, no
        // space, plus or lower-case letter, and at most one dot.
        EXPECT_LE(name.substr(0, dot).size(), 8u) << name;
        EXPECT_LE(dot == std::string::npos ? 0 : name.size() - dot - 1, 3u) << name;
        EXPECT_EQ(name.find_first_of(" +abcdefghijklmnopqrstuvwxyz"), std::string::npos) << name;
        EXPECT_EQ(std::count(name.begin(), name.end(), '.'), dot == std::string::npos ? 0 : 1) << name;
        // Every file call takes the alias back.
        std::string path = "C:\\NAMES\\" + name;
        HFILE file = _lopen(path.c_str(), READ);
        ASSERT_NE(file, HFILE_ERROR) << name;
        // Since each file's content is its host name, the size of this set shows whether the
        // aliases reach distinct files.
        contents.insert(ReadAll(file));
        _lclose(file);
        OFSTRUCT info{};
        EXPECT_NE(OpenFile(path.c_str(), &info, OF_EXIST), HFILE_ERROR) << name;
        // OpenFile keeps the alias in szPathName rather than turning it into the host spelling.
        EXPECT_EQ(info.szPathName, path);
        dosfs::FileStatus status;
        EXPECT_EQ(dosfs::Stat(path, status), 0) << name;
    }
    EXPECT_EQ(contents.size(), std::size(hostNames)) << "each alias names its own file";
    // A second listing must give the same names in the same order.
    EXPECT_EQ(List("C:\\NAMES\\*.*"), listed) << "the same names in every listing";
}

TEST(ModuleNames, TheSystemsOwnModulesAreThereAndNamesCompareAsFileNamesDo)
{
    // A module is found by its base name in any case, with or without an extension, or by its full
    // path.
    for (const char* name : {"KERNEL", "user", "Gdi.dll", "C:\\WINDOWS\\SYSTEM\\KERNEL.DLL"})
        EXPECT_TRUE(GetModuleHandle(name)) << name;
    char path[64];
    EXPECT_GT(GetModuleFileName(GetModuleHandle("KERNEL"), path, sizeof path), 0);
    EXPECT_STREQ(path, "C:\\VELORA\\KERNEL.DLL");
    // LoadLibrary on a module that is already present returns the existing handle.
    EXPECT_EQ(LoadLibrary("USER.DLL"), GetModuleHandle("USER")) << "loaded already";

    // Checking before registration shows that the match below comes from Register.
    EXPECT_FALSE(GetModuleHandle("\xC9TUDE")) << "not yet there";
    HINSTANCE accented = modules::Register("\xE9tude.dll", nullptr);
    EXPECT_EQ(GetModuleHandle("\xC9TUDE"), accented) << "\xE9 and \xC9 are one letter in two cases";
    // The registered name is stored upper-cased, its non-ASCII first letter included.
    EXPECT_EQ(modules::FileNameOf(accented), "\xC9TUDE.DLL");
    // Unregistering keeps this module out of later tests.
    modules::Unregister(accented);
}

namespace {
// The two functions return different values, so a call shows which entry GetProcAddress chose.
int NumberedSeven()
{
    return 7;
}
int NumberedNine()
{
    return 9;
}
// The table maps entry numbers to functions. 3511 is paired with the function returning 9, so a
// match must come from the table, not from the number itself.
const modules::NumberedEntry NumberedTable[] = {
    {7, reinterpret_cast<FARPROC>(&NumberedSeven)},
    {3511, reinterpret_cast<FARPROC>(&NumberedNine)},
};
} // namespace

TEST(ModuleNames, ANumberFindsTheModulesOwnNumberedEntryAndAnUnknownNumberNone)
{
    HINSTANCE library;
    {
        // The library is registered for this block's lifetime; leaving the block unregisters it,
        // as checked after.
        modules::NumberedLibrary numbered("NUMBERED.DLL", NumberedTable);
        library = GetModuleHandle("NUMBERED");
        ASSERT_EQ(library, numbered.Instance());
        // MAKEINTRESOURCE passes the number in place of a name string, so the lookup goes by entry
        // number.
        auto seven = reinterpret_cast<int (*)()>(GetProcAddress(library, MAKEINTRESOURCE(7)));
        auto nine = reinterpret_cast<int (*)()>(GetProcAddress(library, MAKEINTRESOURCE(3511)));
        ASSERT_TRUE(seven && nine);
        EXPECT_EQ(seven(), 7);
        EXPECT_EQ(nine(), 9);
        // 8 is not in the table.
        EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCE(8)), nullptr);
        EXPECT_EQ(GetProcAddress(GetModuleHandle("KERNEL"), MAKEINTRESOURCE(7)), nullptr)
            << "numbers are each module's own";
    }
    EXPECT_FALSE(GetModuleHandle("NUMBERED"));
    // The stale handle gives nullptr rather than reaching the removed table.
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCE(7)), nullptr) << "gone with its module";
}
