/*
 * Runs delayed character events from one shared list. Each frame a task adds the frame's time, and
 * once its delay is reached it acts and marks itself finished, after which the runner calls OnEnd
 * and deletes it. Characters are looked up when the task acts, so one may vanish during the delay.
 */
#include "chara/event_tasks.h"

#include "chara/chara_manager.h"
#include "game/player_actions.h"

namespace {

// Milliseconds after one more frame: the fraction of a millisecond is lost
// every frame, as the frame count of a delay expects.
int32_t Advance(int32_t elapsed, float seconds) {
    // With frames of 16.7 ms the count goes 0, 16, 32, a little behind real time.
    return static_cast<int32_t>(static_cast<float>(elapsed) + seconds * 1000.0f);
}

CCharacter* FindEventChara(int32_t id) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return nullptr;
    return id == 0 ? CCharaMngForCli::GetMyPlayer() : manager->FindChara(id);
}

}  // namespace

CBlowEventTask::CBlowEventTask(int32_t charaId, std::u16string text, int32_t delayMs, int32_t durationMs)
    : charaId_(charaId), delay_(delayMs), duration_(durationMs), text_(std::move(text)) {}

void CBlowEventTask::Update(float seconds) {
    elapsed_ = Advance(elapsed_, seconds);
    if (elapsed_ < delay_) return;
    if (FindEventChara(charaId_) != nullptr) ShowChatBalloon(charaId_, text_, 0, 0, duration_);
    // Finishes even without a character, or the task would stay in the list and try again every
    // frame.
    Finish();
}

CChangeScaleEventTask::CChangeScaleEventTask(int32_t charaId, int32_t scale, int32_t delayMs, int32_t changeMs)
    : charaId_(charaId), scale_(scale), delay_(delayMs), change_(changeMs) {}

void CChangeScaleEventTask::Update(float seconds) {
    elapsed_ = Advance(elapsed_, seconds);
    if (elapsed_ < delay_) return;
    // A scale of 1500 becomes 1.5.
    if (CCharacter* chara = FindEventChara(charaId_))
        chara->StartScaleChange(static_cast<float>(scale_) * 0.001f, static_cast<float>(change_));
    Finish();
}

EventTaskList& GetEventTaskList() {
    static EventTaskList list;
    return list;
}

void EventTaskExec(float seconds) {
    EventTaskList& list = GetEventTaskList();
    for (auto it = list.begin(); it != list.end();) {
        (*it)->Update(seconds);
        if ((*it)->IsFinished()) {
            (*it)->OnEnd();
            // Erasing yields the next task. One appended during an update is still reached in the
            // same pass.
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

void ClearEventTaskList() {
    EventTaskList& list = GetEventTaskList();
    for (auto& task : list) task->OnEnd();
    list.clear();
}

void EventTaskDraw(int32_t pass, int32_t value) {
    for (auto& task : GetEventTaskList()) task->Draw(pass, value);
}
