// Seams for tests and headless runs: the display size, message-box answers, recorded beeps,
// key states, reading a window's pixels, and running the queue without waiting.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/user/user.h"

// The display's size as GetSystemMetrics(SM_CXSCREEN / SM_CYSCREEN) and
// GetDeviceCaps(HORZRES / VERTRES) report it, until the next call; 0 x 0 goes back to the
// host's real screen (640 x 480 without a host).
void SetDisplaySizeForTesting(int width, int height);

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

// The pixels of a window's client area (its own framebuffer; child windows are not in it).
const Framebuffer* GetWindowFramebuffer(HWND hwnd);
// The client area as shown: the window's pixels with its visible child windows (their frames
// included) drawn over them.
Framebuffer CaptureClientArea(HWND hwnd);

// Dispatches every queued message, paint and due timer, without waiting; answers how many were
// dispatched. WM_QUIT stops it and stays queued.
int DispatchPendingMessages();
// What DispatchPendingMessages asks first about each message (true: the message was used, e.g.
// as an accelerator). The class library's application sets it to its own message filter.
void SetPendingMessageFilter(std::function<bool(MSG&)> filter);

// Destroys every window, class, menu, accelerator table and timer, empties the queue and
// forgets the key states, so that tests start from nothing.
void ResetWindowManagerForTesting();
