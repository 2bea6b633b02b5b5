/*
 * Keeps a row of bonus icons in step with the character manager's timed items. Opening creates the
 * window first and then runs Refresh, which drops icons whose key is gone, updates or appends the
 * rest, and either destroys an empty strip or sizes it to its icons. Between refreshes a callback
 * set at registration writes the new remaining seconds into the matching icon, and the tooltip is
 * built from that number when asked for. Icons can exist as plain records while the window is
 * closed and get their control on a later refresh.
 */
#include "windows/status/bonus_state_wnd.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <utility>

#include "chara/chara_manager.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "platform/os/clock.h"
#include "services/ingame_utils.h"
#include "services/window_registry.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tooltip.h"

namespace {

constexpr const char* kBonusStateSection = "BonusStateWin";

WindowPlacement& BonusStatePlace() {
    static WindowPlacement place(kBonusStateSection);
    return place;
}

constexpr int32_t kBonusStateBarSprite = 1267;
constexpr int32_t kBonusStateIconSkin = 1082;
constexpr int32_t kBonusStateSide = 32;
constexpr uint32_t kBonusIconNoDrag = 6;
constexpr size_t kBonusToolTipMax = 511;

int64_t BonusStateEpochNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::u16string BonusStateText(const char* key) { return LookupTextF("%s", key); }

// Widens the digits char by char, which is enough because the formats used give ASCII. 16 bytes
// hold any 32-bit number with its sign and terminator.
std::u16string BonusStateDigits(const char* format, int32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

}  // namespace

std::u16string CBonusItemIcon::RemainingText(int64_t nowEpoch) const {
    // The clamp comes before the cast: a negative count would otherwise turn into a huge unsigned
    // number of seconds.
    const Dhms t = SecondsToDHMS(static_cast<uint32_t>(std::max(remainingSeconds, 0)));
    const std::u16string name = master != nullptr ? master->name : std::u16string();
    const platform::LocalTime end = platform::LocalTimeOfEpoch(nowEpoch + remainingSeconds);
    std::u16string limit;
    // Without a positive year the limit stays empty, yet its line break is still written below, so
    // the name keeps its place on the third line.
    if (end.year > 0) {
        limit = FillTextArguments(BonusStateText("GAME_LIMIT_DAY"),
                                  {TextArgument::Number(end.year), TextArgument::Number(end.month),
                                   TextArgument::Number(end.day), TextArgument::Number(end.hour),
                                   TextArgument::Number(end.minute)});
    }
    std::u16string text = BonusStateText("GAME_REMAIN_TIME") + u" ";
    // The day part appears from one full day on. With 1 day, 2 hours, 3 minutes and 4 seconds the
    // line reads 1, the day word, then 02:03:04.
    if (t.days >= 1) text += BonusStateDigits("%d", t.days) + BonusStateText("MISC_DAY");
    text += BonusStateDigits("%02d", t.hours) + u":" + BonusStateDigits("%02d", t.minutes) + u":" +
            BonusStateDigits("%02d", t.seconds);
    text += u"\n" + limit + u"\n" + name;
    if (!bonusText.empty()) text += u"\n" + bonusText;
    // The bonus text is joined last, so an overlong tooltip loses the end of that text first.
    if (text.size() > kBonusToolTipMax) text.resize(kBonusToolTipMax);
    return text;
}

int32_t CBonusItemIcon::GetToolTip(int32_t key, void* request, int32_t extra) {
    // A negative count means there is no time to show, and the ordinary item tooltip answers
    // instead. Zero still gives the timed text, with 00:00:00.
    if (remainingSeconds < 0) return CItemIcon::GetToolTip(key, request, extra);
    const std::u16string text = RemainingText(BonusStateEpochNow());
    SetText(text.c_str());
    return AnswerToolTip(request, text);
}

CBonusStateWnd& CBonusStateWnd::Instance() {
    static CBonusStateWnd window;
    return window;
}

CBonusStateWnd::~CBonusStateWnd() { DropIcons(); }

// Controls are destroyed before the list is cleared, since clearing frees the icon objects
// themselves. Icons that never got a control are just freed.
void CBonusStateWnd::DropIcons() {
    for (std::unique_ptr<CBonusItemIcon>& icon : icons_)
        if (icon->IsCreated()) icon->Destroy();
    icons_.clear();
}

int32_t CBonusStateWnd::OnCreate() {
    barImage_ = ImageRecord{};
    vanta::LookupUiSpriteImage(kBonusStateBarSprite, &barImage_);
    return 1;
}

// The rectangle is read before the base class closes the window, so the remembered corner is the
// one the player last saw.
void CBonusStateWnd::OnClose() {
    DropIcons();
    vanta::Rect r;
    GetRect(&r);
    BonusStatePlace().Remember(r.left, r.top);
    CCtrlDialog::OnClose();
}

void CBonusStateWnd::Draw() {
    CCtrlDialog::Draw();
    if (!barImage_.texture) return;
    const vanta::Rect abs = GetAbsRect();
    // The bar follows the strip's frame: its active or inactive alpha.
    const uint32_t colour = active != 0 ? activeColour : backColour;
    vanta::DrawImageStretched(barImage_, abs.left + 16, abs.top, abs.left + 17, abs.bottom, 1.0f, colour);
}

// Every point that hits the window is reported as caption, which is what lets the strip be dragged
// anywhere.
int32_t CBonusStateWnd::HitTest(int32_t screenX, int32_t screenY) {
    return CCtrlDialog::HitTest(screenX, screenY) != vanta::kHitNowhere ? vanta::kHitCaption : vanta::kHitNowhere;
}

// The key identifies a bonus: a known key updates its icon in place and keeps its position in the
// row, a new one is appended. A null text clears the text of an earlier update.
void CBonusStateWnd::AddOrUpdateBonus(int32_t key, int32_t itemId, int32_t remaining, const std::u16string* text) {
    auto it = std::find_if(icons_.begin(), icons_.end(), [key](const auto& icon) { return icon->bonusKey == key; });
    if (it == icons_.end()) it = icons_.insert(icons_.end(), std::make_unique<CBonusItemIcon>());
    CBonusItemIcon& icon = **it;
    // Creation is tested on every call, not just for new entries, because an icon added while the
    // window was closed still lacks its control.
    if (!icon.IsCreated() && IsCreated()) {
        icon.Create(vanta::kStyleVisible, vanta::Rect{0, 0, kBonusStateSide, kBonusStateSide}, this, kBonusStateIconId);
        icon.mouseFlags = kBonusIconNoDrag;
        icon.SetDragEnabled(0);
        icon.RegisterToolTip();
    }
    // An item id of zero or less gives an icon without a master; its tooltip then has an empty
    // name line.
    icon.SetItem(-1, itemId > 0 ? CItemContainer::Instance().Find(itemId) : nullptr, 0);
    if (icon.IsCreated()) icon.SetSkin(kBonusStateIconSkin);
    icon.badgeValue = 1;
    icon.bonusKey = key;
    icon.bonusItemId = itemId;
    icon.remainingSeconds = remaining;
    icon.bonusText = text != nullptr ? *text : std::u16string();
}

// Changes the stored number only, and the next tooltip request picks it up. An unknown key is
// ignored, so a late update cannot bring back a dropped icon.
void CBonusStateWnd::SetBonusRemaining(int32_t key, int32_t seconds) {
    for (std::unique_ptr<CBonusItemIcon>& icon : icons_) {
        if (icon->bonusKey != key) continue;
        icon->remainingSeconds = seconds;
        return;
    }
}

void CBonusStateWnd::Refresh() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // Without a manager nothing counts as held, so the pass below removes every icon and the strip
    // closes.
    const auto held = [manager](int32_t key) {
        if (manager == nullptr) return false;
        const std::list<TimedItem>& items = manager->GetTimedItems();
        return std::any_of(items.begin(), items.end(), [key](const TimedItem& t) { return t.kind == key; });
    };
    // This pass looks at the manager's list alone. The own timed bonus, when its key is not in
    // that list, is therefore removed here and appended again below, which keeps it at the end
    // even after new bonuses have arrived.
    for (auto it = icons_.begin(); it != icons_.end();) {
        if (held((*it)->bonusKey)) {
            ++it;
            continue;
        }
        if ((*it)->IsCreated()) (*it)->Destroy();
        it = icons_.erase(it);
    }
    if (manager != nullptr) {
        for (const TimedItem& t : manager->GetTimedItems()) AddOrUpdateBonus(t.kind, t.itemId, t.duration, &t.text);
        // The own timed bonus (the god soul) always comes last.
        const std::optional<TimedItem> held = manager->RunningHeldTimedItem(platform::TimeGetTime());
        if (held && manager->GetMyPlayerChara() != nullptr) AddOrUpdateBonus(held->kind, held->itemId, held->duration, &held->text);
    }
    if (icons_.empty()) {
        // Destroying runs OnClose, which also saves the position.
        if (IsCreated()) Destroy();
        return;
    }
    int32_t i = 0;
    for (std::unique_ptr<CBonusItemIcon>& icon : icons_) {
        // Icons start at x 20 and follow every 32 pixels. Three of them stand at 20, 52 and 84,
        // and the width becomes 3 * 32 + 28 = 124, leaving 8 pixels after the last.
        if (icon->IsCreated()) icon->SetWindowPos(0, 20 + kBonusStateSide * i, 4, 0, 0, vanta::kMoveOnly);
        ++i;
    }
    if (IsCreated()) SetWindowPos(0, 0, 0, kBonusStateSide * i + 28, Height(), vanta::kSizeOnly);
}

void OpenBonusStateWnd() {
    CBonusStateWnd& window = CBonusStateWnd::Instance();
    if (!window.IsCreated()) {
        const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_UPITEMSTATEWND"), u"BASE");
        vanta::SuspendAutoFocus();
        if (window.Create(u"", vanta::kStyleVisible, BonusStatePlace().OpenRect(base), vanta::CCtrlBase::GetDesktop(),
                          kBonusStateWndId)) {
            BonusStatePlace().Track(&window);
        }
        vanta::ResumeAutoFocus();
    }
    // Refresh can create icon controls or destroy the strip, so it runs with auto focus suspended
    // just like the creation above. Each suspend needs its matching resume.
    vanta::SuspendAutoFocus();
    window.Refresh();
    vanta::ResumeAutoFocus();
}

void CloseBonusStateWnd() {
    if (CBonusStateWnd::Instance().IsCreated()) CBonusStateWnd::Instance().Destroy();
}

bool IsBonusStateWndOpen() { return CBonusStateWnd::Instance().IsCreated(); }

void RegisterBonusStateWnd() {
    GameWindowEntry entry;
    entry.name = "BonusStateWnd";
    entry.close = CloseBonusStateWnd;
    entry.isOpen = IsBonusStateWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 100;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenBonusStateWnd", OpenBonusStateWnd);
    RegisterWindowAction("CloseBonusStateWnd", CloseBonusStateWnd);
    // The server change runs it once the character manager has forgotten
    // the old server's bonuses.
    RegisterWindowAction("ResetBonusStateWnd", [] { CBonusStateWnd::Instance().Refresh(); });
    // The callback reaches the one global strip whether it is open or not; with no icon of that
    // key it does nothing.
    CCharaMngForCli::TimedItemTexts() = [](int32_t key, int32_t seconds) {
        CBonusStateWnd::Instance().SetBonusRemaining(key, seconds);
    };
}
