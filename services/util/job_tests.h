#pragma once
// Job-tier tests over job ids: 10 x line + variant, lines 0..11, variants 1
// (base job), 3 and 5 (second tier, 5 the technical one), 7 (third tier);
// 0 is the novice and 120 the joker.
#include <cstdint>

bool IsSecondTierJob(int32_t jobId);
bool IsTechnicalJob(int32_t jobId);
bool IsThirdTierJob(int32_t jobId);
// 1..3 by line (0..3, 4..7, 8..11); 0 for the novice, the joker and others.
int32_t GetJobGroup(int32_t jobId);
// 4 x line + 1..4 by variant; 52 for the joker; 0 for the novice and others.
int32_t GetJobIndex(int32_t jobId);
// 1..16 inside the job's group; 0 for the novice, 1 for the joker, -1 for -1.
int32_t GetJobGroupPosition(int32_t jobId);
// Joint jobs: index 0 is job 41, index 1 job 42.
int32_t GetJointJobId(int32_t index);
int32_t GetJointJobIndex(int32_t jobId);
