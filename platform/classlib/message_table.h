// A window type's message table: binds a message number or a command identifier to a member
// handler. Each table names the table of its base type, so that a handler of a derived type hides
// the base type's handler for the same message and everything unbound falls through to the
// default processing.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/user/user.h"

class Window;

// One message as a handler sees it. A handler that wants a result other than 0 sets Result.
struct Message {
    HWND Receiver = nullptr;
    UINT Id = 0; // the message number
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;

    int LParamLo() const { return LOWORD(DWORD(LParam)); }
    int LParamHi() const { return HIWORD(DWORD(LParam)); }
};

struct MessageEntry {
    enum class Kind { MessageNumber, CommandId };
    Kind kind = Kind::MessageNumber;
    UINT key = 0;
    std::function<void(Window&, Message&)> handler;
};

class MessageTable {
  public:
    MessageTable(const MessageTable* base, std::initializer_list<MessageEntry> entries)
        : base_(base), entries_(entries) {}

    // The handler of this table or of the nearest base table that binds the key; null if none.
    const MessageEntry* Find(MessageEntry::Kind kind, UINT key) const;

  private:
    const MessageTable* base_;
    std::vector<MessageEntry> entries_;
};

// Entries for a table of type T, e.g.
//   const MessageTable& StarMapWindow::Messages() const {
//       static const MessageTable table(&Window::Messages(), {
//           OnMessage(WM_HSCROLL, &StarMapWindow::WMHScroll),
//           OnCommand(105, &StarMapWindow::CmShow),
//       });
//       return table;
//   }
template <class T> MessageEntry OnMessage(UINT message, void (T::*handler)(Message&)) {
    return {MessageEntry::Kind::MessageNumber, message,
            [handler](Window& w, Message& m) { (static_cast<T&>(w).*handler)(m); }};
}
template <class T> MessageEntry OnCommand(UINT commandId, void (T::*handler)(Message&)) {
    return {MessageEntry::Kind::CommandId, commandId,
            [handler](Window& w, Message& m) { (static_cast<T&>(w).*handler)(m); }};
}
