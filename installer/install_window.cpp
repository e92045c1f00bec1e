// The installer's window: its controls, its paint, its keyboard, Quit and Install.
#include "installer/install_window.h"

#include <string>

#include "installer/install_steps.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr const char* DirectoryCaption = "The directory for Noxtel";
constexpr const char* CreditLine = "Noxtel by Noxtel Dev"; // 20 characters
constexpr int MoonX = 250, MoonY = 50, MoonSize = 21;

} // namespace

InstallWindow::InstallWindow() : Window(nullptr, InstallCaption) {
    Attr.Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    Attr.W = InstallWindowWidth;
    Attr.H = InstallWindowHeight;
    Attr.X = (GetSystemMetrics(SM_CXSCREEN) - InstallWindowWidth) / 2;
    Attr.Y = (GetSystemMetrics(SM_CYSCREEN) - InstallWindowHeight) / 2;
    TitleFont.reset(CreateFont(25, 12, 0, 0, 900, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                               CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_ROMAN,
                               "Times New Roman"));
    MoonBitmap.reset(LoadBitmap(GetProgramInstance(), "MOON"));
}

std::minstd_rand& InstallWindow::Stars() {
    static std::minstd_rand generator;
    return generator;
}

void InstallWindow::GetWindowClass(WNDCLASS& wc) {
    Window::GetWindowClass(wc);
    wc.style = 0;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.hIcon = LoadIcon(wc.hInstance, "DOZ");
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszMenuName = nullptr;
}

void InstallWindow::SetupWindow() {
    Window::SetupWindow();
    HINSTANCE instance = GetProgramInstance();
    auto button = [&](LPCSTR text, int id, int y) {
        return CreateWindow("BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10,
                            y, 200, 50, HWindow, reinterpret_cast<HMENU>(std::uintptr_t(id)),
                            instance, nullptr);
    };
    InstallButton = button("&Install Noxtel", InstallButtonId, 10);
    QuitButton = button("&Quit install", QuitButtonId, 70);
    DirectoryEdit = CreateWindow(
        "EDIT", "C:\\NOXTEL", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10,
        150, 200, 23, HWindow, reinterpret_cast<HMENU>(std::uintptr_t(DirectoryEditId)), instance,
        nullptr);
    if (!InstallButton || !QuitButton || !DirectoryEdit) {
        Status = WindowStatus::InvalidChild;
        return;
    }
    SendMessage(DirectoryEdit, EM_LIMITTEXT, TargetDirCapacity, 0);
    SetFocus(DirectoryEdit);
    SendMessage(DirectoryEdit, EM_SETSEL, 0, 64);
}

void InstallWindow::Paint(HDC dc, BOOL, PAINTSTRUCT&) {
    // New stars on every paint; pixels beyond the client area are clipped away.
    std::minstd_rand& stars = Stars();
    for (int i = 0; i < StarsPerPaint; ++i) {
        int x = int(stars() % InstallWindowWidth);
        int y = int(stars() % InstallWindowHeight);
        WORD n = WORD(stars() % 16);
        SetPixel(dc, x, y, PALETTEINDEX(n));
    }
    SetTextColor(dc, RGB(0, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 10, 130, DirectoryCaption, 24);
    HGDIOBJ oldFont = SelectObject(dc, TitleFont.get());
    TextOut(dc, 10, 193, CreditLine, 20);
    SelectObject(dc, oldFont);
    if (MoonBitmap) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ oldBitmap = SelectObject(memory, MoonBitmap.get());
        BitBlt(dc, MoonX, MoonY, MoonSize, MoonSize, memory, 0, 0, SRCPAINT);
        SelectObject(memory, oldBitmap);
        DeleteDC(memory);
    }
}

const MessageTable& InstallWindow::Messages() const {
    static const MessageTable table(&Window::Messages(),
                                    {OnMessage(WM_COMMAND, &InstallWindow::WMCommand)});
    return table;
}

void InstallWindow::WMCommand(Message& msg) {
    bool fromControl = LOWORD(DWORD(msg.LParam)) != 0;
    if (!fromControl || HIWORD(DWORD(msg.LParam)) != BN_CLICKED)
        return;
    switch (LOWORD(DWORD(msg.WParam))) {
    case InstallButtonId:
        Install();
        break;
    case QuitButtonId:
        Quit();
        break;
    }
}

void InstallWindow::Quit() {
    if (MessageBox(HWindow, "Do you wish to quit?", InstallCaption, MB_YESNO) == IDYES)
        Destroy();
}

void InstallWindow::Install() {
    char text[TargetDirCapacity + 2] = {};
    GetWindowText(DirectoryEdit, text, sizeof text);
    std::string targetDir(text);
    if (targetDir.size() > std::size_t(TargetDirCapacity))
        targetDir.resize(std::size_t(TargetDirCapacity));
    std::optional<int> end = RunInstall(HWindow, targetDir);
    if (!end) {
        PostMessage(HWindow, WM_CLOSE, 0, 0);
    } else if (*end != InstallRefused) {
        PostQuitMessage(*end); // the installer ends here, with nothing further done
    } else {
        // Back to the refused text, whole, to be typed over.
        SetFocus(DirectoryEdit);
        SendMessage(DirectoryEdit, EM_SETSEL, 0, -1);
    }
}

BOOL InstallApp::ProcessAppMsg(MSG& msg) {
    // The window's controls take the dialog manager's keyboard, as any window with tab-stop
    // children does.
    return MainWindow && MainWindow->HWindow && IsDialogMessage(MainWindow->HWindow, &msg);
}
