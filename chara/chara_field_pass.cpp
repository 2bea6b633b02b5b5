// The field character pass, kind by kind: which characters are queued,
// how the hover highlight, the status colour and the partner-protect
// stage's hit-point shade tint them, and whether they go to the opaque or
// the translucent list. Also the hover highlight's pulse.
#include <algorithm>
#include <string>

#include "chara/chara_field_pass.h"

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "effect/effect_manager.h"
#include "field/map_services.h"
#include "game/partner_protect.h"
#include "game/player_actions.h"
#include "services/settings/client_settings.h"

namespace {

using platform::gfx::Material;

constexpr uint32_t kHideOwn = 0x1;         // own player, own ride pet, soul characters
constexpr uint32_t kHideOwnPet = 0x2;      // own pet, own trance characters
constexpr uint32_t kHideOthers = 0x4;      // other players and their ride pets
constexpr uint32_t kHideOtherPets = 0x8;   // other pets, every trance character
constexpr uint32_t kHideMonsters = 0x10;
constexpr uint32_t kHideNpcs = 0x20;
constexpr uint32_t kHideGolems = 0x40;
constexpr uint32_t kHideCombatNpcs = 0x200;
constexpr uint32_t kHideRidePets = 0x400;

// Alpha below the threshold means the translucent list, alpha at or above it the opaque one. At
// 0.995 a monster still counts as opaque, while a golem or pet is already translucent.
constexpr float kThreshold = 0.99f;
constexpr float kFineThreshold = 0.999f;  // golems and pets
constexpr uint32_t kShrunkState = 0x200000;  // status word 0: drawn small and see-through
constexpr float kShrunkScale = 0.5f;
constexpr int32_t kFieldPassStageMapKind = 17;
constexpr int32_t kHoverFurnitureFirst = 95000;
constexpr int32_t kHoverFurnitureLast = 99999;
constexpr float kHoverPulseSpeed = 3.0f;
// Hover writes the diffuse layer and status the ambient one, so either tint can be set or restored
// without disturbing the other.
constexpr int32_t kLayerDiffuse = 1;
constexpr int32_t kLayerAmbient = 2;
constexpr int32_t kLayerAll = -1;
constexpr int kOptionPartnerTrance = 38;  // 1 hides every trance character, 2 those of other owners

// Shown in the world and its model (or what it sits on) drawn.
bool PassReady(const CClientBaseChara& chara) { return chara.IsLive() && chara.IsDrawReady(); }

// The pulse runs from 0 to 1 and sets the grey of the diffuse colour. The ambient colour counts
// only where the whole material is written, as for furniture.
Material HoverMaterial(float pulse) {
    Material m{};
    m.diffuse = {pulse, pulse, pulse, 1.0f};
    m.ambient = {0.7f, 0.7f, 0.7f, 0.0f};
    return m;
}

// Only the ambient colour is filled in, so this material must be written with kLayerAmbient alone.
Material StatusMaterial(const CStatusAmbCtrl::Colour& colour) {
    Material m{};
    m.ambient = {colour[0], colour[1], colour[2], colour[3]};
    return m;
}

bool Shrunk(const CClientBaseChara& chara) { return (chara.GetStatusWord(0) & kShrunkState) != 0; }

// The seat host is a character of form kind 3, sub-kind 1 whose model name
// has "_" past its third character.
bool SeatHostTakesRiders(const CClientBaseChara* host) {
    if (host == nullptr) return false;
    const CharaBaseInfo& info = host->GetBaseInfo();
    if (info.form != 3 || info.sex != 1) return false;
    const std::string& name = host->GetModelFileName();
    // The search starts at index 3: "abc_d" matches, "ab_cd" does not, and a shorter name finds
    // nothing.
    const size_t at = name.find('_', 3);
    return at != std::string::npos;
}

// With keep set the caller leaves the golems' scale alone and ignores the returned 1.0. Values
// other than 1 to 3 do set the scale to 1.0.
float GolemScaleOfSetting(int32_t setting, bool* keep) {
    *keep = false;
    switch (setting) {
        case 1: return 0.5f;
        case 2: return 2.0f;
        case 3: *keep = true; return 1.0f;
        default: return 1.0f;
    }
}

}  // namespace

// ---- materials of a character ----

void SetCharaMaterial(CCharacter& chara, const Material& material, int32_t layer) {
    auto write = [&](CToonModel* model) {
        if (model == nullptr || model->parts.empty()) return;
        // The saved copy is taken only when its size does not match the parts. Tinting runs again
        // every frame, and saving each time would store the tinted materials over the untinted
        // ones.
        if (model->savedMaterials.size() != model->parts.size()) model->SaveMaterials();
        model->SetAllMaterials(material, layer);
    };
    write(chara.GetModel());
    for (int32_t i = 0; i < kCharaPartCount; ++i) write(chara.GetPartModel(i));
}

void RestoreCharaMaterial(CCharacter& chara, int32_t layer) {
    auto restore = [&](CToonModel* model) {
        // A model whose materials were never saved for its present parts is left as it is, which
        // lets the pass call this for characters that were never tinted.
        if (model != nullptr && model->savedMaterials.size() == model->parts.size()) model->RestoreMaterials(layer);
    };
    restore(chara.GetModel());
    for (int32_t i = 0; i < kCharaPartCount; ++i) restore(chara.GetPartModel(i));
}

// ---- hover pulse ----

CharaHoverPulse& GetCharaHoverPulse() {
    // One pulse is shared by whatever is hovered and lives from frame to frame. A FieldPass copies
    // its value when constructed, so an update has to come before the pass to show in it.
    static CharaHoverPulse pulse;
    return pulse;
}

void UpdateCharaHoverPulse(const CCharaMngForCli& manager, float seconds) {
    const int32_t target = manager.GetHoverTargetId();
    CharaHoverPulse& h = GetCharaHoverPulse();
    // Without a target the pulse returns to 0 and rising, so the next hover starts dark.
    if (target == -1) {
        h = CharaHoverPulse{-1, 0.0f, 1, kHoverPulseSpeed};
        return;
    }
    // The call that sees a new target only notes it, and the pulse moves from the next call on.
    // Going straight from one target to another keeps the current brightness and direction.
    if (target != h.targetId) {
        h.targetId = target;
        return;
    }
    // At speed 3 a full climb takes a third of a second. From 0.9, a step of 0.05 seconds gives
    // 0.9 + 0.15 = 1.05, which is held at 1.0 and turns the direction to falling.
    h.pulse += seconds * static_cast<float>(h.direction) * h.speed;
    if (h.pulse > 1.0f) {
        h.pulse = 1.0f;
        h.direction = -1;
    } else if (h.pulse < 0.0f) {
        h.pulse = 0.0f;
        h.direction = 1;
    }
}

// ---- the collectors ----

namespace {

// One frame's pass over the manager's maps.
class FieldPass {
public:
    // The mask, own player, ids and pulse are read once, so every kind in a pass is judged by the
    // same values. The lists are held by reference and must outlive the pass.
    FieldPass(CCharaMngForCli& manager, const CharaPassLists& lists)
        : m_(manager), lists_(lists), mask_(manager.GetHiddenKindMask()), me_(manager.GetMyPlayerChara()),
          myId_(manager.GetMyPlayerId()), hoverId_(manager.GetHoverTargetId()), pulse_(GetCharaHoverPulse().pulse) {}

    void RidePets();
    void Furniture(int32_t pass);
    void Golems();
    void Pets();
    void Monsters() { Plain(CCharacterManager::kMonsters, kHideMonsters); }
    void Npcs();
    void CombatNpcs();
    void SoulCharas() { Plain(CCharacterManager::kSoulCharas, kHideOwn); }
    void TranceCharas();
    void OtherPlayers();
    void MyPlayer();

private:
    bool Hidden(uint32_t bits) const { return (mask_ & bits) != 0; }
    bool Hovered(int32_t id) const { return id == hoverId_; }
    // The hover and status materials.
    void Materials(CClientBaseChara& chara, bool hovered) const;
    // Opaque, or translucent below the kind's threshold (nothing when faded out).
    void ByThreshold(CClientBaseChara& chara, float threshold) const;
    // Skips the alpha test of ByThreshold: the character is queued as translucent whatever its
    // alpha.
    void Translucent(CClientBaseChara& chara) const { chara.AddToDrawList(lists_.translucent, lists_.eye); }
    // The common routine: materials, then the threshold.
    void Common(CClientBaseChara& chara, float threshold) {
        Materials(chara, Hovered(chara.GetObjectIdSigned()));
        ByThreshold(chara, threshold);
    }
    // Ready first, then the kind's hide bit, then the common routine.
    void Plain(CCharacterManager::MapIndex index, uint32_t hideBits);
    // The preamble the kinds' loops share: the map entry as `T` when it is
    // ready to draw and not hidden (`hidden` asked of it), else null; a
    // hidden one leaves the world's show state.
    template <typename T, typename HiddenTest>
    static T* ShownAs(CCharacter* base, HiddenTest&& hidden) {
        auto* chara = dynamic_cast<T*>(base);
        // Readiness comes before the hide test, so a character that is not ready is passed over
        // without touching its show state.
        if (chara == nullptr || !PassReady(*chara)) return nullptr;
        if (hidden(*chara)) {
            chara->UpdateShowState(false);
            return nullptr;
        }
        return chara;
    }

    CCharaMngForCli& m_;
    const CharaPassLists& lists_;
    uint32_t mask_;
    CMyPlayerChara* me_;
    int32_t myId_;
    int32_t hoverId_;
    float pulse_;
};

// Both layers are either written or restored on each call. That is what removes the tint in the
// first pass after the mouse moves away or the status colour ends, which a negative index signals.
void FieldPass::Materials(CClientBaseChara& chara, bool hovered) const {
    if (hovered) SetCharaMaterial(chara, HoverMaterial(pulse_), kLayerDiffuse);
    else RestoreCharaMaterial(chara, kLayerDiffuse);
    const CStatusAmbCtrl& status = chara.AmbientColours();
    if (status.GetCurrentIndex() >= 0) SetCharaMaterial(chara, StatusMaterial(status.GetCurrentColour()), kLayerAmbient);
    else RestoreCharaMaterial(chara, kLayerAmbient);
}

void FieldPass::ByThreshold(CClientBaseChara& chara, float threshold) const {
    // Callers set the materials before this test, so a faded-out character has the right tint when
    // it comes back.
    if (chara.GetAlpha() < 0.001f) return;
    chara.AddToDrawList(chara.GetAlpha() < threshold ? lists_.translucent : lists_.opaque, lists_.eye);
}

void FieldPass::Plain(CCharacterManager::MapIndex index, uint32_t hideBits) {
    for (auto& [id, base] : m_.Map(index)) {
        auto* chara = ShownAs<CClientBaseChara>(base.get(), [&](const CClientBaseChara&) { return Hidden(hideBits); });
        if (chara != nullptr) Common(*chara, kThreshold);
    }
}

void FieldPass::RidePets() {
    const int32_t ownRidePet = me_ != nullptr ? me_->GetRidePetId() : -1;
    for (auto& [id, base] : m_.Map(CCharacterManager::kRidePets)) {
        auto* pet = dynamic_cast<CRidePet*>(base.get());
        if (pet == nullptr) continue;
        // Without an own player or ride pet the id is not positive, and no entry may then pass for
        // the own one.
        const bool own = ownRidePet > 0 && id == ownRidePet;
        // The ride pet bit hides them all; otherwise the pet follows its owner's bit. A mask of
        // 0x4 hides the ride pets of others and leaves the own one. This loop tests the mask
        // before readiness, so pets that are not ready leave the show state too.
        if (Hidden(kHideRidePets) || Hidden(own ? kHideOwn : kHideOthers)) {
            pet->UpdateShowState(false);
            continue;
        }
        const CClientBaseChara* rider = FindClientChara(pet->GetOwnerId());
        if (!PassReady(*pet) || (rider != nullptr && rider->GetBattleInfo().battleMode == 3)) continue;
        if (!pet->IsSeated() && !pet->IsHiddenByState()) {
            // A ridden pet lights up with its rider.
            const bool ridden = rider != nullptr && rider->IsRiding() && rider->GetRidePetId() == id;
            Materials(*pet, Hovered(id) || (ridden && Hovered(rider->GetObjectIdSigned())));
            ByThreshold(*pet, kThreshold);
        }
        // This case needs a seated pet and the one above an unseated pet, so a pet is queued at
        // most once. Here the own player is the seat host, and the pet is drawn at half size and
        // see-through.
        if (pet->IsSeated() && me_ != nullptr && pet->GetOwnerId() == myId_ && me_->IsOwnSeatHost()) {
            pet->SetModelScale(kShrunkScale);
            Translucent(*pet);
        }
    }
}

void FieldPass::Furniture(int32_t pass) {
    for (auto& [id, base] : m_.Map(CCharacterManager::kFurniture)) {
        auto* furniture = dynamic_cast<CFurniture*>(base.get());
        if (furniture == nullptr) continue;
        // Tested before the draw pass is compared, so unplaced or hidden furniture loses its show
        // state and effects whichever pass runs.
        if (furniture->GetValues().placed == 0 || furniture->IsHidden()) {
            furniture->UpdateShowState(false);
            CEffectManager::Instance().RemoveEffectsOfOwner(id, -1);
            continue;
        }
        if (furniture->GetValues().drawPass != pass || !PassReady(*furniture)) continue;
        // Only the farm plots light up under the mouse, with the whole material.
        const bool hoverable = id >= kHoverFurnitureFirst && id <= kHoverFurnitureLast;
        // Both ends of the range count: 95000 and 99999 can light up, 94999 cannot. Other
        // furniture takes the restoring branch even with the mouse on it.
        if (hoverable && Hovered(id)) SetCharaMaterial(*furniture, HoverMaterial(pulse_), kLayerAll);
        else RestoreCharaMaterial(*furniture, kLayerAll);
        ByThreshold(*furniture, kThreshold);
    }
    // The furniture being placed shows see-through where it would stand.
    CFurniture& placing = m_.GetPlacementFurniture();
    // The piece being placed is not taken from the map, and limiting it to pass 0 keeps other
    // furniture passes from queueing it again.
    if (pass == 0 && GetActionMode() == kModePlaceFurniture && placing.IsLive()) Translucent(placing);
}

void FieldPass::Golems() {
    bool keep = false;
    const float scale = GolemScaleOfSetting(GetClientSettings().block.GlmRenderType, &keep);
    for (auto& [id, base] : m_.Map(CCharacterManager::kGolems)) {
        auto* golem = dynamic_cast<CClientBaseChara*>(base.get());
        if (golem == nullptr) continue;
        // As with ride pets, the hide bit is tested before readiness.
        if (Hidden(kHideGolems)) {
            golem->UpdateShowState(false);
            continue;
        }
        if (!PassReady(*golem)) continue;
        if (!keep) golem->StartScaleChange(scale, 0);
        Common(*golem, kFineThreshold);
    }
}

void FieldPass::Pets() {
    const int32_t ownPet = me_ != nullptr ? me_->GetPetId() : -1;
    for (auto& [id, base] : m_.Map(CCharacterManager::kPets)) {
        // Own pet and other pets answer to separate bits: a mask of 0x8 hides other pets and keeps
        // the own one.
        const bool own = ownPet > 0 && id == ownPet;
        auto* pet = ShownAs<CClientBaseChara>(base.get(),
                                              [&](const CClientBaseChara&) { return Hidden(own ? kHideOwnPet : kHideOtherPets); });
        if (pet != nullptr) Common(*pet, kFineThreshold);
    }
}

void FieldPass::Npcs() {
    for (auto& [id, base] : m_.Map(CCharacterManager::kNpcs)) {
        auto* npc = ShownAs<CClientBaseChara>(base.get(), [&](const CClientBaseChara&) { return Hidden(kHideNpcs); });
        // An NPC whose model has no collision boxes is not queued, though its show state stays.
        if (npc == nullptr || npc->GetModel()->CollisionBoxCount() == 0) continue;
        Materials(*npc, Hovered(id));
        if (npc->GetAlpha() < 0.001f) continue;
        // An NPC drawn see-through by its own row stays in the translucent list.
        const auto* row = dynamic_cast<const CNPC*>(npc);
        // With alpha 1.0 and a row maximum of 0.5 the NPC still goes to the translucent list,
        // where alpha alone would make it opaque.
        const bool seeThrough = npc->GetAlpha() < kThreshold || (row != nullptr && row->GetMaxAlpha() < kThreshold);
        npc->AddToDrawList(seeThrough ? lists_.translucent : lists_.opaque, lists_.eye);
    }
}

void FieldPass::CombatNpcs() {
    const bool protectStage = GetMapKind(GetCurrentMapId()) == kFieldPassStageMapKind;
    for (auto& [id, base] : m_.Map(CCharacterManager::kCombatNpcs)) {
        auto* npc = ShownAs<CCombatNPC>(base.get(), [&](const CCombatNPC&) { return Hidden(kHideCombatNpcs); });
        if (npc == nullptr) continue;
        // Off the stage, and for side 1 on it, combat NPCs are drawn like monsters, hover
        // included. The rest of the loop uses the diffuse layer for the hit-point shade, so those
        // characters show no hover tint.
        if (!protectStage || npc->GetSide() == 1) {
            Common(*npc, kThreshold);
            continue;
        }
        // The guarded character keeps its own colours; the stage's other
        // combat NPCs darken with their hit points (both 64-bit).
        if (id == CPartnerProtectMng::ProtectedTargetId()) {
            RestoreCharaMaterial(*npc, kLayerDiffuse);
        } else {
            const int64_t maximum = npc->GetMaxHitPoints();
            const double ratio =
                maximum > 0 ? static_cast<double>(npc->GetHitPoints()) / static_cast<double>(maximum) : 0.0;
            // Full hit points give 0.5, half give 0.25 and none give black. The clamp covers hit
            // points above the maximum or below zero, and a maximum of 0 counts as a ratio of 0
            // instead of dividing by it.
            const float shade = 0.5f * static_cast<float>(std::clamp(ratio, 0.0, 1.0));
            Material m{};
            m.diffuse = {shade, shade, shade, 1.0f};
            SetCharaMaterial(*npc, m, kLayerDiffuse);
        }
        // Repeats only the status half of Materials. Calling Materials itself would write or
        // restore the diffuse layer and so undo the shade just set.
        const CStatusAmbCtrl& status = npc->AmbientColours();
        if (status.GetCurrentIndex() >= 0) SetCharaMaterial(*npc, StatusMaterial(status.GetCurrentColour()), kLayerAmbient);
        else RestoreCharaMaterial(*npc, kLayerAmbient);
        ByThreshold(*npc, kThreshold);
    }
    // The guardian being placed on the stage shows see-through while its skill aims.
    CCombatNPC& embedded = m_.GetEmbeddedCombatNpc();
    if (!embedded.IsLive()) embedded.UpdateShowState(false);
    else if (protectStage && GetActionMode() == kModeSkillGround) Translucent(embedded);
}

void FieldPass::TranceCharas() {
    const int32_t setting = GetClientSettings().block.OptionValues[kOptionPartnerTrance];
    for (auto& [id, base] : m_.Map(CCharacterManager::kTranceCharas)) {
        auto* trance = ShownAs<CTranceChara>(base.get(), [&](const CTranceChara& t) {
            // Ownership needs a valid own id, so an owner id of -1 does not match while no player
            // id is set. Setting 2 spares the own trance characters, but the bit 0x8 hides them
            // along with the others.
            const bool ownOwner = myId_ >= 0 && t.GetOwnerId() == myId_;
            return (ownOwner && Hidden(kHideOwnPet)) || Hidden(kHideOtherPets) || setting == 1 || (setting == 2 && !ownOwner);
        });
        if (trance != nullptr) Common(*trance, kThreshold);
    }
}

void FieldPass::OtherPlayers() {
    for (auto& [id, base] : m_.Map(CCharacterManager::kPlayers)) {
        // The own player is in the same map but follows other rules and another hide bit, so
        // MyPlayer handles it.
        if (id == myId_) continue;
        auto* player = ShownAs<CClientBaseChara>(
            base.get(), [&](const CClientBaseChara& p) { return Hidden(kHideOthers) || !p.IsSeatSelectable(); });
        if (player == nullptr) continue;
        // A player seated on another character is queued only on the host's ride pet seat or when
        // the host's model takes riders. A host that is not found takes none, so the player is
        // left out.
        if (player->IsSeatedOnCharacter() && !player->OnHostRidePetSeat() &&
            !SeatHostTakesRiders(FindClientChara(player->GetSeatHostId())))
            continue;
        if (player->IsHiddenByState()) continue;
        Materials(*player, Hovered(id));
        // The status bit overrides the alpha choice: the player goes to the translucent list at
        // half size even with alpha 1.0.
        if (Shrunk(*player)) {
            player->SetModelScale(kShrunkScale);
            Translucent(*player);
        } else {
            ByThreshold(*player, kThreshold);
        }
    }
}

void FieldPass::MyPlayer() {
    if (me_ == nullptr) return;
    if (Hidden(kHideOwn) || !me_->IsSeatSelectable()) {
        me_->UpdateShowState(false);
        return;
    }
    // Only draw readiness is asked here, while the other players must also be live.
    if (!me_->IsDrawReady()) return;
    Materials(*me_, Hovered(me_->GetObjectIdSigned()));
    // Seating decides alone and returns, so the hidden state and the shrunk status below do not
    // apply to a seated player or seat host. A host is drawn small and see-through, a rider on the
    // host's ride pet seat or seat bone by alpha, and a player seated in some other way is not
    // queued.
    if (me_->IsSeatedOnCharacter() || me_->IsOwnSeatHost()) {
        if (me_->IsOwnSeatHost()) {
            me_->SetModelScale(kShrunkScale);
            Translucent(*me_);
        } else if (me_->OnHostRidePetSeat() || me_->OnHostSeatBone()) {
            ByThreshold(*me_, kThreshold);
        }
        return;
    }
    if (me_->IsHiddenByState()) return;
    if (Shrunk(*me_)) {
        me_->SetModelScale(kShrunkScale);
        Translucent(*me_);
        return;
    }
    ByThreshold(*me_, kThreshold);
}

}  // namespace

void QueueFieldCharacters(CCharaMngForCli& manager, const CharaPassLists& lists) {
    // One FieldPass serves all the kinds, so they share one reading of the mask, hover target and
    // pulse. The calls also fix the order in which characters enter the lists.
    FieldPass pass(manager, lists);
    pass.RidePets();
    pass.Furniture(0);
    pass.Golems();
    pass.Pets();
    pass.Monsters();
    pass.Npcs();
    pass.CombatNpcs();
    pass.SoulCharas();
    pass.TranceCharas();
    pass.OtherPlayers();
    pass.MyPlayer();
}

void QueueFieldFurniture(CCharaMngForCli& manager, const CharaPassLists& lists, int32_t pass) {
    // Builds its own FieldPass with fresh values. QueueFieldCharacters has already queued pass 0,
    // so calling this with 0 for the same lists would add that furniture twice.
    FieldPass(manager, lists).Furniture(pass);
}
