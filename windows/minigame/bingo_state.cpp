/*
 * Turns reported progress into complete cells and works out the line and reward counts afresh on
 * each call. SyncShownFlags reads complete, so the card's progress must be set before it runs.
 */
#include "windows/minigame/bingo_state.h"

#include "data/title_tables.h"

BingoState& BingoState::Instance() {
    static BingoState state;
    return state;
}

void BingoState::SetProgress(int32_t cell, int32_t value) {
    if (cell < 0 || cell >= kCells) return;
    const auto i = static_cast<size_t>(cell);
    progress[i] = value;
    if (const BingoCellRecord* card = CBingoContainer::Instance().FindCell(cardNumbers[i])) {
        complete[i] = value >= card->value6 ? 1 : 0;
    }
}

void BingoState::SyncShownFlags() {
    if (firstFill == 0) {
        for (size_t i = 0; i < kCells; ++i) {
            if (complete[i] != 0) shown[i] = 1;
        }
        firstFill = 1;
    }
    // A cell that loses its completion gets its press again if it is completed later.
    for (size_t i = 0; i < kCells; ++i) {
        if (complete[i] == 0) shown[i] = 0;
    }
}

int32_t BingoState::CompleteCellsOfLine(int32_t line) const {
    if (line < 0 || line >= kLines) return 0;
    int32_t n = 0;
    for (int32_t cell : kLineCells[static_cast<size_t>(line)]) n += complete[static_cast<size_t>(cell)] != 0 ? 1 : 0;
    return n;
}

int32_t BingoState::CountLines() const {
    int32_t lines = 0;
    for (int32_t line = 0; line < kLines; ++line) lines += CompleteCellsOfLine(line) == 3 ? 1 : 0;
    return lines;
}

int32_t BingoState::ClaimedCount() const {
    int32_t n = 0;
    for (int32_t bit = 0; bit < kRewards; ++bit) n += IsClaimed(bit) ? 1 : 0;
    return n;
}

// With bits 0 and 2 claimed this gives 1 while ClaimedCount gives 2: a gap ends the run but not
// the count.
int32_t BingoState::NextReward() const {
    int32_t n = 0;
    while (n < kRewards && IsClaimed(n)) ++n;
    return n;
}
