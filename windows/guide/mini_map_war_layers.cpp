/*
 * Builds the sprite marks of the abyss and knight war layers from the team values, the mark list
 * and the transport row, and works out the cell grid's arrow angle. LoadKWarGroupSprites has to
 * run before KnightWarAreaMarks is asked for the world battle, as that call draws the sprites it
 * stored.
 */
#include "windows/guide/mini_map_war_layers.h"

#include <cmath>

#include "data/area_tables.h"
#include "data/misc_tables.h"
#include "field/map_change_request.h"
#include "game/member_manager.h"

std::vector<MiniMapLayerMark> AbyssLayerMarks(const std::vector<MiniMapMark>& marks, int32_t shownMap,
                                              int32_t ownObjectId) {
    std::vector<MiniMapLayerMark> out;
    const CAbyssTeamMng& team = CAbyssTeamMng::GetInstance();
    if (team.teamValues[0] > 0) out.push_back({kMiniMapAbyssTargetSprite, team.teamValues[1], team.teamValues[2]});
    for (const MiniMapMark& mark : marks) {
        if (mark.kind != kMiniMapGateMark) continue;
        if (mark.id == kMiniMapAbyssGateId) out.push_back({kMiniMapAbyssGateSprite, mark.x, mark.y});
        if (mark.id == kMiniMapAbyssSpecialGateId) out.push_back({kMiniMapAbyssSpecialGateSprite, mark.x, mark.y});
    }
    for (const MemberEntry& member : team.Entries()) {
        // A member on map 0 is left out even when the shown map is 0 as well.
        if (member.abyssBytes[0] == 0 || member.mapId != shownMap || member.mapId == 0) continue;
        if (member.charaId == ownObjectId) continue;
        const int32_t sprite = member.abyssBytes[1] == 1 ? kMiniMapAbyssOtherTeamSprite : kMiniMapAbyssMemberSprite;
        out.push_back({sprite, member.abyssValues[0], member.abyssValues[1]});
    }
    return out;
}

std::vector<MiniMapLayerMark> KnightWarAreaMarks(int32_t transportId, bool worldBattle,
                                                 const std::array<int32_t, 4>& groupSprites) {
    std::vector<MiniMapLayerMark> out;
    if (transportId < 1) return out;
    const TransportAreaRecord row = CBeginnerAreaInfoContainer::Instance().Find(transportId);
    // Find returns a record by value, so a row that does not carry the asked id is treated as not
    // found.
    if (row.mapId != transportId) return out;
    for (int32_t area = 0; area < 4; ++area) {
        const int32_t sprite = worldBattle ? groupSprites[static_cast<size_t>(area)] : kMiniMapTransportAreaSprite + area;
        // A group sprite of 0 means no picture.
        if (sprite <= 0) continue;
        const CellPoint& a = row.cornerA[area];
        const CellPoint& b = row.cornerB[area];
        out.push_back({sprite, (a.x + b.x) / 2, (a.y + b.y) / 2});
    }
    return out;
}

void MiniMapState::LoadKWarGroupSprites() {
    for (int32_t group = 0; group < 4; ++group) {
        int32_t& sprite = kwarGroupSprites[static_cast<size_t>(group)];
        // Cleared first, so a group that fails a check below does not keep its earlier picture.
        sprite = 0;
        const int32_t id = GetKWarGroupId(group);
        if (id <= 0) continue;
        const KWarGroupRecord record = FindKWarGroupRecord(id);
        if (record.groupId < 0 || record.groupKind < 0 || record.groupKind > 3) continue;
        sprite = kMiniMapWorldGroupSprite + record.groupKind;
    }
}

float CellGridArrowAngle(float facingRadians, int32_t referenceDegrees) {
    constexpr double kPi = 3.14159265358979323846;
    const double degrees = static_cast<double>(facingRadians) * 180.0 / kPi;
    double turned = std::fmod(degrees - referenceDegrees + 360.0, 360.0);
    // fmod keeps the sign of its input, so a facing far below the reference still needs this turn.
    // Facing 90 with reference 45 gives -45 degrees, about -0.785.
    if (turned < 0) turned += 360.0;
    return static_cast<float>(-turned * kPi / 180.0);
}

// Code 6 gives (6 + 4) mod 8 = 2, so 90 degrees.
int32_t CellGridReferenceDegrees() { return ((GetMapChange().cameraDirection + 4) % 8) * 45; }
