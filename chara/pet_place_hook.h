#pragma once
// The equipment window's pet place shows the own pet of kind 14 while it is
// out: the character manager calls this hook as the pet comes and goes; the
// window installs it (no hook: nothing is shown).
#include <functional>

inline std::function<void(bool show)>& PetPlacePictureHook() {
    static std::function<void(bool show)> hook;
    return hook;
}
