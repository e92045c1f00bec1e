// Recording a paint: lines and texts as vectors in surface pixels, every other change as the
// runs of pixels it left, the pixels themselves untouched by recording, and the writers.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/gdi/recording.h"
#include "tests/platform/gdi_test_support.h"

namespace {

TEST(Recording, KeepsLinesTextsAndChangedPixelsInDrawingOrder) {
    Canvas canvas(40, 30);
    Canvas plain(40, 30);
    Recording r;
    ASSERT_TRUE(SetDCRecording(canvas.dc, &r));
    EXPECT_EQ(r.Width, 40);
    EXPECT_EQ(r.Background, RGB(0, 0, 0));
    for (Canvas* c : {&canvas, &plain}) {
        c->YUp(20, 15);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 255));
        HGDIOBJ old = SelectObject(c->dc, pen);
        MoveTo(c->dc, -10, 5);
        LineTo(c->dc, 10, 5);
        SelectObject(c->dc, old);
        DeleteObject(pen);
        SetPixel(c->dc, 0, 0, RGB(255, 0, 0));
        SetPixel(c->dc, 1, 0, RGB(255, 0, 0));
        SetTextColor(c->dc, RGB(0, 255, 0));
        SetBkMode(c->dc, TRANSPARENT);
        TextOut(c->dc, -15, -5, "Vega", 4);
    }
    SetDCRecording(canvas.dc, nullptr);
    SetPixel(canvas.dc, 5, 5, RGB(255, 255, 255)); // after the recording: not in it
    SetPixel(plain.dc, 5, 5, RGB(255, 255, 255));
    // Recording changes no pixel.
    EXPECT_EQ(canvas.Except(RGB(1, 2, 3)), plain.Except(RGB(1, 2, 3)));

    ASSERT_EQ(r.Items.size(), 4u);
    const auto& line = std::get<Recording::Line>(r.Items[0]);
    // Logical (-10, 5) is pixel (10, 10) with the origin at (20, 15) and y upward.
    EXPECT_EQ(std::tuple(line.X0, line.Y0, line.X1, line.Y1), std::tuple(10, 10, 30, 10));
    EXPECT_EQ(line.Color, RGB(0, 255, 255));
    const auto& first = std::get<Recording::Pixels>(r.Items[1]);
    ASSERT_EQ(first.Runs.size(), 1u);
    EXPECT_EQ(std::tuple(first.Runs[0].X, first.Runs[0].Y, first.Runs[0].Length),
              std::tuple(20, 15, 1));
    EXPECT_EQ(first.Runs[0].Color, RGB(255, 0, 0));
    const auto& text = std::get<Recording::Text>(r.Items[3]);
    EXPECT_EQ(text.Utf8, "Vega");
    EXPECT_EQ(text.Left, 5);
    EXPECT_GT(text.Advance, 10);
    EXPECT_EQ(text.Color, RGB(0, 255, 0));
}

TEST(Recording, AFillIsTheRunsItChangedAndSymbolTextReadsAsGreek) {
    Canvas canvas(10, 4);
    Recording r;
    ASSERT_TRUE(SetDCRecording(canvas.dc, &r));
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
    ASSERT_EQ(r.Items.size(), 2u);
    const auto& fill = std::get<Recording::Pixels>(r.Items[0]);
    ASSERT_EQ(fill.Runs.size(), 2u);
    EXPECT_EQ(std::tuple(fill.Runs[1].X, fill.Runs[1].Y, fill.Runs[1].Length), std::tuple(2, 2, 4));
    const auto& alpha = std::get<Recording::Text>(r.Items[1]);
    EXPECT_EQ(alpha.Utf8, "α");
    EXPECT_EQ(alpha.Bytes, "a");
    EXPECT_TRUE(alpha.Symbol);
}

TEST(Recording, WritersGiveTheItemsAsSvgElementsAndPdfOperators) {
    Recording r;
    r.Width = 20;
    r.Height = 10;
    r.Items.push_back(Recording::Line{1, 2, 11, 2, RGB(255, 0, 0), 1, false});
    r.Items.push_back(Recording::Pixels{{{3, 4, 2, RGB(0, 0, 255)}}});
    Recording::Text t;
    t.Left = 2;
    t.Baseline = 8;
    t.Advance = 12;
    t.PixelSize = 9;
    t.Utf8 = "a<b";
    t.Bytes = "a<b";
    t.Family = "DejaVu Sans";
    r.Items.push_back(t);
    const std::string svg = RecordingToSvg(r);
    EXPECT_NE(svg.find("viewBox=\"0 0 20 10\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<path d=\"M1.5 2.5L11.5 2.5\" fill=\"none\" stroke=\"#ff0000\""),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<path fill=\"#0000ff\" d=\"M3 4h2v1h-2z\"/>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">a&lt;b</text>"), std::string::npos) << svg;
    const std::string pdf = RecordingToPdf(r);
    EXPECT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);
    EXPECT_NE(pdf.find("1.5 7.5 m 11.5 7.5 l S"), std::string::npos) << pdf; // y from the bottom
    EXPECT_NE(pdf.find("3 5 2 1 re f"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("/F1 9 Tf 2 2 Td (a<b) Tj"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

TEST(Recording, WritersJoinCallsOfOneColourAndSetTheStateOnlyWhenItChanges) {
    // A dot drawn pixel by pixel: two calls that continue each other along a row, one on the next
    // row, then another colour; two lines with one pen; a fractional and a huge coordinate.
    Recording r;
    r.Width = 20;
    r.Height = 10;
    const COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0);
    r.Items.push_back(Recording::Pixels{{{3, 4, 1, white}}});
    r.Items.push_back(Recording::Pixels{{{4, 4, 1, white}}});
    r.Items.push_back(Recording::Pixels{{{3, 5, 1, white}}});
    r.Items.push_back(Recording::Pixels{{{3, 6, 1, red}}});
    r.Items.push_back(Recording::Line{1, 2, 11, 2, red, 1, false});
    r.Items.push_back(Recording::Line{-2000000, 3, 5, 3, red, 1, false});
    const std::string svg = RecordingToSvg(r);
    EXPECT_NE(svg.find("<path fill=\"#ffffff\" d=\"M3 4h2v1h-2zM3 5h1v1h-1z\"/>\n"
                       "<path fill=\"#ff0000\" d=\"M3 6h1v1h-1z\"/>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("d=\"M-2e+06 3.5L5.5 3.5\""), std::string::npos) << svg; // as "%g"
    const std::string pdf = RecordingToPdf(r);
    EXPECT_NE(pdf.find("1 1 1 rg\n3 5 2 1 re f\n3 4 1 1 re f\n1 0 0 rg\n3 3 1 1 re f\n"),
              std::string::npos)
        << pdf;
    EXPECT_NE(pdf.find("1 0 0 RG\n1 w [] 0 d 1.5 7.5 m 11.5 7.5 l S\n-2e+06 6.5 m 5.5 6.5 l S\n"),
              std::string::npos)
        << pdf;
}

} // namespace
