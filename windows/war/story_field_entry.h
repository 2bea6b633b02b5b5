#pragma once
// `StoryFieldEntryState`: what choosing and entering a story field shares
// between the story field window, the visitor list, the unit setting window,
// the story field room windows and the story field handlers: the fields the
// party may enter now (7350, 7351), the kind, category or single field the
// server asked to offer (7352), the field last chosen, and the party's unit
// formation of nine partner item serials (slot = unit x 3 + member), which
// mirrors what the game server holds. Lives for the whole process; main
// thread only.
#include <array>
#include <cstdint>
#include <map>

class StoryFieldEntryState {
public:
    static constexpr int32_t kSlots = 9;

    static StoryFieldEntryState& Get();
    // Back to the state of start-up (tests and logout).
    void Reset() { *this = StoryFieldEntryState{}; }

    // Empties every filled slot on the server (9150 (unit, member, 0) in
    // slot order), then here.
    void ResetFormation();
    void ClearOpenFields() { openFields.clear(); }
    // map[i] = ids[i] for i below count; higher indexes of an earlier list stay.
    void SetOpenFields(const int32_t* ids, int32_t count);
    // Whether any index holds the id.
    bool IsFieldOpen(int32_t fieldId) const;
    bool HasFormation() const;
    // The room state record's values: kind and category count as signed
    // (a category of 0xFFFF is none), the field id is kept as the pending one.
    void ApplyRoomState(uint32_t kind, uint32_t category, uint32_t fieldId);

    std::map<int32_t, int32_t> openFields;
    int32_t chosenFieldId = 0;
    int32_t pendingFieldId = 0;  // negative: none
    int32_t kind = 0;
    int32_t category = 0;  // negative: none given
    std::array<int32_t, kSlots> formation{};
};
