// The native child control: the window manager's single-line edit ("EDIT") shown as a QLineEdit
// (the other controls are drawn and run by the window manager). The window manager keeps
// their state; these widgets show it and report what the person does. The keys that belong to
// the dialog (Tab, Enter, Escape, Alt combinations, function keys) go to the window manager
// instead of the widget.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

#include <strings.h>

#include "platform/ascii_case.h"
#include "platform/gdi/charsets.h"
#include "platform/gdi/gdi.h"
#include "platform/host/host_internal.h"

namespace host {
namespace {

// The byte of the Windows character set for `u`, or -1 when the set has none.
int WindowsByte(char16_t u) {
    if (u < 0x80)
        return u;
    for (int b = 0x80; b < 0x100; ++b)
        if (WindowsToUnicode((unsigned char)b) == char32_t(u) && u != 0xFFFD)
            return b;
    return -1;
}

// The edit's text, which its validator keeps to characters the Windows set has.
std::string ToWindowsText(const QString& text) {
    std::string out;
    for (QChar q : text) {
        int b = WindowsByte(q.unicode());
        if (b >= 0)
            out += char(b);
    }
    return out;
}

// An edit of the window manager holds a text of the Windows character set: what is typed or
// pasted with a character outside it is not taken, and a tip under the field says which character
// and why, rather than the character turning silently into another.
class WindowsTextValidator final : public QValidator {
  public:
    explicit WindowsTextValidator(QLineEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int&) const override {
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (WindowsByte(input[i].unicode()) >= 0)
                continue;
            // A character beyond the 16-bit range comes as a pair of halves.
            qsizetype n = input[i].isHighSurrogate() && i + 1 < input.size() ? 2 : 1;
            QApplication::beep();
            QToolTip::showText(edit_->mapToGlobal(QPoint(0, edit_->height())),
                               QStringLiteral("\u201C%1\u201D cannot be used here: the field "
                                              "takes only characters of the Windows "
                                              "(Western European) set.")
                                   .arg(input.mid(i, n)),
                               edit_);
            return Invalid;
        }
        return Acceptable;
    }

  private:
    QLineEdit* edit_;
};

// Keys that the dialog's keyboard handles rather than the widget.
bool BelongsToDialog(const QKeyEvent* k) {
    if (k->modifiers() & Qt::AltModifier)
        return true;
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    }
    return k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F35;
}

bool RouteKey(HWND hwnd, QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease &&
        e->type() != QEvent::ShortcutOverride)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (!BelongsToDialog(k))
        return false;
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept(); // ours, not a shortcut's
        return true;
    }
    KeyEventForWindow(hwnd, e);
    return true;
}

class EditWidget final : public QLineEdit, public NativeControl {
  public:
    EditWidget(HWND hwnd, QWidget* parent) : QLineEdit(parent), hwnd_(hwnd) {
        setFocusPolicy(Qt::StrongFocus);
        setValidator(new WindowsTextValidator(this));
        connect(this, &QLineEdit::textEdited, this, [this] { Report(); });
        connect(this, &QLineEdit::cursorPositionChanged, this, [this] { Report(); });
        connect(this, &QLineEdit::selectionChanged, this, [this] { Report(); });
    }
    QWidget* Widget() override { return this; }
    void Sync() override {
        if (!IsWindow(hwnd_))
            return;
        syncing_ = true;
        std::string text;
        int limit = 0, a = 0, b = 0;
        HostEditState(hwnd_, &text, &limit, &a, &b);
        QString q = FromWindowsText(text);
        // Typing stops at the capacity; a longer text set by the program still shows whole.
        setMaxLength(std::max(limit, int(q.size())));
        if (q != this->text())
            setText(q);
        DWORD style = HostWindowStyle(hwnd_);
        Qt::Alignment align = (style & ES_RIGHT)    ? Qt::AlignRight
                              : (style & ES_CENTER) ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
        setAlignment(align | Qt::AlignVCenter);
        if (a == b)
            setCursorPosition(a);
        else
            setSelection(a, b - a);
        QFont f = FontFor(HostWindowFont(hwnd_));
        if (f != font())
            setFont(f);
        syncing_ = false;
    }

  protected:
    bool event(QEvent* e) override { return RouteKey(hwnd_, e) || QLineEdit::event(e); }
    bool focusNextPrevChild(bool) override { return false; }
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        if (IsWindow(hwnd_) && GetFocus() != hwnd_)
            HostFocusIn(hwnd_);
    }
    void mousePressEvent(QMouseEvent* e) override {
        ReportModifiers(e->modifiers());
        QLineEdit::mousePressEvent(e);
    }

  private:
    void Report() {
        if (syncing_ || !IsWindow(hwnd_))
            return;
        int a = hasSelectedText() ? selectionStart() : cursorPosition();
        int b = hasSelectedText() ? selectionEnd() : cursorPosition();
        HostEditTyped(hwnd_, ToWindowsText(text()), a, b);
    }
    HWND hwnd_;
    bool syncing_ = false;
};

} // namespace

NativeControl* MakeNativeControl(HWND hwnd, QWidget* parent) {
    std::string cls = HostWindowClass(hwnd);
    if (EqualsIgnoringAsciiCase(cls.c_str(), "EDIT"))
        return new EditWidget(hwnd, parent);
    return nullptr;
}

} // namespace host
