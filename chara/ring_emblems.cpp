// The ring emblems settled for the name plates, kept apart from the manager
// so that the lobby code reaches them without the character classes.
#include <map>

#include "chara/chara_manager.h"
#include "chara/ring_emblem_cache.h"

namespace {
std::map<uint32_t, uint32_t>& SettledEmblems() {
    static std::map<uint32_t, uint32_t> emblems;
    return emblems;
}
}  // namespace

void CCharaMngForCli::SetRingEmblem(uint32_t ring_id, uint32_t version) { SettledEmblems()[ring_id] = version; }

std::optional<uint32_t> CCharaMngForCli::RingEmblemVersion(uint32_t ring_id) {
    const auto it = SettledEmblems().find(ring_id);
    if (it == SettledEmblems().end()) return std::nullopt;
    return it->second;
}

void CCharaMngForCli::ClearRingEmblems() { SettledEmblems().clear(); }

void ReleaseRingEmblem(uint32_t ring_id) { SettledEmblems().erase(ring_id); }
