/*
 * Fills a set of callbacks with which the log lines look up a speaker's kind flags, partner status
 * and name. The two lookups here fetch the character manager on each call and answer false or an
 * empty name without one.
 */
#include "chara/log_speaker_queries.h"

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_relations.h"
#include "services/log/log_speakers.h"

namespace {

constexpr int32_t kPartnerKindCode = 23;

// The own player character must exist too, not just a matching owner id.
bool IsOwnPartner(int32_t id) {
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    const auto* pet = manager ? dynamic_cast<const CPet*>(manager->FindPet(id)) : nullptr;
    return pet && manager->GetMyPlayerChara() && pet->GetOwnerId() == manager->GetMyPlayerId() &&
           pet->GetPetKind() == kPartnerKindCode;
}

std::u16string SpeakerName(int32_t id) {
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    const CCharacter* chara = manager ? manager->FindChara(id) : nullptr;
    return chara ? chara->GetName() : std::u16string();
}

}  // namespace

void InstallLogSpeakerQueries() {
    LogSpeakerQueries queries;
    queries.kindFlags = GetObjectKindFlags;
    queries.isOwnPartner = IsOwnPartner;
    queries.name = SpeakerName;
    SetLogSpeakerQueries(queries);
}
