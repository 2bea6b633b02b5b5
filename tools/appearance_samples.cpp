#include "tools/appearance_samples.h"

#include <string_view>
#include <utility>
#include <vector>

#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// One row of the item table (180 columns) from the columns given; the look
// goods may be worn by every race, sex and job from level 1.
std::string LookGoodRow(const char* id, const char* name, const char* kind, std::vector<std::pair<int, std::string>> more = {}) {
    std::vector<std::string> cols(180, "0");
    cols[4] = "";
    cols[32] = "NONE";
    cols[33] = "NONE";
    cols[175] = "";
    cols[0] = id;
    cols[2] = id;
    cols[3] = name;
    cols[5] = kind;
    for (int c : {86, 87, 88, 89, 90, 91, 92, 102, 151}) cols[static_cast<size_t>(c)] = "1";
    for (const auto& [c, v] : more) cols[static_cast<size_t>(c)] = v;
    std::string row;
    for (size_t i = 0; i < cols.size(); ++i) row += (i ? "," : "") + cols[i];
    return row + "\r\n";
}

void AppearanceRim(const PageFill& fill, const UiSpriteEntry& row, uint32_t argb) {
    fill(row.x, row.y, row.width, 1, argb);
    fill(row.x, row.y + row.height - 1, row.width, 1, argb);
    fill(row.x, row.y, 1, row.height, argb);
    fill(row.x + row.width - 1, row.y, 1, row.height, argb);
}

}  // namespace

std::string AppearanceSampleTexts() {
    std::string text = "# Look shop.\r\n";
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_FREESHOP_TITLE", "Look shop");
    row("GAME_FREESHOP_ALLPRICE", "All tried");
    row("GAME_FREESHOP_SEARCH", "Search");
    row("GAME_FREESHOP_CANT_EQUIP", "You cannot wear this.");
    row("GAME_FREESHOP_PRICE", "Price");
    row("GAME_FREESHOP_GOLD", "Gold");
    row("GAME_FREESHOP_ITEMNUM", "Items");
    row("GAME_FREESHOP_PRICE_EX", "Tokens");
    row("GAME_FREESHOP_HAVE_EX", "Held");
    row("GAME_FREESHOP_HAIR", "Hair styles and dyes");
    row("GAME_FREESHOP_EQUIP", "Clothes and gear");
    row("GAME_FREESHOP_FURNITURE", "Furniture");
    row("GAME_FREESHOP_PARTNER", "Partners");
    row("GAME_FREESHOP_HAIR_TAG0", "Style");
    row("GAME_FREESHOP_HAIR_TAG1", "Variant");
    row("GAME_FREESHOP_HAIR_TAG2", "Colour");
    row("GAME_FREESHOP_PRICE_EX_OVER", "You do not hold enough partner tokens.");
    row("GAME_FREESHOP_ALLBUY_CONFIRM", "Buy everything you are trying on?");
    row("GAME_SMSG_RECV_SHORTOFMONEY_TEXT", "You do not have enough gold.");
    for (int i = 0; i < 6; ++i) {
        static constexpr const char* kDemPlaces[6] = {"Head", "Body", "Legs", "Back", "Form", "Spare"};
        row(("GAME_DEMEQUIP_PLACE_" + std::to_string(i)).c_str(), kDemPlaces[i]);
    }
    return text;
}

void AppendAppearanceSampleWindows(std::string& xml) {
    AppendSampleWindows(
        xml,
        {
            {"UI_FREESHOP_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 812}, {"cy", 430}}},
              {"TRYCHRTEX", {{"px", 440}, {"py", 28}, {"cx", 240}, {"cy", 320}}},
              {"MOTIONCHGBTN", {{"px", 444}, {"py", 326}, {"cx", 40}, {"cy", 18}}},
              {"CAMZOOMINBTN", {{"px", 636}, {"py", 326}, {"cx", 18}, {"cy", 18}}},
              {"CAMZOOMOUTBTN", {{"px", 658}, {"py", 326}, {"cx", 18}, {"cy", 18}}},
              {"COMMENT", {{"px", 440}, {"py", 354}, {"cx", 240}, {"cy", 40}}},
              {"TAB_TYPE", {{"px", 10}, {"py", 28}, {"cx", 200}, {"cy", 17}}},
              {"BTN_APPLY", {{"px", 356}, {"py", 400}, {"cx", 56}, {"cy", 16}}},
              {"BTN_APPLY2", {{"px", 290}, {"py", 400}, {"cx", 56}, {"cy", 16}}},
              {"BTN_ALLBUY", {{"px", 250}, {"py", 306}, {"cx", 64}, {"cy", 20}}},
              {"TAG_ALLBUY", {{"px", 10}, {"py", 284}, {"cx", 100}, {"cy", 16}}},
              {"STC_ALLBUY", {{"px", 110}, {"py", 284}, {"cx", 130}, {"cy", 16}}},
              {"BTN_RESET", {{"px", 490}, {"py", 326}, {"cx", 40}, {"cy", 18}}},
              {"BTN_RESET2", {{"px", 250}, {"py", 284}, {"cx", 40}, {"cy", 18}}},
              {"STC_CATEGORY", {{"px", 220}, {"py", 28}, {"cx", 210}, {"cy", 16}}},
              {"STC_GROUP", {{"px", 74}, {"py", 52}, {"cx", 170}, {"cy", 16}}},
              {"BTN_GROUP", {{"px", 248}, {"py", 52}, {"cx", 16}, {"cy", 16}}},
              {"TAG_SEARCH", {{"px", 10}, {"py", 74}, {"cx", 60}, {"cy", 16}}},
              {"EDIT_SEARCH", {{"px", 74}, {"py", 74}, {"cx", 190}, {"cy", 16}}},
              {"STC_EQUIP", {{"px", 10}, {"py", 330}, {"cx", 300}, {"cy", 16}}},
              {"LIST0", {{"px", 10}, {"py", 96}, {"cx", 400}, {"cy", 182}, {"addy", 22}, {"addy2", 0}}},
              {"BAR0", {{"px", 412}, {"py", 96}, {"cx", 16}, {"cy", 182}}},
              {"NUMPIC", {{"px", 10}, {"py", 286}, {"cx", 16}, {"cy", 16}}},
              {"NUMEDIT", {{"px", 30}, {"py", 286}, {"cx", 32}, {"cy", 16}}},
              {"UPBTN", {{"px", 66}, {"py", 286}, {"cx", 14}, {"cy", 8}}},
              {"DOWNBTN", {{"px", 66}, {"py", 295}, {"cx", 14}, {"cy", 8}}},
              {"TAG_SELECT0", {{"px", 10}, {"py", 262}, {"cx", 70}, {"cy", 16}}},
              {"STC_SELECT0", {{"px", 104}, {"py", 262}, {"cx", 120}, {"cy", 16}}},
              {"BTN_SELECT0_L", {{"px", 84}, {"py", 262}, {"cx", 16}, {"cy", 16}}},
              {"BTN_SELECT0_R", {{"px", 228}, {"py", 262}, {"cx", 16}, {"cy", 16}}},
              {"TAG_SELECT1", {{"px", 10}, {"py", 284}, {"cx", 70}, {"cy", 16}}},
              {"STC_SELECT1", {{"px", 104}, {"py", 284}, {"cx", 120}, {"cy", 16}}},
              {"BTN_SELECT1_L", {{"px", 84}, {"py", 284}, {"cx", 16}, {"cy", 16}}},
              {"BTN_SELECT1_R", {{"px", 228}, {"py", 284}, {"cx", 16}, {"cy", 16}}},
              {"TAG_SELECT2", {{"px", 10}, {"py", 306}, {"cx", 70}, {"cy", 16}}},
              {"STC_SELECT2", {{"px", 104}, {"py", 306}, {"cx", 120}, {"cy", 16}}},
              {"BTN_SELECT2_L", {{"px", 84}, {"py", 306}, {"cx", 16}, {"cy", 16}}},
              {"BTN_SELECT2_R", {{"px", 228}, {"py", 306}, {"cx", 16}, {"cy", 16}}},
              {"TAG_PRICE", {{"px", 10}, {"py", 356}, {"cx", 70}, {"cy", 16}}},
              {"STC_PRICE", {{"px", 84}, {"py", 356}, {"cx", 140}, {"cy", 16}}},
              {"STC_PRICE_EX", {{"px", 84}, {"py", 356}, {"cx", 100}, {"cy", 16}}},
              {"TAG_GOLD", {{"px", 10}, {"py", 378}, {"cx", 70}, {"cy", 16}}},
              {"STC_GOLD", {{"px", 84}, {"py", 378}, {"cx", 140}, {"cy", 16}}},
              {"STC_GOLD_EX", {{"px", 84}, {"py", 378}, {"cx", 100}, {"cy", 16}}},
              {"TAG_ITEMNUM", {{"px", 240}, {"py", 378}, {"cx", 60}, {"cy", 16}}},
              {"STC_ITEMNUM", {{"px", 304}, {"py", 378}, {"cx", 100}, {"cy", 16}}},
              {"TAG_PRICE2", {{"px", 240}, {"py", 356}, {"cx", 60}, {"cy", 16}}},
              {"STC_PRICE2", {{"px", 304}, {"py", 356}, {"cx", 100}, {"cy", 16}}},
              {"LINE0", {{"px", 432}, {"py", 28}, {"cx", 4}, {"cy", 390}}},
              {"LINE1", {{"px", 10}, {"py", 348}, {"cx", 420}, {"cy", 2}}}}},
        });
}

bool PaintAppearanceSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    if (id >= 4016 && id <= 4023) {  // the tabs: hair, equipment, furniture, partner (normal, selected)
        static constexpr std::string_view kTabs[4] = {"HAIR", "GEAR", "HOME", "PALS"};
        const bool selected = (id - 4016) % 2 == 1;
        fill(row.x, row.y, row.width, row.height, selected ? 0xFF8A6A3A : 0xFF4A321A);
        AppearanceRim(fill, row, 0xFFE8D0A0);
        PaintSpriteLabel(fill, row, kTabs[(id - 4016) / 2], 0xFFFFF4E0);
        return true;
    }
    const auto button = [&](int32_t first, std::string_view text) {
        const int32_t state = id - first;  // normal, hover, pressed, focus, disabled
        const uint32_t body[5] = {0xFF6A4A2A, 0xFF8A6A3A, 0xFF4A321A, 0xFF6A4A2A, 0xFF585048};
        fill(row.x, row.y, row.width, row.height, body[state]);
        AppearanceRim(fill, row, state == 3 ? 0xFFFFE060 : state == 4 ? 0xFF808078 : 0xFFE8D0A0);
        PaintSpriteLabel(fill, row, text, state == 4 ? 0xFFA8A098 : 0xFFFFF4E0);
        return true;
    };
    if (id >= 2008 && id <= 2012) return button(2008, "BUY");
    if (id >= 4024 && id <= 4028) return button(4024, "BUY ALL");
    if (id == 941 || id == 946) {  // the selectors' arrows, disabled
        fill(row.x, row.y, row.width, row.height, 0xFF585048);
        AppearanceRim(fill, row, 0xFF808078);
        return true;
    }
    return false;
}

std::string AppearanceSampleItemRows() {
    return LookGoodRow("5601", "Wind-swept crop", "USE") + LookGoodRow("5602", "Long braid", "USE") +
           LookGoodRow("5611", "Chestnut dye", "USE", {{20, "2"}}) + LookGoodRow("5612", "Ash dye", "USE", {{20, "5"}}) +
           LookGoodRow("5621", "Festival coat", "ARMOR_UPPER") + LookGoodRow("5622", "Festival slacks", "ARMOR_LOWER") +
           LookGoodRow("5623", "Sun hat", "HELM") + LookGoodRow("5624", "Summer dress", "ONEPIECE") +
           LookGoodRow("60001", "Oak table", "FURNITURE") + LookGoodRow("60002", "Wide bench", "FURNITURE") +
           LookGoodRow("5631", "Fox cub", "PARTNER", {{168, "1"}});
}

std::string AppearanceSampleCatalogue() {
    return "5001,1,5000000000\r\n5601,0,1200\r\n5602,0,1500\r\n5611,0,300\r\n5612,0,300\r\n5621,1,800\r\n"
           "5622,1,600\r\n5623,1,400\r\n5624,1,1500\r\n5631,3,3\r\n60001,2,2000\r\n60002,2,900\r\n";
}

std::string AppearanceSampleHairInfo() {
    return "5010,2,1,1,0,Short,Black,,\r\n5601,2,3,0,10,Crop,Tousled,,\r\n5601,2,3,1,10,Crop,Combed,,\r\n"
           "5601,2,4,0,11,Crop,Shaved side,,\r\n5602,2,5,0,12,Braid,Long,,\r\n";
}

}  // namespace tools
