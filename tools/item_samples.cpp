/*
 * Supplies the item windows' sample data in three shapes: window layouts added to a document, rows
 * for the text and item tables, and icon pictures for an archive. The window and text functions
 * end by calling their craft counterparts, so a caller gets the craft windows and texts along with
 * these and must not add them again. FullItemRow turns a short list of columns into an item table
 * row and also serves the improvement samples. Items and icons meet by number alone: column 2 of
 * an item row is the number in front of p.TGA in an icon's name.
 */
#include "tools/item_samples.h"

#include <span>
#include <vector>

#include "tools/craft_samples.h"
#include "tools/hud_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

// The buttons of UI_USEMSG_WND are given by their edges, not by place and size like the others.
// Around the centre of the 240 wide window, 120, OK runs from 120 - 90 = 30 to 120 - 10 = 110 and
// Cancel from 120 + 10 = 130 to 120 + 90 = 210; in height both run from 64 to 88.
void AppendItemSampleWindows(std::string& xml) {
    // Elements carry different sets of attributes: STC_HASNUM and STC_HASGOLD have decY where
    // others have py, and USEMSG has a size but no place. In UI_MOVEITEMNUM the EDIT element lies
    // inside MOVENUM, 4 in from each side (144..192 within 140..196), so moving one means moving
    // the other. UI_SPECOPEN_CONFIRM and UI_ITEMSELECT_CONFIRM_WND hold the same elements with the
    // same numbers; keep them in step if they are to look alike.
    AppendSampleWindows(
        xml,
        {
            {"UI_ITEM",
             {{"BASE", {{"px", 600}, {"py", 120}, {"cx", 399}, {"cy", 162}, {"winrightfromscrright", 10}}},
              {"STC_HASNUM", {{"px", 80}, {"cx", 56}, {"cy", 14}, {"decY", 36}}},
              {"STC_HASGOLD", {{"px", 70}, {"cx", 34}, {"cy", 14}, {"decY", 20}}}}},
            {"UI_ITEMINFO",
             {{"BASE", {{"px", 200}, {"py", 100}, {"cx", 300}, {"cy", 380}}},
              {"PARAM", {{"cy_min", 100}, {"cy_max", 560}, {"detail_px", 9}, {"detail_r_fromright", 28}}}}},
            {"UI_WAREHOUSE", {{"BASE", {{"px", 180}, {"py", 120}, {"cx", 400}, {"cy", 273}}}}},
            {"UI_TRADE", {{"BASE", {{"px", 150}, {"py", 420}, {"cx", 431}, {"cy", 262}}}}},
            {"UI_WAREHOUSE_SEND",
             {{"BASE", {{"px", 590}, {"py", 120}, {"cx", 384}, {"cy", 252}}},
              {"ICONS", {{"px", 12}, {"py", 24}, {"cx", 180}, {"cy", 216}}},
              {"SCBAR_ITEMLIST", {{"px", 194}, {"py", 24}, {"cx", 16}, {"cy", 216}}},
              {"CURRENTSTC", {{"px", 226}, {"py", 36}, {"cx", 140}, {"cy", 16}}},
              {"PLACELIST", {{"px", 222}, {"py", 90}, {"cx", 132}, {"cy", 80}}},
              {"SCBAR_PLACELIST", {{"px", 356}, {"py", 90}, {"cx", 16}, {"cy", 80}}},
              {"OKBTN", {{"px", 222}, {"py", 216}, {"cx", 72}, {"cy", 24}}},
              {"CANCELBTN", {{"px", 300}, {"py", 216}, {"cx", 72}, {"cy", 24}}}}},
            {"UI_ITEMDELIVERY_WND",
             {{"BASE", {{"px", 300}, {"py", 200}, {"cx", 430}, {"cy", 290}}},
              {"TAB", {{"px", 9}, {"py", 24}, {"cx", 200}, {"cy", 20}}},
              {"OKBTN", {{"px", 240}, {"py", 252}, {"cx", 80}, {"cy", 24}}},
              {"CANCELBTN", {{"px", 330}, {"py", 252}, {"cx", 80}, {"cy", 24}}},
              {"SCR_L", {{"px", 192}, {"py", 51}, {"cx", 16}, {"cy", 216}}},
              {"SCR_R", {{"px", 407}, {"py", 51}, {"cx", 16}, {"cy", 144}}},
              {"TITLE", {{"px", 226}, {"py", 24}, {"cx", 190}, {"cy", 16}}},
              {"MATERIAL_STR", {{"px", 226}, {"py", 208}, {"cx", 100}, {"cy", 16}}},
              {"MATERIALPOINT", {{"px", 226}, {"py", 226}, {"cx", 190}, {"cy", 16}}}}},
            {"UI_SPECOPEN_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 260}, {"cy", 240}}},
              {"BTN_OK", {{"px", 40}, {"py", 210}, {"cx", 80}, {"cy", 24}}},
              {"BTN_CANCEL", {{"px", 140}, {"py", 210}, {"cx", 80}, {"cy", 24}}}}},
            {"UI_SPECOPEN_CONFIRM",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 280}, {"cy", 140}}},
              {"STC_NAME", {{"px", 52}, {"py", 32}, {"cx", 220}, {"cy", 16}}},
              {"STC_MESSAGE", {{"px", 9}, {"py", 66}, {"cx", 262}, {"cy", 36}}},
              {"BTN_OK", {{"px", 50}, {"py", 108}, {"cx", 80}, {"cy", 24}}},
              {"BTN_CANCEL", {{"px", 150}, {"py", 108}, {"cx", 80}, {"cy", 24}}}}},
            {"UI_ITEMSELECT_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 300}, {"cy", 320}}},
              {"ICON", {{"px", 18}, {"py", 24}, {"cx", 36}, {"cy", 36}, {"addy", 44}}},
              {"STC_NAME", {{"px", 60}, {"py", 34}, {"cx", 150}, {"cy", 16}}},
              {"BTN_TRY", {{"px", 220}, {"py", 32}, {"cx", 40}, {"cy", 20}}},
              {"BTN_OK", {{"px", 50}, {"py", 290}, {"cx", 80}, {"cy", 24}}},
              {"BTN_CANCEL", {{"px", 160}, {"py", 290}, {"cx", 80}, {"cy", 24}}}}},
            {"UI_ITEMSELECT_CONFIRM_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 280}, {"cy", 140}}},
              {"STC_NAME", {{"px", 52}, {"py", 32}, {"cx", 220}, {"cy", 16}}},
              {"STC_MESSAGE", {{"px", 9}, {"py", 66}, {"cx", 262}, {"cy", 36}}},
              {"BTN_OK", {{"px", 50}, {"py", 108}, {"cx", 80}, {"cy", 24}}},
              {"BTN_CANCEL", {{"px", 150}, {"py", 108}, {"cx", 80}, {"cy", 24}}}}},
            {"UI_USEMSG_WND",
             {{"USEMSG", {{"cx", 240}, {"cy", 96}}},
              {"STATIC", {{"px", 12}, {"py", 10}, {"cx", 216}, {"cy", 48}}},
              // Edges: px and cx from the window's centre, py and cy top and bottom.
              {"OKBTN", {{"px", 90}, {"py", 64}, {"cx", 10}, {"cy", 88}}},
              {"CANCELBTN", {{"px", 10}, {"py", 64}, {"cx", 90}, {"cy", 88}}}}},
            {"UI_MOVEITEMNUM",
             {{"BASE", {{"px", 300}, {"py", 260}, {"cx", 230}, {"cy", 130}, {"y_offset", 6}}},
              {"TEXT", {{"px", 10}, {"py", 14}, {"cx", 210}, {"cy", 16}}},
              {"ICON", {{"px", 14}, {"py", 44}, {"cx", 36}, {"cy", 36}}},
              {"HAVENUM", {{"px", 60}, {"py", 52}, {"cx", 56}, {"cy", 18}}},
              {"ARROW", {{"px", 120}, {"py", 54}, {"cx", 16}, {"cy", 14}}},
              {"MOVENUM", {{"px", 140}, {"py", 52}, {"cx", 56}, {"cy", 18}}},
              {"EDIT", {{"px", 144}, {"py", 52}, {"cx", 48}, {"cy", 18}}},
              {"UPBTN", {{"px", 200}, {"py", 48}, {"cx", 16}, {"cy", 12}}},
              {"DOWNBTN", {{"px", 200}, {"py", 64}, {"cx", 16}, {"cy", 12}}},
              {"FRAME_LEFT", {{"px", 4}, {"py", 40}, {"cx", 6}, {"cy", 44}}},
              // The EP dialog's held amount sits under its first label.
              {"HAVENUM_INCREMENT", {{"px", 14}, {"py", 52}, {"cx", 56}, {"cy", 18}}},
              {"FRAME_LEFT_INCREMENT", {{"px", 4}, {"py", 40}, {"cx", 6}, {"cy", 44}}},
              {"FRAME_RIGHT", {{"px", 220}, {"py", 40}, {"cx", 6}, {"cy", 44}}},
              {"OKBTN", {{"px", 25}, {"py", 96}, {"cx", 80}, {"cy", 24}}},
              {"CANCELBTN", {{"px", 125}, {"py", 96}, {"cx", 80}, {"cy", 24}}}}},
        });
    // The craft windows go into the same document after the item windows, which makes one call
    // enough for both sets.
    AppendCraftSampleWindows(xml);
}

std::string ItemSampleTexts() {
    std::string text = "# Item windows.\r\n";
    // Adds one row to text, which the helper holds by reference, so the rows come out in the order
    // of the calls below. The quotes let a value carry commas; a double quote inside a value would
    // end it early, since nothing is escaped.
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_ITEM_TITLE", "Inventory");
    row("GAME_ITEM_HASITEMNUM", "Items");
    row("GAME_ITEM_HASGOLD", "Gold");
    // The %s stands before the %d, so whoever fills this in passes the name first and the amount
    // second. A new wording has to keep that order.
    row("GAME_ITEM_DROP_CHECK", "Drop %s (%d) here?");
    row("GAME_ITEMWND_DUST_TOOL", "Dust box: throw items away");
    row("GAME_ITEMWND_HASEQUIPNUM", "Equipped items: %d");
    row("GAME_HOW_MANY_MOVE", "How many do you move?");
    row("GAME_HOW_MANY_INCREMENT", "How much do you add?");
    // The tips of the quantity dialog's arrows (controls 182 and 183).
    row("GAME_MAIN_TIP_9", "One more");
    row("GAME_MAIN_TIP_10", "One less");
    row("GAME_HOW_MANY_MOVE_CHIP", "How many chips do you move?");
    row("GAME_CANT_MOVE_POSSESS_ITEM", "That place is taken by a possession.");
    row("GAME_WARE_FAILED_MOVE_ITEM", "The item could not be moved.");
    row("GAME_WARE_CANT_KEEP_OVER", "The warehouse is full.");
    row("GAME_WARE_CHARGEITEM_NO_MOVE", "Items whose time runs cannot be stored.");
    row("GAME_UNITSETTING_PARTNER_MOVE_ERR", "The partner is in a unit.");
    row("GAME_TRADE_CANT_EVENT_ITEM", "Event items cannot be traded.");
    row("LOCAL_TRADE_CANT_LOCK_ITEM", "Locked items cannot be traded.");
    row("LOCAL_TRADE_CANT_DEM_CHIP", "DEM chips cannot be traded.");
    // The item detail window.
    const std::pair<const char*, const char*> detail[] = {
        {"GAME_ITEM_INFO_TITLE", "Item details"}, {"GAME_WEIGHT", "Weight"}, {"GAME_CAPACITY", "Volume"},
        {"GAME_ITEM_EQUIP_CAPACITY", "Carry"}, {"GAME_ITEM_HAS_JUDGED", "Appraised"},
        {"GAME_ITEM_UNJUDGE", "Not appraised"}, {"GAME_ITEM_STOCK_POSSIBLE", "Stacks"},
        {"GAME_ITEM_USE_EXTINCT", "Used up on use"}, {"GAME_ITEM_OPERATION_GOODS", "In working order"},
        {"GAME_ITEM_BREAK_GOODS", "Broken"}, {"GAME_ITEM_KINDTYPE", "Kind"}, {"GAME_ITEM_DURABLE_0", "Durability"},
        {"GAME_ITEM_MAX_DURABLE_0", "Max durability"}, {"GAME_ITEM_EQUIP_TITLE", "Requirements"},
        {"GAME_ITEM_EQUIP_POSSIBLE_LV", "Level"}, {"GAME_ITEM_EQUIP_POSSIBLE_RACE", "Race"},
        {"GAME_ITEM_EQUIP_POSSIBLE_ALL_RACE", "All races"}, {"GAME_RACE_HUMAN", "Human"},
        {"GAME_RACE_ANGEL", "Angel"}, {"GAME_RACE_DEVIL", "Devil"}, {"GAME_RACE_DEM", "DEM"},
        {"GAME_ITEM_EQUIP_POSSIBLE_SEX", "Sex"}, {"GAME_ITEM_EQUIP_POSSIBLE_UNISEX", "Any"},
        {"GAME_ITEM_EQUIP_POSSIBLE_MALE", "Male"}, {"GAME_ITEM_EQUIP_POSSIBLE_FEMALE", "Female"},
        {"GAME_ITEM_EQUIP_POSSIBLE_JOB", "Jobs"}, {"GAME_ITEM_EQUIP_POSSIBLE_ALL_JOB", "All jobs"},
        {"GAME_ITEM_EQUIP_POSSIBLE_ALLFIGHTER", "All fighters"}, {"GAME_JOB_NOVICE", "Novice"},
        {"GAME_JOB_JOKER", "Joker"}, {"GAME_JOB_SWORDMAN", "Swordman"}, {"GAME_JOB_WIZARD", "Wizard"},
        {"GAME_ITEM_STATUS_0", "Attack"}, {"GAME_ITEM_STATUS_1", "Defence"}, {"GAME_ITEM_RISE_0", "HP"},
        {"GAME_ITEM_RISE_STATUS_0", "STR"}, {"GAME_ITEM_REMAINTIME", "Time left"}, {"MISC_DAY", "d "},
        {"MISC_HOUR", "h "}, {"MISC_MINUTE", "m"}, {"GAME_ITEM_REPAIR", "Repaired with"},
        {"GAME_ITEM_TIP_0", "Basic"}, {"GAME_ITEM_TIP_1", "Parameters"}, {"GAME_ITEM_TIP_2", "Cards"},
        {"GAME_ITEM_BOTH_HANDS_EQUIP", "Two-handed"}, {"GAME_ITEM_DYE_INFO", "Dye"},
        {"GAME_ITEM_DYE_POSSIBLE", "Can be dyed"}, {"GAME_ITEM_POTENTIAL_FORCE", "Potential drawn out"},
        {"GAME_ITEM_EQUIPCARD", "Cards"}, {"GAME_ITEM_KIND_POTION", "Potion"},
        {"GAME_ITEM_KIND_SHORT_SWORD", "Short sword"}, {"GAME_ITEM_KIND_HELM", "Helm"},
        {"GAME_ITEM_KIND_USE", "Usable"}, {"GAME_ITEM_KIND_FOOD", "Food"}};
    // The pairs go through the same helper as the single rows, so they get the same quoting and
    // line ends and follow the order of the table.
    for (const auto& [key, value] : detail) row(key, value);
    row("GAME_WARE_TITLE", "Warehouse");
    row("GAME_TRADE_TITLE", "Trade");
    // This fragment and the next begin with a space inside the quotes, so they can be set behind a
    // name or a time without a space being added.
    row("GAME_ITEMWNDSTR", " has");
    row("GAME_ITEMWNDSTR3", " left.");
    // Unlike the two fragments above, this is a sentence of its own and has no leading space.
    row("GAME_ITEMWNDSTR2", "Use it now?");
    // The time line, then the question on a line of its own: the window is
    // as wide as the time line.
    row("GAME_ITEMUSEDMSG", "%s$r%s");
    row("GAME_TRADE_REQ", "%s would like to trade with you.");
    row("GAME_SMSG_TRANSPORT_ERR3", "The offer cannot be made.");
    row("GAME_TRADE_ERROR_UNIT", "A partner in a unit cannot be traded.");
    row("GAME_WARE_BANK_TAG", "Bank");
    row("GAME_WARE_HELP", "The warehouse holds up to %d items.");
    // Eight rows that differ in the number alone: i = 3 writes the key GAME_SMSG_WAREHOUSE_ERR3
    // with the value "The warehouse refused the move (3)."
    for (int i = 1; i <= 8; ++i) {
        const std::string key = "GAME_SMSG_WAREHOUSE_ERR" + std::to_string(i);
        // The helper takes plain C strings, so both strings are passed by c_str(). The pointer
        // into the temporary value stays valid until the whole call has ended, and by then the
        // characters have been copied into text.
        row(key.c_str(), ("The warehouse refused the move (" + std::to_string(i) + ").").c_str());
    }
    // Number 99 lies outside the run 1..8 written by the loop, so it has a row of its own.
    row("GAME_SMSG_WAREHOUSE_ERR99", "The warehouse is closed.");
    // The warehouse transport, the delivery, the unlock and choose-one windows.
    row("GAME_WARE_TRANSPORT", "Transport");
    row("GAME_WARE_SEND_ERR", "At most 100 items can be sent at once.");
    row("GAME_WARE_NAME_0", "Main warehouse");
    // The numbers in these keys have gaps (0, 100, 110, 111), which is why they are written singly
    // and not in a loop like the errors above.
    row("GAME_WARE_NAME_100", "Harbour warehouse");
    row("GAME_WARE_NAME_110", "Mountain warehouse");
    row("GAME_WARE_NAME_111", "Desert warehouse");
    row("GAME_ITEM_DELIVERY_WNDCAPTION", "Item delivery");
    row("GAME_ITEM_DELIVERY_TITLE", "Items to deliver");
    row("GAME_ITEM_DELIVERY_MATERIALPOINT_STR", "Material points");
    row("GAME_ITEM_DELIVERY_MATERIALPOINT", "%d pt");
    row("GAME_ITEM_DELIVERY_FULLPOINTERRMSG", "Your material points are full.");
    // Takes one number, the limit above which points are lost.
    row("GAME_ITEM_DELIVERY_WARNING", "Material points above %d are lost. Deliver anyway?");
    row("GAME_ITEM_DELIVERY_ERRLOG", "The delivery failed.");
    row("GAME_SPECOPEN_CONFIRM", "Unlock the hidden properties");
    row("GAME_SPECOPEN_ERROR1", "That item cannot be unlocked.");
    // The minus sign belongs to the key: the suffix is the number -1, next to the 1 of the row
    // above. Dropping it would write the same key twice.
    row("GAME_SPECOPEN_ERROR-1", "The unlock was cancelled.");
    row("GAME_ITEMSELECT_CONFIRM", "Your choice");
    // Refused by the wear test, for the own character and for the partner.
    row("GAME_HAVE_NOT_EQUIP_COND", "The conditions for wearing this item are not met.");
    // The craft rows come last and without a break, which works because each row written above
    // ends with its own line end.
    return text + CraftSampleTexts();
}

// Builds an item table row from the few columns a caller names and fills in the rest. The first
// re-fortify kind, for example, passes columns 0, 2, 3 and 5, and its row begins
// 90000043,0,6401,HP,,NONE,0 with the empty cell being column 4.
std::string FullItemRow(const std::vector<std::pair<int, std::string>>& columns) {
    std::vector<std::string> cols(180, "0");
    // Columns 4, 32, 33 and 175 do not start with the general 0: 4 and 175 are empty, 32 and 33
    // hold NONE. Column 175 takes the description in ItemSampleRows, so an item without one shows
    // no stray 0 there.
    cols[4] = "";
    cols[32] = "NONE";
    cols[33] = "NONE";
    cols[175] = "";
    // Runs after the defaults so that a caller's value replaces them, and in list order so that a
    // later pair for the same column wins. The column number is not checked and must lie in
    // 0..179.
    for (const auto& [c, v] : columns) cols[static_cast<size_t>(c)] = v;
    std::string row;
    // Cell 0 gets an empty string in front instead of a comma; a leading comma would push each
    // value one column on.
    for (size_t i = 0; i < cols.size(); ++i) row += (i ? "," : "") + cols[i];
    // The row brings its own line end, so callers can join rows by simply adding the strings.
    return row + "\r\n";
}

// Three items, 5301 to 5303, each with its own id in column 2 as well, so that it finds the icon
// of the same number from AddItemSampleRecords. The columns not named here keep the defaults of
// FullItemRow, so a row shows only what differs from a bare item.
std::string ItemSampleRows() {
    // A two-handed sword for human and angel fighters of level 20 and up:
    // durability, a repair item, range, rises, basic and status values.
    std::string rows = FullItemRow({{0, "5301"}, {2, "5301"}, {3, "Knight's blade"}, {5, "SWORD"}, {6, "1200"},
                                    {7, "35"}, {8, "20"}, {11, "5001"}, {16, "1"}, {18, "1"}, {21, "100"},
                                    {34, "2"}, {40, "50"}, {46, "5"}, {49, "2"}, {54, "40"}, {55, "3"},
                                    {70, "10"}, {86, "1"}, {87, "1"}, {90, "1"}, {91, "1"}, {92, "20"},
                                    {103, "1"}, {104, "1"}, {105, "1"}, {152, "1"},
                                    {175, "A blade forged for the knights of the west gate.$RHeavy, but true."}});
    // Body armour every race and job may wear, stackable cards slots.
    rows += FullItemRow({{0, "5302"}, {2, "5302"}, {3, "Guard mail"}, {5, "ARMOR_UPPER"}, {6, "900"}, {7, "60"},
                         {8, "40"}, {21, "80"}, {41, "20"}, {55, "12"}, {56, "4"}, {86, "1"}, {87, "1"}, {88, "1"},
                         {89, "1"}, {90, "1"}, {91, "1"}, {92, "10"}, {102, "1"}, {151, "1"},
                         {175, "Plates of boiled leather over mail."}});
    // A candle that burns for a while.
    rows += FullItemRow({{0, "5303"}, {2, "5303"}, {3, "Hour candle"}, {5, "USE"}, {6, "50"}, {7, "2"},
                         {8, "2"}, {19, "1"}, {175, "Lights the way for an hour."}});
    return rows;
}

void AddItemSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    constexpr ArchiveId kItemIcons = 2;
    // Only archive 2 holds item icons; for another id nothing is added. AddImproveSampleRecords
    // writes to the same archive, with numbers from 6401 up, so numbers chosen here should stay
    // clear of 6401..6417.
    if (id != kItemIcons) return;
    // The realm's bag: the numbered sample items, each in its own colour.
    const std::pair<const char*, uint32_t> icons[] = {
        {"5005p.TGA", 0xFFB070E0}, {"5103p.TGA", 0xFF30A0D0}, {"5104p.TGA", 0xFFD0A030}, {"5105p.TGA", 0xFF60C060},
        {"5106p.TGA", 0xFFC05080}, {"5401p.TGA", 0xFFD09040}, {"5402p.TGA", 0xFFE04040}, {"5403p.TGA", 0xFF604030}, {"5107p.TGA", 0xFF8080E0}, {"5108p.TGA", 0xFFE0E060}, {"5109p.TGA", 0xFF50D0B0},
        {"5301p.TGA", 0xFFC0C0D0}, {"5302p.TGA", 0xFF806040}, {"5303p.TGA", 0xFFF0E0A0},
        // The smith's fusion pieces.
        {"5501p.TGA", 0xFF8890A0}, {"5502p.TGA", 0xFF40A070}, {"5503p.TGA", 0xFFB0B8E0}, {"5504p.TGA", 0xFFE07030},
        {"5505p.TGA", 0xFFF0A030}, {"5506p.TGA", 0xFF905030}, {"5507p.TGA", 0xFF607090},
        // The smith's reinforcement pieces: sword, vest, stones and charms.
        {"5701p.TGA", 0xFFD0D8E8}, {"5702p.TGA", 0xFF9A7048}, {"5711p.TGA", 0xFFE05050}, {"5712p.TGA", 0xFF50C060},
        {"5713p.TGA", 0xFFFF9020}, {"5721p.TGA", 0xFFF0E040}, {"5722p.TGA", 0xFF4080E0}, {"5723p.TGA", 0xFFFFFFFF}};
    // The names are written out in full, with the number an item row carries in column 2 followed
    // by p.TGA. Pictures 5701 and 5702 are also used by the smith's pieces 6101..6106, so removing
    // them would leave those items without an icon.
    for (const auto& [name, colour] : icons) {
        const std::vector<uint8_t> picture = SampleIconPicture(colour);
        // The span points into picture and copies nothing itself; the vector lives until the end
        // of this turn of the loop and so covers the call.
        writer.Add(name, std::span<const uint8_t>(picture));
    }
}

}  // namespace tools
