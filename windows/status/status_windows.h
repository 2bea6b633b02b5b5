#pragma once
// The status and dual-job windows as the status
// and skill handlers reach them. Least versions: each keeps what it was told
// and counts its refreshes, so the handlers' effects can be seen; drawing and
// the player's commands come with the windows. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

// The status point window: the values of the point preview, its six
// switches and its refreshes.
class CStatusUpWin {
public:
    static CStatusUpWin& Instance();
    void Reset() { *this = CStatusUpWin(); }

    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }

    // Fifteen base values, four further values, three 32-bit values and two
    // single values (places past what was sent keep theirs).
    void TakeValues(const uint16_t* values, int32_t count, const uint32_t* wide, int32_t wideCount, uint32_t a,
                    uint32_t b);
    const std::array<uint16_t, 15>& BaseValues() const { return base_; }
    const std::array<uint16_t, 4>& FurtherValues() const { return further_; }
    const std::array<uint32_t, 3>& WideValues() const { return wide_; }
    uint32_t SingleA() const { return singleA_; }
    uint32_t SingleB() const { return singleB_; }

    // Bits 0..5 of the flags as six switches.
    void SetSwitches(uint8_t flags);
    const std::array<bool, 6>& Switches() const { return switches_; }

    void Refresh() { ++refreshes_; }
    void RefreshJob() { ++jobRefreshes_; }
    int32_t Refreshes() const { return refreshes_; }
    int32_t JobRefreshes() const { return jobRefreshes_; }

private:
    bool open_ = false;
    std::array<uint16_t, 15> base_{};
    std::array<uint16_t, 4> further_{};
    std::array<uint32_t, 3> wide_{};
    uint32_t singleA_ = 0;
    uint32_t singleB_ = 0;
    std::array<bool, 6> switches_{};
    int32_t refreshes_ = 0;
    int32_t jobRefreshes_ = 0;
};

void RefreshStatusDualJobWin();
int32_t GetStatusDualJobWinRefreshes();

// The transmigration add window and the another-world talewind windows.
void RefreshTransMigrationAddWnd();
int32_t GetTransMigrationAddRefreshes();
void RefreshTalewindWindows();
int32_t GetTalewindWindowRefreshes();

// Back to a fresh start (tests, logout).
void ResetStatusWindows();
