// Global blocks and local heaps.
#include "win/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <sanitizer/asan_interface.h>
#include <set>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// The process's heap keeps the memory its blocks free for the blocks
// allocated next, as the kept reservations below do for global blocks: a
// block of up to a few megabytes (a page's drawing items, a metafile's
// words) comes from the heap rather than from pages mapped for it alone,
// and freed memory at the top of the heap goes back to the system only past
// a margin. Otherwise a program that builds and frees such blocks on every
// paint faults in fresh pages every time, which costs more than the work
// done on them.
constexpr int HeapBlockMappedFrom = 4 << 20;
constexpr int HeapReleaseMargin = 16 << 20;
[[maybe_unused]] const bool HeapKeptForReuse = [] {
    return ::mallopt(M_MMAP_THRESHOLD, HeapBlockMappedFrom) == 1 &&
           ::mallopt(M_TRIM_THRESHOLD, HeapReleaseMargin) == 1;
}();

// The heap's next megabytes are backed by huge pages where the system gives
// them on request. A program's start fills a few megabytes of the heap with
// small blocks (the handle table, the definitions, the kits' tables), and on
// a virtual machine the first touch of each small page costs more than the
// work done in it, while a huge page costs about as much as a dozen small
// ones. A huge page is only given to a range none of whose pages was
// touched before: the heap is grown by one block that reaches past the
// huge pages wanted (so that the heap's own mark of its free top lies
// beyond them), and the block is then shrunk to end where the first huge
// page begins. The part of the heap below that boundary stays taken by the
// shrunk block, which is never touched, so that the blocks allocated next
// begin at the boundary. Only the process's own heap is marked: an
// allocator that does not take its blocks from it (a sanitizer's) is left
// as it is.
constexpr std::size_t HugePage = 2u << 20;
constexpr std::size_t HeapInHugePages = 2 * HugePage;
constexpr int LargestHeapGrowth = 32 << 20;
[[maybe_unused]] void* const heapBelowHugePages = []() -> void* {
    if (!HeapKeptForReuse)
        return nullptr;
    const auto before = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    ::mallopt(M_MMAP_THRESHOLD, LargestHeapGrowth);
    void* block = std::malloc(HeapInHugePages + HugePage);
    ::mallopt(M_MMAP_THRESHOLD, HeapBlockMappedFrom);
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    // The block grew the process's heap: it ends in what was added.
    const std::size_t size = HeapInHugePages + HugePage;
    if (!block || end <= before || start + size <= before || start + size > end) {
        std::free(block);
        return nullptr;
    }
    std::uintptr_t boundary = (start + HugePage - 1) / HugePage * HugePage;
    if (boundary - start < 64)
        boundary += HugePage; // too near for the block to end before it
    if (boundary + HeapInHugePages > end ||
        ::madvise(reinterpret_cast<void*>(boundary), HeapInHugePages, MADV_HUGEPAGE) != 0) {
        std::free(block);
        return nullptr;
    }
    // Shrunk in place to end where the boundary begins, but for the heap's
    // own header of the next block: the rest goes back to the heap's free
    // top, from which the next blocks come.
    return std::realloc(block, boundary - start - 2 * sizeof(void*));
}();

constexpr DWORD LargestGlobalBlock = 16u << 20;
constexpr UINT SegmentSize = 0x10000;
constexpr UINT LocalBlockOverhead = 4;

// Zero-filled bytes in address space reserved up to the largest size the
// block may reach: resizing commits or releases pages at the end and never
// moves the start, so a pointer from a lock stays valid for as long as the
// block lives, as a far pointer did through its selector. Bytes past the
// size are poisoned for the address sanitizer.
class Bytes {
public:
    // False when the address space cannot be reserved.
    bool Reserve(std::size_t limit)
    {
        m_reserved = RoundUp(std::max<std::size_t>(limit, 1));
        if (Kept kept = TakeKept(m_reserved); kept.data) {
            m_data = kept.data;
            m_committed = kept.committed;
            m_size = 0;
            return true;
        }
        void* base =
            ::mmap(nullptr, m_reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (base == MAP_FAILED) {
            m_reserved = 0;
            return false;
        }
        m_data = static_cast<char*>(base);
        return true;
    }

    ~Bytes()
    {
        if (!m_data)
            return;
        ASAN_UNPOISON_MEMORY_REGION(m_data, m_committed);
        if (m_committed <= KeptCommitLimit) {
            // Bytes past the size are zeros already (see Resize).
            std::memset(m_data, 0, m_size);
            ASAN_POISON_MEMORY_REGION(m_data, m_committed);
            if (Keep({m_data, m_reserved, m_committed}))
                return;
            ASAN_UNPOISON_MEMORY_REGION(m_data, m_committed);
        }
        ::munmap(m_data, m_reserved);
    }

    Bytes() = default;
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;

    // False (and nothing changes) when the size is past the reservation or
    // the pages cannot be committed.
    bool Resize(std::size_t size)
    {
        if (size > m_reserved)
            return false;
        std::size_t committed = RoundUp(size);
        if (committed > m_committed &&
            ::mprotect(m_data + m_committed, committed - m_committed, PROT_READ | PROT_WRITE) != 0)
            return false;
        ASAN_UNPOISON_MEMORY_REGION(m_data, m_committed);
        if (committed < m_committed) {
            // Mapping fresh pages over the tail releases them, and they read
            // as zeros when committed again.
            ::mmap(m_data + committed, m_committed - committed, PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
        }
        if (size < m_size)
            std::memset(m_data + size, 0, std::min(m_size, committed) - size);
        m_committed = committed;
        m_size = size;
        ASAN_POISON_MEMORY_REGION(m_data + size, m_committed - size);
        return true;
    }

    char* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }
    bool Holds(const void* address) const
    {
        auto* p = static_cast<const char*>(address);
        return p >= m_data && p < m_data + std::max<std::size_t>(m_size, 1);
    }

private:
    // Reservations of freed blocks are kept, zeroed, with the few pages they
    // had committed, for the blocks allocated next: loading and freeing
    // resources one after another then costs no system call, where mapping
    // and unmapping address space (with the processors' address caches
    // flushed each time) cost more than the work on the bytes.
    static constexpr std::size_t KeptCommitLimit = 64u << 10;
    static constexpr std::size_t KeptPerSize = 32;
    struct Kept {
        char* data = nullptr;
        std::size_t reserved = 0;
        std::size_t committed = 0;
    };
    struct KeptList {
        std::mutex mutex;
        std::vector<Kept> kept;
    };
    static KeptList& KeptReservations()
    {
        static KeptList* list = new KeptList; // never destroyed: blocks may be freed from static destructors
        return *list;
    }
    static bool Keep(const Kept& reservation)
    {
        KeptList& list = KeptReservations();
        std::lock_guard lock(list.mutex);
        if (std::ranges::count(list.kept, reservation.reserved, &Kept::reserved) >=
            std::ptrdiff_t(KeptPerSize))
            return false;
        list.kept.push_back(reservation);
        return true;
    }
    static Kept TakeKept(std::size_t reserved)
    {
        KeptList& list = KeptReservations();
        std::lock_guard lock(list.mutex);
        for (auto it = list.kept.rbegin(); it != list.kept.rend(); ++it)
            if (it->reserved == reserved) {
                Kept kept = *it;
                list.kept.erase(std::next(it).base());
                return kept;
            }
        return {};
    }

    static std::size_t RoundUp(std::size_t size)
    {
        static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        return (size + page - 1) / page * page;
    }

    char* m_data = nullptr;
    std::size_t m_reserved = 0;
    std::size_t m_committed = 0;
    std::size_t m_size = 0;
};

struct GlobalBlock;

// A local heap: the program's own (no owner, no fixed size), or one made by
// LocalInit in a global block, from `start` to `end` of that block. A heap
// in a moveable block grows with its block, as a data segment did, up to
// 64 KiB; one in a fixed block stays within `end`.
struct LocalHeap {
    GlobalBlock* owner = nullptr;
    UINT start = 0;
    UINT end = std::numeric_limits<UINT>::max(); // the last byte the heap may use now
    UINT used = 0;
    std::set<WORD> blocks;
};

// What global blocks and local blocks have in common.
struct Block {
    Bytes bytes;
    UINT flags = 0;
    int locks = 0;
    bool discarded = false;

    bool Moveable() const { return flags & GMEM_MOVEABLE; } // the same bit for local blocks
};

struct LocalBlock : Block {
    LocalHeap* heap = nullptr;
};

struct GlobalBlock : Block {
    std::unique_ptr<LocalHeap> heap;
};

char* Lock(Block* block)
{
    if (!block || block->discarded)
        return nullptr;
    ++block->locks;
    return block->bytes.Data();
}

BOOL Unlock(Block* block)
{
    if (!block || block->locks == 0)
        return FALSE;
    return --block->locks > 0;
}

// GMEM_MODIFY and LMEM_MODIFY change only whether a block moves and whether
// it may be discarded.
void Modify(Block& block, UINT flags, UINT changeable)
{
    block.flags = (block.flags & ~changeable) | (flags & changeable);
}

// Resizing a block never moves it (see Bytes), so a locked or fixed block
// keeps its address whatever its new size. A size of 0 with the moveable flag
// discards a moveable block that is not locked: its handle stays, its memory
// goes, and locking it gives null until it is allocated again.
bool Resize(Block& block, std::size_t bytes, UINT flags, UINT moveableFlag)
{
    if (bytes == 0 && (flags & moveableFlag)) {
        if (!block.Moveable() || block.locks > 0)
            return false;
        block.bytes.Resize(0);
        block.discarded = true;
        return true;
    }
    if (!block.bytes.Resize(bytes))
        return false;
    block.discarded = false;
    return true;
}

UINT Charge(UINT bytes)
{
    return ((bytes + 3) & ~3u) + LocalBlockOverhead;
}

// Makes room for `more` bytes in a heap: a heap in a moveable block grows its
// block (up to its segment); false when there is no room.
bool MakeRoom(LocalHeap& heap, UINT more)
{
    std::uint64_t needed = static_cast<std::uint64_t>(heap.used) + more;
    std::uint64_t room = static_cast<std::uint64_t>(heap.end) - heap.start + 1;
    if (needed <= room)
        return true;
    if (!heap.owner || !heap.owner->Moveable())
        return false;
    std::uint64_t end = heap.start + needed - 1;
    if (end >= SegmentSize)
        return false;
    if (end >= heap.owner->bytes.Size() && !heap.owner->bytes.Resize(static_cast<std::size_t>(end) + 1))
        return false;
    heap.end = static_cast<UINT>(end);
    return true;
}

class Memory {
public:
    std::mutex mutex;
    LocalHeap programHeap; // the program's own local heap: no fixed size
    std::map<const char*, WORD> globalByAddress;

    GlobalBlock* Global(HGLOBAL h)
    {
        return static_cast<GlobalBlock*>(handles::Lookup(h.value(), handles::Kind::Global));
    }
    LocalBlock* Local(HLOCAL h)
    {
        return static_cast<LocalBlock*>(handles::Lookup(h.value(), handles::Kind::Local));
    }

    // The heap that local allocations of this thread go to; null when the
    // selected block has none.
    LocalHeap* CurrentHeap(WORD segment)
    {
        if (segment == 0)
            return &programHeap;
        GlobalBlock* block = Global(HGLOBAL(segment));
        return block ? block->heap.get() : nullptr;
    }

    void FreeLocal(WORD value)
    {
        auto* block = static_cast<LocalBlock*>(handles::Lookup(value, handles::Kind::Local));
        if (!block)
            return;
        block->heap->used -= Charge(static_cast<UINT>(block->bytes.Size()));
        block->heap->blocks.erase(value);
        handles::Free(value);
        delete block;
    }
};

Memory& State()
{
    static Memory* memory = new Memory; // never destroyed: blocks may be freed from static destructors
    return *memory;
}

thread_local WORD currentSegment = 0;

} // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes)
{
    if (bytes > LargestGlobalBlock)
        return {};
    auto block = std::make_unique<GlobalBlock>();
    block->flags = flags & ~GMEM_MODIFY;
    if (!block->bytes.Reserve(LargestGlobalBlock) || !block->bytes.Resize(bytes))
        return {};
    std::lock_guard lock(State().mutex);
    WORD value = handles::Allocate(handles::Kind::Global, block.get());
    if (value == 0)
        return {};
    State().globalByAddress[block->bytes.Data()] = value;
    block.release();
    return HGLOBAL(value);
}

HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD bytes, UINT flags)
{
    std::lock_guard lock(State().mutex);
    GlobalBlock* block = State().Global(h);
    if (!block)
        return {};
    if (flags & GMEM_MODIFY) {
        Modify(*block, flags, GMEM_MOVEABLE | GMEM_DISCARDABLE);
        return h;
    }
    // A block holding a local heap keeps at least the bytes the heap uses.
    if (bytes > LargestGlobalBlock || (block->heap && bytes <= block->heap->end))
        return {};
    return Resize(*block, bytes, flags, GMEM_MOVEABLE) ? h : HGLOBAL();
}

HGLOBAL GlobalFree(HGLOBAL h)
{
    std::lock_guard lock(State().mutex);
    GlobalBlock* block = State().Global(h);
    if (!block)
        return h;
    if (block->heap) {
        for (WORD local : std::set<WORD>(block->heap->blocks))
            State().FreeLocal(local);
    }
    State().globalByAddress.erase(block->bytes.Data());
    handles::Free(h.value());
    delete block;
    return {};
}

HGLOBAL GlobalHandle(LPCVOID address)
{
    std::lock_guard lock(State().mutex);
    auto& byAddress = State().globalByAddress;
    auto it = byAddress.upper_bound(static_cast<const char*>(address));
    if (it == byAddress.begin())
        return {};
    --it;
    GlobalBlock* block = State().Global(HGLOBAL(it->second));
    return block && !block->discarded && block->bytes.Holds(address) ? HGLOBAL(it->second) : HGLOBAL();
}

LPVOID GlobalLock(HGLOBAL h)
{
    std::lock_guard lock(State().mutex);
    return Lock(State().Global(h));
}

BOOL GlobalUnlock(HGLOBAL h)
{
    std::lock_guard lock(State().mutex);
    return Unlock(State().Global(h));
}

DWORD GlobalSize(HGLOBAL h)
{
    std::lock_guard lock(State().mutex);
    GlobalBlock* block = State().Global(h);
    return block ? static_cast<DWORD>(block->bytes.Size()) : 0;
}

UINT GlobalFlags(HGLOBAL h)
{
    std::lock_guard lock(State().mutex);
    GlobalBlock* block = State().Global(h);
    if (!block)
        return 0;
    return (block->flags & GMEM_DISCARDABLE) | (block->discarded ? GMEM_DISCARDED : 0) |
           static_cast<UINT>(std::min(block->locks, 0xFF));
}

BOOL LocalInit(UINT segment, UINT start, UINT end)
{
    std::lock_guard lock(State().mutex);
    GlobalBlock* block = State().Global(HGLOBAL(static_cast<WORD>(segment)));
    if (!block || segment > 0xFFFF || end <= start || end >= block->bytes.Size() || block->heap)
        return FALSE;
    block->heap = std::make_unique<LocalHeap>();
    block->heap->owner = block;
    block->heap->start = start;
    block->heap->end = end;
    return TRUE;
}

HLOCAL LocalAlloc(UINT flags, UINT bytes)
{
    std::lock_guard lock(State().mutex);
    LocalHeap* heap = State().CurrentHeap(currentSegment);
    if (!heap || bytes >= SegmentSize || !MakeRoom(*heap, Charge(bytes)))
        return {};
    auto block = std::make_unique<LocalBlock>();
    block->flags = flags & ~LMEM_MODIFY;
    block->heap = heap;
    if (!block->bytes.Reserve(SegmentSize) || !block->bytes.Resize(bytes))
        return {};
    WORD value = handles::Allocate(handles::Kind::Local, block.get());
    if (value == 0)
        return {};
    block.release();
    heap->used += Charge(bytes);
    heap->blocks.insert(value);
    return HLOCAL(value);
}

HLOCAL LocalReAlloc(HLOCAL h, UINT bytes, UINT flags)
{
    std::lock_guard lock(State().mutex);
    LocalBlock* block = State().Local(h);
    if (!block)
        return {};
    if (flags & LMEM_MODIFY) {
        Modify(*block, flags, LMEM_MOVEABLE | LMEM_DISCARDABLE);
        return h;
    }
    LocalHeap* heap = block->heap;
    UINT old = Charge(static_cast<UINT>(block->bytes.Size()));
    UINT charge = Charge(bytes);
    if (bytes >= SegmentSize || (charge > old && !MakeRoom(*heap, charge - old)))
        return {};
    if (!Resize(*block, bytes, flags, LMEM_MOVEABLE))
        return {};
    heap->used = heap->used - old + Charge(static_cast<UINT>(block->bytes.Size()));
    return h;
}

HLOCAL LocalFree(HLOCAL h)
{
    std::lock_guard lock(State().mutex);
    if (!State().Local(h))
        return h;
    State().FreeLocal(h.value());
    return {};
}

LPSTR LocalLock(HLOCAL h)
{
    std::lock_guard lock(State().mutex);
    return Lock(State().Local(h));
}

BOOL LocalUnlock(HLOCAL h)
{
    std::lock_guard lock(State().mutex);
    return Unlock(State().Local(h));
}

UINT LocalSize(HLOCAL h)
{
    std::lock_guard lock(State().mutex);
    LocalBlock* block = State().Local(h);
    return block ? static_cast<UINT>(block->bytes.Size()) : 0;
}

namespace memory {

LocalHeapScope::LocalHeapScope(HGLOBAL segment) : m_previous(currentSegment)
{
    currentSegment = segment.value();
}

LocalHeapScope::~LocalHeapScope()
{
    currentSegment = m_previous;
}

UINT LocalHeapUsed(HGLOBAL segment)
{
    std::lock_guard lock(State().mutex);
    GlobalBlock* block = State().Global(segment);
    return block && block->heap ? block->heap->used : 0;
}

} // namespace memory
