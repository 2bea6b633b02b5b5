#pragma once
// The minimap: the heads-up window in the top right corner that shows the
// picture of the current map around the own player (one picture pixel per
// ground cell), with the gates, NPCs, party members, search results and
// markers over it. Two sizes (128 and 256 cells), a caption with the map
// name and icons for the map information window, the world map, the size
// and pass-through; a click on a cell walks there after a confirmation.
// One global window; its state (MiniMapState) lives while the client runs.
#include <array>
#include <cstdint>
#include <vector>

#include "engine3d/texture.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/guide/mini_map_layers.h"
#include "windows/guide/mini_map_state.h"

inline constexpr int32_t kMiniMapCommand = 190;
inline constexpr int32_t kMiniMapMarkerSlots = 5;

// An effect played on the minimap at a cell for a time.
struct MiniMapMarker {
    int32_t instance = -1;  // the effect instance; -1 when none was created
    int32_t cellX = 0;
    int32_t cellY = 0;
    float durationMs = 0;
    float elapsedMs = 0;
    int32_t effectId = 0;
    bool used = false;
};

// The minimap's picture: a map picture of the minimap archive.
class CMiniMapImage {
public:
    // The first of the names that loads stays; false when none did.
    bool SetFile(const std::string& name);
    void Clear() { texture_ = dxMHTexCache(); }
    bool HasPicture() const;
    const dxTexture* Texture() const;

private:
    dxMHTexCache texture_;
};

// A sprite drawn over the view in the last frame (the view's cell point it
// stands for, after clamping), for the tests and the gallery.
struct MiniMapDrawnMark {
    int32_t sprite = 0;
    int32_t x = 0;
    int32_t y = 0;
};

class CMiniMap : public CCtrlDialog {
public:
    // The owner of a window's confirmation box: the answer goes to the
    // window it was created in (the map windows use it alike).
    class CAnswerRelay : public vanta::CCtrl {
    public:
        int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    };

    static CMiniMap& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnButtonIcon(int32_t type) override;
    // The caption icons right to left from 4 px inside the right edge: 24 px
    // in the large size, 14 px with their own small pictures in the small.
    void LayoutBtnIcons() override;
    void SetPassThrough(int32_t state) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    // The names of the NPC marks under the cursor.
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    // The tooltip text for a window-relative point (empty without a name).
    std::u16string ToolTipAt(int32_t x, int32_t y) const;

    // Size 1 large, 0 small: moves the window about its right edge.
    void SetLargeStyle(int32_t size);
    // The picture, the marks and the style of the current map.
    void ReloadMap();
    bool LoadMapImage();

    // ---- markers ----
    void SetMarker(int32_t slot, int32_t effectId, int32_t cellX, int32_t cellY, int32_t durationMs,
                   int32_t startElapsedMs);
    void RemoveMarker(int32_t slot);
    // The five markers stop, the timed list empties.
    void ClearMarkers();
    void AddTimedEffect(int32_t effectId, int32_t cellX, int32_t cellY, int32_t durationMs, int32_t startElapsedMs);
    // Effect 1804 for 5 s at the selected mark, else at the fallback point.
    void HighlightSelectedMark();
    void SetWarOrderMarker(int32_t slot, int32_t cellX, int32_t cellY);
    void ClearWarOrderMarkers();
    // Walks to the mark of that id (map information window).
    void RouteToMark(int32_t markId);
    // Advances the markers by the frame time (Draw calls it).
    void AdvanceMarkers(float seconds);

    // ---- what it shows ----
    const std::vector<MiniMapMark>& Marks() const { return marks_; }
    const std::array<MiniMapMarker, kMiniMapMarkerSlots>& Markers() const { return markers_; }
    const std::vector<MiniMapMarker>& TimedEffects() const { return timed_; }
    const std::vector<MiniMapDrawnMark>& DrawnMarks() const { return drawn_; }
    const std::u16string& CaptionText() const { return caption_; }
    bool HasPicture() const { return image_.HasPicture(); }
    // The map picture (null without one), for the windows that draw the map too.
    const dxTexture* PictureTexture() const { return image_.Texture(); }
    int32_t MapWidth() const { return mapWidth_; }
    int32_t MapHeight() const { return mapHeight_; }
    int32_t ViewSize() const { return MiniMapViewSize(MiniMapState::Instance().style != 0); }
    bool IsSmallMap() const { return smallMap_; }
    // The cell under a window-relative point; false outside the view.
    bool CellAt(int32_t x, int32_t y, MiniMapPoint* cell) const;
    // The cell the confirmation box will walk to.
    MiniMapPoint PendingCell() const { return pending_; }
    CAnswerRelay relay;

private:
    void ApplyStyle(bool large);
    void RelayoutPicture();
    void DrawPicture(const vanta::Rect& abs, uint32_t alpha);
    void DrawMark(const vanta::Rect& abs, int32_t cellX, int32_t cellY, int32_t sprite, uint32_t colour,
                  int32_t mode);
    void DrawMarks(const vanta::Rect& abs);
    void DrawPartyMembers(const vanta::Rect& abs);
    // Kind 18: NPCs and gates with the kind's own sprites.
    void DrawStoryFieldMarks(const vanta::Rect& abs);
    void DrawLayerMarks(const vanta::Rect& abs, const std::vector<MiniMapLayerMark>& marks);
    // The knight war's transport areas, and on kind 16 the abyss layer
    // unless the screen fades.
    void DrawWarLayers(const vanta::Rect& abs, int32_t kind, bool fading);
    // Kind 8 without a picture: the grid cells around the current one and
    // the arrow in the middle.
    void DrawCellGrid(const vanta::Rect& abs);
    void DrawOwnArrow(const vanta::Rect& abs);
    // Kind 11 (mini_map_room_layers.cpp): the current room's picture and
    // offsets on reload (false when no room is known: nothing more to do),
    // and its layers; a room mark stands own-relative in large rooms, at its
    // own cell of the room picture in small ones.
    bool ReloadRoom();
    void DrawRoomLayers(const vanta::Rect& abs, uint32_t alpha, bool fading);
    void DrawRoomMark(const vanta::Rect& abs, int32_t cellX, int32_t cellY, int32_t sprite, bool largeRoom);
    void DrawNaviTarget(const vanta::Rect& abs);
    void DrawMarkerList(const vanta::Rect& abs);
    MiniMapPoint OwnViewPoint() const;
    // Whether the view leaves the cell out (the small view on a large map).
    bool OutsideView(int32_t cellX, int32_t cellY) const;

    CMiniMapImage image_;
    int32_t mapWidth_ = 0;
    int32_t mapHeight_ = 0;
    int32_t offsetX_ = 0;
    int32_t offsetY_ = 0;
    bool smallMap_ = false;
    std::u16string caption_;
    std::vector<MiniMapMark> marks_;
    std::array<MiniMapMarker, kMiniMapMarkerSlots> markers_{};
    std::array<MiniMapMarker, kMiniMapMarkerSlots> warOrder_{};
    std::vector<MiniMapMarker> timed_;
    std::vector<MiniMapDrawnMark> drawn_;
    MiniMapPoint pending_{};
    uint32_t lastDrawMs_ = 0;
};

// The per-frame rule of the minimap and the map icon windows: shown again
// on a partner-protect stage.
void KeepHudWindowShown(CCtrlDialog& window);

void OpenMiniMap();
void ToggleMiniMap();
void CloseMiniMap();
bool IsMiniMapOpen();
// "/ui_map": opens small, then large, then closes.
void CycleMiniMap();
void ResetMiniMapPosition();
void SetMiniMapPosition(int32_t left, int32_t top, int32_t size);
void SaveMiniMapVisibility();
// The map change: the state takes the new map, the open minimap reloads,
// the world map closes where it cannot show the map.
void OnMiniMapMapChanged();
// The server's reload of the open minimap (ground cell objects).
void ReloadMiniMapIfOpen();
// Forgets the remembered place (logout, tests).
void ResetMiniMapPlacement();

// The minimap, map information window, world map and icon windows in the
// shell's lists and window actions.
void RegisterMapWindows();
