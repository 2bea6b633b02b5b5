/*
 * Keeps one shared copy of the flags, which the setter replaces as a whole.
 */
#include "chara/own_player_flags.h"

namespace {
OwnPlayerFlags& Stored() {
    static OwnPlayerFlags flags;
    return flags;
}
}  // namespace

const OwnPlayerFlags& GetOwnPlayerFlags() { return Stored(); }
void SetOwnPlayerFlags(const OwnPlayerFlags& flags) { Stored() = flags; }
