// The class library's base object and its collection: an ordered list that owns its items.
// A collection starts with an initial capacity and grows by a fixed step whenever an insert
// finds it full; emptying it (FreeAll) deletes the items but keeps the capacity, so a list that
// is refilled again and again allocates its item array only when it outgrows it.
#pragma once

#include <cstddef>

// The base of everything a collection can own: deleting through it runs the derived destructor.
class Object {
  public:
    virtual ~Object() = default;
};

class Collection {
  public:
    // capacity < 0 counts as 0; delta <= 0 means the collection never grows beyond `capacity`.
    Collection(int capacity, int delta);
    virtual ~Collection(); // deletes the items
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;

    // Appends `item` and takes ownership. Answers false when the collection is full and cannot
    // grow (no delta, the 16-bit limit of 16,380 items, or no memory): the item is then deleted,
    // so the caller never leaks it.
    bool Insert(Object* item);
    // The item at `index` (0-based), or nullptr outside 0..Count() - 1.
    Object* At(int index) const;
    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    int Delta() const { return delta_; }
    // Deletes every item; the capacity stays.
    void FreeAll();

    // The first item for which `test(item, arg)` answers true, or nullptr.
    Object* FirstThat(bool (*test)(Object* item, void* arg), void* arg) const;
    // Calls `action(item, arg)` for every item in order.
    void ForEach(void (*action)(Object* item, void* arg), void* arg) const;

    template <class Predicate> Object* FirstThat(Predicate&& test) const {
        for (int i = 0; i < count_; ++i)
            if (test(items_[i]))
                return items_[i];
        return nullptr;
    }
    template <class Action> void ForEach(Action&& action) const {
        for (int i = 0; i < count_; ++i)
            action(items_[i]);
    }

    // The most items a collection can hold: a 16-bit segment of 4-byte pointers, as on the
    // platform the program was written for.
    static constexpr int MaxItems = 16380;

  private:
    bool Grow();

    Object** items_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
    int delta_ = 0;
};
