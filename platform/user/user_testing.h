// Seams for tests: message-box answers, recorded beeps, key states, and starting over. Only tests
// (and benchmarks) include this; the build gives it to them alone. What headless programs use as
// well (display size, running the queue, reading pixels) is in headless.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/user/headless.h"
#include "platform/user/user.h"

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::string text; // Windows character set, as the program passed it
    std::string caption;
    UINT type = 0;
};
// Answers every MessageBox with `answer` instead of showing it (IDOK, IDYES, ...); an empty
// function shows real message boxes again. Every request is recorded either way.
void SetMessageBoxAnswerForTesting(std::function<int(const MessageBoxRequest&)> answer);
std::vector<MessageBoxRequest> TakeMessageBoxRequestsForTesting();

// Every MessageBeep since the last call, in order.
std::vector<UINT> TakeBeepsForTesting();

// The key state GetKeyState / GetAsyncKeyState answer, as if the key went down or up.
void SetKeyStateForTesting(int vk, bool down);

// Destroys every window, class, menu, accelerator table and timer, empties the queue and
// forgets the key states, so that tests start from nothing.
void ResetWindowManagerForTesting();
