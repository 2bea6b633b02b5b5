#pragma once
// Turns the attack, skill and item results the server reports into what the
// player sees: the user's motion, effects on the user, the targets and a
// ground cell, and each hit (effects and floating numbers). A result is
// often shown in two halves: the user's motion first, the hit at the
// motion's "HIT" event. The waiting halves queue on the character
// (CClientBaseChara's pending hits and skill results) until its HIT event
// or the next result flushes them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "chara/pending_results.h"

struct SkillStart {
    uint16_t skillId = 0;
    uint8_t key = 0;
    uint16_t value = 0;
    uint32_t casterId = 0;
    uint32_t castTime = 0;
    uint32_t targetId = 0;
    uint8_t cellX = 255, cellY = 255;
    uint8_t lastByte = 0;
};

struct ItemUseResult {
    int32_t kind = 0;
    int32_t itemId = 0;
    std::vector<uint8_t> results;
    uint32_t userId = 0;
    std::vector<uint32_t> targets;
    uint8_t cellX = 255, cellY = 255;
    std::vector<int32_t> a, b, c;
    std::vector<uint32_t> d;
};

int32_t PresentAttackResult(int32_t count, int32_t attackerId, const uint32_t* targets, uint8_t kind,
                            const int64_t* a, const int64_t* b, const int64_t* c, const uint32_t* flags,
                            const uint8_t* flagBytes, int32_t delay, int32_t unused, int32_t trailing0,
                            int32_t trailing1);
void ShowPendingHit(PendingHit hit);
int32_t PresentSkillResult(const SkillResult& result);
int32_t BeginSkillResult(const SkillResult& result);
int32_t PresentSkillResultEffects(const SkillResult& result);
int32_t PresentSkillStart(const SkillStart& start, bool itemFlag);
int32_t PresentAreaResult(int32_t placedKey, const uint32_t* targets, int32_t count, const int64_t* a,
                          const int64_t* b, const int64_t* c, const uint32_t* flags);
int32_t PresentItemUseResult(const ItemUseResult* result);
void PlayResultMotion(int32_t skillId, int32_t key, int32_t userId);
void PlayStartEffect(int32_t effect, int32_t skillId, int32_t key, uint32_t recordFlags, int32_t casterId);
void ShowTargetHit(int32_t skillId, int32_t key, int32_t casterId, uint32_t flags, int32_t unused, int32_t a, int32_t b,
                   int32_t c, int32_t targetId);
// The origin cell of an area of the size around (x, y).
std::array<int32_t, 2> GetAreaOriginCell(int32_t x, int32_t y, int8_t size);

// Every waiting half of the character shown at once (a new result came).
void FlushPendingResults(int32_t characterId);
// What waits on a loaded character (null or 0 when it is not loaded).
const std::deque<PendingHit>* PendingHitsOf(int32_t characterId);
size_t PendingSkillResultsOf(int32_t characterId);
// The first skill result waiting for the character's HIT event, or null.
const SkillResult* FrontPendingSkillResult(int32_t characterId);

// Sends the battle stance when the own player is hit (the shell installs
// the sender).
using BattleStanceSender = int32_t (*)(int32_t stance);
void SetBattleStanceSender(BattleStanceSender sender);
