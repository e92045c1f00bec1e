// The help viewer window: a button bar (Back, Index, Keywords) drawn by us across the top, and
// below it the topic, word-wrapped to the window's width and scrolled by the window's own
// vertical scroll bar. Everything is drawn through the drawing layer; the window keeps the
// laid-out pieces of text and the places of the links (viewer_layout.h), so that painting, hit
// testing and the keyboard all work from the same layout. Here: the window, its history of
// topics, the focus among links and buttons, scrolling, and its messages.
#include "platform/help/viewer.h"

#include <algorithm>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/help/help_testing.h"
#include "platform/help/viewer_layout.h"
#include "platform/kernel/kernel.h"

namespace help_detail {
namespace {

constexpr const char* kClassName = "NOXHELPVIEWER";

constexpr int kKeywordPage = -1; // the topic number of the generated keyword page

// A step of the history: a topic and how far down it was scrolled.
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
    int Stops() const { return int(layout_.linkTargets.size()) + ButtonCount; }
    bool StopEnabled(int stop) const {
        return stop < int(layout_.linkTargets.size()) ||
               stop != int(layout_.linkTargets.size()) + Back || !history_.empty();
    }
    int ViewHeight() const;
    void GoBack();
    void Activate(int stop);
    void MoveFocus(int direction);
    void ScrollTo(int y);
    void EnsureVisible(int link);
    void Layout();
    int HitStop(POINT p) const;
    void Paint();
    void OnScroll(WPARAM code, LPARAM lParam);
    void OnKey(int vk);
    LRESULT OnSystemKey(UINT message, WPARAM wParam, LPARAM lParam);
    void OnButtonDown(POINT p);
    void OnMouseMove(POINT p);
    void OnButtonUp(POINT p);

    HelpFile file_;
    HelpTopic keywordPage_;
    bool quitOnClose_ = false;
    int topic_ = 0;
    int scroll_ = 0;
    std::vector<Step> history_;
    TopicLayout layout_;
    int focus_ = -1;   // a focus stop: a link, then the buttons
    int pressed_ = -1; // the stop the left button went down on
    bool pressedInside_ = false;
    TextFonts fonts_;
    ButtonBar bar_;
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

Viewer::Viewer(HWND owner_, HelpFile file, std::string path_, int topic, bool quitOnClose)
    : owner(owner_), path(std::move(path_)), file_(std::move(file)), quitOnClose_(quitOnClose),
      topic_(topic) {
    keywordPage_ = KeywordPage(file_);
}

int Viewer::ViewHeight() const {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return std::max(0, rc.bottom - kBarHeight);
}

void Viewer::Layout() {
    RECT rc;
    GetClientRect(hwnd, &rc);
    HDC dc = GetDC(hwnd);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    layout_ = LayOutTopic(dc, Current(), fonts_, rc.right);
    SelectObject(dc, oldFont); // none of the viewer's fonts stays in the window's DC
    ReleaseDC(hwnd, dc);
    if (focus_ >= Stops())
        focus_ = -1;
    ScrollTo(scroll_);
}

void Viewer::ScrollTo(int y) {
    int most = std::max(0, layout_.height - ViewHeight());
    scroll_ = std::clamp(y, 0, most);
    SetScrollRange(hwnd, SB_VERT, 0, most, FALSE);
    SetScrollPos(hwnd, SB_VERT, scroll_, TRUE);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Viewer::EnsureVisible(int link) {
    for (const Piece& p : layout_.pieces) {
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
    int links = int(layout_.linkTargets.size());
    if (stop < 0 || !StopEnabled(stop))
        return;
    if (stop < links)
        Go(layout_.linkTargets[std::size_t(stop)]);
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
    if (focus_ < int(layout_.linkTargets.size()))
        EnsureVisible(focus_);
    InvalidateRect(hwnd, nullptr, FALSE);
}

int Viewer::HitStop(POINT p) const {
    int links = int(layout_.linkTargets.size());
    for (int b = 0; b < ButtonCount; ++b) {
        RECT r = ButtonRect(b);
        if (PtInRect(&r, p))
            return StopEnabled(links + b) ? links + b : -1;
    }
    if (p.y < kBarHeight)
        return -1;
    for (const Piece& piece : layout_.pieces) {
        RECT r{piece.x, kBarHeight + piece.y - scroll_, piece.x + piece.w,
               kBarHeight + piece.y - scroll_ + piece.h};
        if (piece.link >= 0 && PtInRect(&r, p))
            return piece.link;
    }
    return -1;
}

void Viewer::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    int saved = SaveDC(dc); // the fonts and pens selected below leave with RestoreDC
    RECT client;
    GetClientRect(hwnd, &client);
    int links = int(layout_.linkTargets.size());
    bool enabled[ButtonCount];
    for (int b = 0; b < ButtonCount; ++b)
        enabled[b] = StopEnabled(links + b);
    bar_.Paint(dc, client.right, enabled, pressedInside_ ? pressed_ - links : -1, focus_ - links);

    SaveDC(dc);
    IntersectClipRect(dc, 0, kBarHeight, client.right, client.bottom);
    RECT text{0, kBarHeight, client.right, client.bottom};
    FillRect(dc, &text, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    int top = scroll_, bottom = scroll_ + ViewHeight();
    for (const Piece& p : layout_.pieces) {
        if (p.y + p.h < top || p.y > bottom)
            continue;
        SelectObject(dc, fonts_.Font(p.style));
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

void Viewer::OnScroll(WPARAM code, LPARAM lParam) {
    int view = std::max(kLineStep, ViewHeight() - kLineStep);
    switch (code) {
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
        ScrollTo(layout_.height);
        break;
    }
}

void Viewer::OnKey(int vk) {
    int links = int(layout_.linkTargets.size());
    int view = std::max(kLineStep, ViewHeight() - kLineStep);
    switch (vk) {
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
        ScrollTo(layout_.height);
        break;
    }
}

// Alt with a button's mnemonic (or Alt+Left for Back) presses the button.
LRESULT Viewer::OnSystemKey(UINT message, WPARAM wParam, LPARAM lParam) {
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
}

void Viewer::OnButtonDown(POINT p) {
    SetFocus(hwnd);
    pressed_ = HitStop(p);
    pressedInside_ = pressed_ >= 0;
    if (pressed_ >= 0) {
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void Viewer::OnMouseMove(POINT p) {
    if (pressed_ < 0)
        return;
    bool inside = HitStop(p) == pressed_;
    if (inside != pressedInside_) {
        pressedInside_ = inside;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void Viewer::OnButtonUp(POINT p) {
    if (pressed_ < 0)
        return;
    int stop = pressed_;
    bool inside = HitStop(p) == stop;
    pressed_ = -1;
    pressedInside_ = false;
    ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    if (inside)
        Activate(stop);
}

LRESULT Viewer::Handle(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_SIZE:
        Layout();
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting covers every pixel
    case WM_PAINT:
        Paint();
        return 0;
    case WM_VSCROLL:
        OnScroll(wParam, lParam);
        return 0;
    case WM_KEYDOWN:
        OnKey(int(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        return OnSystemKey(message, wParam, lParam);
    case WM_CHAR:
    case WM_SYSCHAR:
        return 0; // the keys themselves were handled as they went down
    case WM_LBUTTONDOWN:
        OnButtonDown(at);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(at);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(at);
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
    s.links = int(layout_.linkTargets.size());
    s.canGoBack = !history_.empty();
    s.scroll = scroll_;
    s.maxScroll = std::max(0, layout_.height - ViewHeight());
    s.linkRects.resize(layout_.linkTargets.size());
    std::vector<bool> seen(layout_.linkTargets.size());
    for (const Piece& p : layout_.pieces) {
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
