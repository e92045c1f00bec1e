// Message boxes and beeps. A message box is modal: its owner's top-level window is disabled
// and a loop of our own keeps dispatching messages (timers, posted messages, paints) until the
// host reports the answer.
#include <cstdio>

#include "platform/user/wm_state.h"

using namespace wm;

// The answer without anyone to ask: the default button.
static int DefaultAnswer(UINT type) {
    int buttons[3] = {IDOK, 0, 0};
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons[0] = IDOK, buttons[1] = IDCANCEL;
        break;
    case MB_ABORTRETRYIGNORE:
        buttons[0] = IDABORT, buttons[1] = IDRETRY, buttons[2] = IDIGNORE;
        break;
    case MB_YESNOCANCEL:
        buttons[0] = IDYES, buttons[1] = IDNO, buttons[2] = IDCANCEL;
        break;
    case MB_YESNO:
        buttons[0] = IDYES, buttons[1] = IDNO;
        break;
    case MB_RETRYCANCEL:
        buttons[0] = IDRETRY, buttons[1] = IDCANCEL;
        break;
    }
    int which = (type & 0x0F00) >> 8;
    return (which < 3 && buttons[which]) ? buttons[which] : buttons[0];
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    State& s = S();
    MessageBoxCall request;
    request.owner = owner;
    request.text = text ? text : "";
    request.caption = caption ? caption : "Error";
    request.type = type;
    if (s.observer)
        if (const int answer = s.observer->MessageBoxAsked(request); answer != 0)
            return answer;
    if (!s.host) {
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        return DefaultAnswer(type);
    }
    HWND top = TopLevelOf(owner);
    HWND focus = GetFocus();
    bool disabled = false;
    if (Find(top) && IsWindowEnabled(top)) {
        EnableWindow(top, FALSE);
        disabled = true;
    }
    int token = s.nextMessageBoxToken++;
    s.host->OpenMessageBox(token, top, request.text, request.caption, type);
    int answer = 0;
    bool quit = false;
    int quitCode = 0;
    for (;;) {
        if (auto it = s.messageBoxAnswers.find(token); it != s.messageBoxAnswers.end()) {
            answer = it->second;
            s.messageBoxAnswers.erase(it);
            break;
        }
        MSG m;
        if (FetchMessage(&m, nullptr, 0, 0, true)) {
            if (m.message == WM_QUIT) {
                // Ending the program while the box shows: keep the quit for the outer loop.
                quit = true;
                quitCode = int(m.wParam);
                continue;
            }
            TranslateMessage(&m);
            DispatchMessage(&m);
        } else {
            WaitForWork();
        }
    }
    if (quit)
        PostQuitMessage(quitCode);
    if (disabled && Find(top))
        EnableWindow(top, TRUE);
    if (Find(focus))
        SetFocus(focus); // the focus goes back where it was, as when the owner is reactivated
    return answer;
}

void HostMessageBoxDone(int token, int answer) {
    S().messageBoxAnswers[token] = answer;
}

BOOL MessageBeep(UINT type) {
    if (S().observer)
        S().observer->Beeped(type);
    if (S().host)
        S().host->Beep(type);
    return TRUE;
}
