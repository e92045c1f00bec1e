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
