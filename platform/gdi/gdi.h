// The drawing calls: device contexts on 32-bit framebuffers with the platform's mapping modes,
// pens, brushes, fonts, bitmaps, pixels, lines, rectangles, text and BitBlt raster operations.
//
// Coordinates passed to drawing calls are logical units, turned into device pixels by the DC's
// mapping (window/viewport origins and extents) and then offset by the DC's device origin.
// Lines exclude their end point; rectangles exclude their right and bottom edge. Nothing is
// antialiased. Texts are bytes in the Windows character set; lengths count bytes.
//
// Every handle returned here stays valid until DeleteObject / DeleteDC. Stock objects are never
// deleted (DeleteObject on one is a harmless no-op that answers TRUE).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/windef.h"

// ---- Stock objects (GetStockObject) ----
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;

// ---- Mapping modes ----
constexpr int MM_TEXT = 1;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// ---- Pens and brushes ----
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    POINT lopnWidth{};
    COLORREF lopnColor = 0;
};
struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    std::intptr_t lbHatch = 0; // BS_PATTERN: the HBITMAP the pattern was made from
};

// ---- Palette-index colours: the standard 16-colour palette ----
// PALETTEINDEX(n) selects entry n (0..15): black, dark red, dark green, dark yellow, dark blue,
// dark magenta, dark cyan, light grey, dark grey, red, green, yellow, blue, magenta, cyan, white.
constexpr COLORREF PALETTEINDEX(WORD n) {
    return 0x01000000u | n;
}
// The RGB colour that a COLORREF (plain, palette-index or palette-relative) stands for.
COLORREF ResolveColor(COLORREF c);

// ---- Text ----
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE OEM_CHARSET = 255;

constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_STRING_PRECIS = 1;
constexpr BYTE OUT_CHARACTER_PRECIS = 2;
constexpr BYTE OUT_STROKE_PRECIS = 3;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_DEVICE_PRECIS = 5;
constexpr BYTE OUT_RASTER_PRECIS = 6;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;

constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE CLIP_STROKE_PRECIS = 2;
constexpr BYTE CLIP_LH_ANGLES = 0x10;
constexpr BYTE CLIP_TT_ALWAYS = 0x20;
constexpr BYTE CLIP_EMBEDDED = 0x80;

constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;

constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_EXTRABOLD = 800;
constexpr int FW_HEAVY = 900;

constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    int lfHeight = 0; // > 0: cell height in pixels; < 0: character (em) height; 0: default
    int lfWidth = 0;  // average character width in pixels; 0: natural width
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = ANSI_CHARSET;
    BYTE lfOutPrecision = OUT_DEFAULT_PRECIS;
    BYTE lfClipPrecision = CLIP_DEFAULT_PRECIS;
    BYTE lfQuality = DEFAULT_QUALITY;
    BYTE lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    char lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRIC {
    int tmHeight = 0; // ascent + descent
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmFirstChar = 0x20;
    BYTE tmLastChar = 0xFF;
    BYTE tmDefaultChar = 0x80;
    BYTE tmBreakChar = 0x20;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
    int tmOverhang = 0;
};

// ---- Raster operations (BitBlt, PatBlt): the code's bits 16..23 are the index of the ternary
// operation on pattern, source and destination; every one of the 256 is evaluated. ----
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// ---- Bitmaps ----
struct BITMAP {
    int bmType = 0;
    int bmWidth = 0;
    int bmHeight = 0;
    int bmWidthBytes = 0;
    BYTE bmPlanes = 1;
    BYTE bmBitsPixel = 32;
    void* bmBits = nullptr;
};

// ---- Regions ----
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_COPY = 5;

// ---- Device capabilities ----
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// ---- Device contexts ----
// A memory DC starts with a 1 x 1 bitmap selected; drawing needs a bitmap selected into it.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved); // saved < 0: relative to the latest save
int GetDeviceCaps(HDC hdc, int index);

// ---- Objects ----
HGDIOBJ GetStockObject(int which);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);       // answers the previous object of that kind
BOOL DeleteObject(HGDIOBJ object);                   // FALSE while the object is selected into a DC
int GetObject(HGDIOBJ object, int bytes, void* out); // BITMAP, LOGPEN, LOGBRUSH, LOGFONT
// Whether `object` is a live drawing object that DeleteObject removes: false for the stock
// objects, for null and for handles that are no object (any more).
bool IsOwnableGdiObject(HGDIOBJ object);
BOOL UnrealizeObject(HGDIOBJ object); // a brush: its pattern is aligned anew on next select

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap); // the brush copies the bitmap's top-left 8 x 8
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face);
HFONT CreateFontIndirect(const LOGFONT* font);

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height); // black pixels
// A bitmap whose pixels are a copy of `pixels` (a picture decoded elsewhere).
HBITMAP CreateBitmapFromFramebuffer(const Framebuffer& pixels);
HBITMAP CreateBitmapFromFramebuffer(Framebuffer&& pixels); // takes the pixels over
// Loads a BITMAP resource (an XPM picture) of the module, by name or MAKEINTRESOURCE id;
// 0 when there is none or it does not decode.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
// The pixels of a bitmap, for reading back and for the window layer; nullptr for a bad handle.
Framebuffer* GetBitmapFramebuffer(HBITMAP bitmap);

// ---- Mapping ----
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
// The 16-bit forms answer the previous value packed as MAKELONG(x, y).
DWORD SetWindowOrg(HDC hdc, int x, int y);
DWORD SetWindowExt(HDC hdc, int x, int y);
DWORD SetViewportOrg(HDC hdc, int x, int y);
DWORD SetViewportExt(HDC hdc, int x, int y);
DWORD GetWindowOrg(HDC hdc);
DWORD GetWindowExt(HDC hdc);
DWORD GetViewportOrg(HDC hdc);
DWORD GetViewportExt(HDC hdc);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous);
DWORD OffsetViewportOrg(HDC hdc, int dx, int dy);
BOOL LPtoDP(HDC hdc, POINT* points, int count);
BOOL DPtoLP(HDC hdc, POINT* points, int count);

// ---- Clipping (rectangles in device pixels of the DC's framebuffer) ----
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode); // RGN_OR, RGN_AND, RGN_COPY
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
BOOL PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, RECT* box);
int SelectClipRgn(HDC hdc, HRGN region); // a copy of the region; nullptr removes clipping
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom); // logical units
int GetClipBox(HDC hdc, RECT* box);                                       // logical units

// ---- Drawing ----
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color); // answers the colour set, or -1
COLORREF GetPixel(HDC hdc, int x, int y);                 // CLR_INVALID outside
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

DWORD MoveTo(HDC hdc, int x, int y); // answers the previous position as MAKELONG(x, y)
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
DWORD GetCurrentPosition(HDC hdc);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC hdc, const RECT* rect);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
// The destination and source rectangles are mapped by their DCs; where the mapped extents differ
// in sign the picture is mirrored on that axis, as on the platform (so a bitmap copied with a
// positive height into a y-up mapping shows its top row at the bottom), and where they differ
// in size it is stretched by repeating or dropping pixels.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sourceWidth, int sourceHeight, DWORD rop);
DWORD SetBrushOrg(HDC hdc, int x, int y); // device pixels; answers the previous origin
DWORD GetBrushOrg(HDC hdc);

// ---- Text ----
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length);
DWORD GetTextExtent(HDC hdc, LPCSTR text, int length); // MAKELONG(width, height)
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int length, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
int GetTextFace(HDC hdc, int bytes, char* face);

// ---- For the window layer ----
// A DC that draws into `framebuffer` (not owned; it must outlive the DC or be replaced with
// SetDCFramebuffer). MM_TEXT, stock black pen, white brush, system font, no clipping beyond the
// framebuffer. Released with DeleteDC.
HDC CreateFramebufferDC(Framebuffer* framebuffer);
// The font file a logical font is drawn from and its em height in pixels, so that a native
// widget can show text in the same face; false for a handle that is no font.
bool GetFontFile(HFONT font, std::string* file, int* emPixels);
void SetDCFramebuffer(HDC hdc, Framebuffer* framebuffer);
Framebuffer* GetDCFramebuffer(HDC hdc);
// Where device pixel (0, 0) lies in the framebuffer (a child window drawn into its parent's
// pixels); clip rectangles and the brush origin stay relative to it.
void SetDCDeviceOrigin(HDC hdc, int x, int y);
// Clips all drawing to `rect` in device pixels (a paint's update area); nullptr: no clipping
// beyond the framebuffer. Replaces the DC's clip region.
void SetDCClipRect(HDC hdc, const RECT* rect);
// Puts back the DC's defaults (mapping, origins, selected objects, colours, modes, position,
// clipping) — for a DC handed out again by a window that does not keep its own.
void ResetDCState(HDC hdc);

// How many drawing objects (pens, brushes, fonts, bitmaps, regions) exist, stock ones left out:
// a test compares it before and after a window's life to find objects that were never deleted.
std::size_t CountGdiObjectsForTesting();

// The display's size in pixels, reported by GetDeviceCaps(HORZRES / VERTRES); 640 x 480 until
// the host sets it.
void SetScreenSize(int width, int height);

// Encodes 0x00RRGGBB pixels, `width` per row, top-down, as a PNG file's bytes: a palette image
// (1, 2, 4 or 8 bits a pixel, as few as the colours need) when there are at most 256 colours,
// else 8-bit RGB. On failure answers false, leaves
// `out` empty and says why in `error`.
bool EncodePng(const std::uint32_t* pixels, int width, int height, std::vector<std::uint8_t>& out,
               std::string* error);
// The same for a framebuffer of either format (an indexed one's rows are turned into the PNG's
// indices without a colour lookup).
bool EncodePng(const Framebuffer& framebuffer, std::vector<std::uint8_t>& out, std::string* error);
// Encodes the pixels and writes them to a PNG file; on failure answers false, leaves no partial
// file and says why in `error`.
bool SaveFramebufferPng(const Framebuffer& framebuffer, const std::string& path,
                        std::string* error);
