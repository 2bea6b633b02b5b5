/*
 * Supplies the sample texts and window layouts for golem shops that sell, golems that buy, the
 * golem search, the golem warehouse and the harvest box. The two functions are independent: one
 * returns a finished text table, the other appends to the caller's window document. Neither keeps
 * any state, so they can be called in any order. Families of numbered keys are written by loops,
 * and the rest is spelled out row by row.
 */
#include "tools/golem_samples.h"

#include "tools/ui_resource_samples.h"

namespace tools {

// Builds the table in one local string, starting with a "#" heading line. The rows are grouped by
// window, and each one ends with its own line break, so the result can be joined to other tables
// as it stands.
std::string GolemSampleTexts() {
    std::string text = "# Golem windows.\r\n";
    // Writes KEY,"value" plus CR LF into the captured string. Both arguments are copied into the
    // text during the call, so a pointer into a temporary string is enough for the key. The value
    // is not escaped and so must not hold a double quote.
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    // The place in this array becomes the number in the key: "Weapons" is category 0 and "Other"
    // category 10. Inserting a name in the middle renumbers all that follow, so the order is part
    // of the data.
    const char* categories[] = {"Weapons",   "Armour", "Accessories", "Potions", "Food",  "Materials",
                                "Furniture", "Cards",  "Partners",    "Fashion", "Other"};
    // The limit 11 is the length of the array above and has to change with it: a higher limit
    // would read past the end, a lower one would drop the last categories. The temporary key
    // string lives until the whole call has finished, so its c_str() stays valid inside row.
    for (int i = 0; i < 11; ++i) row(("GAME_GOLEM_CATEGORY_" + std::to_string(i)).c_str(), categories[i]);
    row("GAME_GOLEM_SALEPRICE_TITLE", "Golem shop set-up");
    row("GAME_GOLEMSHOP_TITLE", "Golem shop");
    row("GAME_GOLEMSHOP_ITEM", "Items");
    row("GAME_GOLEMSHOP_REG_CATALOG", "Enter in the catalogue");
    // The price is plain text without a placeholder, so it does not follow any setting. A changed
    // fee has to be edited here by hand.
    row("GAME_GOLEMSHOP_HOW_MUCH_REG_CATALOG", "The catalogue entry costs 500 G.");
    row("GAME_GOLEMSHOP_NUM_KIND_SELL", "Kinds");
    row("GAME_GOLEMSHOP_SELL_TOTAL_PRICE", "Total");
    row("GAME_GOLEMSHOP_MAX_SET_PRICE", "Highest");
    row("GAME_GOLEMSHOP_MIN_SET_PRICE", "Lowest");
    row("GAME_GOLEM_TRY_PRICE", "For trying on");
    row("GAME_GOLEM_TRY_ITEM", "Show");
    row("GAME_COMMENT_INPUT_COLUMN", "Type a comment");
    row("GAME_GOLEMSHOP_CANT_SALE_EVENT_ITEM", "Event items cannot be sold.");
    // This key and the next begin with LOCAL_ instead of GAME_. The prefix is part of the key, so
    // it must not be evened out with its neighbours.
    row("LOCAL_GOLEMSHOP_CANT_SALE_CHARGE_ITEM", "Premium items cannot be sold.");
    row("LOCAL_GOLEMSHOP_CANT_SALE_LOCK_ITEM", "Locked items cannot be sold.");
    row("GAME_GOLEMSHOP_AM_I_SOLD", "The golem cannot sell itself.");
    row("GAME_GOLEMSHOP_TOO_BIG_FOR_SALE_PRICE", "That price is too high.");
    // The limit of 100 is written into the sentence and has no placeholder, so it too must be kept
    // in step by hand.
    row("GAME_GOLEMSHOP_TOO_MANY_GOODS", "A golem shop takes at most 100 kinds of goods at a time.");
    row("GAME_GOLEMSHOP_COMMENT_TOO_LONG", "The comment is too long.");
    row("GAME_GOLEMSHOP_NOT_FOUND_GOLEM", "The golem cannot be found.");
    // Takes one string, the name of what is put on sale. A formatter that passes a number here
    // would break on %s.
    row("GAME_PARTNER_DROP_CONFIRMMSGBOX0", "Put %s on sale?");
    row("GAME_PARTNER_DROP_CONFIRMMSGBOX1", "The partner leaves you when it is sold. Go on?");
    row("GAME_GOLEM_PRICE_WARNING", "Check your prices before you leave your golem.");
    // Number 0 of this family is the good outcome and has its own text. The loop below therefore
    // starts at 1; starting it at 0 would write this key a second time with the failure text.
    row("GAME_SMSG_GOLEM_SETSHOPERR0", "Your golem keeps your shop.");
    // Writes the keys ending in 1 to 5, all with the same sentence. To give one error its own
    // wording, take it out of the loop, so that its key is not written twice.
    for (int i = 1; i <= 5; ++i) {
        row(("GAME_SMSG_GOLEM_SETSHOPERR" + std::to_string(i)).c_str(), "Your golem could not set up the shop.");
    }
    // This family covers 1 to 9 and has no row for 0.
    for (int i = 1; i <= 9; ++i) {
        row(("GAME_SMSG_GOLEM_SHOPDEALERR" + std::to_string(i)).c_str(), "The golem could not sell that.");
    }
    // Takes one integer, the sum earned. The next row is the variant for no sales and takes
    // nothing.
    row("GAME_SMSG_GOLEM_SELLMONEY", "Your golem earned %d G.");
    row("GAME_SMSG_GOLEM_SELLNOT", "Your golem sold nothing.");
    // Takes the item's name first and the count second. Since the arguments are matched by
    // position, a reworded text must keep %s ahead of %d.
    row("GAME_SMSG_GOLEM_SELLINFO", "Sold: %s x %d");
    row("GAME_GOLEMHOCK_TRADE_PRICE_OVER", "A price is over the purchase limit.");
    row("GAME_GOLEMHOCK_OVER_HAVE", "You cannot hold that much gold.");
    row("GAME_GOLEMHOCK_NO_SELL_ITEM", "You have nothing this golem buys.");
    row("GAME_GOLEMHOCK_CANT_BOUGHT", "Your golem bought nothing.");
    row("GAME_GOLEMHOCK_BOUGHT_PRICE_RESULT", "Your golem spent %d G.");
    // Has the same shape as the sold row above: the name as a string, then the count as an
    // integer.
    row("GAME_GOLEMHOCK_BOUGHT_RESULT", "Bought: %s x %d");
    row("GAME_GOLEMHOCK_SET_ITEM_PRICE", "Golem purchase set-up");
    row("GAME_GOLEMHOCK_TITLE", "Golem purchase shop");
    // The text is nothing but a placeholder, so the number is shown bare. The next row takes two
    // integers with a slash between them.
    row("GAME_GOLEMHOCK_SELL_LIST_NUM", "%d");
    row("GAME_GOLEMHOCK_WHOUSE_NUM", "%d/%d");
    row("GAME_GOLEMHOCK_FRAME", "Warehouse");
    row("GAME_GOLEMHOCK_PURCHASE_TOTAL_PRICE", "Total");
    row("GAME_GOLEMHOCK_MONEY_LABEL", "Gold");
    row("GAME_GOLEMHOCK_TRADE_LIMIT_PRICE_LABEL", "Limit");
    row("GAME_GOLEMHOCK_PURCHASE_GOLD", "Offer");
    row("GAME_GOLEMHOCK_PURCHASE_LIMIT_PRICE", "Limit");
    row("GAME_SMSG_GOLEM_SETHOCK", "Your golem buys for you.");
    // The rows from here to FAILED_SET_GOLEM speak to the golem's owner ("your golem"). Those
    // after them, down to FAILED_TRADE, speak to someone who wants to sell to a golem.
    row("GAME_GOLEMHOCK_NOT_SET_GOODS", "Your golem has nothing to buy.");
    row("GAME_GOLEMHOCK_LOSE_SET_GOLEM", "Your golem is gone.");
    row("GAME_GOLEMHOCK_FAILED_SET_GOLEM", "Your golem could not set up the purchase.");
    row("GAME_GOLEMHOCK_SHORT_MONEY", "The golem has not enough gold.");
    row("GAME_GOLEMHOCK_NO_TRADE_GOODS", "The golem does not buy that.");
    row("GAME_GOLEMHOCK_CANT_TRADE_MY_GOLEM", "You cannot sell to your own golem.");
    row("GAME_GOLEMHOCK_LOSE_TRACK_GOLEM", "The golem is gone.");
    row("GAME_GOLEMHOCK_FAILED_TRADE", "The sale failed.");
    // Again five numbered keys, 1 to 5, with one shared sentence. The number goes at the very end
    // of the key, straight after ERR and without padding.
    for (int i = 1; i <= 5; ++i) {
        row(("GAME_GOLEMHOCK_SETWND_OPEN_RESULT_ERR" + std::to_string(i)).c_str(),
            "Your golem could not open the purchase set-up.");
    }
    row("GAME_GOLEMLIST_TITLE", "Golem search");
    row("GAME_GOLEMLIST_SEARCHTYPE_COMMENT_STR", "Comment");
    row("GAME_GOLEMLIST_SEARCHTYPE_ITEM_STR", "Item");
    row("GAME_GOLEMLIST_SEARCH_STR", "Find");
    row("GAME_GOLEMLIST_NOT_EXIST_GOLEM", "That golem has left.");
    row("GAME_GOLEMLIST_SEARCHLIST_ERR", "No item has that name.");
    row("GAME_GOLEMLIST_SEARCHLIST_NOTITEM_ERR", "No golem deals in that item.");
    // The trailing 0 is part of the key although the family has a single row here.
    row("GAME_GOLEM_MENU_LIST_0", "Visit the golem");
    row("GAME_GOLEMWARE_TITLE", "Golem warehouse");
    row("GAME_FCFARM_HARVESTBOX_TITLE", "Harvest box");
    // The three harvest errors have different texts, so they are written out singly and not by a
    // loop like the golem errors.
    row("GAME_SMSG_HARVESTBOX_ERR1", "The harvest could not be taken.");
    row("GAME_SMSG_HARVESTBOX_ERR2", "The harvest box is closed.");
    row("GAME_SMSG_HARVESTBOX_ERR3", "That bag cannot take the harvest.");
    return text;
}

// Appends eight windows in a single call and leaves the earlier content of the document in place.
// The four shop windows can change size, so their BASE also carries limits. Their heights differ
// by multiples of 46: UI_GOLEM_SELL_SET starts at 341 and may go to 203 or 479, which is 138, or 3
// * 46, either way. UI_GOLEM_BUY_SET starts at its minimum of 341, while UI_GOLEM_BUY may shrink
// by one step to 295. Widths start at the minimum and may grow by 140. Keep new limits on the same
// step.
void AppendGolemSampleWindows(std::string& xml) {
    // Elements that depend on the window's size give fromright or frombottom, a distance from that
    // edge, in place of or beside a fixed place. For the buttons of UI_GOLEM_BUY_SET both agree at
    // the starting height: 341 - 26 = 315. In each PRICEFRAME fromright matches the right end of
    // the frame: 298 + 104 = 402 = 500 - 98 in UI_GOLEM_SELL_SET. When a starting size changes,
    // work out such pairs again. The spelling UI_SERACHLIST_WND is the window's key and must stay
    // as it is.
    AppendSampleWindows(
        xml,
        {
            {"UI_GOLEM_SELL_SET",
             {{"BASE", {{"px", 120}, {"py", 90}, {"cx", 500}, {"cy", 341}, {"cx_min", 500}, {"cx_max", 640},
                        {"cy_min", 203}, {"cy_max", 479}, {"vline_x", 228}}},
              {"TABCTRL", {{"px", 8}, {"py", 22}, {"cx", 64}, {"cy", 20}}},
              {"L_ICONS", {{"px", 20}, {"py", 46}, {"cx", 180}, {"cy", 72}}},
              {"L_SC", {{"px", 204}, {"py", 46}, {"cx", 16}, {"cy", 72}}},
              {"L_TEXTFRAMES", {{"px", 10}, {"py", 126}, {"cx", 208}, {"cy", 18}}},
              {"L_STRSBASE", {{"px", 16}, {"py", 128}, {"cx", 90}, {"cy", 14}}},
              {"HILOWPRICEEDIT", {{"px", 100}, {"py", 167}, {"cx", 114}, {"cy", 16}}},
              {"ITEMSTATIC", {{"px", 80}, {"py", 24}, {"cx", 120}, {"cy", 14}}},
              {"CATEGORYFRAME", {{"px", 10}, {"py", 212}, {"cx", 208}, {"cy", 18}}},
              {"CATEGORYSTATIC", {{"px", 16}, {"py", 214}, {"cx", 160}, {"cy", 14}}},
              {"CATEGORYBTN", {{"px", 196}, {"py", 213}, {"cx", 16}, {"cy", 16}}},
              {"CHKBOX", {{"px", 12}, {"py", 236}, {"cx", 16}, {"cy", 16}}},
              {"REGCATALOGSTATIC", {{"px", 32}, {"py", 237}, {"cx", 180}, {"cy", 14}}},
              {"COMMENTFRAME", {{"px", 10}, {"py", 258}, {"cx", 208}, {"cy", 24}}},
              {"COMMENTEDIT", {{"px", 14}, {"py", 262}, {"cx", 200}, {"cy", 16}}},
              {"OKBTN", {{"px", 40}, {"frombottom", 26}}},
              {"CANCELBTN", {{"px", 130}, {"frombottom", 26}}},
              {"R_ICONS", {{"px", 236}, {"py", 28}, {"cx", 36}, {"cy", 36}}},
              {"ITEMNAME", {{"px", 48}, {"py", 26}, {"cx", 150}, {"cy", 20}, {"fromright", 84}}},
              {"PRICEPIC", {{"px", 280}, {"py", 49}, {"cx", 16}, {"cy", 16}}},
              {"PRICEEDIT", {{"px", 300}, {"py", 48}, {"cx", 100}, {"cy", 16}}},
              {"PRICEFRAME", {{"px", 298}, {"py", 47}, {"cx", 104}, {"cy", 18}, {"fromright", 98}}},
              {"NUMPIC", {{"py", 49}, {"fromright", 94}}},
              {"NUMFRAME", {{"py", 47}, {"cx", 40}, {"cy", 18}, {"fromright", 76}}},
              {"NUMSTR", {{"py", 49}, {"cx", 34}, {"cy", 14}, {"fromright", 74}}},
              {"CHK_TRY", {{"py", 29}, {"fromright", 36}}},
              {"STC_TRY", {{"py", 30}, {"cx", 36}, {"cy", 14}, {"fromright", 76}}},
              {"R_SC", {{"py", 24}, {"fromright", 20}, {"frombottom", 8}}}}},
            {"UI_GOLEM_SELL",
             {{"BASE", {{"px", 140}, {"py", 100}, {"cx", 500}, {"cy", 345}, {"cx_min", 500}, {"cx_max", 640},
                        {"cy_min", 207}, {"cy_max", 483}, {"vline_x", 228}, {"listofs_y", 46}, {"listofs_y2", 40}}},
              {"HLINE", {{"py", 122}}},
              {"TABCTRL", {{"px", 8}, {"py", 22}, {"cx", 64}, {"cy", 20}}},
              {"L_ICONS", {{"px", 20}, {"py", 46}, {"cx", 180}, {"cy", 72}}},
              {"L_SC", {{"px", 204}, {"py", 46}, {"cx", 16}, {"cy", 72}}},
              {"L_PICTEXTS", {{"px", 14}, {"py", 130}, {"cx", 60}, {"cy", 16}}},
              {"L_TEXTFRAMES", {{"px", 80}, {"py", 128}, {"cx", 138}, {"cy", 18}}},
              {"BUYPRICESTR", {{"px", 84}, {"py", 130}, {"cx", 126}, {"cy", 14}}},
              {"PAYCAPSTR", {{"px", 84}, {"py", 170}, {"cx", 126}, {"cy", 14}}},
              {"COMMENTFRAME", {{"px", 10}, {"py", 232}, {"cx", 208}, {"cy", 70}}},
              {"COMMENT", {{"px", 16}, {"py", 236}, {"cx", 196}, {"cy", 62}}},
              {"OKBTN", {{"px", 40}, {"frombottom", 26}}},
              {"CANCELBTN", {{"px", 130}, {"frombottom", 26}}},
              {"R_ICONS", {{"px", 236}, {"py", 28}, {"cx", 36}, {"cy", 36}}},
              {"ITEMNAME", {{"px", 48}, {"py", 26}, {"cx", 150}, {"cy", 20}, {"fromright", 24}}},
              {"CANEQUIPIMG", {{"px", 48}, {"py", 49}, {"cx", 16}, {"cy", 16}}},
              {"TRYBTN", {{"px", 68}, {"py", 48}, {"cx", 36}, {"cy", 16}}},
              {"PRICEPIC", {{"px", 334}, {"py", 49}, {"cx", 16}, {"cy", 16}}},
              {"PRICEFRAME", {{"px", 352}, {"py", 47}, {"cx", 64}, {"cy", 18}, {"fromright", 84}}},
              {"PRICESTR", {{"px", 354}, {"py", 51}, {"cx", 60}, {"cy", 14}, {"fromright", 86}}},
              {"NUMPIC", {{"py", 49}, {"fromright", 80}}},
              {"NUMFRAME", {{"py", 47}, {"cx", 40}, {"cy", 18}, {"fromright", 62}}},
              {"NUMSTR", {{"py", 49}, {"cx", 34}, {"cy", 14}, {"fromright", 26}}},
              {"R_SC", {{"py", 24}, {"fromright", 20}, {"frombottom", 8}}}}},
            {"UI_GOLEM_BUY_SET",
             {{"BASE", {{"px", 120}, {"py", 90}, {"cx", 520}, {"cy", 341}, {"cx_min", 520}, {"cx_max", 660},
                        {"cy_min", 341}, {"cy_max", 479}, {"center_x", 228}}},
              {"TABCTRL", {{"px", 8}, {"py", 22}, {"cx", 64}, {"cy", 20}}},
              {"ITEMSTATIC", {{"px", 80}, {"py", 24}, {"cx", 120}, {"cy", 14}}},
              {"L_ICONS", {{"px", 20}, {"py", 46}, {"cx", 180}, {"cy", 72}}},
              {"L_SC", {{"px", 204}, {"py", 46}, {"cx", 16}, {"cy", 72}}},
              {"L_TEXTSFRAME", {{"px", 10}, {"py", 126}, {"cx", 208}, {"cy", 18}}},
              {"L_PICTEXTS", {{"px", 14}, {"py", 128}, {"cx", 90}, {"cy", 14}}},
              {"L_STRS", {{"px", 110}, {"py", 128}, {"cx", 190}, {"cy", 14}}},
              {"BUYLIMITEDIT", {{"px", 100}, {"py", 187}, {"cx", 114}, {"cy", 16}}},
              {"CATEGORYFRAME", {{"px", 10}, {"py", 212}, {"cx", 208}, {"cy", 18}}},
              {"CATEGORYSTATIC", {{"px", 16}, {"py", 214}, {"cx", 160}, {"cy", 14}}},
              {"CATEGORYBTN", {{"px", 196}, {"py", 213}, {"cx", 16}, {"cy", 16}}},
              {"CHKBOX", {{"px", 12}, {"py", 236}, {"cx", 16}, {"cy", 16}}},
              {"REGCATALOGSTATIC", {{"px", 32}, {"py", 237}, {"cx", 180}, {"cy", 14}}},
              {"COMMENTFRAME", {{"px", 10}, {"py", 258}, {"cx", 208}, {"cy", 24}}},
              {"COMMENTEDIT", {{"px", 14}, {"py", 262}, {"cx", 200}, {"cy", 16}}},
              {"OKBTN", {{"px", 40}, {"py", 315}, {"frombottom", 26}}},
              {"CANCELBTN", {{"px", 130}, {"py", 315}, {"frombottom", 26}}},
              {"R_ICONS", {{"px", 8}, {"py", 26}, {"cx", 36}, {"cy", 36}}},
              {"ITEMNAME", {{"px", 48}, {"py", 24}, {"cx", 150}, {"cy", 20}}},
              {"PRICEPIC", {{"px", 48}, {"py", 47}, {"cx", 16}, {"cy", 16}}},
              {"PRICEEDIT", {{"px", 296}, {"py", 46}, {"cx", 96}, {"cy", 16}}},
              {"PRICEFRAME", {{"px", 294}, {"py", 45}, {"cx", 104}, {"cy", 18}, {"fromright", 122}}},
              {"NUMPIC", {{"py", 47}, {"fromright", 118}}},
              {"NUMFRAME", {{"py", 45}, {"cx", 40}, {"cy", 18}, {"fromright", 98}}},
              {"NUMEDIT", {{"py", 46}, {"cx", 34}, {"cy", 16}, {"fromright", 95}}},
              {"NUMSTR", {{"py", 47}, {"cx", 34}, {"cy", 14}, {"fromright", 95}}},
              {"UPBTN", {{"py", 44}, {"cx", 14}, {"cy", 10}, {"fromright", 54}}},
              {"DOWNBTN", {{"py", 54}, {"cx", 14}, {"cy", 10}, {"fromright", 54}}},
              {"R_SC", {{"py", 24}, {"fromright", 20}, {"frombottom", 30}}}}},
            {"UI_GOLEM_BUY",
             {{"BASE", {{"px", 140}, {"py", 100}, {"cx", 520}, {"cy", 341}, {"cx_min", 520}, {"cx_max", 660},
                        {"cy_min", 295}, {"cy_max", 479}, {"vline_x", 228}}},
              {"TABCTRL", {{"px", 8}, {"py", 22}, {"cx", 64}, {"cy", 20}}},
              {"L_ICONS1", {{"px", 20}, {"py", 46}, {"cx", 180}, {"cy", 72}}},
              {"L_SC1", {{"px", 204}, {"py", 46}, {"cx", 16}, {"cy", 72}}},
              {"L_SC2", {{"px", 204}, {"py", 136}, {"cx", 16}, {"cy", 72}}},
              {"HLINE", {{"py", 126}}},
              {"MONEYFRAME", {{"px", 80}, {"py", 220}, {"cx", 138}, {"cy", 18}}},
              {"MONEYSTR", {{"px", 84}, {"py", 222}, {"cx", 126}, {"cy", 14}}},
              {"L_PICTEXTS", {{"px", 14}, {"py", 222}, {"cx", 64}, {"cy", 14}}},
              {"SELLBTN", {{"px", 40}, {"frombottom", 26}}},
              {"CANCELBTN", {{"px", 130}, {"frombottom", 26}}},
              {"R_ICONS", {{"px", 236}, {"py", 26}, {"cx", 36}, {"cy", 36}}},
              {"ITEMNAME", {{"px", 48}, {"py", 24}, {"cx", 150}, {"cy", 20}}},
              {"ITEMNAMEFRAME", {{"px", 46}, {"py", 25}, {"cx", 154}, {"cy", 18}, {"fromright", 20}}},
              {"PRICEPIC", {{"px", 48}}},
              {"PRICEFRAME", {{"px", 294}, {"py", 45}, {"cx", 104}, {"cy", 18}, {"fromright", 122}}},
              {"PRICESTR", {{"px", 296}, {"py", 47}, {"cx", 100}, {"cy", 14}, {"fromright", 126}}},
              {"NUMPIC", {{"fromright", 118}}},
              {"NUMFRAME", {{"py", 45}, {"cx", 40}, {"cy", 18}, {"fromright", 98}}},
              {"NUMSTR", {{"py", 47}, {"cx", 34}, {"cy", 14}, {"fromright", 96}}},
              {"R_SC", {{"py", 24}, {"fromright", 20}, {"frombottom", 8}}}}},
            {"UI_GOLEM_LIST", {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 400}, {"cy", 250}}}}},
            {"UI_GOLEM_WAREHOUSE", {{"BASE", {{"px", 160}, {"py", 110}, {"cx", 418}, {"cy", 292}}}}},
            {"UI_HARVESTBOX_WND", {{"BASE", {{"px", 170}, {"py", 120}, {"cx", 418}, {"cy", 286}}}}},
            {"UI_SERACHLIST_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 220}, {"cy", 170}}},
              {"LISTBOX", {{"px", 10}, {"py", 24}, {"cx", 180}, {"cy", 110}}},
              {"SCBAR", {{"px", 194}, {"py", 24}, {"cx", 16}, {"cy", 110}}},
              {"OKBTN", {{"px", 40}, {"py", 144}, {"cx", 56}, {"cy", 16}}},
              {"CANCELBTN", {{"px", 124}, {"py", 144}, {"cx", 56}, {"cy", 16}}}}},
        });
}

}  // namespace tools
