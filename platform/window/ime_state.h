#pragma once
// What a window's input-method context holds: the composition being typed
// and the candidate list the input method offers for it.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ImeComposition {
    std::u16string text;               // GCS_COMPSTR
    std::vector<uint8_t> attributes;   // GCS_COMPATTR: one ATTR_ value per UTF-16 unit of text
    std::vector<uint32_t> clauses;     // GCS_COMPCLAUSE: clause starts in UTF-16 units, then text's length
    int32_t cursor = 0;                // GCS_CURSORPOS, in UTF-16 units
    std::u16string result;             // GCS_RESULTSTR: text the input method finished
    std::vector<uint32_t> resultClauses;  // GCS_RESULTCLAUSE
};

struct ImeCandidateList {
    std::vector<std::u16string> candidates;
    uint32_t selection = 0;
    uint32_t pageStart = 0;
    uint32_t pageSize = 0;
};

}  // namespace platform

namespace platform {

// The composition an input method shows while editing: text with the cursor
// at code point `cursor`; the `selected` code points from the cursor on are
// the clause being converted, the text before and after are clauses of plain
// input. Offsets past the text are clamped.
ImeComposition CompositionFromEditing(std::u16string text, int32_t cursor, int32_t selected);

}  // namespace platform
