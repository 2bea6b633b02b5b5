#pragma once
// The DEM part reinforcement window (`CDemReinforceWnd`). Least version: its
// list, value, selected part, result lines and whether it is open; drawing
// and the request come with the window. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

class CDemReinforceWnd {
public:
    static CDemReinforceWnd& Instance();
    void Reset() { *this = CDemReinforceWnd(); }
    void SetList(std::vector<uint32_t> parts, uint32_t value) {
        parts_ = std::move(parts);
        value_ = value;
        open_ = true;
    }
    const std::vector<uint32_t>& Parts() const { return parts_; }
    uint32_t Value() const { return value_; }
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    void Select(uint32_t itemId) { selected_ = itemId; }
    uint32_t Selected() const { return selected_; }

private:
    std::vector<uint32_t> parts_;
    uint32_t value_ = 0;
    bool open_ = false;
    uint32_t selected_ = 0;
};
