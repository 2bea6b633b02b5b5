#pragma once
// The two halves of a result that wait on a character until its motion's
// "HIT" event: a skill result and the hits of an attack result. The skill
// result presentation fills them; the character keeps them in order.
#include <cstdint>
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

// One hit of an attack result on one target.
struct PendingHit {
    int32_t attackerId = 0;
    uint8_t kind = 255;  // 255: none
    int32_t targetId = 0;
    int32_t a = 0, b = 0, c = 0;
    uint32_t flags = 0;
    int32_t zero = 0;
    int32_t delay = 0;  // milliseconds per hit
    int32_t index = 0;
    uint8_t flagByte = 0;
    int32_t trailing[2] = {0, 0};
};
