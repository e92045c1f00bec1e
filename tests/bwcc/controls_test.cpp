// The custom controls as children of a plain window: the pixels of each state (bevels, the
// default frame, the pictures, the check mark, the focus dots, the mnemonic underline), the
// button messages, and clicks by mouse, Space and BM_CLICK.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bwcc/bwcc.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"

namespace {

constexpr std::uint32_t kFace = 0xC0C0C0;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kShadow = 0x808080;
constexpr std::uint32_t kBlack = 0x000000;

std::vector<MSG>& Commands() {
    static std::vector<MSG> commands;
    return commands;
}

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        MSG m;
        m.hwnd = hwnd;
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        Commands().push_back(m);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class Controls : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowManagerForTesting();
        Commands().clear();
        ASSERT_TRUE(BWCCRegister(GetProgramInstance()));
        WNDCLASS wc;
        wc.lpfnWndProc = ParentProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "BWCCTESTPARENT";
        RegisterClass(&wc);
        parent_ = CreateWindow("BWCCTESTPARENT", "controls", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400,
                               300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
    }
    void TearDown() override { ResetWindowManagerForTesting(); }

    HWND Make(const char* cls, const char* text, DWORD style, int id, int width, int height,
              int x = 10, int y = 10) {
        HWND h =
            CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, y, width, height,
                         parent_, reinterpret_cast<HMENU>(std::intptr_t(id)), nullptr, nullptr);
        EXPECT_NE(h, nullptr) << cls;
        DispatchPendingMessages();
        return h;
    }
    static const Framebuffer& Pixels(HWND h) {
        DispatchPendingMessages();
        const Framebuffer* f = GetWindowFramebuffer(h);
        EXPECT_NE(f, nullptr);
        static Framebuffer none;
        return f ? *f : none;
    }
    static int Count(const Framebuffer& f, std::uint32_t colour) {
        int n = 0;
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x)
                n += f.pixel(x, y) == colour;
        return n;
    }
    static void Click(HWND h, int x, int y) {
        SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(WORD(x), WORD(y)));
        SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(WORD(x), WORD(y)));
    }
    static void Space(HWND h) {
        SendMessage(h, WM_KEYDOWN, VK_SPACE, 0x00390001);
        SendMessage(h, WM_KEYUP, VK_SPACE, LPARAM(0xC0390001u));
    }
    // The clicks the parent heard: one entry per WM_COMMAND, as "id/hwnd/code".
    static std::vector<std::string> Heard() {
        std::vector<std::string> out;
        for (const MSG& m : Commands())
            out.push_back(std::to_string(m.wParam) + "/" + std::to_string(LOWORD(DWORD(m.lParam))) +
                          "/" + std::to_string(HIWORD(DWORD(m.lParam))));
        return out;
    }
    static std::string ClickOf(HWND h) {
        return std::to_string(GetDlgCtrlID(h)) + "/" +
               std::to_string(WORD(reinterpret_cast<std::uintptr_t>(h))) + "/0";
    }

    HWND parent_ = nullptr;
};

TEST_F(Controls, TheClassesAreRegisteredOnceWithTheDialogExtraBytes) {
    EXPECT_TRUE(BWCCRegister(GetProgramInstance())); // a second time changes nothing
    for (const char* name : {"bordlg", "BORBTN", "BorCheck", "borshade", "BorStatic"}) {
        WNDCLASS wc;
        EXPECT_TRUE(GetClassInfo(nullptr, name, &wc)) << name;
    }
    WNDCLASS dialog;
    ASSERT_TRUE(GetClassInfo(nullptr, "bordlg", &dialog));
    EXPECT_GE(dialog.cbWndExtra, DLGWINDOWEXTRA);
    EXPECT_EQ(BWCCGetVersion(), BWCC_VERSION);
}

TEST_F(Controls, EachControlAnswersItsDialogCode) {
    HWND def = Make("BorBtn", "Button", BS_DEFPUSHBUTTON, 1, 60, 40);
    HWND push = Make("BorBtn", "Button", 0, 2, 60, 40, 80);
    HWND check = Make("BorCheck", "&Signs", BS_AUTOCHECKBOX, 102, 80, 16, 10, 60);
    HWND shade = Make("BorShade", "", 0x8001, -1, 100, 50, 10, 100);
    HWND text = Make("BorStatic", "&Day", 0, -1, 40, 13, 10, 160);
    EXPECT_EQ(SendMessage(def, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessage(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(SendMessage(check, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
    EXPECT_EQ(SendMessage(shade, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    EXPECT_EQ(SendMessage(text, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    // The dialog manager moves the default frame: the code follows the style.
    SendMessage(def, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessage(push, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(def, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(SendMessage(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

// The frame and bevel along the top-left corner's diagonal, and the bottom-right's.
TEST_F(Controls, ButtonFramesAndBevelsShowDefaultAndPressedStates) {
    HWND b = Make("BorBtn", "Go", 0, 3, 60, 30);
    const Framebuffer& f = Pixels(b);
    // Plain: one black ring with its corners cut, two white rings top-left, two grey ones
    // bottom-right.
    EXPECT_EQ(f.pixel(0, 0), kFace);
    EXPECT_EQ(f.pixel(1, 0), kBlack);
    EXPECT_EQ(f.pixel(0, 15), kBlack);
    EXPECT_EQ(f.pixel(1, 1), kWhite);
    EXPECT_EQ(f.pixel(2, 2), kWhite);
    EXPECT_EQ(f.pixel(3, 3), kFace);
    EXPECT_EQ(f.pixel(58, 28), kShadow);
    EXPECT_EQ(f.pixel(57, 27), kShadow);
    EXPECT_EQ(f.pixel(56, 26), kFace);

    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    const Framebuffer& d = Pixels(b);
    EXPECT_EQ(d.pixel(1, 1), kBlack); // the second black ring of the default button
    EXPECT_EQ(d.pixel(2, 2), kWhite);
    EXPECT_EQ(d.pixel(3, 3), kWhite);
    EXPECT_EQ(d.pixel(57, 27), kShadow);

    SendMessage(b, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, LRESULT(BST_PUSHED));
    const Framebuffer& p = Pixels(b);
    EXPECT_EQ(p.pixel(2, 2), kShadow); // pressed: one grey line top-left, nothing bottom-right
    EXPECT_EQ(p.pixel(3, 3), kFace);
    EXPECT_EQ(p.pixel(57, 27), kFace);
    SendMessage(b, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(Pixels(b).pixel(2, 2), kWhite);
}

TEST_F(Controls, OkAndCancelShowTheirPicturesAndOtherButtonsTheirText) {
    struct Case {
        int id;
        const char* text;
        std::uint32_t picture; // the picture's bright colour, 0 for none
    };
    const Case cases[] = {
        {IDOK, "Button", 0x00FF00},
        {IDCANCEL, "Button", 0xFF0000},
        {IDOK, "&Ok", 0x00FF00},
        {110, "Button", 0},
    };
    for (const Case& c : cases) {
        HWND b = Make("BorBtn", c.text, 0, c.id, 64, 40);
        const Framebuffer& f = Pixels(b);
        if (c.picture) {
            EXPECT_GT(Count(f, c.picture), 10) << c.id << " " << c.text;
        }
        EXPECT_EQ(Count(f, 0x00FF00) + Count(f, 0xFF0000), c.picture ? Count(f, c.picture) : 0)
            << c.id << " " << c.text;
        // The label is drawn in black inside the bevels.
        int ink = 0;
        for (int y = 4; y < 36; ++y)
            for (int x = 4; x < 60; ++x)
                ink += f.pixel(x, y) == kBlack;
        EXPECT_GT(ink, 8) << c.id << " " << c.text;
        DestroyWindow(b);
    }
}

// The smallest rectangle around the pixels of `colour`, or an empty one.
RECT BoundsOf(const Framebuffer& f, std::uint32_t colour) {
    RECT r{f.width(), f.height(), 0, 0};
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x)
            if (f.pixel(x, y) == colour) {
                r.left = std::min(r.left, LONG(x));
                r.top = std::min(r.top, LONG(y));
                r.right = std::max(r.right, LONG(x + 1));
                r.bottom = std::max(r.bottom, LONG(y + 1));
            }
    return r;
}

TEST_F(Controls, AButtonShowsItsPictureAndWordInOneArrangementWhateverItsFrame) {
    // The sizes of the dialogs' Cancel buttons: 32 x 20 units (Time), 36 x 24 units, and a wide
    // one. The picture and the word always show; the picture stands where it stands whether the
    // button is the default, has the focus or neither, and the word beside or under it.
    struct Case {
        int width, height;
        bool beside;
    } cases[] = {{55, 32, false}, {62, 39, false}, {80, 39, true}};
    for (const Case& c : cases) {
        HWND b = Make("BorBtn", "Button", 0, IDCANCEL, c.width, c.height, 10, 100);
        HWND other = Make("BorBtn", "Button", 0, IDOK, 40, 30, 150, 100);
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        SetFocus(other);
        const Framebuffer& plain = Pixels(b);
        const RECT picture = BoundsOf(plain, 0xFF0000);
        ASSERT_GT(picture.right, picture.left) << name;
        // The word: black ink beside the picture or under it, inside the bevels.
        int ink = 0;
        for (int y = 4; y < c.height - 4; ++y)
            for (int x = 4; x < c.width - 4; ++x)
                if (c.beside ? x >= picture.right : y >= picture.bottom)
                    ink += plain.pixel(x, y) == kBlack;
        EXPECT_GT(ink, 25) << name << ": the word shows " << (c.beside ? "beside" : "under");
        int elsewhere = 0;
        for (int y = 4; y < c.height - 4; ++y)
            for (int x = 4; x < c.width - 4; ++x)
                if (c.beside ? y >= picture.bottom + 2 : x >= picture.right + 12)
                    elsewhere += plain.pixel(x, y) == kBlack;
        EXPECT_LT(elsewhere, 6) << name << ": not arranged the other way";
        SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        const RECT asDefault = BoundsOf(Pixels(b), 0xFF0000);
        SetFocus(b);
        const RECT focused = BoundsOf(Pixels(b), 0xFF0000);
        for (const RECT& r : {asDefault, focused}) {
            EXPECT_EQ(r.left, picture.left) << name;
            EXPECT_EQ(r.top, picture.top) << name;
            EXPECT_EQ(r.right, picture.right) << name;
        }
        DestroyWindow(b);
        DestroyWindow(other);
    }
}

// Dots on every other pixel of a row, never two side by side, at least `least` of them.
void ExpectDottedRow(const Framebuffer& f, int y, int from, int to, int least) {
    int dots = 0;
    for (int x = from; x < to; ++x) {
        bool dot = f.pixel(x, y) == kBlack;
        dots += dot;
        if (dot && x + 1 < to) {
            EXPECT_NE(f.pixel(x + 1, y), kBlack) << "two dots side by side at " << x << "," << y;
        }
    }
    EXPECT_GE(dots, least) << "row " << y;
}

// The row of a dotted focus frame's top edge: the first row inside the area that has
// alternating black dots and no black otherwise.
int FocusRow(const Framebuffer& f, int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
        int dots = 0, pairs = 0;
        for (int x = x0; x < x1; ++x) {
            dots += f.pixel(x, y) == kBlack;
            pairs += f.pixel(x, y) == kBlack && f.pixel(x + 1, y) == kBlack;
        }
        if (dots >= 6 && pairs == 0)
            return y;
    }
    return -1;
}

TEST_F(Controls, FocusShowsADottedFrameAndLeavesWithTheFocus) {
    HWND b = Make("BorBtn", "Button", 0, IDOK, 64, 40);
    HWND other = Make("BorBtn", "Button", 0, IDCANCEL, 64, 40, 100);
    EXPECT_EQ(FocusRow(Pixels(b), 4, 58, 3, 37), -1);
    SetFocus(b);
    const Framebuffer& f = Pixels(b);
    int row = FocusRow(f, 4, 58, 3, 37);
    ASSERT_GE(row, 0);
    ExpectDottedRow(f, row, 4, 60, 8);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_FOCUS, LRESULT(BST_FOCUS));
    SetFocus(other);
    EXPECT_EQ(FocusRow(Pixels(b), 4, 58, 3, 37), -1);
    EXPECT_GE(FocusRow(Pixels(other), 4, 58, 3, 37), 0);
}

TEST_F(Controls, AButtonClicksOnReleaseInsideOnlyAndTellsItsParentOnce) {
    HWND b = Make("BorBtn", "Go", 0, 7, 60, 30);
    Click(b, 30, 15);
    EXPECT_EQ(Heard(), std::vector<std::string>{ClickOf(b)});
    EXPECT_EQ(GetFocus(), b); // a click takes the focus
    EXPECT_EQ(GetCapture(), nullptr);

    // Dragged out before the release: no click; back in, it is pressed again.
    Commands().clear();
    SendMessage(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 15));
    EXPECT_EQ(GetCapture(), b);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, LRESULT(BST_PUSHED));
    SendMessage(b, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(WORD(-5), 15));
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(Pixels(b).pixel(2, 2), kWhite); // drawn up again
    SendMessage(b, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 10));
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, LRESULT(BST_PUSHED));
    SendMessage(b, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, 10));
    SendMessage(b, WM_LBUTTONUP, 0, MAKELPARAM(70, 10));
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(GetCapture(), nullptr);

    // Space: pressed while held, clicked when let go; BM_CLICK clicks at once.
    SendMessage(b, WM_KEYDOWN, VK_SPACE, 0x00390001);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, LRESULT(BST_PUSHED));
    EXPECT_TRUE(Heard().empty());
    SendMessage(b, WM_KEYUP, VK_SPACE, LPARAM(0xC0390001u));
    SendMessage(b, BM_CLICK, 0, 0);
    EXPECT_EQ(Heard(), (std::vector<std::string>{ClickOf(b), ClickOf(b)}));

    // Space held while the focus leaves: let up without a click.
    Commands().clear();
    HWND other = Make("BorBtn", "Other", 0, 8, 60, 30, 100);
    SetFocus(b);
    SendMessage(b, WM_KEYDOWN, VK_SPACE, 0x00390001);
    SetFocus(other);
    SendMessage(b, WM_KEYUP, VK_SPACE, LPARAM(0xC0390001u));
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(Controls, ADisabledButtonIsGreyAndDoesNotClick) {
    HWND b = Make("BorBtn", "Go", 0, 7, 60, 30);
    EnableWindow(b, FALSE);
    Click(b, 30, 15);
    SendMessage(b, BM_CLICK, 0, 0);
    EXPECT_TRUE(Heard().empty());
    // The frame stays black; the label turns grey with a white relief.
    const Framebuffer& f = Pixels(b);
    EXPECT_EQ(f.pixel(1, 0), kBlack);
    int black = 0, grey = 0, white = 0;
    for (int y = 4; y < 26; ++y)
        for (int x = 4; x < 56; ++x) {
            black += f.pixel(x, y) == kBlack;
            grey += f.pixel(x, y) == kShadow;
            white += f.pixel(x, y) == kWhite;
        }
    EXPECT_EQ(black, 0);
    EXPECT_GT(grey, 8);
    EXPECT_GT(white, 8);
    EnableWindow(b, TRUE);
    Click(b, 30, 15);
    EXPECT_EQ(Heard(), std::vector<std::string>{ClickOf(b)});
}

TEST_F(Controls, CheckBoxesKeepTheirCheckAndTheAutomaticOnesToggleThemselves) {
    HWND autoBox = Make("BorCheck", "&Coordinates", BS_AUTOCHECKBOX, 103, 90, 16);
    HWND plain = Make("BorCheck", "Plain", BS_CHECKBOX, 104, 90, 16, 10, 40);
    EXPECT_EQ(SendMessage(autoBox, BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));
    SendMessage(autoBox, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessage(autoBox, BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
    EXPECT_EQ(SendMessage(autoBox, BM_GETSTATE, 0, 0) & 3, LRESULT(BST_CHECKED));

    Click(autoBox, 5, 8);                 // off
    Space(autoBox);                       // on
    SendMessage(autoBox, BM_CLICK, 0, 0); // off: the mnemonic's way
    EXPECT_EQ(SendMessage(autoBox, BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{ClickOf(autoBox), ClickOf(autoBox), ClickOf(autoBox)}));

    // A plain check box tells its parent and leaves the check to it.
    Commands().clear();
    Click(plain, 5, 8);
    EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));
    EXPECT_EQ(Heard(), std::vector<std::string>{ClickOf(plain)});

    // Released outside: no toggle.
    Commands().clear();
    SendMessage(autoBox, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 8));
    SendMessage(autoBox, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 40));
    SendMessage(autoBox, WM_LBUTTONUP, 0, MAKELPARAM(5, 40));
    EXPECT_EQ(SendMessage(autoBox, BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));
    EXPECT_TRUE(Heard().empty());
}

TEST_F(Controls, ACheckBoxDrawsARecessedWhiteBoxWithItsMarkAndItsLabel) {
    HWND c = Make("BorCheck", "&Signs", BS_AUTOCHECKBOX, 102, 80, 16);
    // The 12-pixel box is centred: rows 2..13. Grey over black top-left, white and face
    // bottom-right, white inside.
    const Framebuffer& off = Pixels(c);
    EXPECT_EQ(off.pixel(0, 2), kShadow);
    EXPECT_EQ(off.pixel(1, 3), kBlack);
    EXPECT_EQ(off.pixel(11, 13), kWhite);
    EXPECT_EQ(off.pixel(10, 12), kFace);
    int inside = 0;
    for (int y = 4; y < 12; ++y)
        for (int x = 2; x < 10; ++x)
            inside += off.pixel(x, y) == kWhite;
    EXPECT_EQ(inside, 64);
    // The label's ink lies right of the box; its mnemonic is underlined.
    int ink = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 14; x < 80; ++x)
            ink += off.pixel(x, y) == kBlack;
    EXPECT_GT(ink, 15);

    SendMessage(c, BM_SETCHECK, BST_CHECKED, 0);
    const Framebuffer& on = Pixels(c);
    int mark = 0;
    for (int y = 4; y < 12; ++y)
        for (int x = 2; x < 10; ++x)
            mark += on.pixel(x, y) == kBlack;
    EXPECT_GE(mark, 18);
    EXPECT_EQ(on.pixel(2, 6), kBlack);  // the mark's short arm
    EXPECT_EQ(on.pixel(9, 4), kBlack);  // and the end of its long one
    EXPECT_EQ(on.pixel(2, 11), kWhite); // the corner under the mark stays white

    // Held down, the box turns grey inside.
    SendMessage(c, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(Pixels(c).pixel(2, 11), kFace);
}

TEST_F(Controls, ShadesAreRecessedOrRaisedPanelsOrDipAndBumpLines) {
    HWND recessed = Make("BorShade", "", 0x8001, -1, 100, 50, 10, 10);
    HWND raised = Make("BorShade", "", 0x8006, -1, 100, 50, 10, 70);
    // Each kind: the pixels at the top-left corner, the bottom-right one and the middle.
    struct Case {
        HWND shade;
        COLORREF topLeft, bottomRight;
        POINT far;
    } cases[] = {
        {recessed, kShadow, kWhite, {99, 49}},
        {raised, kWhite, kShadow, {99, 49}},
        {Make("BorShade", "", 0x2, -1, 100, 2, 10, 130), kShadow, kWhite, {99, 1}},
        {Make("BorShade", "", 0x3, -1, 2, 50, 120, 10), kShadow, kWhite, {1, 49}},
        {Make("BorShade", "", 0x4, -1, 100, 2, 10, 140), kWhite, kShadow, {99, 1}},
        {Make("BorShade", "", 0x5, -1, 2, 50, 130, 10), kWhite, kShadow, {1, 49}},
    };
    for (const Case& c : cases) {
        const Framebuffer& f = Pixels(c.shade);
        const DWORD kind = DWORD(GetWindowLong(c.shade, GWL_STYLE)) & 0xFF;
        EXPECT_EQ(f.pixel(0, 0), c.topLeft) << "kind " << kind;
        EXPECT_EQ(f.pixel(c.far.x, c.far.y), c.bottomRight) << "kind " << kind;
    }
    const Framebuffer& r = Pixels(recessed);
    EXPECT_EQ(r.pixel(50, 0), kShadow) << "the top edge is dark";
    EXPECT_EQ(r.pixel(0, 25), kShadow) << "and the left one";
    EXPECT_EQ(r.pixel(50, 49), kWhite);
    EXPECT_EQ(r.pixel(99, 25), kWhite);
    EXPECT_EQ(r.pixel(50, 25), kFace);

    // A text on the panel shows and takes the mouse there.
    HWND text = Make("BorStatic", "&Day", 0, -1, 40, 13, 20, 20);
    POINT p{25, 25};
    ClientToScreen(parent_, &p);
    EXPECT_EQ(WindowFromPoint(p), text);
    Framebuffer shown = CaptureClientArea(parent_);
    int ink = 0;
    for (int y = 20; y < 33; ++y)
        for (int x = 20; x < 60; ++x)
            ink += shown.pixel(x, y) == kBlack;
    EXPECT_GT(ink, 10) << "the text shows on the panel";
}

TEST_F(Controls, AGroupCaptionIsBoldWithItsMnemonicUnderlined) {
    HWND plain = Make("BorStatic", "&Lines", 0, -1, 70, 16, 10, 10);
    HWND caption = Make("BorShade", "&Lines", 0x8001, -1, 90, 40, 10, 40);
    auto inkOf = [](const Framebuffer& f, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += f.pixel(x, y) == kBlack;
        return n;
    };
    int regular = inkOf(Pixels(plain), 0, 0, 70, 16);
    int bold = inkOf(Pixels(caption), 5, 3, 75, 19);
    EXPECT_GT(bold, regular + regular / 5) << "the caption is drawn bold";
}

// The mnemonic's underline: the one row of the label where a run of ink spans the underlined
// character only.
TEST_F(Controls, StaticTextUnderlinesItsMnemonicAndKeepsItsAlignment) {
    HWND marked = Make("BorStatic", "&Day", 0, -1, 60, 14, 10, 10);
    HWND bare = Make("BorStatic", "Day", 0, -1, 60, 14, 10, 30);
    const Framebuffer& m = Pixels(marked);
    const Framebuffer& b = Pixels(bare);
    int differing = -1, runStart = -1, runEnd = -1;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 60; ++x)
            if (m.pixel(x, y) != b.pixel(x, y)) {
                if (differing < 0)
                    differing = y;
                if (y == differing) {
                    if (runStart < 0)
                        runStart = x;
                    runEnd = x + 1;
                }
            }
    ASSERT_GE(differing, 0) << "no underline";
    EXPECT_GE(runEnd - runStart, 5) << "the underline spans the D";
    EXPECT_LT(runEnd, 12) << "and only the D";
    for (int x = runStart; x < runEnd; ++x)
        EXPECT_EQ(m.pixel(x, differing), kBlack);

    // "&&" is one ampersand; SS_NOPREFIX shows the '&' itself. Both draw the same ink.
    HWND doubled = Make("BorStatic", "a&&b", 0, -1, 60, 14, 10, 50);
    HWND noPrefix = Make("BorStatic", "a&b", SS_NOPREFIX, -1, 60, 14, 10, 70);
    const Framebuffer& d = Pixels(doubled);
    const Framebuffer& n = Pixels(noPrefix);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(d.pixel(x, y), n.pixel(x, y)) << x << "," << y;

    // Centred text has as much face on its left as on its right.
    HWND centred = Make("BorStatic", "centred", SS_CENTER, -1, 100, 14, 10, 90);
    const Framebuffer& c = Pixels(centred);
    int left = 100, right = -1;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 100; ++x)
            if (c.pixel(x, y) == kBlack) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_LE(std::abs(left - (99 - right)), 2) << left << " " << right;
    EXPECT_EQ(c.pixel(0, 0), kFace);
}

TEST_F(Controls, TheDialogFaceIsGreyAndChiselledAndColoursTheStandardControls) {
    HWND dialog = CreateWindow("BorDlg", "Show", WS_POPUP | WS_VISIBLE, 50, 50, 120, 80, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    InvalidateRect(dialog, nullptr, TRUE);
    const Framebuffer& f = Pixels(dialog);
    EXPECT_EQ(f.pixel(0, 0), kWhite);
    EXPECT_EQ(f.pixel(0, 78), kWhite);
    EXPECT_EQ(f.pixel(119, 79), kShadow);
    EXPECT_EQ(f.pixel(60, 40), kFace);

    HDC dc = GetDC(dialog);
    LRESULT brush = SendMessage(dialog, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc),
                                MAKELPARAM(0, CTLCOLOR_STATIC));
    EXPECT_NE(brush, 0);
    EXPECT_EQ(GetBkColor(dc), RGB(192, 192, 192));
    ReleaseDC(dialog, dc);
}

} // namespace
