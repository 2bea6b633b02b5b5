/*
 * Keeps one optional bond record for the whole program; it is copied in and out, so callers hold
 * no pointer into it.
 */
#include "chara/own_bond.h"

#include <optional>

namespace {
std::optional<OwnBondRecord>& Stored() {
    static std::optional<OwnBondRecord> record;
    return record;
}
}  // namespace

bool GetOwnBondRecord(OwnBondRecord* out) {
    if (!Stored()) return false;
    *out = *Stored();
    return true;
}

void SetOwnBondRecord(const OwnBondRecord* record) {
    if (record != nullptr) {
        Stored() = *record;
    } else {
        Stored().reset();
    }
}
