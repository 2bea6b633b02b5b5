#pragma once
// Small shared operations of the in-game client: code pages by language,
// text-colour flags, the player's option flags, weapon classes and a seconds
// splitter. The render ranges, the mouse cursor kind and the screen point are
// field/ingame_view.h; the own weapon class and the channel test
// chara/own_player_checks.h; the amount colours ui/framework/text_color_table.h.
#include <cstdint>

// 932, 949, 874, 950, 950 for indexes 0..4; -1 otherwise.
int32_t GetCodePageByIndex(int32_t index);

// 0 for one of the standard text colours, else 8 (the flag for other colours).
int32_t TextFlagsForColor(uint32_t argb);
// 8 for pure red 0xffff0000, else as TextFlagsForColor.
int32_t TextFlagsForRed(uint32_t argb);
// 8 for the white colour constant, else 0.
int32_t TextFlagsForWhite(uint32_t argb);

// The option flags word the game server keeps for the player (bit 0x800
// blocks friend log-in notices).
uint32_t GetPlayerOptionFlags();
void SetPlayerOptionFlags(uint32_t flags);

// The weapon class code of a weapon type (0xa00..0xa04, 0 for none).
// bowFlagItem: slot 14 holds an item whose master record has flag 0x10
// (types 2, 6, 7 and 8 then give 0xa03). The own player's is
// GetOwnWeaponClass (chara/own_player_checks.h).
int32_t WeaponClassOfType(int32_t weaponType, bool bowFlagItem);

struct Dhms {
    int32_t days, hours, minutes, seconds;
};
Dhms SecondsToDHMS(uint32_t seconds);

namespace vanta {
class CCtrl;
}
// Gives a created control the text flag of its text colour: flag 8 (drawn
// with the half shadow) on for a colour outside the standard ones, off for a
// standard one; its other flags stay. Returns TextFlagsForColor of the
// colour, 0 for a control that is not created.
int32_t ApplyTextFlagsForColor(vanta::CCtrl* control);
