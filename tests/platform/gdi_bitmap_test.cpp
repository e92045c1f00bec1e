#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/xpm.h"
#include "platform/kernel/kernel.h"
#include "tests/platform/gdi_test_support.h"

TEST(Bitmaps, LoadBitmapDecodesTheResourceByNameOrId) {
    HBITMAP sun = LoadBitmap(GetProgramInstance(), "sun");
    ASSERT_NE(sun, nullptr);
    BITMAP bm;
    GetObject(sun, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    const Framebuffer* f = GetBitmapFramebuffer(sun);
    EXPECT_EQ(f->pixel(0, 0), 0xFFFF00u);
    EXPECT_EQ(f->pixel(1, 0), 0u); // "None" shows black
    EXPECT_EQ(f->pixel(1, 1), 0xFFFF00u);
    DeleteObject(sun);

    HBITMAP seven = LoadBitmap(GetProgramInstance(), MAKEINTRESOURCE(7));
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(GetBitmapFramebuffer(seven)->pixel(1, 0), 0x808080u);
    DeleteObject(seven);
}

TEST(Bitmaps, AMissingOrBrokenPictureLoadsNothing) {
    EXPECT_EQ(LoadBitmap(GetProgramInstance(), "MOON"), nullptr);
    EXPECT_EQ(LoadBitmap(GetProgramInstance(), "BROKEN"), nullptr);
}

TEST(Xpm, DecodesColoursTransparencyAndTheHotSpot) {
    const std::string text = "/* XPM */ static char *c[] = {\n\"2 2 3 2 1 0\",\n"
                             "\"aa c #F00\", \"bb c None\", \"cc g white\",\n"
                             "\"aabb\", \"ccaa\"};";
    XpmPicture p;
    std::string error;
    ASSERT_TRUE(DecodeXpm(text.data(), text.size(), p, &error)) << error;
    EXPECT_EQ(p.pixels.pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(p.opaque, (std::vector<std::uint8_t>{1, 0, 1, 1}));
    EXPECT_EQ(p.pixels.pixel(0, 1), 0xFFFFFFu);
    EXPECT_EQ(p.hotX, 1);
    EXPECT_EQ(p.hotY, 0);
}

TEST(Xpm, NamesTheFaultOfABadPicture) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "no XPM header"},
        {"\"2 x 1 1\"", "bad XPM header"},
        {"\"2 1 1 1\", \". c #FFF\"", "expected 1 colours and 1 rows"},
        {"\"2 1 1 1\", \". c #FFF\", \".\"", "row 1 has 1 pixels, expected 2"},
        {"\"2 1 1 1\", \". c #FFF\", \".x\"", "not defined"},
        {"\"1 1 1 1\", \". c chartreuse\", \".\"", "no colour I know"},
        {"\"1 1 1 1\", \". c #FFF\", \".", "unterminated string"},
    };
    for (auto [text, fault] : cases) {
        XpmPicture p;
        std::string error;
        EXPECT_FALSE(DecodeXpm(text, std::strlen(text), p, &error)) << text;
        EXPECT_NE(error.find(fault), std::string::npos) << text << " -> " << error;
    }
}

TEST(Png, WritesTheFramebuffer) {
    Framebuffer f(3, 2, 0x123456);
    std::string path = testing::TempDir() + "gdi_png_test_" + std::to_string(getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(SaveFramebufferPng(f, path, &error)) << error;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char magic[8] = {};
    EXPECT_EQ(std::fread(magic, 1, 8, file), 8u);
    std::fclose(file);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(magic + 1), 3), "PNG");
    std::remove(path.c_str());
    EXPECT_FALSE(SaveFramebufferPng(f, "/nonexistent-dir/x.png", &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}
