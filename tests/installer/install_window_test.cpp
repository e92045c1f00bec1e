// The installer's window on the offscreen host: its class, place and controls, the painted star
// field, the Moon, Quit, Install and the keyboard.
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include <filesystem>
#include <set>

#include "installer/install_steps.h"
#include "installer/install_window.h"
#include "platform/gdi/gdi.h"
#include "platform/host/host_testing.h"
#include "platform/kernel/kernel.h"
#include "platform/lz/szdd.h"
#include "platform/user/headless.h"
#include "platform/user/user_testing.h"
#include "tests/platform/temp_home.h"

namespace fs = std::filesystem;

namespace {

class InstallerWindow : public testing::Test {
  protected:
    void SetUp() override {
        TakeMessageBoxRequestsForTesting();
        SetMessageBoxAnswerForTesting([this](const MessageBoxRequest&) { return answer; });
        app = std::make_unique<InstallApp>();
        app->InitMainWindow();
        window = static_cast<InstallWindow*>(app->MainWindow);
        ASSERT_TRUE(app->MakeWindow(window));
        ShowWindow(window->HWindow, SW_SHOWNORMAL);
        UpdateWindow(window->HWindow);
        DispatchPendingMessages();
    }
    void TearDown() override {
        app.reset();
        SetMessageBoxAnswerForTesting(nullptr);
        SetKeyStateForTesting(VK_SHIFT, false);
        ResetWindowManagerForTesting();
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& r : TakeMessageBoxRequestsForTesting())
            texts.push_back(r.text);
        return texts;
    }
    void Key(HWND to, UINT message, WPARAM key) {
        MSG msg{to, message, key, 0, 0, {}};
        if (!app->ProcessAppMsg(msg))
            DispatchMessage(&msg);
    }

    std::unique_ptr<InstallApp> app;
    InstallWindow* window = nullptr;
    int answer = IDNO;
};

TEST_F(InstallerWindow, HasItsClassPlaceAndControlsWithTheFolderSelected) {
    HWND hwnd = window->HWindow;
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(GetProgramInstance(), "DUDODOROZI", &wc));
    EXPECT_EQ(wc.style, 0u);
    EXPECT_EQ(wc.hbrBackground, GetStockObject(BLACK_BRUSH));
    EXPECT_NE(wc.hIcon, nullptr) << "the icon DOZ";
    char title[64];
    GetWindowText(hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Noxtel Install");
    DWORD style = GetWindowLong(hwnd, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 260);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 300) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 260) / 2);

    struct Child {
        int id;
        const char* cls;
        const char* text;
        RECT place;
    } children[] = {{1, "BUTTON", "&Install Noxtel", {10, 10, 210, 60}},
                    {4, "BUTTON", "&Quit install", {10, 70, 210, 120}},
                    {5, "EDIT", "C:\\NOXTEL", {10, 150, 210, 173}}};
    HWND previous = nullptr;
    for (const Child& c : children) {
        HWND child = GetDlgItem(hwnd, c.id);
        ASSERT_NE(child, nullptr) << c.id;
        char text[64];
        GetWindowText(child, text, sizeof text);
        EXPECT_STREQ(text, c.text);
        EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_TABSTOP);
        RECT place;
        GetWindowRect(child, &place);
        POINT origin{place.left, place.top};
        ScreenToClient(hwnd, &origin);
        EXPECT_EQ(origin.x, c.place.left) << c.id;
        EXPECT_EQ(origin.y, c.place.top) << c.id;
        EXPECT_EQ(place.right - place.left, c.place.right - c.place.left) << c.id;
        EXPECT_EQ(place.bottom - place.top, c.place.bottom - c.place.top) << c.id;
        if (previous) {
            EXPECT_EQ(GetWindow(previous, GW_HWNDNEXT), child) << "creation order";
        }
        previous = child;
    }
    EXPECT_EQ(GetFocus(), window->DirectoryEdit);
    EXPECT_EQ(SendMessage(window->DirectoryEdit, EM_GETSEL, 0, 0), LRESULT(MAKELONG(0, 9)));
    EXPECT_EQ(SendMessage(window->DirectoryEdit, EM_GETLIMITTEXT, 0, 0), 62);
}

TEST_F(InstallerWindow, EveryPaintDrawsNewStarsInPaletteColoursAndTheMoonOrredIn) {
    std::set<std::uint32_t> palette;
    HDC screen = GetDC(nullptr);
    HDC probe = CreateCompatibleDC(screen);
    HBITMAP bits = CreateCompatibleBitmap(screen, 16, 1);
    HGDIOBJ old = SelectObject(probe, bits);
    for (WORD n = 0; n < 16; ++n) {
        SetPixel(probe, n, 0, PALETTEINDEX(n));
        palette.insert(GetPixel(probe, n, 0));
    }
    SelectObject(probe, old);
    DeleteObject(bits);
    DeleteDC(probe);
    ReleaseDC(nullptr, screen);

    // A part of the client that holds nothing but stars.
    auto stars = [&]() {
        const Framebuffer* fb = GetWindowFramebuffer(window->HWindow);
        std::vector<std::uint32_t> field;
        for (int y = 75; y < 125; ++y)
            for (int x = 215; x < 300 && x < fb->width(); ++x)
                field.push_back(fb->pixel(x, y) & 0xFFFFFF);
        return field;
    };
    std::vector<std::uint32_t> first = stars();
    int lit = 0;
    for (std::uint32_t pixel : first) {
        if (pixel == 0)
            continue;
        ++lit;
        EXPECT_TRUE(palette.count(RGB(GetBValue(pixel), GetGValue(pixel), GetRValue(pixel))) ||
                    palette.count(pixel))
            << std::hex << pixel;
    }
    // 300 stars over 300 x 260 pixels: about 19 in these 4,250, and never all 300.
    EXPECT_GT(lit, 2);
    EXPECT_LT(lit, 80);
    InvalidateRect(window->HWindow, nullptr, TRUE);
    UpdateWindow(window->HWindow);
    EXPECT_NE(stars(), first) << "each paint draws new stars";

    // The crescent's bright pixels are there whatever the stars below them.
    const Framebuffer* fb = GetWindowFramebuffer(window->HWindow);
    EXPECT_EQ(fb->pixel(250 + 5, 50 + 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(fb->pixel(250 + 10, 50 + 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(InstallerWindow, QuitAsksAndNoLeavesTheWindowAsItWas) {
    answer = IDNO;
    SendMessage(window->QuitButton, BM_CLICK, 0, 0);
    auto requests = TakeMessageBoxRequestsForTesting();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, "Do you wish to quit?");
    EXPECT_EQ(requests[0].type, MB_YESNO);
    EXPECT_EQ(requests[0].owner, window->HWindow);
    EXPECT_TRUE(IsWindow(window->HWindow));
    HWND hwnd = window->HWindow;
    answer = IDYES;
    SendMessage(window->QuitButton, BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the installer ends";
}

TEST_F(InstallerWindow, ClosingThroughTheSystemMenuAsksNothing) {
    HWND hwnd = window->HWindow;
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(TakeMessageBoxRequestsForTesting().empty());
}

TEST_F(InstallerWindow, TabMovesInCreationOrderAndTheUnderlinedLettersChooseTheButtons) {
    Key(window->DirectoryEdit, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GetFocus(), window->InstallButton);
    Key(window->InstallButton, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GetFocus(), window->QuitButton);
    Key(window->QuitButton, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GetFocus(), window->DirectoryEdit);
    SetKeyStateForTesting(VK_SHIFT, true);
    Key(window->DirectoryEdit, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GetFocus(), window->QuitButton);
    SetKeyStateForTesting(VK_SHIFT, false);

    Key(window->QuitButton, WM_SYSCHAR, 'Q');
    EXPECT_EQ(Texts(), std::vector<std::string>{"Do you wish to quit?"});
    // A letter typed into the field is text, not a button's letter.
    SetFocus(window->DirectoryEdit);
    Key(window->DirectoryEdit, WM_CHAR, 'q');
    EXPECT_TRUE(Texts().empty());
    // Space on the focused button clicks it.
    SetFocus(window->QuitButton);
    Key(window->QuitButton, WM_KEYDOWN, VK_SPACE);
    Key(window->QuitButton, WM_KEYUP, VK_SPACE);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Do you wish to quit?"});
    // Enter in the field is the Install button (child 1, IDOK); Escape does nothing.
    SetFocus(window->DirectoryEdit);
    Key(window->DirectoryEdit, WM_KEYDOWN, VK_ESCAPE);
    EXPECT_TRUE(Texts().empty());
    SetWindowText(window->DirectoryEdit, "C:\\NOX),(EVIL");
    Key(window->DirectoryEdit, WM_KEYDOWN, VK_RETURN);
    ASSERT_EQ(Texts().size(), 1u) << "the folder it refuses is said";
    EXPECT_TRUE(IsWindow(window->HWindow));
}

TEST_F(InstallerWindow, InstallRefusesABadFolderAndOtherwiseClosesTheWindowAtTheEnd) {
    TempHome home;
    SetWindowText(window->DirectoryEdit, "C:\\NOX),(EVIL");
    SendMessage(window->InstallButton, BM_CLICK, 0, 0);
    auto refused = TakeMessageBoxRequestsForTesting();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_TRUE(IsWindow(window->HWindow));
    EXPECT_TRUE(fs::is_empty(home.Root + "/c"));
    EXPECT_EQ(GetFocus(), window->DirectoryEdit) << "back to the text, to be typed over";
    DWORD selection = DWORD(SendMessage(window->DirectoryEdit, EM_GETSEL, 0, 0));
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 13);

    std::string dist = home.Root + "/dist";
    for (const char* name : {"NOXTEL.EX_", "NOXTEL.HL_", "BWCC.DL_"}) {
        std::vector<std::uint8_t> data(100, std::uint8_t(name[0]));
        auto packed = lz::CompressSzdd(data, 'X');
        TempHome::Write(dist + "/" + name, std::string(packed.begin(), packed.end()));
    }
    ASSERT_EQ(chdir(dist.c_str()), 0);
    answer = IDNO; // no group, no start
    SetWindowText(window->DirectoryEdit, "C:\\NOXTEL");
    HWND hwnd = window->HWindow;
    SendMessage(window->InstallButton, BM_CLICK, 0, 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Do You wish to create program group?",
                                                 "Do You wish to start Noxtel?"}));
    EXPECT_TRUE(fs::exists(home.Root + "/c/NOXTEL/BWCC.DLL"));
    DispatchPendingMessages();
    EXPECT_FALSE(IsWindow(hwnd)) << "closed without asking";
    EXPECT_TRUE(Texts().empty());
    app->MainWindow = nullptr;
}

// Types `text` into `edit` as key presses that carry the characters, as a keyboard layout of
// another script gives them.
void Type(QWidget* edit, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// Handles the input queued so far, as the installer's message loop does.
void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

TEST_F(InstallerWindow, TheFieldTakesOnlyCharactersOfTheWindowsSetAndSaysWhichItCannot) {
    DispatchPendingMessages(); // the window's surface shows once the window manager is idle
    QWidget* edit = HostSurfaceWidget(window->DirectoryEdit);
    ASSERT_NE(edit, nullptr);
    SendMessage(window->DirectoryEdit, EM_SETSEL, 0, -1);
    Type(edit, QString::fromUtf8("C:\\\u00C9t\u00E9 \u20AC"));
    Pump();
    char text[64] = {};
    GetWindowText(window->DirectoryEdit, text, sizeof text);
    EXPECT_STREQ(text, "C:\\\xC9t\xE9 \x80") << "the Windows set's own letters are taken";
    TakeBeepsForTesting();
    Type(edit, QString::fromUtf8("\u4E2D\u0416"));
    Pump();
    GetWindowText(window->DirectoryEdit, text, sizeof text);
    EXPECT_STREQ(text, "C:\\\xC9t\xE9 \x80") << "others are not, nor a '?' for them";
    EXPECT_EQ(TakeBeepsForTesting().size(), 2u) << "each refused with a beep";
    // The tip under the field is a window of the window manager's, shown on the screen.
    HWND tip = FindWindow("FieldTip", nullptr);
    ASSERT_NE(tip, nullptr);
    char said[256] = {};
    GetWindowText(tip, said, sizeof said);
    EXPECT_NE(std::string(said).find("U+0416"), std::string::npos) << said;
    DispatchPendingMessages(); // its surface shows once the window manager is idle
    ASSERT_NE(HostSurfaceWidget(tip), nullptr);
    EXPECT_TRUE(HostSurfaceWidget(tip)->isVisible());
    EXPECT_FALSE(HostSurfaceWidget(tip)->isActiveWindow());
    // Pasted, they are left out of the text.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("X\u0416"));
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QApplication::sendEvent(edit, &key);
    }
    Pump();
    GetWindowText(window->DirectoryEdit, text, sizeof text);
    EXPECT_STREQ(text, "C:\\\xC9t\xE9 \x80X");
}

} // namespace
