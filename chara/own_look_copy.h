#pragma once
// The own player's look values A and C..H (look value B and the rest of
// the base information stay) onto another character's base information, as
// the mirror looks and the window characters take them.
#include "chara/my_player.h"

inline void CopyOwnLookValues(const MyPlayerLook& look, CharaBaseInfo& info) {
    info.race = look.a;
    info.sex = look.c;
    info.face = look.d;
    info.hairStyle = look.e;
    info.hairColour = static_cast<int8_t>(look.f);
    info.secondHairStyle = look.g;
    info.secondHairColour = look.h;
}
