// The field character pass, kind by kind: which characters are queued,
// how the hover highlight, the status colour and the partner-protect
// stage's hit-point shade tint them, and whether they go to the opaque or
// the translucent list. Also the hover highlight's pulse.
#include <algorithm>
#include <string>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "effect/effect_manager.h"
#include "field/map_services.h"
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

constexpr float kThreshold = 0.99f;
constexpr float kFineThreshold = 0.999f;  // golems and pets
constexpr uint32_t kShrunkState = 0x200000;  // status word 0: drawn small and see-through
constexpr float kShrunkScale = 0.5f;
constexpr int32_t kProtectStageMapKind = 17;
constexpr int32_t kHoverFurnitureFirst = 95000;
constexpr int32_t kHoverFurnitureLast = 99999;
constexpr float kHoverPulseSpeed = 3.0f;
constexpr int32_t kLayerDiffuse = 1;
constexpr int32_t kLayerAmbient = 2;
constexpr int32_t kLayerAll = -1;

// Shown in the world and its model (or what it sits on) drawn.
bool PassReady(const CClientBaseChara& chara) { return chara.IsLive() && chara.IsDrawReady(); }

Material HoverMaterial(float pulse) {
    Material m{};
    m.diffuse = {pulse, pulse, pulse, 1.0f};
    m.ambient = {0.7f, 0.7f, 0.7f, 0.0f};
    return m;
}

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
    const size_t at = name.find('_', 3);
    return at != std::string::npos;
}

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

void CClientBaseChara::SetMaterial(const Material& material, int32_t layer) {
    auto write = [&](CToonModel* model) {
        if (model == nullptr || model->parts.empty()) return;
        if (model->savedMaterials.size() != model->parts.size()) model->SaveMaterials();
        model->SetAllMaterials(material, layer);
    };
    write(GetModel());
    for (int32_t i = 0; i < kCharaPartCount; ++i) write(GetPartModel(i));
}

void CClientBaseChara::RestoreMaterial(int32_t layer) {
    auto restore = [&](CToonModel* model) {
        if (model != nullptr && model->savedMaterials.size() == model->parts.size()) model->RestoreMaterials(layer);
    };
    restore(GetModel());
    for (int32_t i = 0; i < kCharaPartCount; ++i) restore(GetPartModel(i));
}

// ---- hover pulse ----

void CCharaMngForCli::UpdateHoverPulse(float seconds) {
    const int32_t target = GetHoverTargetId();
    HoverPulse& h = hoverPulse_;
    if (target == -1) {
        h = HoverPulse{-1, 0.0f, 1, kHoverPulseSpeed};
        return;
    }
    if (target != h.targetId) {
        h.targetId = target;
        return;
    }
    h.pulse += seconds * static_cast<float>(h.direction) * h.speed;
    if (h.pulse > 1.0f) {
        h.pulse = 1.0f;
        h.direction = -1;
    } else if (h.pulse < 0.0f) {
        h.pulse = 0.0f;
        h.direction = 1;
    }
}

// ---- the common routine ----

void CCharaMngForCli::ApplyPassMaterials(CClientBaseChara& chara, bool hovered) {
    if (hovered) chara.SetMaterial(HoverMaterial(hoverPulse_.pulse), kLayerDiffuse);
    else chara.RestoreMaterial(kLayerDiffuse);
    const CStatusAmbCtrl& status = chara.AmbientColours();
    if (status.GetCurrentIndex() >= 0) chara.SetMaterial(StatusMaterial(status.GetCurrentColour()), kLayerAmbient);
    else chara.RestoreMaterial(kLayerAmbient);
}

void CCharaMngForCli::QueuePassedChara(CClientBaseChara& chara, const CharaPassLists& lists, float threshold,
                                       bool hovered) {
    ApplyPassMaterials(chara, hovered);
    if (chara.GetAlpha() < 0.001f) return;  // faded out: nothing to see
    chara.AddToDrawList(chara.GetAlpha() < threshold ? lists.translucent : lists.opaque, lists.eye);
}

// ---- the collectors ----

void CCharaMngForCli::QueueFieldCharacters(const CharaPassLists& lists) {
    QueueRidePets(lists);
    QueueFurniture(lists, 0);
    QueueGolems(lists);
    QueuePets(lists);
    QueueMonsters(lists);
    QueueNpcs(lists);
    QueueCombatNpcs(lists);
    QueueSoulCharas(lists);
    QueueTranceCharas(lists);
    QueueOtherPlayers(lists);
    QueueMyPlayer(lists);
}

void CCharaMngForCli::QueueRidePets(const CharaPassLists& lists) {
    const int32_t ownRidePet = myPlayer_ != nullptr ? myPlayer_->GetRidePetId() : -1;
    for (auto& [id, base] : Map(kRidePets)) {
        auto* pet = dynamic_cast<CRidePet*>(base.get());
        if (pet == nullptr) continue;
        const bool own = ownRidePet > 0 && id == ownRidePet;
        if ((hiddenKindMask_ & kHideRidePets) != 0 || (hiddenKindMask_ & (own ? kHideOwn : kHideOthers)) != 0) {
            pet->UpdateShowState(false);
            continue;
        }
        const CClientBaseChara* rider = FindClientChara(pet->GetOwnerId());
        if (!PassReady(*pet) || (rider != nullptr && rider->GetBattleInfo().battleMode == 3)) continue;
        if (!pet->IsSeated() && !pet->IsHiddenByState()) {
            const bool ridden = rider != nullptr && rider->IsRiding() && rider->GetRidePetId() == id;
            const bool hovered = id == GetHoverTargetId() || (ridden && rider->GetObjectIdSigned() == GetHoverTargetId());
            QueuePassedChara(*pet, lists, kThreshold, hovered);
        }
        if (pet->IsSeated() && myPlayer_ != nullptr && pet->GetOwnerId() == myPlayerId_ && myPlayer_->IsOwnSeatHost()) {
            pet->SetModelScale(kShrunkScale);
            pet->AddToDrawList(lists.translucent, lists.eye);
        }
    }
}

void CCharaMngForCli::QueueFurniture(const CharaPassLists& lists, int32_t pass) {
    for (auto& [id, base] : Map(kFurniture)) {
        auto* furniture = dynamic_cast<CFurniture*>(base.get());
        if (furniture == nullptr) continue;
        if (furniture->GetValues().placed == 0 || furniture->IsHidden()) {
            furniture->UpdateShowState(false);
            CEffectManager::Instance().RemoveEffectsOfOwner(id, -1);
            continue;
        }
        if (furniture->GetValues().drawPass != pass || !PassReady(*furniture)) continue;
        const bool hoverable = id >= kHoverFurnitureFirst && id <= kHoverFurnitureLast;
        if (hoverable && id == GetHoverTargetId()) furniture->SetMaterial(HoverMaterial(hoverPulse_.pulse), kLayerAll);
        else furniture->RestoreMaterial(kLayerAll);
        if (furniture->GetAlpha() < 0.001f) continue;
        furniture->AddToDrawList(furniture->GetAlpha() < kThreshold ? lists.translucent : lists.opaque, lists.eye);
    }
    // The furniture being placed shows see-through where it would stand.
    if (pass == 0 && GetActionMode() == kModePlaceFurniture && placementFurniture_->IsLive())
        placementFurniture_->AddToDrawList(lists.translucent, lists.eye);
}

void CCharaMngForCli::QueueGolems(const CharaPassLists& lists) {
    bool keep = false;
    const float scale = GolemScaleOfSetting(GetClientSettings().block.GlmRenderType, &keep);
    for (auto& [id, base] : Map(kGolems)) {
        auto* golem = dynamic_cast<CClientBaseChara*>(base.get());
        if (golem == nullptr) continue;
        if ((hiddenKindMask_ & kHideGolems) != 0) {
            golem->UpdateShowState(false);
            continue;
        }
        if (!PassReady(*golem)) continue;
        if (!keep) golem->StartScaleChange(scale, 0);
        QueuePassedChara(*golem, lists, kFineThreshold, id == GetHoverTargetId());
    }
}

void CCharaMngForCli::QueuePets(const CharaPassLists& lists) {
    const int32_t ownPet = myPlayer_ != nullptr ? myPlayer_->GetPetId() : -1;
    for (auto& [id, base] : Map(kPets)) {
        auto* pet = dynamic_cast<CClientBaseChara*>(base.get());
        if (pet == nullptr || !PassReady(*pet)) continue;
        const bool own = ownPet > 0 && id == ownPet;
        if ((hiddenKindMask_ & (own ? kHideOwnPet : kHideOtherPets)) != 0) {
            pet->UpdateShowState(false);
            continue;
        }
        QueuePassedChara(*pet, lists, kFineThreshold, id == GetHoverTargetId());
    }
}

void CCharaMngForCli::QueueMonsters(const CharaPassLists& lists) {
    for (auto& [id, base] : Map(kMonsters)) {
        auto* monster = dynamic_cast<CClientBaseChara*>(base.get());
        if (monster == nullptr || !PassReady(*monster)) continue;
        if ((hiddenKindMask_ & kHideMonsters) != 0) {
            monster->UpdateShowState(false);
            continue;
        }
        QueuePassedChara(*monster, lists, kThreshold, id == GetHoverTargetId());
    }
}

void CCharaMngForCli::QueueNpcs(const CharaPassLists& lists) {
    for (auto& [id, base] : Map(kNpcs)) {
        auto* npc = dynamic_cast<CClientBaseChara*>(base.get());
        if (npc == nullptr || !PassReady(*npc)) continue;
        if ((hiddenKindMask_ & kHideNpcs) != 0) {
            npc->UpdateShowState(false);
            continue;
        }
        if (npc->GetModel()->CollisionBoxCount() == 0) continue;
        ApplyPassMaterials(*npc, id == GetHoverTargetId());
        if (npc->GetAlpha() < 0.001f) continue;
        const auto* own = dynamic_cast<const CNPC*>(npc);
        const bool seeThrough = npc->GetAlpha() < kThreshold || (own != nullptr && own->GetMaxAlpha() < kThreshold);
        npc->AddToDrawList(seeThrough ? lists.translucent : lists.opaque, lists.eye);
    }
}

void CCharaMngForCli::QueueCombatNpcs(const CharaPassLists& lists) {
    const int32_t mapKind = GetMapKind(GetCurrentMapId());
    const bool protectStage = mapKind == kProtectStageMapKind;
    for (auto& [id, base] : Map(kCombatNpcs)) {
        auto* npc = dynamic_cast<CCombatNPC*>(base.get());
        if (npc == nullptr || !PassReady(*npc)) continue;
        if ((hiddenKindMask_ & kHideCombatNpcs) != 0) {
            npc->UpdateShowState(false);
            continue;
        }
        if (!protectStage || npc->GetSide() == 1) {
            QueuePassedChara(*npc, lists, kThreshold, id == GetHoverTargetId());
            continue;
        }
        // The stage's enemies darken with their hit points; the guarded one keeps its colour.
        if (id == guardedCombatNpcId_) {
            npc->RestoreMaterial(kLayerDiffuse);
        } else {
            const int64_t maximum = npc->GetMaxHitPoints();
            const double ratio = maximum > 0 ? static_cast<double>(npc->GetHitPoints()) / static_cast<double>(maximum) : 0.0;
            const float shade = 0.5f * static_cast<float>(std::clamp(ratio, 0.0, 1.0));
            Material m{};
            m.diffuse = {shade, shade, shade, 1.0f};
            npc->SetMaterial(m, kLayerDiffuse);
        }
        const CStatusAmbCtrl& status = npc->AmbientColours();
        if (status.GetCurrentIndex() >= 0) npc->SetMaterial(StatusMaterial(status.GetCurrentColour()), kLayerAmbient);
        else npc->RestoreMaterial(kLayerAmbient);
        if (npc->GetAlpha() < 0.001f) continue;
        npc->AddToDrawList(npc->GetAlpha() < kThreshold ? lists.translucent : lists.opaque, lists.eye);
    }
    CCombatNPC& embedded = *embeddedCombatNpc_;
    if (!embedded.IsLive()) {
        embedded.UpdateShowState(false);
    } else if (protectStage && GetActionMode() == kModeSkillGround) {
        embedded.AddToDrawList(lists.translucent, lists.eye);
    }
}

void CCharaMngForCli::QueueSoulCharas(const CharaPassLists& lists) {
    for (auto& [id, base] : Map(kSoulCharas)) {
        auto* soul = dynamic_cast<CClientBaseChara*>(base.get());
        if (soul == nullptr || !PassReady(*soul)) continue;
        if ((hiddenKindMask_ & kHideOwn) != 0) {
            soul->UpdateShowState(false);
            continue;
        }
        QueuePassedChara(*soul, lists, kThreshold, id == GetHoverTargetId());
    }
}

void CCharaMngForCli::QueueTranceCharas(const CharaPassLists& lists) {
    const int32_t setting = GetClientSettings().block.OptionValues[kOptionPartnerTrance];
    for (auto& [id, base] : Map(kTranceCharas)) {
        auto* trance = dynamic_cast<CTranceChara*>(base.get());
        if (trance == nullptr || !PassReady(*trance)) continue;
        const bool ownOwner = myPlayerId_ >= 0 && trance->GetOwnerId() == myPlayerId_;
        const bool hidden = (ownOwner && (hiddenKindMask_ & kHideOwnPet) != 0) ||
                            (hiddenKindMask_ & kHideOtherPets) != 0 || setting == 1 || (setting == 2 && !ownOwner);
        if (hidden) {
            trance->UpdateShowState(false);
            continue;
        }
        QueuePassedChara(*trance, lists, kThreshold, id == GetHoverTargetId());
    }
}

void CCharaMngForCli::QueueOtherPlayers(const CharaPassLists& lists) {
    for (auto& [id, base] : Map(kPlayers)) {
        if (id == myPlayerId_) continue;
        auto* player = dynamic_cast<CClientBaseChara*>(base.get());
        if (player == nullptr || !PassReady(*player)) continue;
        if ((hiddenKindMask_ & kHideOthers) != 0 || !player->IsSeatSelectable()) {
            player->UpdateShowState(false);
            continue;
        }
        if (player->IsSeatedOnCharacter() && !player->OnHostRidePetSeat() &&
            !SeatHostTakesRiders(FindClientChara(player->GetSeatHostId())))
            continue;
        if (player->IsHiddenByState()) continue;
        ApplyPassMaterials(*player, id == GetHoverTargetId());
        if (Shrunk(*player)) {
            player->SetModelScale(kShrunkScale);
            player->AddToDrawList(lists.translucent, lists.eye);
        } else if (player->GetAlpha() >= 0.001f) {
            player->AddToDrawList(player->GetAlpha() < kThreshold ? lists.translucent : lists.opaque, lists.eye);
        }
    }
}

void CCharaMngForCli::QueueMyPlayer(const CharaPassLists& lists) {
    CMyPlayerChara* me = myPlayer_;
    if (me == nullptr) return;
    if ((hiddenKindMask_ & kHideOwn) != 0 || !me->IsSeatSelectable()) {
        me->UpdateShowState(false);
        return;
    }
    if (!me->IsDrawReady()) return;
    ApplyPassMaterials(*me, me->GetObjectIdSigned() == GetHoverTargetId());
    auto byThreshold = [&] {
        if (me->GetAlpha() >= 0.001f) me->AddToDrawList(me->GetAlpha() < kThreshold ? lists.translucent : lists.opaque, lists.eye);
    };
    if (me->IsSeatedOnCharacter() || me->IsOwnSeatHost()) {
        if (me->IsOwnSeatHost()) {
            me->SetModelScale(kShrunkScale);
            me->AddToDrawList(lists.translucent, lists.eye);
        } else if (me->OnHostRidePetSeat() || me->OnHostSeatBone()) {
            byThreshold();
        }
        return;
    }
    if (me->IsHiddenByState()) return;
    if (Shrunk(*me)) {
        me->SetModelScale(kShrunkScale);
        me->AddToDrawList(lists.translucent, lists.eye);
        return;
    }
    byThreshold();
}
