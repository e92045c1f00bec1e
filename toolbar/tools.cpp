#include "toolbar/tools.h"

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "toolbar/drawing_objects.h"
#include "toolbar/toolbar.h"

// ---- Tool: the defaults of an item that is never hit ----

bool Tool::HitTest(POINT) const {
    return false;
}
void Tool::PaintTool(HDC, HDC) {}
void Tool::MouseDown(POINT) {}
void Tool::MouseMove(POINT) {}
bool Tool::MouseUp(HWND, POINT) {
    return true;
}
bool Tool::HasCommand(WORD) const {
    return false;
}
void Tool::SetEnabled(bool) {}
void Tool::SetPosition(int, int) {}

// ---- ToolButton ----

namespace {

// The raster operation that grays a picture: D AND (P OR S). Where the pattern is white the
// face stays; where it is gray, the picture's dark parts darken the face to a dot pattern.
constexpr DWORD kGrayingRop = 0x00A803A9;

} // namespace

ToolButton::ToolButton(ToolBar* owner, POINT position, WORD commandId, HBITMAP bitmap)
    : Tool(owner), ButtonBitmap(bitmap), CommandId(commandId) {
    PlaceAt(position.x, position.y);
}

ToolButton::~ToolButton() {
    if (Tracking)
        EndTracking();
}

void ToolButton::ReadBitmapSize() {
    BITMAP bm;
    if (GetObject(ButtonBitmap.get(), sizeof bm, &bm) == 0)
        bm = BITMAP{};
    BitmapWidth = short(bm.bmWidth);
    BitmapHeight = short(bm.bmHeight);
}

void ToolButton::SetPosition(int x, int y) {
    PlaceAt(x, y);
}

void ToolButton::PlaceAt(int x, int y) {
    ReadBitmapSize();
    Bounds = RECT{short(x), short(y), short(x + BitmapWidth + 4), short(y + BitmapHeight + 4)};
}

bool ToolButton::HitTest(POINT p) const {
    return p.x >= Bounds.left && p.x < Bounds.right && p.y >= Bounds.top && p.y < Bounds.bottom;
}

void ToolButton::PaintTool(HDC dc, HDC memoryDC) {
    DrawButton(dc, memoryDC);
}

void ToolButton::DrawButton(HDC dc, HDC memoryDC) {
    const ToolBarDrawingObjects& objects = StartToolBarModule();
    const int L = Bounds.left, T = Bounds.top, R = Bounds.right, B = Bounds.bottom;

    HGDIOBJ oldPen = SelectObject(dc, objects.FramePen);
    HGDIOBJ oldBrush = SelectObject(dc, objects.FaceBrush);
    Rectangle(dc, L, T, R + 1, B + 1);

    int offset;
    if (!Pressed) {
        SelectObject(dc, objects.HighlightPen);
        const POINT light[] = {{L + 1, B - 1}, {L + 1, T + 1}, {R - 1, T + 1}};
        Polyline(dc, light, 3);
        SelectObject(dc, objects.ShadowPen);
        const POINT shade[] = {{R - 1, T + 1}, {R - 1, B - 1}, {L + 1, B - 1}};
        Polyline(dc, shade, 3);
        offset = 2;
    } else {
        SelectObject(dc, objects.ShadowPen);
        const POINT shade[] = {{L + 1, B - 1}, {L + 1, T + 1}, {R, T + 1}};
        Polyline(dc, shade, 3);
        offset = 3;
    }

    HGDIOBJ oldBitmap = SelectObject(memoryDC, ButtonBitmap.get());
    if (Enabled) {
        BitBlt(dc, L + offset, T + offset, BitmapWidth, BitmapHeight, memoryDC, 0, 0, SRCCOPY);
    } else if (objects.GrayingBrush) {
        // Realigned on selection, so that the checkerboard runs on from the bar's client origin
        // through every button alike.
        UnrealizeObject(objects.GrayingBrush);
        SelectObject(dc, objects.GrayingBrush);
        BitBlt(dc, L + offset, T + offset, BitmapWidth, BitmapHeight, memoryDC, 0, 0, kGrayingRop);
    }
    SelectObject(memoryDC, oldBitmap);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

void ToolButton::MouseDown(POINT p) {
    TrackWindowDC = GetDC(Owner->HWindow);
    TrackMemoryDC = CreateCompatibleDC(TrackWindowDC);
    Pressed = false;
    Tracking = true;
    SetCapture(Owner->HWindow);
    if (HitTest(p))
        Press();
}

void ToolButton::MouseMove(POINT p) {
    if (HitTest(p))
        Press();
    else
        Release();
}

bool ToolButton::MouseUp(HWND parentWindow, POINT p) {
    // A release outside that no move reported first still leaves the button raised.
    Release();
    // A grayed button is never drawn pressed and issues nothing: its command is not available.
    if (HitTest(p) && Enabled)
        PostMessage(parentWindow, WM_COMMAND, CommandId, 0);
    EndTracking();
    return true;
}

void ToolButton::EndTracking() {
    // The capture is the bar's, unless the bar's window is already gone (which released it) or
    // another window took it since.
    if (Owner->HWindow && GetCapture() == Owner->HWindow)
        ReleaseCapture();
    Tracking = false;
    DeleteDC(TrackMemoryDC);
    if (Owner->HWindow)
        ReleaseDC(Owner->HWindow, TrackWindowDC);
    TrackMemoryDC = nullptr;
    TrackWindowDC = nullptr;
}

void ToolButton::Press() {
    if (!Pressed && Enabled) {
        Pressed = true;
        DrawButton(TrackWindowDC, TrackMemoryDC);
    }
}

void ToolButton::Release() {
    if (Pressed) {
        Pressed = false;
        DrawButton(TrackWindowDC, TrackMemoryDC);
    }
}

void ToolButton::SetEnabled(bool enable) {
    if (enable != Enabled && Owner->HWindow)
        InvalidateRect(Owner->HWindow, &Bounds, FALSE);
    Enabled = enable;
}
