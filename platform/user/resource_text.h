// Readers of the menu and accelerator resources, which are text (the format is described in
// resources/README.md). LoadMenu and LoadAccelerators use them on the bytes LockResource gives.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/user/user.h"

// A menu bar with its popups; null with a message naming the line when the text is bad.
HMENU ParseMenuText(const char* text, std::size_t length, std::string* error);
// The entries of an accelerator table; false with a message naming the line when the text is
// bad.
bool ParseAcceleratorText(const char* text, std::size_t length, std::vector<ACCEL>& out,
                          std::string* error);
// The virtual-key code of a name such as "VK_F1" or "VK_SPACE", a single letter or digit, or
// a number; -1 for none.
int VirtualKeyFromName(const std::string& name);

// A dialog template as its resource text gives it (resources/README.md). Positions and sizes
// are dialog units.
struct DialogItemTemplate {
    std::string className;
    std::string text;
    int id = 0;
    DWORD style = 0; // WS_CHILD | WS_VISIBLE are always added
    int x = 0, y = 0, cx = 0, cy = 0;
};
struct DialogTemplate {
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    std::string className; // empty: the platform's plain dialog class
    std::string fontName;  // empty: the system font
    int pointSize = 0;
    std::vector<DialogItemTemplate> items;
};
// False with a message naming the line when the text is bad.
bool ParseDialogText(const char* text, std::size_t length, DialogTemplate& out, std::string* error);
// A style expression: names (WS_TABSTOP, ES_RIGHT, ...) and numbers joined by `|`.
bool ParseStyle(const std::string& text, DWORD& style);
