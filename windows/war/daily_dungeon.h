#pragma once
// The daily dungeon window (`CDailyDungeonWnd`), opened by deferred event 57
// with the server's value and at most five dungeon codes. Least version: it
// keeps them; the choice and its countdown come with the window.
#include <cstddef>
#include <cstdint>
#include <vector>

class CDailyDungeonWnd {
public:
    static constexpr size_t kMaxCodes = 5;
    static CDailyDungeonWnd& Instance();
    void Reset() { *this = CDailyDungeonWnd(); }
    void Open(uint32_t value, std::vector<uint8_t> codes);
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    uint32_t Value() const { return value_; }
    const std::vector<uint8_t>& Codes() const { return codes_; }

private:
    bool open_ = false;
    uint32_t value_ = 0;
    std::vector<uint8_t> codes_;
};
