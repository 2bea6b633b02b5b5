#pragma once
// The bingo card window (least version): the card's nine squares as the
// server fills them, the card's value and shown mark, and how often the
// window was refreshed.
#include <array>
#include <cstdint>

struct BingoSquare {
    uint32_t number = 0;
    uint32_t state = 0;
    bool complete = false;
    bool shown = false;
};

class CBingoWnd {
public:
    static CBingoWnd& Instance();
    void Reset() { *this = CBingoWnd{}; }
    bool IsOpen() const { return open; }
    void Refresh() {
        if (open) ++refreshes;
    }

    std::array<BingoSquare, 9> squares{};
    uint8_t value = 0;
    bool cardShown = false;  // the squares were marked as shown once
    bool open = false;
    int32_t refreshes = 0;
};
