#pragma once
// The fusion release session: the items carrying a fused item that the
// server offers (8150) and the one the player chose. It outlives the
// windows. Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

class FusionReleaseSession {
public:
    static constexpr size_t kMaxSerials = 100;

    static FusionReleaseSession& Instance();
    void Reset() { *this = FusionReleaseSession(); }

    // 8150: the list window opens (or comes forward) with the new rows.
    void SetItemList(const uint32_t* serials, int32_t count);
    // The list window's OK: the serial at index is chosen and the fusion
    // release window opens. false outside the list.
    bool ChooseItem(int32_t index);

    const std::vector<uint32_t>& Serials() const { return serials_; }
    uint32_t ChosenSerial() const { return chosenSerial_; }

private:
    std::vector<uint32_t> serials_;
    uint32_t chosenSerial_ = 0;
};
