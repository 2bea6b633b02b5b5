// The four slot figures: built from the lobby's list, dressed from its
// equipment lists, walked between their room nodes and picked with the mouse.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "chara/chara_pass_hooks.h"
#include "core/math/heading.h"
#include "data/item_container.h"
#include "data/picture_table.h"
#include "effect/effect_manager.h"
#include "engine3d/game_model.h"
#include "engine3d/model_queries.h"
#include "windows/login/chara_delete_window.h"
#include "windows/login/chara_select.h"
#include "windows/login/chara_select_view.h"

namespace {

// Units per second, since WalkTowards multiplies it by the frame's seconds.
constexpr float kWalkSpeed = 200.0f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kWalkBlendMs = 200.0f;
constexpr float kPlaceholderBlendMs = 300.0f;
constexpr float kCharaSelectSlotsShowFadeSeconds = 0.7f;
constexpr uint8_t kSecondForm = 1;
// Passed to AddPlayer only; WriteLook puts the slot's real form in its place right afterwards.
constexpr uint8_t kListForm = 255;
constexpr int32_t kFormPart = 26;
// Index of the weapon in a slot's equipment list, so a list needs at least nine entries to hold
// one.
constexpr int32_t kWeaponEntry = 8;
// Subtracted from an item's kind to get the weapon type. Kinds 102 and 107 give 10 and 15, the two
// types GetEnterIdleMotion looks for.
constexpr int16_t kWeaponKindBase = 92;
constexpr int32_t kActionIdle = 111;
constexpr int32_t kActionEnter = 137;
constexpr int32_t kActionEnterIdle = 396;
constexpr int32_t kFigureTypeWithStance = 4;
constexpr float kPlaceholderScale = 0.8f;
constexpr uint32_t kCharaSelectSlotsReloadAll = 0xFFFFFFFFu;
constexpr const char* kStandPoint = "stand_point";
constexpr const char* kPlaceholderBody = "2018_00_00_00";
inline constexpr Vector3 kShadowLightPoint{1.0f, 1000.0f, 0.0f};

CCharaMngForCli* Characters() { return CCharaMngForCli::Get(); }

// Slot 2 with prefix 's' gives "s02", the name of a node in the room model.
std::string SlotNode(char prefix, int32_t slot) {
    char name[16];  // a letter and any int
    std::snprintf(name, sizeof name, "%c%02d", prefix, slot);
    return name;
}

// Character ids are the slot number plus one, so slots 0..3 are ids 1..4. Null covers a missing
// character manager, a slot out of range and a slot without a figure.
CPlayer* Figure(int32_t slot) {
    CCharaMngForCli* characters = Characters();
    if (characters == nullptr || slot < 0 || slot >= kCharaSelectSlots) return nullptr;
    return characters->FindOtherPlayer(slot + 1);
}

// Placeholder figures of empty slots are players too, but with an empty name. This is what tells
// them apart.
bool IsNamed(const CPlayer& f) { return !f.GetBaseInfo().name.empty(); }

// The facing of a node's rotation in whole degrees: its axis-angle angle,
// after w is negated for a rotation whose y is negative.
float NodeFacing(Quaternion q) {
    // acos alone gives the same angle for a turn to either side. For -90 degrees about y, y is
    // about -0.707 and w about 0.707; with w negated the result is about 270 instead of 90.
    if (q.y < 0.0f) q.w = -q.w;
    // Rounding can push w slightly past 1, where acos would return NaN, hence the clamp.
    const float angle = 2.0f * std::acos(std::clamp(q.w, -1.0f, 1.0f));
    return std::trunc(angle * kRadiansToDegrees);
}

bool SecondFormWithPart(const CPlayer& f) {
    return f.GetBaseInfo().form == kSecondForm && !f.GetPartName(kFormPart).empty();
}

// The body transform is updated last so that it takes in the position, direction and rotation set
// before it.
void PlaceOnNode(CPlayer& f, const BoneTransform& node) {
    f.SetPosition(node.position);
    f.SetCharaDirection(NodeFacing(node.rotation), true);
    f.SetCharaRotation(node.rotation, false);
    f.UpdateBodyTransform();
}

void WriteLook(CPlayer& f, const CharaSlotLook& look) {
    CharaBaseInfo& info = f.GetBaseInfo();
    info.name = look.name;
    info.race = look.race;
    info.form = look.form;
    info.sex = look.sex;
    info.raceRank = look.raceRank;
    info.face = static_cast<int16_t>(look.face);
    info.hairStyle = static_cast<int16_t>(look.hair);
    info.hairColour = static_cast<int8_t>(look.hairColor);
    info.secondHairStyle = static_cast<int16_t>(look.hair2);
    info.secondHairColour = look.hairColor2;
    info.jobId = look.job;
    std::copy(std::begin(look.raceParts), std::end(look.raceParts), info.privileges);
    // Sex 0 of race 2 gives 0 + 2 * 2 = 4, the type that kFigureTypeWithStance names.
    f.SetTypeId(look.sex + 2 * look.race);
}

// For a named figure the parts come from the figure itself, so WriteLook has to run first. A
// nameless one gets the fixed placeholder body at 0.8 of the size.
void LoadLook(CPlayer& f, bool named) {
    CharaPartsDesc desc;
    if (named) {
        f.BuildPartsDesc(&desc);
    } else {
        desc.modelName = kPlaceholderBody;
        f.SetScaleVec(kPlaceholderScale, kPlaceholderScale, kPlaceholderScale);
    }
    f.ApplyPartsDesc(desc, false);
    f.ReloadModel(kCharaSelectSlotsReloadAll);
    f.RefreshAuraEffect(true);
}

void SetMotionUnlessPlaying(CPlayer& f, const char* motion, float blendMs) {
    // The update runs every frame, and setting the same motion again each time is avoided by
    // comparing the names.
    if (f.GetMotionName() != motion) f.SetMotionName(motion, blendMs);
}

// Moves the figure with its aura effect.
void MoveFigure(CPlayer& f, const Vector3& p) {
    f.SetPosition(p);
    // A negative id means the figure has no aura effect to take along.
    if (f.GetAuraEffectId() >= 0) MoveEffect(f.GetAuraEffectId(), p.x, p.y, p.z);
}

// The figure's body has played its current motion to the end (channel 0,
// not looping). A body that plays no motion, or still loops the one before
// (the action's motion could not be played), has nothing to wait for.
bool MotionOver(const CPlayer& f) {
    const dxMotionChannel& channel = f.GetModel()->channels[0];
    if (!channel.HasMotion() || (channel.flags & dxMotionChannel::kLoop) != 0) return true;
    return channel.ended;
}

}  // namespace

const char* GetSlotIdleMotion(const CCharacter* chara) {
    if (chara == nullptr) return nullptr;
    const char* enter = GetEnterIdleMotion(chara);
    return enter != nullptr ? enter : "111";
}

const char* GetEnterIdleMotion(const CCharacter* chara) {
    const auto* c = dynamic_cast<const CClientBaseChara*>(chara);
    // The cast of a null pointer gives null, so a null character ends here as well.
    if (c == nullptr || c->GetTypeId() != kFigureTypeWithStance) return nullptr;
    const int32_t weapon = c->GetLeftWeaponType();
    return weapon == 10 || weapon == 15 ? "396" : nullptr;
}

void ClearSceneCharacters() {
    CCharaMngForCli* characters = Characters();
    if (characters == nullptr) return;
    characters->RemoveAllPlayers();
    characters->RemoveAllMonsters();
    characters->RemoveAllPets();
    characters->RemoveAllGolems();
    characters->RemoveAllCombatNpcs();
    characters->RemoveAllSoulCharas();
    characters->RemoveAllTranceCharas();
}

CPlayer* CCharaSelectManager::GetSlotPlayer(int32_t slot) const {
    CCharaMngForCli* characters = Characters();
    if (characters == nullptr || slot < 0 || slot >= kCharaSelectSlots) return nullptr;
    return characters->FindPlayer(slot + 1);
}

void CCharaSelectManager::PlayEnterAction() {
    // Without a figure nothing is played, and IsEnterActionOver then reports true, so whoever
    // waits for the action is not held up.
    if (CPlayer* f = Figure(selectedSlot_)) f->PlayActionWithRide(kActionEnter, 1, false, false);
}

bool CCharaSelectManager::IsEnterActionOver() const {
    const CPlayer* f = Figure(selectedSlot_);
    return f == nullptr || MotionOver(*f);
}

void CCharaSelectManager::PlayEnterIdleAction() {
    CPlayer* f = Figure(selectedSlot_);
    if (f == nullptr) return;
    // Chooses by the same condition as GetSlotIdleMotion, so this action and the figure's later
    // idle motion agree on 396 or 111.
    f->PlayActionWithRide(GetEnterIdleMotion(f) != nullptr ? kActionEnterIdle : kActionIdle, 1, true, false);
}

void CCharaSelectManager::ReleaseSlotCharacters() {
    if (CCharaMngForCli* characters = Characters()) {
        for (int32_t id = 1; id <= kCharaSelectSlots; ++id) characters->RemoveChara(id, kKindAll);
    }
    // The figures are gone, so a new list with its equipment has to arrive before the scene counts
    // as filled again.
    listReceived_ = false;
}

int32_t CCharaSelectManager::PickSlot(int32_t x, int32_t y) const {
    CCharaMngForCli* characters = Characters();
    if (characters == nullptr) return -1;
    // Only the slot figures (ids 1..4) select a slot.
    const int32_t id = characters->PickPlayer(SceneRay(x, y));
    // A hit on id 3 gives slot 2. Other players' ids and a miss both give -1.
    return id >= 1 && id <= kCharaSelectSlots ? id - 1 : -1;
}

void CCharaSelectManager::FillSlots(int32_t count, const CharaListArrays& l) {
    CCharaMngForCli* characters = Characters();
    // The old figures go first because the new ones take the same ids 1..4. This happens even for
    // an empty list.
    if (characters != nullptr) characters->RemoveAllPlayers();
    hasCharacters_ = false;
    ResetSlotRecords(count);
    // The selection saved in the settings decides which figure starts on the stand point.
    const int32_t stand = GetClientSettings().block.Slot;
    for (int32_t i = 0; i < slotCount_; ++i) {
        // Stored before the checks on the character manager and the figure, so the list values are
        // kept even when no figure can be made.
        StoreListEntry(i, l);
        const CharaSlotLook& look = looks_[i];
        if (characters == nullptr) continue;
        characters->AddPlayer(i + 1, look.name, look.race, kListForm, look.sex, static_cast<int16_t>(look.hair),
                              static_cast<int8_t>(look.hairColor), static_cast<int16_t>(look.hair2),
                              look.hairColor2, static_cast<int16_t>(look.face), 0, 0, 0, -1, 0);
        CPlayer* f = characters->FindOtherPlayer(i + 1);
        if (f == nullptr) continue;
        f->StartFade(0, kCharaSelectSlotsShowFadeSeconds);
        f->SetModelScale(1.0f);
        // Has to precede LoadLook, which builds the parts from the values written here.
        WriteLook(*f, look);
        std::string node;
        if (!look.HasName()) {
            // An empty slot within the list stands on its own 't' node. With slot 1 saved as the
            // selection, a named slot 1 starts on the stand point, a named slot 2 on "s02" and a
            // nameless slot 3 on "t03".
            node = SlotNode('t', i);
        } else {
            hasCharacters_ = true;
            node = i == stand ? kStandPoint : SlotNode('s', i);
        }
        PlaceOnNode(*f, RoomNode(node.c_str()));
        LoadLook(*f, look.HasName());
    }
    room_->Update(0.0f, true, false);
    // Done after the loop because it refreshes the dialog, which needs the figures and looks in
    // place. When no slot has a name, the selection stays as it was.
    if (hasCharacters_) SelectSlot(stand);
}

void CCharaSelectManager::ApplyListEquipment(const int32_t counts[kCharaSelectSlots],
                                             const uint32_t* const lists[kCharaSelectSlots]) {
    CCharaMngForCli* characters = Characters();
    for (int32_t k = 1; k <= kCharaSelectSlots && characters != nullptr; ++k) {
        auto* f = dynamic_cast<CPlayer*>(characters->FindChara(k));
        // The name was written by FillSlots, so the list has to come before the equipment.
        // Placeholders are not dressed.
        if (f == nullptr || !IsNamed(*f)) continue;
        const int32_t n = std::max(counts[k - 1], 0);
        records_[k - 1].equipment.assign(lists[k - 1], lists[k - 1] + n);
        ApplySlotEquipment(*f, lists[k - 1], n);
    }
    // Set even when no figure was dressed, so an account without characters also counts as having
    // its list.
    listReceived_ = true;
}

void CCharaSelectManager::ApplySlotEquipment(CPlayer& f, const uint32_t* items, int32_t count) {
    f.ClearPartNames();
    f.RebuildParts();
    // One entry per item, in the same order. Ids of 0 or below and items the table does not know
    // become 0 instead of being skipped, so the following entries keep their index.
    std::vector<uint32_t> graphics(static_cast<size_t>(std::max(count, 0)), 0);
    const CItemContainer& table = CItemContainer::Instance();
    for (int32_t i = 0; i < count; ++i) {
        const auto id = static_cast<int32_t>(items[i]);
        const ItemMasterRecord* record = id > 0 ? table.Find(id) : nullptr;
        graphics[static_cast<size_t>(i)] = record != nullptr ? static_cast<uint32_t>(record->modelNo) : 0;
    }
    const auto weaponId = count > kWeaponEntry ? static_cast<int32_t>(items[kWeaponEntry]) : 0;
    if (const ItemMasterRecord* weapon = weaponId > 0 ? table.Find(weaponId) : nullptr) {
        // Both hands get the same type and graphics. The left type matters later as well, because
        // the idle motion is chosen from it.
        const int32_t type = weapon->kind - kWeaponKindBase;
        f.SetLeftWeaponType(type);
        f.SetRightWeaponType(type);
        for (int32_t g = 0; g < 2; ++g) {
            f.SetLeftWeaponGraphic(g, weapon->displayNo[g]);
            f.SetRightWeaponGraphic(g, weapon->displayNo[g]);
        }
    }
    f.ApplyEquipment(graphics.data(), count, true, true, 0, false);
    // Started after the weapon type and equipment are set, so that the idle motion matches the new
    // weapon.
    f.PlayAction(kActionIdle, 1, true, false, false);
    f.UpdateIdleMotion();
}

void CCharaSelectManager::UpdateSlotCharacters(float seconds) {
    UpdateSceneCamera();
    const BoneTransform stand = RoomNode(kStandPoint);
    for (int32_t i = 0; i < kCharaSelectSlots; ++i) {
        CPlayer* f = Figure(i);
        if (f == nullptr) continue;
        if (!IsNamed(*f)) {
            // Placeholders never walk; the selected one only plays a different motion from the
            // rest.
            SetMotionUnlessPlaying(*f, i == selectedSlot_ ? "113" : "135", kPlaceholderBlendMs);
            continue;
        }
        // While an action is running the selected figure keeps its x and z and is only held at the
        // stand point's height. It plays motion "134" while the delete key input is open.
        if (i == selectedSlot_ && busy_) {
            const Vector3 p = f->GetPosition();
            f->SetPosition(Vector3{p.x, stand.position.y, p.z});
            f->UpdateBodyTransform();
            if (IsCharaDeleteInputOpen()) SetMotionUnlessPlaying(*f, "134", kWalkBlendMs);
            continue;
        }
        // A new selection needs no extra step: on the next frame the chosen figure heads for the
        // stand point and the previous one for its own 's' node.
        WalkTowards(*f, i == selectedSlot_ ? stand : RoomNode(SlotNode('s', i).c_str()), seconds);
    }
    room_->Update(seconds, true, false);
}

void CCharaSelectManager::WalkTowards(CPlayer& f, const BoneTransform& node, float seconds) {
    const Vector3 p = f.GetPosition();
    const Vector3 target = node.position;
    // Comparing floats exactly works because the last step below puts the figure on the target
    // itself instead of near it. The test also keeps a zero vector from Normalize further down.
    if (p.x == target.x && p.y == target.y && p.z == target.z) {
        f.SetCharaDirection(NodeFacing(node.rotation), true);
        const char* idle = SecondFormWithPart(f) ? "900" : GetSlotIdleMotion(&f);
        // Motion "157" is left to play on and is not replaced by the idle motion.
        if (f.GetMotionName() != idle && f.GetMotionName() != "157") f.SetMotionName(idle, kWalkBlendMs);
        return;
    }
    SetMotionUnlessPlaying(f, SecondFormWithPart(f) ? "902" : "121", kWalkBlendMs);
    const Vector3 next = p + Normalize(target - p) * (seconds * kWalkSpeed);
    // Stops the figure from overshooting. At 0.05 seconds a step is 10 units, so with 8 units left
    // it is put on the target, and the next call turns it to the node's facing and starts the idle
    // motion.
    if (Length(next - p) >= Length(target - p)) {
        MoveFigure(f, target);
        return;
    }
    MoveFigure(f, next);
    // The figure faces its walking direction on the way; the node's own facing applies only after
    // arrival.
    f.SetCharaDirection(std::trunc(GetHeadingXZ(target, next, 1) * kRadiansToDegrees), true);
}

BoneTransform CCharaSelectManager::RoomNode(const char* name) const {
    BoneTransform node;
    GetModelBoneTransform(node, *room_, name);
    return node;
}

void CCharaSelectManager::DrawFigures() {
    ApplySceneLight();
    UpdateSceneCamera();
    CCharaMngForCli* characters = Characters();
    if (characters == nullptr) return;
    // The shadow map is rendered before the characters are drawn, from a light point almost
    // straight above the origin.
    characters->RenderShadowMap(TerrainShadowTarget(), &kShadowLightPoint);
    characters->DrawCharacters(nullptr, nullptr);
}

void CCharaSelectManager::DrawEffects() { DrawSceneEffects(); }
