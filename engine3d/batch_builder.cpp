/*
 * Splits a triangle list into batches in two passes. AssignTriangles first picks a batch for each
 * triangle by its bones and fills the palettes; BuildBatchGroups then walks the triangles again
 * and gives each batch its own vertex list and indices. The owner list, one batch number per
 * triangle, links the passes. On failure the output is left empty.
 */
#include "engine3d/batch_builder.h"
#include "engine3d/parse_fail.h"

#include <algorithm>
#include <unordered_map>

namespace {

using parse::Fail;

bool Holds(const std::vector<uint32_t>& palette, uint32_t bone) {
    return std::find(palette.begin(), palette.end(), bone) != palette.end();
}

// The bones must be free of duplicates, or one would count twice. With limit 4 and palette {1, 2,
// 3}, bones {2, 5} add one and fit; {5, 6} would make five and do not.
bool Accepts(const dxBatchGroup& group, const std::vector<uint32_t>& bones, uint32_t limit) {
    size_t fresh = 0;
    for (uint32_t b : bones) fresh += Holds(group.palette, b) ? 0 : 1;
    return fresh == 0 || group.palette.size() + fresh <= limit;
}

// Assigns each triangle to a group; limit 0 puts them all into one.
bool AssignTriangles(size_t triangles, const dxTriangleBones& bonesOf, uint32_t limit,
                     std::vector<dxBatchGroup>* groups, std::vector<uint32_t>* owner, std::string* error) {
    owner->assign(triangles, 0);
    if (limit == 0) {
        // No triangles give no batch at all; bonesOf is not called in this mode.
        if (triangles != 0) groups->emplace_back();
        return true;
    }
    std::vector<uint32_t> bones;
    for (size_t t = 0; t < triangles; ++t) {
        bones.clear();
        if (!bonesOf(static_cast<uint32_t>(t), &bones)) return Fail(error, "a triangle names a bone past the list");
        std::sort(bones.begin(), bones.end());
        bones.erase(std::unique(bones.begin(), bones.end()), bones.end());
        // Past this test a new, empty batch can take the triangle whatever its bones.
        if (bones.size() > limit) return Fail(error, "a triangle uses more bones than a batch may hold");
        size_t g = 0;
        while (g < groups->size() && !Accepts((*groups)[g], bones, limit)) ++g;
        if (g == groups->size()) {
            if (groups->size() >= kMaxBatchGroups) return Fail(error, "more batches than a level of detail holds");
            groups->emplace_back();
        }
        for (uint32_t b : bones)
            if (!Holds((*groups)[g].palette, b)) (*groups)[g].palette.push_back(b);
        (*owner)[t] = static_cast<uint32_t>(g);
    }
    return true;
}

}  // namespace

bool BuildBatchGroups(std::span<const uint32_t> corners, const dxTriangleBones& bonesOf, uint32_t limit,
                      std::vector<dxBatchGroup>* out, std::string* error) {
    out->clear();
    const size_t triangles = corners.size() / 3;
    std::vector<uint32_t> owner;
    if (!AssignTriangles(triangles, bonesOf, limit, out, &owner, error)) {
        out->clear();
        return false;
    }
    // One map per batch from source vertex to local index; a vertex used by two batches is listed
    // in both.
    std::vector<std::unordered_map<uint32_t, uint16_t>> local(out->size());
    for (size_t t = 0; t < triangles; ++t) {
        dxBatchGroup& group = (*out)[owner[t]];
        auto& seen = local[owner[t]];
        for (size_t c = 0; c < 3; ++c) {
            const uint32_t source = corners[t * 3 + c];
            // The index is the vertex count before the push below. Corners 7, 8, 9, 9, 8, 4 in one
            // batch give vertices {7, 8, 9, 4} and indices 0, 1, 2, 2, 1, 3.
            auto [it, added] = seen.try_emplace(source, static_cast<uint16_t>(group.vertices.size()));
            if (added) {
                // Tested before the push, so the highest index handed out is 65535.
                if (group.vertices.size() >= kMaxBatchVertices) {
                    out->clear();
                    return Fail(error, "a batch holds more vertices than 16-bit indices reach");
                }
                group.vertices.push_back(source);
            }
            group.triangles.push_back(it->second);
        }
    }
    return true;
}
