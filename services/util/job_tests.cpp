#include "services/util/job_tests.h"

namespace {

constexpr int32_t kJobNovice = 0;
constexpr int32_t kJobJoker = 120;
constexpr int32_t kLastJobLine = 11;

bool InJobLines(int32_t jobId) { return jobId > 0 && jobId / 10 <= kLastJobLine; }

}  // namespace

bool IsSecondTierJob(int32_t jobId) { return InJobLines(jobId) && (jobId % 10 == 3 || jobId % 10 == 5); }

bool IsTechnicalJob(int32_t jobId) { return InJobLines(jobId) && jobId % 10 == 5; }

bool IsThirdTierJob(int32_t jobId) { return jobId == kJobJoker || (InJobLines(jobId) && jobId % 10 == 7); }

int32_t GetJobGroup(int32_t jobId) {
    if (jobId == kJobNovice || jobId == kJobJoker) return 0;
    const int32_t line = jobId / 10;
    if (line < 0) return 0;
    if (line <= 3) return 1;
    if (line <= 7) return 2;
    if (line <= kLastJobLine) return 3;
    return 0;
}

int32_t GetJobIndex(int32_t jobId) {
    if (jobId == kJobJoker) return 4 * 12 + 4;
    if (!InJobLines(jobId)) return 0;
    int32_t step = 0;
    switch (jobId % 10) {
        case 1: step = 1; break;
        case 3: step = 2; break;
        case 5: step = 3; break;
        case 7: step = 4; break;
        default: return 0;
    }
    return 4 * (jobId / 10) + step;
}

int32_t GetJobGroupPosition(int32_t jobId) {
    if (jobId == kJobNovice) return 0;
    if (jobId == kJobJoker) return 1;
    if (jobId == -1) return -1;
    // A group spans four lines, so 16 indexes: job 47 has index 20 and group 2, giving 20 - 32 +
    // 16 = 4.
    return GetJobIndex(jobId) - 16 * GetJobGroup(jobId) + 16;
}

int32_t GetJointJobId(int32_t index) { return index == 0 ? 41 : index == 1 ? 42 : 0; }

int32_t GetJointJobIndex(int32_t jobId) { return jobId == 41 ? 0 : jobId == 42 ? 1 : -1; }
