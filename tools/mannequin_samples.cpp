/*
 * Builds the sample data for the mannequin manager, dress-up and option windows. The text, item,
 * face, hair and motion functions each return complete rows ending in a line break, the layout
 * function passes its windows to the common writer, and the sprite painter handles one row at a
 * time. No state is kept between calls. The item ids tie the data together: the face, hair and
 * motion rows begin with the id of the item they belong to, so an id has to be changed in both
 * places.
 */
#include "tools/mannequin_samples.h"

#include <string_view>
#include <utility>
#include <vector>

#include "tools/appearance_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

// Collects the rows in one string: fixed texts first, then numbered families whose keys are built
// in loops. A loop index becomes part of the key, so the order of the arrays below decides which
// name belongs to which number.
std::string MannequinSampleTexts() {
    std::string text = "# Mannequins.\r\n";
    // Writes one row as key, comma, quoted value and line break. Neither part is escaped, so a
    // value may hold commas but no double quote. The lambda appends to the local text by reference
    // and must not outlive this function.
    auto row = [&text](const std::string& key, const char* value) { text += key + ",\"" + value + "\"\r\n"; };
    row("GAME_MANNEQUINMNG_TITLE", "Mannequins");
    // The %d stays in the row as it is; nothing in this function fills it in.
    row("GAME_MANNEQUINMNG_NO", "Mannequin slots from No. %d: open a slot, place its figure or dress it.");
    row("GAME_MANNEQUINMNG_SLOT_CONFIRM", "Use a mannequin key to open this slot?");
    row("GAME_MANNEQUINMNG_SHOP_CONFIRM", "You hold no mannequin key. Visit the cash shop?");
    row("GAME_MANNEQUINMNG_SLOT_ERR0", "The mannequin slot is open.");
    // The minus sign is part of the key: results here are numbered 0 for success and -1 for
    // failure, and the number is appended directly to ERR.
    row("GAME_MANNEQUINMNG_SLOT_ERR-1", "The slot could not be opened.");
    row("GAME_MANNEQUIN_TITLE", "Dress the mannequin");
    row("GAME_MANNEQUIN_BASE", "Figure");
    row("GAME_MANNEQUIN_FACE", "Faces");
    row("GAME_MANNEQUIN_HAIR", "Hair styles");
    row("GAME_MANNEQUIN_TRANS", "Privileges");
    row("GAME_MANNEQUIN_SEX_TAG", "Sex");
    row("GAME_MANNEQUIN_RACE_TAG", "Race");
    row("GAME_MANNEQUIN_SCALE_TAG", "Size");
    row("GAME_MANNEQUIN_FACE_TAG0", "Face");
    row("GAME_MANNEQUIN_FACE_TAG1", "Eyes");
    row("GAME_MANNEQUIN_FACE_TAG2", "Expression");
    row("GAME_MANNEQUIN_HAIR_TAG0", "Hair");
    row("GAME_MANNEQUIN_HAIR_TAG1", "Variant");
    row("GAME_MANNEQUIN_HAIR_TAG2", "Colour");
    row("GAME_MANNEQUIN_HAIR_FEMALE", "(F)");
    row("GAME_MANNEQUIN_HAIR_MALE", "(M)");
    row("GAME_MANNEQUIN_NO_OPTION", "Plain");
    row("GAME_MANNEQUIN_SERIF_TAG", "Speech");
    row("GAME_MANNEQUIN_OK_CONFIRM", "Dress the mannequin like this?");
    row("GAME_MANNEQUIN_CANCEL_CONFIRM", "Drop your changes and close?");
    row("GAME_MANNEQUIN_RESET_CONFIRM", "Undo every change?");
    row("GAME_MANNEQUIN_SEND_ERR0", "The mannequin is dressed.");
    row("GAME_MANNEQUIN_SEND_ERR-1", "The mannequin could not be dressed.");
    row("GAME_MANNEQUIN_CANT_EQUIP", "This does not fit the mannequin.");
    row("GAME_MANNEQUIN_CANT_EQUIP_RENTAL", "Rented items cannot dress a mannequin.");
    row("GAME_MANNEQUIN_CANT_EQUIP_EVENT", "Event items cannot dress a mannequin.");
    row("GAME_MANNEQUIN_ONLY_MALE", "Male figures only");
    row("GAME_MANNEQUIN_ONLY_FEMALE", "Female figures only");
    row("GAME_MANNEQUINEX_TITLE", "Mannequin options");
    row("GAME_MANNEQUINEX_LEFT", "With your item");
    row("GAME_MANNEQUINEX_RIGHT", "Now registered");
    row("GAME_MANNEQUINEX_SEXWARNING", "Not for this figure's sex");
    row("GAME_MANNEQUINEX_WARNING", "The item is used up when the option is registered.");
    row("GAME_MANNEQUINEX_MOTION", "Pose");
    // Two gaps of the same kind can only be told apart by their order: first the item used, then
    // the option registered. A rewording has to keep that order.
    row("GAME_MANNEQUINEX_CONFIRM", "Use %s to register %s?");
    row("GAME_MANNEQUINEX_SAVE_ERR0", "The option is registered.");
    row("GAME_MANNEQUINEX_SAVE_ERR-1", "The option could not be registered.");
    row("GAME_CONTINUE_ERR_MAXITEM", "You would hold too many items.");
    row("GAME_SMSG_ITEM_EQUIPERR9", "The item is not appraised.");
    row("GAME_SMSG_ITEM_EQUIPERR12", "The item is broken.");
    // Gives GAME_CHARABASE_EYE_0 the round eyes and GAME_CHARABASE_EYE_1 the narrow ones.
    for (int i = 0; i < 2; ++i) row("GAME_CHARABASE_EYE_" + std::to_string(i), i == 0 ? "Round eyes" : "Narrow eyes");
    // These three arrays run in step with the loop below, and entry 0 is the choice of wearing
    // nothing. A further choice needs an entry in each array, a higher loop limit and a look at
    // the conditional texts in the same loop.
    static constexpr const char* kHead[3] = {"None", "Halo", "Star halo"};
    static constexpr const char* kFeather[3] = {"None", "Small wings", "Great wings"};
    static constexpr const char* kColour[3] = {"None", "White", "Gold"};
    for (int i = 0; i < 3; ++i) {
        row("GAME_ANG_PRIVILEGE_HEAD_" + std::to_string(i), kHead[i]);
        row("GAME_ANG_PRIVILEGE_FEATHER_" + std::to_string(i), kFeather[i]);
        row("GAME_ANG_PRIVILEGE_FEATHERCOLOR_" + std::to_string(i), kColour[i]);
        // The last branch takes every index above 1, so raising the loop limit alone would repeat
        // the spiked tail under a new key.
        row("GAME_DVL_PRIVILEGE_TAIL_" + std::to_string(i), i == 0 ? "None" : i == 1 ? "Thin tail" : "Spiked tail");
        row("GAME_DVL_PRIVILEGE_FEATHER_" + std::to_string(i), i == 0 ? "None" : i == 1 ? "Bat wings" : "Torn wings");
        row("GAME_DVL_PRIVILEGE_FEATHERCOLOR_" + std::to_string(i), i == 0 ? "None" : i == 1 ? "Black" : "Crimson");
    }
    // The first part completes the key. Numbers 70 to 72 appear twice, once with M and once with
    // F, so the two sexes can have different names for one number: 72M is Violet and 72F is Lilac.
    static constexpr std::pair<const char*, const char*> kHairColours[] = {
        {"50", "Chestnut"}, {"51", "Honey"}, {"52", "Ash"}, {"60", "Pearl"}, {"61", "Sky"}, {"62", "Rose gold"},
        {"70M", "Night"}, {"71M", "Ember"}, {"72M", "Violet"}, {"70F", "Night"}, {"71F", "Ember"}, {"72F", "Lilac"},
        {"80", "Steel"}, {"81", "Copper"}, {"82", "Jade"}};
    // The prefix is made a std::string so that + joins text instead of failing on two pointers.
    for (const auto& [n, name] : kHairColours) row(std::string("GAME_CHRMAKE_HAIRCL_") + n, name);
    // The built-in hair styles' names (the hair name index + 1).
    static constexpr const char* kMaleHairNames[9] = {"Short", "Spiky", "Swept back", "Crew cut", "Tied back",
                                                      "Shaggy",  "Side part", "Mohawk", "Curly"};
    // Must have as many names as the male list, because one loop reads both.
    static constexpr const char* kFemaleHairNames[9] = {"Bob", "Long", "Twin tails", "Ponytail", "Bun",
                                                        "Braids", "Wavy", "Pixie", "Side tail"};
    // The arrays count from 0 and the keys from 1: index 0 gives HAIR_M1 Short and HAIR_F1 Bob,
    // index 8 gives HAIR_M9 Curly and HAIR_F9 Side tail.
    for (int i = 0; i < 9; ++i) {
        row("GAME_CHRMAKE_HAIR_M" + std::to_string(i + 1), kMaleHairNames[i]);
        row("GAME_CHRMAKE_HAIR_F" + std::to_string(i + 1), kFemaleHairNames[i]);
    }
    return text;
}

// Hands over the three windows in one call. Coordinates are written out by hand, so a part that is
// moved or widened has to be checked against its neighbours. In the manager window each figure
// view is 150 wide and addx is 160; starting at x 10, five views end at 800, inside the 820 wide
// BASE.
void AppendMannequinSampleWindows(std::string& xml) {
    // In the dress-up window LINE0, LINE1 and LINE2 at x 320, 680 and 804 part the lists, the
    // figure, the buttons and the items. The SELECT rows lie 22 apart at y 200, 222 and 244;
    // SLIDER covers nearly the same area as STC_SELECT2, so the two would hide each other if shown
    // together. In the option window an addx of 190 puts a second 180 wide view at x 200 to 380,
    // left of the controls that begin at x 400.
    AppendSampleWindows(
        xml,
        {
            {"UI_MANNEQUINMNG_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 820}, {"cy", 330}}},
              {"TRYCHRTEX", {{"px", 10}, {"py", 30}, {"cx", 150}, {"cy", 220}, {"addx", 160}}},
              {"CAMZOOMINBTN", {{"px", 114}, {"py", 226}, {"cx", 20}, {"cy", 20}}},
              {"CAMZOOMOUTBTN", {{"px", 136}, {"py", 226}, {"cx", 20}, {"cy", 20}}},
              {"BTN_PLACE", {{"px", 14}, {"py", 258}, {"cx", 64}, {"cy", 20}}},
              {"BTN_SETTING", {{"px", 92}, {"py", 258}, {"cx", 64}, {"cy", 20}}},
              {"STC_TITLE", {{"px", 10}, {"py", 290}, {"cx", 600}, {"cy", 16}}}}},
            {"UI_MANNEQUIN_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 1020}, {"cy", 476}}},
              {"TRYCHRTEX", {{"px", 330}, {"py", 176}, {"cx", 340}, {"cy", 250}}},
              {"CAMZOOMINBTN", {{"px", 622}, {"py", 402}, {"cx", 20}, {"cy", 20}}},
              {"CAMZOOMOUTBTN", {{"px", 646}, {"py", 402}, {"cx", 20}, {"cy", 20}}},
              {"COMMENT", {{"px", 334}, {"py", 404}, {"cx", 96}, {"cy", 16}}},
              {"BTN_OK", {{"px", 850}, {"py", 440}, {"cx", 56}, {"cy", 16}}},
              {"BTN_CANCEL", {{"px", 920}, {"py", 440}, {"cx", 56}, {"cy", 16}}},
              {"TAB_TYPE", {{"px", 15}, {"py", 30}, {"cx", 184}, {"cy", 17}}},
              {"TAB_ITEM", {{"px", 812}, {"py", 30}, {"cx", 180}, {"cy", 17}}},
              {"TAG_ITEMNUM", {{"px", 690}, {"py", 350}, {"cx", 56}, {"cy", 16}}},
              {"STC_ITEMNUM", {{"px", 748}, {"py", 352}, {"cx", 56}, {"cy", 16}}},
              {"BTN_EX", {{"px", 690}, {"py", 380}, {"cx", 64}, {"cy", 20}}},
              {"BTN_RESET", {{"px", 760}, {"py", 380}, {"cx", 40}, {"cy", 18}}},
              {"STC_CATEGORY", {{"px", 15}, {"py", 50}, {"cx", 200}, {"cy", 16}}},
              {"LIST0", {{"px", 15}, {"py", 70}, {"cx", 270}, {"cy", 120}}},
              {"BAR0", {{"px", 287}, {"py", 70}, {"cx", 16}, {"cy", 120}}},
              {"BAR1", {{"px", 305}, {"py", 70}, {"cx", 14}, {"cy", 124}}},
              {"SLIDER", {{"px", 110}, {"py", 246}, {"cx", 150}, {"cy", 14}}},
              {"STC_SCALE_NUM", {{"px", 264}, {"py", 244}, {"cx", 40}, {"cy", 16}}},
              {"TAG_SERIF", {{"px", 15}, {"py", 272}, {"cx", 100}, {"cy", 16}}},
              {"STC_SERIF", {{"px", 15}, {"py", 290}, {"cx", 290}, {"cy", 64}}},
              {"TAG_SELECT0", {{"px", 15}, {"py", 200}, {"cx", 70}, {"cy", 16}}},
              {"BTN_SELECT0_L", {{"px", 90}, {"py", 200}, {"cx", 16}, {"cy", 16}}},
              {"STC_SELECT0", {{"px", 110}, {"py", 200}, {"cx", 150}, {"cy", 16}}},
              {"BTN_SELECT0_R", {{"px", 264}, {"py", 200}, {"cx", 16}, {"cy", 16}}},
              {"TAG_SELECT1", {{"px", 15}, {"py", 222}, {"cx", 70}, {"cy", 16}}},
              {"BTN_SELECT1_L", {{"px", 90}, {"py", 222}, {"cx", 16}, {"cy", 16}}},
              {"STC_SELECT1", {{"px", 110}, {"py", 222}, {"cx", 150}, {"cy", 16}}},
              {"BTN_SELECT1_R", {{"px", 264}, {"py", 222}, {"cx", 16}, {"cy", 16}}},
              {"TAG_SELECT2", {{"px", 15}, {"py", 244}, {"cx", 70}, {"cy", 16}}},
              {"BTN_SELECT2_L", {{"px", 90}, {"py", 244}, {"cx", 16}, {"cy", 16}}},
              {"STC_SELECT2", {{"px", 110}, {"py", 244}, {"cx", 150}, {"cy", 16}}},
              {"BTN_SELECT2_R", {{"px", 264}, {"py", 244}, {"cx", 16}, {"cy", 16}}},
              {"ITEMLIST", {{"px", 812}, {"py", 52}, {"cx", 180}, {"cy", 360}}},
              {"BAR2", {{"px", 994}, {"py", 52}, {"cx", 16}, {"cy", 360}}},
              {"TAG_SELECT", {{"px", 330}, {"py", 30}, {"cx", 84}, {"cy", 14}, {"addy", 16}}},
              {"STC_SELECT", {{"px", 418}, {"py", 30}, {"cx", 250}, {"cy", 14}}},
              {"LINE0", {{"px", 320}, {"py", 30}, {"cx", 4}, {"cy", 400}}},
              {"LINE1", {{"px", 680}, {"py", 30}, {"cx", 4}, {"cy", 400}}},
              {"LINE2", {{"px", 804}, {"py", 30}, {"cx", 4}, {"cy", 400}}},
              {"LINE3", {{"px", 15}, {"py", 194}, {"cx", 300}, {"cy", 2}}},
              {"LINE4", {{"px", 15}, {"py", 266}, {"cx", 300}, {"cy", 2}}},
              {"LINE5", {{"px", 690}, {"py", 340}, {"cx", 110}, {"cy", 2}}}}},
            {"UI_MANNEQUINEX_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 780}, {"cy", 330}}},
              {"TRYCHRTEX", {{"px", 10}, {"py", 50}, {"cx", 180}, {"cy", 230}, {"addx", 190}}},
              {"CAMZOOMINBTN", {{"px", 146}, {"py", 256}, {"cx", 20}, {"cy", 20}}},
              {"CAMZOOMOUTBTN", {{"px", 168}, {"py", 256}, {"cx", 20}, {"cy", 20}}},
              {"STC_TITLE", {{"px", 10}, {"py", 30}, {"cx", 180}, {"cy", 16}}},
              {"STC_SEX", {{"px", 10}, {"py", 286}, {"cx", 180}, {"cy", 16}}},
              {"TAB_TYPE", {{"px", 400}, {"py", 30}, {"cx", 244}, {"cy", 17}}},
              {"LIST0", {{"px", 400}, {"py", 52}, {"cx", 170}, {"cy", 96}, {"addx", 190}}},
              {"BAR0", {{"px", 572}, {"py", 52}, {"cx", 16}, {"cy", 96}}},
              {"TAG_SELECT", {{"px", 400}, {"py", 160}, {"cx", 70}, {"cy", 16}, {"addy", 22}}},
              {"BTN_SELECT_L", {{"px", 474}, {"py", 160}, {"cx", 16}, {"cy", 16}}},
              {"STC_SELECT", {{"px", 494}, {"py", 160}, {"cx", 170}, {"cy", 16}}},
              {"BTN_SELECT_R", {{"px", 668}, {"py", 160}, {"cx", 16}, {"cy", 16}}},
              {"BTN_OK", {{"px", 560}, {"py", 296}, {"cx", 56}, {"cy", 16}}},
              {"BTN_CANCEL", {{"px", 630}, {"py", 296}, {"cx", 56}, {"cy", 16}}},
              {"STC_WARNING", {{"px", 400}, {"py", 236}, {"cx", 370}, {"cy", 40}}}}},
        });
}

// Tries the four button runs, then the tabs. It returns true as soon as one has painted the row,
// and false without filling anything for other ids.
bool PaintMannequinSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    // Paints one of five button states. The caller must have checked that the id lies in first to
    // first + 4, because the offset is used as an array index without a further test.
    const auto button = [&](int32_t first, std::string_view text, uint32_t base) {
        const int32_t state = id - first;  // normal, pressed, hover, focus, disabled
        // Pressed and hover shift each of the three lower colour bytes by a fixed amount. This
        // works only while no byte borrows or carries, so a base needs bytes from 0x20 to 0xE7, as
        // the four below have. For id 3947 the state is 2 and 0xFF3A4A7A becomes 0xFF526292.
        // Disabled uses one grey for all buttons.
        const uint32_t shade[5] = {base, base - 0x00202020, base + 0x00181818, base, 0xFF585048};
        fill(row.x, row.y, row.width, row.height, shade[state]);
        // Focus has the same body as normal, so the yellow rim is what sets it apart.
        AppearanceRim(fill, row, state == 3 ? 0xFFFFE060 : state == 4 ? 0xFF808078 : 0xFFE8D0A0);
        PaintSpriteLabel(fill, row, text, state == 4 ? 0xFFA8A098 : 0xFFFFF4E0);
        // Always true, which lets the checks below return the call itself.
        return true;
    };
    // The range has to match the first id passed on; it is what keeps the state within 0 to 4.
    if (id >= 3935 && id <= 3939) return button(3935, "PLACE", 0xFF3A6A3A);
    if (id >= 3940 && id <= 3944) return button(3940, "OPEN", 0xFF6A4A2A);
    if (id >= 3945 && id <= 3949) return button(3945, "DRESS", 0xFF3A4A7A);
    if (id >= 3950 && id <= 3954) return button(3950, "OPTIONS", 0xFF5A3A6A);
    if (id >= 3955 && id <= 3962) {  // tabs: base, privileges, motion, emotion (normal, selected)
        static constexpr std::string_view kTabs[4] = {"BODY", "PRIVILEGE", "POSE", "EMOTION"};
        // Each tab owns two ids, the second one being selected: 3958 has offset 3, which is odd,
        // so it is the selected picture of tab 1, PRIVILEGE.
        const bool selected = (id - 3955) % 2 == 1;
        fill(row.x, row.y, row.width, row.height, selected ? 0xFF8A6A3A : 0xFF4A321A);
        AppearanceRim(fill, row, 0xFFE8D0A0);
        // Halving the offset gives the tab; offsets 0 to 7 map to the four entries 0 to 3.
        PaintSpriteLabel(fill, row, kTabs[(id - 3955) / 2], 0xFFFFF4E0);
        return true;
    }
    return false;
}

// Wearable pieces come first, then the books, the dye and the lessons, and the slot key last.
// Items 6820, 6821 and 6823 have matching rows in the face, hair and motion functions below. The
// dye passes one extra cell, column 20 with 60, the same number as in the key of the hair colour
// Pearl.
std::string MannequinSampleItemRows() {
    return LookGoodRow("6810", "Linen blouse", "ARMOR_UPPER") + LookGoodRow("6811", "Pleated skirt", "ARMOR_LOWER") +
           LookGoodRow("6812", "Feather cap", "HELM") + LookGoodRow("6813", "Ball gown", "ONEPIECE") +
           LookGoodRow("6814", "Garden boots", "BOOTS") + LookGoodRow("6815", "Oak staff", "STAFF") +
           LookGoodRow("6820", "Gentle face book", "FACECHANGE") + LookGoodRow("6821", "Wave hair book", "USE") +
           LookGoodRow("6822", "Pearl dye", "USE", {{20, "60"}}) + LookGoodRow("6823", "Salute lesson", "USE") +
           LookGoodRow("6824", "Smile lesson", "EXEMOTION") +
           // The slot key: its id is the client's own.
           LookGoodRow("16023000", "Mannequin key", "USE");
}

// One book gives two faces: both rows begin with 6820 and differ in the second and fourth fields.
std::string MannequinSampleFaceRows() { return "6820,106,13,0,Gentle face\r\n6820,107,13,1,Gentle face\r\n"; }

// Two rows for the wave book 6821, one per style. The commas at the end stand for empty fields and
// keep the number of columns the same.
std::string MannequinSampleHairRows() { return "6821,2,6,0,10,Wave,Soft,,\r\n6821,1,6,1,12,Wave,Ribbon,,\r\n"; }

// Belongs to the salute lesson, 6823. The final comma leaves an empty last field.
std::string MannequinSampleMotionRows() { return "6823,301,204,Salute,0,/salute,/salute,0,\r\n"; }

}  // namespace tools
