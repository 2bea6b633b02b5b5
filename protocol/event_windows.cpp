/*
 * Turns a deferred event's code and its data words into the window or session that belongs to it.
 * Codes that need no data just open their window, the two shop codes pass all words on, and the
 * list codes cut the leading words off and give the rest to a session or window as an array. The
 * helpers read the words so that a short event yields zeros or an empty list instead of a read
 * past the end. The returned bool tells the caller whether the code was handled here.
 */
#include "protocol/event_windows.h"

#include "game/server_events.h"
#include "windows/card/card_select_wnd.h"
#include "windows/card/chip_shop.h"
#include "windows/appearance/free_shop_window.h"
#include "windows/appearance/iris_gacha_window.h"
#include "windows/charge_shop/charge_shop_manager.h"
#include "windows/guide/quest_windows.h"
#include "windows/item/fusion_release_session.h"
#include "windows/item/potential_force_session.h"
#include "windows/item/refortify_session.h"
#include "windows/item/item_select_wnd.h"
#include "windows/item/item_unlock.h"
#include "windows/item/repair_window.h"
#include "windows/item/reinforce_window.h"
#include "windows/charge_shop/point_shop_manager.h"
#include "windows/shop/shop_windows.h"
#include "windows/trade/trade_manager.h"
#include "windows/war/daily_dungeon.h"

namespace {

// The words from `first` on, as 32-bit values.
template <class T>
std::vector<T> WordsFrom(const std::vector<int64_t>& values, size_t first) {
    // A start past the end gives an empty vector. The cast keeps only the low bits of each value,
    // so with 8-bit elements a word of 300 becomes 44.
    std::vector<T> out;
    for (size_t i = first; i < values.size(); ++i) out.push_back(static_cast<T>(values[i]));
    return out;
}

// A missing word reads as 0, which callers cannot tell from a word that was sent as 0.
int64_t WordAt(const std::vector<int64_t>& values, size_t i) { return i < values.size() ? values[i] : 0; }

}  // namespace

// True means that the code was recognised and its call made, not that a window is known to be on
// screen, as no result of the calls is checked.
bool OpenEventWindow(int32_t code, const std::vector<int64_t>& v) {
    switch (code) {
        case COMM_TRADEWINDOW: CTradeMng::Instance().ShowWindow(); return true;
        case COMM_SHOP_BUY: RunShopBuyEvent(v); return true;
        case COMM_SHOP_SELL: RunShopSellEvent(v); return true;
        case COMM_QUESTLIST: OpenQuestListWnd(); return true;
        case COMM_QUESTRECV: OpenQuestWnd(); return true;
        case COMM_REINFORCEMENT_LIST:
            // Count, price, bonus flag and rate, then the items.
            ReinforceSession::Instance().SetItemList(WordsFrom<uint32_t>(v, 4), static_cast<uint32_t>(WordAt(v, 1)),
                                                     static_cast<uint8_t>(WordAt(v, 2)),
                                                     static_cast<uint16_t>(WordAt(v, 3)));
            return true;
        case COMM_CHARGESHOP_OPEN: OpenChargeShopWin(); return true;
        case COMM_POINTSHOP_OPEN: OpenPointShopWin(); return true;
        case COMM_CHIPSHOP_OPEN: OpenChipShop(); return true;
        case COMM_REFORTIFY_LIST: {
            // Word 0 is skipped and the count comes from the words really present: {2, 501, 502}
            // gives the serials 501 and 502 with a count of 2. The pointer passed on is valid only
            // until this case returns.
            const std::vector<uint32_t> serials = WordsFrom<uint32_t>(v, 1);
            ReFortifySession::Instance().SetItemList(serials.data(), static_cast<int32_t>(serials.size()));
            return true;
        }
        case COMM_POTENTIALFORCE_LIST: {
            // Same word layout as the re-fortify list: the serials start at word 1.
            const std::vector<uint32_t> serials = WordsFrom<uint32_t>(v, 1);
            PotentialForceSession::Instance().SetItemList(serials.data(), static_cast<int32_t>(serials.size()));
            return true;
        }
        case COMM_FUSIONRELEASE_LIST: {
            // The serials start at word 1 here too, and an event with no more than one word passes
            // a count of 0.
            const std::vector<uint32_t> serials = WordsFrom<uint32_t>(v, 1);
            FusionReleaseSession::Instance().SetItemList(serials.data(), static_cast<int32_t>(serials.size()));
            return true;
        }
        case COMM_IRISGACHA_OPEN: OpenIrisGachaWnd(); return true;
        case COMM_DAILYDUNGEON_WND:
            // Count, the value, then the codes.
            {
                // The codes start at word 2 and are narrowed to 8 bits, since the window takes a
                // byte array. The extra braces give this vector its own scope, so that later case
                // labels do not jump over its initialisation.
                const std::vector<uint8_t> ids = WordsFrom<uint8_t>(v, 2);
                OpenDailyDungeonWnd(ids.data(), static_cast<int32_t>(ids.size()), static_cast<int32_t>(WordAt(v, 1)));
            }
            return true;
        case COMM_CHOICE_ITEM:
            // The item list of the choice kind that has arrived before (1529).
            if (WordAt(v, 0) == 0) {
                // Kind 0 is also what an event without words selects, because the missing word
                // reads as 0.
                OpenCardSelectWnd();
                return true;
            }
            if (WordAt(v, 0) == 1) {
                OpenRepairWnd(repair::kModePotentialReset);
                return true;
            }
            if (WordAt(v, 0) == 2) {
                OpenItemUnlockWnd();
                return true;
            }
            if (WordAt(v, 0) == 3) {
                OpenItemSelectWnd();
                return true;
            }
            if (WordAt(v, 0) == 4) {
                OpenFreeShopWindow();
                return true;
            }
            // A kind other than 0 to 4 is reported like an unknown code.
            return false;
        default: return false;
    }
}
