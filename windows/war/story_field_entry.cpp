/*
 * Keeps the one entry state of the process and applies the handlers' values to it; only
 * ResetFormation sends anything.
 */
#include "windows/war/story_field_entry.h"

#include <algorithm>

#include "session/game_send.h"

StoryFieldEntryState& StoryFieldEntryState::Get() {
    static StoryFieldEntryState state;
    return state;
}

void StoryFieldEntryState::ResetFormation() {
    // Sends come before the fill, which would wipe the serials that tell which slots need one.
    // Slot 7 goes out as unit 2, member 1.
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        if (formation[static_cast<size_t>(slot)] > 0) SendStoryUnitSetting(slot / 3, slot % 3, 0);
    }
    formation.fill(0);
}

void StoryFieldEntryState::SetOpenFields(const int32_t* ids, int32_t count) {
    if (ids == nullptr) return;
    for (int32_t i = 0; i < count; ++i) openFields[i] = ids[i];
}

bool StoryFieldEntryState::IsFieldOpen(int32_t fieldId) const {
    return std::any_of(openFields.begin(), openFields.end(), [fieldId](const auto& e) { return e.second == fieldId; });
}

bool StoryFieldEntryState::HasFormation() const {
    return std::any_of(formation.begin(), formation.end(), [](int32_t serial) { return serial > 0; });
}

void StoryFieldEntryState::ApplyRoomState(uint32_t kindValue, uint32_t categoryValue, uint32_t fieldId) {
    // Narrowing before widening gives the sign: a category of 0xFFFF becomes -1, and a kind of
    // 0xFF likewise.
    kind = static_cast<int8_t>(kindValue & 0xFF);
    category = static_cast<int16_t>(categoryValue & 0xFFFF);
    pendingFieldId = static_cast<int32_t>(fieldId);
}
