#include "engine3d/geometry_loaders.h"

// Least versions until the geometry files fill models: nothing loads.
bool LoadDxgGeometry(const std::string&, const uint8_t*, size_t, dxModel&) { return false; }
bool LoadMrbGeometry(const std::string&, const uint8_t*, size_t, dxModel&) { return false; }
