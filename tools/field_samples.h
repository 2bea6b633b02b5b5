#pragma once
// Builders of the field's map files, and the sample map of the data tree.
//
// The builders write every format the client reads, independently of the
// client's own readers: the ground attribute grid (".map"), the route node
// graph (".node"), map object templates (".otl") and placements (".mod") in
// versions 1 to 3, and free display objects (".mof") in versions 1 to 3.
//
// The sample map 10010000 is a 64 x 64 hill with a wall across its middle
// that the node graph leads around, a gate cell, a few map objects of each
// version and free display objects; its variants 10010001 and 10010002 hold
// the files of the older versions.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/archive/data_archive.h"

namespace tools {

class ArchiveWriter;

struct GroundCellDraft {
    uint32_t eventId = 0;
    int16_t height = 0;  // file units of 5 world units
    uint32_t flags = 0;
};
// cells: width x height, row by row.
std::vector<uint8_t> BuildGroundGrid(uint16_t width, uint16_t height, const std::vector<GroundCellDraft>& cells);

struct RouteNodeDraft {
    int32_t id = 0;
    int32_t x = 0;
    int32_t y = 0;
    std::vector<int32_t> links{};
};
std::vector<uint8_t> BuildRouteNodes(const std::vector<RouteNodeDraft>& nodes);

struct TemplateDraft {
    std::string name;
    std::string model;
    uint8_t width = 1;
    uint8_t depth = 1;
    float angle = 0.0f;
    uint16_t reserved = 0;
    int16_t offsetX = 0;
    int16_t offsetZ = 0;
    uint8_t originX = 0;
    uint8_t originY = 0;
    uint32_t flags = 0;
    std::vector<uint8_t> maskBytes{};  // as stored (version 1 inverted by the reader)
};
std::vector<uint8_t> BuildTemplates(int32_t version, const std::vector<TemplateDraft>& templates);

struct PlacementDraft {
    int32_t id = 0;  // not stored by version 1
    std::string templateName;
    uint32_t slotCount = 1;
    std::array<int32_t, 10> values{};
    std::array<std::string, 10> names{};
    uint32_t period = 0;
    uint8_t cellX = 0;
    uint8_t cellY = 0;
    int8_t direction = 0;  // as stored
    float height = 0.0f;
};
std::vector<uint8_t> BuildPlacements(int32_t version, const std::vector<PlacementDraft>& placements);

struct FreeDispItemDraft {
    std::array<float, 3> position{};
    std::array<float, 4> rotation{0, 0, 0, 1};
    std::array<float, 3> scale{1, 1, 1};
    uint32_t flags = 0;
};
struct FreeDispGroupDraft {
    std::string model;
    std::vector<FreeDispItemDraft> items{};
};
// textMark: "MOFver1.0" / "MOFver2.0" in place of the version word.
std::vector<uint8_t> BuildFreeDisp(int32_t version, bool textMark, const std::vector<FreeDispGroupDraft>& groups);

inline constexpr int32_t kSampleMapId = 10010000;
inline constexpr uint16_t kSampleMapSide = 64;
// The gate event id of the sample map's exit cell.
inline constexpr uint32_t kSampleGateId = 10010001;
inline constexpr uint8_t kSampleGateX = 60;
inline constexpr uint8_t kSampleGateY = 50;

// The second sample map, Harrow ford (10011000), beyond the meadow's gate:
// 64 x 64 cells of riverside with a river across it that a ford of
// stepping stones crosses, and the gate back to the meadow at its west
// edge. A gate's arrival cell is two cells inside the map it leads to.
inline constexpr int32_t kFordMapId = 10011000;
inline constexpr uint32_t kFordGateId = 10011001;
inline constexpr uint8_t kFordGateX = 4;
inline constexpr uint8_t kFordGateY = 50;
inline constexpr uint8_t kFordArrivalX = 6;     // coming from the meadow
inline constexpr uint8_t kMeadowArrivalX = 58;  // coming back from the ford

// The sample map's grid and node graph.
std::vector<uint8_t> SampleGroundGrid();
// The sample map's minimap picture: one ARGB texel per ground cell (4 bytes,
// little-endian), the meadow shaded by its hill, the wall and the gate.
std::vector<uint8_t> SampleMiniMapTexels();
std::vector<RouteNodeDraft> SampleRouteNodes();
// The ford's grid, minimap picture (as SampleMiniMapTexels) and node graph.
std::vector<uint8_t> FordGroundGrid();
std::vector<uint8_t> FordMiniMapTexels();
std::vector<RouteNodeDraft> FordRouteNodes();

// Adds the sample maps' files to the archive being written.
void AddSampleFieldRecords(ArchiveId id, ArchiveWriter& writer);

}  // namespace tools
