// A player's soul character (the figure its soul item shows beside it), the
// rank effect and the player's own steps of the frame and the release.
#include <cmath>

#include "chara/chara_info_hook.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_table_lookup.h"
#include "chara/partner_tables.h"
#include "chara/player.h"
#include "data/item_container.h"
#include "effect/effect_manager.h"
#include "engine3d/math3d.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "field/map_services.h"

namespace {

// Added to the player's object id, so player 1234 has soul character 401234.
constexpr int32_t kSoulIdOffset = 400000;
constexpr int32_t kSoulJumpEffect = 8014;
constexpr float kSoulOffset = 50.0f;
constexpr float kSoulHeight = 50.0f;
constexpr float kSoulJumpDistance = 1000.0f;
constexpr float kSoulStandDistance = 0.1f;
// Ten steps of a tenth of the offset lead back to about the player's own position.
constexpr int32_t kWalkBackSteps = 10;

// Rotates v without building a matrix: t is twice axis x v, and the result is v + w * t + axis x
// t. This holds for unit quaternions only.
Vector3 Rotate(const Quaternion& q, const Vector3& v) {
    const Vector3 axis{q.x, q.y, q.z};
    const Vector3 c = Vec3Cross(axis, v);
    const Vector3 t{2 * c.x, 2 * c.y, 2 * c.z};
    const Vector3 d = Vec3Cross(axis, t);
    return Vector3{v.x + q.w * t.x + d.x, v.y + q.w * t.y + d.y, v.z + q.w * t.z + d.z};
}

bool WalkableAt(const Vector3& p) {
    int32_t x = 0;
    int32_t y = 0;
    CGroundAttribute::WorldToCell(p.x, p.y, p.z, &x, &y);
    return IsCharaCellWalkable(x, y);
}

void PlaySoulJump(const Vector3& at) {
    CEffectManager::Instance().PlayEffect(kSoulJumpEffect, &at, -1.0f, true, nullptr);
}

}  // namespace

bool CPlayer::IsVisibleForSoul() const {
    return !IsSeatedOnCharacter() && !IsHiddenByState() && IsSeatSelectable() && !RidePetHidesRider();
}

Vector3 CPlayer::SoulPlacementPoint(Quaternion* rotation) const {
    Quaternion r = GetRotation();
    // A rider faces as its ride does; if the ride is not found, the player's own rotation stays in
    // use.
    if (IsRiding())
        if (const CClientBaseChara* ride = FindClientChara(GetRidePetId())) r = ride->GetRotation();
    if (rotation != nullptr) *rotation = r;
    // With no rotation and the player at x = z = 1000, the offset is 50 on both axes and the
    // search starts at 1050. Each blocked step takes off 5, giving 1045, 1040 and so on, down to
    // 1000 at the tenth.
    const Vector3 o = Rotate(r, Vector3{kSoulOffset, 0.0f, kSoulOffset});
    const Vector3& at = GetPosition();
    Vector3 p{std::trunc(at.x + o.x), at.y, std::trunc(at.z + o.z)};
    for (int32_t step = 0; step < kWalkBackSteps && !WalkableAt(p); ++step) {
        p.x = std::trunc(p.x - 0.1f * o.x);
        p.z = std::trunc(p.z - 0.1f * o.z);
    }
    // The loop also ends when its steps run out, so the point is tested once more; if still
    // blocked, the player's exact position is used.
    return WalkableAt(p) ? p : at;
}

// Picks one of three actions by the ground distance to the placement point, ignoring height: up to
// 0.1 it may turn, from 1000 on it jumps, and in between it walks.
void CPlayer::UpdateSoulChara() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (soulCharaId_ <= 0 || manager == nullptr) return;
    auto* soul = dynamic_cast<CClientBaseChara*>(manager->FindChara(soulCharaId_));
    if (soul == nullptr) return;
    Quaternion r{};
    const Vector3 p = SoulPlacementPoint(&r);
    const float dx = p.x - soul->GetPosition().x;
    const float dz = p.z - soul->GetPosition().z;
    const float d = std::sqrt(dx * dx + dz * dz);
    if (d <= kSoulStandDistance) {
        // Turned only while the player stands.
        if (GetMoveMode() == kStanding) soul->SetCharaRotation(r, false);
    } else if (d >= kSoulJumpDistance) {
        soul->SetPosition(p);
        // The target moves along with the position, so it does not keep naming a point from before
        // the jump.
        soul->SetMoveTarget(p);
        soul->SetCharaRotation(r, false);
        PlaySoulJump(p);
    } else {
        const int32_t kind = GetMapKind(CFieldMap::Instance().GetCurrentMapId());
        // Mode 7 needs a running player on a map of a kind other than 9 and 10; otherwise it is 6.
        const int16_t move = (kind == 9 || kind == 10 || GetMoveMode() != kRunning) ? 6 : 7;
        // The coordinates are narrowed to 16 bits, so they must lie within -32768 to 32767.
        soul->MoveTo(static_cast<int16_t>(p.x), static_cast<int16_t>(p.z), -1, move);
    }
    // Checked on each update after the movement, so the soul character's visibility keeps up with
    // the player's.
    if (IsVisibleForSoul())
        ShowCharaAgain(soul);
    else
        HideChara(soul);
}

void CPlayer::SetSoulItem(int32_t itemId) {
    ReplaceSoulChara(itemId);
    // Whatever came of it, the status windows show the change.
    if (SoulItemChangeHook()) SoulItemChangeHook()(GetObjectIdSigned(), GetCharaId());
}

void CPlayer::ReplaceSoulChara(int32_t itemId) {
    // Stored before any check, so the item id is kept even when no soul character comes of it.
    soulItemId_ = itemId;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return;
    if (soulCharaId_ > 0) {
        // The effect needs the old figure's position, so it plays before the deletion.
        if (CClientBaseChara* soul = manager->FindSoulChara(soulCharaId_); soul != nullptr && IsVisibleForSoul())
            PlaySoulJump(soul->GetPosition());
        manager->DeleteSoulCharaData(soulCharaId_);
        // Cleared before the returns below, so a failed replacement leaves no link to the deleted
        // figure.
        soulCharaId_ = 0;
    }
    if (itemId <= 0) return;
    const ItemMasterRecord* item = CharaItemTable().Find(itemId);
    if (item == nullptr || item->id != itemId || CPartnerTables::Instance().FindPartner(item->modelNo) == nullptr)
        return;
    const int32_t soulId = GetObjectIdSigned() + kSoulIdOffset;
    if (!manager->CreateSoulChara(soulId, itemId)) return;
    CClientBaseChara* soul = manager->FindSoulChara(soulId);
    if (soul == nullptr) return;
    Quaternion r{};
    const Vector3 p = SoulPlacementPoint(&r);
    soul->SetPosition(p);
    soul->SetMoveTarget(p);
    soul->SetCharaRotation(r, false);
    soul->SetHeightOffset(kSoulHeight);
    soul->SetCellPos(GetCellX(), GetCellY());
    if (IsVisibleForSoul()) PlaySoulJump(p);
    // Linked last, once the figure is placed; until then UpdateSoulChara returns early.
    soulCharaId_ = soulId;
}

void CPlayer::RefreshRankEffect() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // Goes through the manager's lookup, so nothing happens for a player it does not find under
    // this id.
    CPlayer* self = manager != nullptr ? manager->FindPlayer(GetObjectIdSigned()) : nullptr;
    if (self == nullptr) return;
    // Passes false as well, so a lost rank or another field mode is also reported.
    self->SetEffect6035(CharaModes().fieldModeValue == 2 && self->IsRanked());
}

void CPlayer::FrameUpdate(float seconds) {
    CClientBaseChara::FrameUpdate(seconds);
    // Follows the base's update, so the placement uses the position and rotation that update
    // leaves.
    UpdateSoulChara();
}

void CPlayer::Release() {
    CClientBaseChara::Release();
    if (soulCharaId_ > 0)
        if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->DeleteSoulCharaData(soulCharaId_);
}
