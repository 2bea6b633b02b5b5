#pragma once
// The bingo card the game server reports: the card number and progress of
// each of the nine cells (cell i in row i / 3, column i % 3), which cells are
// complete, which of the eight line rewards were claimed, and which stamps
// have been shown. One record for the client; main thread only.
#include <array>
#include <cstdint>

class BingoState {
public:
    static constexpr int32_t kCells = 9;
    static constexpr int32_t kLines = 8;
    static constexpr int32_t kRewards = 8;
    // The eight lines in their fixed order: three rows, three columns, the two diagonals.
    static constexpr std::array<std::array<int32_t, 3>, kLines> kLineCells{
        {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}}};

    static BingoState& Instance();

    // Stores the progress; complete follows the card table's required count
    // when the cell's card is in the table, else it stays as it was.
    void SetProgress(int32_t cell, int32_t value);
    // The first full card after log-in marks its complete cells as shown (no
    // press animation for them); every incomplete cell is marked not shown.
    void SyncShownFlags();
    // Lines whose three cells are complete.
    int32_t CountLines() const;
    // Complete cells of line n.
    int32_t CompleteCellsOfLine(int32_t line) const;
    // Rewards claimed among the low eight bits.
    int32_t ClaimedCount() const;
    // The lowest unclaimed reward: the run of set bits from bit 0 (at most 8).
    int32_t NextReward() const;
    // The claim button is usable while more lines are complete than claimed.
    bool CanClaim() const { return CountLines() > ClaimedCount(); }
    bool IsClaimed(int32_t reward) const { return reward >= 0 && reward < 32 && ((claimedBits >> reward) & 1u) != 0; }
    // The claimed bits arrive as a signed byte.
    void SetClaimedByte(uint8_t bits) { claimedBits = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(bits))); }
    void ResetFirstFill() { firstFill = 0; }
    // Program start.
    void Reset() { *this = BingoState{}; }

    std::array<int32_t, kCells> cardNumbers{};
    std::array<int32_t, kCells> progress{};
    std::array<uint8_t, kCells> complete{};
    uint32_t claimedBits = 0;
    std::array<uint8_t, kCells> shown{};
    int32_t detailReset = 1;
    int32_t firstFill = 0;
};
