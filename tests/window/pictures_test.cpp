// The planetarium's pictures decode at the sizes the painting relies on, and the cursor has its
// hot spot at the reticle's centre.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/xpm.h"
#include "platform/kernel/kernel.h"

namespace {

struct Picture {
    const char* Name;
    int Size;
};

void PrintTo(const Picture& p, std::ostream* os) {
    *os << p.Name << " " << p.Size << "x" << p.Size;
}

class Pictures : public testing::TestWithParam<Picture> {};

TEST_P(Pictures, LoadAtTheirSizeWithSomethingToShow) {
    const Picture& p = GetParam();
    const HBITMAP bitmap = LoadBitmap(GetProgramInstance(), p.Name);
    ASSERT_NE(bitmap, nullptr) << p.Name;
    BITMAP info;
    ASSERT_NE(GetObject(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, p.Size);
    EXPECT_EQ(info.bmHeight, p.Size);
    const Framebuffer* pixels = GetBitmapFramebuffer(bitmap);
    ASSERT_NE(pixels, nullptr);
    int lit = 0;
    for (int y = 0; y < pixels->height(); ++y)
        for (int x = 0; x < pixels->width(); ++x)
            lit += pixels->pixel(x, y) != 0;
    // Enough colour to be recognised, and a black surround that lets the sky show through.
    EXPECT_GT(lit, p.Size * p.Size / 10) << p.Name;
    EXPECT_LT(lit, p.Size * p.Size) << p.Name;
    DeleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(
    All, Pictures,
    testing::Values(Picture{"SUN", 21}, Picture{"MOON14", 21}, Picture{"MOON12", 21},
                    Picture{"MOON34", 21}, Picture{"MOON", 21}, Picture{"MOON_34", 21},
                    Picture{"MOON_12", 21}, Picture{"MOON_14", 21}, Picture{"MERC", 16},
                    Picture{"VENUS", 16}, Picture{"MARS", 16}, Picture{"JUPITER", 16},
                    Picture{"SATURN", 16}, Picture{"URAN", 16}, Picture{"NEPTUN", 16},
                    Picture{"SPIRAL", 9}, Picture{"ELLIPTIC", 9}, Picture{"IRREGULAR", 9},
                    Picture{"PLANETAR", 9}, Picture{"DIFFUSE", 9}, Picture{"SPHERCOMP", 9},
                    Picture{"DIFFCOMP", 9}, Picture{"NEBULAE", 9}),
    [](const testing::TestParamInfo<Picture>& info) { return std::string(info.param.Name); });

// The lit columns of a Moon picture: the waxing ones are lit on the right, the waning ones are
// their mirror images.
int LitColumnsRightOfCentre(const char* name, bool right) {
    const HBITMAP bitmap = LoadBitmap(GetProgramInstance(), name);
    const Framebuffer* pixels = GetBitmapFramebuffer(bitmap);
    int lit = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = right ? 11 : 0; x < (right ? 21 : 10); ++x)
            lit += (pixels->pixel(x, y) & 0xFFFFFF) >= 0x808080;
    DeleteObject(bitmap);
    return lit;
}

TEST(MoonPictures, WaxingAreLitOnTheRightAndWaningOnTheLeft) {
    for (const char* waxing : {"MOON14", "MOON12", "MOON34"}) {
        EXPECT_GT(LitColumnsRightOfCentre(waxing, true), 40) << waxing;
        EXPECT_GT(LitColumnsRightOfCentre(waxing, true), 2 * LitColumnsRightOfCentre(waxing, false))
            << waxing;
    }
    for (const char* waning : {"MOON_14", "MOON_12", "MOON_34"})
        EXPECT_GT(LitColumnsRightOfCentre(waning, false), 2 * LitColumnsRightOfCentre(waning, true))
            << waning;
    // The crescent is thinner than the half, the half thinner than the gibbous Moon.
    EXPECT_LT(LitColumnsRightOfCentre("MOON14", true) + LitColumnsRightOfCentre("MOON14", false),
              LitColumnsRightOfCentre("MOON12", true) + LitColumnsRightOfCentre("MOON12", false));
    EXPECT_LT(LitColumnsRightOfCentre("MOON12", false) + 0,
              LitColumnsRightOfCentre("MOON34", false));
}

XpmPicture Decode(const char* name, LPCSTR type) {
    XpmPicture picture;
    const HRSRC found = FindResource(nullptr, name, type);
    EXPECT_NE(found, nullptr) << name;
    const HGLOBAL loaded = LoadResource(nullptr, found);
    const char* text = static_cast<const char*>(LockResource(loaded));
    std::string error;
    EXPECT_TRUE(DecodeXpm(text, SizeofResource(nullptr, found), picture, &error)) << error;
    UnlockResource(loaded);
    FreeResource(loaded);
    return picture;
}

TEST(ProgramPictures, IconAndCursorAre32PixelsWithTransparentSurrounds) {
    const XpmPicture icon = Decode("DOZ", RT_ICON);
    EXPECT_EQ(icon.pixels.width(), 32);
    EXPECT_EQ(icon.pixels.height(), 32);
    EXPECT_EQ(icon.opaque[0], 0);

    const XpmPicture cursor = Decode("SCOPE", RT_CURSOR);
    EXPECT_EQ(cursor.pixels.width(), 32);
    EXPECT_EQ(cursor.pixels.height(), 32);
    EXPECT_EQ(cursor.hotX, 15);
    EXPECT_EQ(cursor.hotY, 15);
    EXPECT_EQ(cursor.opaque[0], 0);
    // The hot spot is the reticle's open centre, with the crosshair around it.
    EXPECT_EQ(cursor.opaque[15 * 32 + 15], 0);
    EXPECT_EQ(cursor.pixels.pixel(15, 15 - 8), 0xFFFFFFu);
}

} // namespace
