#pragma once
// Bracket of the 2D interface passes: the first opens the 2D draw list and
// sets the device's states for flat, alpha-blended pictures (no depth, no
// culling, point filtering on stage 0, stage 1 off); the second closes the
// list and unbinds the textures of stages 0 to 3. Without a device only the
// list is opened and closed.
void SetDefaultRenderStates();
void UnbindAllTextures();
