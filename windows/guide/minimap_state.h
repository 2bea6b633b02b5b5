#pragma once
// What the handlers set on the minimap before it is built: its stage-map
// flag (a staged dungeon shows its stage map). Least version.
void SetMiniMapStageMap(bool flag);
bool IsMiniMapStageMap();
