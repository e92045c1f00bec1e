// The options of Qt's own that a program passes on to Qt: those that take a value, then the
// flags, each also written with two dashes as Qt takes them.
#pragma once

#include <string_view>

inline constexpr const char* kQtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "qmljsdebugger"};
inline constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Whether `word` is one of them with one or two dashes; `takesValue` says whether a value follows.
inline bool IsQtOption(std::string_view word, bool* takesValue) {
    if (word.starts_with("--"))
        word.remove_prefix(2);
    else if (word.starts_with("-"))
        word.remove_prefix(1);
    else
        return false;
    for (const char* name : kQtOptionsWithValue)
        if (word == name)
            return *takesValue = true;
    for (const char* name : kQtFlags)
        if (word == name) {
            *takesValue = false;
            return true;
        }
    return false;
}
