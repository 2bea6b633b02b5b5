#pragma once
// Environment effects: the looping effects of a map's scenery, placed on
// ground cells by the map's ".eef" file and started through the effect
// manager while the camera's target is near them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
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

private:
    std::vector<PlacedEnvEffect> placed_;
};
