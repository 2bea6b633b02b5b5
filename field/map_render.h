#pragma once
// The field's steps around the frame's draw passes.

// Sets the map's fog state before the draw passes.
void ApplyMapFog();

// The full-screen bump pass; its two steps run after the 3D passes.
class CScrBump {
public:
    static void Capture();
    static void Apply();
};
