// The own player's straight walk: it moves first and reports afterwards,
// so it collides with the ground cells on ordinary maps and with the
// furniture boxes and the castle's or garden's own parts on castle and garden maps.
#include <cmath>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/chara_geometry.h"
#include "chara/my_player.h"
#include "engine3d/math3d.h"
#include "field/castle_models.h"

namespace {

constexpr float kSphereRadius = 35.0f;
// A box whose bottom lies more than this above the player is no obstacle, so the player can walk
// beneath it.
constexpr float kOverhead = 160.0f;
// How far from the player's position the walk probes for a blocked cell on each axis.
constexpr float kEdge = 49.0f;

// The castle's or garden's part models of the ground that the own player
// slides along on a map of the kind (none on other maps).
std::vector<const dxModel*> SlidePartsOfMapKind(int32_t kind) {
    // Stays empty when the model set does not exist, and the walk then meets no map parts. The
    // order of the parts counts, because each slide starts from the result of the one before.
    std::vector<const dxModel*> out;
    if (kind == 9 || kind == 10) {
        CGardenModelSet* garden = GetGardenModels();
        if (garden == nullptr) return out;
        for (int32_t part : kind == 9 ? std::vector<int32_t>{8, 7} : std::vector<int32_t>{12})
            out.push_back(&garden->GetPart(part));
    } else if (kind >= 12 && kind <= 15) {
        CCastleModelSet* castle = GetCastleModels();
        if (castle == nullptr) return out;
        // Indexed by kind - 12, so kind 13 gives part 3 and then part 2.
        static const std::vector<int32_t> kCastleParts[4] = {{1}, {3, 2}, {4}, {5}};
        for (int32_t part : kCastleParts[kind - 12]) out.push_back(&castle->GetPart(part));
    }
    return out;
}

// The model's collision boxes in world space, and the slide list over them.
void CollectSlideBoxes(const dxModel& model, std::vector<std::vector<dxOrientedBox>>* boxSets,
                       std::vector<std::vector<SlideBox>>* slideSets) {
    std::vector<dxOrientedBox> boxes(model.CollisionBoxCount());
    for (uint32_t i = 0; i < model.CollisionBoxCount(); ++i) model.GetCollisionBox(i, &boxes[i]);
    // The boxes move into their final place before their addresses are taken below; boxSets must
    // outlive the slide lists that point into it.
    boxSets->push_back(std::move(boxes));
    std::vector<SlideBox> slide;
    for (uint32_t i = 0; i < model.CollisionBoxCount(); ++i)
        slide.push_back(SlideBox{&boxSets->back()[i], model.collisionBoxes[i].tag});
    slideSets->push_back(std::move(slide));
}

float SignOf(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

float Length3(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Half extents of a box along its axes in world units, times the scale.
Vector3 HalfExtents(const dxOrientedBox& box, float scale) {
    // The axes need not have unit length, so their length counts as part of the size: size 2 on an
    // axis of length 30 at scale 1 gives a half extent of 30.
    return Vector3{0.5f * box.size.x * Length3(box.axis[0]) * scale, 0.5f * box.size.y * Length3(box.axis[1]) * scale,
                   0.5f * box.size.z * Length3(box.axis[2]) * scale};
}

float BoxBottom(const dxOrientedBox& box, float scale) { return box.centre.y - HalfExtents(box, scale).y; }

// Measures how far the point lies outside the box along each of its axes and compares the squared
// sum with the squared radius. Being 21 outside on one axis and 28 on another gives 441 + 784 =
// 1225, exactly 35 squared, which still counts as a hit. An axis of zero length adds nothing.
bool SphereHitsBox(const Vector3& p, const dxOrientedBox& box, float scale) {
    const Vector3 half = HalfExtents(box, scale);
    const float halves[3] = {half.x, half.y, half.z};
    const Vector3 d = p - box.centre;
    float distance2 = 0;
    for (int i = 0; i < 3; ++i) {
        const float len = Length3(box.axis[i]);
        const float local = len > 0 ? Dot(d, box.axis[i]) / len : 0.0f;
        const float outside = std::fabs(local) - halves[i];
        if (outside > 0) distance2 += outside * outside;
    }
    return distance2 <= kSphereRadius * kSphereRadius;
}

}  // namespace

bool CMyPlayerChara::Walkable(const Vector3& p) const {
    const CharaWorld& world = GetCharaWorld();
    const RouteCell c = world.WorldToCell(p);
    return world.IsCellWalkable(c.x, c.y, true) && world.IsXInRange(p.x) && world.IsZInRange(p.z);
}

void CMyPlayerChara::ArriveAt(bool stop, bool continueRoute) {
    EndJumpOnArrival();
    // Moving the target to the present position makes the next line leave the player where it is;
    // without stop, that line snaps the player onto the target.
    if (stop) SetMoveTarget(GetPosition());
    SetPosition(GetMoveTarget());
    if (continueRoute && IsFollowingRoute()) {
        ContinueRoute(true);
    } else {
        // Reached when no route is followed, or when the caller does not want it continued, as in
        // UpdateSlide.
        ReturnToIdle();
        SetArrived(true);
    }
}

bool CMyPlayerChara::UpdateMove(float seconds) {
    if (GetMoveMode() == kStanding) return false;
    if (IsFollowingRoute()) ContinueRoute(false);
    // ContinueRoute can end the walk, so the mode is tested again before a step is taken.
    if (GetMoveMode() == kStanding) return false;
    CharaWorld& world = GetCharaWorld();
    const Vector3 p = GetPosition();
    const Vector3 dir = GetMoveDirection();
    const float step = static_cast<float>(GetMoveMode() == kRunning ? GetRunSpeed() : GetWalkSpeed()) *
                       GetSpeedMultiplier() * seconds;
    const float sx = SignOf(dir.x);
    const float sz = SignOf(dir.z);
    Vector3 n = p + dir * step;
    bool stop = false;
    if (!CharaModes().collisionOff && GetLeavingState() == kLeavingNone) {
        // A single test at the end of a long step could jump over a blocked cell. A step of 600 is
        // therefore tested every 20 units.
        if (Length3(n - p) > 50.0f) {
            // A long frame: walk in 30 sub-steps and stop at the last good one.
            Vector3 previous = p;
            for (int i = 1; i <= 30; ++i) {
                const float f = static_cast<float>(i) / 30.0f;
                const Vector3 q{p.x + (n.x - p.x) * f, n.y, p.z + (n.z - p.z) * f};
                if (Walkable(q)) {
                    previous = q;
                    continue;
                }
                const RouteCell pc = world.WorldToCell(previous);
                const Vector3 pcen = world.CellToWorld(pc.x, pc.y);
                // Falls back to the centre of the last good cell, one unit off it in the walking
                // direction. That unit makes the position differ from the centre, so the edge
                // probes below still run on each axis the player moves along.
                n = Vector3{pcen.x + sx, n.y, pcen.z + sz};
                if (!Walkable(n)) stop = true;
                break;
            }
        } else {
            // Looks about 69 units ahead, the diagonal of the probe distance. If that point is
            // blocked, x and z are tried separately and only the blocked axis is dropped, which
            // lets the player slide along a wall.
            const Vector3 ahead = p + dir * (kEdge * 1.41421356f);
            if (!Walkable(ahead)) {
                float nx = p.x + dir.x * step;
                if (!Walkable(Vector3{nx, p.y, p.z})) nx = p.x;
                float nz = p.z + dir.z * step;
                if (!Walkable(Vector3{nx, p.y, nz})) nz = p.z;
                n = Vector3{nx, n.y, nz};
            }
        }
        // The edges of the cell the move reached (after a long frame, the
        // last good sub-step's cell, so the move does not snap back).
        const RouteCell startCell = world.WorldToCell(n);
        const Vector3 centre = world.CellToWorld(startCell.x, startCell.y);
        bool xBlocked = false;
        bool zBlocked = false;
        if (n.x != centre.x) {
            // Only the side of the centre the player stands on is probed. With the centre at 100
            // and n.x at 120, the probe is at 169; if that is blocked, x returns to 100.
            const float probe = n.x < centre.x ? n.x - kEdge : n.x + kEdge;
            if (!Walkable(Vector3{probe, n.y, n.z})) {
                n.x = centre.x;
                xBlocked = true;
            }
        }
        if (n.z != centre.z) {
            const float probe = n.z < centre.z ? n.z - kEdge : n.z + kEdge;
            // Uses the x corrected above, so the order of the two probes matters.
            if (!Walkable(Vector3{n.x, n.y, probe})) {
                n.z = centre.z;
                zBlocked = true;
            }
        }
        if (xBlocked && zBlocked) {
            // Blocked on both axes means a corner, and the player stops at the cell's centre.
            stop = true;
        } else if (xBlocked) {
            // Straight into the wall stops; along it slides at full speed.
            if (sz == 0 || static_cast<int32_t>(centre.z) == static_cast<int32_t>(n.z)) {
                stop = true;
            } else if (world.IsCellWalkable(startCell.x, startCell.y - static_cast<int32_t>(sz), true)) {
                // Cell y runs against world z, hence the minus in the test above. The whole step
                // goes into z: with direction (0.8, 0.6) and a step of 10, z advances 10 and not
                // 6. If the next cell is blocked, z keeps its ordinary share.
                n = Vector3{centre.x, n.y, p.z + sz * step};
            }
        } else if (zBlocked) {
            if (sx == 0 || static_cast<int32_t>(centre.x) == static_cast<int32_t>(n.x)) {
                stop = true;
            } else if (world.IsCellWalkable(startCell.x + static_cast<int32_t>(sx), startCell.y, true)) {
                n = Vector3{p.x + sx * step, n.y, centre.z};
            }
        }
    }
    n.y = 0;
    Vector3 target = GetMoveTarget();
    target.y = 0;
    // The flattened target is stored because ArriveAt may copy it into the position.
    SetMoveTarget(target);
    // Must come before ArriveAt, which takes this position as the target when the move is stopped.
    SetPosition(n);
    // Arrival is judged by distance covered: with the target 12 away and a step of 15, the player
    // has arrived and is set onto the target.
    if (stop || GroundDistance(p, n) >= GroundDistance(p, target)) ArriveAt(stop, true);
    // A slide has left the straight line, or ArriveAt has set the next route node, so the
    // direction is taken anew.
    AimAtTarget();
    return true;
}

bool CMyPlayerChara::UpdateSlide(float seconds, bool wholeStep) {
    if (GetMoveMode() == kStanding) return false;
    CharaWorld& world = GetCharaWorld();
    Vector3 p = GetPosition();
    if (world.HasMesh()) {
        // The height has to be current here, because PushOutOfBoxes judges the headroom under a
        // box from the y of the position.
        p.y = world.GetHeightAt(p) + GetHeightOffset();
        SetPosition(p);
    }
    const float speed = static_cast<float>(GetMoveMode() == kRunning ? GetRunSpeed() : GetWalkSpeed()) *
                        GetSpeedMultiplier();
    const Vector3 dir = GetMoveDirection();
    Vector3 n = p + dir * (speed * seconds);
    // The slide entries point into the inner box lists, which a move of the
    // outer list keeps where they are.
    std::vector<std::vector<dxOrientedBox>> boxSets;
    std::vector<std::vector<SlideBox>> slideSets;
    std::vector<float> scales;
    std::vector<const dxModel*> furniture;
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) {
        for (auto& [id, chara] : manager->Map(CCharacterManager::kFurniture)) {
            auto* f = dynamic_cast<CClientBaseChara*>(chara.get());
            if (f == nullptr || !f->IsLive() || f->IsPassable() || (f->GetModel()->flags & dxModel::kHidden) != 0)
                continue;
            if (f->GetModel()->CollisionBoxCount() == 0) continue;
            // furniture, scales and the first entries of slideSets share one index, so a piece
            // must be added to both lists or to neither.
            furniture.push_back(f->GetModel());
            scales.push_back(f->GetCurrentScale());
        }
    }
    const std::vector<const dxModel*> parts = SlidePartsOfMapKind(world.GetMapKind());
    boxSets.reserve(furniture.size() + parts.size());
    for (const dxModel* model : furniture) CollectSlideBoxes(*model, &boxSets, &slideSets);
    // Each piece starts from the position the previous one left, so a slide away from one piece
    // can end inside an earlier one. The blocking loop below catches that.
    for (size_t k = 0; k < furniture.size(); ++k) n = PushOutOfBoxes(n, p, dir, speed, seconds, slideSets[k], scales[k]);
    // Then the map's own castle or garden parts, unscaled.
    for (const dxModel* part : parts) {
        if (part->CollisionBoxCount() == 0) continue;
        CollectSlideBoxes(*part, &boxSets, &slideSets);
        n = PushOutOfBoxes(n, p, dir, speed, seconds, slideSets.back(), 1.0f);
    }
    const float ground = world.HasMesh() ? world.GetHeightAt(n) : n.y;
    for (size_t k = 0; k < furniture.size(); ++k)
        if (IsBlockedByCharacter(n, ground, slideSets[k], scales[k])) {
            // Any furniture still touched cancels the whole step. The map's parts are not tested
            // again here.
            n = p;
            break;
        }
    // A partial step may be shorter than half a unit without any obstacle, so only a whole step
    // can count as stuck.
    const bool stuck = wholeStep && std::fabs(n.x - p.x) < 0.5f && std::fabs(n.z - p.z) < 0.5f;
    n.y = 0;
    Vector3 target = GetMoveTarget();
    target.y = 0;
    SetMoveTarget(target);
    SetPosition(n);
    // A stuck player stays where it is, and with false as the second argument the walk ends even
    // while a route is followed.
    if (stuck || GroundDistance(p, n) >= GroundDistance(p, target)) ArriveAt(stuck, false);
    AimAtTarget();
    return true;
}

Vector3 CMyPlayerChara::PushOutOfBoxes(const Vector3& position, const Vector3& previous, const Vector3& direction,
                                       float speed, float seconds, const std::vector<SlideBox>& boxes, float scale) {
    Vector3 p = position;
    for (const SlideBox& slide : boxes) {
        const dxOrientedBox& box = *slide.box;
        // Boxes with tag 1 never cause a slide here, but IsBlockedByCharacter does not look at the
        // tag, so on furniture they still block.
        if (slide.tag == 1 || BoxBottom(box, scale) > position.y + kOverhead) continue;
        if (!SphereHitsBox(p, box, scale)) continue;
        p = previous;
        Vector3 side{box.axis[0].x, 0.0f, box.axis[0].z};
        const float len = std::sqrt(side.x * side.x + side.z * side.z);
        side = len > 0 ? side * (1.0f / len) : Vector3{1, 0, 0};
        // Tries the box's four horizontal sides and takes the first that does not point against
        // the walk and is free. With direction (0.6, 0, 0.8), side (1, 0, 0), speed 200 and 0.05
        // seconds, the first try is 6 units along x; the next two sides point backwards, and the
        // fourth gives 8 units along z.
        for (int turn = 0; turn < 4; ++turn) {
            const float along = Dot(side, direction);
            if (along >= 0) {
                const Vector3 tryAt = previous + side * (along * speed * seconds);
                if (!SphereHitsBox(tryAt, box, scale)) return tryAt;
            }
            side = Vector3{side.z, 0.0f, -side.x};  // a quarter turn
        }
        // With no free side the player stays at the previous position. Either way the first box
        // touched decides, and later boxes in the list are not tested.
        return p;
    }
    return p;
}

bool CMyPlayerChara::IsBlockedByCharacter(const Vector3& position, float groundHeight,
                                          const std::vector<SlideBox>& boxes, float scale) {
    // Headroom is measured from the ground height passed in, not from the position's own y.
    for (const SlideBox& slide : boxes)
        if (BoxBottom(*slide.box, scale) <= groundHeight + kOverhead && SphereHitsBox(position, *slide.box, scale))
            return true;
    return false;
}
