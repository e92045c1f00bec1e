// The installer's window "Noxtel Install": two push buttons and the directory field over a
// painted star field, the caption of the field, the credit line and the Moon.
#pragma once

#include <random>

#include "platform/classlib/application.h"
#include "platform/classlib/window.h"
#include "platform/gdi/gdi_object.h"

// Child ids.
constexpr int InstallButtonId = 1;
constexpr int QuitButtonId = 4;
constexpr int DirectoryEditId = 5;

// Outer size of the window; the star field covers the same rectangle from the client's origin.
constexpr int InstallWindowWidth = 300;
constexpr int InstallWindowHeight = 260;
constexpr int StarsPerPaint = 300;

class InstallWindow : public Window {
  public:
    InstallWindow();

    LPCSTR GetClassName() override { return "DUDODOROZI"; }
    // No class styles, the stock black brush, the icon "DOZ", the arrow cursor, no menu.
    void GetWindowClass(WNDCLASS& wc) override;
    // Creates the buttons and the directory field, then puts the focus into the field with its
    // whole text selected.
    void SetupWindow() override;
    void Paint(HDC dc, BOOL erase, PAINTSTRUCT& ps) override;
    const MessageTable& Messages() const override;

    HWND InstallButton = nullptr;
    HWND QuitButton = nullptr;
    HWND DirectoryEdit = nullptr;

  private:
    void WMCommand(Message& msg);
    void Install();
    void Quit();

    OwnedFont TitleFont;
    OwnedBitmap MoonBitmap;
    // The run time's generator, never seeded: every run draws the same sequence of star fields.
    static std::minstd_rand& Stars();
};

class InstallApp : public Application {
  public:
    InstallApp() : Application("Install") {}
    void InitMainWindow() override { MainWindow = new InstallWindow(); }
    // The keyboard of the window's controls is the dialog manager's (IsDialogMessage): Tab and
    // Shift+Tab in creation order, the underlined letters choose the buttons, Enter is the
    // Install button (child 1, IDOK).
    BOOL ProcessAppMsg(MSG& msg) override;
};
