#include "app/logout_sequence.h"

namespace {

struct LogoutState {
    bool running = false;
    bool backFromCharaSelect = false;
};

LogoutState& State() {
    static LogoutState state;
    return state;
}

}  // namespace

void StartLogoutSequence(int32_t, int32_t) {
    State().running = true;
    State().backFromCharaSelect = false;
}

bool IsLogoutSequenceRunning() { return State().running; }
void ResetLogoutSequence() { State().running = false; }

bool IsBackFromCharaSelect() { return State().backFromCharaSelect; }
void SetBackFromCharaSelect(bool back) { State().backFromCharaSelect = back; }
