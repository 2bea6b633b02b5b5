#pragma once
// The reaction motions a character plays for the action state bits of an
// attack or skill result and of the server's action state message.
#include <cstdint>

class CClientBaseChara;

// Bits read: 0x8 (no reaction), 0x200..0x1000 (hit: motion 4, and 600 with
// 0x20000), 0x10000 (motion 457), 0x20000 (motion 600), 0x1 (motion 31) and
// 0x4000 (motion 32). Nothing without a character.
void ApplyActionStateBits(uint32_t bits, CClientBaseChara* chara);
