// Movable memory blocks. A block never actually moves (the pointer that GlobalLock answers is
// the same every time), but the lock count is kept so that unbalanced use shows.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel.h"

using kernel_detail::HandleEntry;

namespace {

HandleEntry* MemoryEntry(HGLOBAL block) {
    HandleEntry* e = kernel_detail::FindHandle(block);
    return e && e->kind == HandleEntry::Kind::Memory ? e : nullptr;
}

// At least one byte, so that a block of 0 bytes still has an address to lock.
std::unique_ptr<unsigned char[]> NewBytes(DWORD bytes, bool zero) {
    std::size_t n = bytes ? bytes : 1;
    std::unique_ptr<unsigned char[]> p(new (std::nothrow) unsigned char[n]);
    if (p && zero)
        std::memset(p.get(), 0, n);
    return p;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    if (bytes > GlobalAllocLimit)
        return 0;
    auto storage = NewBytes(bytes, flags & GMEM_ZEROINIT);
    if (!storage)
        return 0;
    HGLOBAL h = kernel_detail::AllocateHandle(HandleEntry::Kind::Memory);
    if (!h)
        return 0;
    HandleEntry* e = kernel_detail::FindHandle(h);
    e->bytes = std::move(storage);
    e->size = bytes;
    e->flags = flags & ~GMEM_ZEROINIT;
    return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags) {
    HandleEntry* e = MemoryEntry(block);
    if (!e)
        return 0;
    if (flags & GMEM_MODIFY) {
        e->flags = flags & ~(GMEM_MODIFY | GMEM_ZEROINIT);
        return block;
    }
    // A locked block would have to move under its user's pointer: refuse, as the platform does
    // for a block that may not move.
    if (bytes > GlobalAllocLimit || e->locks > 0)
        return 0;
    auto storage = NewBytes(bytes, flags & GMEM_ZEROINIT);
    if (!storage)
        return 0;
    std::memcpy(storage.get(), e->bytes.get(), std::min(bytes, e->size));
    e->bytes = std::move(storage);
    e->size = bytes;
    return block;
}

void* GlobalLock(HGLOBAL block) {
    if (HandleEntry* e = MemoryEntry(block)) {
        ++e->locks;
        return e->bytes.get();
    }
    return LockResource(block); // a loaded resource, or nullptr
}

BOOL GlobalUnlock(HGLOBAL block) {
    HandleEntry* e = kernel_detail::FindHandle(block);
    if (!e || e->locks == 0)
        return FALSE;
    --e->locks;
    return e->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    if (!MemoryEntry(block))
        return block;
    kernel_detail::ReleaseHandle(block);
    return 0;
}

DWORD GlobalSize(HGLOBAL block) {
    if (HandleEntry* e = MemoryEntry(block))
        return e->size;
    return 0;
}

UINT GlobalFlags(HGLOBAL block) {
    if (HandleEntry* e = MemoryEntry(block))
        return (e->flags & 0xFF00) | UINT(std::min(e->locks, 0xFF));
    return 0;
}
