/*
 * Holds one shared list of minimap markers that callers append to or clear with a running count,
 * while the open flag is read from the minimap's marks.
 */
#include "windows/guide/mini_map_image.h"

#include "windows/guide/map_search.h"

CMiniMapImage& CMiniMapImage::Instance() {
    static CMiniMapImage image;
    return image;
}

bool CMiniMapImage::IsOpen() const { return GetMinimapMarks().open; }

void CMiniMapImage::ClearMarkers() {
    markers_.clear();
    ++clears_;
}

void CMiniMapImage::AddMarker(int32_t effectId, int32_t cellX, int32_t cellY, int32_t durationMs,
                              int32_t startElapsedMs) {
    markers_.push_back(MiniMapMarker{effectId, cellX, cellY, durationMs, startElapsedMs});
}
