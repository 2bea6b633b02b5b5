#pragma once
// The navigation mesh: a triangle surface laid over the ground attribute
// grid, one vertex per grid corner and one quad per cell, split along the
// bottom-left / top-right diagonal. It answers the height of the ground
// under any point of the field (0 outside the map and before a build) and
// draws single cells as coloured quads.
//
// The last mesh constructed is the current one, which the map objects ask.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "core/math/vector_types.h"

class CGroundAttribute;
struct GroundCell;

struct NaviMeshQuad {
    static constexpr int32_t kNone = -1;
    // Indexes into the mesh's vertices, kNone where the build found none.
    int32_t topLeft = kNone;
    int32_t bottomLeft = kNone;
    int32_t topRight = kNone;
    int32_t bottomRight = kNone;
    int32_t cell = kNone;  // index of the ground cell
};

class CNavigateMesh {
public:
    explicit CNavigateMesh(const CGroundAttribute& ground);
    virtual ~CNavigateMesh();
    CNavigateMesh(const CNavigateMesh&) = delete;
    CNavigateMesh& operator=(const CNavigateMesh&) = delete;

    // Rebuilds vertices and quads from the ground grid: each corner takes the
    // mean height of the walkable cells touching it, else of all of them.
    void BuildFromGround();
    // Empties the mesh; every query then answers 0.
    void Clear();

    float GetHeightAt(const Vector3& position) const;
    float GetHeightAtCell(int32_t column, int32_t row) const;
    // One cell as a coloured quad through the device (blend fills it, else
    // a wireframe outline).
    void DrawCell(int32_t column, int32_t row, uint32_t colour, bool blend, bool depthTest) const;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<NaviMeshQuad>& Quads() const { return quads_; }
    const CGroundAttribute& Ground() const { return ground_; }

    // The current mesh (the field map's).
    static CNavigateMesh& Current();
    static CNavigateMesh& Instance() { return Current(); }

private:
    float HeightUnder(int32_t column, int32_t row, float startX, float startY, float startZ) const;

    const CGroundAttribute& ground_;
    std::vector<Vector3> vertices_;
    std::vector<NaviMeshQuad> quads_;
    uint16_t width_ = 0;
    uint16_t height_ = 0;
};

// The client's mesh; the cell highlights of the skill previews live here.
class CNaviMeshForCli : public CNavigateMesh {
public:
    explicit CNaviMeshForCli(const CGroundAttribute& ground) : CNavigateMesh(ground) {}
    ~CNaviMeshForCli() override = default;

    // The cell the ray hits near the centre cell (within half size cells):
    // blocks of 3 x 3 cells facing the ray are tried first, the one nearest
    // the centre is searched cell by cell. False (cell -1, -1, point 0) when
    // no cell is hit.
    bool PickCell(int32_t centreX, int32_t centreY, int32_t halfSize, const Vector3& origin,
                  const Vector3& direction, int32_t* cellX, int32_t* cellY, Vector3* point) const;

    // ---- cell highlights, kept for one frame ----
    static constexpr int32_t kMaxMarks = 65536;
    static constexpr int32_t kNoDirection = 8;
    struct CellMark {
        int32_t column = 0, row = 0;
        uint32_t colour = 0;
    };
    struct ColouredCell {
        int32_t column = 0, row = 0;
        std::set<uint32_t> colours;
        uint8_t blink = 0;
    };
    // A cell with one colour (the first colour of a cell wins; at most
    // 65,536 a frame).
    void AddMark(int32_t column, int32_t row, uint32_t colour);
    // A cell with one colour more (several colours take turns).
    void AddCellColour(int32_t column, int32_t row, uint32_t colour, bool blink);
    // Marks the cells of an area shape from the caster toward the target.
    void MarkArea(int32_t casterX, int32_t casterY, int32_t targetX, int32_t targetY, int32_t kind, int32_t size,
                  uint32_t colour, uint32_t flags);
    int32_t GetLastAreaDirection() const { return lastAreaDirection_; }
    // Draws both stores over the ground and empties them.
    void DrawHighlights();
    // The colour a coloured cell shows at a time (milliseconds).
    static uint32_t CellColourAt(const ColouredCell& cell, uint32_t timeMs);

    const std::vector<CellMark>& Marks() const { return marks_; }
    const std::map<int32_t, ColouredCell>& ColouredCells() const { return coloured_; }

private:
    void MarkWall(int32_t tx, int32_t ty, int32_t n, int32_t direction, uint32_t colour);
    void MarkBandAtTarget(int32_t tx, int32_t ty, int32_t n, int32_t ux, int32_t uy, uint32_t colour);
    void DrawHighlightCell(int32_t column, int32_t row, uint32_t colour) const;

    std::vector<CellMark> marks_ = std::vector<CellMark>();
    std::map<int32_t, ColouredCell> coloured_;
    int32_t lastAreaDirection_ = 0;
};

// The pick ray through a mouse position, from the projection and view
// matrices (the direction is not normalised).
void ScreenPointToRay(int32_t mouseX, int32_t mouseY, int32_t width, int32_t height, const Matrix4& projection,
                      const Matrix4& view, Vector3* origin, Vector3* direction);

// Two-sided ray / triangle test (no culling); the distance along the
// direction, false for a parallel ray or a hit behind the origin.
bool RayHitsTriangle(const Vector3& origin, const Vector3& direction, const Vector3& a, const Vector3& b,
                     const Vector3& c, float* distance);
