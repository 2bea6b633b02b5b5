#pragma once
// The field character pass, kind by kind: which characters of the manager's
// maps are queued, tinted by the hover highlight, their status colour and the
// partner-protect stage's hit-point shade, into the opaque or the
// translucent list; and the hover highlight's pulse.
#include <cstdint>

#include "core/math/vector_types.h"
#include "platform/gfx/direct3d.h"

class CCharacter;
class CCharaMngForCli;
class dxModelDrawList;

struct CharaPassLists {
    dxModelDrawList& opaque;
    dxModelDrawList& translucent;
    Vector3 eye;
};

// The collectors in their order: ride pets, furniture (pass 0), golems, pets,
// monsters, NPCs, combat NPCs, soul and trance characters, other players,
// the own player.
void QueueFieldCharacters(CCharaMngForCli& manager, const CharaPassLists& lists);
// The furniture of one draw pass (0 or 1); after pass 0 the furniture being
// placed, see-through.
void QueueFieldFurniture(CCharaMngForCli& manager, const CharaPassLists& lists, int32_t pass);

// The hover highlight: its brightness rises and falls (three units a second)
// while one character stays the manager's hover target; without a target it
// starts over, and a new target is only taken on its first frame.
struct CharaHoverPulse {
    int32_t targetId = 0;
    float pulse = 0.0f;
    int8_t direction = 0;
    float speed = 0.0f;
};
CharaHoverPulse& GetCharaHoverPulse();
void UpdateCharaHoverPulse(const CCharaMngForCli& manager, float seconds);

// Writes the material into every mesh of the character's body and part
// models, at every level of detail: layer 1 the diffuse colour, 2 the
// ambient colour, -1 all of it. The loaded values are kept on the first
// write; RestoreCharaMaterial puts the same layers of them back.
void SetCharaMaterial(CCharacter& chara, const platform::gfx::Material& material, int32_t layer);
void RestoreCharaMaterial(CCharacter& chara, int32_t layer);
