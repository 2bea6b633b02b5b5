#pragma once
// The equipment look of a player as the server reports it: the fourteen
// equipped item ids, three lists of look values, the look item and two
// bytes. Other players take it at once; the own player's goes through the
// deferred event queue (event 24) so it keeps its place among the server's
// event commands.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct EquipViewRecord {
    static constexpr int32_t kItems = 14;
    int32_t objectId = 0;
    std::array<uint32_t, kItems> items{};
    std::array<std::vector<uint16_t>, 3> looks;  // up to three values each
    uint32_t lookItemId = 0;
    int8_t byte1 = 0;
    int8_t byte2 = 0;
};

// Applies the look to the character of the id (the weapon graphics in pairs,
// the hand values of the own player, the equipment models rebuilt); false
// when no character holds the id.
bool ApplyEquipView(const EquipViewRecord& record);

// The data of deferred event 24 (32-bit little-endian words: 0, object id,
// 14, the three list counts, the look item id, byte 1, byte 2, the 14 item
// ids, then the values of the three lists).
std::vector<uint8_t> EncodeEquipViewEvent(const EquipViewRecord& record);
// False for data that is short or whose counts do not fit its length.
bool DecodeEquipViewEvent(const uint8_t* data, size_t size, EquipViewRecord* out);
// Event 24's executor: decodes and applies; false when it does neither.
bool ApplyEquipViewEvent(const uint8_t* data, size_t size);

// Rebuilds the own player's model from its current equipment.
void RefreshMyPlayerLook();
