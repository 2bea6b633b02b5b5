#pragma once
// The flying castle's and flying garden's state as the castle and housing
// messages keep it for the whole process: the placement rule flags (housing
// mode and edit permission), the castle information record shown by the
// castle information window, the garden part slots and the castle's water value. Main thread only.
#include <array>
#include <cstdint>
#include <string>

// The placement rules' flags: housing mode (moves of held furniture go out
// as house moves) and the edit permission of the castle the player is in.
struct HousingPlacementState {
    bool housingMode = false;
    bool editPermission = false;
};
HousingPlacementState& GetHousingPlacementState();
// Whether the player may take things out of the room's furniture here: the
// housing mode of the last garden entry is on.
bool HasRoomPermission();

// The castle information the castle information window shows.
struct FCastleInfo {
    static constexpr int32_t kSections = 4;  // FT, SU, BP, DEM
    static constexpr int32_t kBaseTimes = 3;

    std::u16string castleName;  // at most 64 characters
    int32_t level = 0;
    int32_t levelValue = 0;
    uint8_t right = 0;
    uint8_t state = 0;
    uint8_t ringValue = 0;
    int32_t materialPoints = 0;
    int32_t secondPoints = 0;
    uint64_t thirdPoints = 0;
    std::array<int32_t, kSections> sectionLevels{};
    std::array<int32_t, kSections> sectionValues{};
    std::array<uint32_t, kBaseTimes> baseTimes{};
    int32_t ringId = 0;  // the ring of the castle the player is in
    int32_t value = 0;
    // The hidden-furniture notice was shown since the last castle entry.
    bool hideNoticeShown = false;
};
FCastleInfo& GetFCastleInfo();
// The castle's EX points as one 64-bit count: 8222's first word is its low
// half (the expansion points the castle information shows), the second its
// high half.
inline int64_t CastleExPoints() {
    const uint64_t words = GetFCastleInfo().thirdPoints;
    return static_cast<int64_t>((words >> 32) | (words << 32));
}
void ResetFCastleInfo();

// The garden's part slots as the garden messages set them: the garden mode
// word (3 after an entry, 2 for slots 6 and 7, 1 for slots 0..5, 0 beyond)
// and whether slot 1 holds an item of kind 34.
struct GardenPartState {
    static constexpr int32_t kSlots = 8;
    int32_t modeWord = 0;
    bool slot1Kind34 = false;
    std::array<int32_t, kSlots> itemIds{};
    std::array<uint8_t, kSlots> bytes{};
    int32_t rebuilds = 0;
};
GardenPartState& GetGardenPartState();

// The castle model set's water value (the fishing messages).
int8_t& CastleWaterValue();
