#pragma once
// The potential force window and its list window. Least version: it keeps
// the list (an id and three bytes per entry), the two values, the result
// lines and whether the windows are open; drawing and the confirmation come
// with the windows.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PotentialForceEntry {
    uint32_t itemId = 0;
    std::array<uint8_t, 3> bytes{};
};

class CPotentialForceWnd {
public:
    static CPotentialForceWnd& Instance();
    void Reset() { *this = CPotentialForceWnd(); }

    void Open(std::vector<PotentialForceEntry> entries, uint8_t value1, uint16_t value2);
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    const std::vector<PotentialForceEntry>& Entries() const { return entries_; }
    uint8_t Value1() const { return value1_; }
    uint16_t Value2() const { return value2_; }

    void Select(uint32_t itemId) { selected_ = itemId; }
    uint32_t Selected() const { return selected_; }
    void AddResultLine(const std::u16string& line) { lines_.push_back(line); }
    const std::vector<std::u16string>& ResultLines() const { return lines_; }
    void StoreValue(uint16_t value) {
        storedValue_ = value;
        ++refreshes_;
    }
    uint16_t StoredValue() const { return storedValue_; }
    int32_t Refreshes() const { return refreshes_; }
    void Refresh() { ++refreshes_; }
    void HideList() { listShown_ = false; }
    bool ListShown() const { return listShown_; }
    // The potential force data's item list (message 8020), shown by the
    // list window.
    void SetForceList(std::vector<uint32_t> serials) { forceList_ = std::move(serials); }
    void OpenForceList(std::vector<uint32_t> serials) {
        forceList_ = std::move(serials);
        listShown_ = true;
    }
    const std::vector<uint32_t>& ForceList() const { return forceList_; }

private:
    bool open_ = false;
    std::vector<PotentialForceEntry> entries_;
    uint8_t value1_ = 0;
    uint16_t value2_ = 0;
    uint32_t selected_ = 0;
    std::vector<std::u16string> lines_;
    uint16_t storedValue_ = 0;
    int32_t refreshes_ = 0;
    bool listShown_ = false;
    std::vector<uint32_t> forceList_;
};
