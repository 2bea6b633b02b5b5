#pragma once
// The realm's preview and possession items: with --try-items 1 the
// inventory receives, after the scripted map change, the sable owl (a
// partner that possesses equipment, serial 1560), a dusk hair dye (1561) and
// the festival dance book (1562). Possessing a place with the owl (6050) is
// granted (6051, form 1, the place as its value).
#include <cstdint>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmOwlSerial = 1560;
inline constexpr uint32_t kRealmOwlItem = 6781;
inline constexpr uint32_t kRealmDyeSerial = 1561;
inline constexpr uint32_t kRealmDyeItem = 6782;
inline constexpr uint32_t kRealmDanceBookSerial = 1562;
inline constexpr uint32_t kRealmDanceBookItem = 6780;

class TryItemsKeeper {
public:
    static bool Handles(uint16_t id);
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record);
    // The three items' updates (judged, in the inventory).
    static std::vector<std::vector<uint8_t>> InventoryRecords();

    // The last possession asked for: the item serial and the place (0..3);
    // serial 0 before one.
    uint32_t PossessedSerial() const { return serial_; }
    uint8_t PossessedPlace() const { return place_; }

private:
    uint32_t serial_ = 0;
    uint8_t place_ = 0;
};

}  // namespace realm
