#pragma once
// The field's sample monsters and NPCs: their model descriptions (archive
// 29), geometry (31) and motions (32), named by the picture rows of
// "monsterpict.csv" and "npcpict.csv" (sample_tables.cpp). The rabbit is a
// four-legged beast, the bat a body between two wings, the training target
// a post with a board; the NPCs are the sample figure in their own colours;
// the lantern stand, the table and the bench are the furniture pieces.
// Also the sitting pose (motion "113") of the player bodies.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"
#include "tools/mrb_builder.h"

namespace tools {

struct FieldCharaModel {
    const char* body;      // the picture row's model name: "<body>.TXT", motions "<body>_<name>.MRB"
    const char* geometry;  // the geometry file in archive 31
    float red, green, blue;
};

// Every monster and NPC body of the sample tree.
const std::vector<FieldCharaModel>& FieldCharaModels();

// The four-legged beast (bones "root" and "head"), about 70 high and 100
// long, facing -z, with its idle motion (the head nods) and collision box.
MrbBuilder SampleBeastFigure();
// A body with two wings (bones "root" and "wing") hovering 90 to 130 high.
MrbBuilder SampleBatFigure();
// A post with a board on it (one bone).
MrbBuilder SamplePostFigure();
// The furniture pieces (one bone each): a lantern stand (a pole on a foot
// with a lamp hung from its arm), a table on four legs and a bench with a back.
MrbBuilder SampleLanternFigure();
MrbBuilder SampleTableFigure();
MrbBuilder SampleBenchFigure();

// A box standing on the ground (or from bottom up), the collision box of a
// figure, and a figure of boxes (low and high corners) on one bone that holds
// still.
MrbBuilder::Box StandingBox(float width, float height, float depth, float bottom = 0);
MrbBuilder StillBoxFigure(const std::vector<std::pair<std::array<float, 3>, std::array<float, 3>>>& boxes,
                          const MrbBuilder::Box& standing);
// The files of one body that is a still figure: its description (the sample
// description in the body's colour) in archive 29, its geometry in 31 and
// its motions (holding still under every sample motion name) in 32.
void AddStillFigureRecords(ArchiveId id, ArchiveWriter& writer, const FieldCharaModel& body, const MrbBuilder& figure);

// The player bodies' "113": the sample figure lowered by 60 units on its
// root with the right arm resting, looping.
std::vector<uint8_t> SampleSitMotionMrb();

// The monster and NPC files of the archive.
void AddFieldCharaRecords(ArchiveId id, ArchiveWriter& writer);

}  // namespace tools
