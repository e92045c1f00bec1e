// The drawing calls that change pixels, as gdi.h declares them: each is drawn into the DC's
// pixels (draw.cpp, text.cpp) or, on a recording DC, handed to its recorder, which keeps it in a
// display list (recording_dc.cpp).
#include "platform/gdi/gdi_internal.h"

using namespace gdi_detail;

namespace {

// The DC of `hdc` when it records, else null.
DeviceContext* Recording(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    return dc && dc->recorder ? dc : nullptr;
}

} // namespace

// The calls a paint makes most often hand the DC itself to the raster path; the others look it
// up again there.

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = AsDC(hdc);
    if (dc && dc->recorder)
        return dc->recorder->SetPixel(*dc, x, y, color);
    return RasterSetPixel(dc, x, y, color);
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = AsDC(hdc);
    if (dc && dc->recorder)
        return dc->recorder->LineTo(*dc, x, y);
    return RasterLineTo(dc, x, y);
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = AsDC(hdc);
    if (dc && dc->recorder)
        return dc->recorder->Polyline(*dc, points, count);
    return RasterPolyline(dc, points, count);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = AsDC(hdc);
    if (dc && dc->recorder)
        return dc->recorder->Rectangle(*dc, left, top, right, bottom);
    return RasterRectangle(dc, left, top, right, bottom);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (DeviceContext* dc = Recording(hdc))
        return dc->recorder->FillRect(*dc, rect, brush, false);
    return RasterFillRect(hdc, rect, brush);
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (DeviceContext* dc = Recording(hdc))
        return dc->recorder->FillRect(*dc, rect, brush, true);
    return RasterFrameRect(hdc, rect, brush);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    if (DeviceContext* dc = Recording(hdc))
        return dc->recorder->PatBlt(*dc, x, y, width, height, rop);
    return RasterPatBlt(hdc, x, y, width, height, rop);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    if (DeviceContext* dc = Recording(dest))
        return dc->recorder->Blt(*dc, x, y, width, height, source, sx, sy, width, height, rop,
                                 false);
    return RasterStretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw,
                int sh, DWORD rop) {
    if (DeviceContext* dc = Recording(dest))
        return dc->recorder->Blt(*dc, x, y, width, height, source, sx, sy, sw, sh, rop, true);
    return RasterStretchBlt(dest, x, y, width, height, source, sx, sy, sw, sh, rop);
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length) {
    DeviceContext* dc = AsDC(hdc);
    if (dc && dc->recorder)
        return dc->recorder->TextOut(*dc, x, y, text, length);
    return RasterTextOut(dc, x, y, text, length);
}
