#pragma once
// Records of the game server's golem, flying castle, flying garden, farm,
// fishing and mannequin messages for the realm's scripts and the tests.
// Every message of those features that carries only a result word goes out
// through ResultRecord; the others have their own writer.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

// A message whose one field is a 32-bit result (6137, 7211, 7216, 8209,
// 8211, 8286's first field aside, 8291, 8303, 8361, 8371, 8504, 8506, 8508,
// 8520), or an 8-bit one when `byte` is set (6124, 6148, 6174, 6184, 7239,
// 8343, 8553, 8565).
std::vector<uint8_t> ResultRecord(uint16_t id, int32_t result, bool byte = false);

// Golems.
std::vector<uint8_t> GolemOrderRecord(int8_t error, uint8_t order);
std::vector<uint8_t> GolemShopSetOpenRecord(int8_t error, uint32_t serial, const std::string& title, uint8_t category,
                                            uint8_t flag);
struct GolemGoods {
    uint32_t itemId = 0;
    uint16_t count = 0;
    uint64_t price = 0;
};
// 6149 (sold) and 6190 (bought): the money and the items with their counts.
std::vector<uint8_t> GolemReportRecord(uint16_t id, uint64_t money, const std::vector<GolemGoods>& items);
std::vector<uint8_t> GolemHockListRecord(const std::vector<GolemGoods>& goods, uint64_t money);

// Flying castle.
struct CastleEntry {
    uint32_t mapId = 0;
    uint8_t entry[3] = {0, 0, 0};
    uint32_t ringId = 0;
    std::vector<uint32_t> castleItems;
    uint16_t x = 0, z = 0, direction = 0;
    uint8_t hidden = 0;
    uint32_t value = 0;
};
std::vector<uint8_t> CastleEnterRecord(const CastleEntry& entry);
struct CastleListRow {
    uint32_t ringId = 0;
    uint32_t level = 0;
    uint8_t needAccess = 0;
    std::string ringName;
    std::string castleName;
    std::string comment;
};
std::vector<uint8_t> CastleListPageRecord(uint32_t revision, uint32_t page, uint32_t pages,
                                          const std::vector<CastleListRow>& rows);
// 8223..8226 (sections) and 8217 (the castle): a level and its value.
std::vector<uint8_t> CastleLevelRecord(uint16_t id, uint32_t level, uint32_t value);
// The own ring's castle as the castle information messages give it (8215 to
// 8231): "Skyhold", level 4 at 45.6 %, state 2 with base times 0 and 2, a
// negative second base point, four sections and the foundations 1 and 3 held.
std::vector<std::vector<uint8_t>> CastleInformationRecords();
std::vector<uint8_t> CastleAreaAddRecord(uint32_t key, uint32_t effectId, uint16_t x, uint16_t z, uint16_t half);
// 8280: garden furniture on a castle map.
struct GardenFurniture {
    uint32_t objectId = 0;
    uint32_t itemId = 0;
    uint32_t value = 0;
    uint32_t model = 0;
    uint16_t x = 0, y = 0, z = 0, angleX = 0, direction = 0, angleZ = 0;
    uint8_t hidden = 0;
    uint16_t motion = 0;
    std::string name;
};
std::vector<uint8_t> GardenFurnitureAppearRecord(const GardenFurniture& f);
// 7171: furniture placed in a house.
std::vector<uint8_t> HouseFurnitureSetRecord(const GardenFurniture& f);

// Farm and fishing.
std::vector<uint8_t> FarmPlotRecord(uint32_t index, const uint32_t (&state)[8]);
std::vector<uint8_t> FishingResultRecord(const std::vector<uint8_t>& kinds, const std::vector<uint32_t>& ids,
                                         uint8_t alternative);
std::vector<uint8_t> BaitEquipResultRecord(uint32_t serial, int8_t state);

// Mannequins: 7230 with every slot's option values 0.
std::vector<uint8_t> MannequinSlotsRecord(uint32_t openBits, uint32_t secondBits);

}  // namespace realm
