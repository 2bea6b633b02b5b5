#pragma once
// Turns the attack, skill and item results the server reports into what the
// player sees: the user's motion, effects on the user, the targets and a
// ground cell, and each hit (effects and floating numbers). A result is
// often shown in two halves: the user's motion first, the hit at the
// motion's "HIT" event. The waiting halves queue per character here until
// its HIT event (PresentHitEvent) or the next result flushes them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

struct SkillResult {
    uint16_t skillId = 0;
    uint8_t key = 0;
    std::vector<uint8_t> results;
    uint32_t casterId = 0;
    uint32_t extraObjectId = 0;
    std::vector<uint32_t> targets;
    uint8_t cellX = 255, cellY = 255;
    std::vector<int64_t> a, b, c;
    std::vector<uint32_t> d;
};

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

struct PendingHit {
    int32_t attackerId = 0;
    uint8_t kind = 255;  // 255: none
    int32_t targetId = 0;
    int32_t a = 0, b = 0, c = 0;
    uint32_t flags = 0;
    int32_t zero = 0;
    int32_t delay = 0;
    int32_t index = 0;
    uint8_t flagByte = 0;
    int32_t trailing[2] = {0, 0};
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

// The character's "HIT" event: its first waiting half is shown.
void PresentHitEvent(int32_t characterId);
// Every waiting half of the character shown at once (a new result came).
void FlushPendingResults(int32_t characterId);
// What waits for a character (tests and the character's own queries).
const std::deque<PendingHit>* PendingHitsOf(int32_t characterId);
size_t PendingSkillResultsOf(int32_t characterId);
// The first skill result waiting for the character's HIT event, or null.
const SkillResult* FrontPendingSkillResult(int32_t characterId);
void ClearPendingResults();

// Sends the battle stance when the own player is hit (the shell installs
// the sender).
using BattleStanceSender = int32_t (*)(int32_t stance);
void SetBattleStanceSender(BattleStanceSender sender);
