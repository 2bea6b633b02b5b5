#include "app/shop_buttons.h"

#include <string>

#include "app/desktop/desktop.h"
#include "app/loading_task.h"
#include "app/settings/client_settings.h"
#include "app/web_links.h"
#include "core/text/text_table.h"
#include "session/account_session.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"

namespace {

constexpr char16_t kDesktopWindow[] = u"UI_DESKTOP";

struct ButtonDesc {
    const char* switchText;  // edition switch that must read "1"
    const char16_t* layoutPart;
    const char16_t* offsetKey;
    bool switchForChannel3;  // whether channel type 3 also needs the switch
};

constexpr ButtonDesc kChargeShop = {"LOCAL_SYSTEM_CHARGESHOPOPENBTN", u"CHGSHOPBTN",
                                    u"CHGSHOPBTN/CODE[@KEY='fromscrright']", false};
constexpr ButtonDesc kLottery = {"LOCAL_SYSTEM_LOTOFVYROPENBTN", u"LOTOFVYRBTN",
                                 u"LOTOFVYRBTN/CODE[@KEY='fromscrright']", true};

DesktopButtonWindow g_chargeShop;
DesktopButtonWindow g_lottery;
int32_t g_gameMode = 0;

// Whether the account's channel type and the edition switch allow the button.
bool ChannelAllows(const ButtonDesc& desc) {
    const uint8_t channel = GetAccountChannelType();
    if (channel == 1) return false;
    const bool needsSwitch = channel == 0 || channel == 2 || (channel == 3 && desc.switchForChannel3);
    return !needsSwitch || LookupTextF("%s", desc.switchText) == u"1";
}

void CreateButtonWindow(DesktopButtonWindow& window, const ButtonDesc& desc) {
    const WindowParamId id = WindowParamDoc::FindWindowId(kDesktopWindow);
    const LayoutBox box = GetLayoutBox(id, desc.layoutPart);
    int32_t offset = 0;
    GetWindowParamInt(&offset, id, desc.offsetKey);
    const int32_t left = GetDesktop().GetRect().Width() - offset;
    window.created = true;
    window.active = false;
    window.rect = platform::Rect{left, box.py, left + box.cx, box.py + box.cy};
}

// Both buttons: removed in game mode 1, activated when open, else created.
void Refresh(DesktopButtonWindow& window, const ButtonDesc& desc, bool removedByGameMode) {
    if (!ChannelAllows(desc)) return;
    if (removedByGameMode) {
        window = DesktopButtonWindow{};
        return;
    }
    if (window.created) {
        window.active = true;
        return;
    }
    CreateButtonWindow(window, desc);
}

const char* LotteryUrlKey() {
    if (GetAccountChannelType() == 3) return "GAME_OPENLOTOFVYRPAGEBTN_URL_WARRENDY_JPN";
    if (PortalStartFlag & 1) return "GAME_OPENLOTOFVYRPAGEBTN_URL_KESTRIL_JPN";
    return "GAME_OPENLOTOFVYRPAGEBTN_URL_HALVEX_JPN";
}

}  // namespace

int32_t GetGameModeValue() { return g_gameMode; }
void SetGameModeValue(int32_t value) { g_gameMode = value; }

void RefreshChargeShopOpenButton() { Refresh(g_chargeShop, kChargeShop, g_gameMode == 1); }
void RefreshLotOfVYROpenButton() { Refresh(g_lottery, kLottery, g_gameMode == 1); }
void CloseChargeShopButton() { g_chargeShop = DesktopButtonWindow{}; }
void CloseLotteryButton() { g_lottery = DesktopButtonWindow{}; }
const DesktopButtonWindow& GetChargeShopButton() { return g_chargeShop; }
const DesktopButtonWindow& GetLotteryButton() { return g_lottery; }

int32_t OnChargeShopCommand(int32_t id) {
    if (!IsLoadingComplete() || id != kChargeShopButtonId) return 0;
    SendChat(u"/vcashshop");
    return 1;
}

int32_t OnLotteryCommand(int32_t id) {
    if (!IsLoadingComplete()) return 0;
    if (id == kLotteryButtonId) OpenWebAddress(LookupTextF("%s", LotteryUrlKey()));
    return 1;
}

int32_t OnBrowserCommand(int32_t id) {
    if (id != kBrowserButtonId) return 0;
    OpenWebAddress(LookupTextF("LOCAL_SYSTEM_BROWSERBTN_URL"));
    return 1;
}
