// The test seams: message-box answers, recorded beeps, key states, and starting over.
#include <algorithm>
#include <iterator>

#include "platform/user/user_testing.h"
#include "platform/user/wm_state.h"

using namespace wm;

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
    s.messageBoxAnswer = nullptr;
    s.messageBoxCalls.clear();
    s.messageBoxAnswers.clear();
    s.beeps.clear();
    s.defaultPlacements = 0;
    s.dialogs.clear();
    s.dialogAnswer = nullptr;
    s.unansweredDialogs.clear();
}

void SetMessageBoxAnswerForTesting(std::function<int(const MessageBoxRequest&)> answer) {
    if (!answer) {
        S().messageBoxAnswer = nullptr;
        return;
    }
    S().messageBoxAnswer = [answer = std::move(answer)](const State::MessageBoxCall& call) {
        return answer(MessageBoxRequest{call.owner, call.text, call.caption, call.type});
    };
}

std::vector<MessageBoxRequest> TakeMessageBoxRequestsForTesting() {
    std::vector<MessageBoxRequest> requests;
    for (const State::MessageBoxCall& call : S().messageBoxCalls)
        requests.push_back(MessageBoxRequest{call.owner, call.text, call.caption, call.type});
    S().messageBoxCalls.clear();
    return requests;
}

std::vector<UINT> TakeBeepsForTesting() {
    auto v = std::move(S().beeps);
    S().beeps.clear();
    return v;
}

void SetKeyStateForTesting(int vk, bool down) {
    SetKeyDown(vk, down);
    S().syncKeyState[vk & 0xFF] = S().keyState[vk & 0xFF];
}
