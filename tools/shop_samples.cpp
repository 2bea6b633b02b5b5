#include "tools/shop_samples.h"

#include <string_view>

#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// A labelled plate of the shop's label column.
struct ShopLabel {
    int32_t id;
    std::string_view text;
};
constexpr ShopLabel kShopLabels[] = {
    {586, "TOTAL"}, {587, "TOTAL"}, {588, "GOLD"},  {609, "BANK"},  {615, "TOTAL"}, {616, "CP"},
    {619, "TOTAL"}, {620, "COINS"}, {623, "TOTAL"}, {624, "ABYSS"}, {634, "WEIGHT"}, {635, "VOLUME"},
    {636, "ALL VOL"},
};

// Buttons in five states from their first id: normal, hover, pressed, focus, disabled.
struct ShopButton {
    int32_t firstId;
    std::string_view text;
};
constexpr ShopButton kShopButtons[] = {{887, "BUY"}, {892, "SELL"}, {2179, "BUY"}, {1030, "TRY"}, {1035, "VIEW"}};

void ShopRim(const PageFill& fill, const UiSpriteEntry& row, uint32_t argb) {
    fill(row.x, row.y, row.width, 1, argb);
    fill(row.x, row.y + row.height - 1, row.width, 1, argb);
    fill(row.x, row.y, 1, row.height, argb);
    fill(row.x + row.width - 1, row.y, 1, row.height, argb);
}

// An arrow of the up (961..965) or down (966..970) buttons.
void ShopArrow(const PageFill& fill, const UiSpriteEntry& row, bool up, uint32_t argb) {
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t y = up ? row.y + 2 + i : row.y + 5 - i;
        fill(row.x + 7 - i, y, 1 + 2 * i, 1, argb);
    }
}

}  // namespace

std::string ShopSampleTexts() {
    std::string text = "# Shop windows.\r\n";
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_SHOP_TITLE", "Shop");
    row("GAME_SHOP_TITLE_CP", "CP shop");
    row("GAME_SHOP_TITLE_VYRIN", "Coin shop");
    row("GAME_SHOP_TITLE_ABYSS", "Abyss shop");
    row("GAME_BBS_GOLD", " G");
    row("GAME_BBS_POINT", " P");
    row("GAME_BBS_VYRIN", " C");
    row("GAME_SHOP_BUY_HELP_1", "Drag to the cart, or double-click");
    row("GAME_SHOP_BUY_HELP_2", "Drag out of the cart to put back");
    row("GAME_SHOP_SELL_HELP_1", "Drag to the cart, or double-click");
    row("GAME_SHOP_SELL_HELP_2", "Drag out of the cart to keep");
    row("GAME_SHOP_BOOTH_NUM", "Stock");
    row("GAME_SHOP_BOOTH_STOCKTIME", "New stock in %d minutes");
    row("GAME_SHOP_BOOTH_NEW_STOCK", "New goods have arrived.");
    row("GAME_SHOP_BOOTH_EXIT_1", "The booth has closed.");
    row("GAME_SHOP_BOOTH_EXIT_2", "The booth's keeper has left.");
    row("GAME_SHOP_BOOTH_EXIT_3", "The booth was taken down.");
    row("GAME_SHOP_CANT_TRADE_ONCE", "The cart holds ten kinds of goods at most.");
    row("GAME_SHOP_SHORT_MONEY", "You do not have enough gold.");
    row("GAME_SHOP_SHORT_CP", "You do not have enough CP.");
    row("GAME_SHOP_SHORT_VYRIN", "You do not have enough coins.");
    row("GAME_SHOP_SHORT_ABYSS", "You do not have enough abyss points.");
    row("GAME_SHOP_FAILED_SELL", "That item is no longer yours to sell.");
    // Stalls.
    row("GAME_GOLEM_SALEPRICE_TITLE", "Open a stall");
    row("GAME_STALL_SELLTITLE", "Stall");
    row("GAME_GOLEM_TRY_PRICE", "Sample");
    row("GAME_GOLEM_TRY_ITEM", "Sample");
    row("GAME_GOLEMSHOP_NUM_KIND_SELL", "Kinds");
    row("GAME_GOLEMSHOP_SELL_TOTAL_PRICE", "Total");
    row("GAME_GOLEMSHOP_MAX_SET_PRICE", "Highest");
    row("GAME_GOLEMSHOP_MIN_SET_PRICE", "Lowest");
    row("GAME_GOLEMSHOP_TOO_BIG_FOR_SALE_PRICE", "The stall's total is too large.");
    row("GAME_COMMENT_INPUT_COLUMN", "Write a comment");
    row("GAME_PARTNER_DROP_CONFIRMMSGBOX0", "Offer your partner %s?");
    row("GAME_PARTNER_DROP_CONFIRMMSGBOX1", "The partner leaves you when it is sold. Offer it?");
    row("GAME_SMSG_STALL_VEN_OPEN_ERR1", "You cannot open a stall here.");
    row("GAME_SMSG_STALL_VEN_OPEN_ERR2", "You cannot open a stall now.");
    row("GAME_SMSG_STALL_VEN_OPEN_ERR3", "Your stall is already open.");
    row("GAME_SMSG_STALL_VEN_ERR1", "The stall could not be opened.");
    row("GAME_SMSG_STALL_VEN_ERR2", "An item of the stall is no longer yours.");
    row("GAME_SMSG_STALL_VEN_ERR3", "The stall holds too many items.");
    row("GAME_SMSG_STALL_VEN_DEAL_ERR1", "The purchase could not be made.");
    row("GAME_SMSG_STALL_VEN_DEAL_ERR2", "The stall no longer has those goods.");
    row("GAME_SMSG_STALL_VEN_DEAL_ERR3", "You do not have enough gold.");
    row("GAME_SMSG_STALL_ACS_ERR1", "That stall is closed.");
    return text;
}

void AppendShopSampleWindows(std::string& xml) {
    AppendSampleWindows(
        xml,
        {
            {"UI_SHOP_BUY",
             {{"BASE", {{"px", 80}, {"py", 110}, {"cx", 560}, {"cy", 419}, {"cx_min", 560}, {"cx_max", 720},
                        {"cy_min", 259}, {"cy_max", 419}, {"listofs_y", 40}}},
              {"TABCTRL", {{"px", 8}, {"py", 4}, {"cx", 64}, {"cy", 20}}},
              {"LEFTICON", {{"px", 10}, {"py", 28}, {"cx", 180}, {"cy", 72}}},
              {"TEXTEXT", {{"px", 10}, {"py", 110}}},
              {"VLINE", {{"px", 200}, {"py", 4}}},
              {"HLINE", {{"px", 4}, {"py", 104}, {"cx", 192}}},
              {"MONEYFRAME", {{"px", 68}, {"py", 108}, {"cx", 126}, {"cy", 18}}},
              {"PAYFRAME", {{"px", 68}, {"py", 168}, {"cx", 126}, {"cy", 18}}},
              {"MONEYSTR", {{"px", 70}, {"py", 110}, {"cx", 120}, {"cy", 16}}},
              {"PAYSTR", {{"px", 70}, {"py", 170}, {"cx", 120}, {"cy", 16}}},
              {"CHKBOX", {{"px", 10}, {"py", 234}, {"cx", 16}, {"cy", 16}}},
              {"BUYBTN", {{"px", 30}, {"py", 380}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"CANCELBTN", {{"px", 114}, {"py", 380}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"R_SCROLLBAR", {{"px", 536}, {"py", 4}, {"cx", 16}, {"fromright", 22}, {"frombottom", 4}}},
              {"R_ICON", {{"px", 208}, {"py", 4}, {"cx", 36}, {"cy", 36}}},
              {"ITEMNAME", {{"px", 250}, {"py", 5}, {"cx", 170}, {"cy", 16}}},
              {"PRICEPIC", {{"px", 250}, {"py", 23}, {"cx", 16}, {"cy", 16}}},
              {"PRICECPPIC", {{"px", 250}, {"py", 23}, {"cx", 16}, {"cy", 16}}},
              {"PRICEFRAME", {{"px", 268}, {"py", 22}, {"cx", 112}, {"cy", 18}}},
              {"PRICE", {{"px", 270}, {"py", 23}, {"cx", 110}, {"cy", 16}}},
              {"CANEQUIPPIC", {{"px", 236}, {"py", 4}, {"cx", 12}, {"cy", 12}}},
              {"TRYBTN", {{"px", 384}, {"py", 23}, {"cx", 40}, {"cy", 16}}},
              {"NUMPIC", {{"px", 428}, {"py", 23}, {"cx", 16}, {"cy", 16}, {"fromright", 132}}},
              {"NUMFRAME", {{"px", 446}, {"py", 22}, {"cx", 38}, {"cy", 18}, {"fromright", 114}}},
              {"NUMEDIT", {{"px", 448}, {"py", 23}, {"cx", 32}, {"cy", 16}, {"fromright", 111}}},
              {"BUYNUM", {{"px", 448}, {"py", 23}, {"cx", 30}, {"cy", 16}, {"fromright", 112}}},
              {"UPBTN", {{"px", 490}, {"py", 22}, {"cx", 14}, {"cy", 8}, {"fromright", 70}}},
              {"DOWNBTN", {{"px", 490}, {"py", 31}, {"cx", 14}, {"cy", 8}, {"fromright", 70}}}}},
            {"UI_SHOP_SELL",
             {{"BASE", {{"px", 80}, {"py", 110}, {"cx", 560}, {"cy", 419}, {"cx_min", 560}, {"cx_max", 720},
                        {"cy_min", 259}, {"cy_max", 419}, {"listofs_y", 40}, {"basefromright", 200}}},
              {"TABCTRL", {{"px", 8}, {"py", 4}, {"cx", 64}, {"cy", 20}}},
              {"R_ICON", {{"px", 10}, {"py", 28}, {"cx", 180}, {"cy", 72}}},
              {"TEXTEXT", {{"fromcenter_x", 10}, {"py", 110}}},
              {"HLINE", {{"py", 104}}},
              {"MONEYFRAME", {{"px", 68}, {"py", 108}, {"cx", 126}, {"cy", 18}}},
              {"PAYFRAME", {{"px", 68}, {"py", 168}, {"cx", 126}, {"cy", 18}}},
              {"MONEYSTR", {{"px", 70}, {"py", 110}, {"cx", 120}, {"cy", 16}}},
              {"PAYSTR", {{"px", 70}, {"py", 170}, {"cx", 148}, {"cy", 16}}},
              {"CHKBOX", {{"px", 10}, {"py", 234}, {"cx", 16}, {"cy", 16}}},
              {"SELLBTN", {{"px", 30}, {"py", 380}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"CANCELBTN", {{"px", 114}, {"py", 380}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"L_SCROLLBAR", {{"py", 4}, {"cx", 16}, {"fromcenter_x", 22}, {"frombottom", 4}}},
              {"L_ICON", {{"px", 8}, {"py", 4}, {"cx", 36}, {"cy", 36}}},
              {"ITEMNAME", {{"px", 50}, {"py", 5}, {"cy", 16}, {"fromcenter_x", 96}}},
              {"PRICEPIC", {{"px", 50}, {"py", 23}, {"cx", 16}, {"cy", 16}}},
              {"PRICEFRAME", {{"px", 68}, {"py", 22}, {"cx", 112}, {"cy", 18}}},
              {"PRICESTR", {{"px", 70}, {"py", 23}, {"cx", 105}, {"cy", 16}}},
              {"NUMPIC", {{"py", 23}, {"cx", 16}, {"cy", 16}, {"fromcenter_x", 172}}},
              {"NUMFRAME", {{"py", 22}, {"cx", 38}, {"cy", 18}, {"fromcenter_x", 154}}},
              {"NUMEDIT", {{"py", 23}, {"cx", 32}, {"cy", 16}, {"fromcenter_x", 151}}},
              {"NUMSTR", {{"py", 23}, {"cx", 30}, {"cy", 16}, {"fromcenter_x", 152}}},
              {"UPBTN", {{"py", 22}, {"cx", 14}, {"cy", 8}, {"fromcenter_x", 110}}},
              {"DOWNBTN", {{"py", 31}, {"cx", 14}, {"cy", 8}, {"fromcenter_x", 110}}}}},
            // The stall windows: the grid and figures left of the divider
            // (228), rows of 46 on the right.
            {"UI_STALL_SET",
             {{"BASE", {{"px", 90}, {"py", 100}, {"cx", 560}, {"cy", 420}, {"cx_min", 560}, {"cx_max", 720},
                        {"cy_min", 250}, {"cy_max", 500}, {"vline_x", 228}}},
              {"TABCTRL", {{"px", 8}, {"py", 4}, {"cx", 64}, {"cy", 20}}},
              {"L_ICONS", {{"px", 10}, {"py", 28}, {"cx", 180}, {"cy", 72}}},
              {"L_SC", {{"px", 200}, {"py", 28}, {"cx", 16}, {"cy", 72}}},
              {"HLINE", {{"py", 108}}},
              {"L_TEXTS", {{"px", 10}, {"py", 116}, {"cx", 206}, {"cy", 16}}},
              {"SELLKINDNUM", {{"px", 120}, {"py", 114}, {"cx", 100}, {"cy", 18}}},
              {"TOTALSELLPRICE", {{"px", 70}, {"py", 134}, {"cx", 150}, {"cy", 18}}},
              {"HILOW", {{"px", 96}, {"py", 155}, {"cx", 122}, {"cy", 16}}},
              {"COMMENT", {{"px", 12}, {"py", 204}, {"cx", 204}, {"cy", 60}}},
              {"OKBTN", {{"px", 30}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"CANCELBTN", {{"px", 130}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"R_SC", {{"py", 4}, {"cx", 16}, {"fromright", 20}, {"frombottom", 4}}},
              {"R_ICONS", {{"px", 236}, {"py", 5}, {"cx", 36}, {"cy", 36}}},
              {"ITEMNAME", {{"px", 50}, {"py", 6}, {"cx", 160}, {"cy", 16}}},
              {"PRICEPIC", {{"px", 278}, {"py", 26}, {"cx", 16}, {"cy", 16}}},
              {"PRICEEDIT", {{"px", 298}, {"py", 25}, {"cx", 130}, {"cy", 18}}},
              {"NUMPIC", {{"py", 26}, {"cx", 16}, {"cy", 16}, {"fromright", 124}}},
              {"SELLNUM", {{"py", 25}, {"cx", 40}, {"cy", 18}, {"fromright", 104}}},
              {"SELLNUMSTR", {{"py", 26}, {"cx", 34}, {"cy", 16}, {"fromright", 102}}}}},
            {"UI_STALL_SELL",
             {{"BASE", {{"px", 90}, {"py", 100}, {"cx", 560}, {"cy", 420}, {"cx_min", 560}, {"cx_max", 720},
                        {"cy_min", 250}, {"cy_max", 500}, {"vline_x", 228}, {"listofs_y", 46}, {"listofs_y2", 46}}},
              {"TABCTRL", {{"px", 8}, {"py", 4}, {"cx", 64}, {"cy", 20}}},
              {"L_ICONS", {{"px", 10}, {"py", 28}, {"cx", 180}, {"cy", 72}}},
              {"L_SC", {{"px", 200}, {"py", 28}, {"cx", 16}, {"cy", 72}}},
              {"HLINE", {{"py", 108}}},
              {"L_TEXTS", {{"px", 8}, {"py", 116}, {"cx", 56}, {"cy", 16}}},
              {"L_FRAMES", {{"px", 76}, {"py", 115}, {"cx", 140}, {"cy", 18}}},
              {"BUYPRICESTR", {{"px", 70}, {"py", 116}, {"cx", 140}, {"cy", 16}}},
              {"PAYCAPSTR", {{"px", 70}, {"py", 156}, {"cx", 140}, {"cy", 16}}},
              {"COMMENTFRAME", {{"px", 10}, {"py", 222}, {"cx", 208}, {"cy", 44}}},
              {"COMMENTSTR", {{"px", 16}, {"py", 226}, {"cx", 196}, {"cy", 36}}},
              {"OKBTN", {{"px", 30}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"CANCELBTN", {{"px", 130}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"R_SC", {{"py", 4}, {"cx", 16}, {"fromright", 20}, {"frombottom", 4}}},
              {"R_ICONS", {{"px", 236}, {"py", 5}, {"cx", 36}, {"cy", 36}}},
              {"ITEMNAME", {{"px", 50}, {"py", 6}, {"cx", 180}, {"cy", 16}}},
              {"CANEQUIPIMG", {{"px", 36}, {"py", 4}, {"cx", 12}, {"cy", 12}}},
              {"TRYBTN", {{"px", 248}, {"py", 5}, {"cx", 40}, {"cy", 16}}},
              {"PRICEPIC", {{"px", 278}, {"py", 26}, {"cx", 16}, {"cy", 16}}},
              {"PRICEFRAME", {{"px", 296}, {"py", 25}, {"cy", 18}, {"fromright", 130}}},
              {"PRICESTR", {{"py", 26}, {"cy", 16}, {"fromright", 134}}},
              {"NUMPIC", {{"py", 26}, {"cx", 16}, {"cy", 16}, {"fromright", 124}}},
              {"NUMFRAME", {{"py", 25}, {"cx", 40}, {"cy", 18}, {"fromright", 104}}},
              {"NUMSTR", {{"py", 26}, {"cx", 34}, {"cy", 16}, {"fromright", 102}}}}},
        });
}

bool PaintShopSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    for (const ShopLabel& label : kShopLabels) {
        if (id != label.id) continue;
        fill(row.x, row.y, row.width, row.height, 0xE0584430);
        PaintSpriteLabel(fill, row, label.text, 0xFFF0E8D8);
        return true;
    }
    for (const ShopButton& button : kShopButtons) {
        if (id < button.firstId || id >= button.firstId + 5) continue;
        const int32_t state = id - button.firstId;  // normal, hover, pressed, focus, disabled
        const uint32_t body[5] = {0xFF6A4A2A, 0xFF8A6A3A, 0xFF4A321A, 0xFF6A4A2A, 0xFF585048};
        fill(row.x, row.y, row.width, row.height, body[state]);
        ShopRim(fill, row, state == 3 ? 0xFFFFE060 : state == 4 ? 0xFF808078 : 0xFFE8D0A0);
        PaintSpriteLabel(fill, row, button.text, state == 4 ? 0xFFA8A098 : 0xFFFFF4E0);
        return true;
    }
    if (id >= 961 && id <= 970) {  // up and down: normal, pressed, hover, focus, disabled
        const int32_t state = (id - 961) % 5;
        fill(row.x, row.y, row.width, row.height, state == 1 ? 0xFF4A321A : state == 2 ? 0xFF8A6A3A : 0xFF6A4A2A);
        ShopArrow(fill, row, id <= 965, state == 4 ? 0xFF908878 : 0xFFFFF0D0);
        return true;
    }
    switch (id) {
        case 610:  // the gold coin
        case 617:  // CP, coin and abyss marks
        case 621:
        case 625: {
            const uint32_t colour = id == 610 ? 0xFFE8C040 : id == 617 ? 0xFF60B0E0 : id == 621 ? 0xFFD070D0 : 0xFF8060C0;
            fill(row.x + 3, row.y + 2, 10, 12, colour);
            fill(row.x + 2, row.y + 4, 12, 8, colour);
            fill(row.x + 6, row.y + 5, 4, 6, 0xFF806020);
            return true;
        }
        case 611:  // the count mark: a small stack
            fill(row.x + 2, row.y + 9, 12, 4, 0xFFB08050);
            fill(row.x + 4, row.y + 5, 10, 4, 0xFFC89060);
            fill(row.x + 6, row.y + 1, 8, 4, 0xFFE0A870);
            return true;
        case 974:  // the bank box, ticked
            fill(row.x, row.y, row.width, row.height, 0xFF101018);
            ShopRim(fill, row, 0xFFE0D0A0);
            fill(row.x + 4, row.y + 4, row.width - 8, row.height - 8, 0xFF60D060);
            return true;
        case 1080:  // may be worn now: a green dot; 1081 not: a red one
        case 1081:
            fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, id == 1080 ? 0xFF40C040 : 0xFFD04040);
            return true;
        case 1083:  // the icon background of a row that takes nothing more: a dimmed well
            fill(row.x, row.y, row.width, row.height, 0xC0303030);
            ShopRim(fill, row, 0xFF606060);
            return true;
        default: return false;
    }
}

}  // namespace tools
