/*
 * Divides a box into a tree of octants and uses it to place objects, find the visible ones and
 * cast rays against leaf geometry. Create builds the full tree along with one flat grid of octant
 * pointers per level, through which Insert reaches an octant without descending. BuildFromData
 * also loads the leaves and links octants across their faces, and RayCast walks along those links.
 * Grids and links are plain pointers into the tree that the root owns, so whatever removes octants
 * must refresh both, as Prune does.
 */
#include "engine3d/octree.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "engine3d/camera.h"

namespace {

// The gap, in world units, within which two faces count as touching and a point on a border counts
// as inside.
constexpr float kFaceTolerance = 0.01f;
// Compared with a squared length: the sum of two opposite normals may be up to 0.01 long.
constexpr float kNormalTolerance = 0.0001f;

float Axis(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

Vector3 Centre(const dxAABox& box) { return (box.min + box.max) * 0.5f; }

// Borders count as inside, so a point on a shared face lies in both boxes. A positive grow widens
// the box by that much on each side.
bool Contains(const dxAABox& box, const Vector3& p, float grow = 0.0f) {
    for (int i = 0; i < 3; ++i) {
        const float v = Axis(p, i);
        if (v < Axis(box.min, i) - grow || v > Axis(box.max, i) + grow) return false;
    }
    return true;
}

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The child's box: bit 0 of the index picks the upper x half, bit 1 the lower
// y half, bit 2 the upper z half.
dxAABox ChildBox(const dxAABox& box, int child) {
    const Vector3 c = Centre(box);
    dxAABox out = box;
    if (child & 1) out.min.x = c.x; else out.max.x = c.x;
    if (child & 2) out.max.y = c.y; else out.min.y = c.y;
    if (child & 4) out.min.z = c.z; else out.max.z = c.z;
    return out;
}

// The axis a face is perpendicular to (faces 0/1 z, 2/3 x, 4/5 y).
int FaceAxis(int face) { return face < 2 ? 2 : (face < 4 ? 0 : 1); }

// Copies the bytes, so the offset needs no alignment. The caller must have checked the block's
// length.
float ReadFloat(ByteView b, size_t at) {
    float f;
    std::memcpy(&f, b.data() + at, 4);
    return f;
}

// Asks for objects alone: a subtree that holds just leaf geometry counts as empty.
bool AnyObject(const dxGOctant& octant) {
    if (octant.count > 0) return true;
    for (const auto& child : octant.children)
        if (child && AnyObject(*child)) return true;
    return false;
}

// Removes every child subtree without objects; the removed octants are
// collected so that links to them can be cleared.
void PruneChildren(dxGOctant& octant, std::unordered_set<const dxGOctant*>& removed) {
    for (auto& child : octant.children) {
        if (!child) continue;
        if (AnyObject(*child)) {
            PruneChildren(*child, removed);
            continue;
        }
        // The addresses are gathered before the reset destroys the subtree. Afterwards they may be
        // compared but not followed.
        child->Traverse(
            [](dxGOctant* o, void* data) {
                static_cast<std::unordered_set<const dxGOctant*>*>(data)->insert(o);
                return 1;
            },
            &removed);
        child.reset();
    }
}

}  // namespace

// Visits an octant before its children. The callback steers the walk: a positive result goes on
// into the children, 0 skips them but not the siblings, and a negative one ends the whole walk
// with -1.
int dxGOctant::Traverse(Visit callback, void* data) {
    const int result = callback(this, data);
    if (result <= 0) return result < 0 ? -1 : 0;
    for (auto& child : children)
        if (child && child->Traverse(callback, data) < 0) return -1;
    return result;
}

bool dxGOctant::IsLeaf() const {
    return std::all_of(children.begin(), children.end(), [](const auto& c) { return c == nullptr; });
}

// Maps a point, relative to the root's minimum corner, to a cell number with x running fastest,
// then y, then z. With 4 cells of size 8 per axis, (20, 4, 32) scales to 2.5, 0.5 and 4, giving
// cells 2, 0 and 3 and the index 4 x (4 x 3 + 0) + 2 = 50.
int64_t dxOctree::LevelGrid::IndexOf(const Vector3& relative) const {
    int64_t cell[3];
    const float r[3] = {reciprocal.x, reciprocal.y, reciprocal.z};
    for (int i = 0; i < 3; ++i) {
        const float v = Axis(relative, i) * r[i];
        // The negated comparison also turns away NaN, which would pass a plain test for v below 0
        // and then be cast to an integer.
        if (!(v >= 0.0f) || v > static_cast<float>(perAxis)) return -1;
        // A point on the upper border belongs to the last cell, not the next row.
        cell[i] = std::min<int64_t>(static_cast<int64_t>(v), perAxis - 1);
    }
    return perAxis * (perAxis * cell[2] + cell[1]) + cell[0];
}

// Null for a point outside the grid and also for a cell whose octant was pruned, so callers must
// test the result.
dxGOctant* dxOctree::LevelGrid::At(const Vector3& relative) const {
    const int64_t index = IndexOf(relative);
    return index < 0 || index >= static_cast<int64_t>(cells.size()) ? nullptr : cells[static_cast<size_t>(index)];
}

// Drops the occluders too and switches occlusion back on. Create begins with this call, which is
// why Rebuild has to set the occluders aside.
void dxOctree::Clear() {
    root_.reset();
    grids_.clear();
    occluders_.clear();
    levels_ = 0;
    occlusionEnabled = true;
}

// The occluders come back even when Create fails and leaves the tree empty.
bool dxOctree::Rebuild(const dxAABox& box, int32_t levels) {
    std::vector<dxOccluder> kept = std::move(occluders_);
    const bool built = Create(box, levels);
    occluders_ = std::move(kept);
    return built;
}

// With levelsLeft at 1 the octant stays a leaf, so 3 levels give depths 0 to 2 and 1 + 8 + 64
// octants. The order of the children fixes the order of the leaves, by which LoadLeafGeometry
// assigns its records.
bool dxOctree::BuildOctant(dxGOctant& octant, const dxAABox& box, int32_t depth, int32_t levelsLeft) {
    octant.depth = depth;
    octant.box = box;
    if (levelsLeft <= 1) return true;
    for (int i = 0; i < dxGOctant::kChildren; ++i) {
        octant.children[i] = std::make_unique<dxGOctant>();
        if (!BuildOctant(*octant.children[i], ChildBox(box, i), depth + 1, levelsLeft - 1)) return false;
    }
    return true;
}

// Builds octants and empty grids for the given box. Whatever the tree held before is gone, even
// when the arguments are refused. Neighbour links are not made here.
bool dxOctree::Create(const dxAABox& box, int32_t levels) {
    Clear();
    // A root box without a finite, positive size has no cells to place anything in.
    const Vector3 size = box.max - box.min;
    // The size is tested separately, because two finite corners can lie so far apart that their
    // difference overflows to infinity.
    if (levels <= 0 || levels > kMaxLevels || !IsFinite(box.min) || !IsFinite(box.max) || !IsFinite(size) ||
        !(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f))
        return false;
    root_ = std::make_unique<dxGOctant>();
    if (!BuildOctant(*root_, box, 0, levels)) {
        Clear();
        return false;
    }
    levels_ = levels;
    grids_.resize(static_cast<size_t>(levels));
    for (int32_t i = 0; i < levels; ++i) {
        LevelGrid& grid = grids_[static_cast<size_t>(i)];
        grid.depth = i;
        // The cells per axis double with each level, so the level at depth 3 has 8 per axis and
        // 512 in all.
        grid.perAxis = 1 << i;
        const float n = static_cast<float>(grid.perAxis);
        grid.cellSize = {size.x / n, size.y / n, size.z / n};
        grid.reciprocal = {1.0f / grid.cellSize.x, 1.0f / grid.cellSize.y, 1.0f / grid.cellSize.z};
        grid.cells.assign(static_cast<size_t>(grid.perAxis) * grid.perAxis * grid.perAxis, nullptr);
    }
    FillGrids();
    return true;
}

// Enters each octant by its centre, which lies half a cell from every border, so rounding cannot
// push it into the next cell. It also frees the grid from the child numbering, where bit 1 means
// the lower y half. Run it again whenever octants are removed.
void dxOctree::FillGrids() {
    for (LevelGrid& grid : grids_) std::fill(grid.cells.begin(), grid.cells.end(), nullptr);
    if (!root_) return;
    root_->Traverse(
        [](dxGOctant* o, void* data) {
            auto* self = static_cast<dxOctree*>(data);
            LevelGrid& grid = self->grids_[static_cast<size_t>(o->depth)];
            const int64_t index = grid.IndexOf(Centre(o->box) - self->root_->box.min);
            if (index >= 0 && index < static_cast<int64_t>(grid.cells.size()))
                grid.cells[static_cast<size_t>(index)] = o;
            return 1;
        },
        this);
}

// Takes the box from six floats at bytes 8 to 31 and the level count from byte 32, hence at least
// 33 bytes. The octants must exist before geometry can be loaded into them or links made. A
// failure in any step leaves an empty tree.
bool dxOctree::BuildFromData(ByteView block) {
    Clear();
    if (block.size() < 33 || block[4] != 0 || block[5] != 0) return false;
    const dxAABox box{{ReadFloat(block, 8), ReadFloat(block, 12), ReadFloat(block, 16)},
                      {ReadFloat(block, 20), ReadFloat(block, 24), ReadFloat(block, 28)}};
    if (!Create(box, block[32]) || !LoadLeafGeometry(block) || !BuildNeighbours()) {
        Clear();
        return false;
    }
    return true;
}

// Leaves are numbered in the order of the walk, while records exist just for leaves whose bit is
// set. With bits 1, 0, 0, 1, leaf 3 takes record 1. This needs the unpruned tree, since a missing
// leaf would shift the numbers of those after it.
bool dxOctree::LoadLeafGeometry(ByteView block) {
    if (!OctreeMaskFits(block)) return false;
    struct Walk {
        ByteView block;
        uint32_t leaf = 0;
        uint32_t record = 0;
    } walk{block};
    const int result = root_->Traverse(
        [](dxGOctant* o, void* data) {
            auto& w = *static_cast<Walk*>(data);
            if (!o->IsLeaf()) return 1;
            const uint32_t number = w.leaf++;
            if (!OctreeCellIsSet(w.block, number)) return 1;
            const ByteView image = OctreeRecordAt(w.block, w.record++);
            // A leaf marked as filled but without a record ends the walk and fails the load.
            if (image.empty()) return -1;
            if (!o->geometry) o->geometry = std::make_unique<dxOctGeomSet>();
            if (!o->geometry->LoadMeshes(image)) return -1;
            // TestGeometry goes through the triangles by these planes, so a mesh without them
            // would never be hit.
            for (const auto& mesh : o->geometry->Meshes()) mesh->ComputePlanes();
            o->geometry->ComputeBounds();
            return 1;
        },
        &walk);
    return result >= 0;
}

// Finds the deepest octant, no deeper than s, that lies against the given face and covers it. Null
// means that the face is on the tree's border or that nothing is left beyond it.
dxGOctant* dxOctree::FindNeighbour(const dxGOctant& s, int face) const {
    const dxPlane plane = s.box.OutwardPlane(face);
    const int axis = FaceAxis(face);
    struct Search {
        const dxGOctant* s;
        int face;
        int axis;
        dxPlane plane;
        dxGOctant* best = nullptr;
    } search{&s, face, axis, plane};
    root_->Traverse(
        [](dxGOctant* c, void* data) {
            auto& w = *static_cast<Search*>(data);
            if (c->depth > w.s->depth) return 0;
            // Only a deeper octant can improve on the one found, so equals and their subtrees are
            // skipped.
            if (w.best != nullptr && w.best->depth >= c->depth) return 0;
            const float distance = w.plane.Distance(Centre(c->box));
            const float radius = c->box.ProjectedRadius(w.plane.Normal());
            // Skips boxes that lie wholly behind the face, s itself among them: its centre is one
            // radius behind the plane, which makes the sum 0.
            if (distance <= kFaceTolerance && distance < kFaceTolerance - radius) return 0;
            for (int i = 0; i < 3; ++i) {
                if (i == w.axis) continue;
                // On the other two axes the candidate must span all of s. Exact comparison works
                // because octants that share an interval got it from the same halvings.
                if (Axis(c->box.min, i) > Axis(w.s->box.min, i) || Axis(c->box.max, i) < Axis(w.s->box.max, i))
                    return 0;
            }
            // Faces 0/1, 2/3 and 4/5 are opposite pairs, so flipping the lowest bit gives the
            // facing side. Two boxes that meet at x = 10 have the planes (1,0,0,-10) and
            // (-1,0,0,10), which add up to zero.
            const dxPlane opposite = c->box.OutwardPlane(w.face ^ 1);
            const Vector3 sum = opposite.Normal() + w.plane.Normal();
            if (Dot(sum, sum) <= kNormalTolerance && std::fabs(opposite.d + w.plane.d) <= kFaceTolerance)
                w.best = c;
            return 1;
        },
        &search);
    return search.best;
}

bool dxOctree::BuildNeighbours() {
    if (levels_ <= 0 || !root_) return false;
    std::vector<dxGOctant*> octants;
    CollectOctants(octants);
    for (dxGOctant* s : octants) {
        for (int f = 0; f < dxGOctant::kFaces; ++f) {
            if (s->neighbours[f] != nullptr) continue;
            dxGOctant* best = FindNeighbour(*s, f);
            s->neighbours[f] = best;
            // The link back is set just between octants of equal depth. A larger neighbour also
            // borders on other octants and looks for its own match. Links already set are skipped
            // above, which saves the second search.
            if (best != nullptr && best->depth == s->depth && best->neighbours[f ^ 1] == nullptr)
                best->neighbours[f ^ 1] = s;
        }
    }
    return true;
}

// Picks the level whose cells are just large enough for the box along its longest axis, then takes
// the cell that holds its centre. A box centred outside the root goes to the root octant. The
// result can be null once octants have been pruned.
dxGOctant* dxOctree::Locate(const dxAABox& box) const {
    if (levels_ <= 0 || !root_) return nullptr;
    const Vector3 centre = Centre(box);
    if (!Contains(root_->box, centre)) return root_.get();
    const Vector3 extent = box.max - box.min;
    const Vector3 rootExtent = root_->box.max - root_->box.min;
    int axis = 0;
    if (!(extent.y < extent.x)) axis = 1;
    if (extent.z > Axis(extent, axis)) axis = 2;
    // A point (extent 0) or an infinite box has no level of its own: it goes
    // to the root, with no division by zero and no log of infinity.
    const float ratio = Axis(rootExtent, axis) / Axis(extent, axis);
    int32_t level = 0;
    // A box 100 long in a root 1000 long has the ratio 10 and log2 of about 3.3, so it goes to
    // level 3, where cells are 125 long. Rounding up would give cells smaller than the box.
    if (std::isfinite(ratio) && ratio > 1.0f)
        level = std::clamp(static_cast<int32_t>(std::floor(std::log2(ratio))), 0, levels_ - 1);
    if (level == 0) return root_.get();
    return grids_[static_cast<size_t>(level)].At(centre - root_->box.min);
}

// Stores the box and the user pointer in the octant that Locate names and returns a handle to
// them. The handle stays empty when there is no octant.
void dxOctree::Insert(dxHGOctObject& out, const dxAABox& box, void* user) {
    out.Release();
    dxGOctant* octant = Locate(box);
    if (octant == nullptr) return;
    auto* node = new dxGOctObjNode();
    auto* object = new dxGOctObject{octant, node, box, user};
    node->object.Reset(object);
    if (!node->object) {
        delete node;
        return;
    }
    // The box nests under the first box that holds it, level by level, and
    // goes last among the children of the deepest.
    dxGOctObjNode* parent = &octant->objectRoot;
    while (parent->childIndex) {
        dxGOctObjNode* holder = parent->childIndex->FirstContaining(box);
        if (holder == nullptr) break;
        parent = holder;
    }
    // The child index lists the same nodes as the sibling chain, in the same order. Both are
    // extended at the end here, and neither may change without the other.
    if (!parent->childIndex) parent->childIndex = std::make_unique<dxGOctChildIndex>();
    dxGOctObjNode* last = parent->childIndex->Last();
    if (last != nullptr) {
        last->InsertAfter(node);
    } else {
        parent->AppendChild(node);
    }
    parent->childIndex->Append(node, box);
    // Counts nested objects as well as top-level ones; AnyObject depends on this when it prunes.
    ++octant->count;
    out = dxHGOctObject(node->object);
}

// Ignores an empty handle and an object that has no node. The octant itself stays, even with its
// last object gone, until Prune runs.
void dxOctree::Remove(const dxHGOctObject& handle) {
    if (levels_ <= 0) return;
    dxGOctObject* object = handle.Get();
    if (object == nullptr || object->node == nullptr) return;
    dxGOctant* octant = object->octant;
    dxGOctObjNode* node = object->node;
    // Its children move to the end of its parent's children.
    auto* parent = static_cast<dxGOctObjNode*>(node->Parent());
    if (parent != nullptr && parent->childIndex) {
        // The parent's index is updated while the node still has its children, because the loop
        // walks them. After the unlinking they could not be found from here.
        parent->childIndex->Erase(node);
        for (dxNode* c = node->FirstChild(); c != nullptr; c = c->NextSibling()) {
            auto* child = static_cast<dxGOctObjNode*>(c);
            const dxGOctObject* moved = child->object.Get();
            // A node without an object holds nothing (an inside-out box).
            const float inf = std::numeric_limits<float>::infinity();
            parent->childIndex->Append(child, moved != nullptr ? moved->box : dxAABox{{inf, inf, inf}, {-inf, -inf, -inf}});
        }
    }
    node->Unlink();
    delete node;  // and with it the object
    // Uses the octant pointer copied earlier, as the object that held it is gone by now.
    --octant->count;
}

// Removes the subtrees that hold no objects, then repairs the plain pointers to them in the grids
// and neighbour links. With no object at all the tree is cleared, and Insert places nothing until
// it is created again.
void dxOctree::Prune() {
    if (levels_ <= 0 || !root_) return;
    if (!AnyObject(*root_)) {
        Clear();
        return;
    }
    std::unordered_set<const dxGOctant*> removed;
    PruneChildren(*root_, removed);
    FillGrids();
    root_->Traverse(
        [](dxGOctant* o, void* data) {
            const auto& gone = *static_cast<std::unordered_set<const dxGOctant*>*>(data);
            for (dxGOctant*& n : o->neighbours)
                if (n != nullptr && gone.count(n) != 0) n = nullptr;
            return 1;
        },
        &removed);
}

// Prepares each occluder for one view. It takes part only if it faces against the view direction,
// taken from the normal of world[0], and the eye is in front of it. Five planes then enclose the
// space it hides.
void dxOctree::PrepareOccluders(const std::array<dxPlane, 6>& world, const Matrix4& view) {
    Matrix4 inverse;
    if (!AffineInverse(&inverse, view)) inverse = Matrix4{};
    const Vector3 eye{inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
    const Vector3 direction = world[0].Normal();
    for (dxOccluder& o : occluders_) {
        const Vector3 n = o.plane.Normal();
        o.active = Dot(n, direction) < 0.0f && o.plane.Distance(eye) > 0.0f;
        if (!o.active) continue;
        const auto& c = o.corners;
        // The occluder's plane turned round, so that points behind it get a distance of 0 or more.
        // For the normal (0,0,-1) and corners at z = 10 it is (0,0,1,-10): z = 15 gives 5, z = 5
        // gives -5.
        o.planes[0] = {-n.x, -n.y, -n.z, Dot(n, c[0])};
        // Each side plane runs through the eye and one edge. The edges go round as 0-2, 2-3, 3-1,
        // 1-0, so corners 0 and 3 are diagonal. Corner order and the order of the factors both
        // decide which side is inside.
        const Vector3 normals[4] = {Cross(c[0] - eye, c[2] - eye), Cross(c[3] - eye, c[1] - eye),
                                    Cross(c[1] - eye, c[0] - eye), Cross(c[2] - eye, c[3] - eye)};
        for (int i = 0; i < 4; ++i) {
            const Vector3 unit = Normalize(normals[i]);
            o.planes[1 + i] = {unit.x, unit.y, unit.z, -Dot(unit, eye)};
        }
    }
}

bool dxOctree::IsBoxOccluded(const dxAABox& box) const {
    dxOrientedBox oriented;
    oriented.centre = Centre(box);
    oriented.size = box.max - box.min;
    oriented.axis[0] = {1, 0, 0};
    oriented.axis[1] = {0, 1, 0};
    oriented.axis[2] = {0, 0, 1};
    return IsBoxOccluded(oriented);
}

// One occluder must hide all eight corners by itself; two that cover half each do not count. The
// hidden space is convex, so the corners speak for the whole box. The planes are those of the last
// PrepareOccluders call.
bool dxOctree::IsBoxOccluded(const dxOrientedBox& box) const {
    const std::array<Vector3, 8> corners = box.Corners();
    for (const dxOccluder& o : occluders_) {
        if (!o.active) continue;
        const bool hidden = std::all_of(o.planes.begin(), o.planes.end(), [&](const dxPlane& plane) {
            return std::all_of(corners.begin(), corners.end(),
                               [&](const Vector3& p) { return plane.Distance(p) >= 0.0f; });
        });
        if (hidden) return true;
    }
    return false;
}

bool dxOctree::IsCulled(const dxAABox& box, const std::array<dxPlane, 6>& world) const {
    return IsBoxOutsidePlanes(world, box) || (occlusionEnabled && IsBoxOccluded(box));
}

// Reports an object and then its children. A child's box lies within its holder's, so a culled
// holder takes its whole subtree with it. The callback must not remove the object it is given,
// because the node's links are read after it returns.
void dxOctree::VisitObjects(dxNode* first, const std::array<dxPlane, 6>& world, VisibleCallback callback,
                            void* context) const {
    for (dxNode* n = first; n != nullptr; n = n->NextSibling()) {
        const dxGOctObject* object = static_cast<dxGOctObjNode*>(n)->object.Get();
        if (object == nullptr || IsCulled(object->box, world)) continue;
        callback(object->user, context);
        VisitObjects(n->FirstChild(), world, callback, context);
    }
}

void dxOctree::CollectVisible(const std::array<dxPlane, 6>& viewPlanes, const Matrix4& view,
                              VisibleCallback callback, void* context) {
    if (levels_ <= 0 || !root_ || callback == nullptr) return;
    const std::array<dxPlane, 6> world = FrustumToWorld(viewPlanes, view);
    // Has to run before the walk, since the occlusion test reads the planes set here.
    if (occlusionEnabled) PrepareOccluders(world, view);
    struct Walk {
        const dxOctree* tree;
        const std::array<dxPlane, 6>* world;
        VisibleCallback callback;
        void* context;
    } walk{this, &world, callback, context};
    root_->Traverse(
        [](dxGOctant* o, void* data) {
            const auto& w = *static_cast<Walk*>(data);
            // Returning 0 skips this octant's objects and everything below it, but not its
            // siblings.
            if (w.tree->IsCulled(o->box, *w.world)) return 0;
            w.tree->VisitObjects(o->objectRoot.FirstChild(), *w.world, w.callback, w.context);
            return 1;
        },
        &walk);
}

// Descends as long as some child holds the point. On a shared face the first child in order wins.
// In a pruned tree the result may be an inner octant.
dxGOctant* dxOctree::DeepestContaining(const Vector3& p, float grow) const {
    if (!root_ || !Contains(root_->box, p, grow)) return nullptr;
    dxGOctant* found = root_.get();
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (auto& child : found->children) {
            if (child && Contains(child->box, p, grow)) {
                found = child.get();
                deeper = true;
                break;
            }
        }
    }
    return found;
}

// Tests the ray against the first batch of the first level of detail of each mesh. The distance in
// hit is both input and output: just closer triangles replace it, so the caller must give it a
// starting value.
bool dxOctree::TestGeometry(const dxGOctant& octant, const dxOctreeRay& ray, dxOctreeHit* hit) const {
    if (!octant.geometry) return false;
    bool any = false;
    const dxRay line{ray.origin, ray.direction};
    for (const auto& mesh : octant.geometry->Meshes()) {
        if (mesh->lods.empty() || mesh->lods[0].positions.empty() || mesh->lods[0].batches.empty()) continue;
        const dxOctGeomLod& lod = mesh->lods[0];
        const dxOctGeomBatch& batch = lod.batches[0];
        if (batch.triangles.size() < 3) continue;
        // A ray that starts inside the bounds needs no entry test. Otherwise the mesh is skipped
        // when it is missed or begins farther away than the best hit so far.
        if (!Contains(mesh->bounds, ray.origin, kFaceTolerance)) {
            dxRayHit entry;
            if (!IntersectRayBoxEntry(line, mesh->bounds, &entry) || entry.distance > hit->distance) continue;
        }
        for (size_t t = 0; t < batch.planes.size() && t * 3 + 2 < batch.triangles.size(); ++t) {
            const dxPlane& plane = batch.planes[t];
            if (plane.a == 0.0f && plane.b == 0.0f && plane.c == 0.0f) continue;
            Vector3 corner[3];
            bool valid = true;
            for (int k = 0; k < 3 && valid; ++k) {
                const uint16_t ref = batch.triangles[t * 3 + k];
                // A triangle names a vertex, and the vertex names a position. Both steps are
                // checked, and a triangle with a bad reference is passed over.
                valid = ref < batch.vertices.size() && batch.vertices[ref].position < lod.positions.size();
                if (valid) corner[k] = lod.positions[batch.vertices[ref].position];
            }
            dxRayHit found;
            if (!valid || !IntersectRayTriangle(line, corner[0], corner[1], corner[2], &found, &plane)) continue;
            // A length of 0 or less means a ray without an end.
            if (ray.length > 0.0f && found.distance > ray.length) continue;
            if (found.distance < hit->distance) {
                *hit = {found.point, plane, found.distance};
                any = true;
            }
        }
    }
    return any;
}

// Walks from octant to octant along the ray through the neighbour links and stops at the first one
// with a hit. The links must have been built, or the walk ends after its first octant.
bool dxOctree::RayCast(dxOctreeRay ray, dxOctreeHit* hit) const {
    if (levels_ <= 0 || !root_ || hit == nullptr) return false;
    dxGOctant* octant = DeepestContaining(ray.origin, 0.0f);
    if (octant == nullptr) {
        dxRayHit entry;
        if (!IntersectRayBoxEntry({ray.origin, ray.direction}, root_->box, &entry)) return false;
        if (ray.length > 0.0f && entry.distance > ray.length) return false;
        // The entry point lies on the root's surface, and rounding may put it slightly outside, so
        // this search allows the tolerance.
        octant = DeepestContaining(entry.point, kFaceTolerance);
        if (octant == nullptr) return false;
    }
    // No walk passes more octants than the tree has; the bound ends a walk
    // that rounding would turn back and forth between two faces.
    const uint64_t bound = ((uint64_t{1} << (3 * levels_)) - 1) / 7;
    for (uint64_t steps = 0; octant != nullptr && steps <= bound; ++steps) {
        if (TestGeometry(*octant, ray, hit)) return true;
        dxRayHit exit;
        if (!IntersectRayBoxExit({ray.origin, ray.direction}, octant->box, &exit)) return false;
        ray.origin = exit.point;
        if (ray.length > 0.0f) {
            ray.length -= exit.distance;
            // A ray used up must end here. Passed on with a length of 0 it would count as endless.
            // A length of 10 with the exit at 4 goes on with 6.
            if (ray.length <= 0.0f) return false;
        }
        if (exit.face < 0 || exit.face >= dxGOctant::kFaces) return false;
        octant = octant->neighbours[static_cast<size_t>(exit.face)];
    }
    return false;
}

// Starts from the largest float so that any real hit is closer. The result is written on success
// alone; otherwise the caller's hit is untouched.
bool dxOctree::RayPickNearest(const dxOctreeRay& ray, dxOctreeHit* out) const {
    if (levels_ <= 0 || out == nullptr) return false;
    dxOctreeHit hit;
    hit.distance = FLT_MAX;
    if (!RayCast(ray, &hit) || !(hit.distance < FLT_MAX)) return false;
    *out = hit;
    return true;
}

// Fills the list with parents before their children. The pointers last until the tree is cleared,
// rebuilt or pruned.
void dxOctree::CollectOctants(std::vector<dxGOctant*>& list) const {
    list.clear();
    if (!root_) return;
    root_->Traverse(
        [](dxGOctant* o, void* data) {
            static_cast<std::vector<dxGOctant*>*>(data)->push_back(o);
            return 1;
        },
        &list);
}

// The sets still belong to their octants, so the list must not outlive them. Leaves without
// geometry are left out.
void dxOctree::CollectLeafGeometry(std::vector<dxOctGeomSet*>& list) const {
    list.clear();
    if (!root_) return;
    root_->Traverse(
        [](dxGOctant* o, void* data) {
            if (o->IsLeaf() && o->geometry) static_cast<std::vector<dxOctGeomSet*>*>(data)->push_back(o->geometry.get());
            return 1;
        },
        &list);
}
