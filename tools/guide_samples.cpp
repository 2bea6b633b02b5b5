#include "tools/guide_samples.h"

#include "tools/ui_resource_samples.h"

namespace tools {

void AppendGuideSampleWindows(std::string& xml) {
    AppendSampleWindows(xml, {
                                 {"UI_MINIMAP",
                                  {{"BASE", {{"px", 876}, {"py", 30}, {"cx", 138}, {"cy", 149},
                                             {"winrightfromscrright", 10}}}}},
                                 {"UI_EVERDAYLOGINWND",
                                  {{"BASE", {{"px", 84}, {"py", 20}, {"cx", 270}, {"cy", 140}}}}},
                                 {"UI_AUTORUN_WND",
                                  {{"BASE", {{"px", 200}, {"py", 120}, {"cx", 520}, {"cy", 410}}}}},
                                 {"UI_MAPINFORMATIONWND",
                                  {{"BASE", {{"px", 760}, {"py", 300}, {"cx", 254}, {"cy", 404},
                                             {"winrightfromscrright", 10}}},
                                   {"NAME", {{"px", 16}, {"py", 26}, {"cx", 200}, {"cy", 16}}},
                                   {"PAGE", {{"px", 180}, {"py", 378}, {"cx", 40}, {"cy", 14}}},
                                   {"BTN", {{"px", 150}, {"py", 376}, {"cx", 16}, {"cy", 16}, {"addx", 80}}},
                                   {"ICON", {{"px", 12}, {"py", 50}, {"cx", 32}, {"cy", 32}, {"addy", 40}}},
                                   {"OBJ_NAME", {{"px", 54}, {"py", 54}, {"cx", 186}, {"cy", 16}}},
                                   {"OBJ_DETAIL", {{"px", 54}, {"py", 70}, {"cx", 172}, {"cy", 16}}},
                                   {"LINE", {{"px", 8}, {"py", 44}, {"cx", 238}, {"cy", 2}}}}},
                                 {"UI_NPC_TALK",
                                  {{"BASE", {{"px", 660}, {"py", 250}, {"cx", 336}, {"cy", 256}}},
                                   {"BASE_NPCGRP", {{"px", 600}, {"py", 200}, {"cx", 400}, {"cy", 384}}}}},
                             });
}

std::string GuideSampleTexts() {
    return "GAME_CONTENT_TOO_LONG,\"The text is too long.\"\r\n"
           "GAME_ROUTESEARCH_CONFIRM,\"Walk there?\"\r\n"
           "GAME_ROUTESEARCH_INFO_CONFIRM,\"Walk to %s?\"\r\n"
           "GAME_ROUTESEARCH_WORLD_CONFIRM,\"Run the way to %s?\"\r\n"
           "GAME_ROUTESEARCH_ERROR0,\"No way leads there.\"\r\n"
           "GAME_ROUTESEARCH_ERROR1,\"There is no place there.\"\r\n"
           "GAME_ROUTESEARCH_ERROR2,\"You are there already.\"\r\n"
           "GAME_ROUTESEARCH_ERROR3,\"The way cannot be searched on this map.\"\r\n"
           "GAME_ROUTESEARCH_ERROR4,\"That place is on another continent.\"\r\n"
           "GAME_MINIMAP_OPENERROR,\"This map has no minimap.\"\r\n"
           "GAME_MINIMAP_WORLDMAP,\"World map\"\r\n"
           "GAME_MAPNAVI_MAPINFOWND_TITLE,\"Map information\"\r\n"
           "GAME_MAPNAVI_MAPINFOWND_ERR,\"Nothing to show on this map.\"\r\n"
           "GAME_MOBSEARCH_ERR_NOT,\"No monster was found.\"\r\n"
           "GAME_BOSSSEARCH_ERR_NOT,\"No boss was found.\"\r\n"
           "GAME_EVERDAY_LOGIN_STAMP_WND,\"Daily login stamps\"\r\n"
           "GAME_FGARDEN_ICON_TIP,\"Flying garden\"\r\n"
           "GAME_FGARDEN_ICON_ERROR,\"The garden cannot be reached from here.\"\r\n"
           "GAME_FGARDEN_ICON_ERROR2,\"You have no garden key.\"\r\n"
           "GAME_AUTORUNWND_TITLE,\"Auto-run\"\r\n"
           "GAME_AUTORUNWND_ROUTE,\"Route\"\r\n"
           "GAME_AUTORUNWND_ROUTE_NONE,\"No route chosen\"\r\n"
           "GAME_AUTORUNWND_ROUTE_ARROW,\" >\"\r\n"
           "GAME_AUTORUNWND_ITEM,\"Fees and items\"\r\n"
           "GAME_AUTORUNWND_ITEM_NONE,\"None\"\r\n"
           "GAME_AUTORUNWND_GOLD,\"%d gold\"\r\n"
           "GAME_AUTORUNWND_TIME,\"About %d min %d s\"\r\n"
           "GAME_AUTORUNWND_TIME_NONE,\"Time: --\"\r\n";
}

namespace {

void FillDisc(const PageFill& fill, const UiSpriteEntry& row, int32_t inset, uint32_t colour) {
    const int32_t r = row.width / 2 - inset;
    const int32_t cx = row.x + row.width / 2, cy = row.y + row.height / 2;
    for (int32_t dy = -r; dy < r; ++dy) {
        for (int32_t dx = -r; dx < r; ++dx) {
            if (dx * dx + dy * dy < r * r) fill(cx + dx, cy + dy, 1, 1, colour);
        }
    }
}

void FillRing(const PageFill& fill, const UiSpriteEntry& row, uint32_t colour) {
    const int32_t r = row.width / 2;
    const int32_t cx = row.x + r, cy = row.y + r;
    for (int32_t dy = -r; dy < r; ++dy) {
        for (int32_t dx = -r; dx < r; ++dx) {
            const int32_t d = dx * dx + dy * dy;
            if (d >= r * r) continue;
            // The ring, with a faint glass inside it.
            fill(cx + dx, cy + dy, 1, 1, d >= (r - 2) * (r - 2) ? colour : (colour & 0x00FFFFFF) | 0x30000000);
        }
    }
}

// The own arrow: a white wedge pointing up with a dark edge.
void FillArrow(const PageFill& fill, const UiSpriteEntry& row) {
    for (int32_t y = 1; y < row.height - 1; ++y) {
        const int32_t half = y / 2;
        const int32_t cx = row.x + row.width / 2;
        fill(cx - half - 1, row.y + y, 2 * half + 2, 1, 0xFF202020);
        if (y < row.height - 2) fill(cx - half, row.y + y, 2 * half, 1, y > 10 ? 0xFFFFB040 : 0xFFFFFFFF);
    }
}

constexpr uint32_t kPartyColours[8] = {0xFF40A0FF, 0xFF40E0FF, 0xFF60FF60, 0xFFFFFF40,
                                       0xFFFF80FF, 0xFFFF8040, 0xFFB080FF, 0xFFFFFFFF};

}  // namespace

bool PaintMapSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    if (id >= 1290 && id <= 1297) {
        FillArrow(fill, row);
        return true;
    }
    if (id >= 1298 && id <= 1305) {
        FillDisc(fill, row, 0, 0xFF101010);
        FillDisc(fill, row, 1, kPartyColours[id - 1298]);
        return true;
    }
    if (id == 1306 || id == 1308) {  // gates: a framed square
        fill(row.x + 1, row.y + 1, row.width - 2, row.height - 2, 0xFF302010);
        fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, id == 1306 ? 0xFFFFD040 : 0xFFFF60C0);
        return true;
    }
    if (id >= 1307 && id <= 1347) {  // NPCs, targets, searches and the other layers: dots by kind
        const uint32_t colour = id == 1307 ? 0xFFFF9020 : id == 1310 ? 0xFFFF3030 : id == 1311 ? 0xFFB040FF
                                : id == 1316 ? 0xFF40FF80 : 0xFF80C0FF;
        FillDisc(fill, row, 0, 0xFF101010);
        FillDisc(fill, row, 1, colour);
        return true;
    }
    if (id == 1460 || (id >= 1872 && id <= 1875)) {
        FillDisc(fill, row, 0, 0xFFE04040);
        return true;
    }
    if (id == 2491 || id == 2492) {
        FillRing(fill, row, id == 2491 ? 0xFFFFFFFF : 0xFFFFE040);
        return true;
    }
    if (id == 2557) {  // the stamp card icon: a card with a red stamp
        fill(row.x + 2, row.y + 4, row.width - 4, row.height - 8, 0xFFF0E8D0);
        FillDisc(fill, UiSpriteEntry{row.page, row.x + 8, row.y + 8, 16, 16, row.id}, 0, 0xFFC03028);
        return true;
    }
    if (id == 2493) {
        fill(row.x, row.y, row.width, row.height, 0xFF202838);
        fill(row.x, row.y, row.width, 1, 0xFFA0B0D0);
        fill(row.x, row.y + row.height - 1, row.width, 1, 0xFFA0B0D0);
        fill(row.x, row.y, 1, row.height, 0xFFA0B0D0);
        fill(row.x + row.width - 1, row.y, 1, row.height, 0xFFA0B0D0);
        return true;
    }
    if (id >= 3203 && id <= 3224) {  // the route: start, end, then path pieces
        const uint32_t colour = id == 3203 ? 0xFF40FF80 : id == 3204 ? 0xFFFF4040 : id <= 3214 ? 0xFFFFE040 : 0xFF909090;
        FillDisc(fill, row, id <= 3204 ? 3 : 7, colour);
        return true;
    }
    if (id >= 2385 && id <= 2390) {
        fill(row.x, row.y, row.width, row.height, id % 3 == 1 ? 0xFF5068A0 : 0xFF3C4C78);
        PaintSpriteLabel(fill, row, id <= 2387 ? "<" : ">", 0xFFF0F0F0);
        return true;
    }
    if (id >= 2964 && id <= 2969) {
        const bool selected = (id - 2964) % 2 == 1;
        fill(row.x, row.y, row.width, row.height, selected ? 0xFF5068A0 : 0xFF2A3450);
        fill(row.x, row.y, row.width, 1, 0xFFA0B0D8);
        static constexpr const char* kLabels[3] = {"I", "II", "III"};
        PaintSpriteLabel(fill, row, kLabels[(id - 2964) / 2], 0xFFF0F0F0);
        return true;
    }
    return false;
}

}  // namespace tools
