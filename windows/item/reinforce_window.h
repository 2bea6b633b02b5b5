#pragma once
// The reinforcement window. Least version: it keeps the list it was opened
// with, the three values, the item the player chose, the result lines and
// state it was given; drawing and the confirmation come with the window.
#include <cstdint>
#include <string>
#include <vector>

class CReinforceWnd {
public:
    enum class State { None, Success, Failure };
    static CReinforceWnd& Instance();
    void Reset() { *this = CReinforceWnd(); }

    void Open(const std::vector<uint32_t>& itemIds, uint32_t value1, int32_t value2, int32_t value3);
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    const std::vector<uint32_t>& List() const { return list_; }
    uint32_t Value1() const { return value1_; }
    int32_t Value2() const { return value2_; }
    int32_t Value3() const { return value3_; }

    // The item the player chose (the window's selection).
    void Select(uint32_t itemId) { selected_ = itemId; }
    uint32_t Selected() const { return selected_; }

    void AddResultLine(const std::u16string& line) { lines_.push_back(line); }
    const std::vector<std::u16string>& ResultLines() const { return lines_; }
    void SetState(State state) { state_ = state; }
    State GetState() const { return state_; }
    // The result window shows the stored values with the result.
    void RefreshResult(int32_t result) { lastResult_ = result; }
    int32_t LastResult() const { return lastResult_; }
    void StoreValue(uint16_t value) { storedValue_ = value; }
    uint16_t StoredValue() const { return storedValue_; }
    // Shows the player's items afresh (a bonus changed).
    void Refresh() { ++refreshes_; }
    int32_t Refreshes() const { return refreshes_; }

private:
    bool open_ = false;
    std::vector<uint32_t> list_;
    uint32_t value1_ = 0;
    int32_t value2_ = 0;
    int32_t value3_ = 0;
    uint32_t selected_ = 0;
    std::vector<std::u16string> lines_;
    State state_ = State::None;
    int32_t lastResult_ = -100;
    uint16_t storedValue_ = 0;
    int32_t refreshes_ = 0;
};
