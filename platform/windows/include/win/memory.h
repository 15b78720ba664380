// Global memory blocks and local heaps.
//
// A global block is a handle of kind Global; locking it gives its address.
// Blocks are always zero-filled when allocated or grown. A block never moves:
// it is resized in place, so the address a lock gave stays valid whatever the
// block is resized to, as a far pointer did through its selector. A local heap lives
// inside a global block (LocalInit with the block's handle value as the
// segment); the local calls allocate in the current heap: the program's own
// unless a LocalHeapScope selects one in a block, as code that runs with that
// block as its data segment does.
#pragma once

#include "win/exports.h"
#include "win/handles.h"
#include "win/types.h"

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_NOCOMPACT = 0x0010;
inline constexpr UINT GMEM_NODISCARD = 0x0020;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_MODIFY = 0x0080;
inline constexpr UINT GMEM_DISCARDABLE = 0x0100;
inline constexpr UINT GMEM_NOT_BANKED = 0x1000;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GMEM_DDESHARE = 0x2000;
inline constexpr UINT GMEM_NOTIFY = 0x4000;
inline constexpr UINT GMEM_DISCARDED = 0x4000; // in GlobalFlags
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

inline constexpr UINT LMEM_FIXED = 0x0000;
inline constexpr UINT LMEM_MOVEABLE = 0x0002;
inline constexpr UINT LMEM_NOCOMPACT = 0x0010;
inline constexpr UINT LMEM_NODISCARD = 0x0020;
inline constexpr UINT LMEM_ZEROINIT = 0x0040;
inline constexpr UINT LMEM_MODIFY = 0x0080;
inline constexpr UINT LMEM_DISCARDABLE = 0x0F00;
inline constexpr UINT LMEM_DISCARDED = 0x4000;
inline constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;
inline constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// Null when the size is beyond what a block may hold (16 MiB) or no handle is left.
PLATFORM_API HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The same handle with the new size (new bytes zero-filled, the address
// unchanged), or null with the block unchanged. GMEM_MODIFY changes only the
// flags. A size of 0 with GMEM_MOVEABLE discards a moveable block that is not
// locked (null for any other): the handle stays, GlobalLock gives null and
// GlobalFlags shows GMEM_DISCARDED until the block is given a size again. A
// block that holds a local heap never shrinks below the heap's end.
PLATFORM_API HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
// Null on success, else the handle. Frees the block's local heap with it.
PLATFORM_API HGLOBAL GlobalFree(HGLOBAL block);
PLATFORM_API LPVOID GlobalLock(HGLOBAL block);
// Nonzero while the block stays locked.
PLATFORM_API BOOL GlobalUnlock(HGLOBAL block);
PLATFORM_API DWORD GlobalSize(HGLOBAL block);
// The lock count in the low byte, with GMEM_DISCARDABLE and GMEM_DISCARDED.
PLATFORM_API UINT GlobalFlags(HGLOBAL block);
// The block whose bytes hold an address (one a lock gave, or any inside the
// block), or null.
PLATFORM_API HGLOBAL GlobalHandle(LPCVOID address);

// Makes bytes start to end (the offset of the heap's last byte, inside the
// block) of the global block named by `segment` (its handle value) a local
// heap. A heap in a fixed block holds what fits up to `end`; one in a
// moveable block grows its block as a data segment does, up to 64 KiB. An
// allocation beyond that fails.
PLATFORM_API BOOL LocalInit(UINT segment, UINT start, UINT end);
PLATFORM_API HLOCAL LocalAlloc(UINT flags, UINT bytes);
// As GlobalReAlloc: in place, the address of a locked block unchanged.
PLATFORM_API HLOCAL LocalReAlloc(HLOCAL block, UINT bytes, UINT flags);
PLATFORM_API HLOCAL LocalFree(HLOCAL block);
PLATFORM_API LPSTR LocalLock(HLOCAL block);
PLATFORM_API BOOL LocalUnlock(HLOCAL block);
PLATFORM_API UINT LocalSize(HLOCAL block);

namespace memory {

// Makes the local heap in a global block the current one until destroyed.
// Local allocations fail while the block has no heap.
class PLATFORM_API LocalHeapScope {
public:
    explicit LocalHeapScope(HGLOBAL segment);
    ~LocalHeapScope();
    LocalHeapScope(const LocalHeapScope&) = delete;
    LocalHeapScope& operator=(const LocalHeapScope&) = delete;

private:
    WORD m_previous;
};

// Bytes allocated in the local heap of a global block (0 without a heap).
PLATFORM_API UINT LocalHeapUsed(HGLOBAL segment);

} // namespace memory
