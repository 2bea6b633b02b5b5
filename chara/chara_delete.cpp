// The character manager's deletions: one character at a time through a job
// of the job manager (a record that shows the character again before the job
// runs cancels it), the immediate ones, and whole kinds at once.
#include <algorithm>

#include "chara/chara_info_hook.h"
#include "chara/pet_place_hook.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "core/thread/job_manager.h"
#include "core/thread/lock_manager.h"
#include "effect/effect_manager.h"
#include "field/ground_attribute.h"
#include "ui/framework/window_actions.h"

namespace {

constexpr int32_t kOwnPetLeavesEffect = 8014;

// What every job of a field character does before Release: its queued
// attack and skill results flushed, its active flag cleared and its own
// effects stopped.
void Deactivate(CClientBaseChara& chara) {
    chara.OnHitEvent(0.0f, true);
    chara.SetLive(false);
    // Mark effects belong to characters derived from CTableChara; for others the cast gives null
    // and nothing is stopped.
    if (auto* table = dynamic_cast<CTableChara*>(&chara)) table->StopMarkEffect();
}

// Players pass their character id as well; the other kinds leave it at -1.
void CloseInfoWindows(int32_t objectId, int32_t charaId = -1) {
    if (CharaInfoCloseHook()) CharaInfoCloseHook()(objectId, charaId);
}

}  // namespace

// The monster and combat NPC deletions ask this so as not to close the information window when the
// id is that of the own player's pet.
bool CCharaMngForCli::IsOwnPetId(int32_t id) const { return myPlayer_ != nullptr && myPlayer_->GetPetId() == id; }

// hover_ holds plain pointers that own nothing, so a character has to be taken out before it is
// destroyed. Only addresses are compared, so this also works after Release.
void CCharaMngForCli::NullHoverPick(const CCharacter* chara) {
    for (CCharacter*& entry : hover_)
        if (entry == chara) entry = nullptr;
}

// Finds the character twice, now and when the job runs. The job carries the id and not a pointer,
// because the character may have been erased in between; it then does nothing. Both times the type
// has to be T. The steps are copied into the job, so they must not refer to the caller's local
// variables.
template <typename T, typename Steps>
void CCharaMngForCli::PostDeletionJob(MapIndex index, int32_t id, const char* name, Steps steps) {
    CCharacter* found = nullptr;
    if (!FindCharaInMap(Map(index), id, &found) || dynamic_cast<T*>(found) == nullptr) return;
    auto work = [this, index, id, steps](int32_t) {
        CCharacter* again = nullptr;
        if (!FindCharaInMap(Map(index), id, &again)) return;
        T* chara = dynamic_cast<T*>(again);
        if (chara == nullptr) return;
        steps(*chara);
        // Out of the map first, then destroyed (its destructor drops what
        // is still queued for it).
        std::unique_ptr<CCharacter> doomed = std::move(Map(index)[id]);
        Map(index).erase(id);
        doomed.reset();
    };
    // Comes before posting, as found may already be destroyed once the job has run.
    found->NoteJobPosted();
    // If the job is not accepted, the deletion runs right here. Callers therefore have to finish
    // with their own pointer to the character before this call.
    if (!PostJob(work, JobManager::JOB_TYPE_CHARA, found, true, name)) work(-1);
}

template <typename Steps>
void CCharaMngForCli::DeleteWholeMap(MapIndex index, Steps steps) {
    {
        // Held while the steps run and given up before the map is emptied. The steps must not add
        // to or erase from this same map, which is being walked.
        ScopedContainerLock lock;
        for (auto& [id, chara] : Map(index))
            if (auto* client = dynamic_cast<CClientBaseChara*>(chara.get())) steps(id, *client);
    }
    for (auto& [id, chara] : Map(index)) NullHoverPick(chara.get());
    // With -1 no entry is kept; DeleteAllOtherPlayers passes the own player's id here instead.
    EraseFrom(Map(index), -1);
}

// ---- one character ----

void CCharaMngForCli::DeleteOtherPlayerData(int32_t id) {
    if (id == myPlayerId_) return;
    PostDeletionJob<CPlayer>(kPlayers, id, "DeleteOtherPlayerData", [this, id](CPlayer& player) {
        Deactivate(player);
        // The ride pet id and the character id are both read before Release lets the player go.
        ReleaseRidePetOf(&player);
        CloseInfoWindows(id, player.GetCharaId());
        NullHoverPick(&player);
        player.Release();
    });
}

void CCharaMngForCli::DeleteMonsterData(int32_t id) {
    PostDeletionJob<CMonster>(kMonsters, id, "DeleteMonsterData", [this, id](CMonster& monster) {
        Deactivate(monster);
        ReleaseRidePetOf(&monster);
        monster.Release();
        if (!IsOwnPetId(id)) CloseInfoWindows(id);
        NullHoverPick(&monster);
    });
}

// With a keep other than 0, the owner's pet id, the pet's information window and its picture in
// the pet place stay, although the character itself is deleted.
void CCharaMngForCli::DeletePetData(int32_t id, int32_t keep) {
    CCharacter* found = nullptr;
    if (!FindCharaInMap(Map(kPets), id, &found)) return;
    auto* pet = dynamic_cast<CPet*>(found);
    if (pet == nullptr) return;
    // Done at once and not in the job, so the owner does not name a pet that is only waiting to be
    // deleted.
    if (keep == 0) {
        if (auto* owner = dynamic_cast<CClientBaseChara*>(FindByIdAndMask(pet->GetOwnerId(), kKindAll)))
            owner->SetPetId(0);
    }
    PostDeletionJob<CPet>(kPets, id, "DeletePetData", [this, id, keep](CPet& doomed) {
        // Comes first, while the pet still has the position and kind that the leaving effect
        // needs.
        OwnPetLeaves(doomed, keep);
        Deactivate(doomed);
        ReleaseRidePetOf(&doomed);
        if (keep == 0) CloseInfoWindows(id);
        NullHoverPick(&doomed);
        doomed.Release();
    });
}

// The own pet going: effect 8014 where it stood (not for pets of kind 17),
// and a pet of kind 14 that is not kept takes its picture out of the
// equipment window's pet place.
void CCharaMngForCli::OwnPetLeaves(CPet& pet, int32_t keep) {
    // Goes by the pet's owner id. The own player's pet id would not do, because DeletePetData may
    // have set it to 0 before the job runs.
    if (myPlayer_ == nullptr || pet.GetOwnerId() != myPlayerId_) return;
    if (pet.GetPetKind() != 17) {
        const Vector3 at = pet.GetPosition();
        CEffectManager::Instance().PlayEffect(kOwnPetLeavesEffect, &at, -1.0f, true, nullptr);
    }
    if (pet.GetPetKind() == kPetPlacePetKind && keep == 0 && PetPlacePictureHook()) {
        PetPlacePictureHook()(false);
    }
}

void CCharaMngForCli::DeleteGolemData(int32_t id) {
    PostDeletionJob<CGolem>(kGolems, id, "DeleteGolemData", [this, id](CGolem& golem) {
        Deactivate(golem);
        CloseInfoWindows(id);
        NullHoverPick(&golem);
        golem.Release();
    });
}

void CCharaMngForCli::DeleteNPCFromSvrOrder(int32_t id) {
    CCharacter* found = nullptr;
    if (!FindCharaInMap(Map(kNpcs), id, &found)) return;
    auto* npc = dynamic_cast<CNPC*>(found);
    if (npc == nullptr) return;
    // The field's entries go right away, from the cell noted when the NPC was shown, while the
    // character itself waits for the job.
    if (GroundCell* cell = CGroundAttribute::Current().GetCell(npc->GetRegisteredCellX(), npc->GetRegisteredCellY()))
        cell->npcIds.erase(static_cast<uint32_t>(id));
    CGroundAttribute::Current().RemoveFromLayer(static_cast<uint32_t>(id), kLayerNpc);
    // The open minimap drops the NPC's mark.
    RunWindowAction("ReloadMiniMapIfOpen");
    PostDeletionJob<CNPC>(kNpcs, id, "DeleteNPCFromSvrOrder", [this, id](CNPC& doomed) {
        doomed.Release();
        CloseInfoWindows(id);
        NullHoverPick(&doomed);
    });
}

void CCharaMngForCli::DeleteRidePetData(int32_t id) {
    // Ids of ride pets are 300000 plus their slot, so 300002 leads to slot 2 below. Ids outside
    // this range are ignored.
    if (id < 300000 || id > 309999) return;
    CCharacter* found = nullptr;
    if (!FindCharaInMap(Map(kRidePets), id, &found)) return;
    auto* pet = dynamic_cast<CPet*>(found);
    if (pet == nullptr) return;
    if (auto* rider = dynamic_cast<CClientBaseChara*>(FindByIdAndMask(pet->GetOwnerId(), kKindAll))) {
        // The passengers on the ride pet's seats go with it, out of sight.
        for (int32_t i = 0; i < 4; ++i) {
            // An empty seat finds no character. One carried by the rider but not sitting on a seat
            // of the ride pet is left alone.
            CClientBaseChara* passenger = FindClientChara(rider->GetCarriedId(i));
            if (passenger == nullptr || !passenger->OnHostRidePetSeat()) continue;
            passenger->GetModel()->Detach();
            HideChara(passenger);
        }
        // Cleared before the job is posted, so ReleaseRidePetOf on this rider does not ask for the
        // same pet again.
        rider->SetRidePetId(0);
        rider->GetModel()->Detach();
    }
    const int32_t slot = id - 300000;
    PostDeletionJob<CPet>(kRidePets, id, "DeleteRidePetData", [this, slot](CPet& doomed) {
        Deactivate(doomed);
        // Given back in the job and not earlier. Otherwise CreateRidePet could hand out the same
        // id while the old pet is still in the map.
        ridePetSlots_[static_cast<size_t>(slot)] = 0;
        NullHoverPick(&doomed);
        doomed.Release();
    });
}

void CCharaMngForCli::DeleteSoulCharaData(int32_t id) {
    PostDeletionJob<CClientBaseChara>(kSoulCharas, id, "DeleteSoulCharaData", [this](CClientBaseChara& doomed) {
        Deactivate(doomed);
        ReleaseRidePetOf(&doomed);
        doomed.Release();
        NullHoverPick(&doomed);
    });
}

void CCharaMngForCli::DeleteTranceCharaData(int32_t id) {
    PostDeletionJob<CClientBaseChara>(kTranceCharas, id, "DeleteTranceCharaData", [this](CClientBaseChara& doomed) {
        Deactivate(doomed);
        ReleaseRidePetOf(&doomed);
        doomed.Release();
        NullHoverPick(&doomed);
    });
}

// Deletes at once, without a job. The steps up to the hover pick run under the lock; found is not
// touched after that, and the base class then removes the entry by id.
void CCharaMngForCli::DeleteCombatNpc(int32_t id) {
    CCharacter* found = nullptr;
    {
        ScopedContainerLock lock;
        if (!FindCharaInMap(Map(kCombatNpcs), id, &found)) return;
        if (auto* npc = dynamic_cast<CClientBaseChara*>(found)) {
            Deactivate(*npc);
            ReleaseRidePetOf(npc);
        }
        found->Release();
        NullHoverPick(found);
    }
    if (!IsOwnPetId(id)) CloseInfoWindows(id);
    CCharacterManager::DeleteById(id, kKindCombatNpcs);
}

// The furniture stays in the map and is only made inactive and no longer findable, so it can be
// shown again later. Effects are removed before InitState, which would forget them.
void CCharaMngForCli::HideFurniture(int32_t id) {
    {
        ScopedContainerLock lock;
        if (CFurniture* furniture = FurnitureInMap(id)) {
            furniture->OnHitEvent(0.0f, true);
            furniture->SetLive(false);
            furniture->SetFindableWhileInactive(false);
            furniture->RemoveAllEffects();
            furniture->InitState();
        }
    }
    CloseInfoWindows(id);
    RefreshFurnitureList();
}

void CCharaMngForCli::HideFurnitureOfItem(int32_t itemId) {
    // The ids are collected under the lock, and their windows are closed after it is released.
    std::vector<int32_t> hidden;
    {
        ScopedContainerLock lock;
        for (auto& [id, chara] : Map(kFurniture)) {
            auto* furniture = dynamic_cast<CFurniture*>(chara.get());
            if (furniture == nullptr || furniture->GetValues().itemId != itemId) continue;
            furniture->OnHitEvent(0.0f, true);
            furniture->SetLive(false);
            furniture->RemoveAllEffects();
            // Reset only when a piece of this item was found; otherwise the remembered item stays.
            castleMemory_.itemId = 0;
            hidden.push_back(id);
        }
    }
    for (int32_t id : hidden) CloseInfoWindows(id);
    RefreshFurnitureList();
}

void CCharaMngForCli::ReleaseRidePetOf(CClientBaseChara* chara) {
    // While releasing_ is set, no ride pet is deleted from here. An id of 0 or below means that
    // the character has none.
    if (releasing_ || chara == nullptr) return;
    const int32_t ridePet = chara->GetRidePetId();
    if (ridePet > 0) DeleteRidePetData(ridePet);
}

// ---- whole kinds ----

void CCharaMngForCli::DeleteAllMonsters() {
    DeleteWholeMap(kMonsters, [this](int32_t, CClientBaseChara& chara) {
        // This changes the ride pet map and not the one being walked, so the loop stays valid even
        // if the deletion runs at once.
        ReleaseRidePetOf(&chara);
        chara.Release();
    });
}

void CCharaMngForCli::DeleteAllNpcs() {
    // The map is empty by the time the windows are closed, so the ids have to be noted beforehand.
    std::vector<int32_t> ids;
    DeleteWholeMap(kNpcs, [&ids](int32_t id, CClientBaseChara& chara) {
        chara.Release();
        ids.push_back(id);
    });
    for (int32_t id : ids) CloseInfoWindows(id);
}

// Does not go through DeleteWholeMap, because the own player lives in the same map and has to
// stay, untouched by Release and the hover pick.
void CCharaMngForCli::DeleteAllOtherPlayers() {
    {
        ScopedContainerLock lock;
        for (auto& [id, chara] : Map(kPlayers))
            if (id != myPlayerId_) chara->Release();
    }
    for (auto& [id, chara] : Map(kPlayers))
        if (id != myPlayerId_) NullHoverPick(chara.get());
    EraseFrom(Map(kPlayers), myPlayerId_);
}

void CCharaMngForCli::DeleteAllPets() {
    DeleteWholeMap(kPets, [this](int32_t, CClientBaseChara& chara) {
        ReleaseRidePetOf(&chara);
        chara.Release();
    });
}

void CCharaMngForCli::DeleteAllGolems() {
    DeleteWholeMap(kGolems, [](int32_t, CClientBaseChara& chara) { chara.Release(); });
}

void CCharaMngForCli::DeleteAllFurniture() {
    DeleteWholeMap(kFurniture, [](int32_t, CClientBaseChara& chara) { chara.Release(); });
    // Comes after the map is emptied, so the list is built without the deleted pieces.
    RefreshFurnitureList();
}

void CCharaMngForCli::DeleteAllCombatNpcs() {
    DeleteWholeMap(kCombatNpcs, [this](int32_t, CClientBaseChara& chara) {
        ReleaseRidePetOf(&chara);
        chara.Release();
    });
}

void CCharaMngForCli::DeleteAllSoulCharas() {
    DeleteWholeMap(kSoulCharas, [this](int32_t, CClientBaseChara& chara) {
        ReleaseRidePetOf(&chara);
        chara.Release();
    });
}

void CCharaMngForCli::DeleteAllTranceCharas() {
    DeleteWholeMap(kTranceCharas, [this](int32_t, CClientBaseChara& chara) {
        ReleaseRidePetOf(&chara);
        chara.Release();
    });
}

void CCharaMngForCli::DeleteAllRidePets(bool all) {
    // Erasing inside the loop would break the walk through the map, so the ids are noted and the
    // entries removed afterwards.
    std::vector<int32_t> doomed;
    {
        ScopedContainerLock lock;
        for (auto& [id, chara] : Map(kRidePets)) {
            auto* pet = dynamic_cast<CPet*>(chara.get());
            if (pet == nullptr) continue;
            auto* rider = dynamic_cast<CClientBaseChara*>(FindByIdAndMask(pet->GetOwnerId(), kKindAll));
            // Without all, the own player keeps the ride pet. Pets whose rider is not found go in
            // both cases.
            if (!all && rider != nullptr && rider == myPlayer_) continue;
            if (rider != nullptr) {
                // With every ride pet going, the passengers on its seats
                // stand again where they are.
                if (all && rider->RidePetHasSeats()) {
                    for (int32_t i = 0; i < 4; ++i) {
                        CClientBaseChara* passenger = FindClientChara(rider->GetCarriedId(i));
                        if (passenger != nullptr && passenger->OnHostRidePetSeat()) ShowCharaAgain(passenger);
                    }
                }
                rider->SetRidePetId(0);
                rider->GetModel()->Detach();
            }
            pet->Release();
            doomed.push_back(id);
        }
    }
    for (int32_t id : doomed) {
        CCharacter* found = nullptr;
        if (FindCharaInMap(Map(kRidePets), id, &found)) NullHoverPick(found);
        CCharacterManager::DeleteById(id, kKindRidePets);
        // No job is involved here, so the slot is free as soon as the entry is gone. A job still
        // waiting for this id finds nothing and ends.
        if (id >= 300000 && id < 300000 + kRidePetSlots) ridePetSlots_[static_cast<size_t>(id - 300000)] = 0;
    }
}
