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

inline void CopyOwnLookValues(const MyPlayerLook& look, CharaBaseInfo& info) {
    info.race = look.a;
    info.sex = look.c;
    info.face = look.d;
    info.hairStyle = look.e;
    info.hairColour = static_cast<int8_t>(look.f);
    info.secondHairStyle = look.g;
    info.secondHairColour = look.h;
}
