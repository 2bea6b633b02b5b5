/*
 * Turns a map id, the own cell and the ground's cells into the flags, picture names, view
 * geometry, window style, marks and tooltip text of the map windows. Most functions are pure rules
 * on their arguments; the lasting values sit in the one MiniMapState, which OnMapChanged fills
 * after a map load and UpdateOwnPosition refreshes. The per-axis view functions must agree on how
 * the picture scrolls, so a change to one has to be carried through the others. The flag readers
 * go back to the archive on each call, while the state keeps their last results.
 */
#include "windows/guide/mini_map_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/archive/data_archive.h"
#include "core/csv/csv_parser.h"
#include "core/fs/read_buffer.h"
#include "core/text/text_table.h"
#include "core/thread/lock_manager.h"
#include "data/monster_npc_tables.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "field/map_pictures.h"
#include "services/log/log_lines.h"
#include "windows/login/login_bonus_wnd.h"

namespace {

constexpr ArchiveId kMapNameArchive = 1;
constexpr int32_t kWorldMapFlagColumn = 4;
constexpr int32_t kFlagChars = 8;
constexpr int32_t kSkippedNpcFirst = 12000000;
constexpr int32_t kSkippedNpcLast = 12999999;

// The row id to search for. On kind 17 only the world map flag is shared by the thousand; other
// columns are looked up under the map's own id.
int32_t MapNameRowKey(int32_t mapId, int32_t column) {
    const int32_t kind = MapKindOfId(mapId);
    if (kind == 7 || kind == 8 || kind == 11) return MapThousandBase(mapId);
    if (kind == 17 && column == kWorldMapFlagColumn) return MapThousandBase(mapId);
    return mapId;
}

// The flag column as a number; the world map flag is read from at most eight
// characters of its text.
int32_t FlagValue(const char* text, int32_t column) {
    if (column != kWorldMapFlagColumn) return std::atoi(text);
    // The buffer has one character more than the limit and starts zeroed, so atoi finds an end
    // even after eight copied characters.
    char cut[kFlagChars + 1] = {};
    for (int32_t i = 0; i < kFlagChars && text[i] != '\0'; ++i) cut[i] = text[i];
    return std::atoi(cut);
}

int32_t ReadMapNameFlag(int32_t mapId, int32_t column) {
    // Taken before the read and held until the return, because the parser works on the text in the
    // read buffer itself. A failed read gives 0, the same answer as a missing row.
    LockKeeper_Load load;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(kMapNameArchive, "mapname.csv", &size)) return 0;
    LockKeeper_Container container;
    return FindMapNameFlag(reinterpret_cast<const char*>(GetReadBuffer()), size, mapId, column);
}

}  // namespace

int32_t FindMapNameFlag(const char* text, size_t size, int32_t mapId, int32_t column) {
    if (text == nullptr || size == 0 || column < 0) return 0;
    CCSVParser csv;
    if (!csv.LoadText(text, size)) return 0;
    csv.ReserveColumns(column + 1);
    const int32_t key = MapNameRowKey(mapId, column);
    const bool thousandRows = MapKindOfId(mapId) == 18;
    for (int32_t row = 0; row < csv.RowCount(); ++row) {
        if (!csv.SplitRow(row, true, ',')) continue;
        const int32_t rowId = csv.GetInt(0);
        // MapNameRowKey leaves a kind-18 id whole, so its thousand is taken here.
        if (rowId != (thousandRows ? MapThousandBase(key) : key)) continue;
        // The first row with the id decides: when it is too short the answer is 0, and later rows
        // are not tried.
        if (column >= csv.ColumnCount()) return 0;
        return FlagValue(csv.GetColumn(column), column);
    }
    return 0;
}

int32_t GetMapWorldMapFlag(int32_t mapId) { return ReadMapNameFlag(mapId, kWorldMapFlagColumn); }
int32_t GetMapGardenFlag(int32_t mapId) { return ReadMapNameFlag(mapId, 10); }

namespace {

// The id's leading digits: 12021000 is class 1, while class 12 covers 120000000 to 129999999.
int32_t MapClass(int32_t id) { return id / 10000000; }

// A kind-7 map is drawn through its base map.
int32_t DrawnMapId(int32_t id) {
    if (MapKindOfId(id) != 7) return id;
    const int32_t base = CFieldMap::Instance().GetParentMapId(id);
    return base >= 1 ? base : id;
}

// The pictures of the map that stands for the given one.
void AddLinkedPictures(int32_t id, MiniMapPictureList* list) {
    // The link is followed first and the base map taken second, so a link that leads to a kind-7
    // map still ends at its base.
    const int32_t link = DrawnMapId(CFieldMap::Instance().GetDisplayMapId(id));
    if (AppendFamilyPictureNames(link, &list->names)) return;
    // Classes 6 and 8 add no file name; they only set their field for the minimap to act on.
    if (MapClass(link) == 6) list->gridStandsIn = true;
    if (MapClass(link) == 8) list->roomGridLink = link;
    if (MapClass(link) == 12) {
        // The number of the map the whole thousand links to, else its own.
        const int32_t linked = CFieldMap::Instance().GetDisplayMapId(MapThousandBase(link));
        // For example 120034000 / 1000 is 120034, and mod 1000 leaves 34, giving "034.bmp".
        char name[16];
        std::snprintf(name, sizeof name, "%03d.bmp", ((linked >= 1 ? linked : link) / 1000) % 1000);
        list->names.push_back(name);
    }
}

}  // namespace

MiniMapPictureList MiniMapLinkedPictureNames(int32_t mapId) {
    MiniMapPictureList list;
    AddLinkedPictures(mapId, &list);
    return list;
}

MiniMapPictureList MiniMapPictureNames(int32_t mapId) {
    MiniMapPictureList list;
    const int32_t id = DrawnMapId(mapId);
    // Only class 12 goes on from here; its own picture is listed before the linked ones because
    // the order of the names is the order of the tries.
    if (AppendFamilyPictureNames(id, &list.names) || MapClass(id) != 12) return list;
    list.names.push_back(std::to_string(MapThousandBase(id)) + ".bmp");
    AddLinkedPictures(MapThousandBase(id), &list);
    return list;
}

// The angle is cut to whole degrees and wrapped into 0..359 before the division by 22.5: -90
// becomes 270, which is step 12.
int32_t GetDirectionIndex16(float radians) {
    int32_t degrees = static_cast<int32_t>(radians * 57.295776f) % 360;
    if (degrees < 0) degrees += 360;
    const float q = static_cast<float>(degrees) * 0.044444446f;
    if (q < 0.0f || q > 15.0f) return 0;
    return static_cast<int32_t>(q);
}

float GetMiniMapScale(int32_t mapId) {
    if (mapId == 10060000 || mapId == 10070000) return 0.5f;
    if (MapThousandBase(mapId) == 12021000) return 0.6818182f;
    return 1.0f;
}

// A 100-cell picture in a 256 view starts at 78; a picture larger than the view starts at 0.
int32_t MiniMapPictureOffset(int32_t view, int32_t size) { return std::max((view - size) / 2, 0); }

int32_t MiniMapShownStart(int32_t own, int32_t size, int32_t view) {
    // Also keeps the clamp's upper bound above 0, as std::clamp needs low <= high. With size 512
    // and view 256, own 300 starts at 172 and own 400 stops at 256.
    if (size <= view) return 0;
    return std::clamp(own - view / 2, 0, size - view);
}

// Near the low edge the point follows the own cell, in the middle it stays at half, near the high
// edge it moves again. With size 512 and view 256, own 50 gives 51, own 300 gives 128 and own 400
// gives 144. The offset of a small picture is not included.
int32_t MiniMapOwnPoint(int32_t own, int32_t size, int32_t view) {
    const int32_t half = view / 2;
    if (size <= view) return own + 1;
    if (own > half - 2 && own < size - half) return half;
    if (own >= size - half) return own + 1 + (view - 1) - size;
    return own + 1;
}

int32_t MiniMapCellAt(int32_t point, int32_t own, int32_t size, int32_t view) {
    int32_t origin = std::max(own - view / 2, 0);
    // On a map smaller than the view this goes negative on purpose: size 100 in view 256 gives
    // -156, and the picture offset of 78 makes point 78 cell 0.
    if (origin + view >= size) origin = size - view;
    return point + origin + MiniMapPictureOffset(view, size);
}

// Both limits count as inside. Near an edge the window is pushed back whole: own 400 with size 512
// and view 256 shows 256..512, not 272..528.
bool MiniMapOutsideView(int32_t cell, int32_t own, int32_t size, int32_t view) {
    const int32_t half = view / 2;
    int32_t low = own - half, high = own + half;
    if (low < 0) {
        low = 0;
        high = view;
    } else if (high > size) {
        low = size - view;
        high = size;
    }
    return cell < low || cell > high;
}

int32_t MiniMapClampMark(int32_t point, int32_t view, int32_t spriteSize, int32_t mode) {
    if (mode == kMiniMapNoClamp) return point;
    const int32_t margin = mode == 0 ? spriteSize / 2 : spriteSize;
    // A sprite too big for the view goes to the middle, since the clamp range would be empty or
    // inverted. Otherwise a 16-pixel sprite in a 128 view stays within 8..120 in mode 0 and
    // 16..112 in mode 1.
    if (view <= 2 * margin) return view / 2;
    return std::clamp(point, margin, view - margin);
}

// The kinds with their own rules return before the size test and leave smallMap at -1. Where no
// style is assigned, the hidden default of the result stands.
MiniMapStyleResult MiniMapWindowStyle(const MiniMapStyleInput& in) {
    MiniMapStyleResult out;
    const bool largeMap = in.width > 128 || in.height > 128;
    if (in.kind == 8) {
        if (in.worldMapFlag != 0) out.style = in.large ? 0x52C1C000 : 0x52C0C000;
        return out;
    }
    if (in.kind == 16) {
        out.style = 0x52C0C000;
        return out;
    }
    // A large room skips this branch and is styled by its size like an ordinary map, though
    // without the world map icon.
    if (in.kind == 11 && !in.largeRoom) {
        if (in.worldMapFlag != 0) out.style = in.roomPictureClass == 3 ? kMiniMapBaseStyle : kMiniMapCreateStyle;
        return out;
    }
    const uint32_t base = in.mapId != 0 && in.worldMapFlag != 0 ? kMiniMapBaseStyle : kMiniMapHiddenStyle;
    if (!largeMap) {
        out.smallMap = 1;
        out.style = base;
        return out;
    }
    out.smallMap = 0;
    // Adding works like setting bits here because neither base style has the icon bits: 0x52C08000
    // + 0x4000 is 0x52C0C000.
    out.style = base + kMiniMapSizeIcon;
    if (in.kind != 11 && in.large && in.hasWorldMapPosition) out.style = base + kMiniMapSizeIcon + kMiniMapWorldMapIcon;
    return out;
}

bool IsMiniMapGateId(int32_t id) { return (id >= 10000000 && id <= 10999999) || id == 90000729 || id == 90000731; }

// infoIds may be null; otherwise ids are appended to it without clearing it first.
std::vector<MiniMapMark> BuildMiniMapMarks(const CGroundAttribute& ground, std::vector<int32_t>* infoIds) {
    std::vector<MiniMapMark> marks;
    // Kept apart, so an NPC and a gate with the same number each get a mark.
    std::set<int32_t> npcsSeen, gatesSeen;
    const CNPCContainer& npcs = CNPCContainer::Instance();
    for (int32_t y = 0; y < ground.Height(); ++y) {
        for (int32_t x = 0; x < ground.Width(); ++x) {
            const GroundCell* cell = ground.GetCell(x, y);
            if (cell == nullptr) continue;
            for (uint32_t raw : cell->npcIds) {
                const auto id = static_cast<int32_t>(raw);
                if (id == 0 || (id >= kSkippedNpcFirst && id <= kSkippedNpcLast)) continue;
                if (!npcsSeen.insert(id).second) continue;
                const NpcMasterRecord* npc = npcs.Find(id);
                // An NPC without a table record still gets its mark, with an empty name that
                // MiniMapTipNames passes over.
                marks.push_back({x, y, kMiniMapNpcMark, npc != nullptr ? npc->name : std::u16string(), id});
                if (infoIds != nullptr) infoIds->push_back(id);
            }
            const auto link = static_cast<int32_t>(cell->eventId);
            if (IsMiniMapGateId(link) && gatesSeen.insert(link).second) {
                marks.push_back({x, y, kMiniMapGateMark, {}, link});
                if (infoIds != nullptr) infoIds->push_back(link);
            }
        }
    }
    return marks;
}

// Reset assigns over this same object, so references to it stay valid while all fields return to
// their defaults.
MiniMapState& MiniMapState::Instance() {
    static MiniMapState state;
    return state;
}

// Room index, own cell and size choice are not touched here and keep the values of the previous
// map.
void MiniMapState::OnMapChanged(int32_t newMapId) {
    mapId = newMapId;
    mapName = CFieldMap::Instance().GetMapName(newMapId);
    if (mapName.empty()) {
        const int32_t kind = MapKindOfId(newMapId);
        if (kind != 8 && kind != 11 && kind != 18) mapName = u"UnknownMap";
    }
    worldMapFlag = GetMapWorldMapFlag(newMapId);
    gardenFlag = GetMapGardenFlag(newMapId);
    // The net cafe's warp works on a warp-icon map of the first continent.
    SetNetcafeWarpEnabled(gardenFlag > 0 && CFieldMap::Instance().GetWorldNumber() == 0);
}

bool MiniMapState::WantsLargeStyle(int32_t kind, int32_t width, int32_t height, bool roomHasPicture) {
    if (kind == 8) return largePreferred;
    if (kind == 11) {
        if (roomHasPicture) return largePreferred;
        // Drops the player's choice itself, so later maps open small too until it is set again. A
        // map that is merely too small answers false but keeps the choice.
        largePreferred = false;
        return false;
    }
    return largePreferred && (width > 128 || height > 128);
}

void MiniMapState::UpdateOwnPosition() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    const CMyPlayerChara* me = manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
    // Without a player the last known cell and facing stay.
    if (me == nullptr) return;
    ownX = me->GetCellX();
    ownY = me->GetCellY();
    facing = me->GetDirection() * 0.017453292f;
}

void LogMapText(const char* key) { AddLogMessage(0, LookupTextF("%s", key).c_str()); }

std::u16string MiniMapTipNames(const std::vector<MiniMapMark>& marks, int32_t cellX, int32_t cellY,
                               int32_t halfWidth, int32_t halfHeight) {
    constexpr size_t kMaxTipChars = 1023;
    constexpr int32_t kGrow = 4;
    std::u16string text;
    for (const MiniMapMark& mark : marks) {
        if (mark.kind != kMiniMapNpcMark || mark.name.empty()) continue;
        // The box limits are inclusive: a mark at 100 with half width 8 answers for cells 88 to
        // 112.
        if (cellX < mark.x - halfWidth - kGrow || cellX > mark.x + halfWidth + kGrow) continue;
        if (cellY < mark.y - halfHeight - kGrow || cellY > mark.y + halfHeight + kGrow) continue;
        if (!text.empty()) text += u'\n';
        text += mark.name;
    }
    // Counts line feeds too and may cut the last name in the middle.
    if (text.size() > kMaxTipChars) text.resize(kMaxTipChars);
    return text;
}
