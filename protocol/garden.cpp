/*
 * Applies received messages about the flying garden and its furniture to the client's state,
 * objects and windows. Each handler reads one message, casts unsigned wire fields to signed where
 * the game code takes signed values, passes them on and returns 0, even when it drops the message.
 * Garden parts go through SetGardenPart into the shared GardenPartState and the garden models.
 * Furniture is found by object id, and the same id links a piece to a MannequinStore slot, so
 * single placement, motion and removal consult that store too. Warehouse messages feed
 * FlyGardenState, while houses and castle maps share two seat templates.
 */
#include "protocol/garden.h"

#include <algorithm>
#include <array>
#include <string>

#include "chara/chara_manager.h"
#include "chara/chara_records.h"
#include "chara/client_chara.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "chara/player.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "effect/effect_manager.h"
#include "field/castle_models.h"
#include "game/castle_state.h"
#include "game/furniture_placement.h"
#include "game/item_kinds.h"
#include "game/mannequin_store.h"
#include "protocol/housing_support.h"
#include "protocol/system_line.h"
#include "windows/garden/fly_garden_state.h"
#include "windows/garden/furniture_list_wnd.h"
#include "windows/garden/fly_garden_windows.h"
#include "windows/appearance/mannequin_mng_window.h"

namespace {

// GardenEnterMsg has room for ten parts, but entries from index 8 on are ignored.
constexpr int32_t kGardenPartsTaken = 8;
constexpr int32_t kSlot1GardenKind = 34;
constexpr uint32_t kGardenEntryMode = 1;
constexpr int32_t kGardenFurnitureEffectKind = 2;
constexpr int32_t kIdleNextMotion = 111;
constexpr int32_t kStandingMotionNumber = 111;  // the motion file of the standing idle
constexpr size_t kGardenFurnitureNameChars = 256;

// The state is written before the models are touched, so a part is remembered even while there are
// no garden models. A slot outside 0 to kSlots - 1 changes nothing.
void SetGardenPart(int32_t slot, int32_t itemId, uint8_t byte) {
    GardenPartState& parts = GetGardenPartState();
    if (slot < 0 || slot >= GardenPartState::kSlots) return;
    parts.itemIds[static_cast<size_t>(slot)] = itemId;
    parts.bytes[static_cast<size_t>(slot)] = byte;
    if (CGardenModelSet* models = GetGardenModels()) models->SetFurniture(itemId, byte, slot);
}

// A mannequin's figure came into the field: it is dressed from its slot's
// look and the slot is placed.
void LoadMannequinOfObject(int32_t objectId) {
    MannequinStore& store = MannequinStore::Instance();
    const int32_t slot = store.FindSlotByObjectId(static_cast<uint32_t>(objectId));
    // Ordinary furniture has no mannequin slot, so for it the call ends here without refreshing
    // the window.
    if (slot < 0) return;
    store.ApplyLookToFigure(slot);
    store.SetPlaced(slot, true);
    RefreshMannequinMngWindow();
}

// Sits the character on the seat of the object, or stands it up for a
// negative seat.
void Seat(CClientBaseChara* chara, int32_t objectId, int32_t seat) {
    // Callers pass on the result of a character lookup unchecked; a character that is not there
    // ends here.
    if (chara == nullptr) return;
    // Standing up always passes object 0, whatever id came with the message. A wire seat of
    // 0xFFFFFFFF is cast to -1 and gives SitOnFurniture(0, -1), while object 500 with seat 0 gives
    // SitOnFurniture(500, 0).
    chara->SitOnFurniture(seat >= 0 ? objectId : 0, seat);
}

// Answers the own player's request to sit. One template serves both the house and the castle
// message because both carry three u32 values: result, object id and seat.
template <class M>
int32_t SeatResult(const RecordView<M>& msg) {
    const auto result = static_cast<int32_t>(msg.template Get<0>(0));
    if (result != 0) {
        // The result number selects the text, so result 3 looks up GAME_RMENU_FURNITURE_RIDE_ERR3.
        // The character's seat is left as it was.
        LogSystemLine(LookupTextF("GAME_RMENU_FURNITURE_RIDE_ERR%d", result));
        return 0;
    }
    Seat(OwnPlayerChara(), static_cast<int32_t>(msg.template Get<0>(1)), static_cast<int32_t>(msg.template Get<0>(2)));
    return 0;
}

// Same three-value layout as SeatResult, but the first value is the id of the character that
// changed seat, not a result code.
template <class M>
int32_t SeatChanged(const RecordView<M>& msg) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return 0;
    CPlayer* player = manager->FindPlayerByCharaId(static_cast<int32_t>(msg.template Get<0>(0)));
    Seat(player, static_cast<int32_t>(msg.template Get<0>(1)), static_cast<int32_t>(msg.template Get<0>(2)));
    return 0;
}

}  // namespace

int32_t OnGardenEnter(const RecordView<GardenEnterMsg>& msg) {
    const wire::Span<uint32_t> items = msg.Get<2>();
    const wire::ByteSpan bytes = msg.Get<3>();
    const int32_t taken = std::min(items.count, kGardenPartsTaken);
    // The loop reads bytes at every index below taken, so lists that do not cover that many
    // entries must be refused before any state changes.
    if (!ListsCover(GardenEnterMsg::kId, taken, {bytes.count})) return 0;
    GardenPartState& parts = GetGardenPartState();
    for (int32_t i = 0; i < taken; ++i) {
        // Set inside the loop, so a message without parts leaves the earlier modeWord alone.
        parts.modeWord = 3;
        SetGardenPart(i, static_cast<int32_t>(items[i]), bytes.data[i]);
    }
    GetHousingPlacementState().housingMode = msg.Get<4>() == 1;
    // The housing mode is the placement's garden setting mode: furniture is
    // placed and moved from its menu while it is on.
    SetGardenSettingMode(msg.Get<4>() == 1);
    const uint8_t entry[3] = {msg.Get<1>(0), msg.Get<1>(1), msg.Get<1>(2)};
    // The warp is posted last, once the parts and the housing mode of the garden being entered are
    // in place.
    PostEntryWarp(entry, msg.Get<0>(), kGardenEntryMode, 0);
    return 0;
}

int32_t OnHouseFurnitureList(const RecordView<HouseFurnitureListMsg>& msg) {
    const wire::Span<uint32_t> objects = msg.Get<1>(0);
    const wire::Span<uint32_t> items = msg.Get<1>(1);
    const wire::Span<uint32_t> models = msg.Get<1>(2);
    const wire::ByteSpan variants = msg.Get<2>();
    const wire::Span<const char*> names = msg.Get<4>();
    std::array<wire::Span<uint16_t>, 7> values;
    // The seven 16-bit lists are, in order: x, y, z, angleX, direction, angleZ and motion.
    // OnHouseFurnitureSet reads its repeated field in the same order, so the two must change
    // together.
    for (int k = 0; k < 7; ++k) values[static_cast<size_t>(k)] = msg.Get<3>(k);
    const int32_t n = objects.count;
    // The object list sets the number of pieces; the eleven other lists are read at the same
    // indices and have to reach as far. If they don't, no piece of the message is created.
    if (!ListsCover(HouseFurnitureListMsg::kId, n,
                    {items.count, models.count, variants.count, values[0].count, values[1].count, values[2].count,
                     values[3].count, values[4].count, values[5].count, values[6].count, names.count})) {
        return 0;
    }
    for (int32_t i = 0; i < n; ++i) {
        FurniturePlacementRecord r;
        r.objectId = static_cast<int32_t>(objects[i]);
        r.itemId = static_cast<int32_t>(items[i]);
        r.cardOrMonsterId = static_cast<int32_t>(models[i]);
        r.colour = variants.data[i];
        // The wire type is unsigned, and the cast restores negative coordinates and angles: 65526
        // becomes -10.
        r.x = static_cast<int16_t>(values[0][i]);
        r.y = static_cast<int16_t>(values[1][i]);
        r.z = static_cast<int16_t>(values[2][i]);
        r.angleX = static_cast<int16_t>(values[3][i]);
        r.direction = static_cast<int16_t>(values[4][i]);
        r.angleZ = static_cast<int16_t>(values[5][i]);
        r.motion = static_cast<int16_t>(values[6][i]);
        r.name = HousingText(names[i], kGardenFurnitureNameChars);
        CreatePlacedFurniture(r, true);
    }
    return 0;
}

int32_t OnGardenPartSet(const RecordView<GardenPartSetMsg>& msg) {
    const auto itemId = static_cast<int32_t>(msg.Get<0>());
    const uint32_t slot = msg.Get<1>();
    GardenPartState& parts = GetGardenPartState();
    // Slots 0 to 5 give 1, slots 6 and 7 give 2, and higher ones give 0. It is written before the
    // range check, so it changes even when the next line drops the message.
    parts.modeWord = slot >= 6 && slot <= 7 ? 2 : slot <= 5 ? 1 : 0;
    // Compared as unsigned, so a huge slot value cannot turn negative and pass. Returning here
    // also keeps the rebuild count and the window untouched, which the check in SetGardenPart
    // alone would not do.
    if (slot >= static_cast<uint32_t>(GardenPartState::kSlots)) return 0;
    // Only slot 1 updates this flag; setting another part keeps its last value.
    if (slot == 1) parts.slot1Kind34 = ItemKindOf(CItemContainer::Instance().Find(itemId)) == kSlot1GardenKind;
    SetGardenPart(static_cast<int32_t>(slot), itemId, msg.Get<2>());
    ++parts.rebuilds;
    RefreshFlyGardenEquipWnd();
    return 0;
}

int32_t OnHouseFurnitureSet(const RecordView<HouseFurnitureSetMsg>& msg) {
    FurniturePlacementRecord r;
    r.objectId = static_cast<int32_t>(msg.Get<0>(0));
    r.itemId = static_cast<int32_t>(msg.Get<0>(1));
    r.cardOrMonsterId = static_cast<int32_t>(msg.Get<0>(2));
    r.colour = msg.Get<1>();
    r.x = static_cast<int16_t>(msg.Get<2>(0));
    r.y = static_cast<int16_t>(msg.Get<2>(1));
    r.z = static_cast<int16_t>(msg.Get<2>(2));
    r.angleX = static_cast<int16_t>(msg.Get<2>(3));
    r.direction = static_cast<int16_t>(msg.Get<2>(4));
    r.angleZ = static_cast<int16_t>(msg.Get<2>(5));
    r.motion = static_cast<int16_t>(msg.Get<2>(6));
    r.name = HousingText(msg.Get<3>().Text(), kGardenFurnitureNameChars);
    CreatePlacedFurniture(r, true);
    // The object has to be created first, since the mannequin's look is applied to its figure. The
    // slot is found by the object id alone.
    LoadMannequinOfObject(r.objectId);
    return 0;
}

int32_t OnHouseFurnitureMotion(const RecordView<HouseFurnitureMotionMsg>& msg) {
    const auto id = static_cast<int32_t>(msg.Get<0>());
    CClientBaseChara* object = FindFurnitureObject(id);
    if (object == nullptr) return 0;
    CEffectManager& effects = CEffectManager::Instance();
    // Clearing comes before playing because both use the same owner and kind; the other way round
    // the new effect would be removed at once. An effect of 0 therefore just ends the running one.
    effects.RemoveEffectsOfOwner(id, kGardenFurnitureEffectKind);
    const auto effect = static_cast<int32_t>(msg.Get<3>());
    if (effect > 0) {
        const Vector3 at = object->GetPosition();
        effects.PlayEffectForOwner(effect, &at, id, kGardenFurnitureEffectKind, 0.0f, false, nullptr);
    }
    const int32_t motion = msg.Get<1>();
    const int32_t next = msg.Get<2>();
    // For a mannequin the first motion of the message is not used; only the follow-up motion
    // decides what it plays.
    if (MannequinStore::Instance().FindSlotByObjectId(static_cast<uint32_t>(id)) >= 0) {
        // A mannequin idles on its standing motion; a motion still pending
        // from its last dressing is dropped so that it does not replace this one.
        const bool standing = next == 0 || next == kIdleNextMotion;
        // A next of 0 or 111 plays motion 111, any other value plays itself. The second argument
        // stays the raw value, so 0 is passed on as 0.
        object->PlayAction(standing ? kStandingMotionNumber : next, next, true, true, false);
        object->SetMotionParams(0, 0);
        return 0;
    }
    // A missing follow-up falls back to the idle motion. Motion 5 with next 0 gives PlayAction(5,
    // 111, false, ...), while motion 111 with next 0 gives true, as both motions are then the
    // same.
    const int32_t stored = next == 0 ? kIdleNextMotion : next;
    object->PlayAction(motion, stored, motion == stored, true, false);
    return 0;
}

int32_t OnHouseFurnitureRemove(const RecordView<HouseFurnitureRemoveMsg>& msg) {
    const auto id = static_cast<int32_t>(msg.Get<0>());
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->HideFurniture(id);
    MannequinStore& store = MannequinStore::Instance();
    // The slot is looked up while it still holds the object id, which is cleared below. This runs
    // even without a character manager, so the store does not keep a removed mannequin as placed.
    const int32_t slot = store.FindSlotByObjectId(static_cast<uint32_t>(id));
    if (slot < 0) return 0;
    store.SetPlaced(slot, false);
    store.Look(slot).objectId = 0;
    RefreshMannequinMngWindow();
    return 0;
}

int32_t OnHouseFurnitureMove(const RecordView<HouseFurnitureMoveMsg>& msg) {
    if (CClientBaseChara* object = FindFurnitureObject(static_cast<int32_t>(msg.Get<0>()))) {
        // The six values are signed on the client like those of a new placement. An unknown object
        // is skipped, yet the list window is still refreshed.
        const auto v = [&](int k) { return static_cast<int16_t>(msg.Get<1>(k)); };
        PlaceFurnitureObject(*object, v(0), v(1), v(2), v(3), v(4), v(5));
    }
    RefreshFurnitureListWnd();
    return 0;
}

int32_t OnGardenWarehouseOpen(const RecordView<GardenWarehouseOpenMsg>& msg) {
    FlyGardenState::Instance().BeginWareHouse(static_cast<int32_t>(msg.Get<0>()));
    return 0;
}

int32_t OnGardenWarehouseClear(const RecordView<GardenWarehouseClearMsg>&) {
    FlyGardenState::Instance().ClearWareHouse();
    return 0;
}

int32_t OnGardenWarehouseItem(const RecordView<GardenWarehouseItemMsg>& msg) {
    ItemRecord item{};
    const wire::ByteSpan bytes = msg.Get<0>();
    // An item that cannot be unpacked is dropped alone; rows added by earlier messages stay.
    // Showing the warehouse is left to a message of its own.
    if (!UnpackHousingItem(&item, bytes.data, bytes.count, GardenWarehouseItemMsg::kId)) return 0;
    FlyGardenState::Instance().AddWareHouseItem(item);
    return 0;
}

int32_t OnGardenWarehouseShow(const RecordView<GardenWarehouseShowMsg>&) {
    FlyGardenState::Instance().ShowWareHouse();
    return 0;
}

int32_t OnGardenWarehouseTakeResult(const RecordView<GardenWarehouseTakeResultMsg>& msg) {
    // Taking out and putting in report through the same error display, so the code alone has to
    // tell the outcomes apart.
    FlyGardenState::Instance().ShowWareHouseError(static_cast<int32_t>(msg.Get<0>()));
    return 0;
}

int32_t OnGardenWarehousePutResult(const RecordView<GardenWarehousePutResultMsg>& msg) {
    FlyGardenState::Instance().ShowWareHouseError(static_cast<int32_t>(msg.Get<0>()));
    return 0;
}

int32_t OnGardenCreateOpen(const RecordView<GardenCreateOpenMsg>& msg) {
    OpenFlyGardenWnd(msg.Get<0>());
    return 0;
}

int32_t OnHouseSeatResult(const RecordView<HouseSeatResultMsg>& msg) { return SeatResult(msg); }
int32_t OnHouseSeatChanged(const RecordView<HouseSeatChangedMsg>& msg) { return SeatChanged(msg); }
int32_t OnFCastleSeatResult(const RecordView<FCastleSeatResultMsg>& msg) { return SeatResult(msg); }
int32_t OnFCastleSeatChanged(const RecordView<FCastleSeatChangedMsg>& msg) { return SeatChanged(msg); }
