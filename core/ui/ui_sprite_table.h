#pragma once
// The sprite table's rows, in their stored order until the first load sorts
// them by id.
#include <span>

#include "core/ui/ui_sprite.h"

std::span<UiSpriteEntry> UiSpriteTableRows();
