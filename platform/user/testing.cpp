// The test seams: message-box answers, recorded beeps, key states, and starting over.
#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/user/user_testing.h"
#include "platform/user/wm_state.h"

using namespace wm;

namespace {

// What the seams record and answer, installed by the first seam a test uses; a program never
// has one.
struct Recorder final : Observer {
    std::function<int(const MessageBoxRequest&)> messageBoxAnswer;
    std::vector<MessageBoxRequest> messageBoxes;
    std::vector<UINT> beeps;
    std::function<void(HWND)> dialogAnswer;
    std::vector<std::string> unansweredDialogs;

    int MessageBoxAsked(const MessageBoxCall& call) override {
        const MessageBoxRequest request{call.owner, call.text, call.caption, call.type};
        messageBoxes.push_back(request);
        return messageBoxAnswer ? messageBoxAnswer(request) : 0;
    }
    void Beeped(UINT type) override { beeps.push_back(type); }
    void ModalDialogShown(HWND dialog) override {
        if (!dialogAnswer)
            return;
        auto answer = dialogAnswer; // the answer may open a dialog of its own
        answer(dialog);
        PumpDialog(dialog);
        if (DialogRecord* d = FindDialog(dialog); d && !d->ended) {
            unansweredDialogs.push_back(d->templateName);
            EndDialog(dialog, IDCANCEL);
        }
    }
};

Recorder& Recording() {
    static Recorder recorder;
    S().observer = &recorder;
    return recorder;
}

} // namespace

void ResetWindowManagerForTesting() {
    State& s = S();
    std::vector<HWND> tops;
    for (auto& [h, w] : s.windows)
        if (!w->isChild())
            tops.push_back(w->hwnd);
    for (HWND h : tops)
        DestroyWindow(h);
    s.windows.clear();
    s.classes.clear();
    s.menus.clear();
    s.accelerators.clear();
    s.posted.clear();
    s.input.clear();
    s.quitPending = false;
    s.timers.clear();
    s.capture = s.focus = s.active = nullptr;
    std::fill(std::begin(s.keyState), std::end(s.keyState), short(0));
    std::fill(std::begin(s.syncKeyState), std::end(s.syncKeyState), short(0));
    s.keyCharacter.clear();
    if (s.cursor && s.host)
        s.host->CursorChanged(nullptr);
    s.cursor = nullptr;
    s.messageBoxAnswers.clear();
    s.defaultPlacements = 0;
    s.dialogs.clear();
    Recorder& r = Recording();
    r = Recorder{};
}

void SetMessageBoxAnswerForTesting(std::function<int(const MessageBoxRequest&)> answer) {
    Recording().messageBoxAnswer = std::move(answer);
}

std::vector<MessageBoxRequest> TakeMessageBoxRequestsForTesting() {
    return std::exchange(Recording().messageBoxes, {});
}

std::vector<UINT> TakeBeepsForTesting() {
    return std::exchange(Recording().beeps, {});
}

void SetDialogAnswerForTesting(std::function<void(HWND dialog)> answer) {
    Recording().dialogAnswer = std::move(answer);
}

std::vector<std::string> TakeUnansweredDialogsForTesting() {
    return std::exchange(Recording().unansweredDialogs, {});
}

void SetKeyStateForTesting(int vk, bool down) {
    SetKeyDown(vk, down);
    S().syncKeyState[vk & 0xFF] = S().keyState[vk & 0xFF];
}
