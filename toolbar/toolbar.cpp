#include "toolbar/toolbar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "toolbar/drawing_objects.h"

namespace {

// The creation size of a bar before its tools are read, and the margin round them.
constexpr int kInitialSize = 5;
constexpr int kToolOrigin = 2;
constexpr int kMargin = 8;

std::string NameForMessages(LPCSTR name) {
    return IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name))
                                : std::string(name);
}

WORD ReadWord(const unsigned char* bytes) {
    return WORD(bytes[0] | (bytes[1] << 8));
}

} // namespace

ToolBar::ToolBar(Window* parent, LPCSTR layoutName, int placement)
    : Window(parent, nullptr), Placement(placement) {
    StartToolBarModule();
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_BORDER;
    Attr.Id = 0;
    Attr.X = -1;
    Attr.Y = -1;
    Attr.W = kInitialSize;
    Attr.H = kInitialSize;
    if (IS_INTRESOURCE(layoutName)) {
        layoutIsId_ = true;
        layoutId_ = WORD(reinterpret_cast<std::uintptr_t>(layoutName));
    } else {
        layoutText_ = layoutName;
    }
}

ToolBar::~ToolBar() {
    // The window goes first, then the tools (a button still tracking gives its device contexts
    // back), then the layout's name.
    Destroy();
    capturedTool_ = nullptr;
    tools_.FreeAll();
}

LPCSTR ToolBar::LayoutResourceName() const {
    return layoutIsId_ ? MAKEINTRESOURCE(layoutId_) : layoutText_.c_str();
}

LPCSTR ToolBar::GetClassName() {
    return "OWLToolbar";
}

void ToolBar::GetWindowClass(WNDCLASS& wc) {
    Window::GetWindowClass(wc);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
}

void ToolBar::LoadTools() {
    const HINSTANCE instance = GetProgramInstance();
    const LPCSTR name = LayoutResourceName();
    const HRSRC found = FindResource(instance, name, "ToolBarData");
    const HGLOBAL loaded = found ? LoadResource(instance, found) : 0;
    const auto* bytes = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
    if (bytes == nullptr) {
        if (loaded)
            FreeResource(loaded);
        std::fprintf(stderr, "toolbar: the program has no ToolBarData layout %s\n",
                     NameForMessages(name).c_str());
        Status = WindowStatus::InvalidChild;
        return;
    }
    const DWORD size = SizeofResource(instance, found);

    POINT position{kToolOrigin, kToolOrigin};
    const int count = size >= 2 ? ReadWord(bytes) : 0;
    // Entries that the resource does not hold in full are not read.
    const int present = std::min<int>(count, size >= 2 ? int((size - 2) / 4) : 0);
    if (present < count)
        std::fprintf(stderr,
                     "toolbar: layout %s counts %d entries but holds %d; the rest are left out\n",
                     NameForMessages(name).c_str(), count, present);
    for (int i = 0; i < present; ++i) {
        const unsigned char* entry = bytes + 2 + 4 * i;
        const WORD firstWord = ReadWord(entry);
        const WORD secondWord = ReadWord(entry + 2);
        if (Tool* tool = CreateTool(position, secondWord, firstWord)) {
            AdvancePosition(position, *tool);
            tools_.Insert(tool);
        }
    }
    Attr.W += kMargin;
    Attr.H += kMargin;

    UnlockResource(loaded);
    FreeResource(loaded);
}

Tool* ToolBar::CreateTool(POINT position, WORD secondWord, WORD bitmapId) {
    if (bitmapId == 0)
        return new ToolSpacer(this, short(secondWord));
    HBITMAP bitmap = LoadBitmap(GetProgramInstance(), MAKEINTRESOURCE(bitmapId));
    if (bitmap == nullptr) {
        // The button's size comes from its picture: without one there is no button.
        std::fprintf(stderr,
                     "toolbar: layout %s names picture %u, which the program does not have; "
                     "its button (command %u) is left out\n",
                     NameForMessages(LayoutResourceName()).c_str(), unsigned(bitmapId),
                     unsigned(secondWord));
        return nullptr;
    }
    return new ToolButton(this, position, secondWord, bitmap);
}

void ToolBar::AdvancePosition(POINT& position, const Tool& tool) {
    if (Placement == PlacementTop) {
        position.x += tool.ToolWidth();
        Attr.H = std::max(short(Attr.H), short(tool.ToolHeight()));
    } else {
        position.y += tool.ToolHeight();
        Attr.W = std::max(short(Attr.W), short(tool.ToolWidth()));
    }
}

void ToolBar::SetPlacement(int value) {
    Placement = value;
    Attr.W = kInitialSize;
    Attr.H = kInitialSize;
    POINT position{kToolOrigin, kToolOrigin};
    for (int i = 0; i < tools_.Count(); ++i) {
        Tool* tool = ToolAt(i);
        tool->SetPosition(position.x, position.y);
        AdvancePosition(position, *tool);
    }
    Attr.W += kMargin;
    Attr.H += kMargin;
    // Moving the window brings its creation size from the real size again: keep the computed one.
    const int width = Attr.W, height = Attr.H;
    if (HWindow)
        SetWindowPos(HWindow, nullptr, -1, -1, width, height, SWP_NOZORDER | SWP_NOREDRAW);
    Attr.W = width;
    Attr.H = height;
}

void ToolBar::EnableTool(WORD commandId, bool enable) {
    Tool* tool = static_cast<Tool*>(tools_.FirstThat(
        [commandId](Object* item) { return static_cast<Tool*>(item)->HasCommand(commandId); }));
    if (tool)
        tool->SetEnabled(enable);
}

void ToolBar::Paint(HDC dc, BOOL, PAINTSTRUCT&) {
    const ToolBarDrawingObjects& objects = StartToolBarModule();
    HGDIOBJ oldPen = SelectObject(dc, objects.HighlightPen);
    MoveTo(dc, 0, 0);
    LineTo(dc, Attr.W + 1, 0);
    SelectObject(dc, oldPen);

    HDC memoryDC = CreateCompatibleDC(dc);
    for (int i = 0; i < tools_.Count(); ++i)
        ToolAt(i)->PaintTool(dc, memoryDC);
    DeleteDC(memoryDC);
}

const MessageTable& ToolBar::Messages() const {
    static const MessageTable table(&Window::Messages(),
                                    {
                                        OnMessage(WM_TOOLBARLAYOUT, &ToolBar::WMToolBarLayout),
                                        OnMessage(WM_LBUTTONDOWN, &ToolBar::WMLButtonDown),
                                        OnMessage(WM_MOUSEMOVE, &ToolBar::WMMouseMove),
                                        OnMessage(WM_LBUTTONUP, &ToolBar::WMLButtonUp),
                                        OnMessage(WM_CAPTURECHANGED, &ToolBar::WMCaptureChanged),
                                        OnMessage(WM_CANCELMODE, &ToolBar::WMCancelMode),
                                    });
    return table;
}

void ToolBar::WMToolBarLayout(Message& msg) {
    msg.Result = 0;
    RECT* free = reinterpret_cast<RECT*>(msg.LParam);
    if (free == nullptr || HWindow == nullptr || Parent == nullptr || Parent->HWindow == nullptr)
        return;
    const bool act = msg.WParam != 0;
    POINT origin{0, 0};
    ClientToScreen(Parent->HWindow, &origin);
    RECT area = *free;
    OffsetRect(&area, origin.x, origin.y);
    RECT bar;
    GetWindowRect(HWindow, &bar);
    constexpr UINT kQuietMove = SWP_NOZORDER | SWP_NOREDRAW;

    if (Placement == PlacementTop) {
        // One pixel wider on each side than the free area: the left, top and right border lines
        // lie outside the parent's client area and only the bottom one shows.
        if (act && bar.right != area.right)
            SetWindowPos(HWindow, nullptr, -1, -1, area.right - bar.left + 1, bar.bottom - bar.top,
                         kQuietMove);
        if (act && bar.right < area.right) {
            // The strip that growing uncovered, with the old right border in it.
            const RECT strip{bar.right - bar.left - 2, -1, area.right - bar.left + 1,
                             bar.bottom - bar.top + 1};
            InvalidateRect(HWindow, &strip, TRUE);
        }
        area.top = std::max(area.top, bar.bottom);
    } else {
        const int width = bar.right - bar.left;
        const int x0 = Placement == PlacementLeft ? area.left : area.right - width + 2;
        const RECT placed{x0 - 1, area.top - 1, x0 + width - 1, area.bottom};
        if (act && bar.bottom != area.bottom)
            SetWindowPos(HWindow, nullptr, placed.left - origin.x, placed.top - origin.y,
                         placed.right - placed.left, placed.bottom - placed.top + 1, kQuietMove);
        if (act) {
            if (bar.left != placed.left || bar.top != placed.top) {
                InvalidateRect(HWindow, nullptr, TRUE);
            } else if (bar.bottom < placed.bottom) {
                const RECT strip{placed.left - bar.left - 1, bar.bottom - bar.top - 2,
                                 placed.right - bar.left, placed.bottom - bar.top};
                InvalidateRect(HWindow, &strip, TRUE);
            }
        }
        if (Placement == PlacementLeft)
            area.left = std::max(area.left, placed.right);
        else
            area.right = std::min(area.right, placed.left);
    }
    OffsetRect(&area, -origin.x, -origin.y);
    *free = area;
}

void ToolBar::WMLButtonDown(Message& msg) {
    const POINT p{GET_X_LPARAM(msg.LParam), GET_Y_LPARAM(msg.LParam)};
    // A press whose release never came ends as a release outside every tool: raised, its device
    // contexts given back, no command.
    AbandonCapturedTool();
    capturedTool_ = static_cast<Tool*>(
        tools_.FirstThat([p](Object* item) { return static_cast<Tool*>(item)->HitTest(p); }));
    if (capturedTool_)
        capturedTool_->MouseDown(p);
}

void ToolBar::WMMouseMove(Message& msg) {
    if (capturedTool_)
        capturedTool_->MouseMove(POINT{GET_X_LPARAM(msg.LParam), GET_Y_LPARAM(msg.LParam)});
}

void ToolBar::WMLButtonUp(Message& msg) {
    Tool* tool = capturedTool_;
    if (!tool)
        return;
    // Let go before the tool gives the capture back, so that the capture's change finds nothing
    // left to abandon.
    capturedTool_ = nullptr;
    if (!tool->MouseUp(Parent ? Parent->HWindow : nullptr,
                       POINT{GET_X_LPARAM(msg.LParam), GET_Y_LPARAM(msg.LParam)}))
        capturedTool_ = tool;
}

void ToolBar::WMCaptureChanged(Message& msg) {
    AbandonCapturedTool();
    DefWndProc(msg);
}

void ToolBar::WMCancelMode(Message& msg) {
    AbandonCapturedTool();
    DefWndProc(msg);
}

void ToolBar::AbandonCapturedTool() {
    Tool* tool = capturedTool_;
    if (!tool)
        return;
    capturedTool_ = nullptr;
    tool->MouseUp(nullptr, POINT{-32768, -32768});
}
