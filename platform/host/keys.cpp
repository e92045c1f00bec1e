// Qt's keys and mouse buttons as the window manager knows them: virtual-key codes, characters in
// the Windows character set, and the MK_ button flags.
#include <QKeyEvent>

#include "platform/gdi/charsets.h"
#include "platform/host/host_internal.h"
#include "platform/user/window_host.h"

namespace host {
namespace {

int VirtualKey(int key, Qt::KeyboardModifiers mods) {
    bool keypad = mods & Qt::KeypadModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (key - Qt::Key_F1);
    // Keys that are on the keypad and on the main keyboard: the keypad's key, the other one.
    static const struct {
        int key;
        int keypad, main;
    } twoPlaces[] = {
        {Qt::Key_Plus, VK_ADD, VK_OEM_PLUS},         {Qt::Key_Minus, VK_SUBTRACT, VK_OEM_MINUS},
        {Qt::Key_Asterisk, VK_MULTIPLY, '8'},        {Qt::Key_Slash, VK_DIVIDE, VK_OEM_2},
        {Qt::Key_Period, VK_DECIMAL, VK_OEM_PERIOD},
    };
    for (auto& k : twoPlaces)
        if (k.key == key)
            return keypad ? k.keypad : k.main;
    // The other keys; a shifted punctuation character is the key that gives it.
    static const struct {
        int key;
        int vk;
    } keys[] = {
        {Qt::Key_Space, VK_SPACE},
        {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Control, VK_CONTROL},
        {Qt::Key_Alt, VK_MENU},
        {Qt::Key_CapsLock, VK_CAPITAL},
        {Qt::Key_NumLock, VK_NUMLOCK},
        {Qt::Key_ScrollLock, VK_SCROLL},
        {Qt::Key_Pause, VK_PAUSE},
        {Qt::Key_Print, VK_SNAPSHOT},
        {Qt::Key_PageUp, VK_PRIOR},
        {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END},
        {Qt::Key_Home, VK_HOME},
        {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Insert, VK_INSERT},
        {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Clear, VK_CLEAR},
        {Qt::Key_Help, VK_HELP},
        {Qt::Key_Comma, VK_OEM_COMMA},
        {Qt::Key_Equal, VK_OEM_PLUS},
        {Qt::Key_Semicolon, VK_OEM_1},
        {Qt::Key_Colon, VK_OEM_1},
        {Qt::Key_Question, VK_OEM_2},
        {Qt::Key_QuoteLeft, VK_OEM_3},
        {Qt::Key_AsciiTilde, VK_OEM_3},
        {Qt::Key_BracketLeft, VK_OEM_4},
        {Qt::Key_BraceLeft, VK_OEM_4},
        {Qt::Key_Backslash, VK_OEM_5},
        {Qt::Key_Bar, VK_OEM_5},
        {Qt::Key_BracketRight, VK_OEM_6},
        {Qt::Key_BraceRight, VK_OEM_6},
        {Qt::Key_Apostrophe, VK_OEM_7},
        {Qt::Key_QuoteDbl, VK_OEM_7},
        {Qt::Key_Exclam, '1'},
        {Qt::Key_At, '2'},
        {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'},
        {Qt::Key_AsciiCircum, '6'},
        {Qt::Key_Ampersand, '7'},
        {Qt::Key_ParenLeft, '9'},
        {Qt::Key_ParenRight, '0'},
        {Qt::Key_Underscore, VK_OEM_MINUS},
        {Qt::Key_Less, VK_OEM_COMMA},
        {Qt::Key_Greater, VK_OEM_PERIOD},
    };
    for (auto& k : keys)
        if (k.key == key)
            return k.vk;
    return 0;
}

// The character a key event gives, in the Windows character set; -1 to let the window manager
// derive it (control characters, whose text differs between X11 and synthetic events).
int Character(const QKeyEvent* e) {
    if (e->modifiers() & Qt::ControlModifier)
        return -1;
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return -1;
    }
    QString t = e->text();
    if (t.size() != 1)
        return -1;
    char16_t u = t[0].unicode();
    if (u >= 0x20 && u < 0x7F)
        return int(u);
    for (int b = 0x80; b < 0x100; ++b)
        if (WindowsToUnicode((unsigned char)b) == char32_t(u))
            return b;
    return -1;
}

// The text of a key that types a character the Windows character set lacks (empty: none).
QString RefusedText(const QKeyEvent* e) {
    if (e->modifiers() & Qt::ControlModifier)
        return QString();
    QString t = e->text();
    if (t.isEmpty() || t[0].unicode() < 0x20 || t[0].unicode() == 0x7F || Character(e) >= 0)
        return QString();
    return t;
}

bool DeliverKey(HWND surface, QKeyEvent* e, bool down) {
    ReportModifiers(e->modifiers());
    int vk = VirtualKey(e->key(), e->modifiers());
    if (down && vk == 0 && !RefusedText(e).isEmpty()) {
        HostCharacterRefused(surface, RefusedText(e).toStdString());
        return true;
    }
    // A key of no virtual key of its own (a letter of a national layout) still types its
    // character.
    if (vk == 0 && Character(e) < 0)
        return false;
    SurfaceKey(surface, down, vk, down ? Character(e) : -1, e->isAutoRepeat());
    return true;
}

} // namespace

WPARAM KeyFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    WPARAM f = 0;
    if (m & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (m & Qt::ControlModifier)
        f |= MK_CONTROL;
    if (b & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (b & Qt::RightButton)
        f |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        f |= MK_MBUTTON;
    return f;
}

void ReportModifiers(Qt::KeyboardModifiers m) {
    SurfaceModifiers(m & Qt::ShiftModifier, m & Qt::ControlModifier, m & Qt::AltModifier);
}

bool KeyEventForSurface(HWND surface, QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
    return DeliverKey(surface, k, e->type() == QEvent::KeyPress) || tab;
}

} // namespace host
