/*
 * Checks the allocation hooks and a string hash that sums sampled bytes. One block per alignment
 * is allocated, grown, shrunk and freed, with its contents compared after each resize.
 */
#include "core/memory/mem_hooks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

TEST(MemHooks, AlignedBlocksAreAlignedAndReallocKeepsContents) {
    for (uint32_t alignment : {4u, 16u, 64u, 4096u}) {
        void* block = vanta::MemAllocAligned(10, alignment);
        ASSERT_NE(block, nullptr);
        // Alignments below 16 are raised to 16, so a request for 4 is held to the stricter bound.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (alignment < 16 ? 16 : alignment), 0u);
        std::memcpy(block, "0123456789", 10);
        // The old size is passed as 0 here, yet the ten bytes must survive, so callers need not
        // know it.
        void* grown = vanta::MemReallocAligned(block, 0, 1000, alignment);
        ASSERT_NE(grown, nullptr);
        EXPECT_EQ(std::memcmp(grown, "0123456789", 10), 0);
        void* shrunk = vanta::MemReallocAligned(grown, 1000, 4, alignment);
        ASSERT_NE(shrunk, nullptr);
        EXPECT_EQ(std::memcmp(shrunk, "0123", 4), 0);
        vanta::MemFreeAligned(shrunk);
    }
}

TEST(MemHooks, BadRequestsGiveNull) {
    EXPECT_EQ(vanta::MemAllocAligned(8, 3), nullptr);
    // Adding 16 bytes of alignment room to this size would wrap around to 7.
    EXPECT_EQ(vanta::MemAllocAligned(SIZE_MAX - 8, 16), nullptr);
    vanta::MemFreeAligned(nullptr);
    vanta::MemFree(nullptr);
    void* fresh = vanta::MemReallocAligned(nullptr, 0, 32, 16);
    EXPECT_NE(fresh, nullptr);
    vanta::MemFreeAligned(fresh);
    void* plain = vanta::MemAlloc(24);
    ASSERT_NE(plain, nullptr);
    OperatorDelete(plain);
}

// Adds bytes as signed values and stops when less than a full step remains: with length 32 and
// step 3 the last index is 27, since 30 + 3 exceeds 32.
int32_t SumOf(const std::string& s, uint32_t step, uint32_t length) {
    int32_t sum = 0;
    for (uint32_t i = 0; i + step <= length; i += step) sum += static_cast<int8_t>(s[i]);
    return sum;
}

// The step grows with the length: 1 at 15 bytes, 2 at 16 and 3 at 32.
TEST(SampledStringHash, SamplesEveryStepthByte) {
    std::string text;
    for (int i = 0; i < 40; ++i) text.push_back(static_cast<char>(1 + i * 3));
    EXPECT_EQ(SampledStringHash(text.data(), 0), 0);
    EXPECT_EQ(SampledStringHash(text.data(), 15), SumOf(text, 1, 15));  // all 15 bytes
    EXPECT_EQ(SampledStringHash(text.data(), 16), SumOf(text, 2, 16));  // 0, 2, ..., 14
    EXPECT_EQ(SampledStringHash(text.data(), 32), SumOf(text, 3, 32));  // 0, 3, ..., 27
    int32_t expected32 = 0;
    for (int i = 0; i <= 27; i += 3) expected32 += 1 + i * 3;
    EXPECT_EQ(SampledStringHash(text.data(), 32), expected32);
    const char high[] = {'a', static_cast<char>(0x90)};
    // 0x90 counts as -112, so the sum is 97 - 112 = -15.
    EXPECT_EQ(SampledStringHash(high, 2), 'a' + (0x90 - 256));
}

}  // namespace
