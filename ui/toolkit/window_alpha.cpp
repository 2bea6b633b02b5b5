/*
 * Hands out the alpha record inside the toolkit's state, not a copy.
 */
#include "ui/toolkit/window_alpha.h"

#include "ui/toolkit/ui_state.h"

WindowAlphaValues& GetWindowAlphaValues() { return vanta::GetUIState().windowAlpha; }
