// Profile files on the file namespace.
#include "win/profile.h"
#include "win/heldwrites.h"
#include "win/profilesection.h"

#include "profilefile.h"
#include "win/atomicfile.h"
#include "win/filesystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<void (*)()> writeHook{nullptr};

// The DOS path of a profile file: a file name alone lies in the Windows
// directory.
std::string ProfileDosPath(LPCSTR fileName)
{
    std::string_view name = fileName ? fileName : "";
    if (name.empty() || name.find_first_of("\\/:") != std::string_view::npos)
        return std::string(name);
    return "C:\\WINDOWS\\" + std::string(name);
}

std::string ProfileHostPath(LPCSTR fileName)
{
    const std::string dosPath = ProfileDosPath(fileName);
    return dosPath.empty() ? std::string() : dosfs::HostPath(dosPath);
}

using SharedText = std::shared_ptr<const profile::detail::ProfileText>;

// What identifies one version of a file: a replaced file (every write here
// renames a new file over the old one) has a new inode, an edited one a new
// size or time.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t seconds = 0;
    long nanoseconds = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// The text of a file that is not there.
SharedText Empty()
{
    static const SharedText empty = std::make_shared<profile::detail::ProfileText>("");
    return empty;
}

// Parsed profile files by host path, each kept with the stamp of the file it
// was read from and used for as long as the file still has that stamp, so a
// read costs a stat and a table lookup however long the file is. Writes here
// put what they wrote in the cache.
class ProfileCache {
public:
    // The text of the file at `hostPath`, whose status `st` was taken
    // just now.
    SharedText Get(const std::string& hostPath, struct stat st)
    {
        if (!S_ISREG(st.st_mode))
            return Empty();
        {
            std::lock_guard lock(m_mutex);
            auto it = m_files.find(hostPath);
            if (it != m_files.end() && it->second.stamp == StampOf(st))
                return it->second.text;
        }
        // The stamp and the text come from one open file, so a text is never
        // kept under the stamp of another version.
        struct timespec readStart {};
        ::clock_gettime(CLOCK_REALTIME, &readStart);
        std::string text;
        int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return Empty();
        bool read = ::fstat(fd, &st) == 0 && profile::detail::ReadAll(fd, text);
        ::close(fd);
        if (!read)
            return Empty();
        auto parsed = std::make_shared<profile::detail::ProfileText>(text);
        parsed->Index();
        if (Settled(st, readStart))
            Put(hostPath, StampOf(st), parsed);
        return parsed;
    }

    void Put(const std::string& hostPath, const Stamp& stamp, SharedText text)
    {
        std::lock_guard lock(m_mutex);
        if (m_files.size() >= Limit && !m_files.count(hostPath))
            m_files.erase(m_files.begin());
        m_files[hostPath] = {stamp, std::move(text)};
    }

    void Forget(const std::string& hostPath)
    {
        std::lock_guard lock(m_mutex);
        m_files.erase(hostPath);
    }

private:
    static constexpr std::size_t Limit = 64;

    // Whether a file read at `readStart` would show any later change in its
    // stamp. The file system stamps times from a clock that advances in
    // ticks, so a file changed in place within the tick of the read could
    // change again with the same size and time: such a read is used but not
    // kept. Times without a fraction of a second come from a file system
    // that counts in seconds, or in two.
    static bool Settled(const struct stat& st, const struct timespec& readStart)
    {
        static const std::int64_t tick = [] {
            struct timespec resolution {};
            ::clock_getres(CLOCK_REALTIME_COARSE, &resolution);
            return std::max<std::int64_t>(resolution.tv_sec * 1000000000LL + resolution.tv_nsec, 1000000);
        }();
        std::int64_t modified = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
        std::int64_t window = st.st_mtim.tv_nsec == 0 ? 2000000000LL : tick;
        return modified + window < readStart.tv_sec * 1000000000LL + readStart.tv_nsec;
    }

    struct Cached {
        Stamp stamp;
        SharedText text;
    };
    std::mutex m_mutex;
    std::map<std::string, Cached> m_files;
};

// The text of a file about to be edited: 0, or the error that kept it from
// being read. A missing file reads as empty.
int ReadForUpdate(const std::string& hostPath, std::string& text)
{
    text.clear();
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    int error = profile::detail::ReadAll(fd, text) ? 0 : errno;
    ::close(fd);
    return error;
}

ProfileCache& Cache()
{
    static ProfileCache* cache =
        new ProfileCache; // never destroyed: profiles may be read from static destructors
    return *cache;
}

// flock on the sidecar NAME.INI.lck, which its holder removes before letting
// go, so that no lock file stays beside the profile. A writer that waited on
// a lock file its holder removed meanwhile tries again on the path's current
// one; a lock file left by a writer that died blocks no one (the system drops
// the lock with its holder) and goes with the next write.
// Without waiting, a lock another holder has is not taken: Busy() says so.
class SidecarLock {
public:
    SidecarLock(const std::string& hostPath, profile::LockWait wait) : m_path(hostPath + ".lck")
    {
        const int operation = wait == profile::LockWait::Wait ? LOCK_EX : LOCK_EX | LOCK_NB;
        for (;;) {
            m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (m_fd < 0)
                return;
            int locked;
            while ((locked = ::flock(m_fd, operation)) != 0 && errno == EINTR) {
            }
            m_busy = locked != 0 && errno == EWOULDBLOCK;
            struct stat held {
            }, named{};
            if (locked != 0 || ::fstat(m_fd, &held) != 0) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
            if (::stat(m_path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
                named.st_ino == held.st_ino)
                return;
            ::close(m_fd); // removed by the writer before: not the lock any more
        }
    }
    ~SidecarLock()
    {
        if (m_fd < 0)
            return;
        ::unlink(m_path.c_str());
        ::close(m_fd); // releases the lock
    }
    SidecarLock(const SidecarLock&) = delete;
    SidecarLock& operator=(const SidecarLock&) = delete;
    bool Held() const { return m_fd >= 0; }
    bool Busy() const { return m_busy; }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_busy = false;
};

// What became of an update: the file written (or left as it was, when the
// edit changed nothing), not touched because another holder has its lock
// and the update was not to wait, or failed.
enum class UpdateResult { Done, LockBusy, Failed };

template <class Edit> UpdateResult TryUpdate(const std::string& hostPath, Edit edit, profile::LockWait wait)
{
    if (hostPath.empty())
        return UpdateResult::Failed;
    struct stat existing {};
    if (::stat(hostPath.c_str(), &existing) == 0 && !(existing.st_mode & S_IWUSR))
        return UpdateResult::Failed; // a read-only file stays as it is
    SidecarLock lock(hostPath, wait);
    if (!lock.Held())
        return lock.Busy() ? UpdateResult::LockBusy : UpdateResult::Failed;
    // Only a missing file is edited as empty: a file that is there but
    // cannot be read is never replaced by what one key makes of nothing.
    std::string before;
    if (ReadForUpdate(hostPath, before) != 0)
        return UpdateResult::Failed;
    profile::detail::ProfileText text(before);
    edit(text);
    std::string after = text.Text();
    if (after == before)
        return UpdateResult::Done; // nothing to change (nor a file to make for removing nothing)
    int error = 0;
    auto file = hostfs::AtomicFile::Open(hostPath, hostfs::AtomicFile::Mode::Create, error);
    if (!file || file->Write(after.data(), after.size()) != 0)
        return UpdateResult::Failed;
    struct stat written {};
    bool stamped = ::fstat(file->Descriptor(), &written) == 0;
    if (auto hook = writeHook.load())
        hook();
    if (file->Commit() != 0) {
        Cache().Forget(hostPath);
        return UpdateResult::Failed;
    }
    // The renamed temporary is the file now, with the inode, size and time
    // it had when written.
    if (stamped) {
        text.Index();
        Cache().Put(hostPath, StampOf(written),
                    std::make_shared<profile::detail::ProfileText>(std::move(text)));
    }
    return UpdateResult::Done;
}

// An update that waits for the lock as long as another holder keeps it.
template <class Edit> BOOL Update(const std::string& hostPath, Edit edit)
{
    return TryUpdate(hostPath, edit, profile::LockWait::Wait) == UpdateResult::Done;
}

// One write of WritePrivateProfileString: a null key removes the section,
// a null value the key; or a step of WriteStep, which runs over the text.
struct Edit {
    std::string section;
    std::optional<std::string> key;
    std::optional<std::string> value;
    std::shared_ptr<const std::function<void(profile::StepText&)>> step;

    void ApplyTo(profile::detail::ProfileText& text) const
    {
        if (step) {
            profile::StepText stepText(text);
            (*step)(stepText);
        } else if (!key) {
            text.RemoveSection(section);
        } else if (!value) {
            text.RemoveKey(section, *key);
        } else {
            text.Set(section, *key, *value);
        }
    }
};

// The writes held while a profile::HeldWrites lives, by host path, in the
// order they were made. They are laid over the file as it is whenever it is
// read or saved, so that what another program wrote meanwhile to keys this
// one did not touch is kept.
class HeldEdits {
public:
    void Begin()
    {
        std::lock_guard lock(m_mutex);
        ++m_holders;
    }
    // Whether the write was held; false when nothing holds writes.
    bool Hold(const std::string& hostPath, Edit edit)
    {
        std::lock_guard lock(m_mutex);
        if (m_holders == 0)
            return false;
        m_files[hostPath].push_back(std::move(edit));
        ++m_generation;
        return true;
    }
    // The file's text `text` with the writes held for it laid over. The
    // last one made is kept while neither the file nor the held writes
    // change, so that reading many keys runs the held steps once.
    SharedText Overlay(const std::string& hostPath, SharedText text)
    {
        std::vector<Edit> edits;
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_files.find(hostPath);
            if (it == m_files.end())
                return text;
            generation = m_generation;
            if (auto kept = m_overlays.find(hostPath); kept != m_overlays.end() &&
                                                       kept->second.generation == generation &&
                                                       kept->second.base == text)
                return kept->second.overlaid;
            edits = it->second;
        }
        auto edited = std::make_shared<profile::detail::ProfileText>(*text);
        for (const Edit& edit : edits)
            edit.ApplyTo(*edited);
        edited->Index();
        std::lock_guard lock(m_mutex);
        if (m_generation == generation)
            m_overlays[hostPath] = {text, edited, generation};
        return edited;
    }
    // The held writes of one file (every file when the path is empty),
    // given up to be saved.
    std::map<std::string, std::vector<Edit>> Take(const std::string& hostPath)
    {
        std::lock_guard lock(m_mutex);
        std::map<std::string, std::vector<Edit>> taken;
        if (hostPath.empty()) {
            taken.swap(m_files);
            m_overlays.clear();
        } else if (auto it = m_files.find(hostPath); it != m_files.end()) {
            taken.insert(m_files.extract(it));
            m_overlays.erase(hostPath);
        }
        ++m_generation;
        return taken;
    }
    // Writes that could not be saved, back ahead of those made since, so
    // that the next save tries them again; dropped when nothing holds
    // writes any more.
    void Restore(const std::string& hostPath, std::vector<Edit> edits)
    {
        std::lock_guard lock(m_mutex);
        if (m_holders == 0)
            return;
        std::vector<Edit>& held = m_files[hostPath];
        held.insert(held.begin(), std::make_move_iterator(edits.begin()),
                    std::make_move_iterator(edits.end()));
        m_overlays.erase(hostPath);
        ++m_generation;
    }
    void End()
    {
        std::lock_guard lock(m_mutex);
        --m_holders;
    }

private:
    struct Overlaid {
        SharedText base, overlaid;
        std::uint64_t generation = 0;
    };
    std::mutex m_mutex;
    int m_holders = 0;
    std::uint64_t m_generation = 0; // counts the changes of the held writes
    std::map<std::string, std::vector<Edit>> m_files;
    std::map<std::string, Overlaid> m_overlays;
};

HeldEdits& Held()
{
    static HeldEdits* held = new HeldEdits; // never destroyed, as the cache
    return *held;
}

// The text of a profile file with the writes held for it laid over. A
// file that is there as named is found with one status check, which also
// tells whether the text kept of it is still its own, so that a read sees
// what another program wrote to the file at once.
SharedText ReadWithHeld(LPCSTR fileName)
{
    const std::string dosPath = ProfileDosPath(fileName);
    if (dosPath.empty())
        return Held().Overlay({}, Empty());
    std::string hostPath;
    struct stat status {};
    if (dosfs::ExistingHostPath(dosPath, hostPath, status))
        return Held().Overlay(hostPath, Cache().Get(hostPath, status));
    return Held().Overlay(dosfs::HostPath(dosPath), Empty());
}

// Each file's held writes in one replacement of the file; false when one
// of them could not be saved: that file is as it was, its DOS path is added
// to `unsaved`, and its writes stay held for the next save while anything
// holds writes. Without waiting, a file whose lock another holder has is
// left as it was too, its writes held, but it counts as no failure.
bool SaveHeld(const std::string& hostPath, std::vector<std::string>* unsaved = nullptr,
              profile::LockWait wait = profile::LockWait::Wait)
{
    bool saved = true;
    for (auto& held : Held().Take(hostPath)) {
        const std::vector<Edit>& edits = held.second;
        const UpdateResult result = TryUpdate(
            held.first,
            [&](profile::detail::ProfileText& text) {
                for (const Edit& edit : edits)
                    edit.ApplyTo(text);
            },
            wait);
        if (result == UpdateResult::Done)
            continue;
        if (result == UpdateResult::Failed) {
            saved = false;
            if (unsaved)
                unsaved->push_back(dosfs::DosPathOf(held.first));
        }
        Held().Restore(held.first, std::move(held.second));
    }
    return saved;
}

// A value is one line of the file: it ends at a line break.
std::string_view OneLine(std::string_view value)
{
    return value.substr(0, value.find_first_of("\r\n"));
}

// A value's leading digits (after an optional "-") as a number: 0 when it
// has none; the default when the value is missing or empty.
int IntegerValue(const std::optional<std::string>& value, int defaultValue)
{
    if (!value || value->empty())
        return defaultValue;
    std::string_view digits = *value;
    bool negative = digits[0] == '-';
    if (negative)
        digits.remove_prefix(1);
    long long number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            break;
        number = std::min(number * 10 + (c - '0'), 0x7FFFFFFFLL);
    }
    return static_cast<int>(negative ? -number : number);
}

// Copies a list of names, each ending with a zero, and one more zero.
int CopyList(const std::vector<std::string>& names, LPSTR buffer, int size)
{
    if (size < 2) {
        if (size == 1)
            buffer[0] = 0;
        return 0;
    }
    std::size_t room = static_cast<std::size_t>(size) - 1, used = 0;
    for (const std::string& name : names) {
        if (used + name.size() + 1 > room) {
            std::size_t part = room - used;
            std::memcpy(buffer + used, name.data(), part);
            if (part > 0)
                buffer[room - 1] = 0;
            buffer[room] = 0;
            return size - 2;
        }
        std::memcpy(buffer + used, name.c_str(), name.size() + 1);
        used += name.size() + 1;
    }
    buffer[used] = 0;
    return static_cast<int>(used);
}

int CopyValue(std::string_view value, LPSTR buffer, int size)
{
    std::size_t length = std::min(value.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, value.data(), length);
    buffer[length] = 0;
    return static_cast<int>(length);
}

} // namespace

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName)
{
    if (!buffer || size <= 0)
        return 0;
    SharedText text = ReadWithHeld(fileName);
    if (!section)
        return CopyList(text->Sections(), buffer, size);
    if (!key) {
        std::vector<std::string> keys;
        for (const auto& entry : text->Entries(section))
            keys.push_back(entry.first);
        return CopyList(keys, buffer, size);
    }
    auto value = text->Value(section, key);
    return CopyValue(value ? *value : std::string_view(defaultValue ? defaultValue : ""), buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName)
{
    if (!section || !key)
        return static_cast<UINT>(defaultValue);
    return static_cast<UINT>(IntegerValue(ReadWithHeld(fileName)->Value(section, key), defaultValue));
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    if (!section)
        return !key && !value; // flushing a cache that does not exist
    std::string hostPath = ProfileHostPath(fileName);
    if (hostPath.empty())
        return FALSE;
    Edit edit{section, key ? std::optional<std::string>(key) : std::nullopt,
              key && value ? std::optional<std::string>(OneLine(value)) : std::nullopt, nullptr};
    struct stat existing {};
    if (::stat(hostPath.c_str(), &existing) == 0 && !(existing.st_mode & S_IWUSR))
        return FALSE; // a read-only file stays as it is
    if (Held().Hold(hostPath, edit))
        return TRUE;
    return Update(hostPath, [&](profile::detail::ProfileText& text) { edit.ApplyTo(text); });
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size)
{
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, "WIN.INI");
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue)
{
    return GetPrivateProfileInt(section, key, defaultValue, "WIN.INI");
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value)
{
    return WritePrivateProfileString(section, key, value, "WIN.INI");
}

namespace profile {

std::vector<std::pair<std::string, std::string>> SectionEntries(LPCSTR section, LPCSTR fileName)
{
    if (!section)
        return {};
    return ReadWithHeld(fileName)->Entries(section);
}

HeldWrites::HeldWrites()
{
    Held().Begin();
}

HeldWrites::~HeldWrites()
{
    Held().End();
    if (!SaveHeld({}))
        win::DebugLine(win::FailureChannel, "KERNEL", "profile::HeldWrites",
                       "a held setting could not be saved");
}

bool HeldWrites::Save()
{
    return SaveHeld({});
}

bool SaveAllHeldWrites(std::vector<std::string>& unsaved, LockWait wait)
{
    return SaveHeld({}, &unsaved, wait);
}

bool SaveHeldWrites(LPCSTR fileName)
{
    std::string hostPath = ProfileHostPath(fileName);
    return hostPath.empty() || SaveHeld(hostPath);
}

std::string StepText::String(LPCSTR section, LPCSTR key) const
{
    return m_text.Value(section, key).value_or(std::string());
}

int StepText::Int(LPCSTR section, LPCSTR key, int defaultValue) const
{
    return IntegerValue(m_text.Value(section, key), defaultValue);
}

void StepText::Write(LPCSTR section, LPCSTR key, LPCSTR value)
{
    m_text.Set(section, key, OneLine(value));
}

BOOL WriteStep(LPCSTR fileName, std::function<void(StepText&)> step)
{
    std::string hostPath = ProfileHostPath(fileName);
    if (hostPath.empty() || !step)
        return FALSE;
    struct stat existing {};
    if (::stat(hostPath.c_str(), &existing) == 0 && !(existing.st_mode & S_IWUSR))
        return FALSE; // a read-only file stays as it is
    Edit edit;
    edit.step = std::make_shared<const std::function<void(StepText&)>>(std::move(step));
    if (Held().Hold(hostPath, edit))
        return TRUE;
    return Update(hostPath, [&](detail::ProfileText& text) { edit.ApplyTo(text); });
}

} // namespace profile

namespace profile::internal {

void SetWriteHook(void (*hook)())
{
    writeHook = hook;
}

} // namespace profile::internal
