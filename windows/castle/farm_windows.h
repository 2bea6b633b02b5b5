#pragma once
// The farm's and the fishing spots' windows as their messages reach them:
// sowing, crop information and crop list, the harvest box with its manager,
// the farm and fish guide books. Least versions: each keeps what it was
// given, whether it is open and its refreshes; drawing and input come with
// the windows. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/window_record.h"

class CSowSeedWnd : public WindowRecord {
public:
    static CSowSeedWnd& Instance();
    void Reset() { *this = CSowSeedWnd(); }
    int32_t plotIndex = -1;
};

class CCropInfoWnd : public WindowRecord {
public:
    static CCropInfoWnd& Instance();
    void Reset() { *this = CCropInfoWnd(); }
    void RefreshIfOpen() {
        if (IsOpen()) Refresh();
    }
    int32_t plotIndex = -1;  // -1: the second index is shown
    int32_t secondIndex = -1;
};
void CloseCropInfoWnd();

struct CropListEntry {
    uint32_t itemId = 0;
    uint8_t count = 0;
};
class CCropListWnd : public WindowRecord {
public:
    static CCropListWnd& Instance();
    void Reset() { *this = CCropListWnd(); }
    std::vector<CropListEntry> entries;
};

// The harvest box is in windows/golem/golem_warehouse.h, the golem warehouse's twin.

class CFarmGuideBookWnd : public WindowRecord {
public:
    static constexpr int32_t kProgressCounts = 8;
    static CFarmGuideBookWnd& Instance();
    void Reset() { *this = CFarmGuideBookWnd(); }
    bool pending = false;
    uint32_t pageId = 0;
    uint8_t flags = 0;
    std::array<uint16_t, kProgressCounts> progress{};
    bool rewardClaimable = false;
    uint8_t rewardState = 0;
    bool rewardEnabled = false;
    int32_t activations = 0;
};

class CFishGuideBookWnd : public WindowRecord {
public:
    static constexpr int32_t kEntriesPerPage = 16;
    static CFishGuideBookWnd& Instance();
    void Reset() { *this = CFishGuideBookWnd(); }
    bool pending = false;
    int32_t pageEntries = kEntriesPerPage;  // the fish ids the page asked for
    std::array<bool, kEntriesPerPage> caught{};
    bool rewardEnabled = false;
    int32_t counterRedraws = 0;
    int32_t activations = 0;
};
