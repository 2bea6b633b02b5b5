/*
 * Carries a piece of furniture from preview to its final message. A start function sets up the
 * character manager's one placement furniture for an item, a special piece, a mannequin or a piece
 * being moved, enters the placing mode and opens the setting window. UpdatePlacementPreview then
 * keeps it at the picked point, and PlaceHeldFurniture tests the spot, sends the message and ends
 * the mode. The player action state's movingFurniture chooses between a move and a new piece. An
 * attraction takes a detour: a question box comes first, and ConfirmAttractionPlacement sends the
 * message.
 */
#include "game/furniture_placement.h"

#include <cmath>
#include <vector>

#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/math/box_tests.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "field/field_map.h"
#include "game/castle_state.h"
#include "game/item_manager.h"
#include "game/mannequin_store.h"
#include "game/player_actions.h"
#include "game/targeted_actions.h"
#include "core/task/task.h"
#include "core/text/text_arguments.h"
#include "game/game_input_task.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_actions.h"

namespace {

// Shared by the preview and the sending code. Its rotations hold the turns about x, y and z in
// that order; messages that take a single angle get rotations[1].
PlacementState g_placement;

constexpr int32_t kItemKindFurniture = 20;
constexpr int32_t kItemKindRoomFurniture = 37;
constexpr int32_t kItemKindCastleUnit = 40;
constexpr int32_t kItemKindAttraction = 41;

int32_t MapKind() { return GetCharaWorld().GetMapKind(); }
bool GardenMap() { return MapKind() == 9 || MapKind() == 10; }
bool CastleMap() { return MapKind() == 12 || MapKind() == 13; }

constexpr uint32_t kSetFailBoxMs = 1000;
constexpr int32_t kAttractionPrice = 2500;

void PlacementFailed() {
    g_placement.notSetShown = true;
    g_placement.notSetSeconds = 0.0f;
    const std::u16string& text = LookupTextF("%s", "GAME_FURNITURE_SET_FAIL");
    ShowMsgBox(nullptr, text.c_str(), false, kMsgBoxOk, kSetFailBoxMs, 0, 0, nullptr, 0);
    AddLogMessage(-1, text.c_str());
}

CFurniture* FindPiece(int32_t id) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    return m != nullptr ? dynamic_cast<CFurniture*>(m->FindFurniture(id)) : nullptr;
}

// A castle piece goes down with the message of its room kind.
void PlaceMovedCastlePiece(int32_t id, int32_t x, int32_t y, int32_t z) {
    // The flags are tested in order and the first one set picks the message. The last message
    // alone carries the height and all three angles; the others send x, z and the turn about y.
    const auto& r = g_placement.rotations;
    const CFurniture* piece = FindPiece(id);
    const CFurniture::Values v = piece != nullptr ? piece->GetValues() : CFurniture::Values{};
    if (v.castleFlag != 0)
        SendFarmUnitMove(v.itemId, x, z, r[1]);
    else if (v.boothFlag != 0)
        SendCastleMove(id, x, z, r[1]);
    else if (v.attractionFlag != 0)
        SendCastleAttractionMove(id, x, z, r[1]);
    else
        SendGardenFurnitureMove(id, x, y, z, r[0], r[1], r[2]);
}

void EndPlacement(CMyPlayerChara& me, const Vector3& at) {
    SetActionMode(kModeNormal);
    GetPlayerActionState().placementItem = 0;
    TurnMyPlayerTowards(me, at);
}

void ShowMovedAgain(int32_t id) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m == nullptr) return;
    // A piece may have a second part filed under its id plus 10000, so 12 also shows 10012. A part
    // that is not found gives null and is skipped.
    for (int32_t part : {id, id + 10000})
        if (auto* f = dynamic_cast<CFurniture*>(m->FindFurniture(part))) f->SetHiddenFlag(false);
}

// Every collision box of the placing furniture's model, its sizes times the
// furniture's scale, must stand inside the room and clear of its part models.
bool PlacementBoxesFit(CFurniture& furniture) {
    // Brings the model's boxes to the position set last, without letting time pass; they are read
    // just below.
    furniture.Update(0.0f);
    const dxModel* model = furniture.GetModel();
    const float scale = furniture.GetCurrentScale();
    for (uint32_t i = 0; i < model->CollisionBoxCount(); ++i) {
        dxOrientedBox b;
        if (!model->GetCollisionBox(i, &b)) continue;
        const OrientedBox box{b.centre, b.size * scale, {b.axis[0], b.axis[1], b.axis[2]}};
        if (!CFieldMap::Instance().IsFurnitureBoxPlaceable(box)) return false;
    }
    return true;
}

// The furniture's collision boxes in the world, their sizes times its
// current scale.
std::vector<OrientedBox> ScaledFurnitureBoxes(const CFurniture& furniture) {
    std::vector<OrientedBox> boxes;
    const dxModel* model = furniture.GetModel();
    const float scale = furniture.GetCurrentScale();
    for (uint32_t i = 0; i < model->CollisionBoxCount(); ++i) {
        dxOrientedBox b;
        if (model->GetCollisionBox(i, &b)) boxes.push_back({b.centre, b.size * scale, {b.axis[0], b.axis[1], b.axis[2]}});
    }
    return boxes;
}

// Another piece that the furniture may meet: in the world, shown and not
// passable.
bool BlocksFurniture(const CFurniture& other, const CFurniture& furniture) {
    return &other != &furniture && other.IsLive() && !other.IsHidden() &&
           (other.GetModel()->flags & dxModel::kHidden) == 0 && !other.IsPassable();
}

struct FurnitureBoxMeeting {
    bool met = false;
    float lift = 0.0f;  // what puts the furniture's box 1 unit above the other's
};

FurnitureBoxMeeting FirstBoxMeeting(const std::vector<OrientedBox>& own, const std::vector<OrientedBox>& other) {
    for (const OrientedBox& a : own)
        for (const OrientedBox& b : other)
            if (IntersectObbObb(a, b)) {
                // An example: the other box has its centre at y 10 and height 20, so its top is
                // 20; the own box has its centre at 5 and height 10, so its bottom is 0. The lift
                // is 21, which puts the own bottom at 21. Only this first pair is measured, so the
                // caller has to test again after lifting.
                const float top = b.centre.y + GetObbHeight(b) * 0.5f;
                const float bottom = a.centre.y - GetObbHeight(a) * 0.5f;
                return {true, top + 1.0f - bottom};
            }
    return {};
}

// A piece meeting pieces in a loop that never clears (boxes of no height)
// is refused after this many lifts.
constexpr int32_t kMaxFurnitureLifts = 256;

// Moving a placed furniture: the garden's or the castle's move message.
void PlaceMoved(const Vector3& p) {
    PlayerActionState& s = GetPlayerActionState();
    const auto& r = g_placement.rotations;
    // The messages take whole units, cut toward zero: 12.7 becomes 12 and -12.7 becomes -12.
    const int32_t x = static_cast<int16_t>(p.x), y = static_cast<int16_t>(p.y), z = static_cast<int16_t>(p.z);
    // The garden's mode is asked first. With neither mode on nothing is sent: the piece is shown
    // again with an error box, and the move still ends below.
    if (g_placement.gardenSettingMode != 0) {
        SendFurnitureMove(s.movedFurnitureId, x, y, z, r[0], r[1], r[2]);
    } else if (!IsCastleSettingMode()) {
        ShowMovedAgain(s.movedFurnitureId);
        ShowMsgBox(nullptr, LookupTextF("%s", "GAME_FCASTLE_REMOVEFURNITURE_ERR_4").c_str(), false, kMsgBoxOk, 0, 0, 0,
                   nullptr, 0);
    } else {
        PlaceMovedCastlePiece(s.movedFurnitureId, x, y, z);
    }
    // Undoes the 0 that StartMovingFurniture wrote, so the next move starts from where the piece
    // stands.
    if (CFurniture* piece = FindPiece(s.movedFurnitureId)) piece->GetValues().placed = 1;
    s.movingFurniture = 0;
    s.movedFurnitureId = -1;
}

// The attraction asks first; its answer 3016 comes to the input task.
bool AskAttractionPlacement() {
    const std::u16string text = FillTextArguments(LookupTextF("%s", "GAME_FCASTLE_ATTRACTION_SET_MESSAGE"),
                                                  {TextArgument::Number(kAttractionPrice)});
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, kGameInputTaskId, kTagPeld, nullptr, kAttractionAnswer);
    // Nothing has been sent yet. The false makes PlaceHeldFurniture leave the placement open, so
    // its position is still there for ConfirmAttractionPlacement.
    return false;
}

// Placing from the item in use; false when nothing was sent.
bool PlaceFromItem(const CMyPlayerChara& me, const Vector3& p) {
    const auto& r = g_placement.rotations;
    const int32_t x = static_cast<int16_t>(p.x), y = static_cast<int16_t>(p.y), z = static_cast<int16_t>(p.z);
    const int32_t serial = me.GetItemInUse();
    const ItemRecord* item = CItemManager::Instance().FindItem(serial);
    if (item == nullptr) {
        // Special furniture has no item record; its serial is the id that
        // StartSpecialFurniturePlacement stored, -100 down to -104. Any other serial without a
        // record sends nothing.
        if (serial < -104 || serial > -100) return false;
        SendFurnitureSet(serial, x, y, z, r[0], r[1], r[2]);  // special furniture
        return true;
    }
    // In the garden one message serves all item kinds; the kind matters only after this return.
    if (GardenMap()) {
        SendFurnitureSet(serial, x, y, z, r[0], r[1], r[2]);
        return true;
    }
    const ItemMasterRecord* master =
        item->Master != nullptr ? item->Master : CItemContainer::Instance().Find(static_cast<int32_t>(item->ItemId));
    // An item without a master record counts as kind 0 and goes out as garden furniture.
    const int32_t kind = master != nullptr ? master->kind : 0;
    if (kind == kItemKindRoomFurniture)
        SendFarmUnitSet(serial, x, z, r[1]);
    else if (kind == kItemKindCastleUnit)
        SendCastleSet(serial, x, z, r[1]);
    else if (kind == kItemKindAttraction)
        return AskAttractionPlacement();
    else
        SendGardenFurnitureSet(serial, x, y, z, r[0], r[1], r[2]);
    return true;
}

}  // namespace

PlacementState& GetPlacementState() { return g_placement; }

void CloseFurnitureSetting() {
    CloseGameWindow("FurnitureSetWnd");
    if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->EndFurniturePlacement();
}

bool IsGardenSettingMode() { return g_placement.gardenSettingMode != 0; }
// The castle's setting mode is the edit permission that the castle entry
// gives (the player is in the own ring's castle).
bool IsCastleSettingMode() { return GetHousingPlacementState().editPermission; }
void SetGardenSettingMode(bool on) { g_placement.gardenSettingMode = on ? 1 : 0; }
void SetCastleSettingMode(bool on) { GetHousingPlacementState().editPermission = on; }

// Cuts toward zero, not down: with step 50, 130 becomes 100 and -130 becomes -100, and all between
// -50 and 50 lands on 0. A step below 1 counts as 1, which also avoids dividing by zero.
Vector3 SnapToPlacementGrid(const Vector3& picked, int32_t step) {
    const float s = static_cast<float>(step < 1 ? 1 : step);
    return Vector3{std::trunc(picked.x / s) * s, std::trunc(picked.y / s) * s, std::trunc(picked.z / s) * s};
}

// True means that the furniture can stand, if need be after being lifted onto what it meets; its
// position may have changed even when the answer is false. A meeting refuses it when its own stack
// type is 0 or the other's is 2. Type 3 passes through pieces of types other than 2 and 3, and any
// other meeting lifts it.
bool TestFurnitureOverlap(CFurniture& furniture) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m == nullptr) return true;
    const int8_t type = furniture.GetStackType();
    for (int32_t lifts = 0; lifts <= kMaxFurnitureLifts; ++lifts) {
        // Taken anew in each round, because a lift moves the boxes and may bring the furniture
        // into another piece.
        const std::vector<OrientedBox> own = ScaledFurnitureBoxes(furniture);
        FurnitureBoxMeeting meeting;
        for (auto& [id, chara] : m->Map(CCharacterManager::kFurniture)) {
            const auto* other = dynamic_cast<const CFurniture*>(chara.get());
            if (other == nullptr || !BlocksFurniture(*other, furniture)) continue;
            meeting = FirstBoxMeeting(own, ScaledFurnitureBoxes(*other));
            if (!meeting.met) continue;
            if (type == 0 || other->GetStackType() == 2) return false;
            if (type == 3 && other->GetStackType() != 3) {
                // Forgets the ignored meeting. If the remaining pieces are all skipped, the test
                // after the loop would otherwise still see it and lift the furniture.
                meeting = {};
                continue;
            }
            break;
        }
        if (!meeting.met) return true;
        Vector3 at = furniture.GetPosition();
        at.y += meeting.lift;
        furniture.SetPosition(at);
        furniture.Update(0.0f);
    }
    return false;
}

void UpdatePlacementPreview(const Vector3& picked) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m == nullptr) return;
    const int32_t step = IsGameWindowOpen("FurnitureSetWnd") ? g_placement.gridStep : 1;
    CFurniture& placing = m->GetPlacementFurniture();
    Vector3 at = SnapToPlacementGrid(picked, step);
    // Takes the last lift off again, so that lifts do not add up from call to call. A piece
    // resting at 21 after a lift of 21 is tested from 0 again and comes down once nothing is below
    // it. The picked height is not used.
    at.y = placing.GetPosition().y - g_placement.previewLift;
    m->SetPlacementFurniturePos(at);
    placing.Update(0.0f);
    // Called for the lift alone; whether the piece may stand there is decided in
    // PlaceHeldFurniture.
    TestFurnitureOverlap(placing);
    g_placement.previewLift = placing.GetPosition().y - at.y;
}

bool IsPlaceableFurnitureKind(int32_t kind) {
    switch (kind) {
        case kItemKindFurniture:
        case kItemKindRoomFurniture:
            return (GardenMap() && g_placement.gardenSettingMode != 0) || (CastleMap() && IsCastleSettingMode());
        // Stricter than furniture: these two kinds need map kind 12, while furniture is also
        // accepted on 13.
        case kItemKindCastleUnit:
        case kItemKindAttraction: return MapKind() == 12 && IsCastleSettingMode();
        default: return false;
    }
}

// Kind 20 counts on any map and without a setting mode, unlike in IsPlaceableFurnitureKind.
bool IsPlacedAsFurniture(int32_t kind) {
    if (kind == kItemKindFurniture) return true;
    // A pet, partner or ride figure stands in the garden as a piece.
    if (GardenMap()) return kind >= 84 && kind <= 88;
    return CastleMap() && IsCastleSettingMode() &&
           (kind == kItemKindRoomFurniture || kind == kItemKindCastleUnit || kind == kItemKindAttraction);
}

// False means that there was nothing to place: no player, or neither the reserved action nor the
// placing mode. A refused spot returns true as well, and leaves the action mode and the preview as
// they are.
bool PlaceHeldFurniture() {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CMyPlayerChara* me = m != nullptr ? m->GetMyPlayerChara() : nullptr;
    if (me == nullptr) return false;
    if (GetReservedAction() != kReservePlaceFurniture && GetActionMode() != kModePlaceFurniture) return false;
    SetReservedAction(kReserveNone);
    CFurniture& placing = m->GetPlacementFurniture();
    placing.Update(0.0f);
    // The order matters: the overlap test may lift the furniture, and the room test and the
    // position read below must see it at its final height.
    const bool stands = TestFurnitureOverlap(placing) && PlacementBoxesFit(placing);
    const Vector3 at = placing.GetPosition();  // lifted onto what it rests on
    const RouteCell cell = GetCharaWorld().WorldToCell(at);
    if (!stands || !GetCharaWorld().IsCellWalkable(cell.x, cell.y, false)) {
        PlacementFailed();
        return true;
    }
    PlayerActionState& s = GetPlayerActionState();
    if (s.movingFurniture != 0) {
        PlaceMoved(at);
        EndPlacement(*me, at);
    } else {
        // Nothing was sent, so the mode, the item in use and the setting window stay as they are;
        // an attraction waits here for its answer.
        if (!PlaceFromItem(*me, at)) return true;
        EndPlacement(*me, at);
    }
    me->SetItemUseState(0);
    CloseFurnitureSetting();
    return true;
}

// Refused during a move, since PlaceHeldFurniture would then send the move instead of using the
// item. The mode changes only after the manager has accepted the start, so a failure leaves it
// alone.
bool StartItemPlacement(const CMyPlayerChara& me, int32_t itemId) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m == nullptr || GetPlayerActionState().movingFurniture != 0) return false;
    const auto& r = g_placement.rotations;
    // An owned item names no card and no colour of its own.
    if (!m->StartFurniturePlacement(itemId, 0, me.GetPosition(), r[0], r[1], r[2], 0, 0)) return false;
    g_placement.previewLift = 0.0f;
    SetActionMode(kModePlaceFurniture);
    RunWindowAction("OpenFurnitureSetWnd");
    return true;
}

bool StartSpecialFurniturePlacement(int32_t index) {
    if (index < 0 || index >= kSpecialFurnitureCount) return false;
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CMyPlayerChara* me = m != nullptr ? m->GetMyPlayerChara() : nullptr;
    if (me == nullptr) return false;
    // Index 0 gives -100 and index 4 gives -104, the ids that PlaceFromItem accepts without an
    // item record.
    const int32_t specialId = -index - 100;
    const auto& r = g_placement.rotations;
    if (!m->StartFurniturePlacement(specialId, 0, me->GetPosition(), r[0], r[1], r[2], 0, 0)) return false;
    SetActionMode(kModePlaceFurniture);
    g_placement.previewLift = 0.0f;
    // Drops a move in progress, so that PlaceHeldFurniture takes the path of the item in use.
    GetPlayerActionState().movingFurniture = 0;
    RunWindowAction("OpenFurnitureSetWnd");  // for the placing furniture's id, the special one
    // PlaceFromItem reads this id back as the serial; without it the special piece could not be
    // sent.
    me->SetItemInUse(specialId);
    return true;
}

bool BeginMannequinPlacement(int32_t slot) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    const CMyPlayerChara* me = m != nullptr ? m->GetMyPlayerChara() : nullptr;
    if (me == nullptr || GetPlayerActionState().movingFurniture != 0) return false;
    const auto& r = g_placement.rotations;
    if (!m->StartMannequinPlacement(slot, me->GetPosition(), r[0], r[1], r[2])) return false;
    g_placement.previewLift = 0.0f;
    SetActionMode(kModePlaceFurniture);
    RunWindowAction("OpenFurnitureSetWnd");
    return true;
}

namespace {

// The placing furniture dressed as the moved piece (a mannequin's figure on
// the garden's move), standing where the piece stands turned like it.
void DressAsMovedPiece(CCharaMngForCli& m, const CFurniture& piece, int32_t id, bool garden, const Vector3& at,
                       const Vector3& angles) {
    const CFurniture::Values& v = piece.GetValues();
    const auto a = [&](float angle) { return static_cast<int32_t>(angle); };
    // Outside the garden -1 skips the mannequin store, and the piece is shown by its item id, card
    // and colour.
    const int32_t mannequin = garden ? MannequinStore::Instance().FindSlotByObjectId(static_cast<uint32_t>(id)) : -1;
    if (mannequin >= 0)
        m.StartMannequinPlacement(mannequin, at, a(angles.x), a(angles.y), a(angles.z));
    else
        m.StartFurniturePlacement(v.itemId, v.cardId, at, a(angles.x), a(angles.y), a(angles.z), id, v.colourNumber);
    m.SetPlacementFurniturePos(at);
    // The start calls take whole angles, so 22.5 arrives there as 22; this sets the exact ones
    // again.
    m.SetPlacementFurnitureAngles(angles.x, angles.y, angles.z);
}

}  // namespace

bool StartMovingFurniture(int32_t furnitureId, bool garden) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CFurniture* furniture = FindPiece(furnitureId);
    if (m == nullptr || furniture == nullptr) return false;
    SetActionMode(kModePlaceFurniture);
    g_placement.previewLift = 0.0f;
    m->EndGuardianPreview();
    PlayerActionState& s = GetPlayerActionState();
    s.movingFurniture = 1;
    // The original stays in the world but out of sight while the placement furniture stands in for
    // it; ShowMovedAgain brings it back when the move is not sent.
    furniture->SetHiddenFlag(true);
    s.movedFurnitureId = furnitureId;
    RunWindowAction("OpenFurnitureSetWnd");
    const CMyPlayerChara* me = m->GetMyPlayerChara();
    CFurniture::Values& v = furniture->GetValues();
    // A placed piece starts from its own position and angles. One that is not placed, for example
    // because an earlier move was left unfinished, starts at the player with no turn.
    if (v.placed != 0) {
        const Vector3 angles{furniture->GetAngleX(), furniture->GetDirection(), furniture->GetAngleZ()};
        DressAsMovedPiece(*m, *furniture, furnitureId, garden, furniture->GetPosition(), angles);
    } else if (me != nullptr) {
        DressAsMovedPiece(*m, *furniture, furnitureId, garden, me->GetPosition(), Vector3{});
    } else if (garden) {
        return true;
    }
    // Cleared only now, because the choice above depends on it.
    v.placed = 0;
    return true;
}

void KeepSettingWindowForMove(int32_t furnitureId) {
    if (!IsGameWindowOpen("FurnitureSetWnd")) return;
    g_placement.settingWindowFurnitureId = furnitureId;
    RunWindowAction("HideFurnitureSetWnd");
}

void ConfirmAttractionPlacement() {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CMyPlayerChara* me = m != nullptr ? m->GetMyPlayerChara() : nullptr;
    if (me == nullptr) return;
    // Copied before the placement ends, since CloseFurnitureSetting ends it in the manager and the
    // message below still needs the position.
    const Vector3 at = m->GetPlacementFurniture().GetPosition();
    EndPlacement(*me, at);
    me->SetItemUseState(0);
    CloseFurnitureSetting();
    // Without the rotation option the attraction is sent with angle 0, whatever the preview's
    // rotations say.
    const int32_t rotation = g_placement.rotationOption ? g_placement.rotations[1] : 0;
    SendCastleAttractionSet(me->GetItemInUse(), static_cast<int16_t>(at.x), static_cast<int16_t>(at.z), rotation);
}
