#pragma once
// The realm's DEM customisation: the own character's DEM parts (serials
// 1680-1699: eight in the bag, four worn in the part places 6, 11, 12 and
// 14), the part switch's opening (7810) and its answers (a part put on with
// 7815 or taken off with 7816 moves the parts with 2531 and answers 2536
// with result kind 2 or 3), and the DEM cost window's opening (the own
// character's EP with 540, then 7770) with its raises (7772 answered with
// 7773). The windows' closes (7811, 7771) are counted.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

inline constexpr uint32_t kRealmDemPartFirstSerial = 1680;
inline constexpr uint32_t kRealmDemPartFirstItem = 6960;
inline constexpr uint16_t kRealmDemCost = 12;
inline constexpr uint16_t kRealmDemFurtherRaise = 8;
inline constexpr uint32_t kRealmDemEp = 30;

class DemCustomSession {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    DemCustomSession();
    // The parts (2516 each), then the part switch's opening (7810).
    Records PartSwitchOpening() const;
    // The parts alone (the DEM character's equipment window shows them).
    Records PartRecords() const;
    // The own character's EP (540 with its object id), then 7770.
    Records CostOpening(uint32_t ownObjectId) const;
    // The answers to a part or cost request; nothing for other records.
    Records Answer(const std::vector<uint8_t>& record);
    // The realm's line for a part or cost request, empty for other records.
    static std::string Describe(const std::vector<uint8_t>& record);

    const std::vector<RealmItem>& Parts() const { return parts_; }
    uint16_t Cost() const { return cost_; }
    uint16_t FurtherRaise() const { return further_; }
    int32_t PartSwitchCloses() const { return partSwitchCloses_; }
    int32_t CostCloses() const { return costCloses_; }

private:
    RealmItem* FindPart(uint32_t serial);
    Records PutOn(uint32_t serial);
    Records TakeOff(uint32_t serial);
    Records Raise(uint16_t amount);

    std::vector<RealmItem> parts_;
    uint16_t cost_ = kRealmDemCost;
    uint16_t further_ = kRealmDemFurtherRaise;
    uint16_t cells_ = 0;
    int32_t partSwitchCloses_ = 0;
    int32_t costCloses_ = 0;
};

// The sample item table's DEM parts (ids 6960..6972, written by the card
// samples): id, name, item kind name, required level, and where the realm
// keeps it (2 the bag, else the part place it is worn in).
struct RealmDemPartRow {
    uint32_t itemId;
    const char* name;
    const char* kind;
    int level;
    uint8_t place;
};
inline constexpr RealmDemPartRow kRealmDemPartRows[] = {
    {6960, "Iron visor", "PARTS_HEAD", 5, 2},        {6961, "Hawk visor", "PARTS_HEAD", 40, 2},
    {6962, "Plated core", "PARTS_BODY", 8, 2},       {6963, "Striker arm", "PARTS_BLOW", 10, 2},
    {6964, "Edge arm", "PARTS_SLASH", 12, 2},        {6965, "Lance frame", "SETPARTS_STAB", 10, 2},
    {6966, "Strider legs", "PARTS_LEG", 6, 2},       {6967, "Glider wings", "PARTS_BACK", 9, 2},
    {6968, "Old visor", "PARTS_HEAD", 1, 6},         {6969, "Old core", "PARTS_BODY", 1, 11},
    {6970, "Old legs", "PARTS_LEG", 1, 12},          {6971, "Old striker", "PARTS_BLOW", 1, 14},
};

}  // namespace realm
