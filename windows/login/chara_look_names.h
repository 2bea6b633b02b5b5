#pragma once
// Display texts of a character's look codes, shared by the selection panel,
// the creation dialog and the appearance windows.
#include <cstdint>
#include <string>

// "GAME_CHRMAKE_SEX_MALE" for 0, "GAME_CHRMAKE_SEX_FEMALE" for 1, else empty.
std::u16string GetSexName(int32_t sex);
// The face's display text (through the face-type and face-change tables);
// empty when it has none.
std::u16string GetFaceName(uint16_t code);
// The hair style's display text for hair values 0..8 and 200..208; empty
// for any other value or sex.
std::u16string GetHairName(int32_t sex, int32_t value);
// The display name of the map a slot's character was last on.
std::u16string GetSlotMapName(int32_t mapId);
