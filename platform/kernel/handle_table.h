// The one table of 16-bit handles behind movable memory blocks and loaded resources. Internal to
// the kernel piece.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/kernel/resource_table.h"
#include "platform/windef.h"

namespace kernel_detail {

struct HandleEntry {
    enum class Kind { Free, Memory, Resource };
    Kind kind = Kind::Free;
    std::unique_ptr<unsigned char[]> bytes; // Memory: the block
    DWORD size = 0;                         // Memory: the bytes asked for
    UINT flags = 0;
    int locks = 0;
    const EmbeddedResource* resource = nullptr; // Resource: what was loaded
    int loads = 0;
};

// A fresh handle for an entry of `kind`, or 0 when all 65,535 are in use.
HGLOBAL AllocateHandle(HandleEntry::Kind kind);
// The live entry of `handle`, or nullptr.
HandleEntry* FindHandle(HGLOBAL handle);
void ReleaseHandle(HGLOBAL handle);

} // namespace kernel_detail
