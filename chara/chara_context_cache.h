#pragma once
// The render contexts of loaded characters, kept alive between loads so a
// context that several characters use is not freed and read again each time
// one of them reloads. Emptied on device loss and deletion. Main thread.
#include <string>
#include <unordered_map>

#include "engine3d/render_context.h"

using CharaContextMap = std::unordered_map<std::string, dxHContextCache>;
CharaContextMap& CharaContextCache();

// Adds every toon context the load parser has named that the cache does
// not hold yet and the device's context cache has.
void KeepRenderContexts();
