#include <gtest/gtest.h>
#include <png.h>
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

namespace {

struct DecodedPng {
    int colorType = -1;
    Framebuffer pixels;
};

// Decodes PNG bytes with libpng into 0x00RRGGBB pixels, and says how the file stored them.
DecodedPng Decode(const std::vector<std::uint8_t>& bytes) {
    DecodedPng out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return out;
    out.colorType =
        int(image.format & PNG_FORMAT_FLAG_COLORMAP) ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB;
    image.format = PNG_FORMAT_BGRA; // little-endian 0xAARRGGBB words
    std::vector<std::uint32_t> words(std::size_t(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, words.data(), 0, nullptr))
        return out;
    out.pixels.resize(int(image.width), int(image.height));
    for (std::size_t i = 0; i < words.size(); ++i)
        out.pixels.data()[i] = words[i] & 0xFFFFFF;
    return out;
}

} // namespace

TEST(Png, EncodesEveryPixelAsPaletteUpTo256ColoursAndTrueColourBeyond) {
    struct Case {
        const char* name;
        int colours;
        int colorType;
        int bitDepth; // as few bits as the palette needs
    };
    const Case cases[] = {{"one colour", 1, PNG_COLOR_TYPE_PALETTE, 1},
                          {"two", 2, PNG_COLOR_TYPE_PALETTE, 1},
                          {"three", 3, PNG_COLOR_TYPE_PALETTE, 2},
                          {"four", 4, PNG_COLOR_TYPE_PALETTE, 2},
                          {"a sky map's handful", 9, PNG_COLOR_TYPE_PALETTE, 4},
                          {"sixteen", 16, PNG_COLOR_TYPE_PALETTE, 4},
                          {"seventeen", 17, PNG_COLOR_TYPE_PALETTE, 8},
                          {"exactly 256", 256, PNG_COLOR_TYPE_PALETTE, 8},
                          {"257", 257, PNG_COLOR_TYPE_RGB, 8},
                          {"every pixel its own", 97 * 61, PNG_COLOR_TYPE_RGB, 8}};
    for (const Case& c : cases) {
        // Scattered colours, or runs of one colour along the rows; 32-bit pixels, or palette
        // indices (a 257th colour turns those into 32 bits).
        for (const auto& [runs, format] : {std::pair{false, Framebuffer::Format::Rgb32},
                                           {true, Framebuffer::Format::Rgb32},
                                           {false, Framebuffer::Format::Indexed8},
                                           {true, Framebuffer::Format::Indexed8}}) {
            Framebuffer f(97, 61, 0, format);
            for (int y = 0; y < f.height(); ++y)
                for (int x = 0; x < f.width(); ++x) {
                    const std::uint32_t k =
                        runs ? std::uint32_t((x / 23 + y * 7) % c.colours)
                             : std::uint32_t((y * f.width() + x) * 7919 % c.colours);
                    f.setPixel(x, y, (k * 2654435761u) & 0xFFFFFF);
                }
            std::vector<std::uint8_t> bytes;
            std::string error;
            ASSERT_TRUE(EncodePng(f, bytes, &error)) << c.name << error;
            const DecodedPng decoded = Decode(bytes);
            if (!runs) { // every one of the case's colours is in the picture
                EXPECT_EQ(decoded.colorType, c.colorType) << c.name;
                ASSERT_GT(bytes.size(), 24u);
                EXPECT_EQ(bytes[24], c.bitDepth) << c.name; // the header's bit depth
            }
            ASSERT_EQ(decoded.pixels.width(), f.width()) << c.name;
            ASSERT_EQ(decoded.pixels.height(), f.height()) << c.name;
            for (int y = 0; y < f.height(); ++y)
                for (int x = 0; x < f.width(); ++x)
                    ASSERT_EQ(decoded.pixels.pixel(x, y), f.pixel(x, y))
                        << c.name << (runs ? " in runs" : "") << " at " << x << "," << y;
        }
    }
}

TEST(Png, RefusesAnEmptyPicture) {
    std::vector<std::uint8_t> bytes{1, 2, 3};
    std::string error;
    EXPECT_FALSE(EncodePng(nullptr, 0, 0, bytes, &error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(error.find("empty picture"), std::string::npos) << error;
}
