#include "platform/classlib/collection.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/classlib/item_pool.h"

namespace {

// An item that records its destruction, so that ownership can be checked.
struct Item : Object {
    Item(int v, std::vector<int>* log) : value(v), deleted(log) {}
    ~Item() override {
        if (deleted)
            deleted->push_back(value);
    }
    int value;
    std::vector<int>* deleted;
};

int ValueAt(const Collection& c, int i) {
    return static_cast<Item*>(c.At(i))->value;
}

} // namespace

TEST(Collection, KeepsItemsInInsertOrderAndGrowsByItsStep) {
    Collection c(2, 3);
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(c.Insert(new Item(i, nullptr)));
    EXPECT_EQ(c.Count(), 6);
    EXPECT_EQ(c.Capacity(), 8); // 2, then 5, then 8
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ValueAt(c, i), i);
    EXPECT_EQ(c.At(-1), nullptr);
    EXPECT_EQ(c.At(6), nullptr);
}

TEST(Collection, FreeAllDeletesTheItemsAndKeepsTheCapacity) {
    std::vector<int> deleted;
    Collection c(400, 200);
    for (int i = 0; i < 450; ++i)
        c.Insert(new Item(i, &deleted));
    ASSERT_EQ(c.Capacity(), 600);
    c.FreeAll();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Capacity(), 600);
    EXPECT_EQ(deleted.size(), 450u);
    c.Insert(new Item(7, &deleted));
    EXPECT_EQ(ValueAt(c, 0), 7);
}

TEST(Collection, DestroyingItDeletesItsItems) {
    std::vector<int> deleted;
    {
        Collection c(8, 8);
        c.Insert(new Item(1, &deleted));
        c.Insert(new Item(2, &deleted));
    }
    EXPECT_EQ(deleted.size(), 2u);
}

TEST(Collection, AFullCollectionWithoutGrowthRefusesAndDeletesTheItem) {
    std::vector<int> deleted;
    Collection c(1, 0);
    EXPECT_TRUE(c.Insert(new Item(1, &deleted)));
    EXPECT_FALSE(c.Insert(new Item(2, &deleted)));
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(deleted, std::vector<int>{2});
}

TEST(Collection, FirstThatAndForEachVisitInOrder) {
    Collection c(4, 4);
    for (int v : {5, 8, 3, 8})
        c.Insert(new Item(v, nullptr));
    Object* found = c.FirstThat([](Object* o) { return static_cast<Item*>(o)->value == 8; });
    EXPECT_EQ(found, c.At(1));
    EXPECT_EQ(c.FirstThat([](Object*) { return false; }), nullptr);

    std::vector<int> seen;
    c.ForEach(
        [](Object* o, void* arg) {
            static_cast<std::vector<int>*>(arg)->push_back(static_cast<Item*>(o)->value);
        },
        &seen);
    EXPECT_EQ(seen, (std::vector<int>{5, 8, 3, 8}));
    int wanted = 3;
    EXPECT_EQ(c.FirstThat(
                  [](Object* o, void* arg) {
                      return static_cast<Item*>(o)->value == *static_cast<int*>(arg);
                  },
                  &wanted),
              c.At(2));
}

namespace {

// A pooled item that records its destruction; and a larger type derived from it.
struct PooledItem : Object {
    NOX_POOLED_ITEM(PooledItem)
    PooledItem(int v, std::vector<int>* log) : value(v), deleted(log) {}
    ~PooledItem() override {
        if (deleted)
            deleted->push_back(value);
    }
    int value;
    std::vector<int>* deleted;
};
struct LargerItem : PooledItem {
    LargerItem(int v, std::vector<int>* log) : PooledItem(v, log) {}
    double extra[8] = {};
};

std::set<const Object*> Addresses(const Collection& c) {
    std::set<const Object*> out;
    c.ForEach([&](Object* item) { out.insert(item); });
    return out;
}

} // namespace

TEST(PooledItems, ARefilledCollectionReusesTheSlotsItsItemsHadAndStillOwnsThem) {
    std::vector<int> deleted;
    Collection c(8, 8);
    for (int i = 0; i < 3000; ++i) // more than one block of slots
        c.Insert(new PooledItem(i, &deleted));
    const std::set<const Object*> first = Addresses(c);
    EXPECT_EQ(first.size(), 3000u);
    c.FreeAll();
    EXPECT_EQ(deleted.size(), 3000u); // every destructor ran
    for (int i = 0; i < 3000; ++i)
        c.Insert(new PooledItem(i, nullptr));
    EXPECT_EQ(Addresses(c), first); // the same slots, no new storage
    // A larger derived item is not squeezed into a slot; it is deleted through the base.
    deleted.clear();
    c.Insert(new LargerItem(-1, &deleted));
    EXPECT_EQ(first.count(c.At(3000)), 0u);
    c.FreeAll();
    EXPECT_EQ(deleted, std::vector<int>{-1});
}
