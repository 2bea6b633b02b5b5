#pragma once
// The own player's look values A and C..H (look value B and the rest of
// the base information stay) onto another character's base information, as
// the mirror looks and the window characters take them.
#include <array>
#include <cstdint>

#include "chara/my_player.h"

// The pictures of the own equipment places 6..19 as a figure wears them (each
// place's look item when it has one, else its item).
std::array<uint32_t, kEquipSlots> OwnEquipmentPictures();

// The own player's mirror on another character: look values A and C..H,
// the three trailing look bytes, both hands' weapon motion tables, the
// pictures of equipment places 6..19, then the parts rebuilt and the aura
// and picture effects refreshed.
class CClientBaseChara;
void WearOwnMirror(const CMyPlayerChara& own, CClientBaseChara& chara);

inline void CopyOwnLookValues(const MyPlayerLook& look, CharaBaseInfo& info) {
    info.race = look.a;
    info.sex = look.c;
    info.face = look.d;
    info.hairStyle = look.e;
    info.hairColour = static_cast<int8_t>(look.f);
    info.secondHairStyle = look.g;
    info.secondHairColour = look.h;
}
