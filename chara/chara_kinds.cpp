/*
 * Supplies the behaviour of pets, monsters, combat NPCs, golems and trance characters that differs
 * from their base classes, plus the cell walkability test. A trance character runs the longest
 * path: each frame it may choose a target cell beside its owner, tests candidates for walkability
 * and for others standing on or heading there, then walks to it. Combat NPCs turn their table row
 * into marked cells and hand them to an installable sink. The sink and the walkability test are
 * process-wide function pointers that start null. Owners are looked up by id through the character
 * manager on each use, so an owner that cannot be found is a normal case.
 */
#include "chara/chara_kinds.h"

#include <algorithm>
#include <cstdlib>

#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/stage_combat_npc.h"
#include "chara/partner_tables.h"
#include "data/item_container.h"
#include "data/combat_npc_table.h"
#include "data/monster_npc_tables.h"
#include "data/picture_table.h"
#include "field/ground_attribute.h"
#include "field/map_services.h"
#include "effect/effect_manager.h"
#include "game/partner_protect.h"

namespace {

constexpr float kTurnPerSecond = 6.2831855f;
constexpr int32_t kGolemHiddenRenderType = 3;
constexpr float kTranceRechooseSeconds = 0.5f;
constexpr int16_t kWalkMoveCode = 6;
constexpr int16_t kRunMoveCode = 7;
constexpr int32_t kCharaKindsPartnerPetKind = 23;

constexpr int32_t kProtectStageMapKind = 17;
constexpr int32_t kGuardedEndEffect = 9235;
constexpr int32_t kCombatNpcEndEffect = 8015;

// Range marks show on map kinds 17 and 18, while the stage end action below runs on kind 17 alone.
bool OnRangeMarkMap() {
    const int32_t kind = GetMapKind(GetCurrentMapId());
    return kind == kProtectStageMapKind || kind == 18;
}

int32_t Sign(int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

// ---- NPCs, pets ----

void CPet::InitState() {
    // The base resets first, then the pet's own values go back to their member defaults, with 0xFF
    // as the kind until one is set.
    CPlayer::InitState();
    petKind_ = 0xFF;
    ownerId_ = 0;
    ownerCharaId_ = 0;
    ownerLevel_ = 0;
    ownerRank_ = 0;
    petValue_ = 0;
}

// ---- monsters and combat NPCs ----

bool CTableChara::HasMarkFlag() const {
    if ((GetStatusWord(1) & kStatusMarkFlag) != 0) return true;
    return HasRow() && RowMark() != 0;
}

// The old effect is stopped first because only one handle is kept; overwriting it would leave that
// effect running with nothing able to stop it.
void CTableChara::StartMarkEffect(int32_t effect) {
    StopMarkEffect();
    markEffect_ = CEffectManager::Instance().PlayEffectWithTarget(effect, GetPosition(), GetObjectIdSigned(), -1, 0,
                                                                  -1.0f, true, nullptr);
}

// Setting the handle to -1 makes a repeated call harmless, which matters because the destructor
// calls this too.
void CTableChara::StopMarkEffect() {
    if (markEffect_ > 0) CEffectManager::Instance().StopEffect(markEffect_);
    markEffect_ = -1;
}

// The angle is in radians: a frame of 0.25 seconds adds about 1.57, a quarter turn. It snaps back
// to 0 once the status bit clears.
void CTableChara::UpdateSpin(float seconds) {
    if ((GetStatusWord(0) & kStatusSpinning) != 0) spin_ += seconds * kTurnPerSecond;
    else spin_ = 0;
}

uint32_t CMonster::RowFlags() const { return row_ != nullptr ? row_->flags : 0; }
uint8_t CMonster::RowMark() const { return row_ != nullptr ? row_->markFlag : 0; }

uint32_t CCombatNPC::RowFlags() const { return row_ != nullptr ? row_->flags : 0; }
// Combat NPC rows carry the mark byte in value5, where monster rows have markFlag.
uint8_t CCombatNPC::RowMark() const { return row_ != nullptr ? row_->value5 : 0; }

void CCombatNPC::InitState() {
    CClientBaseChara::InitState();
    side_ = 0;
}

// The smark list of combat NPCs is not kept yet: no row is listed.
bool CCombatNPC::IsSmarkListed() const {
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr && manager->MngTables().IsSmarkCombatNpc(GetTypeId());
}

// Any side other than 0 uses the second table, so side 1 with colour type 0 gives 0x404000C0.
// Types outside 0..3 get a fixed colour and never index the tables.
uint32_t CCombatNPC::GetRangeColour(int32_t colourType) const {
    static constexpr uint32_t kSideZero[4] = {0x40C000C0u, 0x8000C040u, 0x80A0C000u, 0x80FFFFFFu};
    static constexpr uint32_t kOtherSide[4] = {0x404000C0u, 0x40202020u, 0x808000A0u, 0x80FFFFFFu};
    if (colourType < 0 || colourType > 3) return 0x40C00040u;
    return side_ == 0 ? kSideZero[colourType] : kOtherSide[colourType];
}

// The row's values 0..5 carry the range shape, size, colour type, the two
// rectangle extents and the blink flag.
CombatNpcRange CCombatNPC::GetRange() const {
    if (row_ == nullptr) return {};
    return CombatNpcRange{row_->values[0], row_->values[1], row_->values[2],
                          row_->values[3], row_->values[4], row_->values[5]};
}

std::vector<CellMark> CCombatNPC::CollectRangeMarks() const {
    std::vector<CellMark> marks;
    const CombatNpcRange range = GetRange();
    // Both values must be 0 or less to stop here, since shape 3 takes its cells from the extents
    // and may have size 0.
    if (row_ == nullptr || (range.size <= 0 && range.shape <= 0)) return marks;
    const int32_t cx = GetCellX();
    const int32_t cy = GetCellY();
    const int32_t n = range.size;
    const uint32_t c = GetRangeColour(range.colourType);
    const int32_t b = range.blink != 0 ? 1 : 0;
    const auto mark = [&](int32_t x, int32_t y) { marks.push_back(CellMark{x, y, c, b}); };
    switch (range.shape) {
        // A straight cross without the NPC's own cell: size 2 marks 8 cells.
        case 1:
            for (int32_t k = 1; k <= n; ++k) {
                mark(cx + k, cy);
                mark(cx - k, cy);
                mark(cx, cy + k);
                mark(cx, cy - k);
            }
            break;
        case 2:
            for (int32_t k = 1; k <= n; ++k) {
                mark(cx + k, cy + k);
                mark(cx + k, cy - k);
                mark(cx - k, cy + k);
                mark(cx - k, cy - k);
            }
            break;
        // A rectangle that starts on the NPC's own cell and includes it; the sign of each extent
        // gives the direction. Extents 2 and -1 mark 3 x 2 = 6 cells, from cx to cx + 2 and from
        // cy down to cy - 1.
        case 3: {
            const int32_t sx = range.extentX < 0 ? -1 : 1;
            const int32_t sy = range.extentY < 0 ? -1 : 1;
            for (int32_t j = 0; j <= std::abs(range.extentY); ++j)
                for (int32_t i = 0; i <= std::abs(range.extentX); ++i) mark(cx + i * sx, cy + j * sy);
            break;
        }
        // Shape 0 and unlisted shapes mark a full square without the centre: size 2 gives 25 - 1 =
        // 24 cells.
        default:
            for (int32_t y = cy - n; y <= cy + n; ++y)
                for (int32_t x = cx - n; x <= cx + n; ++x)
                    if (x != cx || y != cy) mark(x, y);
            break;
    }
    return marks;
}

CellMarkSink& CombatNpcCellMarkSink() {
    static CellMarkSink sink = nullptr;
    return sink;
}

void CCombatNPC::FrameUpdate(float seconds) {
    CClientBaseChara::FrameUpdate(seconds);
    UpdateSpin(seconds);
    // The sink and the map are tested before the list is built, so no vector is filled when nobody
    // takes the marks.
    const CellMarkSink sink = CombatNpcCellMarkSink();
    if (sink == nullptr || !OnRangeMarkMap()) return;
    for (const CellMark& mark : CollectRangeMarks()) sink(mark);
}

// On other map kinds this does nothing, and the NPC stays shown and live. The protected target
// gets its own end effect.
void EndStageCombatNpcAction(CCombatNPC& npc) {
    if (GetCharaWorld().GetMapKind() != kProtectStageMapKind) return;
    const bool guarded = npc.GetObjectIdSigned() == CPartnerProtectMng::ProtectedTargetId();
    const Vector3 at = npc.GetPosition();
    CEffectManager::Instance().PlayEffectForOwner(guarded ? kGuardedEndEffect : kCombatNpcEndEffect, &at, -1, 1,
                                                  -1.0f, true, nullptr);
    HideChara(&npc);
    npc.SetLive(false);
}

// ---- golems ----

void CGolem::InitState() {
    CClientBaseChara::InitState();
    kind_ = 0xFF;
}

// The base's range and camera test, then the render setting: type 3 hides
// every golem and keeps it out of range (so it is never selectable).
void CGolem::UpdateInRange() {
    // The base test must run first: its range result is overridden below, while its on-screen
    // answer is passed on unchanged.
    CClientBaseChara::UpdateInRange();
    if (GetClientSettings().block.GlmRenderType == kGolemHiddenRenderType) {
        HideChara(this);
        SetRangeFlags(false, false, IsOnScreen());
    } else {
        ShowCharaAgain(this);
    }
}

// ---- trance characters ----

void CTranceChara::InitState() {
    // The owner link and the target cell are not reset here.
    CClientBaseChara::InitState();
    partnerId_ = 0;
    pictureId_ = 0;
    itemId_ = 0;
    followTimer_ = 0;
}

void CTranceChara::ApplyTranceLook(int32_t partnerId, int32_t pictureOverride, int32_t itemId) {
    SetBlankLook();
    const PartnerTableRow* partner = CPartnerTables::Instance().FindPartner(partnerId);
    // A non-zero override wins: with partner picture 500, override 0 gives 500 and override 700
    // gives 700. Without a partner row the override is used even when it is 0.
    const int32_t picture = partner != nullptr && pictureOverride == 0 ? partner->pictureId : pictureOverride;
    if (const CharaPartsDesc* desc = CPictContainer::Instance().Find(static_cast<uint32_t>(picture))) {
        ApplyPartsDesc(*desc, false);
        SetRightWeaponMotionTable(0, partner != nullptr ? partner->rightMotionTable : 0);
        SetPictEffect(desc->effectId1 > 0 ? desc->effectId1 : 0, true);
    }
    // The item's look comes after the partner's so that its weapon motion table replaces the one
    // set above. The stored pictureId_ still names the partner or override picture.
    const ItemMasterRecord* item = itemId > 0 ? CItemContainer::Instance().Find(itemId) : nullptr;
    if (item != nullptr && item->id == itemId)
        if (const CharaPartsDesc* desc = CPictContainer::Instance().Find(static_cast<uint32_t>(item->modelNo))) {
            ApplyPartsDesc(*desc, false);
            SetCurrentPictureId(item->modelNo);
            SetRightWeaponMotionTable(0, item->displayNo[0]);
        }
    if (partner != nullptr) {
        StartScaleChange(partner->scale, 0);
        const float scale = GetCurrentScale();
        SetScaleVec(scale, scale, scale);
    }
    partnerId_ = partnerId;
    pictureId_ = picture;
    itemId_ = itemId;
}

CCharacter* CTranceChara::FindOwner() const {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->FindChara(ownerId_) : nullptr;
}

// Follows the owner: a new target cell every half second while standing and
// every frame while moving, a walk to it at the owner's pace, and hidden
// while the owner is.
void CTranceChara::FrameUpdate(float seconds) {
    CClientBaseChara::FrameUpdate(seconds);
    const auto* owner = dynamic_cast<const CClientBaseChara*>(FindOwner());
    if (owner == nullptr) return;
    followTimer_ += seconds;
    if (GetMoveMode() != 0 || followTimer_ >= kTranceRechooseSeconds) {
        followTimer_ = 0;
        ChooseTargetCell();
    }
    // The move is ordered again each frame until the character's cell equals the target cell.
    if (GetCellX() != targetX_ || GetCellY() != targetY_) {
        const Vector3 centre = GetCharaWorld().CellToWorld(targetX_, targetY_);
        const int16_t moveCode = owner->GetRunStyle() ? kRunMoveCode : kWalkMoveCode;
        MoveTo(static_cast<int16_t>(centre.x), static_cast<int16_t>(centre.z), -1, moveCode);
    }
    if (owner->IsHiddenByState() || !owner->IsSeatSelectable()) HideChara(this);
    else ShowCharaAgain(this);
}

// Without an owner there is nothing to collide with, so the cell counts as free.
bool CTranceChara::IsCellFree(const int32_t* cell) const {
    const CCharacter* owner = FindOwner();
    if (owner == nullptr) return true;
    const int32_t x = cell != nullptr ? cell[0] : targetX_;
    const int32_t y = cell != nullptr ? cell[1] : targetY_;
    if (!IsCharaCellWalkable(x, y)) return false;
    if (owner->GetCellX() == x && owner->GetCellY() == y) return false;
    // No null test is needed: an owner was found above, and that lookup goes through the same
    // manager.
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    for (const auto& [id, chara] : manager->Map(CCharacterManager::kPets)) {
        const auto* pet = dynamic_cast<const CPet*>(chara.get());
        if (pet == nullptr || pet->GetOwnerId() != owner->GetObjectIdSigned() ||
            pet->GetPetKind() != kCharaKindsPartnerPetKind)
            continue;
        if (pet->GetCellX() == x && pet->GetCellY() == y) return false;
        // Only the owner's first listed partner pet is checked.
        break;
    }
    // Another trance character of the same owner heading for the cell.
    if (const auto* links = dynamic_cast<const CClientBaseChara*>(owner)) {
        for (int32_t n = 0; n < 4; ++n) {
            const auto* other = dynamic_cast<const CTranceChara*>(manager->FindChara(links->GetLinkId(n)));
            // Target cells are compared, not current ones, so two trance characters do not walk to
            // the same place. Skipping itself keeps its own target from counting as taken.
            if (other != nullptr && other != this && other->targetX_ == x && other->targetY_ == y) return false;
        }
    }
    return true;
}

void CTranceChara::ChooseTargetCell() {
    const CCharacter* owner = FindOwner();
    if (owner == nullptr) return;
    const int32_t ox = owner->GetCellX();
    const int32_t oy = owner->GetCellY();
    // These are references to the members, so each change is what IsCellFree() without an argument
    // tests.
    int32_t& tx = targetX_;
    int32_t& ty = targetY_;
    // Pulls a lagging target to two cells from the owner, per axis: owner x 10 and target x 4 give
    // 10 - 2 = 8. An axis already within 2 stays as it is.
    if (std::abs(ox - tx) >= 3 || std::abs(oy - ty) >= 3) {
        if (std::abs(ox - tx) > 2) tx = ox - 2 * Sign(ox - tx);
        if (std::abs(oy - ty) > 2) ty = oy - 2 * Sign(oy - ty);
        if (IsCellFree()) return;
    }
    if (IsCellFree() && std::abs(ox - tx) < 2 && std::abs(oy - ty) < 2) return;
    // The signs mirror the scan so that it starts on the old target's side of the owner; among
    // equal scores the first cell found wins.
    const int32_t sx = ox > tx ? 1 : -1;
    const int32_t sy = oy > ty ? 1 : -1;
    int32_t best = 999;
    int32_t bx = tx;
    int32_t by = ty;
    for (int32_t i = -2; i <= 2; ++i) {
        for (int32_t j = -2; j <= 2; ++j) {
            if (i == 0 && j == 0) continue;
            const int32_t cell[2] = {ox + i * sx, oy + j * sy};
            const int32_t hi = std::max(std::abs(i), std::abs(j));
            const int32_t lo = std::min(std::abs(i), std::abs(j));
            // Low scores favour cells next to the owner, straight before diagonal, and near the
            // old target. With the owner at (10,10) and the target at (8,10), cell (9,10) scores 1
            // + 0 + 1 = 2, (9,9) scores 3 and (8,10) scores 4.
            const int32_t score = hi * hi + lo + std::max(std::abs(tx - cell[0]), std::abs(ty - cell[1]));
            if (score < best && IsCellFree(cell)) {
                best = score;
                bx = cell[0];
                by = cell[1];
            }
        }
    }
    // Written only after the scan, because the scores measure from the old target.
    tx = bx;
    ty = by;
    // With no free cell around, the owner's own cell is the last resort, although IsCellFree
    // refuses it.
    if (!IsCellFree()) {
        tx = ox;
        ty = oy;
    }
}

// ---- cell walkability ----

CellWalkableFn& CharaCellWalkableTest() {
    static CellWalkableFn test = nullptr;
    return test;
}

// An installed test replaces the grid's answer entirely. Without one, a current ground that is not
// a CGroundAttrForCli makes every cell unwalkable.
bool IsCharaCellWalkable(int32_t x, int32_t y) {
    if (const CellWalkableFn test = CharaCellWalkableTest()) return test(x, y);
    const auto* grid = dynamic_cast<const CGroundAttrForCli*>(&CGroundAttribute::Current());
    return grid != nullptr && grid->IsWalkable(x, y, false);
}
