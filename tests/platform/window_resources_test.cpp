// Menus and accelerators from resources, check marks, scroll bars, cursors, message boxes,
// and window geometry agreeing with the system metrics.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/kernel/resource_table.h"
#include "platform/user/resource_text.h"
#include "platform/user/window_host.h"
#include "tests/platform/wm_recorder.h"

namespace {

// The main window's menu, written in the resource's text form.
const char kMenu[] = R"(# the main window's menu
POPUP "&File"
    ITEM "E&xit\tAlt-X"                 24340
END
POPUP "&Options"
    ITEM "&Show ...\tCtrl+S"            105
    SEPARATOR
    ITEM "&Cursor position\tCtrl+C"     115
END
POPUP "&Set"
    ITEM "&Date ...\tCtrl+D"            106
    ITEM "&Time ...\tCtrl+T"            107
END
POPUP "&Help" HELP
    ITEM "&Index\tF1"                   103
    SEPARATOR
    ITEM "&About"                       104
END
)";
const char kAccel[] = "KEY VK_F1 103\nCHAR ^H 113\n";

const char kScope[] = "/* XPM */\nstatic char *scope[] = {\n\"3 3 2 1 1 2\",\n\"x c #FFFFFF\",\n"
                      "\". c None\",\n\".x.\",\n\"xxx\",\n\".x.\"};\n";

const EmbeddedResource kResources[] = {
    {nullptr, 1, "SCOPE", 0, reinterpret_cast<const unsigned char*>(kScope), sizeof kScope - 1},
    {nullptr, 4, "TESTMENU", 0, reinterpret_cast<const unsigned char*>(kMenu), sizeof kMenu - 1},
    {nullptr, 9, "TESTACCEL", 0, reinterpret_cast<const unsigned char*>(kAccel), sizeof kAccel - 1},
    {nullptr, 4, "BADMENU", 0, reinterpret_cast<const unsigned char*>("POPUP \"&File\"\n"), 14},
};
const bool kRegistered = RegisterEmbeddedResources(nullptr, kResources, 4);

class WindowResources : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kRegistered);
        ResetWindowManagerForTesting();
        Recorder::Get().Clear();
        Recorder::Get().handler = nullptr;
        Recorder::Register("MENUED", CS_HREDRAW | CS_VREDRAW, nullptr, "TESTMENU");
        Recorder::Register("PLAIN");
        Recorder::Register("WHITE", CS_HREDRAW | CS_VREDRAW,
                           static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override { ResetWindowManagerForTesting(); }
};

TEST_F(WindowResources, AMenuResourceGivesPopupsItemsSeparatorsAndARightEndPopup) {
    HMENU bar = LoadMenu(GetProgramInstance(), "testmenu");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 4);
    char text[64];
    GetMenuString(bar, 3, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Help");
    EXPECT_TRUE(HostMenuItemAt(bar, 3).flags & MF_HELP);
    EXPECT_FALSE(HostMenuItemAt(bar, 2).flags & MF_HELP);
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION) >> 8, 3u); // a popup: its item count
    HMENU options = GetSubMenu(bar, 1);
    ASSERT_EQ(GetMenuItemCount(options), 3);
    EXPECT_EQ(GetMenuItemID(options, 0), 105u);
    EXPECT_TRUE(GetMenuState(options, 1, MF_BYPOSITION) & MF_SEPARATOR);
    GetMenuString(bar, 115, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Cursor position\tCtrl+C");
    GetMenuString(bar, 24340, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "E&xit\tAlt-X");
    DestroyMenu(bar);
}

TEST_F(WindowResources, CheckMarksAnswerTheirPreviousState) {
    HWND h = CreateWindow("MENUED", "m", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                          nullptr, nullptr);
    HMENU menu = GetMenu(h);
    ASSERT_NE(menu, nullptr); // the class menu
    EXPECT_EQ(CheckMenuItem(menu, 115, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_TRUE(GetMenuState(menu, 115, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 115, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_FALSE(GetMenuState(menu, 115, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 999, MF_BYCOMMAND | MF_CHECKED), DWORD(-1));
}

TEST_F(WindowResources, AChosenMenuItemArrivesAsAQueuedCommand) {
    HWND h = CreateWindow("MENUED", "m", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                          nullptr, nullptr);
    HostMenuCommand(h, 106);
    EXPECT_TRUE(Recorder::Get().Of(WM_COMMAND).empty());
    DispatchPendingMessages();
    auto commands = Recorder::Get().Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 106u);
    EXPECT_EQ(commands[0].lParam, 0);
    // A grayed item issues nothing.
    EnableMenuItem(GetMenu(h), 106, MF_BYCOMMAND | MF_GRAYED);
    HostMenuCommand(h, 106);
    DispatchPendingMessages();
    EXPECT_EQ(Recorder::Get().Of(WM_COMMAND).size(), 1u);
}

TEST_F(WindowResources, AcceleratorsLoadFromTheirResource) {
    HACCEL table = LoadAccelerators(GetProgramInstance(), "TESTACCEL");
    ASSERT_NE(table, nullptr);
    ACCEL entries[4];
    ASSERT_EQ(CopyAcceleratorTable(table, entries, 4), 2);
    EXPECT_EQ(entries[0].fVirt, FVIRTKEY);
    EXPECT_EQ(entries[0].key, WORD(VK_F1));
    EXPECT_EQ(entries[1].fVirt, 0);
    EXPECT_EQ(entries[1].key, 8);
    EXPECT_EQ(entries[1].cmd, 113);
    EXPECT_EQ(LoadAccelerators(GetProgramInstance(), "NOSUCH"), nullptr);
}

TEST_F(WindowResources, MenuTextFaultsNameTheirLine) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"POPUP \"&File\"\n", "a POPUP has no END"},
        {"POPUP \"&File\"\n  ITEM \"E&xit\"\nEND\n",
         "line 2: ITEM needs a quoted text and a command id"},
        {"END\n", "line 1: END without POPUP"},
        {"POPUP \"&File\n", "line 1: a text has no closing quote"},
        {"MENUITEM \"x\" 1\n", "line 1: expected POPUP, ITEM, SEPARATOR or END"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(ParseMenuText(c.text, std::strlen(c.text), &error), nullptr);
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
    EXPECT_EQ(LoadMenu(GetProgramInstance(), "BADMENU"), nullptr);
}

TEST_F(WindowResources, TheFrameMenuAndScrollBarsAreWhatTheMetricsSay) {
    HWND h = CreateWindow("MENUED", "m", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 30, 40, 400,
                          300, nullptr, nullptr, nullptr, nullptr);
    RECT w, c;
    GetWindowRect(h, &w);
    GetClientRect(h, &c);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    EXPECT_EQ(w.left, 30);
    EXPECT_EQ(w.bottom - w.top, 300);
    EXPECT_EQ(origin.y, w.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) +
                            GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(origin.x, w.left + GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(origin.x + c.right,
              w.right - GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXHTHUMB));
    EXPECT_EQ(origin.y + c.bottom,
              w.bottom - GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYHSCROLL));
    POINT back = origin;
    ScreenToClient(h, &back);
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);
}

TEST_F(WindowResources, AChildWithABorderHasItsClientInsideAOnePixelBlackFrame) {
    HWND parent = CreateWindow("WHITE", "p", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr,
                               nullptr, nullptr);
    HWND child = CreateWindow("WHITE", "", WS_CHILD | WS_VISIBLE | WS_BORDER, -1, -1, 50, 32,
                              parent, nullptr, nullptr, nullptr);
    DispatchPendingMessages();
    RECT c, w;
    GetClientRect(child, &c);
    EXPECT_EQ(c.right, 48);
    EXPECT_EQ(c.bottom, 30);
    GetWindowRect(child, &w);
    EXPECT_EQ(w.left, -1);
    POINT o{0, 0};
    ClientToScreen(child, &o);
    EXPECT_EQ(o.x, 0);
    EXPECT_EQ(o.y, 0);
    Framebuffer shown = CaptureClientArea(parent);
    // The bottom border lies on the parent's row 30; the left, top and right ones are off it.
    EXPECT_EQ(shown.pixel(10, 30), 0x000000u);
    EXPECT_EQ(shown.pixel(10, 29), 0xFFFFFFu); // the white class background of the child
    EXPECT_EQ(shown.pixel(48, 10), 0x000000u);
    EXPECT_EQ(shown.pixel(49, 10), 0xFFFFFFu); // the parent's own white background
}

TEST_F(WindowResources, AnOwnedPopupIsNotPartOfItsOwnersClientArea) {
    Recorder::Register("BLACK", CS_HREDRAW | CS_VREDRAW,
                       static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HWND owner = CreateWindow("WHITE", "o", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr,
                              nullptr, nullptr);
    // A dialog is made so: a popup with its owner as the parent.
    HWND popup = CreateWindow("BLACK", "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 32, owner, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    DispatchPendingMessages();
    Framebuffer shown = CaptureClientArea(owner);
    EXPECT_EQ(shown.pixel(20, 20), 0xFFFFFFu);
    EXPECT_EQ(CaptureClientArea(popup).pixel(5, 5), 0x000000u);
}

TEST_F(WindowResources, ScrollPositionsStayInTheirRangeAndScrollCodesCarryASignedPosition) {
    HWND h = CreateWindow("PLAIN", "s", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 0, 0, 300,
                          200, nullptr, nullptr, nullptr, nullptr);
    SetScrollRange(h, SB_VERT, -89, 89, FALSE);
    EXPECT_EQ(SetScrollPos(h, SB_VERT, -55, TRUE), 0);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), -55);
    EXPECT_EQ(SetScrollPos(h, SB_VERT, 200, TRUE), -55);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 89);
    int lo, hi;
    GetScrollRange(h, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, -89);
    EXPECT_EQ(hi, 89);
    HostScroll(h, SB_VERT, SB_THUMBPOSITION, -60);
    auto got = Recorder::Get().Of(WM_VSCROLL);
    ASSERT_EQ(got.size(), 1u); // sent, not queued
    EXPECT_EQ(got[0].wParam, SB_THUMBPOSITION);
    EXPECT_EQ(std::int16_t(LOWORD(DWORD(got[0].lParam))), -60);
}

TEST_F(WindowResources, SetCursorAnswersThePreviousCursor) {
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(arrow, wait);
    EXPECT_EQ(LoadCursor(nullptr, IDC_WAIT), wait);
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(SetCursor(arrow), wait);
    EXPECT_EQ(LoadCursor(GetProgramInstance(), "NOSUCHCURSOR"), nullptr);
    HCURSOR scope = LoadCursor(GetProgramInstance(), "scope");
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(LoadCursor(GetProgramInstance(), "SCOPE"), scope);
    const Framebuffer* pixels = nullptr;
    const std::vector<unsigned char>* opaque = nullptr;
    int hx = 0, hy = 0, system = -1;
    ASSERT_TRUE(HostCursorPicture(scope, &pixels, &opaque, &hx, &hy, &system));
    EXPECT_EQ(pixels->width(), 3);
    EXPECT_EQ(hx, 1);
    EXPECT_EQ(hy, 2);
    EXPECT_EQ((*opaque)[0], 0);
    EXPECT_EQ((*opaque)[1], 1);
}

TEST_F(WindowResources, MessageBoxesCanBeAnsweredAndAreRecorded) {
    SetMessageBoxAnswerForTesting([](const MessageBoxRequest& r) {
        return (r.type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    });
    HWND owner = CreateWindow("PLAIN", "o", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr);
    EXPECT_EQ(MessageBox(owner, "Do you wish to quit?", "Noxtel Install", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Done", "Cap", MB_OK | MB_ICONASTERISK), IDOK);
    auto requests = TakeMessageBoxRequestsForTesting();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].owner, owner);
    EXPECT_EQ(requests[0].text, "Do you wish to quit?");
    EXPECT_EQ(requests[0].caption, "Noxtel Install");
    EXPECT_EQ(requests[1].type, MB_OK | MB_ICONASTERISK);
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBeep(0);
    EXPECT_EQ(TakeBeepsForTesting(), (std::vector<UINT>{MB_ICONEXCLAMATION, 0}));
}

TEST_F(WindowResources, TheDisplaySizeCanBeSetForBothQueries) {
    SetDisplaySize(1024, 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    HWND h = CreateWindow("PLAIN", "d", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HDC dc = GetDC(h);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
    SetDisplaySize(0, 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 640);
    ReleaseDC(h, dc);
}

} // namespace
