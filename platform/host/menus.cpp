// The menu bar of a top-level window: built from the window's menu as QMenuBar, QMenu and
// QAction, with the popups after an MF_HELP item at the bar's right end. The window manager keeps
// the menu; Qt's actions only report the choice, and their check marks and gray states follow the
// menu when it changes.
#include <QMenu>
#include <QMenuBar>

#include <QKeyEvent>

#include <algorithm>
#include <functional>

#include "platform/host/host_internal.h"

namespace host {
namespace {

// A description of the menu's structure; a change of it rebuilds the bar, anything else only
// updates the actions' states.
std::string Signature(HMENU menu) {
    std::string s;
    int n = HostMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        HostMenuItem item = HostMenuItemAt(menu, i);
        s += std::to_string(item.flags & (MF_POPUP | MF_SEPARATOR | MF_HELP)) + ":" +
             std::to_string(item.id) + ":" + item.text + ";";
        if (item.popup)
            s += "[" + Signature(item.popup) + "]";
    }
    return s;
}

} // namespace

void FrameWidget::RebuildMenu() {
    HMENU menu = GetMenu(hwnd_);
    menuSignature = menu ? Signature(menu) : "";
    actions.clear();
    topMenus.clear();
    if (menuBar) {
        menuBar->hide();
        menuBar->deleteLater();
        menuBar = nullptr;
        rightBar = nullptr;
    }
    if (!menu) {
        Relayout();
        return;
    }
    menuBar = new QMenuBar(this);
    menuBar->setNativeMenuBar(false);
    menuBar->setMouseTracking(true);
    menuBar->installEventFilter(this);
    HWND hwnd = hwnd_;
    std::function<void(QWidget*, HMENU)> fill = [&](QWidget* target, HMENU m) {
        int n = HostMenuItemCount(m);
        QMenuBar* bar = qobject_cast<QMenuBar*>(target);
        for (int i = 0; i < n; ++i) {
            HostMenuItem item = HostMenuItemAt(m, i);
            if (item.flags & MF_SEPARATOR) {
                if (auto* qm = qobject_cast<QMenu*>(target))
                    qm->addSeparator();
                continue;
            }
            QString text = FromWindowsText(item.text);
            if (item.popup) {
                QWidget* into = target;
                if (bar && (item.flags & MF_HELP)) {
                    // This popup and the ones after it sit at the bar's right end.
                    if (!rightBar) {
                        rightBar = new QMenuBar(menuBar);
                        rightBar->setNativeMenuBar(false);
                        rightBar->setMouseTracking(true);
                        rightBar->installEventFilter(this);
                        menuBar->setCornerWidget(rightBar, Qt::TopRightCorner);
                    }
                }
                if (bar && rightBar)
                    into = rightBar;
                auto* sub = new QMenu(text, into);
                sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
                HMENU popup = item.popup;
                QObject::connect(sub, &QMenu::aboutToShow, sub, [hwnd, popup, i, this] {
                    // The window may check, gray or rename items before they show.
                    SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                                MAKELPARAM(WORD(i), 0));
                    SyncMenu();
                });
                if (auto* b = qobject_cast<QMenuBar*>(into)) {
                    b->addMenu(sub);
                    // Left and Right go from popup to popup across both parts of the bar.
                    sub->installEventFilter(this);
                    topMenus.push_back(TopMenu{sub, b});
                } else
                    static_cast<QMenu*>(into)->addMenu(sub);
                actions.push_back({sub->menuAction(), m, i});
                fill(sub, item.popup);
                continue;
            }
            auto* action = new QAction(text, target);
            UINT id = item.id;
            QObject::connect(action, &QAction::triggered, action, [hwnd, id, this] {
                HostMenuCommand(hwnd, id);
                SyncMenu(); // the window, not Qt, decides the check mark
            });
            target->addAction(action);
            actions.push_back({action, m, i});
        }
    };
    fill(menuBar, menu);
    SyncMenu();
    Relayout();
}

bool FrameWidget::MenuKey(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Left && k->key() != Qt::Key_Right)
        return false;
    auto it = std::find_if(topMenus.begin(), topMenus.end(),
                           [&](const TopMenu& t) { return t.menu == watched; });
    if (it == topMenus.end())
        return false;
    QMenu* menu = it->menu;
    // Right on an item with a submenu opens the submenu, as Qt does.
    if (k->key() == Qt::Key_Right && menu->activeAction() && menu->activeAction()->menu())
        return false;
    int n = int(topMenus.size());
    int at = int(it - topMenus.begin());
    int step = k->key() == Qt::Key_Right ? 1 : -1;
    for (int tries = 1; tries < n; ++tries) {
        TopMenu& next = topMenus[std::size_t(((at + step * tries) % n + n) % n)];
        if (!next.menu || !next.menu->isEnabled())
            continue;
        menu->hide();
        next.bar->setActiveAction(next.menu->menuAction());
        for (QAction* a : next.menu->actions())
            if (!a->isSeparator() && a->isEnabled()) {
                next.menu->setActiveAction(a);
                break;
            }
        return true;
    }
    return true;
}

void FrameWidget::SyncMenu() {
    HMENU menu = GetMenu(hwnd_);
    if ((menu ? Signature(menu) : "") != menuSignature) {
        RebuildMenu();
        return;
    }
    for (auto& ref : actions) {
        if (!ref.action)
            continue;
        HostMenuItem item = HostMenuItemAt(ref.menu, ref.position);
        bool checked = item.flags & MF_CHECKED;
        // Only a checked item shows its box: an item whose mark was taken off shows nothing
        // there, as it did before it was ever checked.
        ref.action->setCheckable(checked);
        ref.action->setChecked(checked);
        ref.action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    }
}

} // namespace host
