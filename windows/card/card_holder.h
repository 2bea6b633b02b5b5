#pragma once
// The card holder window ("CardHolderWin": 18 card slots and the holder's
// name) with its result list window ("CardHolderResultWin"). Least version:
// it keeps what the handlers told it and the take waiting for its answer;
// drawing and the player's commands come with the window. Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CardHolderTake {
    uint32_t cardId = 0;
    uint8_t count = 0;
};

struct CardHolderResult {
    uint32_t cardId = 0;
    uint16_t count = 0;
};

class CCardHolderWnd {
public:
    static constexpr size_t kSlots = 18;
    static CCardHolderWnd& Instance();
    void Reset() { *this = CCardHolderWnd(); }

    // Opens with the slots (the first 18 bytes given).
    void Open(const uint8_t* slots, size_t count);
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    // The slots an open window takes: as many bytes as it has slots.
    void SetSlots(const uint8_t* slots, size_t count);
    const std::array<uint8_t, kSlots>& Slots() const { return slots_; }
    void SetName(std::u16string name) { name_ = std::move(name); }
    const std::u16string& Name() const { return name_; }
    void Enable() { ++enables_; }
    int32_t Enables() const { return enables_; }

    // The take sent to the server (message 7655) until its answer.
    void SetPendingTake(CardHolderTake take) { pending_ = take; }
    const std::optional<CardHolderTake>& PendingTake() const { return pending_; }
    // A take the server accepted: the slot of the pending card loses the
    // count (not below 0); the pending take is cleared.
    void ApplyPendingTake();

    void AddResult(CardHolderResult result) { results_.push_back(result); }
    const std::vector<CardHolderResult>& Results() const { return results_; }
    void OpenResultWindow() { resultOpen_ = true; }
    bool ResultWindowOpen() const { return resultOpen_; }

private:
    bool open_ = false;
    std::array<uint8_t, kSlots> slots_{};
    std::u16string name_;
    int32_t enables_ = 0;
    std::optional<CardHolderTake> pending_;
    std::vector<CardHolderResult> results_;
    bool resultOpen_ = false;
};
