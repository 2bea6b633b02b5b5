#include "field/map_sound.h"

namespace {
CCtrl_SndSE* g_mapSEControl = nullptr;
}  // namespace

CCtrl_SndSE* GetMapSEControl() { return g_mapSEControl; }
void SetMapSEControl(CCtrl_SndSE* control) { g_mapSEControl = control; }
