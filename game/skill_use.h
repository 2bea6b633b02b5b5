#pragma once
// Skill and item use in two steps: the start checks the rules and picks how
// the target is chosen (at once, or a target-choosing action mode with the
// icon on the cursor); the second step, on a target click or on arrival
// next to the target, tests range and line of sight and sends the use, or
// walks closer first with the use reserved.
#include <cstdint>

bool TryUseSkill(int32_t skillId, int32_t level);
bool UseSkillOnCharacter(int32_t targetId);
bool UseSkillOnGround(int32_t cellX, int32_t cellY);
// 0 when nothing started, 1 when the use was sent or a target mode began.
int32_t StartItemUse(int32_t serial);
bool UseItemOnCharacter(int32_t targetId);
bool UseItemOnGround(int32_t cellX, int32_t cellY);
// The hover range: while a skill or a skill item is aimed, its area around
// the character (action mode 1) or the ground cell (modes 2, 4 and 6) under
// the cursor is marked on the navigation mesh when that lies within range.
// An area of type 2 (a square from the target toward higher cells) is
// centred on the target first.
void ShowHoverRangeOnCharacter(int32_t id);
void ShowHoverRangeOnGround(int32_t cellX, int32_t cellY);
constexpr uint32_t kHoverRangeCharaColour = 0x800040C0u;
constexpr uint32_t kHoverRangeGroundColour = 0x40C00040u;

// The own player's skill variant for its weapon and learned skills.
int32_t ResolveSkillVariant(int32_t skillId);

// Opens the another-world book at the entry a piece item (kind 53) belongs
// to; false when the item is no piece or the book cannot open now, and the
// item is then used the ordinary way. The another-world windows install it.
// Defined here so that the windows' library reaches it whatever the link order.
using TalewindPieceOpener = bool (*)(int32_t itemId);
inline TalewindPieceOpener& TalewindPieceOpenerHook() {
    static TalewindPieceOpener opener = nullptr;
    return opener;
}
inline void SetTalewindPieceOpener(TalewindPieceOpener opener) { TalewindPieceOpenerHook() = opener; }
