/*
 * Keeps a map of the items on the ground, keyed by id, and serves both the picking and the drawing
 * from it. An added item gets its place, its first visibility and its pictures; the update pass
 * later reveals those that started hidden. Picking finds the item under a ray, the caller stores
 * its id as the hovered one, and the label pass looks that id up again. Clock, field, effects and
 * camera are reached through replaceable hooks, and an empty hook is tested for before it is
 * called. Marker effects belong to the item that holds their id, so they are stopped before that
 * item is dropped.
 */
#include "game/ground_items.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "chara/chara_manager.h"
#include "chara/chara_relations.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "effect/effect_manager.h"
#include "game/trans_catalog.h"
#include "engine3d/device_wrapper.h"
#include "field/camera.h"
#include "game/input_draw.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "game/ground_skill_objects.h"
#include "platform/os/clock.h"
#include "session/login_result_text.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

namespace {

// An item shows at once only if its dropper's live kind flags share a bit with this mask and the
// drop flag is 0.
constexpr uint32_t kDropperKinds = 0x400FB;
constexpr uint32_t kItemLogicHidden = 0x800;  // hidden-kind bit of the item logic
// Half the height of the 50-unit square, so with an upright camera the lower edge rests on the
// ground. The label adds it again along the camera's up direction to reach the upper edge.
constexpr float kLift = 25.0f;
// Picking and drawing both use this size; changing it for one alone would make the clickable area
// differ from the visible icon.
constexpr float kHalf = 25.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int32_t kQuadsPerBatch = 100;
constexpr int32_t kTextureStages = 4;
// Badges in drawing order: rental, state, marked, fourth.
constexpr std::array<size_t, 4> kBadgeOrder = {0, 1, 3, 2};
constexpr int32_t kLabelMinWidth = 108;
constexpr int32_t kLabelPadX = 16;
constexpr int32_t kLabelPadY = 10;
constexpr int32_t kLabelFontSlot = 0;
constexpr int32_t kLabelFrameStyle = 1;
constexpr uint32_t kLabelPanelColour = 0x80FFFFFFu;

// The hovered item is kept as an id, with 0 for none, so an id whose item has gone resolves to
// null instead of a dangling pointer. Map nodes do not move, so adding other items leaves pointers
// to existing ones valid.
struct GroundState {
    std::map<int32_t, GroundItem> items;
    int32_t hovered = 0;
};

GroundState& GroundItemState() {
    // The icon manager is made first so that it outlives the items'
    // pictures, which leave it when they are destroyed at exit.
    [[maybe_unused]] static CIconManager& icons = CIconManager::Instance();
    static GroundState state;
    return state;
}

const GroundItemHooks& InstalledGroundItemHooks() { return GetGroundItemHooks(); }

std::string Picture(int32_t number, const char* extension) { return std::to_string(number) + "p." + extension; }

// The picture file of the item archive; false when it did not load.
bool SetPicture(CIconImage& picture, const std::string& file) { return picture.SetFile(file.c_str(), kIconItemArchive); }

// The id is reset to -1 even without a stop hook, so a second call does nothing.
void StopMarker(GroundItem& g) {
    if (g.effectId >= 0 && InstalledGroundItemHooks().stopEffect) InstalledGroundItemHooks().stopEffect(g.effectId);
    g.effectId = -1;
}

std::array<float, 3> Sub(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
std::array<float, 3> Cross(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float Dot(const std::array<float, 3>& a, const std::array<float, 3>& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Moeller-Trumbore: the ray's distance to the triangle, or nothing.
std::optional<float> HitTriangle(const std::array<float, 3>& o, const std::array<float, 3>& d,
                                 const std::array<float, 3>& a, const std::array<float, 3>& b,
                                 const std::array<float, 3>& c) {
    const auto e1 = Sub(b, a), e2 = Sub(c, a);
    const auto p = Cross(d, e2);
    const float det = Dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle, and dividing by it
    // would be meaningless. Testing the absolute value accepts both windings, so the square can be
    // hit from either side.
    if (std::fabs(det) < 1e-6f) return std::nullopt;
    const float inv = 1.0f / det;
    const auto t = Sub(o, a);
    const float u = Dot(t, p) * inv;
    // Here u, and below v, are the hit's weights along the two edges from a. The point is inside
    // while neither is negative and their sum is at most 1.
    if (u < 0.0f || u > 1.0f) return std::nullopt;
    const auto q = Cross(t, e1);
    const float v = Dot(d, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return std::nullopt;
    const float dist = Dot(e2, q) * inv;
    // A negative distance puts the triangle behind the ray's origin. The distance counts in
    // lengths of d, which need not be a unit vector.
    if (dist < 0.0f) return std::nullopt;
    return dist;
}

}  // namespace

namespace {

// The clock, the characters, the field and the effects of the client.
GroundItemHooks DefaultGroundItemHooks() {
    GroundItemHooks h;
    h.tick = [] { return platform::TimeGetTime(); };
    h.random = [] { return std::rand(); };
    // Returns 0 without a manager or a live character, which the update pass reads as the dropper
    // being gone.
    h.liveKindFlags = [](int32_t id) -> uint32_t {
        const CCharaMngForCli* manager = CCharaMngForCli::Get();
        return manager && manager->FindChara(id) ? GetObjectKindFlags(id) : 0;
    };
    h.gridSize = CurrentFieldGridSize;
    h.groundHeight = CurrentFieldHeightAt;
    h.playMarker = [](const std::array<float, 3>& at) {
        const Vector3 p{at[0], at[1], at[2]};
        return CEffectManager::Instance().PlayEffect(kTransferMarkerEffect, &p, 0.0f, false, nullptr);
    };
    h.stopEffect = [](int32_t effect) { CEffectManager::Instance().StopEffect(effect); };
    h.transferTargetId = [] { return CTransCatalogManager::Instance().CurrentTarget(); };
    h.itemsHidden = [] {
        const CCharaMngForCli* manager = CCharaMngForCli::Get();
        return manager && (manager->GetHiddenKindMask() & kItemLogicHidden) != 0;
    };
    h.project = [](const std::array<float, 3>& at, float* x, float* y) {
        return ProjectToScreen(Vector3{at[0], at[1], at[2]}, x, y);
    };
    // The second column of the view matrix's rotation part is the camera's up axis in world
    // coordinates.
    h.cameraUp = [] {
        const Matrix4& view = GetMainCamera().GetViewMatrix();
        return std::array<float, 3>{view.m[0][1], view.m[1][1], view.m[2][1]};
    };
    return h;
}

}  // namespace

// The defaults are installed on the first call. The reference is writable, and since the hooks are
// fetched again at each use, a replacement takes effect immediately.
GroundItemHooks& GetGroundItemHooks() {
    static GroundItemHooks hooks = DefaultGroundItemHooks();
    return hooks;
}

// Registers an item or replaces the one with the same id. The order matters: the place must be
// known before the marker plays, and the flags must be set before the pictures are chosen.
void AddGroundItem(int32_t id, int32_t itemId, uint8_t cellX, uint8_t cellZ, int16_t count, int32_t dropperId,
                   int32_t dropperFlag, uint32_t flags, const std::u16string& possessor, uint8_t rental) {
    // Erasing the old entry gives the new one fresh defaults, such as no effect and an empty
    // possessor name. Its marker is stopped first because the effect id is lost with it.
    if (auto old = GroundItemState().items.find(id); old != GroundItemState().items.end()) {
        StopMarker(old->second);
        GroundItemState().items.erase(old);
    }
    GroundItem& g = GroundItemState().items[id];
    g.id = id;
    g.itemId = itemId;
    g.count = count;
    g.cellX = cellX;
    g.cellZ = cellZ;
    g.dropperId = dropperId;
    // Bit 0 is the judged flag and bit 9 the marked flag, so flags of 0x201 set both.
    g.judged = flags & 0x1;
    g.marked = (flags >> 9) & 0x1;
    g.rental = rental;
    if (!possessor.empty()) g.possessorName = possessor;
    const uint32_t kinds = InstalledGroundItemHooks().liveKindFlags ? InstalledGroundItemHooks().liveKindFlags(dropperId) : 0;
    // An item that starts hidden is revealed later by UpdateGroundItems or RevealDropsOf.
    g.visible = (kinds & kDropperKinds) && dropperFlag == 0 ? 1 : 0;
    const auto [w, h] = InstalledGroundItemHooks().gridSize ? InstalledGroundItemHooks().gridSize() : std::pair<int32_t, int32_t>{0, 0};
    const auto centre = FieldCellCentre(cellX, cellZ, w, h);
    const float height = InstalledGroundItemHooks().groundHeight ? InstalledGroundItemHooks().groundHeight(centre[0], centre[1]) : 0.0f;
    // The height is sampled at the cell's centre, before the sideways scatter below, and is not
    // sampled again for the scattered spot.
    g.position = {centre[0], height + kLift, centre[1]};
    g.dropTime = InstalledGroundItemHooks().tick ? InstalledGroundItemHooks().tick() : 0;
    // Gives -50 to 49 for a non-negative random number; 173, for example, becomes 73 - 50 = 23.
    // With cells 100 units wide the item stays inside its own cell, while several drops on one
    // cell spread out.
    auto offset = [] { return static_cast<float>((InstalledGroundItemHooks().random ? InstalledGroundItemHooks().random() : std::rand()) % 100 - 50); };
    g.position[0] += offset();
    g.position[2] += offset();
    // Looks the item up by id, so it works only once the entry is in the map with its item id,
    // judged, marked and rental values filled in.
    LoadGroundItemIcons(id);
    // Only the possession item that is the current transfer target carries a marker.
    if (IsPossessionId(id) && InstalledGroundItemHooks().transferTargetId && InstalledGroundItemHooks().transferTargetId() == id && InstalledGroundItemHooks().playMarker) {
        g.effectId = InstalledGroundItemHooks().playMarker(g.position);
    }
}

// Chooses all pictures anew from the item's current flags, so it can be called again after a flag
// changes. An unknown id is ignored.
void LoadGroundItemIcons(int32_t id) {
    auto it = GroundItemState().items.find(id);
    if (it == GroundItemState().items.end()) return;
    GroundItem& g = it->second;
    g.entry = FindKnownItem(g.itemId);
    // Badges are set only when their condition holds, so without this a reload would keep badges
    // that no longer apply.
    for (CIconImage& badge : g.badges) badge.Clear();
    // An unknown item or a failed load leaves the icon empty, and DrawGroundItems then skips the
    // item together with its badges.
    if (!g.entry || !SetPicture(g.icon, Picture(g.entry->pictureNo, "tga"))) g.icon.Clear();
    if (g.rental) SetPicture(g.badges[0], Picture(10000001, "tga"));
    if (g.marked) SetPicture(g.badges[3], Picture(10000006, "tga"));
    const uint32_t entryFlags = g.entry ? g.entry->itemFlags : 0;
    // The state badge has one slot. A judged item takes one of two pictures by entry flag 0x100;
    // an unjudged one gets a picture only with entry flag 0x40. An item without an entry counts as
    // having no entry flags.
    if (g.judged) {
        SetPicture(g.badges[1], Picture((entryFlags & 0x100) ? 10000008 : 10000004, "TGA"));
    } else if (entryFlags & 0x40) {
        SetPicture(g.badges[1], Picture(10000007, "TGA"));
    }
}

// Drops one item; an unknown id does nothing. Only possession items are ever given a marker, so
// only they need one stopped.
void RemoveGroundItem(int32_t id) {
    auto it = GroundItemState().items.find(id);
    if (it == GroundItemState().items.end()) return;
    if (IsPossessionId(id)) StopMarker(it->second);
    if (GroundItemState().hovered == id) GroundItemState().hovered = 0;
    GroundItemState().items.erase(it);
}

void ClearGroundItems() {
    for (auto& [id, g] : GroundItemState().items) StopMarker(g);
    GroundItemState().items.clear();
    GroundItemState().hovered = 0;
}

// Reveals hidden items once their dropper is no longer live or more than 2000 ms have passed. It
// never hides an item again.
void UpdateGroundItems() {
    const uint32_t now = InstalledGroundItemHooks().tick ? InstalledGroundItemHooks().tick() : 0;
    for (auto& [id, g] : GroundItemState().items) {
        if (g.visible) continue;
        const bool dropperLive = InstalledGroundItemHooks().liveKindFlags && InstalledGroundItemHooks().liveKindFlags(g.dropperId) != 0;
        // The unsigned difference survives a wrap of the millisecond clock: dropped at 0xFFFFFF00
        // and checked at 0x800, the age is 0x900, or 2304 ms, so the item is revealed.
        if (!dropperLive || now - g.dropTime > kGroundItemRevealMs) g.visible = 1;
    }
}

// Shows a character's drops without waiting for the delay in UpdateGroundItems.
void RevealDropsOf(int32_t characterId) {
    for (auto& [id, g] : GroundItemState().items) {
        if (g.dropperId == characterId) g.visible = 1;
    }
}

// Stops the marker of each possession item before playing one at the current target, so a change
// of target leaves no old marker running.
void RefreshTransferMarker() {
    const int32_t target = InstalledGroundItemHooks().transferTargetId ? InstalledGroundItemHooks().transferTargetId() : 0;
    for (auto& [id, g] : GroundItemState().items) {
        if (!IsPossessionId(id)) continue;
        StopMarker(g);
        if (id == target && InstalledGroundItemHooks().playMarker) g.effectId = InstalledGroundItemHooks().playMarker({g.position[0], g.position[1] + 16, g.position[2]});
    }
}

// The pointer stays valid until this item is removed, replaced under the same id or cleared with
// the rest.
const GroundItem* FindGroundItem(int32_t id) {
    auto it = GroundItemState().items.find(id);
    return it == GroundItemState().items.end() ? nullptr : &it->second;
}

size_t GroundItemCount() { return GroundItemState().items.size(); }

// The square is spanned by the camera's right and up vectors, which must have unit length for it
// to measure 50 by 50.
const GroundItem* PickGroundItem(const std::array<float, 3>& origin, const std::array<float, 3>& direction,
                                 const std::array<float, 3>& right, const std::array<float, 3>& up) {
    const GroundItem* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& entry : GroundItemState().items) {
        const GroundItem& g = entry.second;  // not a structured binding: clang 14 lets no lambda capture one
        if (!g.visible) continue;
        auto corner = [&](float sx, float sy) {
            return std::array<float, 3>{g.position[0] + (right[0] * sx + up[0] * sy) * kHalf,
                                        g.position[1] + (right[1] * sx + up[1] * sy) * kHalf,
                                        g.position[2] + (right[2] * sx + up[2] * sy) * kHalf};
        };
        const auto a = corner(-1, 1), b = corner(1, 1), c = corner(1, -1), d = corner(-1, -1);
        // The square is split along its diagonal a to c, and hitting either half is enough.
        if (!HitTriangle(origin, direction, a, b, c) && !HitTriangle(origin, direction, a, c, d)) continue;
        const auto to = Sub(g.position, origin);
        // Items are ranked by the squared distance from the ray's origin to their centre, not to
        // the hit point; leaving out the square root does not change the order. On a tie the lower
        // id wins, as the map is walked in id order.
        const float distance = Dot(to, to);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &g;
        }
    }
    return best;
}

// The id is stored unchecked; 0 clears the hover.
void SetHoveredGroundItem(int32_t id) { GroundItemState().hovered = id; }

const GroundItem* GetHoveredGroundItem() { return GroundItemState().hovered ? FindGroundItem(GroundItemState().hovered) : nullptr; }

std::u16string GroundItemLabel(const GroundItem& g) {
    const bool possession = IsPossessionId(g.id);
    std::u16string text;
    // Judged and possession items show their real name, with the count from two on, as in "Name
    // (3)". Others get the balloon text, so an unjudged item's name is not taken from its entry
    // here.
    if (g.judged || possession) {
        text = g.entry ? g.entry->name : std::u16string();
        if (g.count >= 2) text = FillTextArguments(u"%s (%d)", {TextArgument::Text(text.c_str()), TextArgument::Number(g.count)});
    } else {
        text = GetBalloonText(g.entry);
    }
    if (possession) {
        text += u"\n" + LookupTextF("%s", "GAME_POSSESS_ITEM");
        if (!g.possessorName.empty()) text += u"\n" + g.possessorName;
    }
    return text;
}

namespace {

// The icon manager's world list as camera-facing billboards, begun again
// after every 100 quads so that a batch never outgrows the list's command
// stream; ended on destruction.
class IconBillboards {
public:
    // The list is open for as long as this object lives, so the object's scope decides when the
    // last batch ends.
    explicit IconBillboards(dxDrawList3D& list) : list_(list) { Begin(); }
    ~IconBillboards() { list_.End(); }
    IconBillboards(const IconBillboards&) = delete;
    IconBillboards& operator=(const IconBillboards&) = delete;

    void Draw(const CIconImage& picture, const std::array<float, 3>& at) {
        if (!picture.HasPicture()) return;
        // A full batch or a refused quad ends the batch and tries once more in a new one. The
        // retry goes through Put again, so the texture is also set again for the new batch.
        if (quads_ == kQuadsPerBatch || !Put(picture, at)) {
            list_.End();
            Begin();
            Put(picture, at);
        }
        ++quads_;
    }

private:
    void Begin() {
        list_.Begin();
        list_.SetFrameFlags(1);
        quads_ = 0;
    }
    bool Put(const CIconImage& picture, const std::array<float, 3>& at) {
        // If the texture is refused no quad is added, so it cannot appear with the previous
        // picture.
        return list_.SetTexture(picture.Layer(0).Record()) && list_.DrawQuad(at[0], at[1], at[2], kHalf, kHalf, kWhite);
    }

    dxDrawList3D& list_;
    int32_t quads_ = 0;
};

}  // namespace

void DrawGroundItems() {
    if (GroundItemState().items.empty() || (InstalledGroundItemHooks().itemsHidden && InstalledGroundItemHooks().itemsHidden())) return;
    dxDrawList3D& list = CIconManager::Instance().WorldIcons();
    if (!list.IsCreated()) return;
    {
        // The inner scope makes the destructor end the last batch before the texture stages are
        // cleared below.
        IconBillboards billboards(list);
        for (const auto& [id, g] : GroundItemState().items) {
            if (!g.visible || !g.icon.HasPicture()) continue;
            billboards.Draw(g.icon, g.position);
            // Badges share the icon's position and size, so they must follow it to lie on top.
            for (size_t badge : kBadgeOrder) billboards.Draw(g.badges[badge], g.position);
        }
    }
    if (!GetEngineDevice()) return;
    // Unbinds the stages through the texture cache, so that later drawing does not start with an
    // icon still bound.
    for (int32_t stage = 0; stage < kTextureStages; ++stage) SetTextureCached(static_cast<uint32_t>(stage), nullptr);
}

// For a 60 by 24 text at (400, 300) the width is raised to 108 and the height becomes 34. The text
// box then starts at x 346, and the panel spans 330 to 470 across and 256 to 310 down.
platform::Rect GroundItemLabelPanel(float x, float y, platform::Size text) {
    const int32_t width = std::clamp(text.cx, kLabelMinWidth, kGroundItemLabelWrap);
    const int32_t height = text.cy + 10;
    const int32_t left = static_cast<int32_t>(std::lround(x)) - width / 2;
    const int32_t bottom = static_cast<int32_t>(std::lround(y));
    return platform::Rect{left - kLabelPadX, bottom - height - kLabelPadY, left + width + kLabelPadX,
                          bottom + kLabelPadY};
}

void DrawHoveredGroundItemLabel() {
    const GroundItem* g = GetHoveredGroundItem();
    // Items without an entry stop here, so GroundItemLabel is not asked to describe an unknown
    // item on this path.
    if (!g || !g->visible || !g->entry || !InstalledGroundItemHooks().project) return;
    CdxTexFont* font = vanta::GetTexFont(kLabelFontSlot);
    if (!font) return;
    const std::array<float, 3> up = InstalledGroundItemHooks().cameraUp ? InstalledGroundItemHooks().cameraUp() : std::array<float, 3>{0, 1, 0};
    // The anchor is the middle of the icon's upper edge, following the camera's tilt.
    const std::array<float, 3> above{g->position[0] + up[0] * kLift, g->position[1] + up[1] * kLift,
                                     g->position[2] + up[2] * kLift};
    float x = 0, y = 0;
    if (!InstalledGroundItemHooks().project(above, &x, &y)) return;
    const std::u16string text = GroundItemLabel(*g);
    const platform::Rect panel = GroundItemLabelPanel(x, y, font->GetWrappedExtent(text.c_str(), kGroundItemLabelWrap));
    const vanta::FrameImageSet* frames = vanta::GetFrameImageSet(kLabelFrameStyle);
    vanta::DrawPanelFrame(panel.left, panel.top, panel.right, panel.bottom,
                          frames ? *frames : vanta::GetDefaultWindowFrameSet(), false, kLabelPanelColour);
    // Undoes the panel's padding and the 10 extra pixels of height, 5 at each end, leaving exactly
    // the measured text height: in a panel from 256 to 310 the text runs from 271 to 295.
    const platform::Rect box{panel.left + kLabelPadX, panel.top + kLabelPadY + 5, panel.right - kLabelPadX,
                             panel.bottom - kLabelPadY - 5};
    font->DrawTextRect(&box, 1.0f, kWhite, text.c_str(), vanta::kTextCentred | vanta::kTextHalfShadow);
}
