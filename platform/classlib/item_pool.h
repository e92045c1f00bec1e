// Storage for many small collection items of one type without a heap allocation each. A type
// opts in by routing its operator new and delete here (NOX_POOLED_ITEM); `new` and `delete` and
// the collection's ownership stay exactly as they are: the collection deletes what it owns, and
// a deleted item's slot is reused by the next `new`. Slots come in blocks of `BlockSlots` that
// are kept for the program's life, so a list refilled again and again (the stars of every
// rebuild) stops touching the heap once it has reached its largest size. A class derived from
// the pooled type, being larger, goes to the ordinary heap. Not thread-safe: the program's
// collections live on its one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

template <std::size_t Size, std::size_t Align> class ItemPool {
  public:
    static constexpr std::size_t BlockSlots = 1024;

    void* Allocate() {
        if (free_) {
            Slot* slot = free_;
            free_ = slot->next;
            return slot;
        }
        if (used_ == BlockSlots || blocks_.empty()) {
            blocks_.push_back(std::make_unique<Slot[]>(BlockSlots));
            used_ = 0;
        }
        return &blocks_.back()[used_++];
    }
    void Release(void* p) {
        Slot* slot = static_cast<Slot*>(p);
        slot->next = free_;
        free_ = slot;
    }
    // The one pool for items of this size, never destroyed (an item deleted while the program
    // exits still finds it).
    static ItemPool& Instance() {
        static ItemPool* pool = new ItemPool;
        return *pool;
    }

  private:
    union Slot {
        Slot* next;
        alignas(Align) unsigned char bytes[Size];
    };
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    std::size_t used_ = 0; // slots handed out of the last block
    Slot* free_ = nullptr;
};

// Inside the class body of a collection item type TYPE: its objects come from the ItemPool.
#define NOX_POOLED_ITEM(TYPE)                                                                      \
    static void* operator new(std::size_t size) {                                                  \
        if (size != sizeof(TYPE))                                                                  \
            return ::operator new(size);                                                           \
        return ItemPool<sizeof(TYPE), alignof(TYPE)>::Instance().Allocate();                       \
    }                                                                                              \
    static void operator delete(void* p, std::size_t size) {                                       \
        if (!p)                                                                                    \
            return;                                                                                \
        if (size != sizeof(TYPE))                                                                  \
            ::operator delete(p);                                                                  \
        else                                                                                       \
            ItemPool<sizeof(TYPE), alignof(TYPE)>::Instance().Release(p);                          \
    }
