#pragma once
// The rules of the partner AI custom setting: what a cube row of the action
// cube table means to the editor, whether the partner may use a cube, the
// target codes a skill accepts, the edits of the rule list (moving, the on
// switch, the target, dropping cubes from the palette and between rules),
// removing a discarded cube and the arrays the save message carries. They
// work on plain sets; the window (ai_custom_setting_wnd.h) holds the state.
#include <array>
#include <cstdint>
#include <string>

#include "chara/partner_tables.h"

struct ActcubeEntry;

// The action cube table's columns as the editor reads them.
struct ActcubeFacts {
    int32_t type = -1;  // 0 condition, 1 and 2 actions, 3 other
    int32_t requiredRank = 0;
    int32_t partnerType = 0;  // 0: any
    int8_t requiredReliance = 0;
    int8_t requiredState = 0;
    int16_t skillId = 0;
    int32_t processId = 0;
    int32_t defaultValue = 0;
    int32_t defaultCode = 0;
    bool editable = false;  // the player sets value and target
    bool notDiscardable = false;
    uint16_t kindFlags = 0;
};
ActcubeFacts ReadActcubeFacts(const ActcubeEntry& cube);

// What a cube's usability depends on in the partner record.
struct PartnerCubeFacts {
    int8_t rank = 0;
    int32_t partnerType = 0;
    int8_t reliance = 0;
    int8_t state = 0;
};
PartnerCubeFacts CurrentPartnerCubeFacts();

// Whether the partner may put the cube where kind asks (0 condition, 1 an
// action: type 1 or above); error 1 for a rank, 2 for a reliance too low,
// else 0.
bool CanUseActcube(const ActcubeFacts& cube, const PartnerCubeFacts& partner, int32_t kind, int32_t* error);

// The target codes (bit c for code c) that a skill of the target type and
// flag word accepts.
uint32_t AllowedTargetMask(int32_t targetType, uint32_t flags);
// 1 when the slot's target code is not in the mask.
uint8_t TargetWarning(uint32_t mask, int32_t targetIndex);

// The row commands on set slots: false when nothing changed.
bool MoveAISlot(PartnerAISet* set, int32_t slot, bool down, int32_t usable);
// The on switch; false (and nothing changes) unless both cubes are set.
bool ToggleAISlot(PartnerAISet* set, int32_t slot);
void StepAITarget(PartnerAISet* set, int32_t slot, int32_t delta);
void ClearAISlotCube(PartnerAISet* set, int32_t slot, bool action);

// A cube dragged from the palette onto slot `slot`: type 0 becomes its
// condition, type 1 or 2 its action. Answers -1 when it was put, the error
// code when the partner may not use it, -2 when its type fits no cell.
int32_t DropPaletteCube(PartnerAISet* set, int32_t slot, int16_t cubeId, const ActcubeFacts& cube,
                        const PartnerCubeFacts& partner);
// The condition (action false) or action of slot `from` dragged onto slot
// `to` (-1: outside every row, which takes it out of its slot). Answers -1
// when done, else the error code.
int32_t DropRowCube(PartnerAISet* set, int32_t from, bool action, int32_t to, const ActcubeFacts& moved,
                    const ActcubeFacts* targetCondition, const PartnerCubeFacts& partner);

// Takes a discarded cube out of the working sets; true when a saved set used it.
bool RemoveLostCubeFromSets(std::array<PartnerAISet, 2>* working, const std::array<PartnerAISet, 2>& saved,
                            int16_t cubeId, int32_t type);

// The arrays of the save message: ten elements each, those at or beyond
// the usable count 0 and their mask bits clear.
struct AISaveArrays {
    std::array<uint16_t, kAISlots> conditions{};
    std::array<uint8_t, kAISlots> values{};
    std::array<uint8_t, kAISlots> codes{};
    std::array<uint16_t, kAISlots> actions{};
    std::array<uint16_t, kAISlots> seconds{};
    uint16_t mask = 0;
    uint8_t simpleMode = 0;
};
AISaveArrays BuildAISaveArrays(const PartnerAISet& set, int32_t usable);

// The lines of a description: every "$R" becomes a line break; with room
// for one to three lines, stretches between line breaks longer than 32
// characters are broken after the 32nd; no room gives an empty text.
std::u16string LayoutCubeDescription(const std::u16string& text, int32_t lines);
