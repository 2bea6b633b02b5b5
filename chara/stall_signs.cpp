/*
 * Keeps stall comments, kinds and sign flags in one map by character id. An id that was cleared or
 * never set reads as a default StallSign, with its sign shown.
 */
#include "chara/stall_signs.h"

#include <map>

namespace {

std::map<int32_t, StallSign>& Signs() {
    static std::map<int32_t, StallSign> signs;
    return signs;
}

}  // namespace

void SetStallSign(int32_t charaId, const std::u16string& comment, uint8_t kind) {
    StallSign& s = Signs()[charaId];
    s.comment = comment;
    s.kind = kind;
    s.signShown = false;
}

void ClearStallSign(int32_t charaId) { Signs().erase(charaId); }

StallSign GetStallSign(int32_t charaId) {
    const auto it = Signs().find(charaId);
    return it == Signs().end() ? StallSign{} : it->second;
}

void ResetStallSigns() { Signs().clear(); }
