#include "tools/golem_samples.h"

#include "tools/ui_resource_samples.h"

namespace tools {

std::string GolemSampleTexts() {
    std::string text = "# Golem windows.\r\n";
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    const char* categories[] = {"Weapons",   "Armour", "Accessories", "Potions", "Food",  "Materials",
                                "Furniture", "Cards",  "Partners",    "Fashion", "Other"};
    for (int i = 0; i < 11; ++i) row(("GAME_GOLEM_CATEGORY_" + std::to_string(i)).c_str(), categories[i]);
    row("GAME_GOLEM_SALEPRICE_TITLE", "Golem shop set-up");
    row("GAME_GOLEMSHOP_TITLE", "Golem shop");
    row("GAME_GOLEMSHOP_ITEM", "Items");
    row("GAME_GOLEMSHOP_REG_CATALOG", "Enter in the catalogue");
    row("GAME_GOLEMSHOP_HOW_MUCH_REG_CATALOG", "The catalogue entry costs 500 G.");
    row("GAME_GOLEMSHOP_NUM_KIND_SELL", "Kinds");
    row("GAME_GOLEMSHOP_SELL_TOTAL_PRICE", "Total");
    row("GAME_GOLEMSHOP_MAX_SET_PRICE", "Highest");
    row("GAME_GOLEMSHOP_MIN_SET_PRICE", "Lowest");
    row("GAME_GOLEM_TRY_PRICE", "For trying on");
    row("GAME_GOLEM_TRY_ITEM", "Show");
    row("GAME_COMMENT_INPUT_COLUMN", "Type a comment");
    row("GAME_GOLEMSHOP_CANT_SALE_EVENT_ITEM", "Event items cannot be sold.");
    row("LOCAL_GOLEMSHOP_CANT_SALE_CHARGE_ITEM", "Premium items cannot be sold.");
    row("LOCAL_GOLEMSHOP_CANT_SALE_LOCK_ITEM", "Locked items cannot be sold.");
    row("GAME_GOLEMSHOP_AM_I_SOLD", "The golem cannot sell itself.");
    row("GAME_GOLEMSHOP_TOO_BIG_FOR_SALE_PRICE", "That price is too high.");
    row("GAME_GOLEMSHOP_TOO_MANY_GOODS", "A golem shop takes at most 100 kinds of goods at a time.");
    row("GAME_GOLEMSHOP_COMMENT_TOO_LONG", "The comment is too long.");
    row("GAME_GOLEMSHOP_NOT_FOUND_GOLEM", "The golem cannot be found.");
    row("GAME_PARTNER_DROP_CONFIRMMSGBOX0", "Put %s on sale?");
    row("GAME_PARTNER_DROP_CONFIRMMSGBOX1", "The partner leaves you when it is sold. Go on?");
    row("GAME_GOLEM_PRICE_WARNING", "Check your prices before you leave your golem.");
    row("GAME_SMSG_GOLEM_SETSHOPERR0", "Your golem keeps your shop.");
    for (int i = 1; i <= 5; ++i) {
        row(("GAME_SMSG_GOLEM_SETSHOPERR" + std::to_string(i)).c_str(), "Your golem could not set up the shop.");
    }
    for (int i = 1; i <= 9; ++i) {
        row(("GAME_SMSG_GOLEM_SHOPDEALERR" + std::to_string(i)).c_str(), "The golem could not sell that.");
    }
    row("GAME_SMSG_GOLEM_SELLMONEY", "Your golem earned %d G.");
    row("GAME_SMSG_GOLEM_SELLNOT", "Your golem sold nothing.");
    row("GAME_SMSG_GOLEM_SELLINFO", "Sold: %s x %d");
    row("GAME_GOLEMHOCK_TRADE_PRICE_OVER", "A price is over the purchase limit.");
    row("GAME_GOLEMHOCK_OVER_HAVE", "You cannot hold that much gold.");
    row("GAME_GOLEMHOCK_NO_SELL_ITEM", "You have nothing this golem buys.");
    row("GAME_GOLEMHOCK_CANT_BOUGHT", "Your golem bought nothing.");
    row("GAME_GOLEMHOCK_BOUGHT_PRICE_RESULT", "Your golem spent %d G.");
    row("GAME_GOLEMHOCK_BOUGHT_RESULT", "Bought: %s x %d");
    return text;
}

void AppendGolemSampleWindows(std::string& xml) {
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
              {"ITEMNAME", {{"px", 48}, {"py", 28}, {"cx", 150}, {"cy", 16}, {"fromright", 84}}},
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
              {"ITEMNAME", {{"px", 48}, {"py", 28}, {"cx", 150}, {"cy", 16}, {"fromright", 24}}},
              {"CANEQUIPIMG", {{"px", 48}, {"py", 49}, {"cx", 16}, {"cy", 16}}},
              {"TRYBTN", {{"px", 68}, {"py", 48}, {"cx", 36}, {"cy", 16}}},
              {"PRICEPIC", {{"px", 334}, {"py", 49}, {"cx", 16}, {"cy", 16}}},
              {"PRICEFRAME", {{"px", 352}, {"py", 47}, {"cx", 64}, {"cy", 18}, {"fromright", 84}}},
              {"PRICESTR", {{"px", 354}, {"py", 51}, {"cx", 60}, {"cy", 14}, {"fromright", 86}}},
              {"NUMPIC", {{"py", 49}, {"fromright", 80}}},
              {"NUMFRAME", {{"py", 47}, {"cx", 40}, {"cy", 18}, {"fromright", 62}}},
              {"NUMSTR", {{"py", 49}, {"cx", 34}, {"cy", 14}, {"fromright", 26}}},
              {"R_SC", {{"py", 24}, {"fromright", 20}, {"frombottom", 8}}}}},
        });
}

}  // namespace tools
