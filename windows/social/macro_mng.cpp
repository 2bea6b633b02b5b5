#include "windows/social/macro_mng.h"

#include <algorithm>

CMacroMng& CMacroMng::Instance() {
    static CMacroMng mng;
    return mng;
}

std::u16string CMacroMng::GetCurrentSetName() const { return SetName(current_); }

std::u16string CMacroMng::SetName(int32_t index) const {
    if (index < 0 || index >= CountSets()) return {};
    return sets_[static_cast<size_t>(index)];
}

bool CMacroMng::SaveSet(const std::u16string& name) {
    if (name.empty()) return false;
    const std::u16string kept = name.substr(0, kMaxNameLength);
    const auto it = std::find(sets_.begin(), sets_.end(), kept);
    if (it != sets_.end()) {
        current_ = static_cast<int32_t>(it - sets_.begin());
        return true;
    }
    if (CountSets() >= kMaxSets) return false;
    sets_.push_back(kept);
    current_ = CountSets() - 1;
    return true;
}

bool CMacroMng::SelectSet(int32_t index) {
    if (index < 0 || index >= kMaxSets || index >= CountSets()) return false;
    current_ = index;
    return true;
}

void CMacroMng::Clear() {
    sets_.clear();
    current_ = -1;
}
