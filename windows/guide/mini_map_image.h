#pragma once
// The minimap's picture (least version): it knows whether the minimap is open
// (the open flag of the minimap's marks) and keeps the markers it was asked
// to play, each an effect at a ground cell for a time, and how often its
// markers were cleared. Playing the marker effects over the picture comes
// with the minimap window.
#include <cstdint>
#include <vector>

struct MiniMapMarker {
    int32_t effectId = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t durationMs = 0;
    int32_t startElapsedMs = 0;
};

class CMiniMapImage {
public:
    static CMiniMapImage& Instance();
    void Reset() { *this = CMiniMapImage{}; }

    bool IsOpen() const;
    // Stops the markers and empties the list.
    void ClearMarkers();
    // Appends a marker playing the effect at the cell for the duration.
    void AddMarker(int32_t effectId, int32_t cellX, int32_t cellY, int32_t durationMs, int32_t startElapsedMs);

    const std::vector<MiniMapMarker>& Markers() const { return markers_; }
    int32_t ClearCount() const { return clears_; }

private:
    std::vector<MiniMapMarker> markers_;
    int32_t clears_ = 0;
};
