/*
 * Loads the six kind names on request into one shared list, which the kind menu reads.
 */
#include "windows/card/dem_part_kinds.h"

#include "ui/framework/menu_texts.h"

namespace {

TextList& Names() {
    static TextList names("GAME_PARTSSWITCH_%d", kDemPartKinds);
    return names;
}

}  // namespace

void BuildDemPartKindNames() { Names().Fill(); }

const char16_t* GetDemPartKindName(int32_t kind) { return Names().At(kind); }
