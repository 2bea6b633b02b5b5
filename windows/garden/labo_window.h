#pragma once
// The laboratory window (least version): opened by an event with two values,
// a text and the own player's name, and closed again. Main thread only.
#include <cstdint>
#include <string>

class CElekitelLaboWnd {
public:
    static CElekitelLaboWnd& Instance();
    void Open(uint32_t value1, uint32_t value2, const std::u16string& text, const std::u16string& playerName);
    void Close() { open = false; }
    void Reset() { *this = CElekitelLaboWnd{}; }

    bool open = false;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    std::u16string text;
    std::u16string name;
};
