#pragma once
// Small shared operations of the in-game client: code pages by language,
// text-colour flags, the player's option flags, the own weapon class, a
// seconds splitter, render ranges, amount colours and the channel test.
#include <cstdint>

// 932, 949, 874, 950, 950 for indexes 0..4; -1 otherwise.
int32_t GetCodePageByIndex(int32_t index);

// 0 for one of the standard text colours, else 8 (the flag for other colours).
int32_t TextFlagsForColor(uint32_t argb);
// 8 for pure red 0xffff0000, else as TextFlagsForColor.
int32_t TextFlagsForRed(uint32_t argb);
// 8 for the white colour constant, else 0.
int32_t TextFlagsForWhite(uint32_t argb);

// Asks the mouse cursor for a cursor kind once the cursor is set up.
void SetMouseCursorKind(int32_t kind);

// The option flags word the game server keeps for the player (bit 0x800
// blocks friend log-in notices).
uint32_t GetPlayerOptionFlags();
void SetPlayerOptionFlags(uint32_t flags);

// The own player's weapon class code (0xa00..0xa04, 0 for none); -1 without
// an own player. bowFlagItem: slot 14 holds an item whose master record has
// flag 0x10 (types 2, 6, 7 and 8 then give 0xa03).
int32_t WeaponClassOfType(int32_t weaponType, bool bowFlagItem);
int32_t GetOwnWeaponClass();

struct Dhms {
    int32_t days, hours, minutes, seconds;
};
Dhms SecondsToDHMS(uint32_t seconds);

// Render ranges: 0 characters, 1 shadows, 2 map objects; stored values are
// at least 1. Kinds 0 and 2 give 128 in camera modes 14 and 24; any other
// kind gives 120.
int32_t GetRenderRange(int32_t kind);
void SetRenderRange(int32_t kind, int32_t value);
int32_t GetEffectRenderRange();

// The colour that shows an amount's size (ten steps by powers of ten).
uint32_t GetAmountColor(int64_t amount);

// 0 for accounts of channel type 3, or of type 2 while the own player's
// partner-portal flag is 1 (only with an own player); 1 otherwise.
int32_t IsChannelFeatureAllowed();

struct Vector3;
// A world point on the screen through the main camera: x and y in pixels of
// the camera's viewport, z the depth (0 at the near plane, 1 at the far);
// (0, 0, 0) while there is no drawing device.
Vector3 WorldToScreen(const Vector3& world);

namespace vanta {
class CCtrl;
}
// Gives a created control the text flag of its text colour: flag 8 (drawn
// with the half shadow) on for a colour outside the standard ones, off for a
// standard one; its other flags stay. Returns TextFlagsForColor of the
// colour, 0 for a control that is not created.
int32_t ApplyTextFlagsForColor(vanta::CCtrl* control);
