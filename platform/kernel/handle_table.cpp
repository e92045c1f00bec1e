#include "platform/kernel/handle_table.h"

#include <vector>

namespace kernel_detail {
namespace {

struct Table {
    std::vector<HandleEntry> entries; // entries[h - 1] belongs to handle h
    std::size_t next = 0;             // where the search for a free slot starts
};

Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

HGLOBAL AllocateHandle(HandleEntry::Kind kind) {
    Table& t = TheTable();
    constexpr std::size_t limit = 0xFFFF;
    if (t.entries.size() < limit) {
        // New slots first: a freed handle is not handed out again soon, so a stale handle is
        // caught as bad rather than reaching someone else's block.
        t.entries.emplace_back();
        t.entries.back().kind = kind;
        return HGLOBAL(t.entries.size());
    }
    for (std::size_t tried = 0; tried < limit; ++tried) {
        std::size_t i = (t.next + tried) % limit;
        if (t.entries[i].kind == HandleEntry::Kind::Free) {
            t.next = (i + 1) % limit;
            t.entries[i] = HandleEntry{};
            t.entries[i].kind = kind;
            return HGLOBAL(i + 1);
        }
    }
    return 0;
}

HandleEntry* FindHandle(HGLOBAL handle) {
    Table& t = TheTable();
    if (handle == 0 || handle > t.entries.size())
        return nullptr;
    HandleEntry& e = t.entries[handle - 1];
    return e.kind == HandleEntry::Kind::Free ? nullptr : &e;
}

void ReleaseHandle(HGLOBAL handle) {
    if (HandleEntry* e = FindHandle(handle))
        *e = HandleEntry{};
}

} // namespace kernel_detail
