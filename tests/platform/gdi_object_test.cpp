// The owners of drawing objects: what they delete and when, moves, and the stock objects they
// refuse. Deletion is seen through the count of live drawing objects.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "tests/platform/gdi_test_support.h"

namespace {

std::size_t Live() {
    return CountGdiObjectsForTesting();
}

HPEN NewPen() {
    return CreatePen(PS_SOLID, 1, RGB(0, 127, 127));
}

// One kind of owner, made and dropped through type-erased steps so that a table covers all.
struct KindCase {
    const char* Name;
    std::function<void(std::size_t& seen)> MakeAndDrop; // reports the count while owned
};

TEST(GdiObjectOwner, EveryKindIsDeletedWhenItsOwnerGoes) {
    const KindCase cases[] = {
        {"pen",
         [](std::size_t& seen) {
             OwnedPen o(NewPen());
             seen = Live();
         }},
        {"brush",
         [](std::size_t& seen) {
             OwnedBrush o(CreateSolidBrush(RGB(1, 2, 3)));
             seen = Live();
         }},
        {"font",
         [](std::size_t& seen) {
             OwnedFont o(CreateFont(0, 0, 0, 0, 400, 0, 0, 0, SYMBOL_CHARSET, OUT_TT_PRECIS,
                                    CLIP_TT_ALWAYS, PROOF_QUALITY, 4, "Symbol"));
             seen = Live();
         }},
        {"bitmap",
         [](std::size_t& seen) {
             OwnedBitmap o(CreateBitmapFromFramebuffer(Framebuffer(3, 3, 0xFFFFFFu)));
             seen = Live();
         }},
        {"region",
         [](std::size_t& seen) {
             OwnedRegion o(CreateRectRgn(0, 0, 4, 4));
             seen = Live();
         }},
    };
    int checked = 0;
    for (const KindCase& c : cases) {
        const std::size_t before = Live();
        std::size_t seen = 0;
        c.MakeAndDrop(seen);
        EXPECT_EQ(seen, before + 1) << c.Name;
        EXPECT_EQ(Live(), before) << c.Name;
        ++checked;
    }
    EXPECT_EQ(checked, 5);
}

TEST(GdiObjectOwner, ReleaseGivesTheObjectUpAndResetReplacesIt) {
    const std::size_t before = Live();
    HPEN given = nullptr;
    {
        OwnedPen owner(NewPen());
        given = owner.release();
        EXPECT_FALSE(owner);
        EXPECT_EQ(owner.get(), nullptr);
    }
    EXPECT_EQ(Live(), before + 1); // still there: the caller owns it now
    EXPECT_TRUE(DeleteObject(given));

    OwnedPen owner(NewPen());
    const HPEN second = NewPen();
    owner.reset(second);
    EXPECT_EQ(owner.get(), second);
    EXPECT_EQ(Live(), before + 1); // the first went when the second came
    owner.reset(second);           // the object it holds: kept, not deleted
    EXPECT_EQ(Live(), before + 1);
    LOGPEN log;
    EXPECT_EQ(GetObject(owner.get(), sizeof log, &log), int(sizeof log));
    owner.reset();
    EXPECT_FALSE(owner);
    EXPECT_EQ(Live(), before);
}

TEST(GdiObjectOwner, MovesHandTheObjectOverAndDeleteItOnce) {
    const std::size_t before = Live();
    {
        OwnedPen first(NewPen());
        const HPEN pen = first.get();
        OwnedPen second(std::move(first));
        EXPECT_EQ(first.get(), nullptr);
        EXPECT_EQ(second.get(), pen);

        OwnedPen third(NewPen());
        EXPECT_EQ(Live(), before + 2);
        third = std::move(second); // third's own pen goes
        EXPECT_EQ(Live(), before + 1);
        EXPECT_EQ(third.get(), pen);
        EXPECT_EQ(second.get(), nullptr);

        OwnedPen& same = third;
        third = std::move(same); // a move onto itself keeps the object
        EXPECT_EQ(third.get(), pen);
        EXPECT_EQ(Live(), before + 1);
    }
    EXPECT_EQ(Live(), before);
}

TEST(GdiObjectOwner, RefusesStockObjectsAndHandlesThatAreNoObject) {
    const int stock[] = {WHITE_BRUSH, LTGRAY_BRUSH,        GRAY_BRUSH,       DKGRAY_BRUSH,
                         BLACK_BRUSH, NULL_BRUSH,          WHITE_PEN,        BLACK_PEN,
                         NULL_PEN,    OEM_FIXED_FONT,      ANSI_FIXED_FONT,  ANSI_VAR_FONT,
                         SYSTEM_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT};
    int checked = 0;
    for (int which : stock) {
        const HGDIOBJ object = GetStockObject(which);
        ASSERT_NE(object, nullptr) << which;
        {
            OwnedPen pen(static_cast<HPEN>(object));
            OwnedBrush brush(static_cast<HBRUSH>(object));
            OwnedFont font(static_cast<HFONT>(object));
            EXPECT_FALSE(pen) << which;
            EXPECT_FALSE(brush) << which;
            EXPECT_FALSE(font) << which;
        }
        // The stock object is still there and usable.
        EXPECT_GT(GetObject(object, 0, nullptr), 0) << which;
        ++checked;
    }
    EXPECT_EQ(checked, 15);

    // Resetting to a stock object drops the owned one and keeps nothing.
    const std::size_t before = Live();
    OwnedPen owner(NewPen());
    owner.reset(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    EXPECT_FALSE(owner);
    EXPECT_EQ(Live(), before);

    // A deleted handle is no object any more: not taken, not deleted twice.
    const HPEN gone = NewPen();
    DeleteObject(gone);
    OwnedPen stale(gone);
    EXPECT_FALSE(stale);
    EXPECT_EQ(Live(), before);
}

TEST(GdiObjectOwner, AnObjectStillSelectedIsNotDeleted) {
    // The rule owners rely on their users to keep: put the stock object back first.
    Canvas canvas(4, 4);
    const std::size_t before = Live();
    HPEN kept = nullptr;
    {
        OwnedPen pen(NewPen());
        kept = pen.get();
        SelectObject(canvas.dc, pen.get());
    }
    EXPECT_EQ(Live(), before + 1);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(kept));
    EXPECT_EQ(Live(), before);
}

TEST(GdiObjectArrayOwner, DeletesEveryEntryAndReadsAsAnArrayOfHandles) {
    const std::size_t before = Live();
    {
        GdiObjectArray<HBITMAP, 3> pictures;
        EXPECT_EQ(pictures.size(), 3u);
        for (std::size_t i = 0; i < pictures.size(); ++i)
            pictures.reset(i, CreateBitmapFromFramebuffer(Framebuffer(2, 2, 0x010101u * i)));
        EXPECT_EQ(Live(), before + 3);
        const HBITMAP* handles = pictures.data();
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            EXPECT_EQ(handles[i], pictures[i]);
            EXPECT_EQ(GetBitmapFramebuffer(handles[i])->pixel(0, 0), 0x010101u * i);
        }
        pictures.reset(1, CreateBitmapFromFramebuffer(Framebuffer(2, 2, 0xFFu)));
        EXPECT_EQ(Live(), before + 3);
        HBITMAP taken = pictures.release(2);
        EXPECT_EQ(pictures[2], nullptr);
        DeleteObject(taken);
        EXPECT_EQ(Live(), before + 2);
    }
    EXPECT_EQ(Live(), before);

    GdiObjectArray<HBRUSH, 2> brushes;
    brushes.reset(0, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(brushes[0], nullptr);
}

} // namespace
