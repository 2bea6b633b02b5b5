#include "windows/war/unit_setting_model.h"

#include <algorithm>

namespace {
bool IsUnitSlot(int32_t slot) { return slot >= 0 && slot < kUnitSettingSlots; }
constexpr int32_t kUnitAnswerRefused = -1;
constexpr int32_t kUnitAnswerDone = 0;
}  // namespace

void UnitSettingModel::Start(const UnitFormation& formation) {
    edited_ = formation;
    starting_ = formation;
}

void UnitSettingModel::ResetRequests() {
    pending_ = closing_ = undoWanted_ = false;
    slotBeingSet_ = -1;
    queuedSerial_ = 0;
    sourceSlot_ = -1;
    slotsToEmpty_.clear();
    slotsToRestore_.clear();
}

bool UnitSettingModel::SendSlot(int32_t slot, int32_t serial) {
    if (!IsUnitSlot(slot) || !send_ || send_(slot / 3, slot % 3, serial) < 0) return false;
    pending_ = true;
    slotBeingSet_ = slot;
    return true;
}

bool UnitSettingModel::DropCandidate(int32_t serial, int32_t target) {
    if (pending_ || closing_ || serial <= 0 || !IsUnitSlot(target) || IsMember(serial)) return false;
    if (!rules_[static_cast<size_t>(target)].Editable()) return false;
    return SendSlot(target, serial);
}

bool UnitSettingModel::DropMember(int32_t source, int32_t target) {
    if (pending_ || closing_ || !IsUnitSlot(source) || edited_[static_cast<size_t>(source)] <= 0) return false;
    if (target < 0) return RemoveMember(source);
    if (target == source || !IsUnitSlot(target) || !rules_[static_cast<size_t>(target)].Editable()) return false;
    queuedSerial_ = edited_[static_cast<size_t>(target)];
    sourceSlot_ = source;
    if (SendSlot(target, edited_[static_cast<size_t>(source)])) return true;
    queuedSerial_ = 0;
    sourceSlot_ = -1;
    return false;
}

bool UnitSettingModel::RemoveMember(int32_t slot) {
    if (pending_ || closing_ || !IsUnitSlot(slot)) return false;
    return SendSlot(slot, 0);
}

bool UnitSettingModel::UseCandidate(int32_t serial) {
    if (pending_ || closing_ || serial <= 0 || IsMember(serial)) return false;
    for (int32_t slot = 0; slot < kUnitSettingSlots; ++slot) {
        if (rules_[static_cast<size_t>(slot)].Editable() && edited_[static_cast<size_t>(slot)] < 1) {
            return SendSlot(slot, serial);
        }
    }
    return false;
}

bool UnitSettingModel::ClearLostMember(int32_t slot) {
    if (pending_ || closing_) return false;
    return SendSlot(slot, 0);
}

UnitSettingModel::Answer UnitSettingModel::StartUndo() {
    if (closing_) return Answer::kIgnored;
    // A change the server has not answered yet would escape the undo lists:
    // the chain starts with its answer.
    if (pending_) {
        undoWanted_ = true;
        return Answer::kIgnored;
    }
    queuedSerial_ = 0;
    sourceSlot_ = -1;
    closing_ = true;
    slotsToEmpty_.clear();
    slotsToRestore_.clear();
    for (int32_t slot = 0; slot < kUnitSettingSlots; ++slot) {
        if (edited_[static_cast<size_t>(slot)] > 0) slotsToEmpty_[slot] = edited_[static_cast<size_t>(slot)];
        if (starting_[static_cast<size_t>(slot)] > 0) slotsToRestore_[slot] = starting_[static_cast<size_t>(slot)];
    }
    return SendNextUndo();
}

UnitSettingModel::Answer UnitSettingModel::SendNextUndo() {
    pending_ = false;
    while (!slotsToEmpty_.empty() || !slotsToRestore_.empty()) {
        auto& list = !slotsToEmpty_.empty() ? slotsToEmpty_ : slotsToRestore_;
        const auto [slot, serial] = *list.begin();
        const bool emptying = &list == &slotsToEmpty_;
        list.erase(list.begin());
        if (SendSlot(slot, emptying ? 0 : serial)) return Answer::kUndoing;
    }
    closing_ = false;
    return Answer::kUndone;
}

UnitSettingModel::Answer UnitSettingModel::OnAnswer(int32_t result, int32_t serial, int32_t value1, int32_t value2) {
    if (!pending_) return Answer::kIgnored;
    if (closing_) return SendNextUndo();
    pending_ = false;
    Answer answer = Answer::kIgnored;
    if (result == kUnitAnswerDone) {
        if (serial > 0) StoreValues(serial, value1, value2);
        if (IsUnitSlot(slotBeingSet_)) edited_[static_cast<size_t>(slotBeingSet_)] = serial;
        answer = Answer::kChanged;
        if (queuedSerial_ > 0) {
            const int32_t queued = queuedSerial_;
            queuedSerial_ = 0;
            SendSlot(sourceSlot_, queued);
        } else if (IsUnitSlot(sourceSlot_)) {
            edited_[static_cast<size_t>(sourceSlot_)] = 0;
        }
    } else {
        // A refusal (or any other failure) ends a swap or move half-way.
        queuedSerial_ = 0;
        if (result == kUnitAnswerRefused) answer = Answer::kRefused;
    }
    sourceSlot_ = -1;
    if (undoWanted_ && !pending_) {
        undoWanted_ = false;
        return StartUndo();
    }
    return answer;
}

int32_t UnitSettingModel::FindInvalidSlot(const std::function<bool(int32_t serial)>& mayBeMember) const {
    for (int32_t slot = 0; slot < kUnitSettingSlots; ++slot) {
        const int32_t serial = edited_[static_cast<size_t>(slot)];
        if (serial > 0 && !mayBeMember(serial)) return slot;
    }
    return -1;
}

bool UnitSettingModel::IsMember(int32_t serial) const {
    return serial > 0 && std::find(edited_.begin(), edited_.end(), serial) != edited_.end();
}

UnitSerialValues UnitSettingModel::ValuesOf(int32_t serial) const {
    const auto it = serialValues_.find(serial);
    return it != serialValues_.end() ? it->second : UnitSerialValues{};
}

void UnitSettingModel::StoreValues(int32_t serial, int32_t value1, int32_t value2) {
    serialValues_[serial] = UnitSerialValues{value1, value2};
}
