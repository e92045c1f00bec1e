// Input as the host reports it: mouse routing and capture, double clicks, keys, characters and
// accelerators by virtual key and by character code.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/user/resource_text.h"
#include "platform/user/window_host.h"
#include "tests/platform/wm_recorder.h"

namespace {

// Checks how input that the host reports becomes messages for windows. A test feeds the Host
// functions with screen positions, keys or modifiers, then either drains the queue with Taken()
// and examines the messages, or asks the Recorder what the window procedures received. The window
// manager and the Recorder are shared by all tests, so the fixture resets both before each test.
// Further tests cover the text form of accelerator tables and the names of virtual keys.
class WindowInput : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowManagerForTesting();
        Recorder::Get().Clear();
        Recorder::Get().handler = nullptr;
        Recorder::Register("PLAIN");
        Recorder::Register("DOUBLE", CS_DBLCLKS);
        // Window a covers x 0 to 99 and b covers 200 to 299, which leaves a gap from 100 to 199
        // with no window. The tests rely on this layout: a's client coordinates equal screen
        // coordinates, and b's are the screen x minus 200.
        a = CreateWindow("PLAIN", "a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                         nullptr, nullptr);
        b = CreateWindow("PLAIN", "b", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, nullptr, nullptr,
                         nullptr, nullptr);
        DispatchPendingMessages();
        // Cleared only after the dispatch, because dispatching the creation messages is itself
        // recorded.
        Recorder::Get().Clear();
    }
    void TearDown() override { ResetWindowManagerForTesting(); }

    // The messages the host's input turned into, as the loop takes them.
    std::vector<MSG> Taken() {
        std::vector<MSG> out;
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message != WM_PAINT)
                out.push_back(m);
            // Paint messages are left out of the result but still dispatched. WM_PAINT keeps
            // coming while a window has an invalid area, so without the dispatch this loop would
            // not end.
            DispatchMessage(&m);
        }
        return out;
    }

    HWND a = nullptr, b = nullptr;
};

TEST_F(WindowInput, TheWindowThatLosesTheCaptureIsTold) {
    // Taken by another window, released, and gone with a disabled, hidden or destroyed window:
    // each time the window that had it hears who has it now.
    auto lost = [] {
        // Pairs each window that lost the capture with the lParam it was sent, then clears the
        // Recorder, so that each call reports just what happened since the one before.
        std::vector<std::pair<HWND, LPARAM>> out;
        for (const Received& r : Recorder::Get().Of(WM_CAPTURECHANGED))
            out.push_back({r.hwnd, r.lParam});
        Recorder::Get().Clear();
        return out;
    };
    using Lost = std::vector<std::pair<HWND, LPARAM>>;
    SetCapture(a);
    SetCapture(a);
    EXPECT_EQ(lost(), Lost{}) << "taking it again changes nothing";
    SetCapture(b);
    // The lParam is the handle of the window that now has the capture; it is 0 when the capture
    // was released and nobody has it.
    EXPECT_EQ(lost(), (Lost{{a, LPARAM(reinterpret_cast<std::uintptr_t>(b))}}));
    ReleaseCapture();
    EXPECT_EQ(lost(), (Lost{{b, 0}}));
    ReleaseCapture();
    EXPECT_EQ(lost(), Lost{}) << "nobody had it";
    SetCapture(a);
    Recorder::Get().Clear();
    EnableWindow(a, FALSE);
    EXPECT_EQ(lost(), (Lost{{a, 0}}));
    EnableWindow(a, TRUE);
    SetCapture(b);
    Recorder::Get().Clear();
    // After this the handle in b serves only as a value to compare with.
    DestroyWindow(b);
    EXPECT_EQ(lost(), (Lost{{b, 0}}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowInput, MouseMessagesCarryClientCoordinatesOfTheWindowUnderTheMouse) {
    // b starts at screen x 200, so 230,40 on the screen becomes 30,40 in the client area.
    HostMouse(b, WM_LBUTTONDOWN, POINT{230, 40}, MK_LBUTTON);
    auto got = Taken();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, b);
    EXPECT_EQ(got[0].message, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 30);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 40);
    EXPECT_EQ(got[0].wParam & MK_LBUTTON, MK_LBUTTON);
}

TEST_F(WindowInput, TheCaptureWindowGetsEveryMouseMessageAlsoOutsideIt) {
    EXPECT_EQ(SetCapture(a), nullptr);
    HostMouse(b, WM_MOUSEMOVE, POINT{250, 10}, 0);
    HostMouse(b, WM_RBUTTONUP, POINT{250, 10}, 0);
    // A move over b's caption also goes to the capture window, and as an ordinary mouse message:
    // the loop below finds no WM_NCMOUSEMOVE among the three.
    HostNonClientMouseMove(b, HTCAPTION, POINT{250, -5});
    auto got = Taken();
    ASSERT_EQ(got.size(), 3u);
    for (auto& m : got) {
        EXPECT_EQ(m.hwnd, a);
        EXPECT_EQ(m.message == WM_NCMOUSEMOVE, false);
    }
    EXPECT_EQ(GET_X_LPARAM(got[1].lParam), 250);
    EXPECT_EQ(GET_Y_LPARAM(got[2].lParam), -5); // negative coordinates stay signed
    ReleaseCapture();
    HostMouse(b, WM_RBUTTONUP, POINT{250, 10}, 0);
    got = Taken();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, b);
    // Without a capture, a drag that Qt still reports to `a` belongs to the window under it.
    HostMouse(a, WM_MOUSEMOVE, POINT{260, 20}, MK_LBUTTON);
    // x 150 lies in the gap between a and b, so this report produces no message and only the one
    // at 260 is taken, with client x 260 - 200 = 60.
    HostMouse(a, WM_MOUSEMOVE, POINT{150, 20}, MK_LBUTTON); // over no window at all
    got = Taken();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, b);
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 60);
}

TEST_F(WindowInput, ADisabledWindowAndItsChildrenTakeNoMouse) {
    // The child covers 10 to 59 in both directions, so 20,20 hits the child and 80,80 hits a
    // itself.
    HWND child = CreateWindow("PLAIN", "child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, a, nullptr,
                              nullptr, nullptr);
    DispatchPendingMessages();
    EnableWindow(a, FALSE);
    // Drains whatever creating and disabling left in the queue, so that the empty result below
    // speaks of the mouse alone.
    Taken();
    // The child itself is still enabled; its disabled parent is enough to keep the click from it.
    HostMouse(child, WM_LBUTTONDOWN, POINT{20, 20}, MK_LBUTTON);
    HostMouse(a, WM_LBUTTONDOWN, POINT{80, 80}, MK_LBUTTON);
    EXPECT_TRUE(Taken().empty());
    EnableWindow(a, TRUE);
    HostMouse(child, WM_LBUTTONDOWN, POINT{20, 20}, MK_LBUTTON);
    auto got = Taken();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, child);
    // A click made before the window was disabled but not yet taken (a second click on a button
    // that opens a modal dialog, still queued when the dialog disabled the window) is not
    // delivered either.
    HostMouse(child, WM_LBUTTONDOWN, POINT{20, 20}, MK_LBUTTON);
    HostNonClientMouse(a, WM_NCLBUTTONDOWN, HTCAPTION, POINT{80, 2});
    // Both clicks were queued while a was enabled, so the empty result shows that the check is
    // made again when messages are taken, for client and non-client clicks alike.
    EnableWindow(a, FALSE);
    EXPECT_TRUE(Taken().empty());
}

TEST_F(WindowInput, DoubleClicksArriveOnlyForClassesThatAskForThem) {
    struct Case {
        const char* cls;
        UINT second;
    };
    // The host reports the same down, up, double click, up for both classes. Without CS_DBLCLKS
    // the double click arrives as a second WM_LBUTTONDOWN, so no press is lost.
    for (Case c : {Case{"DOUBLE", WM_LBUTTONDBLCLK}, Case{"PLAIN", WM_LBUTTONDOWN}}) {
        HWND h = CreateWindow(c.cls, "", WS_POPUP | WS_VISIBLE, 400, 0, 50, 50, nullptr, nullptr,
                              nullptr, nullptr);
        Taken();
        HostMouse(h, WM_LBUTTONDOWN, POINT{410, 10}, MK_LBUTTON);
        HostMouse(h, WM_LBUTTONUP, POINT{410, 10}, 0);
        HostMouse(h, WM_LBUTTONDBLCLK, POINT{410, 10}, MK_LBUTTON);
        HostMouse(h, WM_LBUTTONUP, POINT{410, 10}, 0);
        std::vector<UINT> kinds;
        for (auto& m : Taken())
            kinds.push_back(m.message);
        EXPECT_EQ(kinds, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, c.second, WM_LBUTTONUP}))
            << c.cls;
        // Both cases put their window at the same place, so the first has to go before the second
        // is made.
        DestroyWindow(h);
    }
}

TEST_F(WindowInput, MovesOverTheFrameAreNonClientMessagesInScreenCoordinates) {
    HostNonClientMouseMove(a, HTMENU, POINT{40, 3});
    auto got = Taken();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, UINT(WM_NCMOUSEMOVE));
    // A non-client message carries the hit-test code in wParam, where a client message has the
    // button flags.
    EXPECT_EQ(int(got[0].wParam), HTMENU);
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 40);
}

TEST_F(WindowInput, KeysGoToTheFocusWindowAndModifiersShowInTheKeyState) {
    SetFocus(b);
    HostModifiers(true, false, false);
    // The host names a as the window with the key, but b has the focus and gets the message.
    HostKey(a, true, VK_ADD, '+', false);
    EXPECT_NE(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
    auto got = Taken();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, b);
    EXPECT_EQ(got[0].message, UINT(WM_KEYDOWN));
    EXPECT_EQ(got[0].wParam, WPARAM(VK_ADD));
    HostModifiers(false, false, true);
    HostKey(a, true, 'X', 'x', false);
    got = Taken();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, UINT(WM_SYSKEYDOWN)); // with Alt held
    // Bit 29 of a key message's lParam says that Alt was down.
    EXPECT_NE(got[0].lParam & (1 << 29), 0);
}

// The main window's accelerator table, written in the resource's text form.
const char kAccelerators[] = R"(# the main window's accelerators
KEY  VK_SPACE          111
CHAR 3                 115
KEY  VK_SPACE          114  CONTROL
CHAR ^H                113
CHAR 12                112
CHAR 4                 106
CHAR 20                107
CHAR 18                108
CHAR ^I                110
CHAR 19                105
KEY  VK_F1             103
CHAR "x"               24340  ALT
)";

TEST_F(WindowInput, AcceleratorsFireByVirtualKeyWithExactModifiersAndByCharacterCode) {
    std::vector<ACCEL> entries;
    std::string error;
    // The size leaves out the string's terminating zero, which is not part of the text.
    ASSERT_TRUE(ParseAcceleratorText(kAccelerators, sizeof kAccelerators - 1, entries, &error))
        << error;
    ASSERT_EQ(entries.size(), 12u);
    HACCEL table = CreateAcceleratorTable(entries.data(), int(entries.size()));
    SetFocus(a);
    // A character of -1 means the host gives none with the key, so Ctrl+S must match through its
    // control code: 'S' is 83, and 83 - 64 = 19 is the CHAR 19 entry, command 105. Backspace and
    // Ctrl+H both give 8 and so share command 113. Shift+Space fires nothing, since a KEY entry
    // needs exactly its own modifiers.
    struct Case {
        const char* what;
        bool shift, control, alt;
        int vk;
        int character;
        int command; // 0: none
    } cases[] = {
        {"Space", false, false, false, VK_SPACE, ' ', 111},
        {"Ctrl+Space", false, true, false, VK_SPACE, -1, 114},
        {"Shift+Space", true, false, false, VK_SPACE, ' ', 0},
        {"Backspace", false, false, false, VK_BACK, -1, 113},
        {"Ctrl+H", false, true, false, 'H', -1, 113},
        {"Tab", false, false, false, VK_TAB, -1, 110},
        {"Ctrl+C", false, true, false, 'C', -1, 115},
        {"Ctrl+S", false, true, false, 'S', -1, 105},
        {"F1", false, false, false, VK_F1, -1, 103},
        {"Alt+X", false, false, true, 'X', 'x', 24340},
        {"x", false, false, false, 'X', 'x', 0},
        {"Ctrl+Q", false, true, false, 'Q', -1, 0},
    };
    for (const Case& c : cases) {
        Recorder::Get().Clear();
        HostModifiers(c.shift, c.control, c.alt);
        HostKey(a, true, c.vk, c.character, false);
        HostKey(a, false, c.vk, -1, false);
        // The modifiers are up again before the loop takes the keys, so a match has to use their
        // state at the time of the key press.
        HostModifiers(false, false, false);
        // The application's loop: accelerators first, then translation and dispatch.
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            // A nonzero result means the message was used up as a command; translating or
            // dispatching it as well would also give the window the plain key.
            if (!TranslateAccelerator(a, table, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
        auto commands = Recorder::Get().Of(WM_COMMAND);
        if (c.command == 0) {
            EXPECT_TRUE(commands.empty()) << c.what;
        } else {
            // The key was reported both down and up, yet there must be just one command.
            ASSERT_EQ(commands.size(), 1u) << c.what;
            EXPECT_EQ(commands[0].wParam, WPARAM(c.command)) << c.what;
            // A 1 in the high word of lParam marks a command that came from an accelerator.
            EXPECT_EQ(HIWORD(DWORD(commands[0].lParam)), 1) << c.what;
        }
    }
}

TEST_F(WindowInput, TranslationGivesTheCharacterOfTheKeyWithItsModifiers) {
    // Ctrl with a letter gives the letter's place in the alphabet, so A gives 1 and Z gives 26.
    struct Case {
        int vk;
        bool shift, control;
        int character; // -1: no WM_CHAR
    } cases[] = {
        {'A', false, false, 'a'},      {'A', true, false, 'A'},       {'A', false, true, 1},
        {'Z', false, true, 26},        {VK_BACK, false, false, 8},    {VK_TAB, false, false, 9},
        {VK_RETURN, false, false, 13}, {VK_ESCAPE, false, false, 27}, {'1', true, false, '!'},
        {VK_ADD, false, false, '+'},   {VK_LEFT, false, false, -1},   {VK_F1, false, false, -1},
    };
    for (const auto& c : cases) {
        // Both modifiers are set for each case, so none is left over from the case before.
        SetKeyStateForTesting(VK_SHIFT, c.shift);
        SetKeyStateForTesting(VK_CONTROL, c.control);
        MSG key;
        key.hwnd = a;
        key.message = WM_KEYDOWN;
        key.wParam = WPARAM(c.vk);
        // The result tells whether a character was posted. It waits in the queue as WM_CHAR and is
        // removed below, which leaves the queue empty for the next case.
        EXPECT_EQ(TranslateMessage(&key) != 0, c.character >= 0) << c.vk;
        MSG m;
        if (c.character >= 0) {
            ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
            EXPECT_EQ(m.message, UINT(WM_CHAR));
            EXPECT_EQ(int(m.wParam), c.character) << c.vk;
        }
    }
}

TEST_F(WindowInput, AcceleratorTextFaultsNameTheirLine) {
    // Comment lines count towards the line number, as the second case shows. A command id has to
    // fit 16 bits, so 70000 is refused.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"KEY VK_NOPE 5\n", "line 1: unknown virtual key VK_NOPE"},
        {"# ok\nCHAR 3\n", "line 2: CHAR needs a key and a command id"},
        {"CHAR ^C 115 CONTROL\n", "line 1: unknown option CONTROL"},
        {"KEY VK_F1 70000\n", "line 1: the command id must be a number 0..65535"},
        {"PRESS VK_F1 1\n", "line 1: expected KEY or CHAR, found PRESS"},
    };
    for (const auto& c : cases) {
        std::vector<ACCEL> out;
        std::string error;
        EXPECT_FALSE(ParseAcceleratorText(c.text, std::strlen(c.text), out, &error));
        // Finding the expected text at position 0 makes this a prefix test; the message may go on
        // after it.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

TEST_F(WindowInput, AcceleratorKeysAreNamedByTheirVirtualKeyNames) {
    // Names match in either case, and a single letter or digit stands for its own key. VK_F24 is
    // VK_F1 + 23 = 112 + 23 = 135, and the number 0x70 is 112, VK_F1 again. The answer is -1 for
    // an unknown or empty name, a number above 255, and a function key past 24 or written with a
    // leading zero.
    struct Case {
        const char* name;
        int vk;
    } cases[] = {
        {"VK_ADD", 107},
        {"vk_subtract", 109},
        {"VK_SPACE", VK_SPACE},
        {"VK_F1", VK_F1},
        {"VK_F24", VK_F1 + 23},
        {"VK_NUMPAD7", VK_NUMPAD0 + 7},
        {"x", 'X'},
        {"7", '7'},
        {"VK_OEM_PLUS", VK_OEM_PLUS},
        {"0x70", VK_F1},
        {"VK_F25", -1},
        {"VK_F01", -1},
        {"VK_NOPE", -1},
        {"256", -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromName(c.name), c.vk) << c.name;
}

} // namespace
