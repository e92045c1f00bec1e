// The help viewer window: a button bar (Back, Index, Keywords) drawn by us across the top, and
// below it the topic, word-wrapped to the window's width and scrolled by the window's own
// vertical scroll bar. Everything is drawn through the drawing layer; the window keeps the
// laid-out pieces of text and the places of the links, so that painting, hit testing and the
// keyboard all work from the same layout.
#include "platform/help/viewer.h"

#include <algorithm>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "platform/help/help_testing.h"
#include "platform/kernel/kernel.h"

namespace help_detail {
namespace {

constexpr const char* kClassName = "NOXHELPVIEWER";

// The button bar and the text area.
constexpr int kBarHeight = 34; // rows 0..32 the bar's face, row 33 its bottom line
constexpr int kButtonTop = 5;
constexpr int kButtonHeight = 24;
constexpr int kMargin = 14;     // left and right of the text
constexpr int kTopPadding = 10; // above the title
constexpr int kBulletIndent = 20;
constexpr int kLineStep = 20; // pixels per arrow key or scroll-bar arrow
constexpr int kParagraphGap = 8;
constexpr int kBulletGap = 4;
constexpr int kHeadingGap = 8; // extra space above a heading

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kLinkColour = RGB(0, 64, 192);
constexpr COLORREF kTitleColour = RGB(0, 0, 128);

constexpr int kKeywordPage = -1; // the topic number of the generated keyword page

enum Style { Body, Strong, LinkText, Code, Title, Heading, StyleCount };

enum Button { Back, Index, Keywords, ButtonCount };
struct ButtonLook {
    const char* label; // with & before the mnemonic
    int left;
    int width;
};
constexpr ButtonLook kButtons[ButtonCount] = {
    {"&Back", 8, 72}, {"&Index", 86, 72}, {"&Keywords", 164, 90}};

struct Piece {
    int x = 0, y = 0, w = 0, h = 0; // document pixels (y from the top of the text area)
    std::string text;
    Style style = Body;
    int link = -1; // the link it belongs to, or -1
};

struct Step {
    int topic = 0;
    int scroll = 0;
};

class Viewer {
  public:
    Viewer(HWND owner, HelpFile file, std::string path, int topic, bool quitOnClose);

    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Shows `topic` scrolled down by `scroll`, without touching the history.
    void Show(int topic, int scroll);
    // Shows `topic` as a new step, so that Back returns to the one shown now.
    void Go(int topic);
    void BringForward();
    HelpViewerSnapshot Snapshot() const;
    const HelpFile& File() const { return file_; }

    HWND owner;
    std::string path;
    HWND hwnd = nullptr;

  private:
    const HelpTopic& Current() const {
        return topic_ == kKeywordPage ? keywordPage_ : file_.topics[std::size_t(topic_)];
    }
    int Stops() const { return int(linkTargets_.size()) + ButtonCount; }
    bool StopEnabled(int stop) const {
        return stop < int(linkTargets_.size()) || stop != int(linkTargets_.size()) + Back ||
               !history_.empty();
    }
    RECT ButtonRect(int b) const {
        return RECT{kButtons[b].left, kButtonTop, kButtons[b].left + kButtons[b].width,
                    kButtonTop + kButtonHeight};
    }
    int ViewHeight() const;
    void GoBack();
    void Activate(int stop);
    void MoveFocus(int direction);
    void ScrollTo(int y);
    void EnsureVisible(int link);
    void Layout();
    void Flow(HDC dc, const std::vector<HelpRun>& runs, Style base, int left, int right, int* y);
    int HitStop(POINT p) const;
    void Paint();
    void PaintButton(HDC dc, int b);
    void BuildKeywordPage();
    HFONT Font(Style s) const { return fonts_[s].get(); }

    HelpFile file_;
    HelpTopic keywordPage_;
    bool quitOnClose_ = false;
    int topic_ = 0;
    int scroll_ = 0;
    int contentHeight_ = 0;
    std::vector<Step> history_;
    std::vector<Piece> pieces_;
    std::vector<int> linkTargets_; // per link on the topic: its topic
    int focus_ = -1;               // a focus stop: a link, then the buttons
    int pressed_ = -1;             // the stop the left button went down on
    bool pressedInside_ = false;
    GdiObject<HFONT> fonts_[StyleCount];
    GdiObject<HFONT> buttonFont_;
    GdiObject<HPEN> shadowPen_;
    GdiObject<HBRUSH> faceBrush_;
};

std::vector<Viewer*>& Viewers() {
    static std::vector<Viewer*> viewers;
    return viewers;
}

Viewer* ViewerOf(HWND hwnd) {
    for (Viewer* v : Viewers())
        if (v->hwnd == hwnd)
            return v;
    return nullptr;
}

HFONT MakeFont(int pixels, int weight, bool underline, bool fixed = false) {
    return CreateFont(-pixels, 0, 0, 0, weight, 0, underline ? 1 : 0, 0, ANSI_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      fixed ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS,
                      fixed ? "Courier New" : "Arial");
}

// A rectangle of alternate dots, the mark of the keyboard focus.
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

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

Viewer::Viewer(HWND owner_, HelpFile file, std::string path_, int topic, bool quitOnClose)
    : owner(owner_), path(std::move(path_)), file_(std::move(file)), quitOnClose_(quitOnClose),
      topic_(topic) {
    fonts_[Body].reset(MakeFont(13, FW_NORMAL, false));
    fonts_[Strong].reset(MakeFont(13, FW_BOLD, false));
    fonts_[LinkText].reset(MakeFont(13, FW_NORMAL, true));
    fonts_[Code].reset(MakeFont(13, FW_NORMAL, false, true));
    fonts_[Title].reset(MakeFont(19, FW_BOLD, false));
    fonts_[Heading].reset(MakeFont(15, FW_BOLD, false));
    buttonFont_.reset(MakeFont(12, FW_NORMAL, false));
    shadowPen_.reset(CreatePen(PS_SOLID, 1, kShadow));
    faceBrush_.reset(CreateSolidBrush(kFace));
    BuildKeywordPage();
}

void Viewer::BuildKeywordPage() {
    keywordPage_.title = "Keywords";
    HelpBlock intro;
    intro.runs.push_back(HelpRun{HelpRun::Plain,
                                 file_.keywords.empty()
                                     ? "This help file has no keywords."
                                     : "Choose a word to read the topic that explains it.",
                                 -1});
    keywordPage_.blocks.push_back(intro);
    for (const HelpKeyword& k : file_.keywords) {
        HelpBlock b;
        b.kind = HelpBlock::Bullet;
        b.runs.push_back(HelpRun{HelpRun::Link, k.word, k.topic});
        b.runs.push_back(
            HelpRun{HelpRun::Plain, " \x96 " + file_.topics[std::size_t(k.topic)].title, -1});
        keywordPage_.blocks.push_back(b);
    }
}

int Viewer::ViewHeight() const {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return std::max(0, rc.bottom - kBarHeight);
}

void Viewer::Flow(HDC dc, const std::vector<HelpRun>& runs, Style base, int left, int right,
                  int* y) {
    SelectObject(dc, Font(base));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int lineHeight = tm.tmHeight + 2;
    int x = left;
    std::size_t lineStart = pieces_.size();
    auto newLine = [&] {
        // The blanks that end a line take no room and carry no underline.
        if (pieces_.size() > lineStart) {
            Piece& last = pieces_.back();
            while (last.style != Code && !last.text.empty() && last.text.back() == ' ')
                last.text.pop_back();
            SelectObject(dc, Font(last.style));
            SIZE size;
            GetTextExtentPoint(dc, last.text.c_str(), int(last.text.size()), &size);
            last.w = size.cx;
        }
        *y += lineHeight;
        x = left;
        lineStart = pieces_.size();
    };
    for (const HelpRun& run : runs) {
        Style style = run.kind == HelpRun::Link     ? LinkText
                      : run.kind == HelpRun::Code   ? Code
                      : run.kind == HelpRun::Strong ? (base == Body ? Strong : base)
                                                    : base;
        int link = -1;
        if (run.kind == HelpRun::Link) {
            link = int(linkTargets_.size());
            linkTargets_.push_back(run.target);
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
            SelectObject(dc, Font(style));
            SIZE all, bare;
            GetTextExtentPoint(dc, word.c_str(), int(word.size()), &all);
            GetTextExtentPoint(dc, core.c_str(), int(core.size()), &bare);
            if (x + bare.cx > right && x > left)
                newLine();
            if (x == left && core.empty())
                continue; // no blank at the start of a line
            Piece* last = pieces_.size() > lineStart ? &pieces_.back() : nullptr;
            if (last && last->style == style && last->link == link && last->x + last->w == x) {
                last->text += word;
                last->w += all.cx;
            } else {
                pieces_.push_back(Piece{x, *y, all.cx, lineHeight, word, style, link});
            }
            x += all.cx;
        }
    }
    newLine();
}

void Viewer::Layout() {
    pieces_.clear();
    linkTargets_.clear();
    RECT rc;
    GetClientRect(hwnd, &rc);
    int right = std::max(kMargin + 40, rc.right - kMargin);
    HDC dc = GetDC(hwnd);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    int y = kTopPadding;
    const HelpTopic& topic = Current();
    Flow(dc, {HelpRun{HelpRun::Plain, topic.title, -1}}, Title, kMargin, right, &y);
    y += kParagraphGap;
    HelpBlock::Kind previous = HelpBlock::Paragraph;
    for (const HelpBlock& block : topic.blocks) {
        if (previous == HelpBlock::Bullet && block.kind != HelpBlock::Bullet)
            y += kParagraphGap - kBulletGap; // a list ends with a paragraph's space
        previous = block.kind;
        switch (block.kind) {
        case HelpBlock::Heading:
            y += kHeadingGap;
            Flow(dc, block.runs, Heading, kMargin, right, &y);
            y += kBulletGap;
            break;
        case HelpBlock::Bullet: {
            pieces_.push_back(Piece{kMargin + 6, y, 8, 0, "\x95", Body, -1});
            std::size_t mark = pieces_.size() - 1;
            Flow(dc, block.runs, Body, kMargin + kBulletIndent, right, &y);
            pieces_[mark].h = pieces_.size() > mark + 1 ? pieces_[mark + 1].h : 15;
            y += kBulletGap;
            break;
        }
        case HelpBlock::Paragraph:
            Flow(dc, block.runs, Body, kMargin, right, &y);
            y += kParagraphGap;
            break;
        }
    }
    SelectObject(dc, oldFont); // none of the viewer's fonts stays in the window's DC
    ReleaseDC(hwnd, dc);
    contentHeight_ = y + kTopPadding;
    if (focus_ >= Stops())
        focus_ = -1;
    ScrollTo(scroll_);
}

void Viewer::ScrollTo(int y) {
    int most = std::max(0, contentHeight_ - ViewHeight());
    scroll_ = std::clamp(y, 0, most);
    SetScrollRange(hwnd, SB_VERT, 0, most, FALSE);
    SetScrollPos(hwnd, SB_VERT, scroll_, TRUE);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Viewer::EnsureVisible(int link) {
    for (const Piece& p : pieces_) {
        if (p.link != link)
            continue;
        if (p.y < scroll_)
            ScrollTo(p.y - kLineStep / 2);
        else if (p.y + p.h > scroll_ + ViewHeight())
            ScrollTo(p.y + p.h - ViewHeight() + kLineStep / 2);
        return;
    }
}

void Viewer::Show(int topic, int scroll) {
    topic_ = topic;
    focus_ = -1;
    scroll_ = scroll;
    std::string caption = "Help: " + Current().title;
    SetWindowText(hwnd, caption.c_str());
    Layout();
}

void Viewer::Go(int topic) {
    if (topic == topic_) {
        ScrollTo(0);
        return;
    }
    history_.push_back(Step{topic_, scroll_});
    Show(topic, 0);
}

void Viewer::GoBack() {
    if (history_.empty()) {
        MessageBeep(0);
        return;
    }
    Step step = history_.back();
    history_.pop_back();
    Show(step.topic, step.scroll);
}

void Viewer::BringForward() {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetActiveWindow(hwnd);
    SetFocus(hwnd);
}

void Viewer::Activate(int stop) {
    int links = int(linkTargets_.size());
    if (stop < 0 || !StopEnabled(stop))
        return;
    if (stop < links)
        Go(linkTargets_[std::size_t(stop)]);
    else if (stop == links + Back)
        GoBack();
    else if (stop == links + Index)
        Go(file_.index);
    else if (stop == links + Keywords)
        Go(kKeywordPage);
}

void Viewer::MoveFocus(int direction) {
    int n = Stops();
    int stop = focus_;
    for (int tries = 0; tries < n; ++tries) {
        if (stop < 0)
            stop = direction > 0 ? 0 : n - 1;
        else
            stop = (stop + direction + n) % n;
        if (StopEnabled(stop))
            break;
    }
    focus_ = stop;
    if (focus_ < int(linkTargets_.size()))
        EnsureVisible(focus_);
    InvalidateRect(hwnd, nullptr, FALSE);
}

int Viewer::HitStop(POINT p) const {
    int links = int(linkTargets_.size());
    for (int b = 0; b < ButtonCount; ++b) {
        RECT r = ButtonRect(b);
        if (PtInRect(&r, p))
            return StopEnabled(links + b) ? links + b : -1;
    }
    if (p.y < kBarHeight)
        return -1;
    for (const Piece& piece : pieces_) {
        RECT r{piece.x, kBarHeight + piece.y - scroll_, piece.x + piece.w,
               kBarHeight + piece.y - scroll_ + piece.h};
        if (piece.link >= 0 && PtInRect(&r, p))
            return piece.link;
    }
    return -1;
}

void Viewer::PaintButton(HDC dc, int b) {
    int links = int(linkTargets_.size());
    RECT r = ButtonRect(b);
    bool enabled = StopEnabled(links + b);
    bool down = pressed_ == links + b && pressedInside_;
    FillRect(dc, &r, faceBrush_.get());
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HGDIOBJ oldPen = SelectObject(dc, down ? shadowPen_.get() : GetStockObject(WHITE_PEN));
    Line(dc, r.left + 1, r.bottom - 2, r.left + 1, r.top + 1);
    Line(dc, r.left + 1, r.top + 1, r.right - 1, r.top + 1);
    if (!down) {
        SelectObject(dc, shadowPen_.get());
        Line(dc, r.right - 2, r.top + 1, r.right - 2, r.bottom - 2);
        Line(dc, r.right - 2, r.bottom - 2, r.left, r.bottom - 2);
        Line(dc, r.right - 3, r.top + 2, r.right - 3, r.bottom - 3);
        Line(dc, r.right - 3, r.bottom - 3, r.left + 1, r.bottom - 3);
    }
    // The label, its mnemonic underlined.
    std::string label;
    int mnemonic = -1;
    for (const char* s = kButtons[b].label; *s; ++s) {
        if (*s == '&' && s[1]) {
            mnemonic = int(label.size());
            continue;
        }
        label += *s;
    }
    SelectObject(dc, buttonFont_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SIZE size;
    GetTextExtentPoint(dc, label.c_str(), int(label.size()), &size);
    int x = (r.left + r.right - size.cx) / 2 + (down ? 1 : 0);
    int y = (r.top + r.bottom - size.cy) / 2 + (down ? 1 : 0);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    auto draw = [&](int dx, COLORREF colour) {
        SetTextColor(dc, colour);
        TextOut(dc, x + dx, y + dx, label.c_str(), int(label.size()));
        if (mnemonic >= 0) {
            SIZE before, letter;
            GetTextExtentPoint(dc, label.c_str(), mnemonic, &before);
            GetTextExtentPoint(dc, label.c_str() + mnemonic, 1, &letter);
            HPEN pen = CreatePen(PS_SOLID, 1, colour);
            HGDIOBJ old = SelectObject(dc, pen);
            Line(dc, x + dx + before.cx, y + dx + tm.tmAscent + 1, x + dx + before.cx + letter.cx,
                 y + dx + tm.tmAscent + 1);
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    };
    if (enabled) {
        draw(0, kText);
    } else {
        draw(1, RGB(255, 255, 255));
        draw(0, kShadow);
    }
    if (focus_ == links + b)
        DottedRect(dc, RECT{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4}, kText);
    SelectObject(dc, oldPen);
}

void Viewer::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    int saved = SaveDC(dc); // the fonts and pens selected below leave with RestoreDC
    RECT client;
    GetClientRect(hwnd, &client);
    RECT bar{0, 0, client.right, kBarHeight - 1};
    FillRect(dc, &bar, faceBrush_.get());
    HGDIOBJ oldPen = SelectObject(dc, shadowPen_.get());
    Line(dc, 0, kBarHeight - 1, client.right, kBarHeight - 1);
    SelectObject(dc, oldPen);
    for (int b = 0; b < ButtonCount; ++b)
        PaintButton(dc, b);

    SaveDC(dc);
    IntersectClipRect(dc, 0, kBarHeight, client.right, client.bottom);
    RECT text{0, kBarHeight, client.right, client.bottom};
    FillRect(dc, &text, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    int top = scroll_, bottom = scroll_ + ViewHeight();
    for (const Piece& p : pieces_) {
        if (p.y + p.h < top || p.y > bottom)
            continue;
        SelectObject(dc, Font(p.style));
        SetTextColor(dc, p.style == LinkText                      ? kLinkColour
                         : p.style == Title || p.style == Heading ? kTitleColour
                                                                  : kText);
        int y = kBarHeight + p.y - scroll_;
        TextOut(dc, p.x, y, p.text.c_str(), int(p.text.size()));
        if (p.link >= 0 && p.link == focus_)
            DottedRect(dc, RECT{p.x - 2, y, p.x + p.w + 2, y + p.h}, kText);
    }
    RestoreDC(dc, -1);
    RestoreDC(dc, saved);
    EndPaint(hwnd, &ps);
}

LRESULT Viewer::Handle(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    int links = int(linkTargets_.size());
    switch (message) {
    case WM_SIZE:
        Layout();
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting covers every pixel
    case WM_PAINT:
        Paint();
        return 0;
    case WM_VSCROLL: {
        int view = std::max(kLineStep, ViewHeight() - kLineStep);
        switch (wParam) {
        case SB_LINEUP:
            ScrollTo(scroll_ - kLineStep);
            break;
        case SB_LINEDOWN:
            ScrollTo(scroll_ + kLineStep);
            break;
        case SB_PAGEUP:
            ScrollTo(scroll_ - view);
            break;
        case SB_PAGEDOWN:
            ScrollTo(scroll_ + view);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            ScrollTo(GET_X_LPARAM(lParam));
            break;
        case SB_TOP:
            ScrollTo(0);
            break;
        case SB_BOTTOM:
            ScrollTo(contentHeight_);
            break;
        }
        return 0;
    }
    case WM_KEYDOWN: {
        int view = std::max(kLineStep, ViewHeight() - kLineStep);
        switch (int(wParam)) {
        case VK_TAB:
            MoveFocus((GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1);
            break;
        case VK_RETURN:
            Activate(focus_);
            break;
        case VK_SPACE:
            if (focus_ >= links)
                Activate(focus_);
            else
                ScrollTo(scroll_ + view);
            break;
        case VK_BACK:
            GoBack();
            break;
        case VK_ESCAPE:
            DestroyWindow(hwnd);
            break;
        case VK_UP:
            ScrollTo(scroll_ - kLineStep);
            break;
        case VK_DOWN:
            ScrollTo(scroll_ + kLineStep);
            break;
        case VK_PRIOR:
            ScrollTo(scroll_ - view);
            break;
        case VK_NEXT:
            ScrollTo(scroll_ + view);
            break;
        case VK_HOME:
            ScrollTo(0);
            break;
        case VK_END:
            ScrollTo(contentHeight_);
            break;
        }
        return 0;
    }
    case WM_SYSKEYDOWN:
        switch (int(wParam)) {
        case VK_LEFT:
        case 'B':
            GoBack();
            return 0;
        case 'I':
            Go(file_.index);
            return 0;
        case 'K':
            Go(kKeywordPage);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR:
    case WM_SYSCHAR:
        return 0; // the keys themselves were handled as they went down
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        pressed_ = HitStop(p);
        pressedInside_ = pressed_ >= 0;
        if (pressed_ >= 0) {
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (pressed_ >= 0) {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            bool inside = HitStop(p) == pressed_;
            if (inside != pressedInside_) {
                pressedInside_ = inside;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (pressed_ >= 0) {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            int stop = pressed_;
            bool inside = HitStop(p) == stop;
            pressed_ = -1;
            pressedInside_ = false;
            ReleaseCapture();
            InvalidateRect(hwnd, nullptr, FALSE);
            if (inside)
                Activate(stop);
        }
        return 0;
    case WM_DESTROY:
        if (quitOnClose_)
            PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HelpViewerSnapshot Viewer::Snapshot() const {
    HelpViewerSnapshot s;
    s.topicId = topic_ == kKeywordPage ? std::string() : Current().id;
    s.title = Current().title;
    s.focus = focus_;
    s.links = int(linkTargets_.size());
    s.canGoBack = !history_.empty();
    s.scroll = scroll_;
    s.maxScroll = std::max(0, contentHeight_ - ViewHeight());
    s.linkRects.resize(linkTargets_.size());
    std::vector<bool> seen(linkTargets_.size());
    for (const Piece& p : pieces_) {
        if (p.link < 0 || seen[std::size_t(p.link)])
            continue;
        seen[std::size_t(p.link)] = true;
        int y = kBarHeight + p.y - scroll_;
        s.linkRects[std::size_t(p.link)] = RECT{p.x, y, p.x + p.w, y + p.h};
    }
    s.backButton = ButtonRect(Back);
    s.indexButton = ButtonRect(Index);
    s.keywordsButton = ButtonRect(Keywords);
    return s;
}

// Messages before WM_NCCREATE has tied the window to its viewer, and after WM_NCDESTROY, go to
// the default handling.
LRESULT ViewerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        auto* viewer = static_cast<Viewer*>(cs->lpCreateParams);
        viewer->hwnd = hwnd;
        Viewers().push_back(viewer);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    Viewer* viewer = ViewerOf(hwnd);
    if (!viewer)
        return DefWindowProc(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        auto& all = Viewers();
        all.erase(std::remove(all.begin(), all.end(), viewer), all.end());
        delete viewer;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    return viewer->Handle(hwnd, message, wParam, lParam);
}

bool RegisterViewerClass() {
    WNDCLASS existing;
    if (GetClassInfo(GetProgramInstance(), kClassName, &existing))
        return true;
    WNDCLASS wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ViewerProc;
    wc.hInstance = GetProgramInstance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClassName;
    return RegisterClass(&wc) != 0;
}

} // namespace

HWND CreateViewer(HWND owner, HelpFile file, const std::string& path, int topic, bool quitOnClose) {
    if (!RegisterViewerClass())
        return nullptr;
    int width = 560, height = 540;
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    width = std::min(width, std::max(320, screenW - 40));
    height = std::min(height, std::max(240, screenH - 100));
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
    RECT r;
    if (owner && GetWindowRect(owner, &r)) {
        // Over the owner's right part, below its menu and toolbar, so that the owner's menu,
        // toolbar and left part stay in sight; kept on the screen.
        x = std::clamp(r.right - width + 40, 0, std::max(0, screenW - width));
        // (The room left below is for the desktop's frame and panels.)
        y = std::clamp(r.top + 80, 0, std::max(0, screenH - height - 48));
    }
    auto* viewer = new Viewer(owner, std::move(file), path, topic, quitOnClose);
    HWND hwnd = CreateWindow(kClassName, "Help", WS_OVERLAPPEDWINDOW | WS_VSCROLL, x, y, width,
                             height, owner, nullptr, GetProgramInstance(), viewer);
    if (!hwnd) {
        if (!ViewerOf(viewer->hwnd))
            delete viewer; // WM_NCCREATE never tied it to a window
        return nullptr;
    }
    ViewerOf(hwnd)->Show(topic, 0);
    ViewerOf(hwnd)->BringForward();
    return hwnd;
}

void ShowTopic(HWND hwnd, int topic) {
    if (Viewer* v = ViewerOf(hwnd)) {
        v->Go(topic);
        v->BringForward();
    }
}

const HelpFile* ViewerFile(HWND hwnd) {
    Viewer* v = ViewerOf(hwnd);
    return v ? &v->File() : nullptr;
}

HWND FindViewer(HWND owner, const std::string& path) {
    for (Viewer* v : Viewers())
        if (v->owner == owner && (path.empty() || v->path == path) && IsWindow(v->hwnd))
            return v->hwnd;
    return nullptr;
}

} // namespace help_detail

HWND FindHelpViewerForTesting(HWND owner) {
    return help_detail::FindViewer(owner, {});
}

HelpViewerSnapshot HelpViewerStateForTesting(HWND viewer) {
    for (help_detail::Viewer* v : help_detail::Viewers())
        if (v->hwnd == viewer)
            return v->Snapshot();
    return {};
}
