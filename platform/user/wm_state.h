// The window manager's own records: classes, windows, the queues, timers, menus, accelerator
// tables, cursors and the input state. Internal to platform/user.
#pragma once

#include <algorithm>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/user/headless.h"
#include "platform/user/user.h"
#include "platform/user/window_host.h"

struct DialogTemplate; // resource_text.h

namespace wm {

struct ClassRecord {
    std::string name;
    WNDCLASS wc;
    std::string menuName; // empty with menuId 0: no class menu
    WORD menuId = 0;
    HINSTANCE instance = nullptr;
};

struct ScrollBarState {
    int minPos = 0;
    int maxPos = 100;
    int pos = 0;
    bool shown = false;
};

struct WindowRecord {
    WORD handle = 0;
    HWND hwnd = nullptr;
    ClassRecord* cls = nullptr; // classes are never freed while a window uses them
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    HWND parent = nullptr;      // WS_CHILD windows
    HWND owner = nullptr;       // popups and top-level windows
    std::vector<HWND> children; // creation order
    int id = 0;
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr;
    bool ownsMenu = false; // loaded from the class menu: destroyed with the window
    LONG_PTR userData = 0;

    RECT rect; // outer rectangle: parent's client coordinates for children, screen otherwise
    // The non-client parts: client = rect less these.
    int ncLeft = 0, ncTop = 0, ncRight = 0, ncBottom = 0;

    // The pixels we draw: the whole window for a child (its frame included), the client area
    // for a top-level window (the host draws its frame, menu bar and scroll bars). Indexed: a
    // window is drawn in a few colours.
    Framebuffer pixels{Framebuffer::Format::Indexed8};
    int clientX = 0; // the client area's place inside `pixels`
    int clientY = 0;

    HDC ownDC = nullptr;     // CS_OWNDC windows
    std::vector<HDC> dcPool; // other windows: DCs handed out by GetDC
    std::vector<bool> dcInUse;
    bool pixelsDirty = false;

    bool hasUpdate = false;
    RECT update; // client coordinates
    bool erasePending = false;
    bool inPaint = false;
    bool beganPaint = false; // BeginPaint ran while a WM_PAINT was dispatched

    ScrollBarState hscroll, vscroll; // the window's own (a control keeps its own: controls.h)
    // The class's cbWndExtra bytes (the standard controls keep their records there: controls.h).
    std::vector<unsigned char> extra;
    // The children from the bottom up, when not in the order they were made (a dialog lays a
    // panel under the controls it holds).
    std::vector<HWND> stacking;
    bool created = false; // WM_CREATE answered
    bool destroying = false;
    bool everShown = false;

    // The client area inside the frame, as large as the screen made it ...
    int frameClientWidth() const { return rect.right - rect.left - ncLeft - ncRight; }
    int frameClientHeight() const { return rect.bottom - rect.top - ncTop - ncBottom; }
    // ... and the client area the window has: at most kLargestClientSize each way.
    int clientWidth() const { return std::min(frameClientWidth(), kLargestClientSize); }
    int clientHeight() const { return std::min(frameClientHeight(), kLargestClientSize); }
    bool isChild() const { return (style & WS_CHILD) != 0; }
};

struct MenuItem {
    std::string text;
    UINT id = 0;
    UINT flags = 0;
    HMENU popup = nullptr;
};
struct MenuRecord {
    std::vector<MenuItem> items;
    bool isPopup = false;
    HWND window = nullptr; // the window whose bar shows it (top-level menus)
};

struct TimerRecord {
    HWND hwnd = nullptr;
    UINT id = 0;
    UINT period = 0;
    TIMERPROC proc = nullptr;
    std::chrono::steady_clock::time_point due;
};

struct PictureRecord {
    int systemId = 0; // IDC_ / IDI_ number for system pictures
    Framebuffer pixels;
    std::vector<unsigned char> opaque;
    int hotX = 0, hotY = 0;
    bool isIcon = false;
};

// A window made by the dialog manager.
struct DialogRecord {
    DLGPROC proc = nullptr;
    std::string templateName;
    HFONT font = nullptr;      // the template's font, deleted with the dialog
    int baseX = 8, baseY = 16; // the dialog base units of that font
    int defId = 0;             // DM_SETDEFID; 0: IDOK
    HWND lastFocus = nullptr;  // the control the focus goes back to
    bool modal = false;
    bool messageBox = false; // a message box the window manager made
    std::string messageText; // its text as asked for (before it was broken into lines)
    bool ended = false;
    int result = 0;
};

struct State {
    std::map<WORD, std::unique_ptr<WindowRecord>> windows;
    WORD nextHandle = 0x0100;
    std::vector<std::unique_ptr<ClassRecord>> classes;
    std::map<std::uintptr_t, std::unique_ptr<MenuRecord>> menus;
    std::uintptr_t nextMenu = 0x4000;
    std::map<std::uintptr_t, std::vector<ACCEL>> accelerators;
    std::uintptr_t nextAccel = 0x6000;
    std::map<std::uintptr_t, std::unique_ptr<PictureRecord>> pictures;
    std::uintptr_t nextPicture = 0x8000;

    std::deque<MSG> posted;
    // Input keeps the key state of its moment: taking it makes that the state GetKeyState
    // answers, as the platform's synchronous key state.
    struct Input {
        MSG msg;
        std::array<short, 256> keys;
    };
    std::deque<Input> input;
    bool quitPending = false;
    int quitCode = 0;
    std::vector<TimerRecord> timers;
    UINT nextTimerId = 1;
    DWORD lastMessageTime = 0;
    POINT lastMessagePos;

    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    short keyState[256] = {};        // now (GetAsyncKeyState)
    short syncKeyState[256] = {};    // as of the input message last taken (GetKeyState)
    std::map<int, int> keyCharacter; // (vk | modifiers << 8) -> character the host reported
    HCURSOR cursor = nullptr;
    POINT cursorPos;       // the last mouse position the host reported, screen pixels
    bool altAlone = false; // Alt went down and nothing else since (its release selects the bar)
    std::function<bool(MSG&)> pendingFilter;
    int cursorShowCount = 0;

    WindowHost* host = nullptr;
    int displayWidth = 0; // 0: from the host
    int displayHeight = 0;
    int defaultPlacements = 0;

    std::map<int, int> messageBoxAnswers; // token -> answer, once the host reports it
    int nextMessageBoxToken = 1;

    std::map<WORD, DialogRecord> dialogs;
    // Who watches the window manager: a test's recorder (user_testing.h); null in a program.
    struct Observer* observer = nullptr;
    std::string clipboard; // the clipboard where the host has none

    HWND caretWindow = nullptr; // the field whose caret shows (field_tip.cpp)
    bool caretOn = true;        // its blink's phase
    UINT caretBlinkMs = 530;
    HWND tip = nullptr; // the field tip that shows, and its field
    HWND tipField = nullptr;
};

// A message box as the program asked for it.
struct MessageBoxCall {
    HWND owner = nullptr;
    std::string text; // Windows character set
    std::string caption;
    UINT type = 0;
};

// What a watcher of the window manager hears. Only the test seams install one.
struct Observer {
    virtual ~Observer() = default;
    // A message box is asked for; an answer (IDOK, ...) replaces the box, 0 shows it.
    virtual int MessageBoxAsked(const MessageBoxCall& call) = 0;
    virtual void Beeped(UINT type) = 0;
    // A modal dialog shows, before its loop runs (it may end it).
    virtual void ModalDialogShown(HWND dialog) = 0;
};

State& S();
WindowRecord* Find(HWND hwnd);
inline HWND HandleOf(WORD h) {
    return reinterpret_cast<HWND>(std::uintptr_t(h));
}
inline WORD WordOf(HWND h) {
    return WORD(reinterpret_cast<std::uintptr_t>(h));
}
HostMetrics Metrics();
// Whether the window manager runs the menus itself (a host that leaves them to it, or none).
bool WindowManagerMenus();
// Sets the key's state as if it went down or up (GetAsyncKeyState answers it at once).
void SetKeyDown(int vk, bool down);
DWORD Now();
inline MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT pt) {
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = Now();
    m.pt = pt;
    return m;
}

// Shared helpers between the files of the window manager.
HWND TopLevelOf(HWND hwnd); // the window itself, or the top-level window above a child
// Copies `text` into a caller's buffer of `size` bytes, cut and terminated; answers the length.
int CopyText(const std::string& text, char* out, int size);
// Hands the bytes of a resource to `use` while it is locked; false when it cannot be found,
// loaded or locked, else what `use` answers.
bool WithResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type,
                       const std::function<bool(const char*, std::size_t)>& use);
// A resource name for messages: the text, or its number.
std::string ResourceName(LPCSTR name);
// Whether the menu of `hwnd` has command `id` grayed or disabled.
bool CommandGrayed(HWND hwnd, UINT id);
// The registered class of that name (in any case), registering a standard control on first use.
ClassRecord* FindClass(LPCSTR name);
// The non-client parts of a window of its style, as the host lays them out.
void ComputeNonClient(WindowRecord& w);
// The frame and caption around a top-level window of `style` (no menu bar, no scroll bars):
// the window manager's own where a desktop frames the windows, else what the host draws.
struct FrameSides {
    int left = 0, top = 0, right = 0, bottom = 0;
};
FrameSides TopLevelFrame(DWORD style);
// The window manager's own frame and caption around a window of `style`.
FrameSides OwnFrame(DWORD style);
// The window manager's own frames: the caption bar with the line under it, a sizing border
// and a dialog's frame.
constexpr int kCaptionHeight = 18;
constexpr int kSizingBorder = 4;
constexpr int kDialogFrame = 4;
void ResizePixels(WindowRecord& w); // after the size changed
// Sends WM_SIZE and WM_MOVE for what changed.
void SendSizeAndMove(WindowRecord& w, bool sized, bool moved);
// Invalidates what a resize from the old client size uncovers, or the whole client area where
// the class redraws on a change of that dimension.
void InvalidateAfterResize(WindowRecord& w, int oldWidth, int oldHeight);
void PaintNonClient(WindowRecord& w); // a child's frame
void InvalidateClient(WindowRecord& w, const RECT* rect, bool erase);
void ForgetWindowDCs(WindowRecord& w);
void PresentDirtyWindows();
// Whether a thin host (surface_host.h) is under the window manager; then every top-level window
// is framed by the window manager's own measures, and FlushSurfaces (called when the message
// loop is idle, after PresentDirtyWindows) hands it the frames that changed.
bool SurfaceDriven();
void FlushSurfaces();
void WaitForWork(); // waits for host events or the next timer
// One step of a loop of the window manager's own (a modal dialog, a menu or a scroll bar in
// use): a message taken (true), or a wait for the host's events or the next timer (false: the
// loop looks at its state again before the next step).
bool LoopMessage(MSG* m);
// The same, keeping a WM_QUIT taken (`quitting`) and posting it again when the loop ends, so
// that the outer loop sees it.
class ModalLoop {
  public:
    ModalLoop() = default;
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;
    ~ModalLoop();
    bool Next(MSG* m);
    bool quitting = false;
    int quitCode = 0;
};
bool FetchMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove);
MenuRecord* FindMenu(HMENU menu);
void DestroyMenuTree(HMENU menu);
PictureRecord* FindPicture(const void* handle);
void RemoveTimersOf(HWND hwnd);
void InputWindowDestroyed(HWND hwnd);
void ClearMessageTimeState();
// The dialog manager's record of a dialog window, or null.
DialogRecord* FindDialog(HWND hwnd);
// The focus moved to `hwnd`: a dialog above it moves the default-button frame and remembers it.
void DialogFocusChanged(HWND hwnd);
void ForgetDialog(HWND hwnd);
// Registers EDIT, STATIC and SCROLLBAR when `name` is one of them and not yet registered.
bool RegisterStandardControl(const char* name);
// Dialog units in pixels: `base` pixels to `divisor` units, rounded half away from zero.
int ScaleDialogUnits(int units, int base, int divisor);
// Makes the dialog of template `name` for `owner` with procedure `proc`, which hears
// WM_INITDIALOG with `param`; null, said on standard error, when it cannot be made.
HWND MakeDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
// The same from a template in memory (its positions and sizes in the dialog units of its font);
// `label` names it in messages.
HWND MakeDialogFromTemplate(HINSTANCE instance, const ::DialogTemplate& t, const std::string& label,
                            HWND owner, DLGPROC proc, LPARAM param);
// Runs a dialog made for `owner` modally until EndDialog (the owner disabled meanwhile), then
// destroys it and gives the focus back to `previousFocus`; answers EndDialog's result.
int RunModal(HWND dialog, HWND owner, HWND previousFocus);
// A message box as a dialog of the window manager's: the type's icon, the text, the type's
// buttons (the default one chosen by MB_DEFBUTTON*), modal for the owner's top-level window.
int RunMessageBox(HWND owner, const struct MessageBoxCall& call, UINT type);
// The base units of a dialog font (the system font for null): the average letter width and the
// cell height.
void DialogBaseUnits(HFONT font, int* x, int* y);
// A dialog's keyboard loop over the messages already queued, without waiting (the test seam).
void PumpDialog(HWND dialog);
// The children of `w` from the bottom up.
std::vector<HWND> StackingOf(const WindowRecord& w);
// The lines of a text (the platform's line break is CR LF; a lone LF breaks too), and the same
// with each line broken between words where it is wider than `widest` pixels in `dc`'s font.
std::vector<std::string> LinesOf(const std::string& text);
std::vector<std::string> BreakIntoLines(HDC dc, const std::string& text, int widest);

} // namespace wm
