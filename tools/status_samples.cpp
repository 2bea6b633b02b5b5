/*
 * Builds sample data for the character windows: window layouts, a text table, item table rows,
 * painted sprites and icon pictures. The text and row builders return CRLF-ended CSV, the layout
 * function appends to the caller's document, and the sprite painter draws into a sprite's box by
 * numeric id. One constant item table feeds both the item rows and the item icons, so the two
 * agree by construction. Nothing here changes shared state, so the functions can be called in any
 * order.
 */
#include "tools/status_samples.h"

#include <algorithm>
#include <span>
#include <utility>

#include "tools/hud_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// The two archives that AddStatusSampleRecords fills; for any other id it adds nothing.
constexpr ArchiveId kStatusItemIconArchive = 2;
constexpr ArchiveId kStatusSkillIconArchive = 4;
// The width of an item row. Each column index used below has to stay under it, the highest being
// the description's 175.
constexpr int kItemColumns = 180;

// id, name, kind, icon colour.
struct StatusSampleItem {
    // Kept as text because it is written straight into the row and also forms the start of the
    // icon's record name.
    const char* id;
    const char* name;
    // Goes into the row as it stands. StatusSampleItemRows also compares it with POTION to decide
    // whether the item gets the tonic's description.
    const char* kind;
    // Used only for the icon picture; it never reaches the item row.
    uint32_t argb;
};
// An entry added here gets both a table row and an icon with no further change. Ids must stay
// unique, since two equal ids would give two rows with one key and two icons with one record name.
// Names must hold no comma, because the rows are joined without quotes.
constexpr StatusSampleItem kItems[] = {
    // The realm's worn coat, boots and shield (the item samples own 5301-5303).
    {"7880", "Traveller's coat", "ARMOR_UPPER", 0xFF3C6E9A},
    {"7881", "Road boots", "SHOES", 0xFF6A4A2A},
    {"7882", "Round shield", "SHIELD", 0xFF8C8C9C},
    {"5304", "Silver pendant", "ACCESORY_NECK", 0xFFD8D8E8},
    {"5305", "Canvas pack", "BACKPACK", 0xFF9A8A50},
    {"5306", "Iron helm", "HELM", 0xFF707880},
    {"5307", "Wool trousers", "ARMOR_LOWER", 0xFF4A5A3A},
    {"5308", "Hunter's tonic", "POTION", 0xFFC05A20},
    {"5309", "Drake saddle", "RIDE_PARTNER", 0xFF6A8A5A},
    // The possession catalogue's offers (the realm's other characters).
    {"6651", "Ember longsword", "SWORD", 0xFFC04828},
    {"6652", "Tideguard shield", "SHIELD", 0xFF2878C0},
    {"6653", "Owl-feather cap", "HELM", 0xFFB09060},
    {"6654", "Moonlit robe", "ARMOR_UPPER", 0xFF5848A0},
    {"6655", "Windstep boots", "SHOES", 0xFF48A070},
    {"6656", "Thorn pendant", "ACCESORY_NECK", 0xFF70A030},
    {"6657", "Ashwood staff", "SWORD", 0xFF8A6A40},
    // The motion preview's motion set: the festival dances it teaches.
    {"6780", "Festival dance book", "USE", 0xFFD0A040},
    // The item details' possess and try-on buttons: a partner that
    // possesses equipment (partner 2) and a hair dye.
    {"6781", "Sable owl", "PARTNER", 0xFF584838},
    {"6782", "Dusk hair dye", "USE", 0xFF9040A0},
};
// Columns that only some items fill: the dye and partner numbers of one item each, and the
// description. They are counted from 0, like the literal indexes in StatusSampleItemRows.
constexpr int kItemDyeColumn = 20;
constexpr int kItemPartnerColumn = 168;
constexpr int kItemDescriptionColumn = 175;

}  // namespace

// Appends one layout per window to the xml text and leaves what is already there. Each entry names
// a window, then its parts, then each part's attributes as name and number pairs. Attributes such
// as addy, addx, demX or winrightfromscrright stand only where a part needs them, so the parts do
// not all carry the same set.
void AppendStatusSampleWindows(std::string& xml) {
    // Repeated parts must fit above what follows them. In the possession catalogue, five icons
    // from 74 in steps of 38 end at 74 + 4 * 38 + 32 = 258, above the line at 266. In the dual job
    // window, seven rows from 82 end at 82 + 6 * 38 + 36 = 346, above the line at 350, and ten
    // chosen skills from 8 in steps of 28 end at 8 + 9 * 28 + 26 = 286 of the 300 pixels. The
    // gauge segments advance by 21, so the tenth starts at 12 + 9 * 21 = 201.
    AppendSampleWindows(
        xml,
        {
            // The compact window holds the place icons (the base height less
            // 38); the extended style adds 210 pixels on the left for the
            // preview and 80 below for the element rows and buttons.
            {"UI_EQUIP",
             {{"BASE", {{"px", 600}, {"py", 120}, {"cx", 150}, {"cy", 340}, {"winrightfromscrright", 70}}},
              {"BTN_EMOTION", {{"px", 312}, {"py", 282}, {"cx", 40}, {"cy", 20}}},
              {"BTN_SIGN", {{"px", 312}, {"py", 306}, {"cx", 40}, {"cy", 20}}},
              {"BTN_LOOKCHANGE", {{"px", 312}, {"py", 330}, {"cx", 40}, {"cy", 20}}},
              {"BTN_TRANS", {{"px", 270}, {"py", 354}, {"cx", 40}, {"cy", 20}}},
              {"BTN_ANOTHERTALEWIND", {{"px", 312}, {"py", 354}, {"cx", 40}, {"cy", 20}}},
              {"EQRESETBTN", {{"px", 14}, {"py", 252}, {"cx", 20}, {"cy", 20}}},
              {"MOTIONCHGBTN", {{"px", 38}, {"py", 252}, {"cx", 20}, {"cy", 20}}},
              {"CAMZOOMINBTN", {{"px", 162}, {"py", 252}, {"cx", 20}, {"cy", 20}}},
              {"CAMZOOMOUTBTN", {{"px", 186}, {"py", 252}, {"cx", 20}, {"cy", 20}}},
              {"COMMENT", {{"px", 62}, {"py", 254}, {"cx", 96}, {"cy", 16}}},
              {"ELEM_TAG", {{"px", 10}, {"py", 282}, {"cx", 120}, {"cy", 16}}},
              {"OFFENSEDEFENSE", {{"px", 6}, {"py", 318}, {"cx", 52}, {"cy", 16}}},
              {"ELEMENT_GRP", {{"px", 66}, {"py", 298}, {"cx", 16}, {"cy", 16}}},
              {"WEAPON_STR", {{"px", 58}, {"py", 318}, {"cx", 32}, {"cy", 16}}},
              {"SHIELD_STR", {{"px", 58}, {"py", 338}, {"cx", 32}, {"cy", 16}}}}},
            // Another character's equipment: the places of the equipment
            // window, 35 pixels further right; wider for a DEM player.
            {"UI_CHARAEQUIPINFO_WND", {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 200}, {"cy", 300}, {"demX", 260}}}}},
            // The information plates stack down from their base point; the
            // boss gauge is a background with ten segments.
            {"UI_CHARAINFOWND", {{"BASEPOINT", {{"px", 8}, {"py", 200}, {"cx", 144}, {"cy", 48}}}}},
            {"UI_CHARAINFO_WND_EX",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 236}, {"cy", 34}}},
              {"GAUGEBG", {{"px", 8}, {"py", 7}, {"cx", 220}, {"cy", 20}}},
              {"GAUGE0", {{"px", 12}, {"py", 10}, {"cx", 20}, {"cy", 14}}},
              {"GAUGE1", {{"px", 33}, {"py", 10}, {"cx", 20}, {"cy", 14}}},
              {"GAUGE2", {{"px", 54}, {"py", 10}, {"cx", 20}, {"cy", 14}}},
              {"GAUGE3", {{"px", 75}, {"py", 10}, {"cx", 20}, {"cy", 14}}},
              {"GAUGE4", {{"px", 96}, {"py", 10}, {"cx", 20}, {"cy", 14}}},
              {"GAUGE5", {{"px", 117}, {"py", 10}, {"cx", 20}, {"cy", 14}}},
              {"GAUGE6", {{"px", 138}, {"py", 10}, {"cx", 20}, {"cy", 14}}},
              {"GAUGE7", {{"px", 159}, {"py", 10}, {"cx", 20}, {"cy", 14}}},
              {"GAUGE8", {{"px", 180}, {"py", 10}, {"cx", 20}, {"cy", 14}}},
              {"GAUGE9", {{"px", 201}, {"py", 10}, {"cx", 20}, {"cy", 14}}}}},
            // The element window: two rows of seven values under the marks.
            {"UI_ELEMENT",
             {{"BASE", {{"px", 380}, {"py", 120}, {"cx", 310}, {"cy", 110}}},
              {"OFFENSEDEFENSE", {{"px", 8}, {"py", 62}, {"cx", 52}, {"cy", 16}}},
              {"ELEMENT_GRP", {{"px", 68}, {"py", 36}, {"cx", 16}, {"cy", 16}}},
              {"WEAPON_STR", {{"px", 60}, {"py", 62}, {"cx", 32}, {"cy", 16}}},
              {"SHIELD_STR", {{"px", 60}, {"py", 82}, {"cx", 32}, {"cy", 16}}}}},
            // The bonus strip, right of the battle status strip (304, 52, 142 wide),
            // clear of the new-mail and gift icons (230 and 264, 75) and of the
            // daily stamp card.
            {"UI_UPITEMSTATEWND", {{"BASE", {{"px", 452}, {"py", 52}, {"cx", 60}, {"cy", 40}}}}},
            // The element summary: its place measured from the screen's
            // bottom-right corner, expanded and folded to the change button;
            // left of the tool bar's column (60 from the right edge), whose
            // buttons it would cover.
            {"UI_ATTRIBUTE_WND",
             {{"BASE", {{"px", 214}, {"py", 250}, {"cx", 140}, {"cy", 110}}},
              {"BASE_MIN", {{"px", 98}, {"py", 174}, {"cx", 24}, {"cy", 24}}},
              {"BTN_DETAIL", {{"px", 6}, {"py", 6}, {"cx", 24}, {"cy", 24}}},
              {"BTN_CHANGE", {{"px", 110}, {"py", 80}, {"cx", 24}, {"cy", 24}}}}},
            // The status sheet: the statistics on the left (short form), the
            // derived values beside them (long form); the dual-job list below
            // the sheet's dual-job button.
            {"UI_STATUS",
             {{"BASE", {{"px", 5}, {"py", 154}, {"cx", 400}, {"cy", 280}}},
              {"BASEDEM", {{"px", 5}, {"py", 154}, {"cx", 400}, {"cy", 280}}},
              {"BASE_SHORT", {{"px", 0}, {"py", 0}, {"cx", 200}, {"cy", 280}}},
              {"BASE_LONG", {{"px", 0}, {"py", 0}, {"cx", 400}, {"cy", 280}}}}},
            // The job switch: the two job boxes above, nine skill rows
            // with their scroll bar below.
            {"UI_JOBSWITCH", {{"BASE", {{"px", 300}, {"py", 120}, {"cx", 300}, {"cy", 420}}}}},
            // The possession catalogue: the map's name, the place with its
            // menu button, five rows 38 pixels apart (icon, item, owner),
            // the line and the page buttons below; its right edge 20 pixels
            // from the screen's.
            {"UI_TRANSCATALOGWND",
             {{"BASE", {{"px", 0}, {"py", 140}, {"cx", 280}, {"cy", 300}, {"winrightfromscrright", 20}}},
              {"NAME", {{"px", 14}, {"py", 30}, {"cx", 200}, {"cy", 16}}},
              {"DROP_STR", {{"px", 14}, {"py", 48}, {"cx", 150}, {"cy", 16}}},
              {"DROP_BTN", {{"px", 168}, {"py", 48}, {"cx", 18}, {"cy", 18}}},
              {"ICON", {{"px", 14}, {"py", 74}, {"cx", 32}, {"cy", 32}, {"addy", 38}}},
              {"OBJ_NAME", {{"px", 56}, {"py", 80}, {"cx", 200}, {"cy", 16}}},
              {"OBJ_DETAIL", {{"px", 56}, {"py", 96}, {"cx", 200}, {"cy", 16}}},
              {"SELECT_BOX", {{"px", 10}, {"py", 72}, {"cx", 260}, {"cy", 36}}},
              {"LINE", {{"px", 8}, {"py", 266}, {"cx", 264}, {"cy", 2}}},
              {"BTN_LL", {{"px", 56}, {"py", 274}, {"cx", 20}, {"cy", 16}}},
              {"BTN_L", {{"px", 78}, {"py", 274}, {"cx", 16}, {"cy", 16}}},
              {"PAGE", {{"px", 100}, {"py", 274}, {"cx", 30}, {"cy", 16}}},
              {"SLASH", {{"px", 132}, {"py", 274}, {"cx", 12}, {"cy", 16}}},
              {"MAXPAGE", {{"px", 146}, {"py", 274}, {"cx", 30}, {"cy", 16}}},
              {"BTN_R", {{"px", 182}, {"py", 274}, {"cx", 16}, {"cy", 16}}},
              {"BTN_RR", {{"px", 200}, {"py", 274}, {"cx", 20}, {"cy", 16}}}}},
            // The possession status: twelve labelled values 20 pixels apart,
            // the line, the note and the update button.
            {"UI_TRANSSTATUSWND",
             {{"BASE", {{"px", 420}, {"py", 140}, {"cx", 240}, {"cy", 330}}},
              {"STC_PARAM", {{"px", 14}, {"py", 30}, {"cx", 130}, {"cy", 16}, {"addy", 20}}},
              {"STC_NUM", {{"px", 150}, {"py", 30}, {"cx", 80}, {"cy", 16}}},
              {"LINE", {{"px", 8}, {"py", 272}, {"cx", 224}, {"cy", 2}}},
              {"STC_INFO", {{"px", 14}, {"py", 280}, {"cx", 150}, {"cy", 40}}},
              {"BTN_UPDATE", {{"px", 172}, {"py", 296}, {"cx", 56}, {"cy", 20}}}}},
            // The transmigration view: the preview on the left with its
            // buttons below, the privilege rows on the right (a human's
            // level row takes the third row's place), OK and Cancel under
            // the line; the add window's experience, notes and list.
            {"UI_TRANSMIGRATIONVIEWWND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 420}, {"cy", 370}}},
              {"BASE2", {{"px", 0}, {"py", 0}, {"cx", 420}, {"cy", 370}}},
              {"TRYCHRTEX", {{"px", 10}, {"py", 28}, {"cx", 200}, {"cy", 240}}},
              {"MOTIONCHGBTN", {{"px", 14}, {"py", 274}, {"cx", 20}, {"cy", 20}}},
              {"COMMENT", {{"px", 38}, {"py", 276}, {"cx", 96}, {"cy", 16}}},
              {"CAMZOOMINBTN", {{"px", 140}, {"py", 274}, {"cx", 20}, {"cy", 20}}},
              {"CAMZOOMOUTBTN", {{"px", 164}, {"py", 274}, {"cx", 20}, {"cy", 20}}},
              {"PRIVILEGE1", {{"px", 222}, {"py", 36}, {"cx", 180}, {"cy", 16}}},
              {"PRIVILEGETEXT1", {{"px", 244}, {"py", 56}, {"cx", 128}, {"cy", 16}}},
              {"PRIVILEGECHG_BTN_1_L", {{"px", 222}, {"py", 56}, {"cx", 16}, {"cy", 16}}},
              {"PRIVILEGECHG_BTN_1_R", {{"px", 380}, {"py", 56}, {"cx", 16}, {"cy", 16}}},
              {"PRIVILEGE2", {{"px", 222}, {"py", 84}, {"cx", 180}, {"cy", 16}}},
              {"PRIVILEGETEXT2", {{"px", 244}, {"py", 104}, {"cx", 128}, {"cy", 16}}},
              {"PRIVILEGECHG_BTN_2_L", {{"px", 222}, {"py", 104}, {"cx", 16}, {"cy", 16}}},
              {"PRIVILEGECHG_BTN_2_R", {{"px", 380}, {"py", 104}, {"cx", 16}, {"cy", 16}}},
              {"PRIVILEGE3", {{"px", 222}, {"py", 132}, {"cx", 180}, {"cy", 16}}},
              {"PRIVILEGETEXT3", {{"px", 244}, {"py", 152}, {"cx", 128}, {"cy", 16}}},
              {"PRIVILEGECHG_BTN_3_L", {{"px", 222}, {"py", 152}, {"cx", 16}, {"cy", 16}}},
              {"PRIVILEGECHG_BTN_3_R", {{"px", 380}, {"py", 152}, {"cx", 16}, {"cy", 16}}},
              {"PRIVILEGE4", {{"px", 222}, {"py", 180}, {"cx", 180}, {"cy", 16}}},
              {"PRIVILEGETEXT4", {{"px", 244}, {"py", 200}, {"cx", 128}, {"cy", 16}}},
              {"PRIVILEGECHG_BTN_4_L", {{"px", 222}, {"py", 200}, {"cx", 16}, {"cy", 16}}},
              {"PRIVILEGECHG_BTN_4_R", {{"px", 380}, {"py", 200}, {"cx", 16}, {"cy", 16}}},
              {"PRIVILEGE4_2", {{"px", 222}, {"py", 132}, {"cx", 180}, {"cy", 16}}},
              {"PRIVILEGETEXT4_2", {{"px", 244}, {"py", 152}, {"cx", 128}, {"cy", 16}}},
              {"PRIVILEGECHG_BTN_4_L_2", {{"px", 222}, {"py", 152}, {"cx", 16}, {"cy", 16}}},
              {"PRIVILEGECHG_BTN_4_R_2", {{"px", 380}, {"py", 152}, {"cx", 16}, {"cy", 16}}},
              {"ITEM_BTN", {{"px", 222}, {"py", 236}, {"cx", 56}, {"cy", 20}}},
              {"PRIVILEGE_BTN", {{"px", 286}, {"py", 236}, {"cx", 56}, {"cy", 20}}},
              {"HLINE", {{"px", 10}, {"py", 328}, {"cx", 400}, {"cy", 2}}},
              {"OK_BTN", {{"px", 270}, {"py", 338}, {"cx", 64}, {"cy", 20}}},
              {"CANCEL_BTN", {{"px", 342}, {"py", 338}, {"cx", 64}, {"cy", 20}}}}},
            {"UI_TRANSMIGRATIONADDWND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 300}, {"cy", 300}}},
              {"STC_NOW", {{"px", 14}, {"py", 30}, {"cx", 130}, {"cy", 16}}},
              {"STC_NOWEXP", {{"px", 150}, {"py", 30}, {"cx", 130}, {"cy", 16}}},
              {"STC_NEXT", {{"px", 14}, {"py", 52}, {"cx", 130}, {"cy", 16}}},
              {"STC_NEXTEXP", {{"px", 150}, {"py", 52}, {"cx", 130}, {"cy", 16}}},
              {"STC_LOW", {{"px", 14}, {"py", 74}, {"cx", 270}, {"cy", 16}}},
              {"STC_WARNING", {{"px", 14}, {"py", 96}, {"cx", 270}, {"cy", 30}}},
              {"STC_LIST", {{"px", 14}, {"py", 130}, {"cx", 270}, {"cy", 16}}},
              {"LIST", {{"px", 14}, {"py", 150}, {"cx", 272}, {"cy", 100}}},
              {"OK_BTN", {{"px", 150}, {"py", 266}, {"cx", 64}, {"cy", 20}}},
              {"CANCEL_BTN", {{"px", 222}, {"py", 266}, {"cx", 64}, {"cy", 20}}}}},
            // The motion preview: the motion's name between the step
            // buttons, the preview below, its buttons under it, the loop and
            // learned notes, and OK and Cancel under the line (Cancel alone
            // in the middle while it only previews).
            {"UI_MOTIONTRY",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 320}, {"cy", 384}}},
              {"STC_TAG", {{"px", 14}, {"py", 30}, {"cx", 76}, {"cy", 16}}},
              {"BTN_L", {{"px", 94}, {"py", 30}, {"cx", 16}, {"cy", 16}}},
              {"STC_NAME", {{"px", 116}, {"py", 30}, {"cx", 166}, {"cy", 16}}},
              {"BTN_R", {{"px", 288}, {"py", 30}, {"cx", 16}, {"cy", 16}}},
              {"TRYCHRTEX", {{"px", 14}, {"py", 54}, {"cx", 292}, {"cy", 218}}},
              {"MOTIONCHGBTN", {{"px", 18}, {"py", 278}, {"cx", 20}, {"cy", 20}}},
              {"EQRESETBTN", {{"px", 42}, {"py", 278}, {"cx", 20}, {"cy", 20}}},
              {"COMMENT", {{"px", 68}, {"py", 280}, {"cx", 96}, {"cy", 16}}},
              {"CAMZOOMINBTN", {{"px", 258}, {"py", 278}, {"cx", 20}, {"cy", 20}}},
              {"CAMZOOMOUTBTN", {{"px", 282}, {"py", 278}, {"cx", 20}, {"cy", 20}}},
              {"STC_LOOP", {{"px", 14}, {"py", 304}, {"cx", 292}, {"cy", 16}}},
              {"STC_LEARN", {{"px", 14}, {"py", 322}, {"cx", 292}, {"cy", 16}}},
              {"HLINE", {{"px", 10}, {"py", 344}, {"cx", 300}, {"cy", 2}}},
              {"OKBTN", {{"px", 178}, {"py", 354}, {"cx", 56}, {"cy", 20}}},
              {"CANCELBTN", {{"px", 244}, {"py", 356}, {"cx", 56}, {"cy", 16}}},
              {"CANCELBTN2", {{"px", 132}, {"py", 356}, {"cx", 56}, {"cy", 16}}}}},
            {"UI_STATUS_DUAL",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 240}, {"cy", 120}}},
              {"STR_TYPE", {{"px", 10}, {"py", 24}, {"cx", 150}, {"cy", 14}, {"addy", 16}}},
              {"STR_LV", {{"px", 164}, {"py", 24}, {"cx", 66}, {"cy", 14}}}}},
            // The dual job window: the job list and its information above,
            // or the skill tabs' seven rows with the chosen skills below.
            {"UI_DUALJOB_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 300}, {"cy", 440}}},
              {"LINE1", {{"px", 1}, {"py", 59}, {"cx", 298}, {"cy", 2}}},
              {"LINE2", {{"px", 1}, {"py", 402}, {"cx", 298}, {"cy", 2}}},
              {"TYPE_LIST", {{"px", 12}, {"py", 68}, {"cx", 276}, {"cy", 110}}},
              {"TYPE_INFO_FRAME", {{"px", 8}, {"py", 190}, {"cx", 284}, {"cy", 200}}},
              {"TYPE_INFO_NAME", {{"px", 16}, {"py", 198}, {"cx", 268}, {"cy", 16}}},
              {"TYPE_INFO_JOBLV", {{"px", 16}, {"py", 216}, {"cx", 268}, {"cy", 16}}},
              {"TYPE_INFO_STC", {{"px", 16}, {"py", 238}, {"cx", 268}, {"cy", 140}}},
              {"STC_LIST_TXTBTN0", {{"px", 8}, {"py", 62}, {"cx", 150}, {"cy", 16}}},
              {"STC_LIST_TXTBTN1", {{"px", 160}, {"py", 62}, {"cx", 50}, {"cy", 16}}},
              {"STC_LIST_TXTBTN2", {{"px", 212}, {"py", 62}, {"cx", 64}, {"cy", 16}}},
              {"SKILL_LIST", {{"px", 8}, {"py", 82}, {"cx", 268}, {"cy", 36}, {"addy", 38}}},
              {"CONT_NAME", {{"px", 40}, {"py", 1}, {"cx", 118}, {"cy", 16}}},
              {"CONT_NOWLV", {{"px", 160}, {"py", 1}, {"cx", 20}, {"cy", 16}}},
              {"CONT_SLASH", {{"px", 178}, {"py", 1}, {"cx", 10}, {"cy", 16}}},
              {"CONT_MAXLV", {{"px", 186}, {"py", 1}, {"cx", 20}, {"cy", 16}}},
              {"CONT_NEXT", {{"px", 40}, {"py", 19}, {"cx", 230}, {"cy", 16}}},
              {"LIST_BAR", {{"px", 280}, {"py", 80}, {"cx", 16}, {"cy", 266}}},
              {"LIST_LINE", {{"px", 1}, {"py", 350}, {"cx", 298}, {"cy", 2}}},
              {"STC_SELECT", {{"px", 8}, {"py", 354}, {"cx", 280}, {"cy", 16}}},
              {"SELECT_SKILL", {{"px", 8}, {"py", 372}, {"cx", 26}, {"cy", 26}, {"addx", 28}}},
              {"BTN_OK", {{"px", 150}, {"py", 410}, {"cx", 64}, {"cy", 22}}},
              {"BTN_CANCEL", {{"px", 222}, {"py", 410}, {"cx", 64}, {"cy", 22}}}}},
        });
}

// Builds the whole table in one string, a comment line first and then one row per text. Texts with
// numbered keys come from arrays, where the position in the array is the number in the key;
// reordering such an array therefore gives existing keys other meanings.
std::string StatusSampleTexts() {
    // The position is the place number: index 4 becomes GAME_EQUIP_PLACE_4 with the text Neck.
    static constexpr const char* kPlaces[14] = {"Head",      "Head accessory", "Face",  "Face accessory", "Neck",
                                                "Upper body", "Lower body",    "Back",  "Right hand",     "Left hand",
                                                "Feet",       "Legs",          "Partner", "Ornament"};
    std::string text = "# Character windows.\r\n";
    // The lambda captures text by reference, so each call adds to the string that is returned. The
    // value is quoted, which keeps a comma inside it from splitting the field, but nothing is
    // escaped: a value must hold no double quote.
    auto row = [&text](const std::string& key, const std::string& value) { text += key + ",\"" + value + "\"\r\n"; };
    row("GAME_EQUIP_TITLE", "Equipment");
    // The count is written out here and in the array's size; when places are added, both have to
    // change.
    for (int i = 0; i < 14; ++i) row("GAME_EQUIP_PLACE_" + std::to_string(i), kPlaces[i]);
    // A DEM player's window: its two forms and the three ride indicators.
    row("GAME_EQUIP_FORM_0", "Normal form");
    row("GAME_EQUIP_FORM_1", "Machine form");
    // Keys count from 0 but the visible text counts from 1, so GAME_DEMEQUIP_RIDE_0 reads Ride 1.
    for (int i = 0; i < 3; ++i) row("GAME_DEMEQUIP_RIDE_" + std::to_string(i), "Ride " + std::to_string(i + 1));
    row("GAME_CHARAEQUIPINFO_TITLE", "Equipment of %s");
    row("GAME_CHARAEQUIPINFO_ERR0", "That character cannot be looked at.");
    row("GAME_CHARAEQUIPINFO_ERR1", "Please wait a moment before looking again.");
    // The right-click menus' entries (the character's, other players', NPCs', pets', golems' and
    // furniture's), "Equipment" among them for another player's equipment.
    static constexpr const char* kRightMenu[][2] = {
        {"DISPDATA", "Information"},
        {"TRADE", "Trade"},
        {"FRIEND", "Add as friend"},
        {"INVITE_PARTY", "Invite to the party"},
        {"INVITE_RING", "Invite to the ring"},
        {"INVITE_BOND", "Offer a bond"},
        {"LEAVE_BOND", "Leave the bond"},
        {"COPY_NAME", "Copy the name"},
        {"GREET", "Greet"},
        {"BLOCKLIST", "Block"},
        {"EQUIPDATA", "Equipment"},
        {"STALL", "Visit the stall"},
        {"POSSESS_LOCK_OTHER", "Possess"},
        {"POSSESS_LOCK_MENU", "Possession"},
        {"POSSESS_REMOVE", "Release the possession"},
        {"POSSESS_UNLOCK", "Allow possession"},
        {"POSSESS_UNLOCK_MENU", "Possession settings"},
        {"FORMCHANGE", "Change form"},
        {"PARTY_LLEAVE", "Leave the party"},
        {"PARTY_CHGNAME", "Rename the party"},
        {"PARTY_LEAVE", "Leave the party"},
        {"OPTION", "Options"},
        {"SIGNBOARD", "Put up a sign"},
        {"SIGNBOARD_CLOSE", "Take down the sign"},
        {"SETSTALL", "Open a stall"},
        {"EMOTION", "Emotions"},
        {"RECRUIT_SETUP", "Recruitment"},
        {"RECRUIT_COMMENT", "Recruitment comment"},
        {"RETURN_TO_REALBODY", "Return to the body"},
        {"CHATROOM_LEAVE", "Leave the chat room"},
        {"STAMPNOTE", "Stamp card"},
        {"RECYCLE", "Recycle"},
        {"MONSTERGUIDE", "Monster guide"},
        {"MILITARYGAGE", "Military gauge"},
        {"AUTORUN", "Run to the destination"},
        {"MYPARTNER_STATUS", "Partner status"},
        {"MYPARTNER_SIMPLE", "Partner AI"},
        {"MYPARTNER_CUSTOM", "Partner AI (detailed)"},
        {"NPC_ACCESS", "Talk"},
        {"RIDEPET_ACCESS", "Ride"},
        {"GOLEM_ACCESS", "Visit the golem"},
        {"GOLEM_HOCK_ACCESS", "Visit the golem's stand"},
        {"FURNITURE_ACCESS", "Use"},
        {"FURNITURE_REPLACE", "Move"},
        {"FURNITURE_REMOVE", "Put away"},
        {"FURNITURE_RIDE", "Sit down"},
        {"FURNITURE_GETOFF", "Stand up"},
        {"FURNITURE_SET_BOOTH", "Set up the booth"},
        {"FURNITURE_BOOTH_SHOP_BUY", "Buy"},
        {"FURNITURE_BOOTH_SHOP_SELL", "Sell"},
        {"FURNITURE_BOOTH_SHOP_STOCK", "Stock"},
        {"FURNITURE_BOOTH_SHOP_NPC", "Shopkeeper"},
        {"FURNITURE_ATTRACTION_INFO", "Attraction"},
        {"FURNITURE_ATTRACTION_FISHING", "Fish here"},
        {"FURNITURE_THROUGH_ON", "Let walk through"},
        {"FURNITURE_THROUGH_OFF", "Block the way"},
    };
    // The prefix is made a std::string first because two C strings cannot be joined with a plus
    // sign. The pair TRADE and Trade becomes the key GAME_RMENU_TRADE with the text Trade.
    for (const auto& [key, value] : kRightMenu) row(std::string("GAME_RMENU_") + key, value);
    row("GAME_EQUIP_EMOTION", "Emotions");
    row("GAME_EQUIP_SIGN", "Sign board");
    row("GAME_EQUIP_LOOKCHANGE", "Change look");
    row("GAME_EQUIP_TRANS", "Transmigration");
    row("GAME_MOTIONTRY_TITLE", "Motion preview");
    row("GAME_MOTIONTRY_TAG", "Motion");
    row("GAME_MOTIONTRY_LOOP0", "Plays once");
    row("GAME_MOTIONTRY_LOOP1", "Plays over and over");
    row("GAME_MOTIONTRY_LEARN", "You already know this motion.");
    // Placeholders such as %s and %d are copied untouched, as row does no formatting. Their
    // number, type and order are part of the text's contract and must survive any rewording.
    row("GAME_MOTIONTRY_CONFIRM", "Learn the motion %s? It cannot be changed later.");
    row("GAME_MOTIONTRY_ERR0", "You learned the motion %s.");
    // The minus sign belongs to the key: the suffix is a signed result code, and 0 stands beside
    // the negative ones.
    row("GAME_MOTIONTRY_ERR-1", "That motion cannot be learned now.");
    row("GAME_MOTIONTRY_ERR-2", "You already know that motion.");
    row("GAME_MOTIONTRY_ERR-3", "The offer to learn a motion has ended.");
    row("GAME_EQUIP_ANOTHERTALEWND", "Another world");
    row("GAME_EQUIP_SIGN_MENU_0", "Edit the sign");
    row("GAME_EQUIP_SIGN_MENU_1", "Take the sign down");
    row("GAME_EQUIP_SIGN_ERROR0", "You cannot put up a sign while possessing.");
    row("GAME_SIGN_COMMENT", "Sign board text");
    row("GAME_ELEMENT_WND_TITLE", "Elements");
    row("GAME_ELEMENT_WND_WEAPON", "Attack");
    row("GAME_ELEMENT_WND_SHIELD", "Defence");
    row("GAME_ELEMENT_WND_HELPTOOL", "About elements");
    row("GAME_NO_EQUIP_ITEM", "That item cannot be worn.");
    row("GAME_POSSESS", "possessed");
    row("GAME_ITEM_REMAINTIME", "Time left");
    // The marker between the two placeholders is written out literally, like the rest of the
    // value.
    row("GAME_ITEMUSEDMSG", "%s$r%s");
    // Day and hour end in a space and minute does not, so that units strung together read like 1d
    // 2h 3m, with nothing left over at the end.
    row("MISC_DAY", "d ");
    row("MISC_HOUR", "h ");
    row("MISC_MINUTE", "m");
    row("GAME_REMAIN_TIME", "Time left");
    // Takes five integers, from year to minute. All but the first are padded to two digits, so 7
    // is shown as 07.
    row("GAME_LIMIT_DAY", "until %d-%02d-%02d %02d:%02d");
    row("GAME_CANT_OPEN_CHRINFO", "No more character plates can be opened.");
    row("FONT_3POINT_LEADER", "...");
    row("GAME_EMOTION_TITLE", "Emotions");
    row("GAME_DUALJOB_TITLE", "Dual job");
    row("GAME_DUALJOB_TITLE_LEARN", "Learn a dual job");
    row("GAME_DUALJOB_LIST_TEXTBTN0", "Skill");
    row("GAME_DUALJOB_LIST_TEXTBTN1", "Level");
    row("GAME_DUALJOB_LIST_TEXTBTN2", "Next");
    row("GAME_DUALJOB_SELECT", "Skills to take (up to ten)");
    row("GAME_DUALJOB_NAME", "Dual job: %s");
    row("GAME_DUALJOB_JOBLV", "Job level %d");
    row("GAME_DUALJOB_JOBDETAIL_NOTSELECT", "You have learned this dual job already.");
    // The leading space is deliberate content: it keeps the star apart from whatever text it is
    // appended to.
    row("GAME_RECIPE_STAR", " *");
    row("GAME_DUALJOB_NEXT_NONE", "All levels learned");
    row("GAME_DUALJOB_NEXT_LV", "Next level at job level %d");
    row("GAME_DUALJOB_NEXT_NOT", "Learnable from job level %d");
    // This key, like the other WARNIN keys below, is spelled this way on purpose of matching by
    // exact text; a changed spelling would be a different key.
    row("GAME_DUALJOB_MSG_SKILLLIST_WARNIN", "No more than ten skills can be taken.");
    row("GAME_DUALJOB_MSG_WARNIN_LEARN", "Learn this dual job with the chosen skills?");
    row("GAME_DUALJOB_MSG_WARNIN_CHANGE", "Change to this dual job with the chosen skills?");
    row("GAME_DUALJOB_MSG_NOSKILL_WARNIN_LEARN", "No skill is chosen. Learn this dual job anyway?");
    row("GAME_DUALJOB_MSG_NOSKILL_WARNIN_CHANGE", "No skill is chosen. Change to this dual job anyway?");
    row("GAME_DUALJOB_ERR_1-127", "That dual job cannot be learned now.");
    // The status sheet.
    row("GAME_STATUS_TITLE", "Status");
    row("GAME_STATUS_LV", "Lv");
    row("GAME_STATUS_JOBLV", "Job Lv");
    row("GAME_STATUS_CL", "Cl");
    row("GAME_STATUS_NOVIS", "Novice");
    row("GAME_JOINTJOB_41", "Warden");
    row("GAME_JOINTJOB_42", "Seeker");
    // Each pair holds the key's ending and the shown name, so STR gives GAME_STATUS_STR with the
    // text Strength.
    static constexpr const char* kStats[6][2] = {{"STR", "Strength"}, {"DEX", "Dexterity"}, {"INT", "Intellect"},
                                                 {"VIT", "Vitality"}, {"AGI", "Agility"},   {"MAG", "Magic"}};
    for (const auto& stat : kStats) row(std::string("GAME_STATUS_") + stat[0], stat[1]);
    row("GAME_STATUS_RACE", "Race");
    row("GAME_STATUS_JOB", "Job");
    row("GAME_STATUS_DUAL", "Dual job");
    row("GAME_STATUS_OK", "Spend the chosen points");
    row("GAME_STATUS_CANCEL", "Take the chosen points back");
    row("GAME_STATUS_AUTO", "Spend the points for your job");
    row("GAME_STATUS_EXP_MINUS", "Fold the values away");
    row("GAME_STATUS_EXP_PLUS", "Show the values");
    row("GAME_STATUS_DUAL_B", "Your dual jobs");
    row("GAME_STATUS_DEFAULT", "Base value");
    row("GAME_STATUS_RISE", "Raised by equipment");
    row("GAME_STATUS_NEEDBONUS", "Points the next raise costs");
    // Three strings per value: the key's ending, the short label and the longer explanation. Label
    // and key may differ, as with PAYL, which is shown as Payload.
    static constexpr const char* kDerived[][3] = {
        {"HP", "HP", "Highest hit points"},          {"MP", "MP", "Highest magic points"},
        {"SP", "SP", "Highest skill points"},        {"ATK", "ATK", "Physical attack"},
        {"MATK", "MATK", "Magic attack"},            {"DEF", "DEF", "Physical defence"},
        {"MDEF", "MDEF", "Magic defence"},           {"SHIT", "S.HIT", "Hit rate up close"},
        {"LHIT", "L.HIT", "Hit rate at range"},      {"SAVOID", "S.AVOID", "Avoid rate up close"},
        {"LAVOID", "L.AVOID", "Avoid rate at range"}, {"ASPD", "ASPD", "Attack speed"},
        {"CSPD", "CSPD", "Casting speed"},           {"PAYL", "Payload", "What you can carry"},
        {"CAPA", "Capacity", "How much you can hold"}, {"WRP", "Weight", "What you carry now"}};
    // Writes two rows per value, the second with _L added to the key. HP gives GAME_STATUS_HP with
    // HP and GAME_STATUS_HP_L with Highest hit points; the sixteen entries make 32 rows.
    for (const auto& d : kDerived) {
        row(std::string("GAME_STATUS_") + d[0], d[1]);
        row(std::string("GAME_STATUS_") + d[0] + "_L", d[2]);
    }
    // A third key, ending in _R, exists for just these four attack and defence values, and all
    // four share one text.
    for (const char* rate : {"ATK", "MATK", "DEF", "MDEF"}) row(std::string("GAME_STATUS_") + rate + "_R", "Reduction rate");
    row("GAME_STATUS_BALOON_PERCENT", "Percent");
    row("GAME_STATUS_BALOON_MINUS", "Reduced by");
    row("GAME_STATUS_LVBONUS", "Level bonus");
    row("GAME_STATUS_EX_POINT", "Extra points");
    row("GAME_STATUS_BONUS", "Status points");
    row("GAME_STATUS_PERCENT", "%");
    row("GAME_STATUS_MIN", "min");
    row("GAME_STATUS_MAX", "max");
    row("GAME_STATUS_MINUS", "-");
    row("GAME_STATUS_CANT_UP", "That value cannot be raised any further.");
    row("GAME_STR_STATUS_ASSIGN", "Spend your status points the way your job suggests?");
    row("GAME_STR_STATUS_ASSIGN_CONFIRM", "The points are chosen. Spend them now?");
    row("GAME_STR_STATUS_ASSIGN_FAIL", "No points could be spent the way your job suggests.");
    row("GAME_STATUS_DUAL_WND", "Dual jobs");
    row("GAME_STATUS_DUAL_TYPE", "%s");
    row("GAME_STATUS_DUAL_LV", "Job Lv %s");
    // The partner's heal time on the own plate.
    row("GAME_PARTNER_HEALTIME_TAG", "Heal");
    row("GAME_PARTNER_HEALTIME", "%s min");
    // The job switch.
    row("GAME_JOBSWITCH_WND", "Job switch");
    row("GAME_JOBSWITCH_TEXT_0", "Now");
    row("GAME_JOBSWITCH_TEXT_1", "New job");
    row("GAME_JOBSWITCH_TEXT_2", "Skills to keep");
    row("GAME_JOBSWITCH_FH_0", "Switch to this job");
    row("GAME_JOBSWITCH_FH_1", "keeping these skills?");
    row("GAME_JOBSWITCH_CAUTION", "Caution");
    row("GAME_JOBSWITCH_CAUTION_RESERVE_SKILL_NOTMAX", "Fewer skills are chosen than you may keep. Go on?");
    row("GAME_JOBSWITCH_ERR_1", "The job cannot be switched with those skills.");
    row("GAME_JOBSWITCH_ERR_2", "The job cannot be switched now.");
    // The possession catalogue and status.
    row("GAME_TRANSCATALOGWND_TITLE", "Possession catalogue");
    row("GAME_TRANSSTATUSWND_TITLE", "Possession status");
    static constexpr const char* kPossessPlaces[4] = {"Right hand", "Left hand", "Chest", "Armour"};
    // These four places have their own key prefix and numbering, separate from the fourteen
    // equipment places above: place 0 is Right hand here but Head there.
    for (int i = 0; i < 4; ++i) row("GAME_POSSESS_PLACE_" + std::to_string(i), kPossessPlaces[i]);
    row("GAME_POSSESS_ITEM", "Offered for possession by");
    static constexpr const char* kRidePlaces[3] = {"Front seat", "Back seat", "Shoulder"};
    // Numbered from 0 like the possession places, with the count again tied to the array's size.
    for (int i = 0; i < 3; ++i) row("GAME_RIDE_PLACE_" + std::to_string(i), kRidePlaces[i]);
    row("GAME_RMENU_POSSESS_ERR_NOEQUIP", "Nothing is worn that could be possessed.");
    static constexpr const char* kPossessParams[12] = {"Level",   "Attack",    "Magic attack", "Defence",
                                                       "Magic defence", "Hit", "Avoid",     "Critical",
                                                       "Speed",   "HP",        "MP",           "SP"};
    // The twelve names match the twelve rows of the possession status layout, which start at 30
    // and advance by 20. The last one starts at 250 and ends at 266, just above the line at 272,
    // so a thirteenth would run over the line.
    for (int i = 0; i < 12; ++i) row("GAME_TRANSSTATUSWND_PARAM" + std::to_string(i), kPossessParams[i]);
    row("GAME_TRANSSTATUSWND_INFO", "The owner is marked on the map.");
    row("GAME_TRANSSTATUSWND_CLOSE", "Stop watching this possession?");
    row("GAME_TRANSSTATUSWND_ERR-1", "That offer is no longer there.");
    row("GAME_TRANSSTATUSWND_ERR-2", "The status could not be read now.");
    // The transmigration privileges.
    row("GAME_TRANSMIGWND_PRIVILEGE", "Privilege aura");
    row("GAME_TRANSMIGWND_ITEM", "Privilege item");
    row("GAME_TRANSMIGWND_HEAD", "Head");
    row("GAME_TRANSMIGWND_TAIL", "Tail");
    row("GAME_TRANSMIGWND_FEATHER", "Feathers");
    row("GAME_TRANSMIGWND_FEATHERCOLOR", "Feather colour");
    row("GAME_TRANSMIGWND_LV", "Level");
    static constexpr const char* kAuras[3] = {"No aura", "Dawn aura", "Ember aura"};
    // Index 0 is the choice of having none, so real auras begin at 1; the privilege items below
    // follow the same pattern.
    for (int i = 0; i < 3; ++i) row("GAME_HUM_PRIVILEGE_" + std::to_string(i), kAuras[i]);
    row("GAME_HUM_ITEM_0", "No item");
    row("GAME_HUM_ITEM_1", "Wayfarer's crest");
    // Two races, three choices and four kinds of feature make 24 rows. The index stands in the key
    // and in the text alike, so GAME_ANG_PRIVILEGE_TAIL_2 reads Tail 2 and choices can be told
    // apart on screen.
    for (const char* race : {"ANG", "DVL"}) {
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            row(std::string("GAME_") + race + "_PRIVILEGE_HEAD_" + n, "Crown " + n);
            row(std::string("GAME_") + race + "_PRIVILEGE_TAIL_" + n, "Tail " + n);
            row(std::string("GAME_") + race + "_PRIVILEGE_FEATHER_" + n, "Feathers " + n);
            row(std::string("GAME_") + race + "_PRIVILEGE_FEATHERCOLOR_" + n, "Colour " + n);
        }
    }
    row("GAME_CAUTION_STRING", "Take these privileges? They cannot be changed later.");
    row("GAME_TRANSMIGADDWND_TITLE", "Transmigration level");
    row("GAME_TRANSMIGADDWND_NOW", "Talewind points");
    row("GAME_TRANSMIGADDWND_NEXT", "Next level needs");
    row("GAME_TRANSMIGADDWND_WARNING", "Use the another-world book to gather talewind experience.");
    row("GAME_TRANSMIGADDWND_LOW", "Not enough talewind experience yet.");
    row("GAME_TRANSMIGADDWND_LIST", "The next level unlocks");
    row("GAME_TRANSMIG_REWARD_ERR-1", "That privilege item cannot be claimed.");
    row("GAME_TRANSMIG_ADD_ERR-127", "No further level can be reached.");
    // The states the realm's character enters with.
    row("GAME_STATE_0", "Quickened");
    row("GAME_STATE_11", "Blessed");
    row("GAME_STATE_100", "Strength raised");
    row("GAME_STATE_128", "Defence lowered");
    row("GAME_STATE_219", "Guarded");
    return text;
}

// Wearable by every race and sex (columns 86..89 and 90, 91) and by job 0
// (column 102), so that a drop on the equipment window asks the server.
std::string StatusSampleItemRows() {
    // Each item becomes one line of exactly 180 fields, most of them empty. The fields are joined
    // without quotes, so no name or description may hold a comma: it would push every later column
    // one place to the right.
    std::string rows;
    for (const StatusSampleItem& item : kItems) {
        // Declared inside the loop so that every item starts with empty columns; a description or
        // partner number set for one item cannot leak into the next.
        std::string cols[kItemColumns];
        cols[0] = item.id;
        cols[1] = "0";
        // The id is stored twice, in columns 0 and 2, and both copies come from the same entry.
        cols[2] = item.id;
        cols[3] = item.name;
        cols[5] = item.kind;
        cols[6] = "100";
        // One inclusive run covers both neighbouring groups, the four race columns 86 to 89 and
        // the two sex columns 90 and 91.
        for (int i = 86; i <= 91; ++i) cols[i] = "1";
        cols[102] = "1";
        // The conversion to std::string makes this compare characters; comparing two C strings
        // directly would compare their addresses. The marker inside the description is stored as
        // written.
        if (std::string(item.kind) == "POTION") cols[kItemDescriptionColumn] = "Attack rises for a while.$RA hunter's brew.";
        // Items with special columns are picked by id, so changing this id in the table without
        // changing it here would silently drop the partner number and the description.
        if (std::string(item.id) == "6781") {
            cols[kItemPartnerColumn] = "2";
            cols[kItemDescriptionColumn] = "A quiet owl that settles into a weapon or a shield.";
        }
        // The same lookup by id for the dye: its number goes into the dye column, which stays
        // empty for all other items.
        if (std::string(item.id) == "6782") {
            cols[kItemDyeColumn] = "3";
            cols[kItemDescriptionColumn] = "Colours the hair the blue of dusk.";
        }
        // The separator goes before each field but the first, giving 179 commas for 180 fields.
        // Empty trailing columns are written too, so every row has the same width.
        for (int i = 0; i < kItemColumns; ++i) rows += (i != 0 ? "," : "") + cols[i];
        rows += "\r\n";
    }
    return rows;
}

namespace {

// The status sheet's buttons: four states (normal, hover, focus, pressed).
void PaintStatusUpButton(const PageFill& fill, const UiSpriteEntry& row, int32_t state, uint32_t body,
                         std::string_view label) {
    fill(row.x, row.y, row.width, row.height, state == 3 ? (body & 0xFF7F7F7F) | 0xFF000000 : body);
    // Hover and focus share the bright rim, while normal and pressed get the dull one. Rim and
    // label are painted after the body because the body's fill covers the whole box.
    PaintSpriteRim(fill, row, state == 1 || state == 2 ? 0xFFFFE060 : 0xFFC8C0A0);
    PaintSpriteLabel(fill, row, label, 0xFFF8F4E0);
}

// Handles the status sheet's own sprites for PaintStatusSprite, which calls it first. A false
// result means that nothing was painted and the search goes on.
bool PaintStatusUpSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    // Two buttons of four states lie back to back: 1088 to 1091 are the dual job button and 1092
    // to 1095 the automatic one. The remainder gives the state, so 1094 is 6 % 4 = 2, the focused
    // automatic button.
    if (id >= 1088 && id <= 1095) {
        const bool dual = id < 1092;
        PaintStatusUpButton(fill, row, (id - 1088) % 4, dual ? 0xFF3A5A8A : 0xFF3C6A2A, dual ? "DUAL JOB" : "AUTO");
        return true;
    }
    // The same arrangement again: 1096 to 1099 are OK in its four states and 1100 to 1103 Cancel.
    if (id >= 1096 && id <= 1103) {
        const bool ok = id < 1100;
        PaintStatusUpButton(fill, row, (id - 1096) % 4, ok ? 0xFF2C5A90 : 0xFF7A3A2C, ok ? "OK" : "CANCEL");
        return true;
    }
    if ((id >= 564 && id <= 569) || id == 542 || id == 554) {
        static constexpr const char* kLabels[6] = {"STR", "DEX", "INT", "VIT", "AGI", "MAG"};
        fill(row.x, row.y, row.width, row.height, 0xFF6C2C5C);  // plum, which the field never shows
        // The two single ids are tested before the array is used. That order matters, because 542
        // - 564 would be a negative index; only 564 to 569 reach the array, as 0 to 5.
        PaintSpriteLabel(fill, row, id == 542 ? "DUAL" : id == 554 ? "LV" : kLabels[id - 564], 0xFFF8F0D8);
        return true;
    }
    if (id == 3316) {
        fill(row.x, row.y, row.width, row.height, 0xFF505070);
        PaintSpriteRim(fill, row, 0xFFA0A0C0);
        PaintSpriteLabel(fill, row, "ST", 0xFFF8F4E0);
        return true;
    }
    return false;
}

}  // namespace

// Goes through the known id ranges, paints the first match and returns true; an id outside them
// paints nothing and returns false. The ranges do not overlap, so the order of the tests does not
// affect the result, and a new range must keep clear of the present ones. Most cases use the frame
// lambda and then add a mark on top.
bool PaintStatusSprite(const UiSpriteEntry& row, const PageFill& fill) {
    if (PaintStatusUpSprite(row, fill)) return true;
    // The offset from 2530 indexes the five body colours, so the range test and the array's length
    // have to stay in step. Only the disabled state, 2534, gets the grey label.
    if (row.id >= 2530 && row.id <= 2534) {
        // The item details' possess button: normal, hover, focus, pressed, disabled.
        static constexpr uint32_t kPossessBody[] = {0xFF2A6A7A, 0xFF4A8A9A, 0xFF3A7A8A, 0xFF1A4A5A, 0xFF606060};
        fill(row.x, row.y, row.width, row.height, kPossessBody[row.id - 2530]);
        PaintSpriteRim(fill, row, 0xFFC8E8F0);
        PaintSpriteLabel(fill, row, "POSS", row.id == 2534 ? 0xFFA0A0A0 : 0xFFFFFFFF);
        return true;
    }
    const int32_t x = row.x, y = row.y, w = row.width, h = row.height;
    // Fills the box and then draws a rim one pixel wide along its four inner edges. The rim has to
    // come second, or the body would cover it, and it stays within the sprite's box so that
    // neighbours on the same page are not touched.
    const auto frame = [&](uint32_t body, uint32_t rim) {
        fill(x, y, w, h, body);
        fill(x, y, w, 1, rim);
        fill(x, y, 1, h, rim);
        fill(x, y + h - 1, w, 1, rim);
        fill(x + w - 1, y, 1, h, rim);
    };
    if (row.id >= 1114 && row.id <= 1157) {
        // Possessed (1140..1143) and linked (1148..1151) places glow; the
        // rest are dark wells with a brass rim and a faint place mark.
        const bool possessed = row.id >= 1140 && row.id <= 1143;
        // Within the 44 place ids, two groups of four are singled out by body colour; a possessed
        // place is checked first, though the groups share no id.
        const bool linked = row.id >= 1148 && row.id <= 1151;
        frame(possessed ? 0xFF5A2020 : linked ? 0xFF20405A : 0xFF1C2028, 0xFF9C8A5C);
        // The dark line sits one pixel inside the rim and is two pixels shorter than the box, so
        // the corners of the rim stay whole.
        fill(x + 1, y + 1, w - 2, 1, 0xFF05070A);
        // The 6 by 6 mark is centred by stepping back 3 from the middle: in a box 32 pixels wide
        // it covers columns 13 to 18, leaving 13 on either side.
        fill(x + w / 2 - 3, y + h / 2 - 3, 6, 6, 0xFF2E3440);
        return true;
    }
    if (row.id >= 2550 && row.id <= 2555) {
        // The DEM ride indicators: a lit lamp while the place is held, a dark one while free.
        const bool held = row.id <= 2552;
        frame(held ? 0xFF30A0A0 : 0xFF283038, 0xFF9C8A5C);
        // The bar's length tells the three places apart: 4, 12 or 20 pixels. Id 2554 gives (2554 -
        // 2550) % 3 = 1, so it is the free second place with a dark bar of 12.
        fill(x + 4, y + h / 2 - 2, 4 + 8 * ((row.id - 2550) % 3), 4, held ? 0xFFE8F8F0 : 0xFF586070);
        return true;
    }
    if (row.id >= 2256 && row.id <= 2262) {
        // Indexed by the offset from 2256, one colour for each of the seven ids.
        static constexpr uint32_t kElements[7] = {0xFFB0B0B0, 0xFFE04020, 0xFF3070E0, 0xFF40B040,
                                                  0xFFD0B030, 0xFFF0F0E0, 0xFF603080};
        frame(kElements[row.id - 2256], 0xFF202020);
        return true;
    }
    if (row.id >= 1468 && row.id <= 1653) {
        // State pictures: a tile in one of eight hues with a light mark,
        // so that neighbouring states tell apart.
        static constexpr uint32_t kHues[8] = {0xFF2E6E3A, 0xFF7A2A2A, 0xFF2A4A8A, 0xFF8A6A1A,
                                              0xFF5A2A7A, 0xFF1A6A6A, 0xFF7A4A2A, 0xFF4A4A4A};
        // The remainder by 8 picks the hue, so neighbours always differ in colour. For example,
        // 1468 % 8 is 4 and 1469 % 8 is 5.
        frame(kHues[row.id % 8], 0xFF101010);
        // The mark moves right by 0, 2 or 4 pixels and is 8 to 11 pixels high, both by id. For
        // 1468 that is an offset of 8 and a height of 8. Together with the hue the picture repeats
        // every 24 ids, so 1468 and 1492 look alike.
        fill(x + 6 + row.id % 3 * 2, y + 6, 8, 8 + row.id % 4, 0xFFF0E8C8);
        return true;
    }
    if (row.id >= 1654 && row.id <= 1674) {
        frame(0xFFF0E8C8, 0xFF303030);  // a value's raised or lowered mark
        return true;
    }
    // Two unrelated ids share this branch because they differ only in body colour.
    if (row.id == 1348 || row.id == 1082) {
        frame(row.id == 1348 ? 0xFF6A5A2A : 0xFF202830, 0xFF9C8A5C);
        return true;
    }
    if (row.id == 1084) {
        frame(0xFF30402A, 0xFFF0C040);  // a chosen slot: a gold rim
        return true;
    }
    if (row.id == 1079) {
        frame(0xFF9C8A5C, 0xFF5A4A2A);  // the strip's brass bar
        return true;
    }
    if (row.id >= 500 && row.id <= 502) {
        // Body and rim have the same colour, which gives a plain area without a visible border.
        frame(0xFF101014, 0xFF101014);  // a gauge's dark well
        return true;
    }
    if (row.id == 506) {
        // The body colour has zero alpha, so the sprite consists of its rim alone.
        frame(0x00000000, 0xFFB0A070);
        return true;
    }
    if (row.id == 1722 || row.id == 2970) {
        // One branch for two marks that share their dark rim and differ in body colour.
        frame(row.id == 1722 ? 0xFFE0C040 : 0xFFE06020, 0xFF302010);
        return true;
    }
    if (row.id == 4005) {
        // The body's alpha is 0xE0, slightly less than opaque, while the rim is fully opaque.
        frame(0xE0181010, 0xFF9C8A5C);
        return true;
    }
    // Ten ids for the ten segments that the boss gauge's layout places as GAUGE0 to GAUGE9.
    if (row.id >= 4006 && row.id <= 4015) {
        frame(0xFFC02818, 0xFF601008);  // a boss gauge segment
        return true;
    }
    if (row.id >= 1903 && row.id <= 1912) {
        // The palette's kind tabs: the selected one (odd ids) lit, a kind's
        // hue as a stripe along the top.
        static constexpr uint32_t kKinds[5] = {0xFFE0B040, 0xFF60B060, 0xFFE07070, 0xFF6090E0, 0xFFB070D0};
        const bool lit = row.id % 2 == 1;
        frame(lit ? 0xFF4A4030 : 0xFF22242C, 0xFF9C8A5C);
        // Two ids share each kind, the lit one first: integer division maps 1903 and 1904 to kind
        // 0, 1905 and 1906 to kind 1, up to 1912 at kind 4. The stripe is inset by 4 on both sides
        // and starts below the rim.
        fill(x + 4, y + 3, w - 8, 3, kKinds[(row.id - 1903) / 2]);
        return true;
    }
    if (row.id >= 193 && row.id <= 200) {
        // The palette's style icon: a grid of four (tab style) or of nine.
        frame(row.id % 4 == 3 ? 0xFF303048 : 0xFF505070, 0xFFA0A0C0);
        const int32_t n = row.id < 197 ? 2 : 3;
        // The remainder of i gives the column and the quotient the row. Two cells per side are 14
        // / 2 = 7 pixels with a step of 8; three are 14 / 3 = 4 with a step of 5. Both grids thus
        // start at 5 and take up nearly the same space, 15 and 14 pixels.
        for (int32_t i = 0; i < n * n; ++i) fill(x + 5 + (i % n) * (14 / n + 1), y + 5 + (i / n) * (14 / n + 1), 14 / n, 14 / n, 0xFFF0F0F0);
        return true;
    }
    // The two ranges touch but are lit by different rules, which is why they are told apart. Up to
    // 3041 only 3037 and 3040 are lit; from 3042 on, the odd ids are.
    if ((row.id >= 3036 && row.id <= 3041) || (row.id >= 3042 && row.id <= 3137)) {
        // The dual job window's tabs, the selected pictures lit.
        const bool lit = row.id <= 3041 ? (row.id == 3037 || row.id == 3040) : row.id % 2 == 1;
        frame(lit ? 0xFF3A4A6A : 0xFF22242C, 0xFF9C8A5C);
        fill(x + 4, y + 3, w - 8, 2, 0xFF80B0E0);
        return true;
    }
    if (row.id >= 1434 && row.id <= 1457) {
        frame(0xFF2C2A26, 0xFF8C7A4A);  // a column header's pieces
        return true;
    }
    if (row.id == 2686) {
        // The element summary's plate: a dark round-ish well with a brass rim.
        frame(0xC0181A20, 0xFF9C8A5C);
        // A darker line just under the rim, inset by 2 on each side. The body's alpha of 0xC0 lets
        // part of the background through.
        fill(x + 2, y + 2, w - 4, 1, 0xFF5A4A2A);
        return true;
    }
    if (row.id == 2687 || row.id == 2688) {
        frame(row.id == 2687 ? 0xFFC0C0C8 : 0xFF8C6A3A, 0xFF202020);  // the sword and the shield marks
        // A vertical bar 2 pixels wide, centred and kept 3 pixels from top and bottom, is drawn
        // over either mark; the body colour is what separates the two.
        fill(x + w / 2 - 1, y + 3, 2, h - 6, 0xFF202020);
        return true;
    }
    if (row.id >= 2689 && row.id <= 2695) {
        // The same seven colours in the same order as for 2256 to 2262, so an element has one
        // colour in both sets. Change both arrays together.
        static constexpr uint32_t kSummaryElements[7] = {0xFFB0B0B0, 0xFFE04020, 0xFF3070E0, 0xFF40B040,
                                                         0xFFD0B030, 0xFFF0F0E0, 0xFF603080};
        frame(kSummaryElements[row.id - 2689], 0xFF101010);
        // The 12 by 12 centre is drawn over the body, leaving the element's colour as a border
        // around it.
        fill(x + w / 2 - 6, y + h / 2 - 6, 12, 12, 0xFFF8F0D8);
        return true;
    }
    if ((row.id >= 213 && row.id <= 215) || row.id == 2658 || row.id == 2660) {
        frame(row.id == 214 ? 0xFF5A5A7A : 0xFF3A3A50, 0xFFB0A070);
        // The horizontal bar alone makes a minus, and the vertical bar that follows for 2658 and
        // 2660 turns it into a plus. Id 2659 is not matched here and falls through to the final
        // false.
        fill(x + 6, y + h / 2 - 1, w - 12, 2, 0xFFF0E8C8);
        if (row.id == 2658 || row.id == 2660) fill(x + w / 2 - 1, y + 6, 2, h - 12, 0xFFF0E8C8);
        return true;
    }
    if (row.id >= 3173 && row.id <= 3178) {
        // The catalogue's first and last page buttons: a double mark.
        const bool last = row.id >= 3176;
        // The third picture of each set of three gets the brighter body: 3175 and 3178 both leave
        // 1 when divided by 3.
        frame(row.id % 3 == 1 ? 0xFF4A5A7A : 0xFF2C3448, 0xFF9C8A5C);
        // Two bars 3 pixels wide stand 5 pixels apart, at 5 and 10 for the first-page button and
        // at 6 and 11 for the last-page one.
        for (int32_t k = 0; k < 2; ++k) fill(x + 5 + 5 * k + (last ? 1 : 0), y + 4, 3, h - 8, 0xFFF0E8C8);
        return true;
    }
    if (row.id >= 3168 && row.id <= 3171) {
        // The offset from 3168 is already the state, 0 to 3, so no remainder is needed for this
        // single button.
        PaintStatusUpButton(fill, row, row.id - 3168, 0xFF2C6A5A, "UPDATE");
        return true;
    }
    // Five ids for one button: the fifth state, disabled, is clamped to state 3 for its dull rim
    // and is told apart by a grey body.
    if (row.id >= 2110 && row.id <= 2114) {
        // One OK button set: the motion and hair try-ons and the crop list share it.
        PaintStatusUpButton(fill, row, std::min(row.id - 2110, 3), row.id == 2114 ? 0xFF505050 : 0xFF2C5A90, "OK");
        return true;
    }
    if (row.id >= 3921 && row.id <= 3930) {
        const bool item = row.id <= 3925;
        // Two buttons of five states: 3921 to 3925 are ITEM and 3926 to 3930 RAISE. Id 3929 gives
        // 8 % 5 = 3, the pressed RAISE button, and 3930 gives 4, the disabled one, which turns
        // grey and uses state 3 as its rim.
        const int32_t k = (row.id - 3921) % 5;
        PaintStatusUpButton(fill, row, std::min(k, 3), k == 4 ? 0xFF505050 : item ? 0xFF7A5A2A : 0xFF5A2C7A,
                            item ? "ITEM" : "RAISE");
        return true;
    }
    if (row.id == 2125) {
        // An outline only: the body has zero alpha and the rim is about half transparent.
        frame(0x00000000, 0x80C0C0C0);  // the comment's hint line under the preview
        return true;
    }
    // Nothing has been painted at this point, so the caller is free to treat the id as belonging
    // elsewhere.
    return false;
}

// Adds icon pictures to one of two archives, chosen by id. The skill icon archive gets a fixed
// list of names with colours, and the item icon archive gets one picture per entry of the item
// table. Both kinds come from SampleIconPicture, and the colour is the only thing that varies.
void AddStatusSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id == kStatusSkillIconArchive) {
        // The palette's emotions, motions and wait motions.
        const std::pair<const char*, uint32_t> emotions[] = {
            {"EM_101.TGA", 0xFFF0C040}, {"EM_102.TGA", 0xFFE07070}, {"EM_103.TGA", 0xFF60C0E0},
            {"EM_104.TGA", 0xFF80D060}, {"EM_105.TGA", 0xFF9080C0}, {"EM_106.TGA", 0xFFF09090},
            {"EM_201.TGA", 0xFF4080C0}, {"EM_202.TGA", 0xFF40A040}, {"EM_203.TGA", 0xFFD060A0},
            {"EM_0_ON.TGA", 0xFFE0E0A0}, {"EM_0_OFF.TGA", 0xFF808060}, {"EM_1_ON.TGA", 0xFFA0E0E0},
            {"EM_1_OFF.TGA", 0xFF608080}, {"EM_OTPex.tga", 0xFFB0B0B0}, {"EM_99.TGA", 0xFFC080F0},
            // The dual jobs' skills.
            {"SI_0040.TGA", 0xFF5070B0}, {"SI_0041.TGA", 0xFFB05050}, {"SI_0042.TGA", 0xFFD0B040},
            {"SI_0043.TGA", 0xFF40A060}, {"SI_0044.TGA", 0xFF806040}, {"SI_0045.TGA", 0xFF9060C0},
        };
        // Record names are passed on exactly as listed, including the mixed case of one of them.
        // The first part of the list serves the palette and the SI_ names the dual jobs' skills,
        // but both are handled alike.
        for (const auto& [name, argb] : emotions) {
            const std::vector<uint8_t> picture = SampleIconPicture(argb);
            writer.Add(name, std::span<const uint8_t>(picture));
        }
        // Leaving here keeps the item icons out of the skill archive; the check below then only
        // has to deal with the item archive.
        return;
    }
    if (id != kStatusItemIconArchive) return;
    // Walks the same table as StatusSampleItemRows, so each item row has its icon, and a new entry
    // needs no extra step here.
    for (const StatusSampleItem& item : kItems) {
        const std::vector<uint8_t> picture = SampleIconPicture(item.argb);
        // The record name is the item's id followed by a fixed ending, so item 7880 is stored as
        // 7880p.TGA.
        writer.Add(std::string(item.id) + "p.TGA", std::span<const uint8_t>(picture));
    }
}

}  // namespace tools
