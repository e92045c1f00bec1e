// Message boxes and beeps. A message box is modal: its owner's top-level window is disabled
// and a loop of our own keeps dispatching messages (timers, posted messages, paints) until the
// host reports the answer.
#include <cstdio>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/resource_text.h"
#include "platform/user/wm_state.h"

using namespace wm;

// The answer without anyone to ask: the default button.
static int DefaultAnswer(UINT type) {
    // A zero slot means no such button, so MB_OK and any unlisted type leave IDOK as the only
    // choice.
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
    // Bits 8 to 11 hold the index of the default button. MB_YESNO with 0x0100 gives 1 and so IDNO;
    // with 0x0200 it gives 2, an empty slot, and falls back to IDYES.
    int which = (type & 0x0F00) >> 8;
    return (which < 3 && buttons[which]) ? buttons[which] : buttons[0];
}

// ---- The message box the window manager draws ----

namespace {

constexpr int kIconId = 20; // the icon's control (the buttons are IDOK .. IDNO)

struct BoxButton {
    int id;
    const char* text;
};

// The order here must match DefaultAnswer, because the default-button index counts into both. It
// is also the order from left to right on the box. The list is never empty, and the layout depends
// on that.
std::vector<BoxButton> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    }
    return {{IDOK, "OK"}};
}

// Null means no icon was asked for, and the layout then leaves out the icon's column.
const char* IconName(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return "MB_HAND";
    case MB_ICONQUESTION:
        return "MB_QUESTION";
    case MB_ICONEXCLAMATION:
        return "MB_EXCLAMATION";
    case MB_ICONASTERISK:
        return "MB_ASTERISK";
    }
    return nullptr;
}

// Lives on RunMessageBox's stack and is only borrowed by Boxes(), so it must stay valid until
// WM_NCDESTROY drops the entry.
struct BoxState {
    std::vector<BoxButton> buttons;
    bool canCancel = false; // Escape and the close box answer IDCANCEL (or the one button)
};

// The boxes showing, by their dialog windows (a box may open while another shows).
std::map<HWND, BoxState*>& Boxes() {
    static std::map<HWND, BoxState*> boxes;
    return boxes;
}

// Turns a button press into the box's result. RunMessageBox passes its BoxState as the init
// parameter, and every later message finds it again through the window handle.
BOOL BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        Boxes()[dialog] = reinterpret_cast<BoxState*>(lParam);
        return TRUE;
    }
    if (message == WM_NCDESTROY)
        Boxes().erase(dialog);
    // Messages that come before WM_INITDIALOG or after WM_NCDESTROY find no entry and are left
    // unhandled.
    const auto it = Boxes().find(dialog);
    BoxState* box = it == Boxes().end() ? nullptr : it->second;
    if (message == WM_COMMAND && box) {
        int id = LOWORD(DWORD(wParam));
        // IDCANCEL can come without a Cancel button. With OK alone it becomes IDOK; with Yes and
        // No it becomes 0, which matches no button, so the box stays open until one is chosen.
        if (id == IDCANCEL && !box->canCancel)
            id = box->buttons.size() == 1 ? box->buttons[0].id : 0;
        for (const BoxButton& b : box->buttons)
            if (b.id == id) {
                EndDialog(dialog, id);
                return TRUE;
            }
        return TRUE;
    }
    return FALSE;
}

} // namespace

namespace wm {

// Fills each line greedily, word by word, and keeps the text's own line breaks. If "aaa bbb" fits
// in widest but "aaa bbb cc" does not, the result is "aaa bbb" and "cc".
std::vector<std::string> BreakIntoLines(HDC dc, const std::string& text, int widest) {
    const auto widthOf = [dc](const std::string& line) {
        SIZE size{};
        GetTextExtentPoint(dc, line.c_str(), int(line.size()), &size);
        return int(size.cx);
    };
    std::vector<std::string> lines;
    for (const std::string& paragraph : LinesOf(text)) {
        std::string line;
        std::size_t at = 0;
        // The body runs at least once, so an empty paragraph still yields an empty line and blank
        // lines in the message survive.
        do {
            std::size_t end = paragraph.find(' ', at);
            if (end == std::string::npos)
                end = paragraph.size();
            const std::string word = paragraph.substr(at, end - at);
            const std::string longer = line.empty() ? word : line + " " + word;
            // A single word wider than the limit is not split: with nothing before it, it takes a
            // line of its own and runs over.
            if (!line.empty() && widthOf(longer) > widest) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            // After the last word this is size + 1, which ends the loop. A trailing space gives
            // exactly size, for one more pass with an empty word.
            at = end + 1;
        } while (at <= paragraph.size());
        lines.push_back(line);
    }
    return lines;
}

// Breaks only at '\n' and drops every '\r', so "a\r\nb" gives "a" and "b". The result has at least
// one line, even for empty text, and a final '\n' adds an empty last line.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

// Lays the box out in pixels, converts that to a dialog template, creates the dialog and runs it
// modally. If the dialog can't be created, the text goes to standard error and the default button
// is the answer.
int RunMessageBox(HWND owner, const MessageBoxCall& call, UINT type) {
    BoxState box;
    box.buttons = ButtonsOf(type);
    for (const BoxButton& b : box.buttons)
        box.canCancel = box.canCancel || b.id == IDCANCEL;
    int bx, by;
    DialogBaseUnits(nullptr, &bx, &by);
    // Measured in pixels with the system font, then written in its dialog units. A line longer
    // than five eighths of the screen is broken between words.
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    const auto widthOf = [dc](const std::string& text) {
        SIZE size{};
        GetTextExtentPoint(dc, text.c_str(), int(text.size()), &size);
        return int(size.cx);
    };
    // The 80 pixels are the two margins, the icon and its gap (32 + 32 + 16). On a 640-pixel
    // screen the text may take 320, which makes the client area 400, five eighths. Below 384
    // pixels the floor of 160 applies.
    const int widest = std::max(160, GetSystemMetrics(SM_CXSCREEN) * 5 / 8 - 80);
    const std::vector<std::string> lines = BreakIntoLines(dc, call.text, widest);
    int textW = 0;
    for (const std::string& line : lines)
        textW = std::max(textW, widthOf(line));
    // All measuring must be done by here, since widthOf holds this device context.
    DeleteDC(dc);
    const char* iconName = IconName(type);
    const HINSTANCE pictures = GetModuleHandle("USER");
    const HICON icon = iconName && pictures ? LoadIcon(pictures, iconName) : nullptr;
    const int margin = 16, iconSide = icon ? 32 : 0, gap = icon ? 16 : 0;
    const int lineH = by, textH = int(lines.size()) * lineH;
    // With base units of 8 by 16, a button is 80 by 28 pixels with gaps of 16, so three buttons
    // take 272.
    const int buttonW = 5 * bx * 2, buttonH = by * 7 / 4, buttonGap = bx * 2;
    const int buttonsW =
        int(box.buttons.size()) * buttonW + int(box.buttons.size() - 1) * buttonGap;
    const int contentW = std::max(iconSide + gap + textW, buttonsW);
    const int clientW = contentW + 2 * margin;
    const int topH = std::max(iconSide, textH);
    const int clientH = margin + topH + margin + buttonH + margin;
    const auto units = [&](int pixels, bool across) {
        // Rounds to the nearest unit. With bx 8, 16 pixels across become (64 + 4) / 8 = 8 units,
        // which map back to 16 pixels.
        return across ? (pixels * 4 + bx / 2) / bx : (pixels * 8 + by / 2) / by;
    };
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN;
    t.caption = call.caption;
    t.cx = units(clientW, true);
    t.cy = units(clientH, false);
    // Centred on the screen, as the period put its message boxes.
    t.x = units(std::max(0, (GetSystemMetrics(SM_CXSCREEN) - clientW) / 2), true);
    // A box larger than the screen starts at the top left corner, which keeps its caption in view.
    t.y = units(std::max(0, (GetSystemMetrics(SM_CYSCREEN) - clientH) / 2), false);
    if (icon) {
        DialogItemTemplate item;
        item.className = "STATIC";
        item.style = SS_ICON;
        item.id = kIconId;
        item.text = iconName;
        item.x = units(margin, true);
        item.y = units(margin, false);
        item.cx = units(32, true);
        item.cy = units(32, false);
        t.items.push_back(item);
    }
    const int textX = margin + iconSide + gap;
    // Text shorter than the icon is centred against it: one 16-pixel line beside a 32-pixel icon
    // starts 8 pixels below the margin.
    const int textY = margin + std::max(0, (topH - textH) / 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DialogItemTemplate item;
        item.className = "STATIC";
        // SS_NOPREFIX shows an '&' in the message as it is; in the button captions it marks the
        // mnemonic.
        item.style = SS_LEFT | SS_NOPREFIX;
        item.id = -1;
        item.text = lines[i];
        item.x = units(textX, true);
        item.y = units(textY + int(i) * lineH, false);
        // The spare character width makes up for what rounding to dialog units may take off the
        // line.
        item.cx = units(textW + bx, true);
        item.cy = units(lineH, false);
        t.items.push_back(item);
    }
    const std::size_t defIndex = std::size_t((type & 0x0F00) >> 8);
    // contentW is at least buttonsW, so the centred row never starts left of the margin.
    int x = margin + (contentW - buttonsW) / 2;
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
        DialogItemTemplate item;
        item.className = "BUTTON";
        item.text = box.buttons[i].text;
        item.id = box.buttons[i].id;
        item.style =
            WS_TABSTOP | (i == (defIndex < box.buttons.size() ? defIndex : 0) ? BS_DEFPUSHBUTTON
                                                                              : BS_PUSHBUTTON);
        item.x = units(x, true);
        item.y = units(margin + topH + margin, false);
        item.cx = units(buttonW, true);
        item.cy = units(buttonH, false);
        t.items.push_back(item);
        x += buttonW + buttonGap;
    }
    // Read before the dialog exists, because creating it and focusing its button move the focus.
    const HWND previousFocus = GetFocus();
    const HWND top = TopLevelOf(owner);
    const HWND dialog = MakeDialogFromTemplate(nullptr, t, "message box", Find(top) ? top : nullptr,
                                               BoxProc, reinterpret_cast<LPARAM>(&box));
    if (!dialog) {
        std::fprintf(stderr, "%s: %s\n", call.caption.c_str(), call.text.c_str());
        return DefaultAnswer(type);
    }
    // The icon is the window manager's own picture, not one of the program's.
    if (icon)
        SendDlgItemMessage(dialog, kIconId, STM_SETICON, WPARAM(icon), 0);
    // The default button has the focus.
    const int defId = box.buttons[defIndex < box.buttons.size() ? defIndex : 0].id;
    // The default id and the focus are set separately: the first is the button Enter presses, the
    // second is where the keyboard starts.
    SendMessage(dialog, DM_SETDEFID, WPARAM(defId), 0);
    if (HWND b = GetDlgItem(dialog, defId))
        SetFocus(b);
    // Set before the modal loop starts, so that HostMessageBoxText can recognise the box and give
    // its text while it shows.
    if (DialogRecord* d = FindDialog(dialog)) {
        d->lastFocus = GetDlgItem(dialog, defId);
        d->messageBox = true; // answered by the person, or by a test's message-box answer
        d->messageText = call.text;
    }
    return RunModal(dialog, top, previousFocus);
}

} // namespace wm

// Tries the sources of an answer in turn: the observer, the default button when there is no host,
// the box drawn here, and last the host's own box, for which it runs the loop below.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    State& s = S();
    MessageBoxCall request;
    request.owner = owner;
    request.text = text ? text : "";
    // Only a null caption becomes "Error"; an empty one stays empty.
    request.caption = caption ? caption : "Error";
    request.type = type;
    // An answer of 0 from the observer means it has none, and the box goes on as usual.
    if (s.observer)
        if (const int answer = s.observer->MessageBoxAsked(request); answer != 0)
            return answer;
    if (!s.host) {
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        return DefaultAnswer(type);
    }
    if (WindowManagerMenus())
        return RunMessageBox(owner, request, type);
    HWND top = TopLevelOf(owner);
    HWND focus = GetFocus();
    bool disabled = false;
    // Only a window that was enabled is disabled and later enabled again, so a box opened over
    // another does not wake an owner the outer one still holds disabled.
    if (Find(top) && IsWindowEnabled(top)) {
        EnableWindow(top, FALSE);
        disabled = true;
    }
    // Boxes can nest, since dispatching a message may open another. The token lets each loop take
    // only its own answer; an outer box's answer waits in the map until the inner loop returns.
    int token = s.nextMessageBoxToken++;
    s.host->OpenMessageBox(token, top, request.text, request.caption, type);
    int answer = 0;
    bool quit = false;
    int quitCode = 0;
    for (;;) {
        // Checked before each fetch, so an answer recorded during a dispatch is seen before the
        // loop waits. The entry's presence ends the loop, whatever its value.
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
    // Posted only after the loop has ended; posted inside it, the loop would fetch its own quit
    // again and again.
    if (quit)
        PostQuitMessage(quitCode);
    // Messages dispatched meanwhile may have destroyed the window, so it is looked up again. It is
    // enabled before the focus goes back.
    if (disabled && Find(top))
        EnableWindow(top, TRUE);
    if (Find(focus))
        SetFocus(focus); // the focus goes back where it was, as when the owner is reactivated
    return answer;
}

// Answers false, leaving text untouched, for a window that is not a message box drawn here. A null
// text just asks whether it is one.
bool HostMessageBoxText(HWND hwnd, std::string* text) {
    const DialogRecord* d = FindDialog(hwnd);
    if (!d || !d->messageBox)
        return false;
    if (text)
        *text = d->messageText;
    return true;
}

// Only records the answer; the loop in MessageBox that holds this token picks it up on its next
// pass.
void HostMessageBoxDone(int token, int answer) {
    S().messageBoxAnswers[token] = answer;
}

// The observer and the host are both told, and the answer is TRUE even when neither is there.
BOOL MessageBeep(UINT type) {
    if (S().observer)
        S().observer->Beeped(type);
    if (S().host)
        S().host->Beep(type);
    return TRUE;
}
