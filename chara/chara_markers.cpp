// The values the manager keeps for the field display: guide markers, timed
// items, the model caches, effects on characters; and the placement of the
// characters the server does not move (NPCs from their table values, the
// embedded placement furniture and combat NPC).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "services/settings/client_settings.h"
#include "chara/chara_kinds.h"
#include "core/util/saturate.h"
#include "chara/chara_geometry.h"
#include "chara/chara_furniture_looks.h"
#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "core/math/heading.h"
#include "data/item_container.h"
#include "data/picture_table.h"
#include "effect/effect_manager.h"
#include "field/ground_attribute.h"
#include "field/navigate_mesh.h"
#include "platform/os/clock.h"
#include "chara/own_look_copy.h"
#include "chara/own_player_info.h"
#include "chara/partner_tables.h"
#include "game/item_manager.h"
#include "services/window_registry.h"
#include "ui/framework/main_win.h"
#include "ui/framework/window_actions.h"

namespace {

// Counted in UTF-16 units of the finished text, not of the source description.
constexpr size_t kTimedTextMax = 255;
constexpr float kDegreesToRadians = 0.017453292f;

// The timed item flag bit of each of the nine status values.
constexpr uint32_t kStatusBits[9] = {0x1, 0x20, 0x8, 0x2, 0x10, 0x4, 0x40, 0x80, 0x100};

// Status values 1..9: item columns 46..51, then 40..42.
int16_t StatusValue(const ItemMasterRecord& item, int32_t n) {
    // n runs from 0 to 8 and is also the index into kStatusBits, so the two orders must stay in
    // step. For example n = 7 reads rise[1] and belongs to bit 0x80.
    return n < 6 ? item.baseStatus[n] : item.rise[n - 6];
}

// Turns each "$R" into one line break and copies the rest, including a "$" that no "R" follows.
// The length limit is tested on the output, so "a$Rb" uses three units of it, not four.
std::u16string TimedText(const std::u16string& description) {
    std::u16string text;
    for (size_t i = 0; i < description.size() && text.size() < kTimedTextMax; ++i) {
        if (description[i] == u'$' && i + 1 < description.size() && description[i + 1] == u'R') {
            text.push_back(u'\n');
            ++i;
        } else {
            text.push_back(description[i]);
        }
    }
    return text;
}

// A unit quaternion holds the cosine and sine of half the angle. 90 degrees about axis 1 gives y =
// sin 45 = 0.7071 and a last component of cos 45 = 0.7071. An axis other than 0 or 1 is taken as
// z.
Quaternion AxisQuaternion(int32_t axis, float degrees) {
    const float half = degrees * kDegreesToRadians / 2.0f;
    Quaternion q{0, 0, 0, std::cos(half)};
    (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = std::sin(half);
    return q;
}

// Hamilton product a * b.


void PlaceAngles(CCharacter& chara, float a, float b, float c) {
    // The character gets the angles twice, singly and combined into one quaternion. Both must come
    // from the same three values, or the stored angles and the rotation would disagree.
    chara.SetAngleX(a);
    chara.SetDirection(b);
    chara.SetAngleZ(c);
    chara.SetCharaRotation(PlacementRotation(a, b, c), false);
    chara.Update(0.0f);
}

}  // namespace

// qZ(c) * qY(b) * qX(a).
Quaternion PlacementRotation(float a, float b, float c) {
    // Quaternion products don't commute, so the order of the factors matters. The rightmost factor
    // acts first: the turn about x, then y, then z.
    return QuaternionProduct(QuaternionProduct(AxisQuaternion(2, c), AxisQuaternion(1, b)), AxisQuaternion(0, a));
}

// ---- guide markers ----

void CCharaMngForCli::SetMarker(int32_t index, int32_t effect, int32_t shown, int32_t x, int32_t y) {
    // index must be a valid place in markers_; it is used as it comes.
    GuideMarker& marker = markers_[static_cast<size_t>(index)];
    // An effect is started only while the marker holds none. A later call just changes visibility
    // and cell, and its effect argument is ignored until StopMarker has set the id back to -1.
    if (marker.effectId == -1)
        marker.effectId = CEffectManager::Instance().PlayEffectWithTarget(effect, Vector3{}, -1, -1, 1, -1.0f, true,
                                                                         nullptr);
    marker.shown = static_cast<uint8_t>(shown);
    marker.cellX = x;
    marker.cellY = y;
}

// Stopping twice does no harm, because -1 means there is no effect to stop. The shown flag and the
// cell stay as they were, and the next SetMarker overwrites them.
void CCharaMngForCli::StopMarker(int32_t index) {
    GuideMarker& marker = markers_[static_cast<size_t>(index)];
    if (marker.effectId != -1) CEffectManager::Instance().StopEffect(marker.effectId);
    marker.effectId = -1;
}

// Shows each marker at the own player's feet, turned towards its target cell, so it works as a
// pointer and not as a sign at the goal. Position and heading are worked out anew on each call,
// since the player may have moved.
void CCharaMngForCli::UpdateGuideMarkers() {
    if (myPlayer_ == nullptr) return;
    // The settings' event-navigation bit hides markers 2 and 3.
    const bool naviHidden = (GetClientSettings().block.SettingsFlags & kSettingsEventNavi) != 0;
    const CharaWorld& world = GetCharaWorld();
    for (size_t i = 0; i < markers_.size(); ++i) {
        const GuideMarker& marker = markers_[i];
        // The effect is looked up by id each time instead of keeping a pointer, so a marker whose
        // effect no longer exists is simply passed over.
        CEffect* effect = marker.effectId != -1 ? CEffectManager::Instance().FindEffect(marker.effectId) : nullptr;
        if (effect == nullptr) continue;
        // Index 0 obeys only its own shown flag; the setting reaches the later ones.
        if (marker.shown == 0 || (i > 0 && naviHidden)) {
            effect->SetVisible(false);
            continue;
        }
        effect->SetVisible(true);
        Vector3 at = myPlayer_->GetPosition();
        const Vector3 target = world.CellToWorld(marker.cellX, marker.cellY);
        // Without a mesh the player's own height is kept.
        if (world.HasMesh()) at.y = world.GetHeightAt(at);
        effect->SetRotation(effect->rotation, GetHeadingXZ(at, target, 1));
        effect->SetPosition(at);
    }
}

// ---- timed items ----

void CCharaMngForCli::AddTimedItem(int32_t kind, int32_t itemId, int32_t startSeconds, int32_t endSeconds) {
    // The list holds at most one entry per kind. Adding a kind that is already there overwrites
    // that entry in place instead of making a second one.
    auto it = timedItems_.begin();
    while (it != timedItems_.end() && it->kind != kind) ++it;
    TimedItem& entry = it != timedItems_.end() ? *it : timedItems_.emplace_back();
    entry.kind = kind;
    entry.itemId = itemId;
    const ItemMasterRecord* item = CItemContainer::Instance().Find(itemId);
    entry.text = item != nullptr ? TimedText(item->description) : std::u16string();
    // The countdown runs on the local millisecond timer from this moment. The two given times
    // serve only for their difference, so their clock needn't agree with the local one: 1000 and
    // 1600 give 600 seconds. The subtraction is done in 64 bits and then limited to the int32
    // range.
    entry.startTime = platform::TimeGetTime();
    entry.duration = SaturateToInt32(int64_t{endSeconds} - startSeconds);
    UpdateTimedItemFlags();
}

// The flags are rebuilt from the remaining entries, not just cleared for the removed one, because
// another item may still hold the same bit.
void CCharaMngForCli::RemoveActiveItem(int32_t kind) {
    timedItems_.remove_if([kind](const TimedItem& entry) { return entry.kind == kind; });
    UpdateTimedItemFlags();
}

// With no entries left the flags can only be 0, so no rebuild is needed. The held timed item is
// kept apart and isn't touched.
void CCharaMngForCli::ClearTimedItemList() {
    timedItems_.clear();
    timedItemFlags_ = 0;
}

namespace {
// Whole seconds until end while it lies ahead of now (less than half the
// timer's range, so that the sum is right across the timer's wrap), else -1.
int64_t SecondsAhead(uint32_t end, uint32_t now) {
    // With now = 0xFFFFFF00 and end = 0x00000500 the unsigned difference is 0x600, or 1536 ms,
    // which gives 1 second. Less than a second left gives 0, which still counts as running; only
    // -1 means over.
    const uint32_t ahead = end - now;
    return ahead != 0 && ahead < 0x80000000u ? static_cast<int64_t>(ahead / 1000u) : -1;
}
}  // namespace

// Builds a list-style entry on the fly from the held item's id and end time, and doesn't store it
// in timedItems_. Its start is now and its duration is the time left, so the caller can count down
// from it as with a listed item.
std::optional<TimedItem> CCharaMngForCli::RunningHeldTimedItem(uint32_t now) const {
    const int64_t left = SecondsAhead(heldTimedItemEnd_, now);
    if (heldTimedItem_ <= 0 || left < 0) return std::nullopt;
    const ItemMasterRecord* item = CItemContainer::Instance().Find(heldTimedItem_);
    if (item == nullptr) return std::nullopt;
    TimedItem held;
    held.kind = kHeldTimedItemKind;
    held.itemId = heldTimedItem_;
    held.text = TimedText(item->description);
    held.startTime = now;
    held.duration = static_cast<int32_t>(left);
    return held;
}

// Reports the seconds left of each running entry, then those of the held item, to the text sink.
// The expiry step runs even when no sink is set.
void CCharaMngForCli::UpdateTimedItemTexts() {
    const uint32_t now = platform::TimeGetTime();
    const TimedItemTextSink& sink = TimedItemTexts();
    for (TimedItem& entry : timedItems_) {
        // A duration of 0 marks an entry as run out, and it gets no more reports. The entry itself
        // stays in the list until it is removed.
        if (entry.duration <= 0) continue;
        // Unsigned difference: right across the timer's wrap.
        int64_t left = entry.duration - static_cast<int64_t>((now - entry.startTime) / 1000u);
        // A 10 second item reports 0 while the elapsed time is in its tenth whole second. At 11
        // seconds left becomes -1, so the duration is set to 0 and a last 0 is sent.
        if (left < 0) {
            entry.duration = 0;
            left = 0;
        }
        if (sink) sink(entry.kind, static_cast<int32_t>(left));
    }
    // Unlike a listed entry, the held item has no mark for having run out. It goes on reporting 0
    // on each call for as long as its id is set.
    if (heldTimedItem_ <= 0 || CItemContainer::Instance().Find(heldTimedItem_) == nullptr) return;
    const int64_t left = SecondsAhead(heldTimedItemEnd_, now);
    if (sink) sink(kHeldTimedItemKind, static_cast<int32_t>(std::max<int64_t>(left, 0)));
}

// Rebuilds the mask from nothing: a bit is set when at least one listed item has a nonzero value,
// positive or negative, for that status. Items without a master record add nothing.
void CCharaMngForCli::UpdateTimedItemFlags() {
    timedItemFlags_ = 0;
    for (const TimedItem& entry : timedItems_) {
        const ItemMasterRecord* item = CItemContainer::Instance().Find(entry.itemId);
        if (item == nullptr) continue;
        for (int32_t n = 0; n < 9; ++n)
            if (StatusValue(*item, n) != 0) timedItemFlags_ |= kStatusBits[n];
    }
}

// ---- model caches ----

template <typename T>
void CCharaMngForCli::FreeCache(CharaModelCache<T>& cache) {
    // Jobs are cancelled by character address, so this has to happen while the characters still
    // exist. Clearing the list destroys them, and a job left behind would hold a dangling pointer.
    std::unordered_set<const void*> charas;
    for (const auto& chara : cache.charas) charas.insert(chara.get());
    CancelCharaJobs(charas, true);
    cache.charas.clear();
    cache.ids.clear();
    cache.state = 0;
    cache.set = false;
}

template <typename T>
void CCharaMngForCli::FillCache(CharaModelCache<T>& cache, const int32_t* ids, int32_t count) {
    // An empty or null list only marks the cache as set; characters and ids from an earlier fill
    // stay.
    cache.set = true;
    if (count <= 0 || ids == nullptr) return;
    FreeCache(cache);
    // FreeCache has just reset the mark, so it must be set again. FreeCache also empties
    // cache.ids, which is why the given ids must not point into that list.
    cache.set = true;
    cache.ids.assign(ids, ids + count);
    // One new character for each id, at the same index as its id. They are only constructed here,
    // and state stays at the 0 that FreeCache left.
    for (int32_t i = 0; i < count; ++i) cache.charas.push_back(std::make_unique<T>());
}

void CCharaMngForCli::FreeMonsterModelCache() { FreeCache(monsterCache_); }
void CCharaMngForCli::FreeCombatNpcModelCache() { FreeCache(combatNpcCache_); }

void CCharaMngForCli::SetMonsterModelCacheIds(const int32_t* ids, int32_t count) {
    FillCache(monsterCache_, ids, count);
}

void CCharaMngForCli::SetCombatNpcModelCacheIds(const int32_t* ids, int32_t count) {
    FillCache(combatNpcCache_, ids, count);
}

// ---- level sync ----

void CCharaMngForCli::SetLevelSync(int32_t ownSyncId, int32_t petSyncValue) {
    // The values are stored, and the own id copied to the own player's info, before the windows
    // refresh, so that a refresh reading them finds the new ones.
    levelSyncId_ = ownSyncId;
    petLevelSync_ = petSyncValue;
    GetOwnPlayerInfo().levelSyncId = ownSyncId;
    RefreshStatusWindows();
    if (IsGameWindowOpen("FriendlistWnd")) RunWindowAction("RefreshFriendWnd");
    RunWindowAction("RefreshPartnerDetailWnd");
}

// ---- effects on characters ----

void CCharaMngForCli::PlayEffectOnChara(int32_t id, int32_t effectId) {
    // The effect is tied to the character by id. Only for the own player is the effect's instance
    // number noted on the character as well.
    CCharacter* chara = FindChara(id);
    if (chara == nullptr) return;
    const int32_t instance =
        CEffectManager::Instance().PlayEffectWithTarget(effectId, Vector3{}, id, -1, 0, -1.0f, true, nullptr);
    if (chara == myPlayer_) myPlayer_->SetEffectId(instance);
}

// ---- NPCs and the embedded characters ----

void CCharaMngForCli::SetUpNpc(CNPC* npc, const NpcSetupRecord& record, int32_t cellX, int32_t cellY,
                               int32_t directionCode) {
    if (npc == nullptr) return;
    npc->InitState();
    npc->SetLive(true);
    npc->SetDead(false);
    npc->SetObjectId(static_cast<uint32_t>(record.objectId));
    // Cell and direction are chosen together. When the low bytes of both coordinates are 0, all
    // three values come from the record and the directionCode argument is ignored.
    const bool given = static_cast<uint8_t>(cellX) != 0 || static_cast<uint8_t>(cellY) != 0;
    const int32_t x = given ? cellX : record.cellX;
    const int32_t y = given ? cellY : record.cellY;
    const int32_t code = given ? directionCode : record.directionCode;
    npc->SetCellPos(x, y);
    // Codes 0 to 7 are steps of 45 degrees. Higher codes use their low three bits and add half a
    // step: code 10 gives 2 * 45 + 22.5 = 112.5 degrees.
    const float degrees = code <= 7 ? static_cast<float>(code) * 45.0f : static_cast<float>(code & 7) * 45.0f + 22.5f;
    npc->SetCharaDirection(degrees, false);
    npc->SetName(record.name);
    npc->SetNpcType(static_cast<int32_t>(std::strtol(record.typeText.c_str(), nullptr, 10)));
    npc->SetTableValue(0, record.value1);
    npc->SetTableValue(1, record.value2);
    npc->SetNotSelectable(record.notSelectable);
    npc->StartScaleChange(record.scale, 0);
    npc->SetTableValue(2, record.value3);
    // value3 serves twice, as table value 2 and, cut to 16 bits, as the idle action.
    npc->SetIdleAction(static_cast<uint16_t>(record.value3));
    // Transparency runs opposite to alpha: 0 gives 1.0, 51 gives 0.8 and 255 gives 0.
    npc->SetMaxAlpha(1.0f - static_cast<float>(record.transparency) * (1.0f / 255.0f));
    npc->SetDisplayFlag(record.displayFlag == 0 ? 1 : 0);
    float wx = 0;
    float wz = 0;
    // When the ground can't convert the cell, its centre is computed with cells of 100 units and z
    // running against the cell's y. Cell (3, 2) becomes x = 350, z = -250.
    if (!CGroundAttribute::CellToWorld(x, y, &wx, &wz)) {
        wx = static_cast<float>(x) * 100.0f + 50.0f;
        wz = -(static_cast<float>(y) * 100.0f + 50.0f);
    }
    const float wy = CNavigateMesh::Instance().GetHeightAt(Vector3{wx, 0.0f, wz});
    npc->SetPosition(wx, wy, wz);
    // With the target on its own position the NPC has no way left to walk.
    npc->SetMoveTarget(npc->GetPosition());
    const CharaPartsDesc* picture = FurnitureLookTables::Pictures().Find(static_cast<uint32_t>(record.pictureId));
    // An NPC without a picture is still live and in place; it just gets no parts here.
    if (picture == nullptr) return;
    // The two mirror names stand for a look taken from elsewhere, so they must be caught before
    // ApplyPartsDesc would use the picture as an ordinary model.
    if (picture->modelName == "MIRROR") {
        DressAsOwnMirror(*npc);
        return;
    }
    if (picture->modelName == "PMIRROR") {
        DressAsPartnerMirror(*npc);
        return;
    }
    npc->ApplyPartsDesc(*picture, false);
    npc->SetPictEffect(picture->effectId1, true);
    npc->SetHeadPartName(picture->name1);
}

// Look values, privileges and weapon tables are filled in first, then the parts are rebuilt, and
// the equipment and effects go on top of the rebuilt parts.
void WearOwnMirror(const CMyPlayerChara& own, CClientBaseChara& chara) {
    CharaBaseInfo& info = chara.GetBaseInfo();
    CopyOwnLookValues(own.Look(), info);
    for (size_t i = 0; i < 3; ++i) info.privileges[i] = own.GetBaseInfo().privileges[i];
    for (int32_t i = 0; i < 2; ++i) {
        chara.SetLeftWeaponMotionTable(i, own.GetLeftWeaponGraphic(i));
        chara.SetRightWeaponMotionTable(i, own.GetRightWeaponGraphic(i));
    }
    const std::array<uint32_t, kEquipSlots> pictures = OwnEquipmentPictures();
    chara.RebuildParts();
    chara.ApplyEquipment(pictures.data(), kEquipSlots, true, true, 0, false);
    chara.RefreshAuraEffect(true);
    chara.RefreshPictEffect(true);
}

// The own player's look, weapons and equipment on a "MIRROR" NPC (no look
// without an own player).
void CCharaMngForCli::DressAsOwnMirror(CNPC& npc) const {
    if (myPlayer_ == nullptr) return;
    // Status words 0 and 1 (words 11 and 12 of the status record) carry the look.
    npc.SetStatusWord(0, myPlayer_->GetStatusWord(0));
    npc.SetStatusWord(1, myPlayer_->GetStatusWord(1));
    WearOwnMirror(*myPlayer_, npc);
}

// The look of the partner worn in equipment place 18 on a "PMIRROR" NPC;
// without one the NPC leaves the world.
void CCharaMngForCli::DressAsPartnerMirror(CNPC& npc) const {
    const ItemRecord* item = CItemManager::Instance().GetEquipSlot(18);
    const PartnerTableRow* partner =
        item != nullptr && item->Master != nullptr ? CPartnerTables::Instance().FindPartner(item->Master->modelNo) : nullptr;
    // This takes back the SetLive(true) that SetUpNpc did earlier.
    if (partner == nullptr) {
        npc.SetLive(false);
        return;
    }
    // The partner's scale replaces the one set from the NPC's record. It stays even if no picture
    // is found below.
    npc.StartScaleChange(partner->scale, 0);
    const CharaPartsDesc* look = FurnitureLookTables::Pictures().Find(static_cast<uint32_t>(partner->pictureId));
    if (look == nullptr) return;
    npc.ApplyPartsDesc(*look, false);
    npc.SetPictEffect(look->effectId1, true);
}

void CCharaMngForCli::SetPlacementFurniturePos(const Vector3& position) { placementFurniture_->SetPosition(position); }

void CCharaMngForCli::SetPlacementFurnitureAngles(float angleX, float direction, float angleZ) {
    PlaceAngles(*placementFurniture_, angleX, direction, angleZ);
}

// The cell is derived from the same position, because FaceCombatNpc works with cells and would
// otherwise compare against an old place.
void CCharaMngForCli::PlaceCombatNpcAt(const Vector3& position) {
    CCombatNPC& npc = *embeddedCombatNpc_;
    npc.SetLive(true);
    npc.SetPosition(position);
    int32_t x = 0;
    int32_t y = 0;
    CGroundAttribute::WorldToCell(position.x, position.y, position.z, &x, &y);
    npc.SetCellPos(x, y);
    npc.Update(0.0f);
}

void CCharaMngForCli::SetCombatNpcAngles(float angleX, float direction, float angleZ) {
    PlaceAngles(*embeddedCombatNpc_, angleX, direction, angleZ);
}

// Bits 16 to 23 of flags each name one of eight directions, and the lowest set bit wins: 0x40000
// is k = 2, so 90 degrees. Without such a bit the direction follows from where the NPC's cell lies
// relative to the own player's.
void CCharaMngForCli::FaceCombatNpc(uint32_t flags) {
    CCombatNPC& npc = *embeddedCombatNpc_;
    if (!npc.IsLive()) return;
    float direction = 0;
    bool found = false;
    for (int32_t k = 0; k < 8 && !found; ++k) {
        if ((flags & (0x10000u << k)) == 0) continue;
        direction = static_cast<float>(k) * 45.0f;
        found = true;
    }
    if (!found) {
        if (myPlayer_ == nullptr) return;
        // Only the signs count, not the distances. An NPC at (10, 10) with the player at (12, 10)
        // has dx = -2 and dy = 0 and gets 90 degrees; on the same cell it gets 0.
        const int32_t dx = npc.GetCellX() - myPlayer_->GetCellX();
        const int32_t dy = npc.GetCellY() - myPlayer_->GetCellY();
        if (dx == 0) direction = dy < 0 ? 180.0f : 0.0f;
        else if (dx < 0) direction = dy > 0 ? 45.0f : (dy == 0 ? 90.0f : 135.0f);
        else direction = dy < 0 ? 225.0f : (dy == 0 ? 270.0f : 315.0f);
    }
    SetCombatNpcAngles(0.0f, direction, 0.0f);
}
