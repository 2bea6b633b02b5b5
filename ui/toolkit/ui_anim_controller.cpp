/*
 * Runs up to six property animations on one control, each in a fixed slot indexed by its kind.
 * Load fills the slots through LoadKind, and the playback methods walk them, skipping empty ones.
 * Each slot's tracker holds the looping flag and the ended state that IsFinished reads.
 */
#include "ui/toolkit/ui_anim_controller.h"

#include "ui/toolkit/vra_read.h"

namespace vanta {

bool vntUIAnimController::Load(const vntVRANode* node, CCtrlBase* control, uint16_t mask) {
    if (node == nullptr) return false;
    int8_t loopFlag = 0;
    ReadVraElements(*node, "loop", kVraInt8, &loopFlag, 1);
    for (int32_t kind = 0; kind < kUIAnimKindCount; ++kind) {
        // Mask 0x21 selects kinds 0 and 5, move and color.
        if ((mask & (1u << kind)) == 0) continue;
        if (!LoadKind(kind, node, control, loopFlag != 0)) {
            Clear();
            return false;
        }
    }
    return true;
}

bool vntUIAnimController::LoadKind(int32_t kind, const vntVRANode* node, CCtrlBase* control, bool loop) {
    vntTHandle<vntUIAnimation> animation(CreateAnimation(kind));
    if (!animation || !animation->Load(node)) return false;
    // Having no keyframes of this kind counts as success and leaves the slot as it was, so Load
    // goes on to the next kind.
    if (!animation->HasKeys()) return true;
    vntTHandle<vntUIControllerBase> controller(CreateController(kind, kind, control));
    if (!controller || !controller->Start(animation.Get(), nullptr)) return false;
    vntTracker* tracker = controller->Tracker();
    const uint32_t flags = tracker->Flags() & ~vntTracker::kLooping;
    tracker->SetFlags(loop ? flags | vntTracker::kLooping : flags);
    tracker->SetUpdated(true);
    // Stored last, so a failed step above never leaves a half-built controller in the slot.
    slots_[kind] = controller;
    return true;
}

void vntUIAnimController::Update(float seconds) {
    for (auto& slot : slots_)
        if (slot) slot->Update(seconds);
}

void vntUIAnimController::Clear() {
    for (auto& slot : slots_) slot.Reset();
}

void vntUIAnimController::SetTrackerFlags(uint32_t values, uint32_t mask) {
    for (auto& slot : slots_) {
        vntTracker* tracker = slot ? slot->Tracker() : nullptr;
        if (tracker == nullptr) continue;
        // Flags 0110 with mask 0011 and values 0101 become 0101: the top two bits stay and the low
        // two are replaced.
        tracker->SetFlags((tracker->Flags() & ~mask) | (values & mask));
        tracker->SetUpdated(true);
    }
}

void vntUIAnimController::SetTime(float seconds) {
    for (auto& slot : slots_)
        if (slot && slot->Tracker() != nullptr) slot->Tracker()->SetTime(seconds);
}

void vntUIAnimController::RestoreStart() {
    for (auto& slot : slots_)
        if (slot) slot->Restore();
}

bool vntUIAnimController::IsFinished() const {
    for (const auto& slot : slots_) {
        const vntTracker* tracker = slot ? slot->Tracker() : nullptr;
        if (tracker != nullptr && !tracker->Ended()) return false;
    }
    return true;
}

vntTracker* vntUIAnimController::GetTracker(int32_t kind) const {
    const vntUIControllerBase* slot = Slot(kind);
    return slot != nullptr ? slot->Tracker() : nullptr;
}

vntUIControllerBase* vntUIAnimController::Slot(int32_t kind) const {
    // The range check comes before the indexing, so kUIAnimNone (6) gives null instead of reading
    // past slots_.
    return kind >= 0 && kind < kUIAnimKindCount ? slots_[kind].Get() : nullptr;
}

vntUIAnimation* vntUIAnimController::CreateAnimation(int32_t kind) { return NewUIAnimation(kind); }

vntUIControllerBase* vntUIAnimController::CreateController(int32_t kind, int32_t index, CCtrlBase* control) {
    return NewUIPropertyController(kind, index, control);
}

}  // namespace vanta
