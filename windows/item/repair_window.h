#pragma once
// The repair window (normal repair, mode 0, and maximum-durability repair,
// mode 1). Least version: it keeps its two lists, its mode, title key and
// whether it is open; drawing and the confirmation come with the window.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CRepairWnd {
public:
    static constexpr int32_t kNormal = 0;
    static constexpr int32_t kMaximum = 1;
    static CRepairWnd& Instance();
    void Reset() { *this = CRepairWnd(); }

    // Takes the item ids as the mode's list; false (the list unchanged) for
    // an empty one.
    bool SetList(int32_t mode, const std::vector<uint32_t>& itemIds);
    const std::vector<uint32_t>& List(int32_t mode) const { return lists_[mode == kMaximum ? 1 : 0]; }
    // Opens in the mode with its title, or only comes to the front when open.
    void Open(int32_t mode, const std::string& titleKey);
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    int32_t Mode() const { return mode_; }
    const std::string& TitleKey() const { return titleKey_; }
    int32_t FrontRaises() const { return frontRaises_; }

private:
    std::array<std::vector<uint32_t>, 2> lists_;
    bool open_ = false;
    int32_t mode_ = kNormal;
    std::string titleKey_;
    int32_t frontRaises_ = 0;
};
