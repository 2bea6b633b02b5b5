#pragma once
// The flying castle's expansion windows as the castle messages reach them.
// Least versions: each keeps what it was given, whether it is open and its refreshes; drawing and input come
// with the windows. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/window_record.h"

// The expansion shop ("GAME_GETEXPANSION_WND"): one entry per expansion.
struct GetExpansionEntry {
    int32_t expansionId = 0;
    uint8_t level = 0;
};
class CGetExpansionWnd : public WindowRecord {
public:
    static CGetExpansionWnd& Instance();
    void Reset() { *this = CGetExpansionWnd(); }
    std::vector<GetExpansionEntry> entries;
    int32_t selected = 0;  // the selected expansion id
    int32_t activations = 0;
};

// The expansion fitting window: one entry per offered expansion, then the
// entry of no expansion (id 0).
struct SetExpansionEntry {
    int32_t expansionId = 0;
    std::vector<uint16_t> values;
    std::vector<uint8_t> levels;
    int32_t count = 0;
    int32_t byteCount = 0;
    bool detailsReceived = false;
};
class CSetExpansionWnd : public WindowRecord {
public:
    static CSetExpansionWnd& Instance();
    void Reset() { *this = CSetExpansionWnd(); }
    std::vector<SetExpansionEntry> entries;
};
void CloseSetExpansionWnd();
