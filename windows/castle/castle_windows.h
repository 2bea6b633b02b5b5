#pragma once
// The flying castle's expansion shop window as the castle messages reach it
// (the set expansion window is windows/item/set_expansion_window.h). Least
// version: it keeps what it was given, whether it is open and its refreshes;
// drawing and input come with the window. Main thread only.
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
