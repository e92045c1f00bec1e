// Seams for tests: message-box answers, recorded beeps, key states, and starting over. Only tests
// (and benchmarks) include this; the build gives it to them alone. What headless programs use as
// well (display size, running the queue, reading pixels) is in headless.h.
//
// The first of these calls (ResetWindowManagerForTesting among them) puts a recorder under the
// window manager; from then on it keeps the message boxes and beeps asked for and answers
// dialogs and message boxes as set. A program has none, and keeps nothing of them.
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

// How long a field's tip shows (0: as in a program, five seconds).
void SetFieldTipTimeForTesting(UINT milliseconds);

// The key state GetKeyState / GetAsyncKeyState answer, as if the key went down or up.
void SetKeyStateForTesting(int vk, bool down);

// Destroys every window, class, menu, accelerator table and timer, empties the queue and
// forgets the key states, so that tests start from nothing.
void ResetWindowManagerForTesting();

// ---- Answering modal dialogs ----
// While set, every modal dialog (DialogBox) is handed to `answer` once it shows, instead of
// waiting for a person: the answer fills fields, toggles check boxes and presses a button (or
// queues keys with HostKey). What it leaves queued then runs through the dialog's keyboard; a
// dialog still open after that is cancelled and its template name recorded. Empty: dialogs wait
// for a person again.
void SetDialogAnswerForTesting(std::function<void(HWND dialog)> answer);
// The template names of the dialogs that the answer left open, since the last call.
std::vector<std::string> TakeUnansweredDialogsForTesting();
// Runs the messages queued for a dialog through its keyboard handling, without waiting.
void PumpDialogForTesting(HWND dialog);
// Puts the focus on the edit control `id` with its text selected, as Tab does, and types `text`
// into it character by character (the control's capacity applies).
void TypeIntoDialogItemForTesting(HWND dialog, int id, const std::string& text);
// The template a dialog was made from ("LOCATION"), or "".
std::string DialogTemplateNameForTesting(HWND dialog);
