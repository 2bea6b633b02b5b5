/*
 * Runs a one-shot timer that ends in a message box for a dead player. StartReturnToSavePointTimer
 * records the start, CheckReturnToSavePointTimer has to be called repeatedly to notice the end,
 * and both share one record with the box pointer. Starting again while a timer runs restarts the
 * wait with the new delay.
 */
#include "game/save_point_prompt.h"

#include <string>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "core/task/task.h"
#include "core/text/text_table.h"
#include "game/game_input_task.h"
#include "platform/os/clock.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_base.h"

namespace {

constexpr int32_t kSavePointMotionDeadLying = 32;
constexpr int32_t kSavePointMotionDeadDown = 33;

struct SavePointPrompt {
    CMsgBox* box = nullptr;
    bool pending = false;
    uint32_t delayMs = 0;
    uint32_t startMs = 0;
};
SavePointPrompt g_savePoint;

}  // namespace

void StartReturnToSavePointTimer(uint32_t delayMs) {
    g_savePoint.delayMs = delayMs;
    g_savePoint.pending = true;
    g_savePoint.startMs = platform::TimeGetTime();
}

bool IsReturnToSavePointTimerRunning() { return g_savePoint.pending; }

void CheckReturnToSavePointTimer() {
    // The elapsed time must exceed the delay: with 5000, a check at exactly 5000 ms still waits.
    if (!g_savePoint.pending || platform::TimeGetTime() - g_savePoint.startMs <= g_savePoint.delayMs) return;
    // Cleared before the tests below, so a timer that runs out while the player is alive is used
    // up and not tried again.
    g_savePoint.pending = false;
    if (IsReturnToSavePointBoxOpen()) return;
    CCharacter* player = CCharaMngForCli::GetMyPlayer();
    if (!player || !player->IsDead()) return;
    // The window the player was in (the chat line, say) keeps the keys.
    vanta::CCtrlBase* active = vanta::CCtrlBase::GetActiveWindow();
    const std::u16string& text = LookupTextF("GAME_RETURN_SAVE_POINT");
    g_savePoint.box = ShowMsgBox(u"", text.c_str(), false, 0, 0, kGameInputTaskId, kTagPeld, nullptr, 1);
    // A player already in one of the two motions keeps it; playing it again would restart the
    // fall.
    if (player->GetMotion() != kSavePointMotionDeadLying && player->GetMotion() != kSavePointMotionDeadDown) {
        player->PlayMotion(kSavePointMotionDeadLying, false);
    }
    if (!g_savePoint.box) return;
    // Over the screen fades, which cover the windows of layer 0.
    g_savePoint.box->layer = 1;
    if (active && active != g_savePoint.box && active->IsCreated()) active->SetFocus();
}

void CloseReturnToSavePointBox() {
    if (g_savePoint.box) CloseMsgBox(g_savePoint.box);
    g_savePoint.box = nullptr;
}

// The pointer stays set when the box is closed from elsewhere, so the message box code is asked
// too.
bool IsReturnToSavePointBoxOpen() { return g_savePoint.box != nullptr && IsMsgBoxOpen(g_savePoint.box); }
