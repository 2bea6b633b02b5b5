#include "app/server_change.h"

namespace {

struct ServerChangeState {
    bool running = false;
    int32_t waitStep = -1;
};

ServerChangeState& State() {
    static ServerChangeState state;
    return state;
}

}  // namespace

bool IsServerChangeInProgress() { return State().running; }
bool IsLeavingGameServer() { return State().running; }
void SetServerChangeInProgress(bool running) { State().running = running; }

void AdvanceConnectWaitTask(int32_t expected) {
    if (State().waitStep >= 0 && State().waitStep == expected) ++State().waitStep;
}

void EndConnectWaitTask() {
    if (State().waitStep < 0) return;
    State().waitStep = -1;
    State().running = false;
}

int32_t GetConnectWaitStep() { return State().waitStep; }
void StartConnectWaitTask() { State().waitStep = 0; }
