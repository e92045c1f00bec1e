// Recording a paint once and playing it many times: a recording DC keeps its calls and leaves its
// pixels; the list plays back into pixels as the calls would have drawn them, with copies of the
// objects and pictures they drew with, and as vectors (lines and texts as such, every other
// change as the runs of pixels it left); and the vector writers.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <variant>

#include "platform/gdi/recording.h"
#include "tests/platform/gdi_test_support.h"

namespace {

bool SamePixels(const Framebuffer& a, const Framebuffer& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// Draws `paint` on a recording DC and on a plain one of the same start: the list, and the pixels
// the plain DC drew.
struct Recorded {
    DisplayList list;
    Framebuffer drawn;
};
Recorded RecordAndDraw(int w, int h, const std::function<void(HDC)>& paint,
                       COLORREF background = RGB(0, 0, 0)) {
    Canvas recording(w, h, background), plain(w, h, background);
    Recorded out;
    EXPECT_TRUE(SetDCRecording(recording.dc, &out.list));
    paint(recording.dc);
    paint(plain.dc);
    SetDCRecording(recording.dc, nullptr);
    // A recording DC leaves its pixels as they were.
    EXPECT_EQ(recording.Except(background), Pixels{});
    out.drawn = plain.fb;
    return out;
}

TEST(Recording, KeepsLinesTextsAndChangedPixelsInDrawingOrder) {
    Canvas canvas(40, 30);
    DisplayList list;
    ASSERT_TRUE(SetDCRecording(canvas.dc, &list));
    canvas.YUp(20, 15);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 255));
    HGDIOBJ old = SelectObject(canvas.dc, pen);
    MoveTo(canvas.dc, -10, 5);
    LineTo(canvas.dc, 10, 5);
    SelectObject(canvas.dc, old);
    DeleteObject(pen);
    SetPixel(canvas.dc, 0, 0, RGB(255, 0, 0));
    SetPixel(canvas.dc, 1, 0, RGB(255, 0, 0));
    SetTextColor(canvas.dc, RGB(0, 255, 0));
    SetBkMode(canvas.dc, TRANSPARENT);
    TextOut(canvas.dc, -15, -5, "Vega", 4);
    SetDCRecording(canvas.dc, nullptr);
    EXPECT_EQ(canvas.Except(RGB(0, 0, 0)), Pixels{}); // nothing drawn while recording
    SetPixel(canvas.dc, 5, 5, RGB(255, 255, 255));    // after the recording: drawn, not kept
    EXPECT_EQ(canvas.At(25, 10), RGB(255, 255, 255));
    EXPECT_EQ(list.Calls(), 4u);

    const VectorPicture r = DisplayListVectors(list);
    EXPECT_EQ(r.Width, 40);
    EXPECT_EQ(r.Background, RGB(0, 0, 0));
    ASSERT_EQ(r.Items.size(), 4u);
    const auto& line = std::get<VectorPicture::Line>(r.Items[0]);
    // Logical (-10, 5) is pixel (10, 10) with the origin at (20, 15) and y upward.
    EXPECT_EQ(std::tuple(line.X0, line.Y0, line.X1, line.Y1), std::tuple(10, 10, 30, 10));
    EXPECT_EQ(line.Color, RGB(0, 255, 255));
    const auto& first = std::get<VectorPicture::Pixels>(r.Items[1]);
    ASSERT_EQ(first.Runs.size(), 1u);
    EXPECT_EQ(std::tuple(first.Runs[0].X, first.Runs[0].Y, first.Runs[0].Length),
              std::tuple(20, 15, 1));
    EXPECT_EQ(first.Runs[0].Color, RGB(255, 0, 0));
    const auto& text = std::get<VectorPicture::Text>(r.Items[3]);
    EXPECT_EQ(text.Utf8, "Vega");
    EXPECT_EQ(text.Left, 5);
    EXPECT_GT(text.Advance, 10);
    EXPECT_EQ(text.Color, RGB(0, 255, 0));
}

TEST(Recording, AFillIsTheRunsItChangedAndSymbolTextReadsAsGreek) {
    Canvas canvas(10, 4);
    DisplayList list;
    ASSERT_TRUE(SetDCRecording(canvas.dc, &list));
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    RECT rect{2, 1, 6, 3};
    FillRect(canvas.dc, &rect, grey);
    FillRect(canvas.dc, &rect, grey); // changes nothing the second time
    DeleteObject(grey);
    HFONT symbol =
        CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, "Symbol");
    HGDIOBJ old = SelectObject(canvas.dc, symbol);
    SetBkMode(canvas.dc, TRANSPARENT);
    TextOut(canvas.dc, 0, 0, "a", 1);
    SelectObject(canvas.dc, old);
    DeleteObject(symbol);
    SetDCRecording(canvas.dc, nullptr);
    const VectorPicture r = DisplayListVectors(list);
    ASSERT_EQ(r.Items.size(), 2u);
    const auto& fill = std::get<VectorPicture::Pixels>(r.Items[0]);
    ASSERT_EQ(fill.Runs.size(), 2u);
    EXPECT_EQ(std::tuple(fill.Runs[1].X, fill.Runs[1].Y, fill.Runs[1].Length), std::tuple(2, 2, 4));
    const auto& alpha = std::get<VectorPicture::Text>(r.Items[1]);
    EXPECT_EQ(alpha.Utf8, "α");
    EXPECT_EQ(alpha.Bytes, "a");
    EXPECT_TRUE(alpha.Symbol);
}

// Every kind of call, each in a state of its own, with objects and a picture that are changed or
// deleted before the list plays: the played pixels are the drawn ones.
void EveryCall(HDC dc) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 2, 2);
    SetViewportExt(dc, 2, -2);
    SetViewportOrg(dc, 30, 20);
    HPEN dashed = CreatePen(PS_DOT, 1, RGB(255, 255, 0));
    HGDIOBJ oldPen = SelectObject(dc, dashed);
    SetBkColor(dc, RGB(0, 0, 255)); // the dots' gaps, drawn opaque
    MoveTo(dc, -25, 15);
    LineTo(dc, 25, 15);
    const POINT zigzag[] = {{-25, 10}, {-15, 0}, {-5, 10}, {5, 0}};
    Polyline(dc, zigzag, 4);
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(255, 0, 255));
    SelectObject(dc, wide);
    HBRUSH pattern = CreateSolidBrush(RGB(0, 128, 0));
    HGDIOBJ oldBrush = SelectObject(dc, pattern);
    Rectangle(dc, 8, 12, 24, 2);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(dashed);
    DeleteObject(wide);
    DeleteObject(pattern);
    for (int i = 0; i < 5; ++i)
        SetPixel(dc, -28 + i, -18, RGB(255, 255 - 40 * i, 0));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT framed{-28, -2, -18, -12};
    FrameRect(dc, &framed, red);
    DeleteObject(red);
    // A picture copied in twice, changed in between, and a stretched copy of it.
    Framebuffer tile(3, 2, PixelFromColor(RGB(200, 100, 50)));
    HBITMAP bitmap = CreateBitmapFromFramebuffer(tile);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    BitBlt(dc, -10, -5, 3, 2, memory, 0, 0, SRCCOPY);
    SetPixel(memory, 1, 1, RGB(10, 20, 30));
    BitBlt(dc, -5, -5, 3, 2, memory, 0, 0, SRCPAINT);
    StretchBlt(dc, 0, -5, 6, 4, memory, 0, 0, 3, 2, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    DeleteObject(bitmap);
    // A copy within the DC itself reads what the calls before it drew.
    BitBlt(dc, 10, -10, 12, 6, dc, -28, -15, SRCCOPY);
    // Clipped, inverted, opaque text with the current position.
    IntersectClipRect(dc, -30, 20, 20, -20);
    const RECT inverted{-20, 18, 0, 14};
    InvertRect(dc, &inverted);
    HFONT font = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(60, 60, 60));
    SetTextColor(dc, RGB(0, 255, 255));
    SetTextAlign(dc, TA_UPDATECP | TA_BASELINE);
    MoveTo(dc, -5, -14);
    TextOut(dc, 0, 0, "Mi", 2);
    TextOut(dc, 0, 0, "zar", 3);
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

TEST(Recording, PlaysBackAsTheCallsDrewAfterTheirObjectsAreGone) {
    const std::size_t objects = CountGdiObjectsForTesting();
    const Recorded r = RecordAndDraw(60, 40, EveryCall);
    EXPECT_EQ(r.list.Calls(), 16u);
    EXPECT_TRUE(SamePixels(DisplayListPicture(r.list), r.drawn));
    // Played again into another DC of its own state: the same pixels, and its state kept.
    Canvas other(60, 40);
    HPEN own = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(other.dc, own);
    SetViewportOrg(other.dc, 7, 7);
    ASSERT_TRUE(PlayDisplayList(other.dc, r.list));
    EXPECT_TRUE(SamePixels(other.fb, r.drawn));
    EXPECT_EQ(SelectObject(other.dc, old), own);
    EXPECT_EQ(GetViewportOrg(other.dc), MAKELONG(7, 7));
    EXPECT_EQ(GetMapMode(other.dc), MM_TEXT);
    DeleteObject(own);
    // The copies the recording and the playing made are the list's alone.
    EXPECT_EQ(CountGdiObjectsForTesting(), objects);
}

TEST(Recording, PlaysAsVectorsInTheOrderOfTheCalls) {
    const Recorded r = RecordAndDraw(60, 40, EveryCall);
    const VectorPicture v = DisplayListVectors(r.list);
    // Four segments (one line, then three), the rectangle's pixels, five pixels, the frame's, the
    // three copies, the copy within the DC, the inverted pixels, and two texts, each after the
    // pixels of its opaque box.
    ASSERT_EQ(v.Items.size(), 20u);
    for (std::size_t i : {0u, 1u, 2u, 3u})
        EXPECT_TRUE(std::holds_alternative<VectorPicture::Line>(v.Items[i])) << i;
    const auto& dots = std::get<VectorPicture::Line>(v.Items[0]);
    EXPECT_TRUE(dots.Dashed);
    EXPECT_EQ(std::get<VectorPicture::Line>(v.Items[1]).Width, 1);
    for (std::size_t i = 4; i < 17; ++i)
        EXPECT_TRUE(std::holds_alternative<VectorPicture::Pixels>(v.Items[i])) << i;
    // Each copy of the picture shows it as it was then: the first unchanged, the second (painted
    // over the black sky) and the stretched one with the pixel set in between.
    auto colours = [&](std::size_t i) {
        std::set<COLORREF> out;
        for (const VectorPicture::Run& run : std::get<VectorPicture::Pixels>(v.Items[i]).Runs)
            out.insert(run.Color);
        return out;
    };
    EXPECT_EQ(colours(11), std::set<COLORREF>{RGB(200, 100, 50)});
    EXPECT_EQ(colours(12), (std::set<COLORREF>{RGB(200, 100, 50), RGB(10, 20, 30)}));
    EXPECT_EQ(colours(13), (std::set<COLORREF>{RGB(200, 100, 50), RGB(10, 20, 30)}));
    const auto& mi = std::get<VectorPicture::Text>(v.Items[17]);
    const auto& zar = std::get<VectorPicture::Text>(v.Items[19]);
    EXPECT_EQ(mi.Utf8, "Mi");
    EXPECT_TRUE(mi.Bold);
    EXPECT_EQ(zar.Left, mi.Left + mi.Advance); // the current position moved on
    EXPECT_EQ(colours(18), std::set<COLORREF>{RGB(60, 60, 60)});
}

TEST(Recording, AnEmptyListPlaysItsStartAndABadDCNeitherRecordsNorPlays) {
    DisplayList list;
    Canvas canvas(4, 3, RGB(9, 9, 9));
    canvas.fb.setPixel(1, 1, PixelFromColor(RGB(200, 0, 0)));
    ASSERT_TRUE(SetDCRecording(canvas.dc, &list));
    // A DC cannot play the list it records into (each call would add to it).
    EXPECT_FALSE(PlayDisplayList(canvas.dc, list));
    EXPECT_TRUE(PlayDisplayListAsVectors(canvas.dc, list).Items.empty());
    SetDCRecording(canvas.dc, nullptr);
    EXPECT_EQ(list.Calls(), 0u);
    EXPECT_TRUE(SamePixels(DisplayListPicture(list), canvas.fb));
    const VectorPicture v = DisplayListVectors(list);
    EXPECT_EQ(v.Background, RGB(9, 9, 9));
    ASSERT_EQ(v.Items.size(), 1u); // the start's other colour
    EXPECT_EQ(std::get<VectorPicture::Pixels>(v.Items[0]).Runs.size(), 1u);
    EXPECT_FALSE(SetDCRecording(nullptr, &list));
    EXPECT_FALSE(PlayDisplayList(nullptr, list));
}

TEST(Recording, WritersGiveTheItemsAsSvgElementsAndPdfOperators) {
    VectorPicture r;
    r.Width = 20;
    r.Height = 10;
    r.Items.push_back(VectorPicture::Line{1, 2, 11, 2, RGB(255, 0, 0), 1, false});
    r.Items.push_back(VectorPicture::Pixels{{{3, 4, 2, RGB(0, 0, 255)}}});
    VectorPicture::Text t;
    t.Left = 2;
    t.Baseline = 8;
    t.Advance = 12;
    t.PixelSize = 9;
    t.Utf8 = "a<b";
    t.Bytes = "a<b";
    t.Family = "DejaVu Sans";
    r.Items.push_back(t);
    const std::string svg = VectorPictureToSvg(r);
    EXPECT_NE(svg.find("viewBox=\"0 0 20 10\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<path d=\"M1.5 2.5L11.5 2.5\" fill=\"none\" stroke=\"#ff0000\""),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<path fill=\"#0000ff\" d=\"M3 4h2v1h-2z\"/>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">a&lt;b</text>"), std::string::npos) << svg;
    const std::string pdf = VectorPictureToPdf(r);
    EXPECT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);
    EXPECT_NE(pdf.find("1.5 7.5 m 11.5 7.5 l S"), std::string::npos) << pdf; // y from the bottom
    EXPECT_NE(pdf.find("3 5 2 1 re f"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("/F1 9 Tf 2 2 Td (a<b) Tj"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

TEST(Recording, WritersJoinCallsOfOneColourAndSetTheStateOnlyWhenItChanges) {
    // A dot drawn pixel by pixel: two calls that continue each other along a row, one on the next
    // row, then another colour; two lines with one pen; a fractional and a huge coordinate.
    VectorPicture r;
    r.Width = 20;
    r.Height = 10;
    const COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0);
    r.Items.push_back(VectorPicture::Pixels{{{3, 4, 1, white}}});
    r.Items.push_back(VectorPicture::Pixels{{{4, 4, 1, white}}});
    r.Items.push_back(VectorPicture::Pixels{{{3, 5, 1, white}}});
    r.Items.push_back(VectorPicture::Pixels{{{3, 6, 1, red}}});
    r.Items.push_back(VectorPicture::Line{1, 2, 11, 2, red, 1, false});
    r.Items.push_back(VectorPicture::Line{-2000000, 3, 5, 3, red, 1, false});
    const std::string svg = VectorPictureToSvg(r);
    EXPECT_NE(svg.find("<path fill=\"#ffffff\" d=\"M3 4h2v1h-2zM3 5h1v1h-1z\"/>\n"
                       "<path fill=\"#ff0000\" d=\"M3 6h1v1h-1z\"/>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("d=\"M-2e+06 3.5L5.5 3.5\""), std::string::npos) << svg; // as "%g"
    const std::string pdf = VectorPictureToPdf(r);
    EXPECT_NE(pdf.find("1 1 1 rg\n3 5 2 1 re f\n3 4 1 1 re f\n1 0 0 rg\n3 3 1 1 re f\n"),
              std::string::npos)
        << pdf;
    EXPECT_NE(pdf.find("1 0 0 RG\n1 w [] 0 d 1.5 7.5 m 11.5 7.5 l S\n-2e+06 6.5 m 5.5 6.5 l S\n"),
              std::string::npos)
        << pdf;
}

} // namespace
