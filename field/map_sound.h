#pragma once
// The current map's sounds as the shell uses them.

class CCtrl_SndSE;

// The current map's sound-effect controller, null without a map.
CCtrl_SndSE* GetMapSEControl();
void SetMapSEControl(CCtrl_SndSE* control);
