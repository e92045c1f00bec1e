// The dialog manager without a window host: dialogs made from templates in dialog units, the
// modal loop, the default frame, the standard controls, and the class library's dialog type
// with its transfer block.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/classlib/application.h"
#include "platform/classlib/dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user_testing.h"
#include "platform/user/window_host.h"
#include "tests/platform/data/dialogs/form_ids.h"
#include "tests/support/dialog_controls.h"

namespace {

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class DialogManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        ResetWindowManagerForTesting();
        test_controls::Register();
        WNDCLASS wc{};
        wc.lpfnWndProc = &OwnerProc;
        wc.lpszClassName = "Owner";
        RegisterClass(&wc);
        owner_ = CreateWindow("Owner", "owner", WS_OVERLAPPED | WS_VISIBLE, 30, 40, 400, 300,
                              nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner_, nullptr);
    }
    void TearDown() override {
        SetDialogAnswerForTesting(nullptr);
        ResetWindowManagerForTesting();
    }
    // Runs FORM modally with `answer`.
    int RunForm(std::function<void(HWND)> answer) {
        SetDialogAnswerForTesting(std::move(answer));
        int r = DialogBox(nullptr, "FORM", owner_, nullptr);
        SetDialogAnswerForTesting(nullptr);
        return r;
    }
    static void Key(HWND dialog, int vk, bool shift = false) {
        HostModifiers(shift, false, false);
        HostKey(dialog, true, vk, -1, false);
        HostKey(dialog, false, vk, -1, false);
        HostModifiers(false, false, false);
        PumpDialogForTesting(dialog);
    }
    HWND owner_ = nullptr;
};

// The base units of the template's font, measured here on their own.
void FontUnits(int* bx, int* by) {
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                            VARIABLE_PITCH | FF_SWISS, "Helv");
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font);
    SIZE size;
    GetTextExtentPoint(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &size);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    *bx = (size.cx / 26 + 1) / 2;
    *by = tm.tmHeight;
    DeleteDC(dc);
    DeleteObject(font);
}

int Scale(int units, int base, int divisor) {
    return (units * base + divisor / 2) / divisor;
}

TEST_F(DialogManagerTest, GeometryFollowsTheDialogUnitsOfTheTemplatesFont) {
    int bx, by;
    FontUnits(&bx, &by);
    ASSERT_GE(bx, 5);
    ASSERT_LE(bx, 8);
    ASSERT_GE(by, 12);
    ASSERT_LE(by, 15);
    HWND dialog = CreateDialog(nullptr, "FORM", owner_, nullptr);
    ASSERT_NE(dialog, nullptr);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, Scale(120, bx, 4));
    EXPECT_EQ(client.bottom, Scale(80, by, 8));
    // Placed in the owner's client coordinates.
    POINT origin{0, 0}, ownerOrigin{0, 0};
    ClientToScreen(dialog, &origin);
    ClientToScreen(owner_, &ownerOrigin);
    EXPECT_EQ(origin.x - ownerOrigin.x, Scale(20, bx, 4));
    EXPECT_EQ(origin.y - ownerOrigin.y, Scale(10, by, 8));
    // A control at (36, 20), 40 x 12.
    RECT r;
    GetWindowRect(GetDlgItem(dialog, IDC_FORM_OTHER), &r);
    EXPECT_EQ(r.left - origin.x, Scale(36, bx, 4));
    EXPECT_EQ(r.top - origin.y, Scale(20, by, 8));
    EXPECT_EQ(r.right - r.left, Scale(40, bx, 4));
    EXPECT_EQ(r.bottom - r.top, Scale(12, by, 8));
    RECT units{4, 8, 40, 16};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    EXPECT_EQ(units.left, bx);
    EXPECT_EQ(units.top, by);
    // The controls draw with the template's font; the class is matched whatever its case.
    EXPECT_NE(SendDlgItemMessage(dialog, IDC_FORM_NAME, WM_GETFONT, 0, 0), 0);
    EXPECT_EQ(HostWindowClass(dialog), "BorDlg");
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, AnIconControlTakesItsPicturesSize) {
    HWND dialog = CreateDialog(nullptr, "FORM", owner_, nullptr);
    ASSERT_NE(dialog, nullptr);
    HWND icon = nullptr;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if ((GetWindowLong(c, GWL_STYLE) & 0xF) == SS_ICON && HostWindowClass(c) == "STATIC")
            icon = c;
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(SendMessage(icon, STM_GETICON, 0, 0), 0);
    RECT r;
    GetWindowRect(icon, &r);
    EXPECT_EQ(r.right - r.left, 3); // sun.xpm is 3 x 2
    EXPECT_EQ(r.bottom - r.top, 2);
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, APanelLiesUnderTheControlsItHolds) {
    HWND dialog = CreateDialog(nullptr, "FORM", owner_, nullptr);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    std::vector<HWND> order = HostChildStacking(dialog);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(HostWindowClass(order.front()), "BorShade");
    // What the mouse finds over the first field is the field, not the panel under it.
    RECT r;
    GetWindowRect(GetDlgItem(dialog, IDC_FORM_NAME), &r);
    EXPECT_EQ(WindowFromPoint(POINT{r.left + 2, r.top + 2}), GetDlgItem(dialog, IDC_FORM_NAME));
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, ModalDialogDisablesItsOwnerAndAnswersTheButton) {
    bool ownerEnabled = true;
    int focusInside = 0;
    EXPECT_EQ(RunForm([&](HWND dialog) {
                  ownerEnabled = IsWindowEnabled(owner_);
                  focusInside = GetDlgCtrlID(GetFocus());
                  SendDlgItemMessage(dialog, IDCANCEL, BM_CLICK, 0, 0);
              }),
              IDCANCEL);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(focusInside, IDC_FORM_NAME) << "the first field takes the focus";
    EXPECT_EQ(RunForm([](HWND dialog) { SendDlgItemMessage(dialog, IDOK, BM_CLICK, 0, 0); }), IDOK);
    EXPECT_EQ(GetFocus(), owner_);
}

TEST_F(DialogManagerTest, ADialogLeftOpenByTheAnswerIsCancelledAndNamed) {
    EXPECT_EQ(RunForm([](HWND) {}), IDCANCEL);
    EXPECT_EQ(TakeUnansweredDialogsForTesting(), std::vector<std::string>{"FORM"});
}

TEST_F(DialogManagerTest, QuittingWhileADialogRunsCancelsItAndKeepsTheQuit) {
    EXPECT_EQ(RunForm([](HWND) { PostQuitMessage(3); }), IDCANCEL);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(DialogManagerTest, AMissingClassFailsCleanly) {
    const std::size_t before = HostChildStacking(owner_).size();
    EXPECT_EQ(DialogBox(nullptr, "NOCLASS", owner_, nullptr), -1);
    EXPECT_EQ(DialogBox(nullptr, "NOWHERE", owner_, nullptr), -1);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(HostChildStacking(owner_).size(), before);
}

TEST_F(DialogManagerTest, WithoutClassOrFontThePlatformsDialogAndSystemFont) {
    SetDialogAnswerForTesting([](HWND dialog) {
        EXPECT_EQ(HostWindowClass(dialog), "NoxDialog");
        Key(dialog, VK_RETURN);
    });
    EXPECT_EQ(DialogBox(nullptr, "PLAIN", owner_, nullptr), IDOK);
}

TEST_F(DialogManagerTest, TheDefaultFrameFollowsTheFocusOntoAButtonAndBack) {
    RunForm([&](HWND dialog) {
        auto framed = [&](int id) {
            return (GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON;
        };
        EXPECT_TRUE(framed(IDOK));
        SetFocus(GetDlgItem(dialog, IDCANCEL));
        EXPECT_TRUE(framed(IDCANCEL));
        EXPECT_FALSE(framed(IDOK));
        SetFocus(GetDlgItem(dialog, IDC_FORM_NAME));
        EXPECT_TRUE(framed(IDOK));
        EXPECT_FALSE(framed(IDCANCEL));
        // A new default button takes the frame.
        SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
        EXPECT_TRUE(framed(IDCANCEL));
        EXPECT_FALSE(framed(IDOK));
        Key(dialog, VK_RETURN);
    });
    EXPECT_EQ(test_controls::Clicks().size(), 0u) << "Enter sends the command, not a click";
}

TEST_F(DialogManagerTest, TabSkipsWhatTakesNoTabAndArrowsMoveBetweenButtons) {
    std::vector<int> seen;
    RunForm([&](HWND dialog) {
        for (int i = 0; i < 6; ++i) {
            seen.push_back(GetDlgCtrlID(GetFocus()));
            Key(dialog, VK_TAB);
        }
        SetFocus(GetDlgItem(dialog, IDOK));
        Key(dialog, VK_RIGHT);
        seen.push_back(GetDlgCtrlID(GetFocus()));
        Key(dialog, VK_LEFT);
        seen.push_back(GetDlgCtrlID(GetFocus()));
        Key(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(seen, (std::vector<int>{IDC_FORM_NAME, IDC_FORM_OTHER, IDC_FORM_WIDE, IDC_FORM_BAR,
                                      IDOK, IDCANCEL, IDCANCEL, IDOK}));
}

TEST_F(DialogManagerTest, EditTakesCharactersUpToItsCapacityAndTellsItsParent) {
    HWND dialog = CreateDialog(nullptr, "FORM", owner_, nullptr);
    HWND edit = GetDlgItem(dialog, IDC_FORM_NAME);
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    SetFocus(edit);
    for (char c : std::string("12345"))
        SendMessage(edit, WM_CHAR, WPARAM(c), 1);
    char text[16];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "123");
    SendMessage(edit, WM_CHAR, VK_BACK, 1);
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "12");
    // A longer text set by the program stays whole; typing then adds nothing.
    SetWindowText(edit, "-1234");
    SendMessage(edit, EM_SETSEL, 5, 5);
    SendMessage(edit, WM_CHAR, '9', 1);
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "-1234");
    // Select all and type over it.
    SendMessage(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), LRESULT(MAKELONG(0, 5)));
    SendMessage(edit, WM_CHAR, '7', 1);
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "7");
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, EditSelectsByKeysAndMouseAndCutsCopiesAndPastes) {
    HWND dialog = CreateDialog(nullptr, "FORM", owner_, nullptr);
    ShowWindow(dialog, SW_SHOW);
    HWND edit = GetDlgItem(dialog, IDC_FORM_NAME);
    SetWindowText(edit, "alpha beta");
    SetFocus(edit);
    const auto key = [&](int vk, bool shift, bool control) {
        HostModifiers(shift, control, false);
        HostKey(dialog, true, vk, -1, false);
        HostKey(dialog, false, vk, -1, false);
        HostModifiers(false, false, false);
        PumpDialogForTesting(dialog);
    };
    const auto text = [&] {
        char t[64] = {};
        GetWindowText(edit, t, sizeof t);
        return std::string(t);
    };
    const auto selection = [&] { return DWORD(SendMessage(edit, EM_GETSEL, 0, 0)); };
    key(VK_HOME, false, false);
    for (int i = 0; i < 3; ++i)
        key(VK_RIGHT, true, false);
    EXPECT_EQ(selection(), MAKELONG(0, 3)) << "Shift+Right selects";
    key('C', false, true);
    key(VK_END, false, false);
    key('V', false, true);
    EXPECT_EQ(text(), "alpha betaalp") << "Ctrl+C and Ctrl+V";
    key(VK_LEFT, true, false);
    key(VK_HOME, true, false);
    EXPECT_EQ(selection(), MAKELONG(13, 0)) << "Shift+Home selects back to the start";
    key('X', false, true);
    EXPECT_EQ(text(), "");
    key(VK_INSERT, true, false);
    EXPECT_EQ(text(), "alpha betaalp") << "Shift+Insert pastes what Ctrl+X cut";
    key('A', false, true);
    EXPECT_EQ(selection(), MAKELONG(0, 13)) << "Ctrl+A selects everything";
    key(VK_DELETE, true, false);
    EXPECT_EQ(text(), "") << "Shift+Delete cuts";
    key(VK_INSERT, true, false);

    // The mouse: a press puts the caret, a drag selects, a double click takes a word.
    SetWindowText(edit, "alpha beta");
    RECT r;
    GetClientRect(edit, &r);
    POINT left{1, r.bottom / 2}, right{r.right - 1, r.bottom / 2};
    ClientToScreen(edit, &left);
    ClientToScreen(edit, &right);
    HostMouse(edit, WM_LBUTTONDOWN, left, MK_LBUTTON);
    HostMouse(edit, WM_MOUSEMOVE, right, MK_LBUTTON);
    HostMouse(edit, WM_LBUTTONUP, right, 0);
    PumpDialogForTesting(dialog);
    EXPECT_EQ(selection(), MAKELONG(0, 10)) << "dragged from the start to beyond the end";
    const Framebuffer* pixels = GetWindowFramebuffer(edit);
    int navy = 0;
    for (int y = 0; y < pixels->height(); ++y)
        for (int x = 0; x < pixels->width(); ++x)
            navy += pixels->pixel(x, y) == 0x000080u;
    EXPECT_GT(navy, 20) << "the selection is shown white on navy";
    HostMouse(edit, WM_LBUTTONDBLCLK, left, MK_LBUTTON);
    HostMouse(edit, WM_LBUTTONUP, left, 0);
    PumpDialogForTesting(dialog);
    EXPECT_EQ(selection(), MAKELONG(0, 6)) << "a double click takes the word and its space";
    DestroyWindow(dialog);
}

// ---- The class library's dialog type ----

#pragma pack(push, 1)
struct FormBlock {
    char Name[6];
    char Other[4];
    WORD Wide;
    ScrollBarData Bar;
};
#pragma pack(pop)

class FormDialog : public Dialog {
  public:
    FormDialog(FormBlock& block) : Dialog(nullptr, "FORM") {
        new EditControl(this, IDC_FORM_NAME, sizeof block.Name, 5);
        new EditControl(this, IDC_FORM_OTHER, sizeof block.Other, 3);
        new CheckBox(this, IDC_FORM_WIDE);
        bar = new ScrollBarControl(this, IDC_FORM_BAR);
        SetTransferBuffer(&block);
    }
    ScrollBarControl* bar;
};

TEST_F(DialogManagerTest, TransferBlockFillsTheControlsAndTakesThemBackOnOk) {
    FormBlock block{"abc", "xy", 1, ScrollBarData{1, 10, 4}};
    FormDialog* dialog = new FormDialog(block);
    SetDialogAnswerForTesting([](HWND d) {
        char text[8];
        GetDlgItemText(d, IDC_FORM_NAME, text, sizeof text);
        EXPECT_STREQ(text, "abc");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_FORM_WIDE), 1u);
        HWND bar = GetDlgItem(d, IDC_FORM_BAR);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 4);
        HostScroll(bar, SB_CTL, SB_PAGEDOWN, 0); // 14 is kept at 10
        HostScroll(bar, SB_CTL, SB_LINEUP, 0);   // 9
        TypeIntoDialogItemForTesting(d, IDC_FORM_NAME, "hello!");
        TypeIntoDialogItemForTesting(d, IDC_FORM_OTHER, "q");
        SendDlgItemMessage(d, IDC_FORM_WIDE, BM_CLICK, 0, 0);
        SendDlgItemMessage(d, IDOK, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(dialog->Execute(), IDOK);
    SetDialogAnswerForTesting(nullptr);
    EXPECT_STREQ(block.Name, "hello");
    EXPECT_STREQ(block.Other, "q");
    EXPECT_EQ(block.Wide, 0);
    EXPECT_EQ(block.Bar.LowValue, 1);
    EXPECT_EQ(block.Bar.HighValue, 10);
    EXPECT_EQ(block.Bar.Position, 9);
    EXPECT_EQ(dialog->bar->HWindow, nullptr) << "the controls go with the dialog";
    delete dialog;
}

TEST_F(DialogManagerTest, TransferBlockIsLeftAsItWasOnCancel) {
    FormBlock block{"abc", "xy", 1, ScrollBarData{1, 10, 4}};
    const FormBlock before = block;
    FormDialog* dialog = new FormDialog(block);
    SetDialogAnswerForTesting([](HWND d) {
        TypeIntoDialogItemForTesting(d, IDC_FORM_NAME, "zzz");
        Key(d, VK_ESCAPE);
    });
    EXPECT_EQ(dialog->Execute(), IDCANCEL);
    EXPECT_EQ(std::memcmp(&before, &block, sizeof block), 0);
    delete dialog;
}

// A control object whose window the template lacks (IDC_FORM_MISSING_FIELD) keeps its field's
// place: the fields after it still meet their own controls, and its own field is left as it was.
#pragma pack(push, 1)
struct GapBlock {
    char Name[6];
    char Missing[5];
    WORD Absent;
    char Other[4];
    WORD Wide;
};
#pragma pack(pop)

TEST_F(DialogManagerTest, TransferPassesOverTheFieldOfAControlTheTemplateLacks) {
    GapBlock block{"abc", "keep", 7, "xy", 1};
    auto* dialog = new Dialog(nullptr, "FORM");
    new EditControl(dialog, IDC_FORM_NAME, sizeof block.Name, 5);
    new EditControl(dialog, IDC_FORM_MISSING_FIELD, sizeof block.Missing, 4);
    new CheckBox(dialog, IDC_FORM_MISSING_CHECK);
    new EditControl(dialog, IDC_FORM_OTHER, sizeof block.Other, 3);
    new CheckBox(dialog, IDC_FORM_WIDE);
    dialog->SetTransferBuffer(&block);
    SetDialogAnswerForTesting([](HWND d) {
        char text[8];
        GetDlgItemText(d, IDC_FORM_OTHER, text, sizeof text);
        EXPECT_STREQ(text, "xy");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_FORM_WIDE), 1u);
        TypeIntoDialogItemForTesting(d, IDC_FORM_OTHER, "q");
        SendDlgItemMessage(d, IDOK, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(dialog->Execute(), IDOK);
    SetDialogAnswerForTesting(nullptr);
    EXPECT_STREQ(block.Name, "abc");
    EXPECT_STREQ(block.Missing, "keep");
    EXPECT_EQ(WORD(block.Absent), 7); // copied: a packed field may lie at an odd address
    EXPECT_STREQ(block.Other, "q");
    EXPECT_EQ(WORD(block.Wide), 1);
    delete dialog;
}

// A block whose size is not the sum of the fields is an error: the dialog is not opened and the
// block, nor anything beside it, is touched.
TEST_F(DialogManagerTest, ABlockOfTheWrongSizeOpensNoDialog) {
    struct {
        FormBlock block{"abc", "xy", 1, ScrollBarData{1, 10, 4}};
        char after[8] = "beyond";
    } memory;
    const auto before = memory;
    bool shown = false;
    SetDialogAnswerForTesting([&shown](HWND d) {
        shown = true;
        SendDlgItemMessage(d, IDOK, BM_CLICK, 0, 0);
    });
    for (std::size_t size : {sizeof(FormBlock) - 1, sizeof(FormBlock) + 8, std::size_t(0)}) {
        FormDialog* dialog = new FormDialog(memory.block);
        dialog->SetTransferBuffer(&memory.block, size);
        EXPECT_EQ(dialog->TransferFieldsSize(), sizeof(FormBlock));
        EXPECT_EQ(dialog->Execute(), -1) << size;
        EXPECT_FALSE(dialog->TransferData(TransferDirection::Get));
        delete dialog;
    }
    SetDialogAnswerForTesting(nullptr);
    EXPECT_FALSE(shown);
    EXPECT_EQ(std::memcmp(&before, &memory, sizeof memory), 0);
}

TEST_F(DialogManagerTest, ApplicationNamesADialogThatCannotBeOpened) {
    Application app("Test");
    SetMessageBoxAnswerForTesting([](const MessageBoxRequest&) { return IDOK; });
    EXPECT_EQ(app.ExecDialog(new Dialog(nullptr, "NOCLASS")), -1);
    std::vector<MessageBoxRequest> boxes = TakeMessageBoxRequestsForTesting();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("\"NOCLASS\""), std::string::npos) << boxes[0].text;
    SetMessageBoxAnswerForTesting(nullptr);
}

} // namespace

namespace {

// A push button as the window manager draws it: a black outline with its corners left out, two
// pixels thick for the default button, a raised face that sinks while the button is held.
TEST_F(DialogManagerTest, APushButtonIsDrawnRaisedAndSinksWhilePressed) {
    const auto pixel = [](HWND button, int x, int y) {
        DispatchPendingMessages();
        return GetWindowFramebuffer(button)->pixel(x, y);
    };
    for (DWORD style : {BS_PUSHBUTTON, BS_DEFPUSHBUTTON}) {
        HWND button = CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE | style, 10, 10, 60, 24,
                                   owner_, reinterpret_cast<HMENU>(1), nullptr, nullptr);
        ASSERT_NE(button, nullptr);
        const int outline = style == BS_DEFPUSHBUTTON ? 2 : 1;
        EXPECT_NE(pixel(button, 0, 0), 0x000000u) << "the corner is left out";
        EXPECT_EQ(pixel(button, 30, 0), 0x000000u);
        EXPECT_EQ(pixel(button, 30, outline - 1), 0x000000u);
        EXPECT_EQ(pixel(button, 30, outline), 0xFFFFFFu) << "lit from the top left";
        EXPECT_EQ(pixel(button, 30, 23 - outline), 0x808080u) << "shaded at the bottom";
        SendMessage(button, BM_SETSTATE, TRUE, 0);
        EXPECT_EQ(pixel(button, 30, outline), 0x808080u) << "sunk while pressed";
        EXPECT_EQ(pixel(button, 30, 23 - outline), 0xC0C0C0u);
        SendMessage(button, BM_SETSTATE, FALSE, 0);
        EXPECT_EQ(pixel(button, 30, outline), 0xFFFFFFu);
        DestroyWindow(button);
    }
}

// A scroll-bar control shows its thumb where the position puts it, at once.
TEST_F(DialogManagerTest, AScrollBarControlsThumbFollowsItsPosition) {
    HWND bar = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 10, 140, 16,
                            owner_, reinterpret_cast<HMENU>(200), nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    SetScrollRange(bar, SB_CTL, 1, 10, FALSE);
    SetScrollPos(bar, SB_CTL, 1, TRUE);
    // The thumb's raised face: white along its top row, right of the left arrow.
    const auto thumbAt = [bar] {
        DispatchPendingMessages();
        const Framebuffer* f = GetWindowFramebuffer(bar);
        for (int x = 17; x < f->width() - 16; ++x)
            if (f->pixel(x, 2) == 0xFFFFFFu)
                return x;
        return -1;
    };
    const int first = thumbAt();
    EXPECT_GE(first, 16);
    SetScrollPos(bar, SB_CTL, 10, TRUE);
    EXPECT_GT(thumbAt(), first + 50);
    DestroyWindow(bar);
}

} // namespace

// ---- The field's tip and its caret ----

namespace {

// A host that shows nothing: with one the window manager knows a person may be watching.
class SilentHost : public WindowHost {
  public:
    HostMetrics Metrics() override {
        HostMetrics m;
        m.windowManagerDrawsMenus = true;
        return m;
    }
    void WindowCreated(HWND) override {}
    void WindowDestroyed(HWND) override {}
    void GeometryChanged(HWND) override {}
    void VisibilityChanged(HWND) override {}
    void EnabledChanged(HWND) override {}
    void TextChanged(HWND) override {}
    void MenuChanged(HWND) override {}
    void ScrollBarChanged(HWND, int) override {}
    void FocusChanged(HWND) override {}
    void CaptureChanged(HWND) override {}
    void CursorChanged(HCURSOR) override {}
    void PixelsChanged(HWND) override {}
    void Wait(int) override {}
    void Beep(UINT) override {}
    POINT CursorPos() override { return POINT{0, 0}; }
};

std::string TextOf(HWND hwnd) {
    char text[512] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// The tip names what the field refused, lies just below it (kept on the screen), is yellow in a
// black frame, takes neither the focus nor the active window, and goes with each of the things
// that end it.
TEST_F(DialogManagerTest, ARefusedCharacterShowsATipUnderTheFieldUntilSomethingEndsIt) {
    struct Case {
        const char* what;
        std::function<void(HWND dialog, HWND edit, HWND tip)> end;
    };
    const std::vector<Case> cases = {
        {"the next key", [](HWND dialog, HWND, HWND) { Key(dialog, VK_RIGHT); }},
        {"a press of the mouse elsewhere",
         [](HWND dialog, HWND, HWND) {
             POINT p{5, 5};
             ClientToScreen(dialog, &p);
             HostMouse(dialog, WM_LBUTTONDOWN, p, MK_LBUTTON);
             HostMouse(dialog, WM_LBUTTONUP, p, 0);
             PumpDialogForTesting(dialog);
         }},
        {"a click on the tip",
         [](HWND, HWND, HWND tip) {
             POINT p{3, 3};
             ClientToScreen(tip, &p);
             HostMouse(tip, WM_LBUTTONDOWN, p, MK_LBUTTON);
             DispatchPendingMessages();
         }},
        {"the focus leaving the field",
         [](HWND dialog, HWND, HWND) { SetFocus(GetDlgItem(dialog, IDC_FORM_OTHER)); }},
        {"its dialog closing", [](HWND dialog, HWND, HWND) { DestroyWindow(dialog); }},
        {"its time running out",
         [](HWND, HWND, HWND) {
             std::this_thread::sleep_for(std::chrono::milliseconds(30));
             DispatchPendingMessages();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFieldTipTimeForTesting(std::string(c.what) == "its time running out" ? 10 : 0);
        HWND dialog = CreateDialog(nullptr, "FORM", owner_, nullptr);
        ShowWindow(dialog, SW_SHOW);
        HWND edit = GetDlgItem(dialog, IDC_FORM_NAME);
        SetFocus(edit);
        TakeBeepsForTesting();
        HostCharacterRefused(dialog, "\xD0\x96"); // U+0416
        DispatchPendingMessages();
        EXPECT_EQ(TakeBeepsForTesting().size(), 1u);
        HWND tip = FindWindow("FieldTip", nullptr);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(TextOf(tip).rfind("The character U+0416 cannot be used", 0), 0u) << TextOf(tip);
        EXPECT_TRUE(IsWindowVisible(tip));
        EXPECT_TRUE(HostWindowManagersPopup(tip));
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_NE(GetActiveWindow(), tip);
        RECT field, shown;
        GetWindowRect(edit, &field);
        GetWindowRect(tip, &shown);
        EXPECT_EQ(shown.left, field.left);
        EXPECT_EQ(shown.top, field.bottom) << "just below the field";
        const Framebuffer* pixels = GetWindowFramebuffer(tip);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->pixel(0, 0), 0x000000u);
        EXPECT_EQ(pixels->pixel(pixels->width() - 1, pixels->height() - 1), 0x000000u);
        EXPECT_EQ(pixels->pixel(1, 1), 0xFFFF00u);
        int black = 0;
        for (int y = 1; y < pixels->height() - 1; ++y)
            for (int x = 1; x < pixels->width() - 1; ++x)
                black += pixels->pixel(x, y) == 0x000000u;
        EXPECT_GT(black, 100) << "black text on the yellow";
        c.end(dialog, edit, tip);
        EXPECT_EQ(FindWindow("FieldTip", nullptr), nullptr);
        EXPECT_FALSE(IsWindow(tip));
        if (IsWindow(dialog))
            DestroyWindow(dialog);
    }
    SetFieldTipTimeForTesting(0);
}

TEST_F(DialogManagerTest, TheTipStaysOnTheScreenAndIsBrokenIntoLinesThatFit) {
    SetDisplaySize(320, 200);
    HWND dialog = CreateDialog(nullptr, "FORM", owner_, nullptr);
    RECT d;
    GetWindowRect(dialog, &d);
    MoveWindow(dialog, 320 - 60, 200 - (d.bottom - d.top) / 2, d.right - d.left, d.bottom - d.top,
               TRUE);
    ShowWindow(dialog, SW_SHOW);
    HWND edit = GetDlgItem(dialog, IDC_FORM_OTHER);
    SetFocus(edit);
    HostCharacterRefused(dialog, "\xE4\xB8\xAD"); // U+4E2D
    HWND tip = FindWindow("FieldTip", nullptr);
    ASSERT_NE(tip, nullptr);
    RECT field, shown;
    GetWindowRect(edit, &field);
    GetWindowRect(tip, &shown);
    EXPECT_EQ(shown.right, 320) << "moved left to the screen's edge";
    EXPECT_LE(shown.right - shown.left, 320 / 2 + 10);
    EXPECT_LT(shown.bottom, field.top + 1) << "above the field where below runs off";
    EXPECT_GE(shown.top, 0);
    EXPECT_NE(TextOf(tip).find("\r\n"), std::string::npos) << "broken into lines";
    DestroyWindow(dialog);
    SetDisplaySize(0, 0);
}

// Black pixels inside the frame of an empty field: the caret alone.
int CaretPixels(HWND edit) {
    DispatchPendingMessages();
    const Framebuffer* f = GetWindowFramebuffer(edit);
    int black = 0;
    for (int y = 3; y < f->height() - 3; ++y)
        for (int x = 3; x < f->width() - 3; ++x)
            black += f->pixel(x, y) == 0x000000u;
    return black;
}

// Where a host shows the windows the caret blinks; every key shows it again at once; it shows
// only with the focus. Without a host (a render) it stays shown. (The blink is slow enough here
// that each wait sees exactly one tick however busy the machine.)
TEST_F(DialogManagerTest, TheCaretBlinksWhileShownAndStaysOnInARender) {
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
    EXPECT_FALSE(SetCaretBlinkTime(0));
    HWND dialog = CreateDialog(nullptr, "FORM", owner_, nullptr);
    ShowWindow(dialog, SW_SHOW);
    HWND edit = GetDlgItem(dialog, IDC_FORM_OTHER);
    SetFocus(edit);
    ASSERT_TRUE(SetCaretBlinkTime(200));
    const int shown = CaretPixels(edit);
    EXPECT_GE(shown, 8) << "a line the font's height";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(CaretPixels(edit), shown) << "no host: the caret stays";

    SilentHost host;
    SetWindowHost(&host);
    SetFocus(GetDlgItem(dialog, IDC_FORM_NAME));
    EXPECT_EQ(CaretPixels(edit), 0) << "not without the focus";
    SetFocus(edit);
    EXPECT_EQ(CaretPixels(edit), shown);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(CaretPixels(edit), 0) << "hidden a blink later";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(CaretPixels(edit), shown) << "and back";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(CaretPixels(edit), 0);
    SetCaretBlinkTime(10000);
    Key(dialog, VK_HOME); // a key that moves nothing
    EXPECT_EQ(CaretPixels(edit), shown) << "a key shows it at once";
    SetFocus(GetDlgItem(dialog, IDC_FORM_NAME));
    EXPECT_EQ(CaretPixels(edit), 0);
    SetWindowHost(nullptr);
    SetCaretBlinkTime(530);
    DestroyWindow(dialog);
}

} // namespace
