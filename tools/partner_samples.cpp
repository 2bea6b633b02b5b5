/*
 * Builds made-up data for the partner windows: layout XML, interface texts, table rows, catalogue
 * files on disk, archive pictures and sprites. The functions keep no state between calls, so
 * callers may ask for the pieces in whatever order they like. What binds the pieces is their ids:
 * one item table feeds both the item rows and the icons, and the food, equipment, cube and talk
 * rows repeat its ids as plain text. The row builders return finished strings, while the other
 * functions append to the caller's XML, write files or hand their result to the given writer or
 * fill callback.
 */
#include "tools/partner_samples.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <utility>
#include <vector>

#include "platform/os/file_system.h"
#include "tools/hud_samples.h"
#include "tools/texture_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// Receives one icon for each entry of kPartnerItems.
constexpr ArchiveId kPartnerItemIconArchive = 2;
// Receives a single record, the certificate picture.
constexpr ArchiveId kPartnerProofArchive = 113;

// The bond certificate: a parchment card with a red rim, a seal and two
// name lines, its corners pure magenta (made transparent when loaded).
std::vector<uint8_t> PartnerProofPicture() {
    // 320 by 460 gives 147200 pixels, kept as one ARGB word each until the drawing is done. The
    // size_t cast makes the product a size_t from the start.
    constexpr uint16_t kWidth = 320, kHeight = 460;
    std::vector<uint32_t> argb(size_t{kWidth} * kHeight, 0xFFF2E6C4);
    // Paints a solid rectangle over what is there, so later calls win where shapes overlap. The
    // loops stop at the right and bottom edges, which keeps the index inside the vector when a
    // rectangle reaches past them; the part outside is dropped. The coordinates are unsigned, so a
    // shape cannot start left of or above the picture.
    const auto fill = [&argb](uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t colour) {
        for (uint32_t y = y0; y < y0 + h && y < kHeight; ++y) {
            for (uint32_t x = x0; x < x0 + w && x < kWidth; ++x) argb[size_t{y} * kWidth + x] = colour;
        }
    };
    // The rim is four bars, 6 pixels thick. They overlap in the corners, which does no harm
    // because they share one colour.
    fill(0, 0, kWidth, 6, 0xFF9A2A20);
    fill(0, kHeight - 6, kWidth, 6, 0xFF9A2A20);
    fill(0, 0, 6, kHeight, 0xFF9A2A20);
    fill(kWidth - 6, 0, 6, kHeight, 0xFF9A2A20);
    fill(40, 60, 240, 24, 0xFFC8A060);     // the title band
    fill(130, 120, 60, 60, 0xFFB03020);    // the seal
    fill(32, 254, 106, 1, 0xFF4A3018);     // the name lines
    fill(179, 254, 106, 1, 0xFF4A3018);
    // Has to follow the rim, since it paints over it. The magenta run shrinks by one pixel a row:
    // row 0 covers x 0..11 and 308..319, row 11 just x 0 and x 319, which gives the two upper
    // corners a diagonal edge.
    for (uint32_t c = 0; c < 12; ++c) {    // cut corners
        fill(0, c, 12 - c, 1, 0xFFFF00FF);
        fill(kWidth - 12 + c, c, 12 - c, 1, 0xFFFF00FF);
    }
    std::vector<uint8_t> texels;
    // Four bytes go out for each pixel, 588800 in all, so the push_back calls below never have to
    // reallocate.
    texels.reserve(argb.size() * 4);
    for (const uint32_t c : argb) {
        // Taking the lowest byte first turns the word 0xFFF2E6C4 into the bytes C4, E6, F2, FF,
        // whatever the byte order of the machine.
        for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(c >> shift));  // B, G, R, A
    }
    // One part covers the whole picture. The texels are moved into it, so the local vector must
    // not be used after this.
    return EncodeAtlas(2, kWidth, kHeight, {AtlasPart{0, 0, kWidth, kHeight, std::move(texels)}});
}

// id, partner id (the item's model column), name, kind, icon colour.
struct PartnerSampleItem {
    // Kept as text because it is copied unchanged into the item row and into the icon's record
    // name.
    const char* id;
    // "0" for the entries that are not a partner themselves, here all but the fox.
    const char* partnerId;
    const char* name;
    const char* kind;
    // Used for the icon alone; the item rows do not carry it.
    uint32_t argb;
};
// An id changed here must be changed in the other rows too: 5651 stands in the talk rows, 5652 and
// 5653 in the equipment rows, 5654 and 5655 in the food rows, and 6251 to 6257 in the cube rows.
constexpr PartnerSampleItem kPartnerItems[] = {
    {"5651", "1", "Ember fox", "PARTNER", 0xFFD06020},
    {"5652", "0", "Fox fang", "UNION_WEAPON", 0xFFE0E0D0},
    {"5653", "0", "Fox cloak", "UNION_COSTUME", 0xFF8A3A5A},
    {"5654", "0", "Dried fish", "UNION_FOOD", 0xFF90A0B0},
    {"5655", "0", "Berry cake", "UNION_FOOD", 0xFFC03060},
    // The ember fox's action cubes.
    {"6251", "0", "Cube: hurt", "UNION_ACTCUBE", 0xFFC04040},
    {"6252", "0", "Cube: foe near", "UNION_ACTCUBE", 0xFF4080C0},
    {"6253", "0", "Cube: always", "UNION_ACTCUBE", 0xFF60A060},
    {"6254", "0", "Cube: fire bite", "UNION_ACTCUBE", 0xFFE07020},
    {"6255", "0", "Cube: guard up", "UNION_ACTCUBE", 0xFF7070D0},
    {"6256", "0", "Cube: howl", "UNION_ACTCUBE", 0xFFA050A0},
    {"6257", "0", "Cube: lucky charm", "UNION_ACTCUBE", 0xFFD0C040},
};

// Shared by the button and tab sprites below. It paints body, rim and label in that order, so that
// the rim and the text lie on top of the body. The state picks the look and must not be negative,
// because the remainder would then be negative as well and index before the table.
void PartnerSpriteButton(const PageFill& fill, const UiSpriteEntry& row, int32_t state, std::string_view label) {
    // States 2 and 3 have the same body colour and are told apart by the rim, which is yellow for
    // state 3 alone. State 4 is the grey, disabled look.
    static constexpr uint32_t kBody[5] = {0xFF6A4A2A, 0xFF4A3018, 0xFF8A6A3A, 0xFF8A6A3A, 0xFF505050};
    fill(row.x, row.y, row.width, row.height, kBody[state % 5]);
    PaintSpriteRim(fill, row, state == 3 ? 0xFFFFE060 : 0xFF2A1A08);
    PaintSpriteLabel(fill, row, label, 0xFFF8F0D8);
}

}  // namespace

namespace {

// Level rows 1..110 of a partner: S1..S25 growing from their base by their
// step per level (columns in the level file's order).
std::string PartnerCatalogLevelRows(int32_t hp, int32_t strength) {
    // Every row has 26 fields, the level and S1..S25. The value is base + step * (level - 1), so
    // level 1 shows the bare base. With hp 240 and strength 30, level 110 gives 240 + 12 * 109 =
    // 1548 in S1, 30 + 3 * 109 = 357 in S2..S8 and 20 + 109 = 129 in the rest.
    std::string rows;
    for (int32_t level = 1; level <= 110; ++level) {
        rows += std::to_string(level);
        for (int32_t column = 1; column <= 25; ++column) {
            // S1 takes the HP base, S2..S8 share the strength base, and S9..S25 start at 20 for
            // every partner. The step below splits the columns at the same places; keep the two
            // lines in line with each other.
            const int32_t base = column == 1 ? hp : column <= 8 ? strength : 20;
            const int32_t step = column == 1 ? 12 : column <= 8 ? 3 : 1;
            rows += "," + std::to_string(base + step * (level - 1));
        }
        rows += "\r\n";
    }
    return rows;
}

// Reliance colours 0..9: each colour one percent more on every output and
// one more flat point on the first.
std::string PartnerCatalogRelianceRows() {
    // A row is the colour, a 0, eighteen percentages and eighteen flat values, 38 fields in all.
    // Colour 3 gives "3,0", then eighteen times 3, then one 3 and seventeen zeros. Colour 0 is a
    // row of zeros, so it adds no bonus.
    std::string rows;
    for (int32_t colour = 0; colour < 10; ++colour) {
        rows += std::to_string(colour) + ",0";
        for (int32_t i = 1; i <= 18; ++i) rows += "," + std::to_string(colour);
        for (int32_t i = 1; i <= 18; ++i) rows += "," + std::to_string(i == 1 ? colour : 0);
        rows += "\r\n";
    }
    return rows;
}

}  // namespace

// Works out the path without creating anything, so it can be asked for before the files exist. The
// writer below starts from the same function, which keeps the folder named here and the folder
// written to the same.
std::string PartnerCatalogSampleFolder(const std::string& root) {
    std::error_code ec;
    // The overload with an error code does not throw for a path that cannot be made absolute. The
    // next line then falls back to the root as given.
    const std::filesystem::path absolute = std::filesystem::absolute(root, ec);
    // lexically_normal tidies "." and ".." by text alone, without looking at the disk, so links in
    // the path stay unresolved.
    return (ec ? std::filesystem::path(root) : absolute).lexically_normal().string() + "/partner_catalog";
}

// Writes the small data folder that the partner catalogue can read. Returns true once all five
// files are written. On success the error string is left as it was.
bool WritePartnerCatalogSampleFiles(const std::string& root, std::string* error) {
    const std::string folder = PartnerCatalogSampleFolder(root) + "/sv_scriptdata/data/partner/";
    std::error_code ec;
    // Creates the parents of partner_param as well, and so also the folder that takes the first
    // three files. Folders that exist already are no error. The result is not read here; success
    // is judged by the writes below.
    std::filesystem::create_directories(folder + "partner_param", ec);
    // Names are relative to the folder above, and two of them lie in partner_param. The numbers 1
    // and 2 in those file names are the partner ids of PartnerSampleInfoRows; the first partner
    // has the higher bases, 240 HP and 30 strength against 180 and 24.
    const std::pair<std::string, std::string> files[] = {
        // Type 1 (the beasts): strength from 30 and from 60 raises HP and attack.
        {"partner_type_param.csv", "1,0,1,30,20\r\n1,0,1,60,50\r\n1,0,4,30,5\r\n1,0,4,60,12\r\n"},
        {"partner_reliance_param.csv", PartnerCatalogRelianceRows()},
        // The fox's transformation from level 1 and stronger from level 50.
        {"partner_talewind_bonus_param.csv", "1,0,1,100,10,10,5,5,5,5\r\n1,0,50,300,30,30,15,15,15,15\r\n"},
        {"partner_param/partner_param_1.csv", PartnerCatalogLevelRows(240, 30)},
        {"partner_param/partner_param_2.csv", PartnerCatalogLevelRows(180, 24)},
    };
    // Stops at the first file that fails and names it. Files written before it stay on disk, so a
    // false result can leave the folder partly filled. The caller may pass a null error pointer
    // when it does not want the message.
    for (const auto& [name, text] : files) {
        if (!platform::WriteFileAtomically(folder + name, text)) {
            if (error != nullptr) *error = "cannot write " + folder + name;
            return false;
        }
    }
    return true;
}

// Adds the layouts to the end of the caller's XML and leaves what is already there to stand, so
// the windows of other families can share one string.
void AppendPartnerSampleWindows(std::string& xml) {
    // The list nests window, control and property. Some numbers depend on each other. STC_PARAM
    // and STC_PARAM_NUM share one addx (136 in the status window, 186 in the catalogue), so names
    // and numbers keep their distance. SCBAR_FOOD is 140 high, three steps of 36 plus a 32 pixel
    // icon; BAR1 is 166 high, four steps of 34 plus a 30 pixel icon. In the talk editor, cx2 290
    // ends just past LINE (284 to 287) and before TRYCHR at 296.
    AppendSampleWindows(
        xml,
        {
            // The partner status window: the picture, level and trust on top
            // (the compact view, "miny"); the parameters on the left, the rank,
            // timers and guidance rows on the right; the equipment and the meal
            // list in the lower section, placed from the window's bottom.
            {"UI_PARTNERDETAIL_WND",
             {{"BASE", {{"cx", 560}, {"cy", 520}, {"miny", 68}}},
              {"STC_NAME", {{"px", 62}, {"py", 28}, {"cx", 200}, {"cy", 18}}},
              {"ICON", {{"px", 14}, {"py", 22}, {"cx", 40}, {"cy", 40}}},
              {"STC_LEVEL", {{"px", 272}, {"py", 24}, {"cx", 40}, {"cy", 14}}},
              {"STC_LEVEL_NUM", {{"px", 312}, {"py", 24}, {"cx", 36}, {"cy", 14}}},
              {"STC_TRUST", {{"px", 272}, {"py", 40}, {"cx", 76}, {"cy", 14}}},
              {"STC_TAG_INFO", {{"px", 10}, {"py", 70}, {"cx", 200}, {"cy", 16}, {"addx", 284}, {"addy", 240},
                                {"equip_y", 56}}},
              {"STC_PARAM", {{"px", 12}, {"py", 90}, {"cx", 88}, {"cy", 14}, {"addx", 136}, {"addy", 16}}},
              {"STC_PARAM_NUM", {{"px", 102}, {"py", 90}, {"cx", 30}, {"cy", 14}, {"addx", 136}}},
              {"STC_PARAM_INFO", {{"px", 12}, {"py", 236}, {"cx", 80}, {"cy", 14}, {"addx", 84}, {"width", 170}}},
              {"STC_PARAM_PENALTY", {{"px", 380}, {"py", 70}, {"cx", 170}, {"cy", 14}}},
              {"STC_FOOD_TIME", {{"px", 290}, {"py", 130}, {"cx", 96}, {"cy", 14}, {"addx", 100}, {"width", 70}}},
              {"STC_TRUSTNUM", {{"px", 290}, {"py", 152}, {"cx", 96}, {"cy", 14}, {"addx", 100}, {"width", 70}}},
              {"STC_STATUS_GROW", {{"px", 290}, {"py", 172}, {"cx", 96}, {"cy", 14}, {"addx", 100}, {"width", 40}}},
              {"STC_STATUS_PARAM", {{"px", 292}, {"py", 196}, {"cx", 104}, {"cy", 12}, {"addy", 14}}},
              {"STC_STATUS_POINT", {{"px", 402}, {"py", 196}, {"cx", 30}, {"cy", 12}}},
              {"BTN_STATUS_UP", {{"px", 440}, {"py", 194}, {"cx", 14}, {"cy", 8}}},
              {"BTN_STATUS_DOWN", {{"px", 440}, {"py", 202}, {"cx", 14}, {"cy", 8}}},
              {"BTN_STATUS_OKCANCEL", {{"px", 412}, {"py", 282}, {"cx", 56}, {"cy", 16}, {"addx", 62}}},
              {"STC_EQUIP_NAME", {{"px", 56}, {"py", -180}, {"cx", 200}, {"cy", 14}}},
              {"ICON_EQUIP", {{"px", 14}, {"py", -190}, {"cx", 32}, {"cy", 32}}},
              {"STC_FOODCHK", {{"px", 314}, {"py", -182}, {"cx", 140}, {"cy", 14}}},
              {"STC_FOODNUMNOW", {{"px", 460}, {"py", -186}, {"cx", 24}, {"cy", 14}}},
              {"STC_FOODNUMMAX", {{"px", 486}, {"py", -186}, {"cx", 60}, {"cy", 14}}},
              {"ICON_FOOD", {{"px", 294}, {"py", -162}, {"cx", 32}, {"cy", 32}, {"addy", 36}}},
              {"STC_FOODNAME", {{"px", 332}, {"py", -154}, {"cx", 150}, {"cy", 14}}},
              {"STC_FOODNUM", {{"px", 486}, {"py", -154}, {"cx", 36}, {"cy", 14}}},
              {"SCBAR_FOOD", {{"px", 530}, {"py", -162}, {"cx", 16}, {"cy", 140}}},
              {"BTN_FOODCHK", {{"px", 294}, {"py", -186}, {"cx", 16}, {"cy", 16}}}}},
            // The talk editor: the situation, probability and line on the
            // left (the compact width "cx2"), the preview on the right. The
            // value fields leave a line and the statics' 4-pixel margins.
            {"UI_PARTNERTALK_WND",
             {{"BASE", {{"cx", 540}, {"cy", 300}, {"cx2", 290}}},
              {"STC_NAME", {{"px", 12}, {"py", 26}, {"cx", 200}, {"cy", 18}}},
              {"STC_SITUATION_TAG", {{"px", 12}, {"py", 52}, {"cx", 80}, {"cy", 14}}},
              {"STC_SITUATION", {{"px", 96}, {"py", 48}, {"cx", 150}, {"cy", 22}}},
              {"BTN_SITUATION", {{"px", 252}, {"py", 50}, {"cx", 18}, {"cy", 18}}},
              {"STC_PROBABILITY_TAG", {{"px", 12}, {"py", 76}, {"cx", 80}, {"cy", 14}}},
              {"STC_PROBABILITY", {{"px", 96}, {"py", 72}, {"cx", 150}, {"cy", 22}}},
              {"BTN_PERCENT", {{"px", 252}, {"py", 74}, {"cx", 18}, {"cy", 18}}},
              {"STC_PERCENT", {{"px", 12}, {"py", 100}, {"cx", 80}, {"cy", 14}}},
              {"EDIT_PERCENT", {{"px", 96}, {"py", 96}, {"cx", 40}, {"cy", 22}}},
              {"STC_EDIT_TAG", {{"px", 12}, {"py", 124}, {"cx", 200}, {"cy", 14}}},
              {"EDIT_TALK", {{"px", 14}, {"py", 142}, {"cx", 258}, {"cy", 76}}},
              {"STC_COMMENT", {{"px", 12}, {"py", 222}, {"cx", 260}, {"cy", 14}}},
              {"BTN_SAVE", {{"px", 12}, {"py", 248}, {"cx", 56}, {"cy", 18}}},
              {"BTN_RESET", {{"px", 74}, {"py", 248}, {"cx", 56}, {"cy", 18}}},
              {"BTN_CLOSE", {{"px", 136}, {"py", 248}, {"cx", 56}, {"cy", 18}}},
              {"BTN_TEST", {{"px", 198}, {"py", 248}, {"cx", 56}, {"cy", 18}}},
              {"BTN_EXP", {{"px", 266}, {"py", 250}, {"cx", 16}, {"cy", 15}}},
              {"LINE", {{"px", 284}, {"py", 24}, {"cx", 4}, {"cy", 270}}},
              {"TRYCHR", {{"px", 296}, {"py", 26}, {"cx", 232}, {"cy", 260}}}}},
            // The AI custom setting window places its controls itself; the
            // layout gives its size.
            {"UI_AICUSTOMSETTING_WND", {{"BASE", {{"cx", 936}, {"cy", 446}}}}},
            // The simple AI window: the five type buttons with the band
            // below them, and the height with the four descriptions open.
            {"UI_SIMPLEAISETTING_WND", {{"BASE", {{"cx", 271}, {"cy", 84}}}, {"LONG", {{"cx", 271}, {"cy", 346}}}}},
            {"UI_ACTCUBEINFO_WND", {{"BASE", {{"cx", 344}, {"cy", 346}}}}},
            // The partner catalogue: the search and the partner list with
            // the data folder on the left, the preview with its camera
            // buttons and the action cubes in the middle, the simulation's
            // inputs, status allotment, base information and parameters on
            // the right.
            {"UI_PARTNERCATALOG_WND",
             {{"BASE", {{"cx", 800}, {"cy", 560}}},
              {"EDIT_SEARCH", {{"px", 10}, {"py", 28}, {"cx", 162}, {"cy", 16}}},
              {"LIST0", {{"px", 10}, {"py", 50}, {"cx", 144}, {"cy", 360}}},
              {"BAR0", {{"px", 156}, {"py", 50}, {"cx", 16}, {"cy", 360}}},
              {"STC_PATH", {{"px", 10}, {"py", 420}, {"cx", 60}, {"cy", 14}}},
              {"PATH_EDIT", {{"px", 10}, {"py", 438}, {"cx", 138}, {"cy", 100}}},
              {"PATH_BTN", {{"px", 152}, {"py", 436}, {"cx", 20}, {"cy", 20}}},
              {"LINE0", {{"px", 180}, {"py", 24}, {"cx", 4}, {"cy", 530}}},
              {"TRYCHRTEX", {{"px", 192}, {"py", 28}, {"cx", 216}, {"cy", 296}}},
              {"CAMLEFTBTN", {{"px", 192}, {"py", 330}, {"cx", 21}, {"cy", 22}}},
              {"CAMRIGHTBTN", {{"px", 216}, {"py", 330}, {"cx", 21}, {"cy", 22}}},
              {"CAMUPBTN", {{"px", 240}, {"py", 330}, {"cx", 21}, {"cy", 22}}},
              {"CAMDOWNBTN", {{"px", 264}, {"py", 330}, {"cx", 21}, {"cy", 22}}},
              {"CAMZOOMINBTN", {{"px", 296}, {"py", 330}, {"cx", 20}, {"cy", 20}}},
              {"CAMZOOMOUTBTN", {{"px", 320}, {"py", 330}, {"cx", 20}, {"cy", 20}}},
              {"EQRESETBTN", {{"px", 352}, {"py", 330}, {"cx", 21}, {"cy", 22}}},
              {"COMMENT", {{"px", 192}, {"py", 358}, {"cx", 125}, {"cy", 14}}},
              {"ICON_CUBE", {{"px", 192}, {"py", 382}, {"cx", 30}, {"cy", 30}, {"addy", 34}}},
              {"STC_CUBE", {{"px", 226}, {"py", 390}, {"cx", 160}, {"cy", 14}}},
              {"BAR1", {{"px", 392}, {"py", 382}, {"cx", 16}, {"cy", 166}}},
              {"TAG_LV", {{"px", 424}, {"py", 30}, {"cx", 90}, {"cy", 14}}},
              {"EDIT_LV", {{"px", 518}, {"py", 28}, {"cx", 50}, {"cy", 16}}},
              {"BTN_LV", {{"px", 680}, {"py", 26}, {"cx", 20}, {"cy", 20}}},
              {"TAG_RELIANCE", {{"px", 424}, {"py", 52}, {"cx", 90}, {"cy", 14}}},
              {"EDIT_RELIANCE", {{"px", 518}, {"py", 50}, {"cx", 158}, {"cy", 16}}},
              {"BTN_RELIANCE", {{"px", 680}, {"py", 48}, {"cx", 20}, {"cy", 20}}},
              {"TAG_TALEWIND", {{"px", 424}, {"py", 74}, {"cx", 90}, {"cy", 14}}},
              {"EDIT_TALEWIND", {{"px", 518}, {"py", 72}, {"cx", 158}, {"cy", 16}}},
              {"BTN_TALEWIND", {{"px", 680}, {"py", 70}, {"cx", 20}, {"cy", 20}}},
              {"STC_STATUS_GROW", {{"px", 424}, {"py", 100}, {"cx", 100}, {"cy", 14}, {"addx", 104}}},
              {"STC_STATUS_PARAM", {{"px", 426}, {"py", 122}, {"cx", 96}, {"cy", 12}, {"addy", 16}}},
              {"STC_STATUS_POINT", {{"px", 530}, {"py", 122}, {"cx", 30}, {"cy", 12}}},
              {"BTN_STATUS_UP", {{"px", 566}, {"py", 120}, {"cx", 14}, {"cy", 8}}},
              {"BTN_STATUS_DOWN", {{"px", 566}, {"py", 128}, {"cx", 14}, {"cy", 8}}},
              {"STC_PARAM_INFO", {{"px", 424}, {"py", 222}, {"cx", 86}, {"cy", 14}, {"addx", 90}, {"addy", 16}}},
              {"STC_TAG_INFO", {{"px", 424}, {"py", 292}, {"cx", 200}, {"cy", 16}}},
              {"STC_PARAM", {{"px", 424}, {"py", 314}, {"cx", 100}, {"cy", 14}, {"addx", 186}, {"addy", 16}}},
              {"STC_PARAM_NUM", {{"px", 526}, {"py", 314}, {"cx", 60}, {"cy", 14}, {"addx", 186}}}}},
        });
}

// Returns one CSV text for all partner windows. Numbered keys are built in loops from a stem and
// an index, so the position of a text in its array decides which key it gets; reordering an array
// changes the meaning of its texts.
std::string PartnerSampleTexts() {
    std::string text = "# Partner windows.\r\n";
    // The value is put in quotes, so it may hold commas. Quotes inside it are not doubled, so a
    // text with a double quote would end its field early; use none in the values.
    auto row = [&text](const std::string& key, const std::string& value) { text += key + ",\"" + value + "\"\r\n"; };
    row("GAME_PARTNERDETAILWND_TITTLE", "Partner");
    row("GAME_PARTNERDETAILWND_LEVEL", "Lv");
    row("GAME_PARTNERDETAILWND_TRUST", "Trust");
    row("GAME_PARTNERDETAILWND_PARAM_TAG", "Parameters");
    row("GAME_PARTNERDETAILWND_STATUS_TAG", "Guidance");
    row("GAME_PARTNERDETAILWND_EQUIP_TAG0", "Weapon");
    row("GAME_PARTNERDETAILWND_EQUIP_TAG1", "Costume");
    row("GAME_PARTNERDETAILWND_FOOD_TAG", "Meals");
    // Sized by hand to match the loop below. An array given fewer texts than its size would end in
    // null pointers, and building a std::string from one of those is undefined, so change size,
    // texts and loop bound together. The same holds for the other arrays in this function.
    const char* params[17] = {"HP",        "MP",      "SP",         "Attack",   "Defence",     "Magic attack",
                              "Magic def", "Hit",     "Evasion",    "Critical", "Cast speed",  "Attack speed",
                              "Move",      "Recovery", "Resistance", "Charm",    "Luck"};
    // Each name serves twice, as the label and inside its balloon: index 0 gives PARAM0 "HP" and
    // PARAM_BALLOON0 "The partner's HP."
    for (int i = 0; i < 17; ++i) {
        row("GAME_PARTNERDETAILWND_PARAM" + std::to_string(i), params[i]);
        row("GAME_PARTNERDETAILWND_PARAM_BALLOON" + std::to_string(i), std::string("The partner's ") + params[i] + ".");
    }
    // Carries on the balloon numbers after the loop, which ends at 16. The type has a balloon in
    // the series but its label has a key of its own.
    row("GAME_PARTNERDETAILWND_PARAM_BALLOON17", "The partner's type.");
    row("GAME_PARTNERDETAILWND_PARAM_TYPE", "Type");
    row("GAME_PARTNERDETAILWND_PARAM_KIND", "Kind");
    row("GAME_ITEM_PARTNER_ATKTYPE", "Attack");
    row("GAME_ITEM_PARTNER_ATKTYPE0", "None");
    row("GAME_ITEM_PARTNER_ATKTYPE1", "Blow");
    row("GAME_ITEM_PARTNER_ATKTYPE2", "Slash");
    row("GAME_ITEM_PARTNER_ATKTYPE3", "Stab");
    // The space at the end belongs to the value and is kept by the quotes. It leaves a gap when
    // another word is put after the kind.
    row("GAME_ITEM_PARTNER_KIND_STR_0", "Beast ");
    row("GAME_ITEM_PARTNER_KIND_STR_1", "Rider ");
    row("GAME_ITEM_PARTNER_KIND_STR_2", "Guardian ");
    row("GAME_PARTNERDETAILWND_PARAM_TRANS_TAG", "Form");
    row("GAME_PARTNERDETAILWND_PARAM_TRANS0", "Usual");
    row("GAME_PARTNERDETAILWND_PARAM_TRANS1", "Transformed");
    row("GAME_PARTNERDETAILWND_PARAM_PENALTY", "Level far above yours");
    row("GAME_PARTNERDETAILWND_STATUS_TIMETAG", "Next meal");
    row("GAME_PARTNERDETAILWND_STATUS_TRUSTTAG", "Trust gain");
    row("GAME_PARTNERDETAILWND_STATUS_GROWTH", "Points left");
    // Six texts for the guidance statuses, again used both as label and in the balloon.
    const char* guides[6] = {"Strength", "Vitality", "Agility", "Wisdom", "Spirit", "Fortune"};
    for (int i = 0; i < 6; ++i) {
        row("GAME_PARTNERDETAILWND_STATUS_GUIDING" + std::to_string(i), guides[i]);
        row("GAME_PARTNERDETAILWND_STATUS_GUIDING_BALLOON" + std::to_string(i),
            std::string("Guide the partner's ") + guides[i] + ".");
    }
    // Ten colours, 0 to 9, the same range as the rows of the reliance file.
    for (int i = 0; i < 10; ++i) {
        row("GAME_PARTNERDETAILWND_BALLOON_COLOR" + std::to_string(i), "Balloon colour " + std::to_string(i));
    }
    row("GAME_PARTNERCATALOGWND_TITTLE", "Partner catalogue");
    row("GAME_FRIEND_ROOM_SORT_4", "Reliance");
    row("GAME_ITEM_PETPARAM_ADV", "Form");
    row("GAME_ITEM_PARTNER_TRANS0", "Usual");
    row("GAME_ITEM_PARTNER_TRANS1", "Transformed");
    row("GAME_PARTNERDETAILWND_FOOD_CHK", "Feed automatically");
    row("GAME_PARTNERDETAILWND_FOOD_CHK_NO", "Takes no food");
    // A format string: the %d takes one integer, so a changed text must keep exactly that
    // placeholder. The texts with %s below need theirs for a name in the same way.
    row("GAME_PARTNERDETAILWND_FOOD_MAXNUM", "/ %d");
    row("GAME_PARTNERDETAILWND_OPEN_ERR", "The partner window cannot be opened in this form.");
    row("GAME_SHORTCUTTOOL_ERR_13", "No partner is summoned.");
    row("GAME_SHORTCUTTOOL_ERR_14", "This partner has no status.");
    row("GAME_STATUS_BONUS", "Guidance points still to give.");
    row("GAME_PARTNER_MEAL_NOUSE", "No listed food suits the partner.");
    row("GAME_PARTNER_MEAL_NOSET", "No food is listed for feeding.");
    row("GAME_PARTNER_MEAL_AUTO", "The partner was fed.");
    row("GAME_PARTNER_MEAL", "%s had a meal.");
    row("GAME_HAVE_NOT_COND", "The partner cannot take this item.");
    row("GAME_HAVE_NOT_SETTING_COND", "Only foods can be listed.");
    row("GAME_PARTNERTALKWND_TITTLE", "Partner talk");
    row("GAME_PARTNERTALKWND_STC_SITUATION", "Situation");
    row("GAME_PARTNERTALKWND_STC_PROBABILITY", "Likelihood");
    row("GAME_PARTNERTALKWND_STC_PERCENT", "Per cent");
    row("GAME_PARTNERTALKWND_STC_EDIT", "What the partner says");
    // The doubled dollar sign keeps the mark from being taken as a line break, so that the hint
    // can show the mark itself.
    row("GAME_PARTNERTALKWND_STC_COMMENT", "$$R starts a new line.");
    // Ordered from the least to the most likely, 0 for never up to 5 for always.
    const char* levels[6] = {"Never", "Rarely", "Sometimes", "Often", "Mostly", "Always"};
    for (int i = 0; i < 6; ++i) row("GAME_PARTNERTALKWND_PROBABILITY" + std::to_string(i), levels[i]);
    row("GAME_PARTNERTALKWND_SAVE_OK", "The line was saved.");
    row("GAME_PARTNERTALKWND_SAVE_NG", "The line holds a word that cannot be used.");
    row("GAME_PARTNERTALKWND_SAVE_NG2", "The line could not be saved.");
    row("GAME_PARTNERTALKWND_TEST_NG", "The line holds a word that cannot be used.");
    row("GAME_PARTNERTALKWND_SEND_NG", "A line holds a word that cannot be used.");
    row("GAME_PARTNERTALKWND_SAVE_WARNING", "The line is not saved. Close anyway?");
    row("GAME_PARTNERTALKWND_CHANGE_WARNING", "The line is not saved. Change the situation anyway?");
    row("GAME_PARTNERTALKWND_RESET_CONFIRM", "Clear every line of this partner?");
    row("GAME_RMENU_MYPARTNER_TALK", "Talk lines");
    row("GAME_AICUSTOMSETTINGWND_TITTLE", "Partner AI");
    row("GAME_AICUSTOMSETTINGWND_NAME0", "Rules");
    row("GAME_AICUSTOMSETTINGWND_NAME1", "Action cubes");
    row("GAME_AICUSTOMSETTINGWND_NAME2", "Simple setting");
    const char* columns[7] = {"No", "Condition", "Value", "Target", "Action", "Wait", "On"};
    for (int i = 0; i < 7; ++i) row("GAME_AICUSTOMSETTINGWND_SLOT_TEXTBTN" + std::to_string(i), columns[i]);
    const char* categories[4] = {"Conditions", "Attacks", "Supports", "Others"};
    for (int i = 0; i < 4; ++i) row("GAME_AICUSTOMSETTINGWND_CUBE" + std::to_string(i), categories[i]);
    // Goes together with details by index: entry 1 gives SIMPLE1 "Attack freely" and DETAIL1 with
    // its explanation. Insert or move entries in both arrays at once.
    const char* modes[8] = {"Custom rules", "Attack freely", "Defend me", "Keep back", "Support", "Follow", "Wait",
                            "Rest"};
    const char* details[8] = {"The partner follows the rules of this set.", "Attacks whatever it meets.$rKeeps no distance.",
                              "Stays near you and attacks what attacks you.", "Stays out of reach of the foes.",
                              "Helps you with its support actions.", "Follows you and does nothing else.",
                              "Waits where it stands.", "Rests to recover."};
    for (int i = 0; i < 8; ++i) {
        row("GAME_AICUSTOMSETTINGWND_SIMPLE" + std::to_string(i), modes[i]);
        row("GAME_AICUSTOMSETTINGWND_DETAIL" + std::to_string(i), details[i]);
    }
    const char* targets[5] = {"-", "Me", "Foe", "Ally", "Self"};
    for (int i = 0; i < 5; ++i) row("GAME_AICUSTOMSETTINGWND_TARGET" + std::to_string(i), targets[i]);
    // The row is written although its value is empty, so the key exists and the numbering of the
    // TERMS texts starts at 0.
    row("GAME_AICUSTOMSETTINGWND_TERMS0", "");
    row("GAME_AICUSTOMSETTINGWND_TERMS1", "% HP");
    row("GAME_AICUSTOMSETTINGWND_TERMS2", "cells");
    row("MISC_SECOND", "s");
    row("GAME_AICUSTOMSETTINGWND_OPEN_ERR", "The partner's AI cannot be set in this form.");
    row("GAME_SIMPLEAISETTINGWND_TITTLE", "Partner AI type");
    row("GAME_SIMPLEAISETTINGWND_OPEN_ERR", "The partner's AI type cannot be set in this form.");
    row("GAME_SIMPLEAISETTINGWND_AISET_ERR", "Wait until the last change is answered.");
    // These names go out under two keys, as the balloon of a type button and as the title of its
    // description. The lines in the next array tell the player that the type was set.
    const char* typeNames[5] = {"Fight with me", "Guard me", "Heal and help", "Keep away", "My own rules"};
    const char* typeLines[5] = {"Your partner now fights beside you.", "Your partner now guards you.",
                                "Your partner now heals and helps.", "Your partner now keeps out of fights.",
                                "Your partner now follows your own rules."};
    // "$$R" keeps a "$R" mark in the text: the window breaks the lines there
    // (and a marked piece every 32 characters in its three-line boxes).
    const char* typeDetails[4] = {
        "Attacks the foe you fight$$Rand every foe that attacks you.$$RUses its attack skills first.",
        "Stays close to you and draws$$Rthe foes that come near you.$$RUses its guard skills first.",
        "Keeps your health up and makes$$Ryou stronger in a fight.$$RAttacks when nobody needs help.",
        "Follows you and keeps out$$Rof every fight. Useful when$$Ryou gather or travel."};
    // There are five types but four descriptions. The fifth, "My own rules", gets its balloon and
    // its message but no TYPE4 or DETAIL4.
    for (int i = 0; i < 5; ++i) {
        row("GAME_SIMPLEAISETTINGWND_BALOON" + std::to_string(i), typeNames[i]);
        row("GAME_SIMPLEAISETTINGWND_AISET" + std::to_string(i), typeLines[i]);
        // Also guards the array: typeDetails has four entries, and index 4 would read past its
        // end.
        if (i < 4) {
            row("GAME_SIMPLEAISETTINGWND_TYPE" + std::to_string(i), typeNames[i]);
            row("GAME_SIMPLEAISETTINGWND_DETAIL" + std::to_string(i), typeDetails[i]);
        }
    }
    row("GAME_SHORTCUTTOOL_ERR_15", "A ride partner has no AI.");
    row("GAME_AICUSTOMSETTINGWND_SLOT_ERR2", "A rule needs a condition and an action to be switched on.");
    row("GAME_AICUSTOMSETTINGWND_SLOT_SETERR0", "The partner cannot use this cube.");
    row("GAME_AICUSTOMSETTINGWND_SLOT_SETERR1", "The partner's rank is too low for this cube.");
    row("GAME_AICUSTOMSETTINGWND_SLOT_SETERR2", "The partner does not trust you enough for this cube.");
    row("GAME_AICUSTOMSETTINGWND_TARGET_WARNING", "A rule's target does not suit its action. Save anyway?");
    row("GAME_AICUSTOMSETTINGWND_SLOT_SAVE0", "The first set was saved.");
    row("GAME_AICUSTOMSETTINGWND_SLOT_SAVE1", "The second set was saved.");
    row("GAME_AICUSTOMSETTINGWND_SLOT_SAVE_ERR", "The set could not be saved.");
    row("GAME_AICUSTOMSETTINGWND_SLOT_ADJUST", "A discarded cube was taken out of the saved rules.");
    row("GAME_ACTCUBEINFOWND_TITTLE", "Action cube");
    row("GAME_ACTCUBEINFOWND_TAB0", "Item");
    row("GAME_ACTCUBEINFOWND_TAB1", "Skill");
    row("GAME_ACTCUBEINFOWND_LOST_BTN", "Discard");
    row("GAME_ACTCUBEINFOWND_ACTTYPE", "Cube type");
    // The index is the type column of the cube rows: 0 for the conditions 101 to 103, 1 for Fire
    // bite and Howl, 2 for Guard up and 3 for Lucky charm.
    const char* cubeTypes[4] = {"Condition", "Action", "Support", "Other"};
    for (int i = 0; i < 4; ++i) row("GAME_ACTCUBEINFOWND_ACTTYPE" + std::to_string(i), cubeTypes[i]);
    row("GAME_ACTCUBEINFOWND_EQUIP_TRUST", "Trust needed");
    // Covers the values 0 to 9 that a cube's reliance column may name; Howl asks for 9, the others
    // for 0.
    for (int i = 0; i < 10; ++i) row("GAME_ACTCUBEINFOWND_EQUIP_TRUST" + std::to_string(i), "Colour " + std::to_string(i));
    row("GAME_ACTCUBEINFOWND_EQUIP_STATE", "Form needed");
    row("GAME_ACTCUBEINFOWND_SKILL_USE_MP", "MP");
    row("GAME_ACTCUBEINFOWND_SKILL_USE_SP", "SP");
    row("GAME_ACTCUBEINFOWND_SKILL_TARGET", "Target");
    row("GAME_ACTCUBEINFOWND_SKILL_RANGE", "Range");
    row("GAME_ACTCUBEINFOWND_CONFIRM", "Discard %s from the partner?");
    row("GAME_ACTCUBEINFOWND_AGAINCONFIRM", "A discarded cube is gone for good. Discard it?");
    row("GAME_ACTCUBEINFOWND_LOST_LOG", "%s was discarded.");
    row("GAME_ACTCUBEINFOWND_LOST_LOG_NONE", "A cube was discarded.");
    row("GAME_ACTCUBEINFOWND_LOST_LOG_ERR1", "The partner does not hold this cube.");
    row("GAME_ITEM_PARTNER_PETTYPE1", "Partner type");
    row("GAME_ITEM_PARTNER_KIND", "Partner kind");
    row("GAME_ITEM_EQUIP_PRANK", "Rank needed");
    return text;
}

// Model column 1 names the partner of a partner item.
std::string PartnerSampleItemRows() {
    // Fields are joined without quotes, so the ids, names and kinds in kPartnerItems must not
    // contain a comma.
    std::string rows;
    for (const PartnerSampleItem& item : kPartnerItems) {
        // Starts a full row of 180 zeros, then sets the few columns the samples need. Columns not
        // named below stay "0", and the row keeps its width whatever is set.
        std::vector<std::string> cols(180, "0");
        cols[0] = item.id;
        cols[1] = item.partnerId;
        // The id appears a second time here, besides column 0.
        cols[2] = item.id;
        cols[3] = item.name;
        cols[4] = "";
        // Columns 4 and 175 are cleared to an empty field, which is not the same as the "0" the
        // others keep.
        cols[5] = item.kind;
        cols[6] = "100";
        cols[175] = "";
        // The comma goes before each field except the first, so the row has 179 commas and none at
        // its end.
        for (size_t i = 0; i < cols.size(); ++i) rows += (i != 0 ? "," : "") + cols[i];
        rows += "\r\n";
    }
    return rows;
}

// Partner 1, the ember fox: picture 30002, scale 1, an animal of kind 1
// that slashes.
// The sable owl (partner 2, ride class 1) may possess the own equipment.
std::string PartnerSampleInfoRows() {
    // Columns 9 and 12..14: move speed, attack count and multiplier, range;
    // 25..32: the action cubes the partner catalogue shows.
    return "1,Ember fox,30002,1.0,0,0,ANIMAL,1,0,120,SLASH,,2,150,3,,,,,,,,,,,101,102,103,111,112,113,121\r\n"
           "2,Sable owl,30002,0.8,0,1,BIRD,1,0,140,STAB,,1,120,5\r\n";
}

// Food id, lowest and highest rank, type, food value.
std::string PartnerSampleFoodRows() { return "5654,1,30,1,5,0,0\r\n5655,5,60,1,8,0,0\r\n"; }

// The fang and the cloak fit partners of type 1.
std::string PartnerSampleEquipRows() {
    // Fields are found by their position, and the long runs of commas hold the places of empty
    // columns. One comma more or less would shift the values at the end into another column. The
    // ids are those of the fang and the cloak in kPartnerItems.
    return "5652,,1,2,3,4,5,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,SLASH,1\r\n"
           "5653,,1,2,3,4,5,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,1\r\n";
}

// The ember fox's action cubes: id, item, type, name, rank, partner type,
// ten kind bits, reliance, state, description, skill, not discardable,
// process, default value, default target code, -, value editable.
std::string PartnerSampleActcubeRows() {
    // Holds just the columns that differ between the sample cubes. The rank, partner type, kind
    // bits, state, skill and the other fixed columns are written as 0 when the row is put
    // together.
    struct Cube {
        // The id must also stand in the list at the end of the first row of PartnerSampleInfoRows,
        // and the item must be one of the UNION_ACTCUBE entries of kPartnerItems.
        int id, item, type;
        const char* name;
        // Apart from reliance, these are used by the condition cubes; the other cubes leave them
        // 0. For "Foe near", value 3 is the three cells its description speaks of.
        int reliance, process, value, code, editable;
        // Written without quotes, so it must not contain a comma.
        const char* description;
    };
    // Entries follow the order of the fields, and five integers stand side by side, so a swapped
    // pair would still compile. "Hurt" reads as reliance 0, process 2, value 30, target code 1 and
    // editable 1.
    static constexpr Cube kCubes[] = {
        {101, 6251, 0, "Hurt", 0, 2, 30, 1, 1, "When the HP fall below the value."},
        {102, 6252, 0, "Foe near", 0, 3, 3, 2, 0, "When a foe comes within three cells."},
        {103, 6253, 0, "Always", 0, 0, 0, 1, 0, "At every turn."},
        {111, 6254, 1, "Fire bite", 0, 0, 0, 0, 0, "Bites with burning fangs."},
        {112, 6255, 2, "Guard up", 0, 0, 0, 0, 0, "Raises its guard."},
        {113, 6256, 1, "Howl", 9, 0, 0, 0, 0, "A howl only a trusting partner gives."},
        {121, 6257, 3, "Lucky charm", 0, 0, 0, 0, 0, "Brings a little luck."},
    };
    std::string rows;
    for (const Cube& c : kCubes) {
        // The run of twelve zeros is the rank, the partner type and the ten kind bits. Cube 101
        // becomes "101,6251,0,Hurt", twelve zeros, "0,0", its description, "0,0" and at last
        // "2,30,1,0,1", which makes 26 fields.
        rows += std::to_string(c.id) + "," + std::to_string(c.item) + "," + std::to_string(c.type) + "," + c.name +
                ",0,0,0,0,0,0,0,0,0,0,0,0," + std::to_string(c.reliance) + ",0," + c.description + ",0,0," +
                std::to_string(c.process) + "," + std::to_string(c.value) + "," + std::to_string(c.code) + ",0," +
                std::to_string(c.editable) + "\r\n";
    }
    return rows;
}

// The ember fox talks about the weather and its travels.
std::string PartnerSampleTalkRows() { return "5651,1,0,1\r\n"; }

// Can be called once for every archive being built: it adds what belongs to the given id and
// leaves the writer alone for the rest.
void AddPartnerSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id == kPartnerProofArchive) {
        const std::vector<uint8_t> picture = PartnerProofPicture();
        writer.Add("syoumeisyo_kizuna.tga", std::span<const uint8_t>(picture));
        return;
    }
    if (id != kPartnerItemIconArchive) return;
    // Record names are the item id with "p.TGA" after it, such as "5651p.TGA". As the loop runs
    // over the same table as the item rows, a new item gets its icon without further work.
    for (const PartnerSampleItem& item : kPartnerItems) {
        const std::vector<uint8_t> picture = SampleIconPicture(item.argb);
        writer.Add(std::string(item.id) + "p.TGA", std::span<const uint8_t>(picture));
    }
}

// Finds the sprite by its id and paints it inside the given row. Returns true when the id was one
// of its own, and false with nothing painted when it was not, so the caller can tell the two
// apart. The id ranges do not overlap, so the order of the tests does not change the result.
bool PaintPartnerSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    if (id >= 2819 && id <= 2829) {
        // Rank pictures 0..10: a medal darkening towards the higher ranks.
        const int32_t rank = id - 2819;
        // Red falls by 12 and green by 6 for each rank, from 0xFFE0A030 at rank 0 to 0xFF686430 at
        // rank 10. Both stay positive over this range; with many more ranks the red would drop
        // below zero and spill into the other channels.
        fill(row.x, row.y, row.width, row.height, 0xFF000000u | static_cast<uint32_t>(0xE0 - rank * 12) << 16 |
                                                      static_cast<uint32_t>(0xA0 - rank * 6) << 8 | 0x30u);
        PaintSpriteRim(fill, row, 0xFF3A2008);
        PaintSpriteLabel(fill, row, std::to_string(rank), 0xFFFFF8E0, 2);
        return true;
    }
    // A dark plate with a light rim and no label.
    if (id == 2830) {
        fill(row.x, row.y, row.width, row.height, 0xFF3A2A1A);
        PaintSpriteRim(fill, row, 0xFFB08040);
        return true;
    }
    if (id >= 2831 && id <= 2839) {
        // Two overlapping rectangles, one tall and one wide, leave the corners unpainted and so
        // give a rounded blob. The insets take 6 from the width and 8 from the height, so the row
        // must be larger than that. All nine ids look the same.
        fill(row.x + 3, row.y + 1, row.width - 6, row.height - 2, 0xFFFFD040);
        fill(row.x + 1, row.y + 4, row.width - 2, row.height - 8, 0xFFFFD040);
        return true;
    }
    if (id >= 1050 && id <= 1054) {
        // The five ids map straight to the states 0 to 4.
        PartnerSpriteButton(fill, row, id - 1050, "X");
        return true;
    }
    if (id >= 2765 && id <= 2770) {
        // Turns the order of the pictures into button states. Id 2769 is offset 4, remainder 1, so
        // it shows state 0 with the label "SET 2".
        static constexpr int32_t kTabStates[3] = {4, 0, 2};  // disabled, normal, selected
        PartnerSpriteButton(fill, row, kTabStates[(id - 2765) % 3], id < 2768 ? "SET 1" : "SET 2");
        return true;
    }
    if (id >= 2771 && id <= 2782) {
        static constexpr const char* kLabels[3] = {"REVERT", "DEFAULT", "SAVE"};
        // Twelve ids, three buttons of four states: the quotient picks the label and the remainder
        // the state. Id 2778 is offset 7, which gives "DEFAULT" in state 3 with the yellow rim.
        PartnerSpriteButton(fill, row, (id - 2771) % 4, kLabels[(id - 2771) / 4]);
        return true;
    }
    if (id >= 2783 && id <= 2786) {
        // Of the four pictures, 2784 alone is the switched-on one. The other three are grey "OFF"
        // pictures that differ in the rim: dark for 2783, light for 2785 and yellow for 2786.
        const bool on = id == 2784;
        fill(row.x, row.y, row.width, row.height, on ? 0xFFB02818 : 0xFF4A4A4A);
        PaintSpriteRim(fill, row, id == 2786 ? 0xFFFFE060 : (id == 2785 ? 0xFFD0D0D0 : 0xFF1A1A1A));
        PaintSpriteLabel(fill, row, on ? "ON" : "OFF", 0xFFF8F0D8);
        return true;
    }
    if (id == 2787) {
        for (int32_t y = 0; y < row.height; ++y) {  // a yellow triangle with a dark mark
            const int32_t half = (y * row.width / row.height) / 2;
            fill(row.x + row.width / 2 - half, row.y + y, std::max(2 * half, 1), 1, 0xFFFFD020);
        }
        fill(row.x + row.width / 2 - 1, row.y + 9, 3, 12, 0xFF3A2008);
        fill(row.x + row.width / 2 - 1, row.y + 24, 3, 3, 0xFF3A2008);
        return true;
    }
    if (id >= 2788 && id <= 2808) {
        // The simple AI types: four states each, the fifth type also disabled.
        static constexpr const char* kTypeLabels[5] = {"ATK", "GRD", "AID", "AWAY", "OWN"};
        // Id 2808 is the extra, disabled picture after twenty regular ones. Its offset 20 would
        // give type 5, past the end of the labels, so it is held at 4, and its remainder 0 would
        // look normal, so the next line sets state 4 outright.
        const int32_t type = std::min((id - 2788) / 4, 4);
        const int32_t state = id == 2808 ? 4 : (id - 2788) % 4;
        PartnerSpriteButton(fill, row, state, kTypeLabels[type]);
        // Paints a second, yellow rim over the dark one that PartnerSpriteButton has just drawn,
        // so this has to come after that call.
        if (state == 1) PaintSpriteRim(fill, row, 0xFFFFD040);
        return true;
    }
    if (id == 3325) {  // the simple AI window's caption icon: a small paw
        // Clears the whole icon to zero alpha first, so the space around the paw stays
        // transparent.
        fill(row.x, row.y, row.width, row.height, 0x00000000);
        fill(row.x + 4, row.y + 7, 8, 7, 0xFFE0A050);
        for (int32_t k = 0; k < 3; ++k) fill(row.x + 2 + 5 * k, row.y + 2, 3, 4, 0xFFE0A050);
        return true;
    }
    if (id >= 1229 && id <= 1231) {
        // Here the order is normal, selected, disabled, unlike the set tabs above, where the
        // disabled picture comes first.
        static constexpr int32_t kSkillTabStates[3] = {0, 2, 4};
        PartnerSpriteButton(fill, row, kSkillTabStates[id - 1229], "SKILL");
        return true;
    }
    if (id >= 3360 && id <= 3375) {
        static constexpr const char* kLabels[4] = {"CLOSE", "RESET", "SAVE", "TEST"};
        // Sixteen ids, four buttons of four states, split as for the buttons above: 3370 is offset
        // 10, which gives "SAVE" in state 2.
        PartnerSpriteButton(fill, row, (id - 3360) % 4, kLabels[(id - 3360) / 4]);
        return true;
    }
    return false;
}

}  // namespace tools
