/*
 * Holds the helpers shared by the housing message handlers: a replaceable table of send functions,
 * log lines, checks on received data, warp events, and the making and showing of furniture
 * objects. Objects are found by id through the character manager, and the helpers cope with a
 * manager that does not exist by returning false or null. Making an object and hiding it are two
 * steps, and the placing and restoring helpers take the hidden flag off again before they fade the
 * object in.
 */
#include "protocol/housing_support.h"

#include "services/log/log_lines.h"
#include "services/util/item_record.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_records.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "chara/player.h"
#include "field/field_map.h"
#include "field/navigate_mesh.h"
#include "game/castle_state.h"
#include "game/member_manager.h"
#include "game/server_events.h"
#include "protocol/castle_objects.h"
#include "protocol/event_words.h"
#include "protocol/system_line.h"
#include "session/game_send.h"
#include "session/server_link.h"

namespace {

constexpr float kFurnitureFadeSeconds = 0.7f;

// Looks the object up again by id, as the create calls are only tested for success. An id that is
// not found, or an object that is not a CFurniture, is left alone.
void HideMadeFurniture(const CCharaMngForCli& manager, int32_t id) {
    if (auto* furniture = dynamic_cast<CFurniture*>(manager.FindFurniture(id))) furniture->SetHiddenFlag(true);
}

}  // namespace

// The lambdas adapt the unsigned values used by callers to the signed parameters of the send
// functions; the bits stay the same.
HousingSends DefaultHousingSends() {
    HousingSends s;
    s.golemShopSet = [] { return SendGolemSellOrderDone(); };
    s.golemHockSet = [] { return SendGolemHockOrderDone(); };
    s.golemWarehouseSet = [] { return SendGolemWarehouseOrderDone(); };
    s.castleListPage = [](uint32_t revision, uint32_t page) {
        return SendCastleListEnter(static_cast<int32_t>(revision), static_cast<int32_t>(page));
    };
    s.setExpansionClose = [] { return SendSetExpansionClose(); };
    s.farmGuideBookPage = [](uint32_t pageId) { return SendFarmBookPageRequest(static_cast<int32_t>(pageId)); };
    s.fishingBaitEquip = [](uint32_t serial) { return SendFishingBaitEquip(static_cast<int32_t>(serial)); };
    s.playMotion = [](int32_t motion, int32_t loop) { return SendPlayMotion(motion, loop); };
    return s;
}

// The table is filled once, on the first call. The reference is not const, so an entry replaced
// through it stays replaced for all later callers.
HousingSends& GetHousingSends() {
    static HousingSends sends = DefaultHousingSends();
    return sends;
}

// The key is passed as an argument to "%s", so a percent sign in it is not taken as a format.
void LogKey(const char* key) { AddLogMessage(0, LookupTextF("%s", key).c_str()); }

void LogKeyWith(const char* key, std::initializer_list<TextArgument> args) {
    AddLogMessage(0, FillTextArguments(LookupTextF("%s", key), args).c_str());
}

// Ids of 0 or below and ids without a table entry give an empty name, so callers need no check of
// their own.
std::u16string ItemTableName(int32_t itemId) {
    const ItemMasterRecord* item = CItemContainer::Instance().Find(itemId);
    return itemId > 0 && item != nullptr ? item->name : std::u16string();
}

std::u16string HousingText(const char* utf8, size_t chars) { return ReceivedText(utf8, chars); }

// Every list must have at least count entries; longer ones pass. For count 3, lengths {3, 5} are
// accepted and {3, 2} drops the message. Call it before walking paired lists by one index.
bool ListsCover(int32_t messageId, int32_t count, std::initializer_list<int32_t> counts) {
    for (int32_t c : counts) {
        if (c < count) {
            WriteClientLogF(1, 0, "message %d with a list shorter than its pair, dropped", messageId);
            return false;
        }
    }
    return true;
}

// A negative unpack result is the failure. The content of out should be used only when this
// returns true.
bool UnpackHousingItem(ItemRecord* out, const uint8_t* data, int32_t size, int32_t messageId) {
    if (UnpackItemRecord(out, data, size, 0) >= 0) return true;
    WriteClientLogF(1, 0, "item record of message %d does not unpack, dropped", messageId);
    return false;
}

EventWords EntryWarpRecord(const uint8_t (&entryBytes)[3], uint32_t mapId, uint32_t mode, uint32_t value) {
    EventWords words;
    // Packs four bytes into one word, lowest first: entry bytes {2, 3, 4} give 0x04030201. The
    // widening to uint32_t comes before the shifts, so a last byte of 0x80 or more does not run
    // into a sign bit.
    words.Word(1u | uint32_t{entryBytes[0]} << 8 | uint32_t{entryBytes[1]} << 16 | uint32_t{entryBytes[2]} << 24);
    words.Word(4u | 255u << 8 | 255u << 16);
    words.Word(mapId).Word(mode).Word(value);
    return words;
}

void PostEntryWarp(const uint8_t (&entryBytes)[3], uint32_t mapId, uint32_t mode, uint32_t value) {
    EntryWarpRecord(entryBytes, mapId, mode, value).Post(COMM_WARP);
}

bool CreatePlacedFurniture(const FurniturePlacementRecord& record, bool visible) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr || !manager->CreateFurniture(record)) return false;
    // Hiding works on the finished object, so it can only follow a successful creation.
    if (!visible) HideMadeFurniture(*manager, record.objectId);
    return true;
}

bool CreateBoothNpc(int32_t furnitureId, int32_t npcId, int16_t x, int16_t z, int16_t direction, bool visible) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // The NPC gets its own id at a fixed offset from its furniture, so either can be found from
    // the other's id.
    const int32_t id = furnitureId + kPartObjectOffset;
    // The ground height is worked out only when a manager exists, because the test before it ends
    // the condition first.
    if (manager == nullptr || !manager->CreateFurnitureNpc(id, npcId, x, GroundHeightAt(x, z), z, direction, 0, 1))
        return false;
    if (!visible) HideMadeFurniture(*manager, id);
    return true;
}

int32_t OwnCharaIdOrNone() {
    // A missing player and one of another class both end as null here, and the result is then -1.
    const auto* me = dynamic_cast<const CPlayer*>(CCharaMngForCli::GetMyPlayer());
    return me != nullptr ? me->GetCharaId() : -1;
}

int32_t OwnRingId() { return CRingMng::GetInstance().ringId; }

void HiddenFurnitureCheck() {
    FCastleInfo& info = GetFCastleInfo();
    // The notice appears once, and only in a castle of the own ring. Ring id 0 is ruled out
    // separately, or a player whose ring id is also 0 would match.
    if (info.hideNoticeShown || info.ringId == 0 || info.ringId != OwnRingId()) return;
    LogKey("GAME_FURNITURELIST_HIDE_MSG");
    info.hideNoticeShown = true;
}

CClientBaseChara* FindFurnitureObject(int32_t id) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->FindFurniture(id) : nullptr;
}

// Position and angles are set first, then Update runs with a time of 0, and the fade starts last,
// so the object appears at its new place. The middle angle is the facing direction.
void PlaceFurnitureObject(CClientBaseChara& object, int16_t x, int16_t y, int16_t z, int16_t angleX,
                          int16_t direction, int16_t angleZ) {
    if (auto* furniture = dynamic_cast<CFurniture*>(&object)) furniture->SetHiddenFlag(false);
    object.SetPosition(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    object.SetAngleX(static_cast<float>(angleX));
    object.SetCharaDirection(static_cast<float>(direction), false);
    object.SetAngleZ(static_cast<float>(angleZ));
    object.Update(0.0f);
    object.StartFade(1, kFurnitureFadeSeconds);
}

// Shows an object again where it already stands: the same steps as in PlaceFurnitureObject without
// the move.
void RestoreFurnitureObject(CClientBaseChara& object) {
    if (auto* furniture = dynamic_cast<CFurniture*>(&object)) furniture->SetHiddenFlag(false);
    object.Update(0.0f);
    object.StartFade(1, kFurnitureFadeSeconds);
}

int16_t GroundHeightAt(int16_t x, int16_t z) {
    const Vector3 at{static_cast<float>(x), 0.0f, static_cast<float>(z)};
    // The cast cuts the fraction towards zero: a height of 12.9 becomes 12 and -3.7 becomes -3.
    return static_cast<int16_t>(CFieldMap::Instance().NaviMesh().GetHeightAt(at));
}
