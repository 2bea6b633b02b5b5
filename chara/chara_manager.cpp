#include "chara/chara_manager.h"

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
