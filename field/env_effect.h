#pragma once
// Environment effects: the looping effects of a map's scenery, placed on
// ground cells by the map's ".eef" file and started through the effect
// manager while the camera's target is near them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One placement record (the 30-byte form; version 1 records read with
// always-on 0).
struct EnvEffectPlacement {
    static constexpr size_t kBytesV1 = 26;
    static constexpr size_t kBytesV2 = 30;

    int16_t effectId = 0;
    std::string name;
    uint8_t column = 0, row = 0;
    int16_t offsetX = 0, offsetY = 0, offsetZ = 0;
    int32_t alwaysOn = 0;
};

class CBaseEnvEffectManager {
public:
    virtual ~CBaseEnvEffectManager() = default;

    // Reads the file whole and parses it; false only when it cannot be read.
    virtual bool LoadFile(const std::string& path);
    // Empties the table and reads the entries (by name, a later entry of a
    // name replacing the earlier one). False for a version other than 1 and
    // 2, or entries that run past the data (the whole entries before the cut
    // are kept).
    virtual bool Parse(const uint8_t* data, size_t size);

    const std::map<std::string, EnvEffectPlacement>& Entries() const { return entries_; }

protected:
    std::map<std::string, EnvEffectPlacement> entries_;
};

struct PlacedEnvEffect {
    int32_t index = 0;
    int32_t instance = -1;  // -1: not running
    EnvEffectPlacement record;
};

class CEnvEffectManager : public CBaseEnvEffectManager {
public:
    // One placed effect per table entry, in name order, none running.
    void BuildPlacedList();
    // Stops every placed effect and empties the list.
    void ClearPlaced();
    // Starts and stops the placed effects by their distance to the camera's
    // target (always-on ones start once and keep running).
    void Update();
    int32_t StartPlacedEffect(const EnvEffectPlacement& record);

    const std::vector<PlacedEnvEffect>& Placed() const { return placed_; }

    // Environment values by group and slot. A value is map-like (80260000):
    // staged dungeons put one in force for a slot of a group. While none is
    // in force since the last map change, the map's own environment (its map
    // id) is the current one.
    //
    // Empties the slots; the value in force stays (a stage start records it).
    void ResetEnvironmentValues();
    // Empties the slots and drops the value in force (map change).
    void ClearEnvironmentValues();
    // Puts the value in the slot of the group and in force.
    void ApplyEnvironmentValue(uint32_t value, int32_t group, int32_t slot);
    // The value in force, or the map's own when none is.
    uint32_t CurrentEnvironmentValue(uint32_t ownValue) const { return inForce_.value_or(ownValue); }
    // The value the slot of the group holds, if any.
    std::optional<uint32_t> SlotValue(int32_t group, int32_t slot) const;
    // The map kind of an environment value, read as a map id; values beyond
    // the map id range are kind 0.
    static int32_t MapKindOfValue(uint32_t value);

private:
    std::vector<PlacedEnvEffect> placed_;
    std::map<std::pair<int32_t, int32_t>, uint32_t> slots_;  // (group, slot) -> value
    std::optional<uint32_t> inForce_;
};
