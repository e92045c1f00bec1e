// The help viewer's layout, apart from its window (private to the help layer): a topic's text
// laid out in pieces for the width of the window, the generated keyword page, and the button bar
// (Back, Index, Keywords) across the top.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "platform/help/help_file.h"

namespace help_detail {

constexpr int kBarHeight = 34; // rows 0..32 the bar's face, row 33 its bottom line
constexpr int kLineStep = 20;  // pixels per arrow key or scroll-bar arrow

constexpr COLORREF kText = RGB(0, 0, 0);
// Links green and underlined, as the period's help viewer had them: one of the sixteen colours.
constexpr COLORREF kLinkColour = RGB(0, 128, 0);
constexpr COLORREF kTitleColour = RGB(0, 0, 128);

// A font of the viewer's: Arial, or Courier New when `fixed`, `pixels` high.
HFONT MakeViewerFont(int pixels, int weight, bool underline, bool fixed = false);

// ---- The text ----

enum Style { Body, Strong, LinkText, Code, Title, Heading, StyleCount };

// The fonts of the text's styles.
class TextFonts {
  public:
    TextFonts();
    HFONT Font(Style s) const { return fonts_[s].get(); }

  private:
    GdiObject<HFONT> fonts_[StyleCount];
};

struct Piece {
    int x = 0, y = 0, w = 0, h = 0; // document pixels (y from the top of the text area)
    std::string text;
    Style style = Body;
    int link = -1; // the link it belongs to, or -1
};

// A topic laid out: its pieces of text, the topic of each of its links in their order, and the
// height of the whole text.
struct TopicLayout {
    std::vector<Piece> pieces;
    std::vector<int> linkTargets;
    int height = 0;
};

// Lays `topic` out, word-wrapped, for a text area `width` pixels wide; `dc` measures the text.
TopicLayout LayOutTopic(HDC dc, const HelpTopic& topic, const TextFonts& fonts, int width);

// The page of the file's keywords, each a link to the topic that explains it.
HelpTopic KeywordPage(const HelpFile& file);

// A rectangle of alternate dots, the mark of the keyboard focus.
void DottedRect(HDC dc, const RECT& r, COLORREF colour);

// ---- The button bar ----

enum Button { Back, Index, Keywords, ButtonCount };

RECT ButtonRect(int b);

class ButtonBar {
  public:
    ButtonBar();
    // Paints the bar across a window `width` pixels wide: each button enabled or grayed, `down`
    // drawn pressed and `focus` with the focus mark (-1: none).
    void Paint(HDC dc, int width, const bool (&enabled)[ButtonCount], int down, int focus) const;

  private:
    void PaintButton(HDC dc, int b, bool enabled, bool down, bool focus) const;

    GdiObject<HFONT> font_;
    GdiObject<HPEN> shadowPen_;
    GdiObject<HBRUSH> faceBrush_;
};

} // namespace help_detail
