/*
 * Holds the toolkit's shared state in a function-local static, built on first use.
 */
#include "ui/toolkit/ui_state.h"

#include "ui/toolkit/tex_font.h"

namespace vanta {

UIState& GetUIState() {
    static UIState state;
    return state;
}

}  // namespace vanta
