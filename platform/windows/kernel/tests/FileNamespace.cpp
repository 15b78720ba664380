/*
 * Tests how DOS paths map onto the host file system. The areas covered are case-insensitive
 * resolution with either separator, aliases for host names without a short DOS form, per-drive
 * current directories, listings with packed dates and attributes, and changes made by DOS name.
 * Drive mapping from WIN.INI, free space and the path-splitting helpers are tested as well. The
 * FileNamespace fixture starts from an empty drive image and makes files whose host spelling
 * differs in case from their DOS names, so lookups must go through directory listings.
 * KeptListings adds control over a directory's modification time, to test when listings kept from
 * earlier lookups are read again.
 */
#include "harness/harness.h"
#include "hostcalls.h"
#include "win/atomicfile.h"
#include "win/kernel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileNamespace : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Mixed-case host names such as Office.vlp and climate make every upper-case DOS lookup
        // match without regard to case.
        Make("VELORA/PROJECTS/Office.vlp");
        Make("VELORA/PROJECTS/SCHOOL.VLP");
        Make("VELORA/climate/CHICAGO.WTH");
    }

    // Creates a host file (and its directories) on drive C.
    std::string Make(const std::string& relative, const std::string& content = "x")
    {
        fs::path path = fs::path(drives.DriveC()) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << content;
        return path.string();
    }

    std::string C(const std::string& relative) const { return drives.DriveC() + "/" + relative; }

    // The names a listing shows, in its order.
    static std::vector<std::string> List(const char* pattern, unsigned attributes = _A_NORMAL)
    {
        std::vector<std::string> names;
        find_t found{};
        for (unsigned rc = _dos_findfirst(pattern, attributes, &found); rc == 0; rc = _dos_findnext(&found))
            names.push_back(found.name);
        return names;
    }

    // Only what each test makes: the projects the installation ships are not its.
    harness::TestDrives drives{{}, harness::TestDrives::Image::Empty};
};

} // namespace

TEST_F(FileNamespace, DosPathsResolveWithoutCaseAndWithEitherSeparator)
{
    // Setting C's current directory lets the relative rows below resolve from it.
    ASSERT_EQ(_chdir("C:\\VELORA"), 0);
    // An empty host string marks a path that resolves to nothing: the empty path and the unmapped
    // Q:. The drive-relative row climbs from C's current directory to the root, where further ".."
    // steps stay, and then descends again. The doubled separator counts as one.
    struct Case {
        const char* dos;
        std::string host;
    } cases[] = {
        {"C:\\VELORA\\PROJECTS\\OFFICE.VLP", C("VELORA/PROJECTS/Office.vlp")},
        {"c:/velora/projects/office.vlp", C("VELORA/PROJECTS/Office.vlp")},
        {"C:\\VELORA\\.\\Weather\\..\\PROJECTS\\\\School.vlp", C("VELORA/PROJECTS/SCHOOL.VLP")},
        {"PROJECTS\\OFFICE.VLP", C("VELORA/PROJECTS/Office.vlp")},
        {"\\VELORA\\CLIMATE\\chicago.wth", C("VELORA/climate/CHICAGO.WTH")},
        {"C:..\\..\\..\\VELORA", C("VELORA")},
        // Missing components keep the name as given: a file about to be made.
        {"C:\\VELORA\\PROJECTS\\NEW.VLP", C("VELORA/PROJECTS/NEW.VLP")},
        {"C:\\VELORA\\NODIR\\New.vlp", C("VELORA/NODIR/New.vlp")},
        // Host code's own paths name Z:, the host's root.
        {"Z:\\", "/"},
        {"", ""},
        {"Q:\\UNMAPPED.TXT", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dosfs::HostPath(c.dos), c.host) << c.dos;
    // A host path passes through unchanged, bare or behind Z:, since Z: is the host's root.
    std::string host = C("VELORA/climate/CHICAGO.WTH");
    EXPECT_EQ(dosfs::HostPath(host), host);
    EXPECT_EQ(dosfs::HostPath("Z:" + host), host);
}

// A path that the host has as spelled is found with one status check,
// however deep it lies; one it has in another case is found by the listings.
TEST_F(FileNamespace, APathSpelledAsTheHostHasItIsCheckedOnce)
{
    // Five directory levels show that the single status check does not grow with depth.
    const std::string host = Make("VELORA/A/B/C/D/File.txt");
    const char* path = "C:\\VELORA\\A\\B\\C\\D\\File.txt";
    ASSERT_EQ(dosfs::HostPath(path), host); // the drives are set up
    const std::pair<const char*, std::function<bool()>> calls[] = {
        {"HostPath", [&] { return dosfs::HostPath(path) == host; }},
        {"_access", [&] { return _access(path, 0) == 0; }},
    };
    for (const auto& [name, call] : calls) {
        // The counter's difference across one call must be exactly 1.
        const int before = hostcalls::StatusChecks();
        EXPECT_TRUE(call()) << name;
        EXPECT_EQ(hostcalls::StatusChecks() - before, 1) << name;
    }
    // This spelling differs in case from the host's, so it resolves through listings; only its
    // result is checked.
    EXPECT_EQ(dosfs::HostPath("C:\\velora\\a\\b\\c\\d\\FILE.TXT"), host);
}

TEST_F(FileNamespace, HostFilesMapBackToDosPaths)
{
    // Each component comes back upper-cased, a drive's root maps to "C:\", and host paths outside
    // every drive fall under Z:.
    EXPECT_EQ(dosfs::DosPathOf(C("VELORA/PROJECTS/Office.vlp")), "C:\\VELORA\\PROJECTS\\OFFICE.VLP");
    EXPECT_EQ(dosfs::DosPathOf(drives.DriveC()), "C:\\");
    EXPECT_EQ(dosfs::DosPathOf("/usr/lib"), "Z:\\USR\\LIB");

    // A drive whose root is reached through a link still holds its files.
    fs::path real = fs::path(drives.DriveC()).parent_path() / "real";
    fs::create_directories(real / "Sub");
    fs::create_directory_symlink(real, real.parent_path() / "link");
    // L: is mapped through a link, yet the real path of Sub still maps into L:, so the link is
    // followed before drive roots are matched.
    drives.Map('L', (real.parent_path() / "link").string());
    EXPECT_EQ(dosfs::DosPathOf((real / "Sub").string()), "L:\\SUB");
}

TEST_F(FileNamespace, NamesWithoutAShortDosFormGetStableAliases)
{
    Make("VELORA/LONG/Wetterstationen \xC3\x9C"
         "bersicht.txt",
         "long");
    Make("VELORA/LONG/\xCE\x94"
         "elta.ini",
         "greek");
    Make("VELORA/LONG/caf\xC3\xA9.ini", "latin");
    Make("VELORA/LONG/what?.txt", "odd");

    // Each of the four host names lacks a short DOS form in a different way.
    std::vector<std::string> first = List("C:\\VELORA\\LONG\\*.*");
    ASSERT_EQ(first.size(), 4u);
    std::set<std::string> names(first.begin(), first.end());
    EXPECT_TRUE(names.count("CAF\xC9.INI")) << "a short name with a 1252 form shows in upper case";
    for (const std::string& name : first) {
        // 12 is the longest 8.3 name: 8 characters, a dot and 3 more.
        EXPECT_LE(name.size(), 12u);
        // Each listed name opens the file it stands for.
        EXPECT_TRUE(fs::exists(dosfs::HostPath("C:\\VELORA\\LONG\\" + name))) << name;
    }
    EXPECT_EQ(dosfs::HostPath("C:\\VELORA\\LONG\\CAF\xC9.INI"), C("VELORA/LONG/caf\xC3\xA9.ini"));
    EXPECT_EQ(dosfs::HostPath("C:\\VELORA\\LONG\\wetterstationen \xFC"
                              "bersicht.TXT"),
              C("VELORA/LONG/Wetterstationen \xC3\x9C"
                "bersicht.txt"))
        << "a long name with a 1252 form still opens by that name";

    // Aliases come from the name alone: another file changes none of them.
    Make("VELORA/LONG/another very long name.txt");
    std::vector<std::string> second = List("C:\\VELORA\\LONG\\*.*");
    for (const std::string& name : first)
        EXPECT_NE(std::find(second.begin(), second.end(), name), second.end()) << name;

    // A file created under a 1252 name gets its UTF-8 form on the host.
    std::string made = dosfs::HostPath("C:\\VELORA\\LONG\\NA\xCFVE.TXT");
    EXPECT_EQ(made, C("VELORA/LONG/NA\xC3\x8FVE.TXT"));
}

TEST_F(FileNamespace, EveryDriveKeepsItsOwnCurrentDirectory)
{
    // D's root lies outside C's tree.
    fs::path d = fs::path(drives.DriveC()).parent_path() / "drive_d";
    fs::create_directories(d / "Sub" / "Deeper");
    drives.Map('D', d.string());

    char buffer[_MAX_PATH];
    // _getdrive numbers A as 1, so 3 is C, and _getdcwd(4) reads D.
    EXPECT_EQ(_getdrive(), 3);
    EXPECT_STREQ(_getcwd(buffer, sizeof buffer), "C:\\");
    ASSERT_EQ(_chdir("c:\\velora\\projects"), 0);
    ASSERT_EQ(_chdir("D:\\Sub\\Deeper"), 0);
    EXPECT_STREQ(_getdcwd(4, buffer, sizeof buffer), "D:\\SUB\\DEEPER") << "named as the host spells it";
    ASSERT_EQ(_chdir("D:\\SUB"), 0);
    EXPECT_EQ(_getdrive(), 3) << "changing D's directory keeps the current drive";
    EXPECT_STREQ(_getcwd(buffer, sizeof buffer), "C:\\VELORA\\PROJECTS") << "the DOS names";
    EXPECT_STREQ(_getdcwd(4, buffer, sizeof buffer), "D:\\SUB");

    ASSERT_EQ(_chdrive(4), 0);
    // After the switch to D, a bare name resolves from D's current directory, while a "C:" prefix
    // uses C's own.
    EXPECT_EQ(dosfs::HostPath("DEEPER"), (d / "Sub" / "Deeper").string());
    EXPECT_EQ(dosfs::HostPath("C:OFFICE.VLP"), C("VELORA/PROJECTS/Office.vlp")) << "C keeps its directory";
    // The first step reaches D's root and the second stays there.
    ASSERT_EQ(_chdir(".."), 0);
    ASSERT_EQ(_chdir(".."), 0);
    EXPECT_STREQ(_getcwd(buffer, sizeof buffer), "D:\\") << "the root has no parent";

    // The failed _chdrive leaves D current.
    EXPECT_EQ(_chdrive(2), -1) << "B: is not mapped";
    EXPECT_EQ(_getdrive(), 4);
    EXPECT_EQ(_chdir("D:\\NOWHERE"), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_chdir("C:\\VELORA\\PROJECTS\\OFFICE.VLP"), -1);
    EXPECT_EQ(errno, ENOTDIR);
    // "D:\" needs 4 bytes with its terminator, so a 3-byte buffer fails.
    EXPECT_EQ(_getcwd(buffer, 3), nullptr) << "too small a buffer";
    EXPECT_EQ(errno, ERANGE);
}

TEST_F(FileNamespace, FindFirstReturnsDosAttributesAndPackedDatesInNameOrder)
{
    // tm_year 94 and tm_mon 2 mean March 1994.
    std::string old = Make("VELORA/PROJECTS/OLD.VLP", "12345");
    std::tm when{};
    when.tm_year = 94, when.tm_mon = 2, when.tm_mday = 15, when.tm_hour = 13, when.tm_min = 45,
    when.tm_sec = 31;
    when.tm_isdst = -1;
    struct timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, old.c_str(), times, 0), 0);
    ::chmod(old.c_str(), 0444);
    Make("VELORA/PROJECTS/.~wr123.OFFICE.vlp"); // a writer's temporary
    Make("VELORA/PROJECTS/Office.vlp.lck");     // a profile file's lock
    fs::create_directories(C("VELORA/PROJECTS/ARCHIVE"));

    find_t found{};
    ASSERT_EQ(_dos_findfirst("C:\\VELORA\\PROJECTS\\old.vlp", _A_NORMAL, &found), 0u);
    // The date packs 1994-1980=14 from bit 9, month 3 from bit 5 and day 15. The time packs hour
    // 13 from bit 11, minute 45 from bit 5 and seconds halved, so 31 gives 15. Dividing the date
    // by 512 recovers 14.
    EXPECT_EQ(found.wr_date, (14 << 9) | (3 << 5) | 15);
    EXPECT_EQ(found.wr_time, (13 << 11) | (45 << 5) | 15);
    EXPECT_EQ(1980 + found.wr_date / 512, 1994);
    EXPECT_EQ(found.size, 5);
    EXPECT_EQ(found.attrib, static_cast<char>(_A_RDONLY | _A_ARCH));
    // Only one file matched, so the next call reports 18 for no more files.
    EXPECT_EQ(_dos_findnext(&found), 18u);

    using Names = std::vector<std::string>;
    // Listings come sorted by name.
    EXPECT_EQ(List("C:\\VELORA\\PROJECTS\\*.vlp"), (Names{"OFFICE.VLP", "OLD.VLP", "SCHOOL.VLP"}));
    EXPECT_EQ(List("C:\\VELORA\\PROJECTS\\*.*"), (Names{"OFFICE.VLP", "OLD.VLP", "SCHOOL.VLP"}))
        << "directories only when asked for; temporaries and locks never";
    EXPECT_EQ(List("C:\\VELORA\\PROJECTS\\*.*", _A_SUBDIR),
              (Names{".", "..", "ARCHIVE", "OFFICE.VLP", "OLD.VLP", "SCHOOL.VLP"}));
    // "*." matches names without an extension, and only ARCHIVE is listed.
    EXPECT_EQ(List("C:\\VELORA\\PROJECTS\\*.", _A_SUBDIR), (Names{"ARCHIVE"}));
    EXPECT_EQ(List("C:\\VELORA\\PROJECTS\\?CHOOL.*"), (Names{"SCHOOL.VLP"}));
    Names root = List("C:\\*", _A_SUBDIR);
    EXPECT_NE(std::find(root.begin(), root.end(), "VELORA"), root.end());
    EXPECT_EQ(std::find(root.begin(), root.end(), ".."), root.end()) << "a drive's root has no parent";

    // 2 means nothing matched in an existing directory, and 3 that the directory itself is
    // missing.
    EXPECT_EQ(_dos_findfirst("C:\\VELORA\\PROJECTS\\*.XYZ", _A_NORMAL, &found), 2u);
    EXPECT_EQ(_dos_findfirst("C:\\VELORA\\NOWHERE\\*.*", _A_NORMAL, &found), 3u);
}

TEST_F(FileNamespace, FilesAreMadeRenamedAndRemovedByDosNames)
{
    EXPECT_EQ(_mkdir("C:\\VELORA\\NEWDIR"), 0);
    EXPECT_TRUE(fs::is_directory(C("VELORA/NEWDIR")));
    EXPECT_EQ(_mkdir("c:\\velora\\newdir"), -1) << "exists already, whatever the case";
    EXPECT_EQ(dosfs::Rename("C:\\VELORA\\PROJECTS\\office.VLP", "C:\\VELORA\\NEWDIR\\HQ.VLP"), 0);
    EXPECT_TRUE(fs::exists(C("VELORA/NEWDIR/HQ.VLP")));
    // Rename returns the errno value directly and refuses a target that exists under any case.
    EXPECT_EQ(dosfs::Rename("C:\\VELORA\\NEWDIR\\HQ.VLP", "C:\\VELORA\\PROJECTS\\school.vlp"), EACCES)
        << "never over an existing file";
    // A rename that changes only the case succeeds, though the two names match without case.
    EXPECT_EQ(dosfs::Rename("C:\\VELORA\\NEWDIR\\HQ.VLP", "C:\\VELORA\\NEWDIR\\hq.vlp"), 0);
    EXPECT_TRUE(fs::exists(C("VELORA/NEWDIR/hq.vlp"))) << "a change of case alone";
    EXPECT_EQ(_unlink("C:\\VELORA\\NEWDIR\\hq.vlp"), 0);
    EXPECT_EQ(_unlink("C:\\VELORA\\NEWDIR\\hq.vlp"), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_rmdir("C:\\VELORA\\NEWDIR"), 0);

    // Mode 6 asks for both read and write access.
    EXPECT_EQ(_access("C:\\VELORA\\CLIMATE\\CHICAGO.WTH", 6), 0);
    EXPECT_EQ(_access("C:\\VELORA\\CLIMATE\\BOSTON.WTH", 0), -1);
    dosfs::FileStatus status;
    ASSERT_EQ(dosfs::Stat("C:\\VELORA\\CLIMATE", status), 0);
    EXPECT_EQ(status.attributes, _A_SUBDIR);
}

// What a directory's modification time says is checked against listings
// kept from an earlier lookup: the host's names here are in lower case, so
// every DOS path below is matched through a listing of its directory.
class KeptListings : public FileNamespace {
protected:
    // This SetUp replaces the base one, so only cache/notes.txt exists and every name in the
    // lower-case directory needs its listing.
    void SetUp() override { directory = fs::path(Make("VELORA/cache/notes.txt")).parent_path().string(); }

    timespec Modified() const
    {
        struct stat st {};
        EXPECT_EQ(::stat(directory.c_str(), &st), 0);
        return st.st_mtim;
    }

    // As the file system's clock may leave the directory's time.
    void SetModified(timespec when) const
    {
        timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, directory.c_str(), times, 0), 0);
    }

    std::string Host(const std::string& name) const { return directory + "/" + name; }

    std::string directory;
    // Long enough ago that a listing read now is kept.
    const timespec old{std::time(nullptr) - 3600, 0};
};

TEST_F(KeptListings, ChangesMadeBehindTheProgramsBackAreSeen)
{
    SetModified(old);
    // NOTES.TXT is found through the listing; LATE.TXT is absent, so its spelling is kept as
    // given.
    EXPECT_EQ(dosfs::HostPath("C:\\VELORA\\CACHE\\NOTES.TXT"), Host("notes.txt"));
    EXPECT_EQ(dosfs::HostPath("C:\\VELORA\\CACHE\\LATE.TXT"), Host("LATE.TXT"));
    // Another program makes a file: the directory's time moves on.
    Make("VELORA/cache/late.txt");
    EXPECT_EQ(dosfs::HostPath("C:\\VELORA\\CACHE\\LATE.TXT"), Host("late.txt"));
    // A listing read in the same tick as the directory's last change is read
    // again, though a later change leaves the time as it was.
    timespec changed = Modified();
    // Restoring the time after the removal hides the change from the time check, so only the
    // same-tick rule makes the lookup read the directory again.
    fs::remove(Host("late.txt"));
    SetModified(changed);
    EXPECT_EQ(dosfs::HostPath("C:\\VELORA\\CACHE\\LATE.TXT"), Host("LATE.TXT"));
    Make("VELORA/cache/late.txt");
    SetModified(changed);
    EXPECT_EQ(dosfs::HostPath("C:\\VELORA\\CACHE\\LATE.TXT"), Host("late.txt"));
}

TEST_F(KeptListings, TheProgramsOwnChangesAreSeenWhateverTheDirectorysTime)
{
    // Each change returns 0 or errno, so every row can be checked against 0.
    auto create = [] {
        int fd = dosfs::Open("C:\\VELORA\\CACHE\\MADE.TXT", O_WRONLY | O_CREAT);
        return fd >= 0 && ::close(fd) == 0 ? 0 : errno;
    };
    auto write = [] {
        // The host path comes from the DOS name, and the program itself does the atomic write.
        return hostfs::AtomicFile::WriteWhole(dosfs::HostPath("C:\\VELORA\\CACHE\\WRITTEN.TXT"), "x", 1);
    };
    // `name` differs in case from the host's `host`, so that it names the
    // entry only through the directory's listing.
    struct Change {
        const char* what;
        std::function<int()> change;
        const char* name;
        const char* host;
        bool exists; // afterwards
    } changes[] = {
        {"create", create, "made.txt", "MADE.TXT", true},
        {"atomic write", write, "written.txt", "WRITTEN.TXT", true},
        {"rename",
         [] { return dosfs::Rename("C:\\VELORA\\CACHE\\NOTES.TXT", "C:\\VELORA\\CACHE\\RENAMED.TXT"); },
         "NOTES.TXT", "notes.txt", false},
        {"remove", [] { return dosfs::Remove("C:\\VELORA\\CACHE\\MADE.TXT"); }, "made.txt", "MADE.TXT",
         false},
        {"make directory", [] { return dosfs::MakeDirectory("C:\\VELORA\\CACHE\\SUB"); }, "sub", "SUB", true},
        {"remove directory", [] { return dosfs::RemoveDirectory("C:\\VELORA\\CACHE\\SUB"); }, "sub", "SUB",
         false},
    };
    for (const Change& c : changes) {
        std::string dos = std::string("C:\\VELORA\\CACHE\\") + c.name;
        // The old time makes the first lookup keep the listing. Setting it old again after the
        // change means the time cannot reveal the change, so the second result shows that the
        // program's own change refreshed the kept listing. For "create", made.txt keeps its
        // spelling before the file exists and resolves to MADE.TXT afterwards.
        SetModified(old);
        // A lookup that keeps the directory's listing.
        EXPECT_EQ(dosfs::HostPath(dos), Host(c.exists ? c.name : c.host)) << c.what;
        ASSERT_EQ(c.change(), 0) << c.what;
        SetModified(old);
        EXPECT_EQ(dosfs::HostPath(dos), Host(c.exists ? c.host : c.name)) << c.what;
    }
}

TEST_F(FileNamespace, DrivesComeFromWinIniAndTheEnvironment)
{
    fs::path e = fs::path(drives.DriveC()).parent_path() / "drive_e";
    fs::create_directories(e);
    // Besides the checked drives, the [Drives] section tries to move C and carries a key that is
    // not a drive letter.
    std::ofstream(C("WINDOWS/WIN.INI")) << "[windows]\r\nload=\r\n[Drives]\r\ne=" << e.string()
                                        << "\r\nC=/elsewhere\r\nbad=/x\r\nF=DISK/ONE\r\n";
    // Resetting rereads the drive mapping, so the WIN.INI written after the fixture's setup takes
    // effect.
    dosfs::ResetNamespace();
    EXPECT_EQ(dosfs::DriveRoot('E'), e.string());
    // A directory without a leading "/" lies below drive C's.
    EXPECT_EQ(dosfs::DriveRoot('F'), drives.DriveC() + "/DISK/ONE");
    EXPECT_EQ(dosfs::DriveRoot('C'), drives.DriveC()) << "C: stays the installation";
    EXPECT_EQ(dosfs::DriveRoot('Z'), "/");
    // GetDriveType numbers A as 0, so 4 is E and 1 is the unmapped B, which gives 0.
    EXPECT_EQ(GetDriveType(4), DRIVE_FIXED);
    EXPECT_EQ(GetDriveType(1), 0u);
}

TEST_F(FileNamespace, FreeSpaceFitsTheFieldsCallersMultiply)
{
    diskfree_t space{};
    ASSERT_EQ(_dos_getdiskfree(3, &space), 0u);
    // Starting from 1LL makes the product 64-bit. The result must stay within 0x7FFFFFFF, so that
    // callers multiplying the three fields into a signed 32-bit value get no overflow.
    long long bytes = 1LL * space.avail_clusters * space.sectors_per_cluster * space.bytes_per_sector;
    EXPECT_GT(bytes, 0);
    EXPECT_LE(bytes, 0x7FFFFFFFLL);
    // FreeSpace reports at least the capped figure.
    EXPECT_GE(*dosfs::FreeSpace(3), static_cast<std::uint64_t>(bytes));
    // B: is unmapped, which gives 15.
    EXPECT_EQ(_dos_getdiskfree(2, &space), 15u);
}

TEST(DosPathHelpers, SplitAndMakePaths)
{
    // The directory keeps its leading and trailing separators. The extension starts at the last
    // dot, so x.tar.gz splits as x.tar and .gz, and a trailing dot gives ".". The overlong name
    // and extension are each cut to 12 characters.
    struct Case {
        const char* path;
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
    } cases[] = {
        {"C:\\VELORA\\PROJECTS\\OFFICE.VLP", "C:", "\\VELORA\\PROJECTS\\", "OFFICE", ".VLP"},
        {"c:/velora/x.tar.gz", "c:", "/velora/", "x.tar", ".gz"},
        {"OFFICE", "", "", "OFFICE", ""},
        {"D:NAME.", "D:", "", "NAME", "."},
        {"\\DIR\\", "", "\\DIR\\", "", ""},
        {"C:\\A\\WAYTOOLONGNAMEFORAFIELD.EXTENSIONTOOLONG", "C:", "\\A\\", "WAYTOOLONGNA", ".EXTENSIONTO"},
    };
    for (const Case& c : cases) {
        char drive[_MAX_DRIVE], directory[_MAX_DIR], name[_MAX_FNAME], extension[_MAX_EXT];
        _splitpath(c.path, drive, directory, name, extension);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(directory, c.directory) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(extension, c.extension) << c.path;
    }
    char path[_MAX_PATH];
    // _makepath adds the colon, separator and dot when they are missing and does not double them
    // when given.
    _makepath(path, "C", "\\VELORA", "OFFICE", "VLP");
    EXPECT_STREQ(path, "C:\\VELORA\\OFFICE.VLP");
    _makepath(path, "C:", "\\VELORA\\", "OFFICE", ".VLP");
    EXPECT_STREQ(path, "C:\\VELORA\\OFFICE.VLP");
    _makepath(path, nullptr, nullptr, "OFFICE", nullptr);
    EXPECT_STREQ(path, "OFFICE");

    // 10 is the length of "C:\WINDOWS" without its terminator. A buffer that is too small gets 11,
    // the length plus the terminator.
    EXPECT_EQ(GetWindowsDirectory(path, sizeof path), 10u);
    EXPECT_STREQ(path, "C:\\WINDOWS");
    EXPECT_EQ(GetWindowsDirectory(path, 5), 11u) << "the size needed";
}
