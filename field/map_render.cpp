#include "field/map_render.h"

// No map is loaded in this build: there is no fog to set.
void ApplyMapFog() {}

// Without a map there is no scene to bump.
void CScrBump::Capture() {}
void CScrBump::Apply() {}

// The map's geometry, objects and effects join these passes with the map
// loader; until then the field has nothing to draw.
void DrawMapEffectsLayer(int32_t) {}
void DrawMapTerrain() {}
void DrawMapObjects() {}
void DrawMapObjectsTranslucent() {}
void DrawMapObjectIcons() {}
