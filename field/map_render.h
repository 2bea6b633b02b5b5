#pragma once
// The field's steps around the frame's draw passes.
#include <cstdint>

// Sets the map's fog state before the draw passes.
void ApplyMapFog();

// The full-screen bump pass; its two steps run after the 3D passes.
class CScrBump {
public:
    static void Capture();
    static void Apply();
};

// The field's share of the in-game draw passes.
void DrawMapEffectsLayer(int32_t pass);  // passes 0 and 6
void DrawMapTerrain();                   // pass 2
void DrawMapObjects();                   // pass 3
void DrawMapObjectsTranslucent();        // pass 8
void DrawMapObjectIcons();               // pass 10: icons and markers
