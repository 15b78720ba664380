// Global blocks and local heaps.
#include "win/memory.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <set>

namespace {

constexpr DWORD LargestGlobalBlock = 16u << 20;
constexpr UINT SegmentSize = 0x10000;
constexpr UINT LocalBlockOverhead = 4;

// Zero-filled bytes that can grow; the address changes when they do.
class Bytes {
public:
    explicit Bytes(std::size_t size) : m_size(size), m_data(new char[std::max<std::size_t>(size, 1)]()) {}
    void Resize(std::size_t size)
    {
        std::unique_ptr<char[]> data(new char[std::max<std::size_t>(size, 1)]());
        std::memcpy(data.get(), m_data.get(), std::min(size, m_size));
        m_data = std::move(data);
        m_size = size;
    }
    char* Data() const { return m_data.get(); }
    std::size_t Size() const { return m_size; }

private:
    std::size_t m_size;
    std::unique_ptr<char[]> m_data;
};

struct LocalHeap {
    UINT capacity = std::numeric_limits<UINT>::max();
    UINT used = 0;
    std::set<WORD> blocks;
};

// What global blocks and local blocks have in common.
struct Block {
    Bytes bytes;
    UINT flags;
    int locks = 0;
};

struct LocalBlock : Block {
    LocalHeap* heap;
};

struct GlobalBlock : Block {
    std::unique_ptr<LocalHeap> heap;
};

char* Lock(Block* block)
{
    if (!block)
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

UINT Charge(UINT bytes)
{
    return ((bytes + 3) & ~3u) + LocalBlockOverhead;
}

class Memory {
public:
    std::mutex mutex;
    LocalHeap programHeap; // the program's own local heap: no fixed size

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
    auto block = std::make_unique<GlobalBlock>(GlobalBlock{{Bytes(bytes), flags & ~GMEM_MODIFY}, nullptr});
    std::lock_guard lock(State().mutex);
    WORD value = handles::Allocate(handles::Kind::Global, block.get());
    if (value == 0)
        return {};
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
    if (bytes > LargestGlobalBlock)
        return {};
    block->bytes.Resize(bytes);
    return h;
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
    handles::Free(h.value());
    delete block;
    return {};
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
    return block ? static_cast<UINT>(std::min(block->locks, 0xFF)) : 0;
}

BOOL LocalInit(UINT segment, UINT start, UINT end)
{
    std::lock_guard lock(State().mutex);
    GlobalBlock* block = State().Global(HGLOBAL(static_cast<WORD>(segment)));
    if (!block || segment > 0xFFFF || end <= start || end > block->bytes.Size() || block->heap)
        return FALSE;
    block->heap = std::make_unique<LocalHeap>();
    block->heap->capacity = SegmentSize - start;
    return TRUE;
}

HLOCAL LocalAlloc(UINT flags, UINT bytes)
{
    std::lock_guard lock(State().mutex);
    LocalHeap* heap = State().CurrentHeap(currentSegment);
    if (!heap || bytes >= SegmentSize || heap->capacity - heap->used < Charge(bytes))
        return {};
    auto block = std::make_unique<LocalBlock>(LocalBlock{{Bytes(bytes), flags & ~LMEM_MODIFY}, heap});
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
    if (bytes >= SegmentSize || heap->capacity - (heap->used - old) < Charge(bytes))
        return {};
    heap->used = heap->used - old + Charge(bytes);
    block->bytes.Resize(bytes);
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
