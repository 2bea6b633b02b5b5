/*
 * Turns live game state into flat lists of sprites, cells and boxes that window code can draw
 * without knowing where they came from. The stage and story layers walk the character manager and
 * the story state, and list order matters because later marks go over earlier ones. The grid
 * functions share one cell numbering between party lookup, drawing and hit testing. The gauge list
 * is shared state: it is refilled as a whole and then laid out one gauge at a time.
 */
#include "windows/guide/mini_map_layers.h"

#include <algorithm>
#include <set>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "data/monster_npc_tables.h"
#include "data/world_map_tables.h"
#include "field/field_map.h"
#include "field/map_pictures.h"
#include "game/member_manager.h"
#include "game/partner_protect.h"
#include "game/story_field_world.h"
#include "game/story_unit_state.h"

namespace {

constexpr int32_t kStageHighTypeId = 90000000;
constexpr uint32_t kStageFlaggedMonster = 1u << 4;
constexpr uint32_t kMonsterBossFlag = 1u << 2;
constexpr int32_t kStoryUnitFirstSprite = 9;  // sprite numbers 9..11: the three units
constexpr int32_t kGridSide = CMapPictures::kTiles;

// Visits the entries of one character map in the map's own order, skipping null slots so the
// visitors can take a reference.
template <typename Visit>
void EachLiveChara(CCharaMngForCli& m, CCharacterManager::MapIndex index, Visit visit) {
    for (const auto& [id, base] : m.Map(index)) {
        if (base == nullptr) continue;
        visit(id, *base);
    }
}

int32_t OwnPartyCharaId() {
    const CPartyMng& party = CPartyMng::GetInstance();
    // The id comes through a callback that may be unset; 0 then stands for no known own character.
    return party.ownCharaId ? party.ownCharaId() : 0;
}

}  // namespace

std::vector<MiniMapLayerMark> PartnerProtectLayerMarks() {
    std::vector<MiniMapLayerMark> marks;
    CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m == nullptr) return marks;
    // Read once before the walk, so every combat NPC is compared with the same protected id.
    const int32_t guarded = CPartnerProtectMng::ProtectedTargetId();
    EachLiveChara(*m, CCharacterManager::kCombatNpcs, [&](int32_t id, const CCharacter& c) {
        if (id != guarded) marks.push_back({kMiniMapStageCombatNpcSprite, c.GetCellX(), c.GetCellY()});
    });
    // Plain monsters first, the flagged ones drawn over them.
    for (const bool flagged : {false, true}) {
        EachLiveChara(*m, CCharacterManager::kMonsters, [&](int32_t, const CCharacter& c) {
            if (c.GetTypeId() >= kStageHighTypeId) return;
            const MonsterMasterRecord* row = CMonsterContainer::Instance().Find(c.GetTypeId());
            // A monster without a table row counts as unflagged, so it still gets the plain sprite
            // in the first pass instead of vanishing.
            const bool isFlagged = row != nullptr && (row->flags & kStageFlaggedMonster) != 0;
            if (isFlagged != flagged) return;
            marks.push_back({flagged ? kMiniMapStageFlaggedMonsterSprite : kMiniMapStageMonsterSprite, c.GetCellX(),
                             c.GetCellY()});
        });
    }
    const int32_t myId = m->GetMyPlayerId();
    // Two passes again: other players' pets go in first, so the own pet ends up on top where they
    // overlap.
    for (const bool own : {false, true}) {
        EachLiveChara(*m, CCharacterManager::kPets, [&](int32_t, const CCharacter& c) {
            const auto* pet = dynamic_cast<const CPet*>(&c);
            // Without the myId > 0 test, a pet with owner 0 would pass for the player's own while
            // the player id is still 0.
            const bool isOwn = pet != nullptr && myId > 0 && pet->GetOwnerId() == myId;
            if (isOwn != own) return;
            marks.push_back({own ? kMiniMapStageOwnPetSprite : kMiniMapStageOtherPetSprite, c.GetCellX(), c.GetCellY()});
        });
    }
    return marks;
}

int32_t StoryUnitMarkerSprite(int32_t unitIndex, int32_t markerColumn) {
    // A column of 1 or more picks sprite number column - 1; otherwise the unit index counts from
    // 9. Unit 2 with column 0 gives 11 and so sprite 1347, column 1 gives 1336, and column 13
    // gives 12, which is out of range and returns -1.
    const int32_t number = markerColumn >= 1 ? markerColumn - 1 : kStoryUnitFirstSprite + unitIndex;
    if (number < 0 || number >= kMiniMapStoryObjectSprites) return -1;
    return kMiniMapStoryObjectSprite + number;
}

std::vector<MiniMapLayerMark> StoryFieldLayerMarks(bool archCaptureRow) {
    std::vector<MiniMapLayerMark> marks;
    const StoryUnitState& state = StoryUnitState::Get();
    for (const auto& [key, cast] : state.casts) {
        // The state is added to the base sprite below, so a value outside 0..11 would pick an
        // unrelated image.
        if (cast.markerState < 0 || cast.markerState >= kMiniMapStoryObjectSprites) continue;
        marks.push_back({kMiniMapStoryObjectSprite + cast.markerState, cast.x, cast.y});
    }
    // The objects gathered so far are returned even when the units are held back.
    if (!archCaptureRow && !GetStoryFieldWorld().HasFieldRecord(state.fieldId)) return marks;
    for (const auto& [index, unit] : state.units) {
        // The range test has to come before the orders lookup, which uses the index as an array
        // position.
        if (index < 0 || index >= StoryUnitState::kUnits || unit.present == 0) continue;
        if (state.orders[static_cast<size_t>(index)].IsDown()) continue;
        const int32_t sprite = StoryUnitMarkerSprite(index, 0);
        if (sprite >= 0) marks.push_back({sprite, unit.x, unit.y});
    }
    return marks;
}

// ---- the cell grid ----

bool PartyMemberInGridCell(int32_t mapId, int32_t gx, int32_t gy) {
    const int32_t own = OwnPartyCharaId();
    for (const MemberEntry& member : CPartyMng::GetInstance().Entries()) {
        // Map id 0 means no map, so members without a map never match, not even when the cell's
        // own id is 0.
        if (member.charaId == own || member.mapId != mapId || mapId == 0) continue;
        if (member.gridX == gx && member.gridY == gy) return true;
    }
    return false;
}

std::u16string OnlinePartyNames(const std::function<bool(const MemberEntry&)>& picks, size_t limit) {
    std::u16string text;
    size_t counted = 0;
    for (const MemberEntry& member : CPartyMng::GetInstance().Entries()) {
        if (counted >= 256) break;
        if (!picks(member)) continue;
        // Counted before the online test, so offline members use up the 256 places too.
        ++counted;
        if (member.online == 0) continue;
        if (!text.empty()) text += u'\n';
        text += member.name;
    }
    // The limit counts UTF-16 units, line breaks included, so the last name may be cut short.
    if (text.size() > limit) text.resize(limit);
    return text;
}

std::u16string PartyNamesInGridCell(int32_t mapId, int32_t gx, int32_t gy, size_t limit) {
    return OnlinePartyNames(
        [&](const MemberEntry& m) { return m.mapId == mapId && mapId != 0 && m.gridX == gx && m.gridY == gy; }, limit);
}

bool CurrentGridCell(int32_t* cx, int32_t* cy) {
    const int32_t packed = CFieldMap::Instance().GetTilePosition();
    // The position packs x * 256 + y: 773 gives x 3 and y 5. The none value 65535 unpacks to (255,
    // 255) and fails the range test, leaving the outputs untouched.
    const int32_t x = packed / 256, y = packed % 256;
    if (x >= kGridSide || y >= kGridSide || x < 0 || y < 0) return false;
    *cx = x;
    *cy = y;
    return true;
}

std::vector<GridCellDraw> MiniMapGridCells(int32_t cx, int32_t cy, bool small, int32_t view) {
    std::vector<GridCellDraw> cells;
    // Corner of the current cell. With its half width of 24 the cell's middle falls on 128, or on
    // 64 in the small style; the neighbour to the right starts at 104 + 48 = 152.
    const int32_t centre = 104 - (small ? 64 : 0);
    CFieldMap& field = CFieldMap::Instance();
    for (int32_t gy = 0; gy < kGridSide; ++gy) {
        for (int32_t gx = 0; gx < kGridSide; ++gx) {
            const TileEntry* tile = field.GetTileEntry(gx, gy);
            if (tile == nullptr || tile->mapId == 0) continue;
            const int32_t left = centre + (gx - cx) * kMiniMapGridCell;
            const int32_t top = centre + (gy - cy) * kMiniMapGridCell;
            // Drops cells wholly outside the view. Partly visible ones stay, so left and top can
            // be negative and the drawing has to clip them.
            if (left + kMiniMapGridCell <= 0 || top + kMiniMapGridCell <= 0 || left >= view || top >= view) continue;
            const bool picture = !tile->texture.IsEmpty() && tile->texture.Get()->texture.GetTexture() != nullptr;
            const bool party = PartyMemberInGridCell(tile->mapId, gx, gy);
            // With a picture the colour is a tint, white leaving it unchanged; without one it is
            // the colour of the blank cell.
            const uint32_t colour = picture ? (party ? kGridPartyColour : 0xFFFFFFFF)
                                            : (party ? kGridBlankPartyColour : kGridBlankColour);
            cells.push_back({gx, gy, left, top, colour, picture});
        }
    }
    return cells;
}

bool MiniMapGridCellAt(int32_t viewX, int32_t viewY, int32_t cx, int32_t cy, bool small, int32_t* gx, int32_t* gy) {
    // Division truncates toward zero, so -1 to -47 would otherwise land in the same cell as 0 to
    // 47.
    if (viewX < 0 || viewY < 0) return false;
    const int32_t middle = small ? 1 : 3;
    *gx = cx + viewX / kMiniMapGridCell - middle;
    *gy = cy + viewY / kMiniMapGridCell - middle;
    // Both outputs are already written here, even when the result is false.
    return *gx >= 0 && *gy >= 0 && *gx < kGridSide && *gy < kGridSide;
}

// ---- recapture gauges ----

RecaptureGaugeState& GetRecaptureGauges() {
    static RecaptureGaugeState state;
    return state;
}

void SetRecaptureGauges(const uint32_t* mapIds, const uint8_t* percents, int32_t count) {
    RecaptureGaugeState& state = GetRecaptureGauges();
    // The old list is dropped first, so a count of 0 empties it; the show flag is left alone.
    state.gauges.clear();
    for (int32_t i = 0; i < count; ++i) {
        // The signed cast makes ids above the int32 range negative, so they end the list just as 0
        // does. Pairs after that point are not read.
        if (static_cast<int32_t>(mapIds[i]) < 1) break;
        state.gauges.push_back({static_cast<int32_t>(mapIds[i]), percents[i]});
    }
}

RecaptureGaugeBoxes RecaptureGaugeLayout(int32_t x, int32_t y, int32_t percent) {
    const bool full = percent >= 100;
    RecaptureGaugeBoxes b;
    b.frameSprite = full ? kGaugeFullFrameSprite : kGaugeFrameSprite;
    b.frame = {x + 5, y + 3, x + 38, y + 36};
    b.leftCap = {x + 5, y + 37, x + 7, y + 41};
    b.middle = {x + 7, y + 37, x + 36, y + 41};
    b.rightCap = {x + 36, y + 37, x + 38, y + 41};
    b.fillSprite = full ? kGaugeFullFillSprite : kGaugeFillSprite;
    // The bar is 31 px wide inside the frame and partial pixels are cut: 50 percent gives 15.5 and
    // so 15, 99 gives 30. Negative values give an empty bar, and values over 100 stay at 31.
    const int32_t width = full ? 31 : static_cast<int32_t>(static_cast<float>(std::max(percent, 0)) * 0.01f * 31.0f);
    b.fill = {x + 6, y + 38, x + 6 + width, y + 40};
    return b;
}

// ---- monster points ----

std::vector<int32_t> MonsterTravelMaps(int32_t monsterId, bool skipType1) {
    std::vector<int32_t> maps;
    std::set<int32_t> seen;
    for (int32_t map : CMonsterGroupContainer::Instance().GetMapsOfMonster(monsterId)) {
        // The set filters repeats while the vector keeps the order of first appearance; a map is
        // marked as seen before its row is checked, so rejected maps are looked up once.
        if (map == 0 || !seen.insert(map).second) continue;
        const MapListRecord* row = CMapListContainer::Instance().FindRow(map);
        if (row == nullptr || (skipType1 && row->skip == 1)) continue;
        maps.push_back(map);
    }
    return maps;
}

bool MonsterIsBoss(int32_t monsterId) {
    const MonsterMasterRecord* row = CMonsterContainer::Instance().Find(monsterId);
    // An unknown monster id counts as no boss.
    return row != nullptr && (row->flags & kMonsterBossFlag) != 0;
}
