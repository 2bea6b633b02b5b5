#pragma once
// The partner proof window (least version): opened by an event with the
// own player's name and a text, and closed again. Main thread only.
#include <string>

class CPartnerProofWnd {
public:
    static CPartnerProofWnd& Instance();
    void Open(const std::u16string& playerName, const std::u16string& text);
    void Close() { open = false; }
    void Reset() { *this = CPartnerProofWnd{}; }

    bool open = false;
    std::u16string name;
    std::u16string text;
};
