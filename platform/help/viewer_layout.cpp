// The help viewer's text: a topic laid out in pieces of one style each, word-wrapped to the
// width of the window, and the generated keyword page.
#include "platform/help/viewer_layout.h"

#include <algorithm>

namespace help_detail {
namespace {

constexpr int kMargin = 14;     // left and right of the text
constexpr int kTopPadding = 10; // above the title
constexpr int kBulletIndent = 20;
constexpr int kParagraphGap = 8;
constexpr int kBulletGap = 4;
constexpr int kHeadingGap = 8; // extra space above a heading

// Flows `runs` in style `base` from `left` to `right`, line after line from `*y` on, which it
// leaves below the last line.
void Flow(HDC dc, const TextFonts& fonts, TopicLayout& out, const std::vector<HelpRun>& runs,
          Style base, int left, int right, int* y) {
    std::vector<Piece>& pieces = out.pieces;
    std::vector<int>& linkTargets = out.linkTargets;
    SelectObject(dc, fonts.Font(base));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int lineHeight = tm.tmHeight + 2;
    int x = left;
    std::size_t lineStart = pieces.size();
    auto newLine = [&] {
        // The blanks that end a line take no room and carry no underline.
        if (pieces.size() > lineStart) {
            Piece& last = pieces.back();
            while (last.style != Code && !last.text.empty() && last.text.back() == ' ')
                last.text.pop_back();
            SelectObject(dc, fonts.Font(last.style));
            SIZE size;
            GetTextExtentPoint(dc, last.text.c_str(), int(last.text.size()), &size);
            last.w = size.cx;
        }
        *y += lineHeight;
        x = left;
        lineStart = pieces.size();
    };
    for (const HelpRun& run : runs) {
        Style style = run.kind == HelpRun::Link     ? LinkText
                      : run.kind == HelpRun::Code   ? Code
                      : run.kind == HelpRun::Strong ? (base == Body ? Strong : base)
                                                    : base;
        int link = -1;
        if (run.kind == HelpRun::Link) {
            link = int(linkTargets.size());
            linkTargets.push_back(run.target);
        }
        const std::string& t = run.text;
        for (std::size_t i = 0; i < t.size();) {
            // A word and the blanks after it; code is one word whatever it holds.
            std::size_t end = style == Code ? t.size() : t.find(' ', i);
            end = end == std::string::npos ? t.size() : t.find_first_not_of(' ', end);
            if (end == std::string::npos)
                end = t.size();
            std::string word = t.substr(i, end - i);
            i = end;
            std::string core =
                style == Code ? word : word.substr(0, word.find_last_not_of(' ') + 1);
            SelectObject(dc, fonts.Font(style));
            SIZE all, bare;
            GetTextExtentPoint(dc, word.c_str(), int(word.size()), &all);
            GetTextExtentPoint(dc, core.c_str(), int(core.size()), &bare);
            if (x + bare.cx > right && x > left)
                newLine();
            if (x == left && core.empty())
                continue; // no blank at the start of a line
            Piece* last = pieces.size() > lineStart ? &pieces.back() : nullptr;
            if (last && last->style == style && last->link == link && last->x + last->w == x) {
                last->text += word;
                last->w += all.cx;
            } else {
                pieces.push_back(Piece{x, *y, all.cx, lineHeight, word, style, link});
            }
            x += all.cx;
        }
    }
    newLine();
}

} // namespace

HFONT MakeViewerFont(int pixels, int weight, bool underline, bool fixed) {
    return CreateFont(-pixels, 0, 0, 0, weight, 0, underline ? 1 : 0, 0, ANSI_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      fixed ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS,
                      fixed ? "Courier New" : "Arial");
}

TextFonts::TextFonts() {
    fonts_[Body].reset(MakeViewerFont(13, FW_NORMAL, false));
    fonts_[Strong].reset(MakeViewerFont(13, FW_BOLD, false));
    fonts_[LinkText].reset(MakeViewerFont(13, FW_NORMAL, true));
    fonts_[Code].reset(MakeViewerFont(13, FW_NORMAL, false, true));
    fonts_[Title].reset(MakeViewerFont(19, FW_BOLD, false));
    fonts_[Heading].reset(MakeViewerFont(15, FW_BOLD, false));
}

TopicLayout LayOutTopic(HDC dc, const HelpTopic& topic, const TextFonts& fonts, int width) {
    TopicLayout out;
    std::vector<Piece>& pieces = out.pieces;
    int right = std::max(kMargin + 40, width - kMargin);
    int y = kTopPadding;
    Flow(dc, fonts, out, {HelpRun{HelpRun::Plain, topic.title, -1}}, Title, kMargin, right, &y);
    y += kParagraphGap;
    HelpBlock::Kind previous = HelpBlock::Paragraph;
    for (const HelpBlock& block : topic.blocks) {
        if (previous == HelpBlock::Bullet && block.kind != HelpBlock::Bullet)
            y += kParagraphGap - kBulletGap; // a list ends with a paragraph's space
        previous = block.kind;
        switch (block.kind) {
        case HelpBlock::Heading:
            y += kHeadingGap;
            Flow(dc, fonts, out, block.runs, Heading, kMargin, right, &y);
            y += kBulletGap;
            break;
        case HelpBlock::Bullet: {
            pieces.push_back(Piece{kMargin + 6, y, 8, 0, "\x95", Body, -1});
            std::size_t mark = pieces.size() - 1;
            Flow(dc, fonts, out, block.runs, Body, kMargin + kBulletIndent, right, &y);
            pieces[mark].h = pieces.size() > mark + 1 ? pieces[mark + 1].h : 15;
            y += kBulletGap;
            break;
        }
        case HelpBlock::Paragraph:
            Flow(dc, fonts, out, block.runs, Body, kMargin, right, &y);
            y += kParagraphGap;
            break;
        }
    }
    out.height = y + kTopPadding;
    return out;
}

HelpTopic KeywordPage(const HelpFile& file) {
    HelpTopic page;
    page.title = "Keywords";
    HelpBlock intro;
    intro.runs.push_back(HelpRun{HelpRun::Plain,
                                 file.keywords.empty()
                                     ? "This help file has no keywords."
                                     : "Choose a word to read the topic that explains it.",
                                 -1});
    page.blocks.push_back(intro);
    for (const HelpKeyword& k : file.keywords) {
        HelpBlock b;
        b.kind = HelpBlock::Bullet;
        b.runs.push_back(HelpRun{HelpRun::Link, k.word, k.topic});
        b.runs.push_back(
            HelpRun{HelpRun::Plain, " \x96 " + file.topics[std::size_t(k.topic)].title, -1});
        page.blocks.push_back(b);
    }
    return page;
}

void DottedRect(HDC dc, const RECT& r, COLORREF colour) {
    for (int x = r.left; x < r.right; x += 2) {
        SetPixel(dc, x, r.top, colour);
        SetPixel(dc, x, r.bottom - 1, colour);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        SetPixel(dc, r.left, y, colour);
        SetPixel(dc, r.right - 1, y, colour);
    }
}

} // namespace help_detail
