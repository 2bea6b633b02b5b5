#pragma once
// A window's step added to the item manager's change notice.
#include <functional>
#include <utility>

#include "game/item_manager.h"

// Runs the step each time the held items change, after the steps that were
// installed before it.
inline void AddItemsChangedStep(std::function<void()> step) {
    ItemWindowHooks& hooks = GetItemWindowHooks();
    hooks.itemsChanged = [previous = hooks.itemsChanged, step = std::move(step)](uint32_t mask) {
        if (previous) previous(mask);
        step();
    };
}
