#pragma once
// The field's share of the frame's draw passes. The game-entry task calls
// them pass by pass once the loading task reports completion; the screen
// bump follows pass 8, before the 2D passes.
#include <cstdint>

// Sets the device fog from the map's environment (field/map_env_record.h).
void ApplyMapFog();

void DrawMapEffectsLayer(int32_t pass);  // passes 0 and 6: translucent ground
// Pass 2: the sky, the characters' shadow texture, the ground that takes it,
// the ground's marks, then the windows' preview shadows and floors.
void DrawMapTerrain();
// The field's shadow task: the characters' shadow texture over the own
// player (nothing without a character manager or a shadow texture).
void RenderFieldShadowMap();
// Then each window preview's shadow and floor inside its render target, and
// the preview slots' last.
void RenderWindowPreviewShadows();
void DrawMapObjects();                   // pass 3
void DrawMapObjectsTranslucent();        // pass 8
void DrawMapObjectIcons();               // pass 10: icons and markers

// The screen bump's capture of the finished 3D picture and its draw.
void CaptureScreenBump();
void DrawScreenBump();
