#pragma once
// The rules of armor fusion: which bag items may take part, which item may
// take which look, the requirements an item has with a look fused on, and
// the lists the two fusion windows show (the plain armor fusion and the DEM
// part fusion). Plain C++ over the owned items; main thread only.
#include <cstdint>
#include <vector>

#include "services/util/item_record.h"

struct ItemMasterRecord;

// The fields of an owned item the fusion rules read.
namespace armor_fusion {
constexpr uint32_t kJudged = 1u << 0, kTroubled = 1u << 1, kInstanceBit6 = 1u << 6, kInstanceBit7 = 1u << 7;
constexpr uint32_t kInstanceBit8 = 1u << 8, kInstanceBit9 = 1u << 9, kPartnerItem = 1u << 11;
constexpr uint32_t kInstanceBit12 = 1u << 12;
constexpr uint32_t kMasterNoFusion = 1u << 0, kMasterBothHands = 1u << 4, kMasterRestrict6 = 1u << 6;
constexpr uint32_t kMasterRestrict9 = 1u << 9;
constexpr int16_t kJointSymbolKind = 81;
inline int32_t LookItemIdOf(const ItemRecord& r) { return static_cast<int32_t>(r.Value1); }
inline int16_t ReinforceLevelOf(const ItemRecord& r) { return static_cast<int16_t>(r.Pair0[1]); }
// The master of the item's own look item when that id names a known item.
const ItemMasterRecord* LookMasterOf(const ItemRecord& r);
// The look master an item gives: its own look item's master when it carries
// one, else its own master.
const ItemMasterRecord* GivenLookOf(const ItemRecord& r);
// The look item id an item gives (its look item's id, else its own id).
int32_t GivenLookIdOf(const ItemRecord& r);
}  // namespace armor_fusion

bool IsArmorFusionKind(int32_t kind);
bool IsArmorFusionCandidate(const ItemRecord& record);
bool CanArmorFuse(const ItemRecord& ability, const ItemRecord& look);

// The requirements of an item (master) with a look (look master) fused on;
// an item of the partner kinds (84..88) keeps its own. 0 when either is null.
uint32_t GetFusedRaceMask(const ItemMasterRecord* master, const ItemMasterRecord* look);
uint32_t GetFusedSexMask(const ItemMasterRecord* master, const ItemMasterRecord* look);
uint32_t GetFusedNoviceJokerMask(const ItemMasterRecord* master, const ItemMasterRecord* look);
uint32_t GetFusedFighterMask(const ItemMasterRecord* master, const ItemMasterRecord* look);
uint32_t GetFusedSpellUserMask(const ItemMasterRecord* master, const ItemMasterRecord* look);
uint32_t GetFusedBackpackerMask(const ItemMasterRecord* master, const ItemMasterRecord* look);
void GetFusedJointJobSet(const ItemMasterRecord* master, const ItemMasterRecord* look, uint32_t* out);
int32_t GetFusedEquipLevel(const ItemMasterRecord* master, const ItemMasterRecord* look);
int32_t GetFusedTalewindValue(const ItemMasterRecord* master, const ItemMasterRecord* look);
// Whether any of the requirements above differs from the item's own.
bool FusionChangesRequirements(const ItemMasterRecord& master, const ItemMasterRecord& look);

bool IsDemFusionPartKind(int32_t kind);
bool IsDemFusionCandidate(const ItemRecord& record, bool anyKind);
bool CanDemFuse(const ItemRecord& ability, const ItemRecord& part);

// The plain fusion's lists, built from the bags (stores 2..5).
class ArmorFusionState {
public:
    static ArmorFusionState& Instance();
    void Reset() { *this = ArmorFusionState(); }
    // The candidates and the look list afresh from the bags; the ability
    // list emptied.
    void Build();
    // The candidates that can take the look of the look serial's item.
    void BuildAbilityList(int32_t lookSerial);
    // The answer to a request (5082): the chat line, then the window closes.
    void OnResult(int8_t result);

    std::vector<ItemRecord> candidates, lookList, abilityList;
    const ItemMasterRecord* fusedMaster = nullptr;
};

// The DEM part fusion's lists.
class DemArmorFusionState {
public:
    static DemArmorFusionState& Instance();
    void Reset() { *this = DemArmorFusionState(); }
    void Build();
    void BuildAbilityList(int32_t partSerial);
    void OnResult(int8_t result);

    std::vector<ItemRecord> partList, allList, abilityList;
    const ItemMasterRecord* fusedMaster = nullptr;
};

// Whether the item shows in a fusion column: the look (or part) column
// leaves out joint symbols and, for the plain fusion, items restricted by
// bit 6 without 9; both leave out items whose look master has bit 9.
bool ArmorFusionLookShown(const ItemRecord& r);
bool ArmorFusionAbilityShown(const ItemRecord& r);
bool DemFusionPartShown(const ItemRecord& r);
bool DemFusionAbilityShown(const ItemRecord& r);
