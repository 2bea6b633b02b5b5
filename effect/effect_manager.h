#pragma once
// The effect manager as the shell uses it.
#include <cstdint>

class CCtrl_SndSE;

// The effect manager's sound-effect controller, null while it has none.
CCtrl_SndSE* GetEffectMngSEControl();
void SetEffectMngSEControl(CCtrl_SndSE* control);

// The effect manager's reset at logout.
void ResetEffectManager();
int32_t GetEffectManagerResets();
