#pragma once
// The battle and seat state of a character that relations and picking read:
// the battle mode (0 none, 1..4), the team byte (low four bits the team),
// the group bits and the values the server sends beside the status words.
#include <array>
#include <cstdint>

struct CharaBattleInfo {
    int32_t battleMode = 0;
    uint8_t team = 0;
    int32_t groupBits = 0;
    // The battle stance the server last reported (1 in battle) and the
    // character's attack state value.
    uint8_t battleStance = 0;
    uint8_t attackStateValue = 0;
    // Values the server sends about the character, kept as received: the
    // pair of 4007, the words of 4100 and 7505, the combat NPC's value of
    // 9002, and the move step of 4665 (0 none): the distance per move step
    // beyond which the character catches up.
    uint32_t serverValueA = 0;
    uint32_t serverValueB = 0;
    uint32_t serverWord = 0;
    uint8_t serverByte = 0;
    uint32_t combatNpcValue = 0;
    int16_t moveStep = 0;
    // The emotion the server last played on the character (-1 none), its
    // wait motion (-1 the default), the titles it shows (the own player's
    // fourth is its title display).
    int32_t emotion = -1;
    int32_t waitMotion = -1;
    std::array<uint32_t, 4> titles{};
    // A player's value of 2544.
    uint32_t playerValue = 0;
    // The name plate's camp value (bit 0 or 1: camp 0 or 1) and guest flag
    // (a guest account's player).
    uint8_t campValue = 0;
    uint8_t guestFlag = 0;
    // The own player's item trance form: the slot and the item serial.
    std::array<int32_t, 2> tranceForm{};
    // The linked-character display the server last set (mode, A, B).
    std::array<int32_t, 3> linkDisplay{};
};

// Status bits that picking and relations read, with their status words
// (status word 0 is word 11 of the status record, so word 16 is status word
// 5 and word 17 status word 6).
inline constexpr int32_t kPickBlockAWord = 0;
inline constexpr uint32_t kPickBlockA = 0x200000;  // out of the body
inline constexpr int32_t kPickBlockBWord = 6;
inline constexpr uint32_t kPickBlockB = 0x40;  // held (a bit of the low byte)
inline constexpr int32_t kProtectedWord = 5;
inline constexpr uint32_t kProtectedBit = 0x100000;
