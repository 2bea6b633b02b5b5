#include "field/map_render.h"

// No map is loaded in this build: there is no fog to set.
void ApplyMapFog() {}

// Without a map there is no scene to bump.
void CScrBump::Capture() {}
void CScrBump::Apply() {}
