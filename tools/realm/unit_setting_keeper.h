#pragma once
// The realm's unit formation (--unit-setting 1): four partner items in the
// bag (serials 1760..1763: two foxes, two owls) and the game server's side
// of the unit setting window: each slot request (9150: unit, member,
// serial) is answered (9151: result, serial and its two values); a unit or
// member out of range, or an item that is no partner of the realm, is
// refused (-1).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

inline constexpr std::array<uint32_t, 4> kRealmUnitPartnerSerials{1760, 1761, 1762, 1763};

class UnitSettingKeeper {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    static std::vector<RealmItem> BagItems();
    // The answers to a client's record; empty for other records.
    Records Answer(const std::vector<uint8_t>& record);
    static std::string Describe(const std::vector<uint8_t>& record);
    // The formation the realm holds: slot = unit x 3 + member.
    const std::array<uint32_t, 9>& Formation() const { return formation_; }
    int32_t Requests() const { return requests_; }
    // The two values the realm reports for a partner serial (0, 0 for others).
    static std::array<uint8_t, 2> ValuesOf(uint32_t serial);

private:
    std::array<uint32_t, 9> formation_{};
    int32_t requests_ = 0;
};

}  // namespace realm
