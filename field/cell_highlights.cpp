// Ground cell highlights: the cells of skill areas and guarded cells drawn
// as translucent quads over the ground for one frame.
#include <algorithm>
#include <cstdlib>

#include "engine3d/device_wrapper.h"
#include "field/navigate_mesh.h"
#include "platform/gfx/d3d_constants.h"
#include "platform/os/clock.h"

namespace {

namespace gfx = platform::gfx;

// Indexed by direction 0 to 7. Opposite directions are four apart, as 0 is (0, 1) and 4 is (0,
// -1), which lets MarkWall treat such pairs as one line.
constexpr int32_t kSteps[8][2] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}};
// Raises the quads off the ground vertices they copy, so the two surfaces do not coincide.
constexpr float kHighlightLift = 5.0f;

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

// Gives 8 for the zero step, when caster and target share a cell. MarkWall takes 8 through its
// default case, and kind 11 marks nothing for it.
int32_t DirectionOf(int32_t ux, int32_t uy) {
    for (int32_t d = 0; d < 8; ++d) {
        if (kSteps[d][0] == ux && kSteps[d][1] == uy) return d;
    }
    return 8;
}

// The step from caster to target: none, diagonal or along an axis.
void StepToward(int32_t dx, int32_t dy, int32_t* ux, int32_t* uy) {
    // Only an exact diagonal counts as one: (3, 3) gives (1, 1), while (3, 2) gives (1, 0) and (2,
    // -3) gives (0, -1).
    if (dx == 0 && dy == 0) {
        *ux = *uy = 0;
    } else if (std::abs(dx) == std::abs(dy)) {
        *ux = Sign(dx), *uy = Sign(dy);
    } else if (std::abs(dy) > std::abs(dx)) {
        *ux = 0, *uy = Sign(dy);
    } else {
        *ux = Sign(dx), *uy = 0;
    }
}

// Scales all four bytes, alpha included, so a blinking cell fades out in opacity as well as in
// colour. The factor must stay within 0 to 1, since a larger result is cut to its low byte.
uint32_t Scale(uint32_t colour, float f) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float c = static_cast<float>((colour >> shift) & 0xFF) * f;
        out |= (static_cast<uint32_t>(c) & 0xFF) << shift;
    }
    return out;
}

// Mixes byte by byte: w 0 gives from, w 1 gives to.
uint32_t Blend(uint32_t from, uint32_t to, float w) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float c = static_cast<float>((to >> shift) & 0xFF) * w + static_cast<float>((from >> shift) & 0xFF) * (1.0f - w);
        out |= (static_cast<uint32_t>(c) & 0xFF) << shift;
    }
    return out;
}

}  // namespace

// The first colour marked on a cell stays and later ones are dropped, so the area shapes may
// overlap their own cells freely. Once kMaxMarks is reached, further marks are ignored until
// DrawHighlights empties the list.
void CNaviMeshForCli::AddMark(int32_t column, int32_t row, uint32_t colour) {
    if (marks_.size() >= static_cast<size_t>(kMaxMarks)) return;
    for (const CellMark& m : marks_) {
        if (m.column == column && m.row == row) return;
    }
    if (marks_.capacity() < static_cast<size_t>(kMaxMarks)) marks_.reserve(kMaxMarks);
    marks_.push_back({column, row, colour});
}

// Colours from repeated calls gather on the cell, while the blink flag is that of the last call.
// The key tells cells apart as long as rows stay within 0 to 999.
void CNaviMeshForCli::AddCellColour(int32_t column, int32_t row, uint32_t colour, bool blink) {
    ColouredCell& cell = coloured_[column * 1000 + row];
    cell.column = column;
    cell.row = row;
    cell.colours.insert(colour);
    cell.blink = blink ? 1 : 0;
}

// Marks a line through the target, across direction d and n cells to each side, so a straight wall
// has 2n + 1 cells. Directions 2, 6 and 8 fall to the default and run along y.
void CNaviMeshForCli::MarkWall(int32_t tx, int32_t ty, int32_t n, int32_t d, uint32_t c) {
    for (int32_t i = 0; i <= n; ++i) {
        switch (d) {
            case 0:
            case 4:
                AddMark(tx + i, ty, c);
                AddMark(tx - i, ty, c);
                break;
            case 1:
            case 5:
                AddMark(tx + i, ty + i, c);
                AddMark(tx - i, ty - i, c);
                // Diagonal neighbours touch only at corners, so each step also fills one cell
                // between them, on the side facing against direction d. That is why 1 and 5 share
                // the line but not the filling; 3 and 7 work the same way.
                if (i >= 1 && d == 1) AddMark(tx + i, ty + i - 1, c), AddMark(tx - i + 1, ty - i, c);
                if (i >= 1 && d == 5) AddMark(tx + i - 1, ty + i, c), AddMark(tx - i, ty - i + 1, c);
                break;
            case 3:
            case 7:
                AddMark(tx + i, ty - i, c);
                AddMark(tx - i, ty + i, c);
                if (i >= 1 && d == 3) AddMark(tx + i, ty - i + 1, c), AddMark(tx - i + 1, ty + i, c);
                if (i >= 1 && d == 7) AddMark(tx + i - 1, ty - i, c), AddMark(tx - i, ty + i - 1, c);
                break;
            default:
                AddMark(tx, ty + i, c);
                AddMark(tx, ty - i, c);
                break;
        }
    }
}

void CNaviMeshForCli::MarkBandAtTarget(int32_t tx, int32_t ty, int32_t n, int32_t ux, int32_t uy, uint32_t c) {
    if (ux == 0 && uy == 0) return;
    // Along an axis the band is three cells wide and runs from one cell before the target to n
    // cells past it.
    if (ux == 0 || uy == 0) {
        const int32_t px = uy, py = ux;
        for (int32_t i = -1; i <= n; ++i) {
            const int32_t x = tx + i * ux, y = ty + i * uy;
            AddMark(x, y, c);
            AddMark(x - px, y - py, c);
            AddMark(x + px, y + py, c);
        }
        return;
    }
    // A diagonal band starts as a 2 by 2 block reaching back from the target, and each step adds
    // an L of five cells. With step (1, 1) and n 1 the two together fill the 3 by 3 square around
    // the target.
    AddMark(tx, ty, c);
    AddMark(tx - ux, ty, c);
    AddMark(tx, ty - uy, c);
    AddMark(tx - ux, ty - uy, c);
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t x = tx + i * ux, y = ty + i * uy;
        AddMark(x, y, c);
        AddMark(x - ux, y, c);
        AddMark(x - 2 * ux, y, c);
        AddMark(x, y - uy, c);
        AddMark(x, y - 2 * uy, c);
    }
}

void CNaviMeshForCli::MarkArea(int32_t cx, int32_t cy, int32_t tx, int32_t ty, int32_t kind, int32_t size,
                               uint32_t c, uint32_t flags) {
    // The low byte is read as signed, so 255 becomes -1, for which the loops of kinds 2, 4 and 8
    // mark nothing.
    const int32_t n = static_cast<int8_t>(size & 0xFF);
    int32_t ux = 0, uy = 0;
    StepToward(tx - cx, ty - cy, &ux, &uy);
    const bool diagonal = ux != 0 && uy != 0;
    switch (kind) {
        case 1: AddMark(tx, ty, c); break;
        case 2:
            // The target is the low corner of this n by n square, not its centre.
            for (int32_t a = 0; a < n; ++a)
                for (int32_t b = 0; b < n; ++b) AddMark(tx + a, ty + b, c);
            break;
        case 3: {
            if (n < 0) break;
            // Bits 16 to 23 of the flags name directions, bit b for direction b, and override the
            // one worked out from caster and target.
            const uint32_t bits = (flags >> 16) & 0xFF;
            int32_t d = DirectionOf(ux, uy);
            if (bits != 0) {
                // The lowest set bit is recorded as it is, while the wall uses one number per
                // axis: flags 0x00100000 record 4 but draw with d 0, the same line. Without
                // direction bits the recorded value stays unchanged.
                for (int32_t b = 0; b < 8; ++b) {
                    if ((bits & (1u << b)) != 0) {
                        lastAreaDirection_ = b;
                        break;
                    }
                }
                const auto has = [bits](int32_t b) { return (bits & (1u << b)) != 0; };
                // Axis bits win over diagonal ones when several are set.
                if (has(0) || has(4)) d = 0;
                else if (has(2) || has(6)) d = 2;
                else if (has(5)) d = 5;
                else if (has(3)) d = 3;
                else if (has(1)) d = 1;
                else d = 7;
            }
            MarkWall(tx, ty, n, d, c);
            break;
        }
        case 4: {
            // A straight cone starts at the target and widens by one cell per side with each row:
            // n 3 gives rows of 1, 3 and 5. With caster and target on one cell it points along +x.
            if (!diagonal) {
                if (ux == 0 && uy == 0) ux = 1;
                const int32_t px = uy, py = ux;
                for (int32_t k = 0; k < n; ++k)
                    for (int32_t j = -k; j <= k; ++j) AddMark(tx + k * ux + j * px, ty + k * uy + j * py, c);
            } else {
                // The diagonal form is a right triangle with its corner at the target, its sides
                // running along both step axes: n 3 gives columns of 3, 2 and 1 cells.
                for (int32_t k = 0; k < n; ++k)
                    for (int32_t j = 0; j < n - k; ++j) AddMark(tx + k * ux, ty + j * uy, c);
            }
            break;
        }
        case 5: {
            // Bresenham line from caster to target, both ends included; dy is kept negative so one
            // error term serves both axes. From (0, 0) to (3, 1) it marks (0, 0), (1, 0), (2, 1)
            // and (3, 1). The guard ends the walk after 2048 cells.
            int32_t x = cx, y = cy;
            const int32_t dx = std::abs(tx - cx), dy = -std::abs(ty - cy);
            const int32_t sx = cx < tx ? 1 : -1, sy = cy < ty ? 1 : -1;
            int32_t err = dx + dy;
            for (int32_t guard = 0; guard < 2048; ++guard) {
                AddMark(x, y, c);
                if (x == tx && y == ty) break;
                const int32_t e2 = 2 * err;
                if (e2 >= dy) err += dy, x += sx;
                if (e2 <= dx) err += dx, y += sy;
            }
            break;
        }
        case 6:
        case 7: {
            // Outline of a square 2n - 1 cells across, centred on the target, one cell thick for
            // kind 6 and two for kind 7. With n 3 the square has 25 cells, of which kind 6 marks
            // 16 and kind 7 all but the centre.
            const int32_t edge = kind == 6 ? 1 : 2;
            for (int32_t x = tx - n + 1; x <= tx + n - 1; ++x)
                for (int32_t y = ty - n + 1; y <= ty + n - 1; ++y) {
                    const int32_t fromEdge = std::min({x - (tx - n + 1), (tx + n - 1) - x, y - (ty - n + 1), (ty + n - 1) - y});
                    if (fromEdge < edge) AddMark(x, y, c);
                }
            break;
        }
        case 8:
            // A diamond: cells fewer than n axis steps from the target, 13 of them for n 3.
            for (int32_t x = tx - n + 1; x <= tx + n - 1; ++x)
                for (int32_t y = ty - n + 1; y <= ty + n - 1; ++y)
                    if (std::abs(x - tx) + std::abs(y - ty) < n) AddMark(x, y, c);
            break;
        case 9:
        case 10: {
            // These bands start from the caster and use the target only for direction. Both are n
            // steps long: kind 9 begins on the caster's own cell, kind 10 one cell further out.
            if (ux == 0 && uy == 0) ux = 1;
            for (int32_t i = kind == 9 ? 0 : 1; i <= (kind == 9 ? n - 1 : n); ++i) {
                const int32_t x = cx + i * ux, y = cy + i * uy;
                AddMark(x, y, c);
                // On a diagonal the two extra cells close the corners toward the previous step; on
                // an axis they lie to either side and make the band three wide.
                if (ux != 0 && uy != 0) {
                    AddMark(x - ux, y, c);
                    AddMark(x, y - uy, c);
                } else {
                    AddMark(x - uy, y - ux, c);
                    AddMark(x + uy, y + ux, c);
                }
            }
            break;
        }
        case 11: {
            const uint32_t bits = (flags >> 16) & 0xFF;
            int32_t d = DirectionOf(ux, uy);
            for (int32_t b = 0; b < 8 && bits != 0; ++b) {
                if ((bits & (1u << b)) != 0) {
                    d = b;
                    break;
                }
            }
            // Recorded even when it is 8, which happens without direction bits when caster and
            // target share a cell; no band is marked then.
            lastAreaDirection_ = d;
            if (d < 8) MarkBandAtTarget(tx, ty, n, kSteps[d][0], kSteps[d][1], c);
            break;
        }
        default: break;
    }
}

uint32_t CNaviMeshForCli::CellColourAt(const ColouredCell& cell, uint32_t t) {
    if (cell.colours.empty()) return 0;
    if (cell.colours.size() == 1) {
        const uint32_t colour = *cell.colours.begin();
        if (cell.blink == 0) return colour;
        // A blink takes one second, 500 ms up and 500 ms down: t 100 gives factor 0.2, and t 600
        // gives 1 - 0.2 = 0.8.
        const float phase = static_cast<float>(t % 500) * 0.002f;
        return Scale(colour, (t / 500) % 2 == 0 ? phase : 1.0f - phase);
    }
    // With several colours the blink flag is not used. Each colour has 2000 ms: it holds for 1000,
    // then fades into the next, the last into the first. With two colours, t 3500 gives i 1 and r
    // 1500, halfway from the second back to the first.
    const std::vector<uint32_t> colours(cell.colours.begin(), cell.colours.end());
    const uint32_t k = static_cast<uint32_t>(colours.size());
    const uint32_t s = t % (k * 2000), i = s / 2000, r = s % 2000;
    if (r < 1000) return colours[i];
    return Blend(colours[i], colours[(i + 1) % k], static_cast<float>(r - 1000) * 0.001f);
}

void CNaviMeshForCli::DrawHighlightCell(int32_t column, int32_t row, uint32_t colour) const {
    const std::vector<NaviMeshQuad>& quads = Quads();
    // Quads are stored row by row. A column outside the grid could land on a cell of another row,
    // which the bounds check below would not notice, so DrawHighlights tests column and row first.
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(Width()) + static_cast<size_t>(column);
    if (index >= quads.size()) return;
    const NaviMeshQuad& q = quads[index];
    // A cell with a negative corner index has no complete quad and is skipped.
    if (q.topLeft < 0 || q.bottomLeft < 0 || q.topRight < 0 || q.bottomRight < 0) return;
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    Vertex v[4];
    const int32_t order[4] = {q.topLeft, q.bottomLeft, q.topRight, q.bottomRight};
    for (int i = 0; i < 4; ++i) {
        const Vector3& p = Vertices()[static_cast<size_t>(order[i])];
        v[i] = Vertex{p.x, p.y + kHighlightLift, p.z, colour};
    }
    // Two triangles sharing the bottomLeft to topRight edge; the numbers refer to the order array
    // above.
    static constexpr uint16_t kIndices[6] = {0, 1, 2, 3, 2, 1};
    DrawIndexedPrimitiveUPWrapped(gfx::D3DPT_TRIANGLELIST, 0, 4, 2, kIndices, gfx::D3DFMT_INDEX16, v, sizeof(Vertex));
}

void CNaviMeshForCli::DrawHighlights() {
    if (Quads().empty() || (marks_.empty() && coloured_.empty())) return;
    gfx::Device* device = GetEngineDevice();
    if (device != nullptr) {
        SetRenderStateCached(gfx::D3DRS_LASTPIXEL, 1);
        SetRenderStateCached(gfx::D3DRS_ALPHABLENDENABLE, 1);
        SetRenderStateCached(gfx::D3DRS_SRCBLEND, gfx::D3DBLEND_SRCALPHA);
        SetRenderStateCached(gfx::D3DRS_DESTBLEND, gfx::D3DBLEND_INVSRCALPHA);
        SetRenderStateCached(gfx::D3DRS_FILLMODE, gfx::D3DFILL_SOLID);
        SetRenderStateCached(gfx::D3DRS_CULLMODE, gfx::D3DCULL_NONE);
        SetRenderStateCached(gfx::D3DRS_STENCILENABLE, 0);
        SetRenderStateCached(gfx::D3DRS_CLIPPING, 1);
        SetRenderStateCached(gfx::D3DRS_EDGEANTIALIAS, 0);
        SetRenderStateCached(gfx::D3DRS_MULTISAMPLEANTIALIAS, 0);
        SetRenderStateCached(gfx::D3DRS_CLIPPLANEENABLE, 0);
        SetRenderStateCached(gfx::D3DRS_VERTEXBLEND, 0);
        SetRenderStateCached(gfx::D3DRS_INDEXEDVERTEXBLENDENABLE, 0);
        SetRenderStateCached(gfx::D3DRS_FOGENABLE, 0);
        SetRenderStateCached(gfx::D3DRS_DIFFUSEMATERIALSOURCE, gfx::D3DMCS_COLOR1);
        SetRenderStateCached(gfx::D3DRS_AMBIENTMATERIALSOURCE, gfx::D3DMCS_COLOR1);
        SetRenderStateCached(gfx::D3DRS_EMISSIVEMATERIALSOURCE, gfx::D3DMCS_COLOR1);
        SetRenderStateCached(gfx::D3DRS_SPECULARMATERIALSOURCE, gfx::D3DMCS_COLOR2);
        SetTextureStageStateCached(0, gfx::D3DTSS_COLOROP, gfx::D3DTOP_MODULATE);
        SetTextureStageStateCached(0, gfx::D3DTSS_ALPHAOP, gfx::D3DTOP_MODULATE);
        SetTextureStageStateCached(0, gfx::D3DTSS_MINFILTER, gfx::D3DTEXF_POINT);
        SetTextureStageStateCached(0, gfx::D3DTSS_MAGFILTER, gfx::D3DTEXF_POINT);
        SetTextureStageStateCached(0, gfx::D3DTSS_MIPFILTER, gfx::D3DTEXF_NONE);
        SetTextureStageStateCached(0, gfx::D3DTSS_TEXCOORDINDEX, 0);
        SetTextureStageStateCached(0, gfx::D3DTSS_TEXTURETRANSFORMFLAGS, 0);
        SetTextureStageStateCached(1, gfx::D3DTSS_COLOROP, gfx::D3DTOP_DISABLE);
        SetTextureStageStateCached(1, gfx::D3DTSS_ALPHAOP, gfx::D3DTOP_DISABLE);
        // Must match the Vertex struct in DrawHighlightCell: position, then one packed colour.
        SetVertexShaderCached(gfx::D3DFVF_XYZ | gfx::D3DFVF_DIFFUSE);
        SetTextureCached(0, nullptr);
        // The mesh vertices are used as world positions, so no model transform may remain from
        // earlier drawing.
        device->SetTransform(gfx::D3DTS_WORLD, gfx::Matrix::Identity());
        // One time for the whole pass keeps blinking cells in step with each other.
        const uint32_t t = platform::TimeGetTime();
        const int32_t w = Width(), h = Height();
        const auto inGrid = [w, h](int32_t x, int32_t y) { return x >= 0 && x < w && y >= 0 && y < h; };
        for (const auto& [key, cell] : coloured_) {
            if (inGrid(cell.column, cell.row) && !cell.colours.empty())
                DrawHighlightCell(cell.column, cell.row, CellColourAt(cell, t));
        }
        // Marks are drawn after the coloured cells, so a cell in both lists gets two quads.
        for (const CellMark& m : marks_) {
            if (inGrid(m.column, m.row)) DrawHighlightCell(m.column, m.row, m.colour);
        }
    }
    // Highlights last one pass and must be added again for the next. The clearing lies outside the
    // device check so that they do not pile up while there is no device.
    marks_.clear();
    coloured_.clear();
}
