#include "platform/classlib/collection.h"

#include <algorithm>
#include <new>

Collection::Collection(int capacity, int delta)
    : capacity_(std::clamp(capacity, 0, MaxItems)), delta_(std::max(delta, 0)) {
    if (capacity_ > 0) {
        items_ = new (std::nothrow) Object*[capacity_];
        if (!items_)
            capacity_ = 0;
    }
}

Collection::~Collection() {
    FreeAll();
    delete[] items_;
}

bool Collection::Grow() {
    if (delta_ == 0 || capacity_ >= MaxItems)
        return false;
    int capacity = std::min(capacity_ + delta_, MaxItems);
    Object** items = new (std::nothrow) Object*[capacity];
    if (!items)
        return false;
    std::copy(items_, items_ + count_, items);
    delete[] items_;
    items_ = items;
    capacity_ = capacity;
    return true;
}

bool Collection::Insert(Object* item) {
    if (count_ == capacity_ && !Grow()) {
        delete item;
        return false;
    }
    items_[count_++] = item;
    return true;
}

Object* Collection::At(int index) const {
    return index >= 0 && index < count_ ? items_[index] : nullptr;
}

void Collection::FreeAll() {
    // Items are counted out before they are deleted, so a destructor that looks at the
    // collection never sees a dangling item.
    while (count_ > 0) {
        Object* item = items_[--count_];
        delete item;
    }
}

Object* Collection::FirstThat(bool (*test)(Object*, void*), void* arg) const {
    for (int i = 0; i < count_; ++i)
        if (test(items_[i], arg))
            return items_[i];
    return nullptr;
}

void Collection::ForEach(void (*action)(Object*, void*), void* arg) const {
    for (int i = 0; i < count_; ++i)
        action(items_[i], arg);
}
