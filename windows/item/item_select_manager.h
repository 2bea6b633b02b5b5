#pragma once
// The item selection manager as the look change messages reach it: the list
// of looks the player may choose, the flag of a change request waiting for
// its answer, and the look data rebuilt for the look change window. Least
// version: the list and its rebuilds until the windows are built. Main
// thread only.
#include <cstdint>
#include <vector>

struct LookChoice {
    uint8_t kind = 0;  // 0 one code, 1 code, second code and price, 2 one code
    uint16_t code = 0;
    uint16_t secondCode = 0;
    uint32_t price = 0;
    bool operator==(const LookChoice&) const = default;
};

class CItemSelectManager {
public:
    static CItemSelectManager& Instance();
    void Reset() { *this = CItemSelectManager(); }

    void ClearLookChoices() { looks_.clear(); }
    void AddLookChoice(const LookChoice& choice) { looks_.push_back(choice); }
    const std::vector<LookChoice>& LookChoices() const { return looks_; }
    void RebuildLookData() { ++lookRebuilds_; }
    int32_t LookRebuilds() const { return lookRebuilds_; }

    void SetRequestPending(bool pending) { requestPending_ = pending; }
    bool RequestPending() const { return requestPending_; }

private:
    std::vector<LookChoice> looks_;
    int32_t lookRebuilds_ = 0;
    bool requestPending_ = false;
};
