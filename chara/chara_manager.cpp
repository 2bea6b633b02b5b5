#include "chara/chara_manager.h"

namespace {
CCharacter* g_myPlayer = nullptr;
}  // namespace

CCharacter* CCharaMngForCli::GetMyPlayer() { return g_myPlayer; }
void CCharaMngForCli::SetMyPlayer(CCharacter* player) { g_myPlayer = player; }

// Without characters on the field there is nothing to prepare or finish.
void CharaMngPreDraw() {}
void CharaMngPostDraw() {}
