/*
 * Creates, moves and removes the objects placed in castles, gardens and attractions as the server
 * reports them. Each message becomes a FurniturePlacementRecord: garden furniture brings its full
 * position and angles, while castle-map objects stand on the ground and take the item's name.
 * Castle furniture is also entered in CastleExpansionList and attractions in CastleUnitStateList,
 * and these entries have to be added and removed together with the objects. The move and lock
 * answers of the different kinds share helpers. Objects are found again by id, and a piece of
 * castle furniture has a second object at a fixed id offset.
 */
#include "protocol/castle_objects.h"

#include <algorithm>
#include <string>

#include "app/map_change.h"
#include "chara/chara_manager.h"
#include "chara/chara_records.h"
#include "chara/client_chara.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "data/item_container.h"
#include "effect/effect_manager.h"
#include "field/castle_lists.h"
#include "field/castle_models.h"
#include "field/field_map.h"
#include "game/castle_state.h"
#include "game/furniture_placement.h"
#include "game/item_kinds.h"
#include "game/player_actions.h"
#include "protocol/housing_support.h"
#include "protocol/system_line.h"
#include "windows/castle/castle_windows.h"
#include "windows/castle/fcastle_equip_view_wnds.h"
#include "windows/garden/furniture_list_wnd.h"
#include "windows/garden/furniture_set_wnd.h"

namespace {

constexpr int32_t kFurnitureEffectKind = 2;
constexpr uint32_t kAttractionEntryMode = 2;
constexpr uint32_t kAttractionEntryValue = 2;
constexpr size_t kFurnitureNameChars = 256;

// The castle equipment slot of an item kind: 2 for kind 38, 3 for kind 39,
// else none (0).
int32_t CastleEquipSlotOf(int32_t itemId) {
    // So kind 38 gives slot 2, and a kind such as 40 gives 0, which callers treat as an ordinary
    // object standing on the map.
    const int32_t kind = ItemKindOf(CItemContainer::Instance().Find(itemId));
    return kind == 38 ? 2 : kind == 39 ? 3 : 0;
}

// Item id 0 empties the slot. The mask and the furniture are set before Load, which is called last
// to bring in the change.
void SetCastleEquipment(int32_t slot, int32_t itemId) {
    CCastleModelSet* models = GetCastleModels();
    if (models == nullptr) return;
    models->loadMask = CCastleModelSet::kMaskRooms;
    models->SetFurniture(itemId, 0, slot);
    models->Load();
}

// A castle-map object: on the ground, angles 0, motion 0, the item's name.
// It shows no card or monster: the castle lists give a booth's or an
// attraction's picture.
FurniturePlacementRecord CastleMapPlacement(int32_t objectId, int32_t itemId, int32_t value, int16_t x, int16_t z,
                                            int16_t direction) {
    FurniturePlacementRecord r;
    r.objectId = objectId;
    r.itemId = itemId;
    r.x = x;
    // The castle messages send only x and z, so the height is taken from the ground at that point.
    r.y = GroundHeightAt(x, z);
    r.z = z;
    r.direction = direction;
    r.name = ItemTableName(itemId);
    r.ownerValue = value;
    return r;
}

// A garden furniture record: its own position, angles, motion and name, from
// the first field index First (x, y, z, angle X, direction, angle Z).
template <int First, class M>
FurniturePlacementRecord GardenPlacement(const RecordView<M>& msg, int32_t objectId, int32_t itemId, int32_t value,
                                         int32_t model) {
    // First is the field that holds the six placement numbers, and objectId, itemId, value and
    // model come from the caller because their places differ between the messages. Motion and name
    // are left for the caller to fill in for the same reason.
    FurniturePlacementRecord r;
    r.objectId = objectId;
    r.itemId = itemId;
    r.ownerValue = value;
    r.cardOrMonsterId = model;
    // Sent as unsigned 16-bit numbers; the cast gives negative coordinates back, so 65436 becomes
    // -100.
    r.x = static_cast<int16_t>(msg.template Get<First>(0));
    r.y = static_cast<int16_t>(msg.template Get<First>(1));
    r.z = static_cast<int16_t>(msg.template Get<First>(2));
    r.angleX = static_cast<int16_t>(msg.template Get<First>(3));
    r.direction = static_cast<int16_t>(msg.template Get<First>(4));
    r.angleZ = static_cast<int16_t>(msg.template Get<First>(5));
    return r;
}

void TakeOff(int32_t objectId) {
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->HideFurniture(objectId);
}

// Does nothing when no object has that id, so a move of something not created here is ignored.
// Both tilt angles are set to 0.
void PlaceOnGround(int32_t objectId, int16_t x, int16_t z, int16_t direction) {
    if (CClientBaseChara* object = FindFurnitureObject(objectId)) {
        PlaceFurnitureObject(*object, x, GroundHeightAt(x, z), z, 0, direction, 0);
    }
}

// The move results of castle furniture and attractions.
void CastleMoveResult(int32_t result, int32_t objectId, int16_t x, int16_t z, int16_t direction, bool withPart) {
    if (result == 0) {
        PlaceOnGround(objectId, x, z, direction);
        // The second object belonging to castle furniture is moved to the same spot, or it would
        // stay behind. Attractions pass false because they have none.
        if (withPart) PlaceOnGround(objectId + kPartObjectOffset, x, z, direction);
    } else {
        if (result <= -1 && result >= -3) LogSystemLine(LookupTextF("GAME_FCASTLE_REMOVEFURNITURE_ERR_%d", -result));
        // After a refusal the object goes back to where it was, also for codes outside -1 to -3,
        // which have no text.
        if (CClientBaseChara* object = FindFurnitureObject(objectId)) RestoreFurnitureObject(*object);
    }
    // The list is refreshed after both outcomes.
    RefreshFurnitureListWnd();
}

// Shared by the garden, castle and attraction lock answers, which keep the result at index 0 and
// the character id at index 2 of field 0.
template <class M>
int32_t LockResult(const RecordView<M>& msg) {
    const auto result = static_cast<int32_t>(msg.template Get<0>(0));
    const auto charaId = static_cast<int32_t>(msg.template Get<0>(2));
    // A granted lock opens the window only for the character it names; for others the message
    // changes nothing on this client.
    if (result == 1 && charaId == OwnCharaIdOrNone()) ShowFurnitureSetWnd();
    if (result <= -1 && result >= -3) LogSystemLine(LookupTextF("GAME_FCASTLE_LOCK_ERR_%d", -result));
    // Any negative result closes the window and frees the player's action state, while only -1 to
    // -3 also log a text. Without the reset the player could remain in the furniture action.
    if (result < 0) {
        CloseFurnitureSetWnd();
        ResetMyPlayerActionState();
    }
    return 0;
}

bool ItemKnown(int32_t itemId) { return itemId > 0; }

uint8_t UnitKindOf(int32_t itemId) {
    // Negative values are raised to 0 before the narrowing cast, as -1 would otherwise turn into
    // 255.
    return static_cast<uint8_t>(std::max(CUnitContainer::Instance().GetUnitValue(itemId), 0));
}

}  // namespace

// Answers the placing or removal of the castle piece. Items of the two slot kinds change the
// castle models, others become the object with the fixed id kCastleObjectId.
int32_t OnFCastleSetResult(const RecordView<FCastleSetResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>());
    const auto itemId = static_cast<int32_t>(msg.Get<1>());
    const auto x = static_cast<int16_t>(msg.Get<2>(0));
    const auto z = static_cast<int16_t>(msg.Get<2>(1));
    const uint16_t direction = msg.Get<2>(2);
    CFieldMap& field = CFieldMap::Instance();
    // During a map change no object is created or hidden. The item, position and direction are
    // written into the field map's pending record instead; it is copied first so that its hidden
    // flag is kept.
    if (IsMapChangeInProgress()) {
        CFieldMap::CastleCoreFurniture pending = field.GetCastleCoreFurniture();
        pending.furnitureId = itemId;
        pending.x = x;
        pending.z = z;
        pending.direction = direction;
        field.SetCastleCoreFurniture(pending);
        return 0;
    }
    const int32_t equipSlot = CastleEquipSlotOf(itemId);
    const std::u16string name = ItemTableName(itemId);
    // Both 0 and 1 put the piece in place, but only 0 announces it, and only for items that are
    // not slot equipment.
    if (result == 0 || result == 1) {
        if (equipSlot != 0) {
            SetCastleEquipment(equipSlot, itemId);
        } else {
            FurniturePlacementRecord r =
                CastleMapPlacement(kCastleObjectId, itemId, 0, x, z, static_cast<int16_t>(direction));
            CreatePlacedFurniture(r, true);
            if (result == 0) LogKeyWith("GAME_FCASTLE_SETCASTLE_MSG", {TextArgument::Text(name.c_str())});
        }
    } else if (result == 2) {
        if (equipSlot != 0) {
            // Item id 0 clears the slot and the models are loaded again.
            SetCastleEquipment(equipSlot, 0);
        } else {
            CFieldMap::CastleCoreFurniture pending = field.GetCastleCoreFurniture();
            // The pending record is changed to -1 as well, so that the removed piece is not left
            // there for a later spawn.
            pending.furnitureId = -1;
            field.SetCastleCoreFurniture(pending);
            // Hidden by item id, unlike the other removals in this code, which go by object id.
            if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->HideFurnitureOfItem(itemId);
            LogKeyWith("GAME_FCASTLE_DELCASTLE_MSG", {TextArgument::Text(name.c_str())});
        }
    } else if ((result <= -1 && result >= -5) || (result <= -101 && result >= -103) ||
               (result <= -202 && result >= -204)) {
        // The sign is dropped for the text key: -103 looks up ..._ERR_103. The code -201 is kept
        // out of these ranges because its text takes the item's name as an argument.
        LogSystemLine(LookupTextF("GAME_FCASTLE_SETCASTLE_ERR_%d", -result));
    } else if (result == -201 && ItemKnown(itemId)) {
        LogSystemLine(FillTextArguments(LookupTextF("GAME_FCASTLE_SETCASTLE_ERR_201"), {TextArgument::Text(name.c_str())}));
    }
    // For a piece that is not slot equipment, the castle object is restored after every result,
    // refusals included, if it exists.
    if (equipSlot == 0) {
        if (CClientBaseChara* castle = FindFurnitureObject(kCastleObjectId)) RestoreFurnitureObject(*castle);
    }
    RefreshFCastleEquipWnd();
    return 0;
}

int32_t OnGardenFurnitureAppear(const RecordView<GardenFurnitureAppearMsg>& msg) {
    // Field 0 holds the object id, item id, value and model at indices 0 to 3; field 1 holds the
    // six placement numbers.
    FurniturePlacementRecord r =
        GardenPlacement<1>(msg, static_cast<int32_t>(msg.Get<0>(0)), static_cast<int32_t>(msg.Get<0>(1)),
                           static_cast<int32_t>(msg.Get<0>(2)), static_cast<int32_t>(msg.Get<0>(3)));
    r.motion = static_cast<int16_t>(msg.Get<3>());
    r.name = HousingText(msg.Get<4>().Text(), kFurnitureNameChars);
    const bool hidden = msg.Get<2>() != 0;
    // A hidden piece is still created, just not shown, so that later messages can find it by its
    // id.
    CreatePlacedFurniture(r, !hidden);
    if (hidden) HiddenFurnitureCheck();
    return 0;
}

int32_t OnGardenFurnitureSetResult(const RecordView<GardenFurnitureSetResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>(0));
    // The four refusals log their text and stop; any other nonzero result is dropped silently by
    // the next check.
    if (result <= -1 && result >= -4) {
        LogSystemLine(LookupTextF("GAME_FCASTLE_SETFURNITURE_ERR_%d", -result));
        return 0;
    }
    if (result != 0) return 0;
    // The result takes index 0 of field 0 here, so the ids sit one place later than in the appear
    // message: the object id is at 1 and the model at 4.
    FurniturePlacementRecord r =
        GardenPlacement<1>(msg, static_cast<int32_t>(msg.Get<0>(1)), static_cast<int32_t>(msg.Get<0>(2)),
                           static_cast<int32_t>(msg.Get<0>(3)), static_cast<int32_t>(msg.Get<0>(4)));
    // The motion follows the six placement numbers in the same field, hence index 6.
    r.motion = static_cast<int16_t>(msg.Get<1>(6));
    r.name = HousingText(msg.Get<2>().Text(), kFurnitureNameChars);
    CreatePlacedFurniture(r, true);
    return 0;
}

int32_t OnGardenFurnitureMotion(const RecordView<GardenFurnitureMotionMsg>& msg) {
    const auto id = static_cast<int32_t>(msg.Get<0>());
    CClientBaseChara* object = FindFurnitureObject(id);
    if (object == nullptr) return 0;
    // The object's running effects are removed before the new motion starts, so that those of the
    // old one do not go on.
    CEffectManager::Instance().RemoveEffectsOfOwner(id, kFurnitureEffectKind);
    const int32_t motion = msg.Get<1>();
    const int32_t next = msg.Get<2>();
    // When the motion and the one to follow are equal, as with 5 and 5, the third argument is
    // true; with 5 and 6 it is false.
    object->PlayAction(motion, next, motion == next, true, false);
    return 0;
}

int32_t OnGardenFurnitureRemoveResult(const RecordView<GardenFurnitureRemoveResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>());
    if (result == 0) TakeOff(static_cast<int32_t>(msg.Get<1>()));
    if (result <= -1 && result >= -5) LogSystemLine(LookupTextF("GAME_FCASTLE_DELETEFURNITURE_ERR_%d", -result));
    return 0;
}

int32_t OnGardenFurnitureMoveResult(const RecordView<GardenFurnitureMoveResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>());
    // Looked up before the result is tested, because success moves the object and failure restores
    // it.
    CClientBaseChara* object = FindFurnitureObject(static_cast<int32_t>(msg.Get<1>()));
    if (result == 0) {
        if (object != nullptr) {
            // The six numbers are in the order x, y, z, angle X, direction, angle Z, the same as
            // in GardenPlacement. The height is the one sent, not the ground's.
            const auto v = [&](int k) { return static_cast<int16_t>(msg.Get<2>(k)); };
            PlaceFurnitureObject(*object, v(0), v(1), v(2), v(3), v(4), v(5));
        }
    } else {
        if (result <= -1 && result >= -3) LogSystemLine(LookupTextF("GAME_FCASTLE_REMOVEFURNITURE_ERR_%d", -result));
        if (object != nullptr) RestoreFurnitureObject(*object);
    }
    RefreshFurnitureListWnd();
    return 0;
}

int32_t OnGardenFurnitureLockResult(const RecordView<GardenFurnitureLockResultMsg>& msg) { return LockResult(msg); }

int32_t OnGardenFurnitureUseResult(const RecordView<GardenFurnitureUseResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>());
    if (result == 0) return 0;
    // The result goes into the key with its sign, unlike the other errors here, which negate it
    // first. A code without a text logs nothing.
    const std::u16string text = LookupTextF("GAME_FCASTLE_USECASTLE_ERR_%d", result);
    if (!text.empty()) LogSystemLine(text);
    return 0;
}

int32_t OnFCastleFurnitureAppear(const RecordView<FCastleFurnitureAppearMsg>& msg) {
    const auto objectId = static_cast<int32_t>(msg.Get<0>(0));
    const auto itemId = static_cast<int32_t>(msg.Get<0>(1));
    const auto value = static_cast<int32_t>(msg.Get<0>(2));
    const auto model = static_cast<int32_t>(msg.Get<0>(3));
    const auto partModel = static_cast<int32_t>(msg.Get<0>(4));
    const wire::Span<uint16_t> ids = msg.Get<5>();
    const wire::ByteSpan levels = msg.Get<6>();
    // SetExpansions gets one count for both arrays, so a message with fewer levels than ids is
    // dropped before anything is stored.
    if (!ListsCover(FCastleFurnitureAppearMsg::kId, ids.count, {levels.count})) return 0;
    if (!ItemKnown(itemId)) return 0;
    CastleExpansionList& list = CastleExpansionList::Instance();
    // The entry is added or updated before its expansions are set, since both calls address it by
    // the object id.
    list.Upsert(objectId, itemId, static_cast<int16_t>(msg.Get<4>()), partModel, model);
    list.SetExpansions(objectId, ids.data, ids.count, levels.data, value);
    const auto x = static_cast<int16_t>(msg.Get<1>(0));
    const auto z = static_cast<int16_t>(msg.Get<1>(1));
    const auto direction = static_cast<int16_t>(msg.Get<1>(2));
    const bool hidden = msg.Get<2>() != 0;
    CreatePlacedFurniture(CastleMapPlacement(objectId, itemId, value, x, z, direction), !hidden);
    // The booth's figure gets the same position and visibility as the furniture, so the two appear
    // together.
    CreateBoothNpc(objectId, partModel, x, z, direction, !hidden);
    if (hidden) HiddenFurnitureCheck();
    return 0;
}

int32_t OnFCastleFurnitureSetResult(const RecordView<FCastleFurnitureSetResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>(0));
    if (result <= -1 && result >= -4) {
        LogSystemLine(LookupTextF("GAME_FCASTLE_SETFURNITURE_ERR_%d", -result));
        return 0;
    }
    const auto itemId = static_cast<int32_t>(msg.Get<0>(2));
    // A success without a valid item id creates nothing and adds no list entry.
    if (result != 0 || !ItemKnown(itemId)) return 0;
    const auto objectId = static_cast<int32_t>(msg.Get<0>(1));
    const auto value = static_cast<int32_t>(msg.Get<0>(3));
    // The answer has no part, model or expansions, so the new entry starts with zeros.
    CastleExpansionList::Instance().Upsert(objectId, itemId, 0, 0, 0);
    const auto x = static_cast<int16_t>(msg.Get<1>(0));
    const auto z = static_cast<int16_t>(msg.Get<1>(1));
    const auto direction = static_cast<int16_t>(msg.Get<1>(2));
    CreatePlacedFurniture(CastleMapPlacement(objectId, itemId, value, x, z, direction), true);
    // Part model 0 matches the new list entry; the appear message is the one that brings a real
    // model number.
    CreateBoothNpc(objectId, 0, x, z, direction, true);
    return 0;
}

int32_t OnFCastleFurnitureRemoveResult(const RecordView<FCastleFurnitureRemoveResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>());
    if (result == 0) {
        const auto objectId = static_cast<int32_t>(msg.Get<1>());
        // The furniture, its second object and its list entry go together. Leaving one out would
        // keep a figure standing or a stale entry in the list.
        TakeOff(objectId);
        TakeOff(objectId + kPartObjectOffset);
        CastleExpansionList::Instance().Remove(objectId);
    }
    if (result <= -1 && result >= -4) LogSystemLine(LookupTextF("GAME_FCASTLE_DELETEFURNITURE_ERR_%d", -result));
    return 0;
}

int32_t OnFCastleFurnitureMoveResult(const RecordView<FCastleFurnitureMoveResultMsg>& msg) {
    // The last argument makes the second object move along with the furniture.
    CastleMoveResult(static_cast<int32_t>(msg.Get<0>()), static_cast<int32_t>(msg.Get<1>()),
                     static_cast<int16_t>(msg.Get<2>(0)), static_cast<int16_t>(msg.Get<2>(1)),
                     static_cast<int16_t>(msg.Get<2>(2)), true);
    return 0;
}

int32_t OnFCastleFurnitureLockResult(const RecordView<FCastleFurnitureLockResultMsg>& msg) { return LockResult(msg); }

int32_t OnFCastleFurnitureExpansions(const RecordView<FCastleFurnitureExpansionsMsg>& msg) {
    const wire::Span<uint16_t> ids = msg.Get<1>();
    const wire::ByteSpan levels = msg.Get<2>();
    if (!ListsCover(FCastleFurnitureExpansionsMsg::kId, ids.count, {levels.count})) return 0;
    const auto objectId = static_cast<int32_t>(msg.Get<0>());
    CastleExpansionList& list = CastleExpansionList::Instance();
    // This message brings only ids and levels, while SetExpansions also takes a value. The entry's
    // present value is therefore read and passed back, or 0 when the object has no entry.
    const std::optional<CastleExpansionEntry> entry = list.CopyEntry(objectId);
    list.SetExpansions(objectId, ids.data, ids.count, levels.data, entry ? entry->value : 0);
    return 0;
}

// Sets up the same placement state as entering a castle, with editing allowed only in the own
// ring's attraction. The warp goes out last, after the state is ready.
int32_t OnAttractionMapEnter(const RecordView<AttractionMapEnterMsg>& msg) {
    HousingPlacementState& placement = GetHousingPlacementState();
    placement.housingMode = false;
    SetGardenSettingMode(false);
    const auto ringId = static_cast<int32_t>(msg.Get<1>());
    placement.editPermission = ringId == OwnRingId();
    GetFCastleInfo().hideNoticeShown = false;
    const uint8_t entry[3] = {msg.Get<2>(0), msg.Get<2>(1), msg.Get<2>(2)};
    PostEntryWarp(entry, msg.Get<0>(), kAttractionEntryMode, kAttractionEntryValue);
    return 0;
}

int32_t OnAttractionAppear(const RecordView<AttractionAppearMsg>& msg) {
    const auto objectId = static_cast<int32_t>(msg.Get<0>(0));
    const auto itemId = static_cast<int32_t>(msg.Get<0>(1));
    if (!ItemKnown(itemId)) return 0;
    const auto model = static_cast<int32_t>(msg.Get<0>(2));
    const auto value = static_cast<int32_t>(msg.Get<0>(3));
    // The list entry is written before the object is created; it holds the picture number, which
    // the placement record does not have.
    CastleUnitStateList::Instance().Upsert(objectId, model, msg.Get<4>(), UnitKindOf(itemId));
    const bool hidden = msg.Get<2>() != 0;
    CreatePlacedFurniture(CastleMapPlacement(objectId, itemId, value, static_cast<int16_t>(msg.Get<1>(0)),
                                             static_cast<int16_t>(msg.Get<1>(1)), static_cast<int16_t>(msg.Get<1>(2))),
                          !hidden);
    if (hidden) HiddenFurnitureCheck();
    return 0;
}

int32_t OnAttractionModel(const RecordView<AttractionModelMsg>& msg) {
    const auto objectId = static_cast<int32_t>(msg.Get<0>());
    const auto picture = static_cast<int32_t>(msg.Get<1>());
    // The list keeps the picture and the manager changes the object on the map, so both are
    // updated with the same number.
    CastleUnitStateList::Instance().SetValue(objectId, picture);
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->SetAttractionLook(objectId, picture);
    return 0;
}

int32_t OnAttractionSetResult(const RecordView<AttractionSetResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>(0));
    if (result <= -1 && result >= -6) {
        LogSystemLine(LookupTextF("GAME_FCASTLE_ATTRACTION_SET_ERR_%d", -result));
        return 0;
    }
    const auto itemId = static_cast<int32_t>(msg.Get<0>(2));
    if (result != 0 || !ItemKnown(itemId)) return 0;
    const auto objectId = static_cast<int32_t>(msg.Get<0>(1));
    // The picture starts at 0 and is filled in when OnAttractionModel brings one.
    CastleUnitStateList::Instance().Upsert(objectId, 0, msg.Get<2>(), UnitKindOf(itemId));
    CreatePlacedFurniture(CastleMapPlacement(objectId, itemId, static_cast<int32_t>(msg.Get<0>(3)),
                                             static_cast<int16_t>(msg.Get<1>(0)), static_cast<int16_t>(msg.Get<1>(1)),
                                             static_cast<int16_t>(msg.Get<1>(2))),
                          true);
    return 0;
}

int32_t OnAttractionRemoveResult(const RecordView<AttractionRemoveResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>());
    if (result == 0) {
        const auto objectId = static_cast<int32_t>(msg.Get<1>());
        // An attraction has a single object, so no offset id is taken off here, but its state
        // entry has to go with it.
        TakeOff(objectId);
        CastleUnitStateList::Instance().Remove(objectId);
    }
    // Attractions use the furniture removal texts: -4 looks up GAME_FCASTLE_DELETEFURNITURE_ERR_4.
    if (result <= -1 && result >= -4) LogSystemLine(LookupTextF("GAME_FCASTLE_DELETEFURNITURE_ERR_%d", -result));
    return 0;
}

int32_t OnAttractionMoveResult(const RecordView<AttractionMoveResultMsg>& msg) {
    // Passes false for the second object; the error texts and the restoring are the same as for
    // castle furniture.
    CastleMoveResult(static_cast<int32_t>(msg.Get<0>()), static_cast<int32_t>(msg.Get<1>()),
                     static_cast<int16_t>(msg.Get<2>(0)), static_cast<int16_t>(msg.Get<2>(1)),
                     static_cast<int16_t>(msg.Get<2>(2)), false);
    return 0;
}

int32_t OnAttractionLockResult(const RecordView<AttractionLockResultMsg>& msg) { return LockResult(msg); }
