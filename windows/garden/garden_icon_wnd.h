#pragma once
// The garden icon window: shows the flying-garden entry icons while the
// player owns the garden key items. Least version: it keeps which of the two
// items the last check found; drawing comes with the map windows.
#include <cstdint>
#include <functional>

class CGardenIconWnd {
public:
    static constexpr int32_t kGardenKeyItem = 10022700;
    static constexpr int32_t kGardenSubKeyItem = 10022701;

    static CGardenIconWnd& Instance();
    // Checks ownership through the lookup given (item id -> owned).
    void Update(const std::function<bool(int32_t itemId)>& owns);
    bool HasKey() const { return hasKey_; }
    bool HasSubKey() const { return hasSubKey_; }
    int32_t UpdateCount() const { return updates_; }
    void Reset() { *this = CGardenIconWnd(); }

private:
    bool hasKey_ = false;
    bool hasSubKey_ = false;
    int32_t updates_ = 0;
};
