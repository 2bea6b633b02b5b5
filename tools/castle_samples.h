#pragma once
// The sample flying garden: the garden map 70010000 (a flat ground grid and
// an environment of open sky) and
// the garden's part models that the map load chooses by default (the island
// "5002_01_00_00.txt" with the six sails' nodes and its centre, the floor
// "5001_00_50_00.txt", the sail "5003_00_00_00.txt"), with the island's
// looping motion, whose event starts the bonfire effect at the island.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"

namespace tools {

inline constexpr int32_t kSampleGardenMapId = 70010000;
// The own ring's flying castle: the same island, a castle map in the sky.
inline constexpr int32_t kSampleCastleMapId = 90010000;
inline constexpr int32_t kSampleGardenGridSide = 24;
// The island's motion event fires at this time of its 2-second loop.
inline constexpr uint32_t kSampleGardenEventMs = 500;
inline constexpr int32_t kSampleGardenEffect = 9932;

// A part model: a closed box from lo to hi in one colour, on a skeleton of
// "root" and the given nodes (attachment points, or plain bones with
// nodeFlags 0), with one collision box around it.
std::string CastlePartDescription(const std::string& geometry, const char* colour);
std::vector<uint8_t> CastlePartMrb(const std::array<float, 3>& lo, const std::array<float, 3>& hi,
                                   const std::vector<std::string>& nodes, uint8_t nodeFlags = 1);
// A looping motion of one second per half turn on "root" with one event.
std::vector<uint8_t> CastlePartMotionMrb(uint32_t eventMs, const std::string& eventText);

void AddCastleGardenSampleRecords(ArchiveId id, ArchiveWriter& writer);
bool WriteCastleGardenSampleModels(const std::string& root, std::string* error);

}  // namespace tools
