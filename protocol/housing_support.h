#pragma once
// What the golem, castle, garden, farm, fishing and mannequin handlers
// share: the messages they send back (tests replace them), their system
// lines, the item names they show and the furniture placement steps.
#include <cstdint>
#include <functional>
#include <string>

#include "core/text/text_arguments.h"

class CClientBaseChara;
struct ItemRecord;

// The answers the handlers send; the session's senders by default.
struct HousingSends {
    std::function<int32_t()> golemShopSet;                               // 6120
    std::function<int32_t()> golemHockSet;                               // 6170
    std::function<int32_t()> golemWarehouseSet;                          // 6130
    std::function<int32_t(uint32_t revision, uint32_t page)> castleListPage;  // 8206
    std::function<int32_t()> setExpansionClose;                          // 8363
    std::function<int32_t(uint32_t pageId)> farmGuideBookPage;           // 8517
    std::function<int32_t(uint32_t serial)> fishingBaitEquip;            // 8556
    std::function<int32_t(int32_t motion, int32_t loop)> playMotion;     // the own player's motion
};
HousingSends& GetHousingSends();
HousingSends DefaultHousingSends();

// A system line (channel 0) of the text of a key.
void LogKey(const char* key);
// A system line of the key's text filled with the arguments.
void LogKeyWith(const char* key, std::initializer_list<TextArgument> args);

// The item table's name of an id: its default record's name for an id
// above 0 that the table lacks, empty for 0 or below.
std::u16string ItemTableName(int32_t itemId);
// A received text converted into at most chars - 1 wide characters.
std::u16string HousingText(const char* utf8, size_t chars);

// True when every list holds at least `count` entries; otherwise a
// client-log line names the message, whose record is then dropped.
bool ListsCover(int32_t messageId, int32_t count, std::initializer_list<int32_t> counts);

// Unpacks an item record from a byte field; false (and a client-log line
// naming the message) when it does not unpack.
bool UnpackHousingItem(ItemRecord* out, const uint8_t* data, int32_t size, int32_t messageId);

// The 20-byte warp record of the castle and garden entries: byte 1, the
// three entry bytes, the bytes 4, 255, 255, 0, then the map id, the mode and
// the value as words.
class EventWords;
EventWords EntryWarpRecord(const uint8_t (&entryBytes)[3], uint32_t mapId, uint32_t mode, uint32_t value);
// Posts it as the warp event.
void PostEntryWarp(const uint8_t (&entryBytes)[3], uint32_t mapId, uint32_t mode, uint32_t value);

// Creates (or replaces) a furniture object; a hidden one is made out of
// sight. False when it could not be made.
struct FurniturePlacementRecord;
bool CreatePlacedFurniture(const FurniturePlacementRecord& record, bool visible);
// The object beside a castle furniture (its id + 10000) on the ground at the
// furniture's place: the booth clerk of the NPC, or an inactive companion
// object for NPC 0; a hidden one is made out of sight.
bool CreateBoothNpc(int32_t furnitureId, int32_t npcId, int16_t x, int16_t z, int16_t direction, bool visible);

// The own player's character id (-1 without one) and ring id (0 none).
int32_t OwnCharaIdOrNone();
int32_t OwnRingId();
// Hidden furniture in the player's own ring's castle shows the notice line,
// once until the next castle entry.
void HiddenFurnitureCheck();

// The furniture object of an id, or null.
CClientBaseChara* FindFurnitureObject(int32_t id);
// Puts an existing object at a new place: shown, moved, turned, updated and
// faded in over 0.7 s.
void PlaceFurnitureObject(CClientBaseChara& object, int16_t x, int16_t y, int16_t z, int16_t angleX,
                          int16_t direction, int16_t angleZ);
// A refused move: the object shows again where it was.
void RestoreFurnitureObject(CClientBaseChara& object);
// The ground height under a point of the current map (0 without a map).
int16_t GroundHeightAt(int16_t x, int16_t z);
