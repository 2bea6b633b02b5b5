#include "tools/guide_samples.h"

#include "tools/ui_resource_samples.h"

#include <string>

namespace tools {

void AppendGuideSampleWindows(std::string& xml) {
    AppendSampleWindows(xml, {
                                 {"UI_NPC_TALK",
                                  {{"BASE", {{"px", 660}, {"py", 250}, {"cx", 336}, {"cy", 256}}},
                                   {"BASE_NPCGRP", {{"px", 600}, {"py", 200}, {"cx", 400}, {"cy", 384}}}}},
                                 // The quest window: collapsed 300 high, 430 with the rewards.
                                 {"UI_QUEST",
                                  {{"BASE", {{"px", 40}, {"py", 120}, {"cx", 300}, {"cy", 300}, {"cy2", 430}}},
                                   {"TITLE", {{"px", 12}, {"py", 26}, {"cx", 276}, {"cy", 16}, {"fromright", 12}}},
                                   {"CLIENTPIC", {{"px", 12}, {"py", 48}, {"cx", 16}, {"cy", 16}}},
                                   {"CLIENT", {{"px", 32}, {"py", 48}, {"cx", 120}, {"cy", 16}, {"fromright", 148}}},
                                   {"TIMEPIC", {{"px", 160}, {"py", 48}, {"cx", 16}, {"cy", 16}}},
                                   {"TIME", {{"px", 180}, {"py", 48}, {"cx", 108}, {"cy", 16}, {"fromright", 12}}},
                                   {"STATEPIC", {{"px", 12}, {"py", 70}, {"cx", 48}, {"cy", 16}}},
                                   {"CONTENTPIC", {{"px", 64}, {"py", 70}, {"cx", 48}, {"cy", 16}}},
                                   {"WMAPBTN", {{"px", 236}, {"py", 70}, {"cx", 24}, {"cy", 16}}},
                                   {"AUTOBTN", {{"px", 264}, {"py", 70}, {"cx", 24}, {"cy", 16}}},
                                   {"LINE0", {{"px", 10}, {"py", 90}, {"cx", 280}, {"cy", 2}}},
                                   {"CONTENTFRAME", {{"px", 10}, {"py", 96}, {"cx", 280}, {"cy", 150}}},
                                   {"QUESTCNT_TAG", {{"px", 12}, {"py", 252}, {"cx", 80}, {"cy", 16}}},
                                   {"QUESTCNT", {{"px", 96}, {"py", 252}, {"cx", 60}, {"cy", 16}}},
                                   {"ADJUST_TAG", {{"px", 160}, {"py", 252}, {"cx", 70}, {"cy", 16}}},
                                   {"ADJUST", {{"px", 232}, {"py", 252}, {"cx", 56}, {"cy", 16}}},
                                   {"STC_REWARD", {{"px", 12}, {"py", 276}, {"cx", 120}, {"cy", 16}}},
                                   {"BTN_REWARD", {{"px", 264}, {"py", 274}, {"cx", 24}, {"cy", 16}}},
                                   {"LINE1", {{"px", 10}, {"py", 294}, {"cx", 280}, {"cy", 2}}},
                                   {"REWARDFRAME", {{"px", 10}, {"py", 298}, {"cx", 280}, {"cy", 124}}}}},
                                 // The quest list: the offers above, the preview below.
                                 {"UI_QUEST_LIST",
                                  {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 320}, {"cy", 520}}},
                                   {"SUBJUGATEBTN", {{"px", 12}, {"py", 8}, {"cx", 48}, {"cy", 18}}},
                                   {"GATHERBTN", {{"px", 64}, {"py", 8}, {"cx", 48}, {"cy", 18}}},
                                   {"TRANSPORTBTN", {{"px", 116}, {"py", 8}, {"cx", 48}, {"cy", 18}}},
                                   {"LIST", {{"px", 12}, {"py", 50}, {"cx", 276}, {"cy", 100}}},
                                   {"SCBAR", {{"px", 292}, {"py", 50}, {"cx", 16}, {"cy", 100}}},
                                   {"LINE0", {{"px", 10}, {"py", 158}, {"cx", 300}, {"cy", 2}}},
                                   {"TITLE", {{"px", 12}, {"py", 164}, {"cx", 236}, {"cy", 16}}},
                                   {"CONTENTPIC", {{"px", 252}, {"py", 164}, {"cx", 48}, {"cy", 16}}},
                                   {"WMAPBTN", {{"px", 284}, {"py", 186}, {"cx", 24}, {"cy", 16}}},
                                   {"TIME_TAG", {{"px", 12}, {"py", 186}, {"cx", 60}, {"cy", 16}}},
                                   {"TIME", {{"px", 76}, {"py", 186}, {"cx", 80}, {"cy", 16}}},
                                   {"USEPOINT_TAG", {{"px", 160}, {"py", 186}, {"cx", 70}, {"cy", 16}}},
                                   {"USEPOINT", {{"px", 234}, {"py", 186}, {"cx", 40}, {"cy", 16}}},
                                   {"LINE1", {{"px", 10}, {"py", 206}, {"cx", 300}, {"cy", 2}}},
                                   {"CONTENTFRAME", {{"px", 10}, {"py", 212}, {"cx", 300}, {"cy", 120}}},
                                   {"QUESTCNT_TAG", {{"px", 12}, {"py", 338}, {"cx", 80}, {"cy", 16}}},
                                   {"QUESTCNT", {{"px", 96}, {"py", 338}, {"cx", 60}, {"cy", 16}}},
                                   {"ADJUST_TAG", {{"px", 160}, {"py", 338}, {"cx", 70}, {"cy", 16}}},
                                   {"ADJUST", {{"px", 232}, {"py", 338}, {"cx", 56}, {"cy", 16}}},
                                   {"LINE2", {{"px", 10}, {"py", 358}, {"cx", 300}, {"cy", 2}}},
                                   {"STC_REWARD", {{"px", 12}, {"py", 362}, {"cx", 120}, {"cy", 16}}},
                                   {"REWARDFRAME", {{"px", 10}, {"py", 380}, {"cx", 300}, {"cy", 100}}},
                                   {"LINE3", {{"px", 10}, {"py", 484}, {"cx", 300}, {"cy", 2}}},
                                   {"OKBTN", {{"px", 180}, {"py", 492}, {"cx", 56}, {"cy", 16}}},
                                   {"CANCELBTN", {{"px", 244}, {"py", 492}, {"cx", 56}, {"cy", 16}}}}},
                             });
}

std::string GuideSampleTexts() {
    static constexpr const char* kRows[][2] = {
        {"GAME_CONTENT_TOO_LONG", "The text is too long."},
        {"GAME_QUEST_TITLE", "Quest"},
        {"GAME_QUEST_LIST_TITLE", "Errands on offer"},
        {"GAME_QUEST_POINT_TAG", "Quest points"},
        {"GAME_QUEST_POINT", "%d pt"},
        {"GAME_QUEST_ADJUST_TIME_TAG", "Adjust time"},
        {"GAME_QUEST_ADJUST_TIME", "%d min"},
        {"GAME_QUEST_REWARD", "Rewards"},
        {"GAME_QUEST_TITLE_USEPOINT", "Points used"},
        {"GAME_QUEST_TITLE_LIMIT", "Time limit"},
        {"GAME_QUEST_TITLE_LIMIT_INF", "No limit"},
        {"GAME_QUEST_LIMIT_TIME", "%d min"},
        {"GAME_QUEST_LV", "Lv %d  %s"},
        {"GAME_QUEST_LV_NO", "Lv -  %s"},
        {"GAME_QUEST_COND_BETWEEN", "%d to %d"},
        {"GAME_QUEST_SUBJUGATE_PLACE", "Where: {PLACE}"},
        {"GAME_QUEST_SUBJUGATE", "Defeat {ENEMY}"},
        {"GAME_QUEST_SUBJUGATE_COND", "%s x %s"},
        {"GAME_QUEST_SUBJUGATE_COND_UNKNOWN", "an unknown foe x %s"},
        {"GAME_QUEST_GATHER", "Bring {ITEM}"},
        {"GAME_QUEST_GATHER_OPT1", "Gather {ITEM}"},
        {"GAME_QUEST_GATHER_COND", "%s (%d of %s)"},
        {"GAME_QUEST_GATHER_COND_UNKNOWN", "an unknown item (%d of %s)"},
        {"GAME_QUEST_TRANSPORT_FROM", "Take the goods from {FROM_PERSON} in {FROM_PLACE}"},
        {"GAME_QUEST_TRANSPORT_TO", "and deliver them to {TO_PERSON} in {TO_PLACE}."},
        {"GAME_QUEST_TRANSPORT_ITEM", "Goods: {ITEM}"},
        {"GAME_QUEST_TRANSPORT_COND", "%s x %d"},
        {"GAME_QUEST_TRANSPORT_COND_UNKNOWN", "an unknown item x %d"},
        {"GAME_QUEST_REPORT", "Report back to the one who asked you."},
        {"GAME_QUEST_REWARD_EXP", "Experience"},
        {"GAME_QUEST_REWARD_JOBEXP", "Job experience"},
        {"GAME_QUEST_REWARD_GOLD", "Gold"},
        {"GAME_QUEST_REWARD_MATERIAL", "Material"},
        {"GAME_QUEST_REWARD_EP", "EP"},
        {"GAME_QUEST_REWARD_CP", "CP"},
        {"GAME_QUEST_REWARD_ITEM", "Item"},
        {"GAME_QUEST_REWARD_UNKNOWN", "an unknown item"},
        {"GAME_QUEST_EXP_PER", "%d %%"},
        {"GAME_ROUTESEARCH_ERROR0", "No route to the quest's field was found."},
        {"GAME_ROUTESEARCH_ERROR2", "You are already on the quest's field."},
        {"GAME_ROUTESEARCH_ERROR3", "Auto-run cannot be used here."},
        {"GAME_ROUTESEARCH_STOP", "Auto-run stopped."},
        {"GAME_ROUTESEARCH_WORLD_CONFIRM", "Run to %s?"},
    };
    std::string text = "# Map, quest and guide windows.\r\n";
    for (const auto& row : kRows) text += std::string(row[0]) + ",\"" + row[1] + "\"\r\n";
    return text;
}

bool PaintGuideSprite(const UiSpriteEntry& row, const PageFill& fill) {
    struct Plate {
        int32_t first, count;  // ids of one picture's states
        const char* label;
        uint32_t body;
    };
    static constexpr Plate kPlates[] = {
        {664, 1, "N", 0xFF3A5A3A},     {665, 1, "T", 0xFF3A3A5A},      {666, 1, "CARRY", 0xFF5A4A20},
        {667, 1, "HUNT", 0xFF6A2020},  {668, 1, "GATHER", 0xFF205A20}, {669, 1, "EVENT", 0xFF404070},
        {670, 1, "OTHER", 0xFF404040}, {671, 1, "ON", 0xFF806010},     {672, 1, "FAIL", 0xFF801010},
        {673, 1, "DONE", 0xFF106030},  {1016, 5, "MAP", 0xFF30506A},   {3230, 5, "RUN", 0xFF306A50},
        {1104, 5, "+", 0xFF504060},    {1109, 5, "-", 0xFF504060},     {1856, 4, "HUNT", 0xFF6A2020},
        {1860, 4, "GATHER", 0xFF205A20}, {1864, 4, "CARRY", 0xFF5A4A20}, {2975, 4, "?", 0xFF30506A},
        {3318, 1, "Q", 0xFF806010},
    };
    if (row.id == 1079) {
        fill(row.x, row.y, row.width, row.height, 0xFF8C7A4A);
        return true;
    }
    for (const Plate& plate : kPlates) {
        if (row.id < plate.first || row.id >= plate.first + plate.count) continue;
        const int32_t state = row.id - plate.first;  // normal, pressed, hover, focus, disabled
        const uint32_t body = state == 1 ? (plate.body | 0x00303030) : state == 4 ? 0xFF303030 : plate.body;
        fill(row.x, row.y, row.width, row.height, body);
        const uint32_t rim = state == 2 || state == 3 ? 0xFFFFE060 : 0xFFC0C0C0;
        fill(row.x, row.y, row.width, 1, rim);
        fill(row.x, row.y + row.height - 1, row.width, 1, rim);
        fill(row.x, row.y, 1, row.height, rim);
        fill(row.x + row.width - 1, row.y, 1, row.height, rim);
        PaintSpriteLabel(fill, row, plate.label, state == 4 ? 0xFF808080 : 0xFFF0F0F0);
        return true;
    }
    return false;
}

}  // namespace tools
