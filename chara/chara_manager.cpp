#include "chara/chara_manager.h"

#include <map>

namespace {
CCharacter* g_myPlayer = nullptr;
}  // namespace

CCharacter* CCharaMngForCli::GetMyPlayer() { return g_myPlayer; }
void CCharaMngForCli::SetMyPlayer(CCharacter* player) { g_myPlayer = player; }

// Without characters on the field there is nothing to prepare or finish.
void CharaMngPreDraw() {}
void CharaMngPostDraw() {}

namespace {
bool g_charaLoadingAllowed = true;
}  // namespace

// The loader thread comes with the character subsystem; until then stopping
// has no thread to wait for.
void CCharaLoadManager::StopAndWait() { g_charaLoadingAllowed = false; }
void CCharaLoadManager::AllowLoading() { g_charaLoadingAllowed = true; }
bool CCharaLoadManager::IsLoadingAllowed() { return g_charaLoadingAllowed; }

// Character models join these passes with the character loader; until then
// there is nothing to draw.
void DrawCharacters() {}
void DrawCharactersTranslucent() {}
void DrawCharactersPass(int32_t) {}
void DrawNamePlates() {}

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
