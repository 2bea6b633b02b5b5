#include "field/map_render.h"

#include "app/ingame_utils.h"
#include "field/field_map.h"

// No map is loaded in this build: there is no fog to set.
void ApplyMapFog() {}

// Without a map there is no scene to bump.
void CScrBump::Capture() {}
void CScrBump::Apply() {}

// The map's geometry, objects and effects join these passes with the map
// loader; until then the field has nothing to draw.
void DrawMapEffectsLayer(int32_t) {}
void DrawMapTerrain() {}
void DrawMapObjects() {
    CFieldMap& field = CFieldMap::Instance();
    if (!field.IsDataLoaded()) return;  // the loading job is filling them
    field.MapObjects().renderRange = GetRenderRange(2);
    field.MapObjects().Draw();
    field.FreeDisplay().Draw();
}

void DrawMapObjectsTranslucent() {
    CFieldMap& field = CFieldMap::Instance();
    if (!field.IsDataLoaded()) return;
    field.MapObjects().DrawTranslucent();
    field.FreeDisplay().DrawTranslucent();
}
void DrawMapObjectIcons() {}
