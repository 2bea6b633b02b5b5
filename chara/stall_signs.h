#pragma once
// The stall comment each character shows over its head while its stall is
// open, with the stall kind; while a stall is open the character's sign
// board is hidden. Least version of the characters' stall fields, keyed by
// character id; main thread only.
#include <cstdint>
#include <string>

struct StallSign {
    std::u16string comment;
    uint8_t kind = 0;
    bool signShown = true;
};

// Sets the comment and kind and hides the sign.
void SetStallSign(int32_t charaId, const std::u16string& comment, uint8_t kind);
// Empties the comment, sets the kind to 0 and shows the sign again.
void ClearStallSign(int32_t charaId);
// The character's stall state (an empty one when none was set).
StallSign GetStallSign(int32_t charaId);
void ResetStallSigns();
