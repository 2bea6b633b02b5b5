#pragma once
// Groups triangles into draw batches whose bone palettes stay within a
// limit. Each triangle goes to the first batch whose palette already holds
// its bones or has room for the new ones; a batch's vertices are the source
// vertices its triangles use, in first-use order, and its triangles are
// rewritten with batch-local indices.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

inline constexpr uint32_t kMaxBatchGroups = 256;
inline constexpr uint32_t kMaxBatchVertices = 65536;  // 16-bit indices

struct dxBatchGroup {
    std::vector<uint32_t> palette;    // bone ids in first-use order
    std::vector<uint32_t> vertices;   // source vertex ids
    std::vector<uint16_t> triangles;  // three batch-local indices each
};

// The distinct bones a triangle's corners use (any order); false when a
// corner names a bone that does not exist.
using dxTriangleBones = std::function<bool(uint32_t triangle, std::vector<uint32_t>* bones)>;

// corners: three source vertex ids a triangle. limit 0: one batch without a
// palette. False (with a reason) when a triangle names a missing bone or
// more bones than the limit, when more than kMaxBatchGroups batches are
// needed, or when a batch would hold more vertices than 16-bit indices
// reach.
bool BuildBatchGroups(std::span<const uint32_t> corners, const dxTriangleBones& bonesOf, uint32_t limit,
                      std::vector<dxBatchGroup>* out, std::string* error);
