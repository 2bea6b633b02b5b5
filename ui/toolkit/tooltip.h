#pragma once
// The toolkit's tooltips as the shell uses them, and the toolkit's slot of
// the UI sound-effect control.
#include <cstdint>

class CCtrl_SndSE;

// The text of a control id's tooltip, or null when it has none.
using ToolTipTextCallback = const char16_t* (*)(int32_t controlId);
void SetToolTipTextCallback(ToolTipTextCallback callback);
ToolTipTextCallback GetToolTipTextCallback();

namespace vanta {

struct ToolRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class CToolTip {
public:
    // Sets the rectangle of a registered tool id.
    static void SetToolRect(int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom);
    static ToolRect GetToolRect(int32_t id);
};

}  // namespace vanta

// The sound-effect control the toolkit plays control sounds on.
void SetToolkitSoundControl(CCtrl_SndSE* control);
CCtrl_SndSE* GetToolkitSoundControl();
