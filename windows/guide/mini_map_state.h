#pragma once
// What the map windows know of the map the player is on, independent of the
// windows: the minimap state record (map id, name, the two per-map flags of
// "mapname.csv", the own cell and facing, the minimap's size choice, the
// selected mark and the extra gates) and the rules that turn map ids and
// cells into what the minimap shows: its window style, its view geometry
// and its mark list. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CGroundAttribute;

// ---- map ids and "mapname.csv" ----

// Column 4 (world map flag) and column 10 (warp icon flag) of the map's row
// in the text of "mapname.csv": kinds 7, 8 and 11 look under the whole
// thousand, the world map flag also on kind 17; rows of kind-18 maps are
// compared with the id's whole thousand. 0 without a row or a column.
int32_t FindMapNameFlag(const char* text, size_t size, int32_t mapId, int32_t column);
// The same read from the table archive (on every call).
int32_t GetMapWorldMapFlag(int32_t mapId);
int32_t GetMapGardenFlag(int32_t mapId);
// The minimap pictures to try for a map (kind 7 through its base map), in
// order, the first that loads staying: ordinary fields and class-3 maps
// "m%03d_%02d.bmp" (number, variant; only for a variant) then "m%03d.bmp",
// dungeons the same with "d"; abyss and stage maps "md%03d.bmp" and
// "pp%03d.bmp" (variant 0 only, the number of the map the whole thousand
// links to); story-field maps "%d.bmp" of the whole thousand, then the
// pictures of the map the whole thousand links to. gridStandsIn: that link
// is a cell-grid map, whose grid stands in for a picture (the map keeps its
// id); roomGridLink: that link is a room-grid map, whose "%d.bmp" goes into
// the first room's own texture. Cell-grid and room-grid maps are left to
// the minimap.
struct MiniMapPictureList {
    std::vector<std::string> names;
    bool gridStandsIn = false;
    int32_t roomGridLink = 0;
};
MiniMapPictureList MiniMapPictureNames(int32_t mapId);
// The pictures of the map that stands for a map (its link, kind 7 through
// its base map): its own family's names with their fallbacks, or the grid
// flags above; the room-grid minimap tries them after the first room's own
// picture.
MiniMapPictureList MiniMapLinkedPictureNames(int32_t mapId);
// A facing in radians as one of 16 steps of 22.5 degrees (0 for 338..359).
int32_t GetDirectionIndex16(float radians);
// The world map's cell scale of a map: 0.5 for 10060000 and 10070000,
// 0.6818182 for the thousand 12021000, else 1.
float GetMiniMapScale(int32_t mapId);

// ---- the minimap's view ----

inline constexpr int32_t kMiniMapViewLeft = 5;
inline constexpr int32_t kMiniMapViewTop = 16;

// The view side in cells: 256 large, 128 small.
inline int32_t MiniMapViewSize(bool large) { return large ? 256 : 128; }
// Where a map picture smaller than the view starts inside it, per axis.
int32_t MiniMapPictureOffset(int32_t view, int32_t size);
// The first picture cell shown, per axis: the picture scrolls with the own
// cell on maps larger than the view.
int32_t MiniMapShownStart(int32_t own, int32_t size, int32_t view);
// The own point in the view, per axis (the marks are placed relative to it
// and move with the scrolled picture).
int32_t MiniMapOwnPoint(int32_t own, int32_t size, int32_t view);
// The cell under a view point (relative to the view's corner), per axis.
int32_t MiniMapCellAt(int32_t point, int32_t own, int32_t size, int32_t view);
// Whether a cell is outside the part of the map the view shows, per axis.
bool MiniMapOutsideView(int32_t cell, int32_t own, int32_t size, int32_t view);
// The point of a mark in the view, kept inside it: clamp mode 0 keeps half
// the sprite, mode 1 the whole sprite from each edge; kMiniMapNoClamp leaves
// it where it is (the room marks of large rooms).
inline constexpr int32_t kMiniMapNoClamp = 2;
int32_t MiniMapClampMark(int32_t point, int32_t view, int32_t spriteSize, int32_t mode);

// ---- the window style of a map ----

inline constexpr uint32_t kMiniMapCreateStyle = 0x52C18000;
inline constexpr uint32_t kMiniMapHiddenStyle = 0x42C08000;
inline constexpr uint32_t kMiniMapBaseStyle = 0x52C08000;
inline constexpr uint32_t kMiniMapSizeIcon = 0x4000;
inline constexpr uint32_t kMiniMapWorldMapIcon = 0x10000;

struct MiniMapStyleInput {
    int32_t kind = 0;
    int32_t width = 0;   // cells
    int32_t height = 0;
    bool large = false;  // the size being applied
    int32_t mapId = 0;
    int32_t worldMapFlag = 0;
    bool largeRoom = false;         // kind 11: the room grid's first room is large
    int32_t roomPictureClass = -1;  // kind 11: the current room's class (-1 none)
    bool hasWorldMapPosition = false;
};
struct MiniMapStyleResult {
    uint32_t style = kMiniMapHiddenStyle;
    // 1 the map fits the small view, 0 it does not, -1 unchanged.
    int32_t smallMap = -1;
};
MiniMapStyleResult MiniMapWindowStyle(const MiniMapStyleInput& in);
inline bool IsMiniMapStyleHidden(uint32_t style) { return (style & 0x10000000) == 0; }

// ---- marks ----

struct MiniMapMark {
    int32_t x = 0;
    int32_t y = 0;
    int32_t kind = 0;  // 0 gate, 1 NPC
    std::u16string name;
    int32_t id = 0;
};
inline constexpr int32_t kMiniMapGateMark = 0;
inline constexpr int32_t kMiniMapNpcMark = 1;

// Whether a link id is a gate (10,000,000..10,999,999, 90000729, 90000731).
bool IsMiniMapGateId(int32_t id);
// One mark per NPC and per gate at its first cell in row order (NPC ids 0
// and 12,000,000..12,999,999 skipped); the ids in the order found go to
// infoIds (the map information list).
std::vector<MiniMapMark> BuildMiniMapMarks(const CGroundAttribute& ground, std::vector<int32_t>* infoIds);

// The minimap tooltip's text for the cell under the cursor: the names of the
// NPC marks whose sprite box (half width and half height, grown by 4 px each
// side; one cell a pixel) holds the cell, a line each, cut at 1023
// characters. Empty without any.
std::u16string MiniMapTipNames(const std::vector<MiniMapMark>& marks, int32_t cellX, int32_t cellY,
                               int32_t halfWidth, int32_t halfHeight);

struct MiniMapPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const MiniMapPoint&, const MiniMapPoint&) = default;
};

struct MiniMapExtraGate {
    int32_t id = 0;
    int32_t x = 0;
    int32_t y = 0;
};

class MiniMapState {
public:
    static MiniMapState& Instance();
    void Reset() { *this = MiniMapState{}; }

    // After every map load: id, name ("UnknownMap" without one, empty on
    // kinds 8, 11 and 18) and both flags.
    void OnMapChanged(int32_t newMapId);
    // Whether the large size may stay on this map.
    bool WantsLargeStyle(int32_t kind, int32_t width, int32_t height, bool roomHasPicture);
    // The own player's cell and facing (radians).
    void UpdateOwnPosition();
    float GetMapScale() const { return GetMiniMapScale(mapId); }

    int32_t mapId = 0;
    int32_t worldMapFlag = 0;
    int32_t gardenFlag = 0;
    int32_t ownX = 0;
    int32_t ownY = 0;
    float facing = 0;
    std::u16string mapName;
    int32_t style = 0;  // 1 large
    bool largePreferred = false;
    bool largeRoom = false;
    int32_t roomIndex = -1;  // kind 11: the room of the room grid the player is in (-1 none)
    int32_t selectedMarkId = 0;
    MiniMapPoint highlight{};
    uint32_t blinkMs = 0;
    bool blinkOn = false;
    std::vector<MiniMapPoint> leaderPoints;
    // The knight war's four groups' area pictures (0 none), loaded in the
    // world battle (messages 7000 and 7004).
    void LoadKWarGroupSprites();
    std::array<int32_t, 4> kwarGroupSprites{};
};

// The chat log line of a text key (speaker 0).
void LogMapText(const char* key);
