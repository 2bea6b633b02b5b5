/*
 * Runs the blinking icon and the two stamp cards from the server's messages. OnLoginStampState
 * first stores counts and flags in the shared LoginStampState, then opens, refreshes or closes a
 * card, and the card reads that state back in Refresh or Rebuild. Both end in ShowStamps, which
 * fills the slots and may start a press; from then on Update times the press and its sound, while
 * Draw works out the same animation from the start time. The window objects are static, so closing
 * destroys the window on screen but not its object.
 */
#include "windows/guide/stamp_cards.h"

#include <algorithm>

#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/daily_tables.h"
#include "engine3d/draw_list.h"
#include "engine3d/image_draw.h"
#include "field/map_change_request.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "media/sound_se.h"
#include "services/server_change_view.h"
#include "services/task_roots.h"
#include "services/window_registry.h"
#include "session/login_stamp_send.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/ui_command_list.h"

using vanta::Rect;

namespace {

constexpr int32_t kIconPicture = 2557;
constexpr int32_t kEveryDayIconCommand = 8502;
constexpr int32_t kEveryDayStampCommand = 8500;
constexpr int32_t kCampaignStampCommand = 8503;
// One fade step of the icon. Update makes up missed steps, so the blink speed does not depend on
// the frame rate.
constexpr uint32_t kIconStepMs = 30;
constexpr int32_t kIconChime = 2435;
constexpr float kIconChimeVolume = 0.5f;

// A window's stored position together with the corner handed to OpenRect as its default.
struct StampPlace {
    WindowPlacement place;
    int32_t defaultX, defaultY;
};
// The icon writes its place at closing and when double-clicked.
StampPlace& IconPlace() {
    static StampPlace place{WindowPlacement("EveryDayIconWin"), 298, 75};
    return place;
}
StampPlace& DailyPlace() {
    static StampPlace place{WindowPlacement("EveryDayStampWin"), 84, 20};
    return place;
}
StampPlace& CampaignPlace() {
    static StampPlace place{WindowPlacement("CampaignStampWin"), 84, 20};
    return place;
}

// Stores the window's absolute corner. Reached both through the callback that CreateCard registers
// and from the cards' OnClose.
void KeepPlace(StampPlace& p, const CCtrlDialog& window) {
    const Rect abs = window.GetAbsRect();
    p.place.Remember(abs.left, abs.top);
}

// Creates a card at its stored place and starts tracking it. Returns false without a desktop or
// when Create returns 0, and then nothing is tracked.
bool CreateCard(CCtrlDialog& window, StampPlace& place, const std::u16string& title, int32_t w, int32_t h,
                uint32_t style, int32_t command) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return false;
    if (window.Create(title.c_str(), style, place.place.OpenRect(place.defaultX, place.defaultY, w, h), desktop,
                      command) == 0) {
        return false;
    }
    // The callback holds both by reference, so they must outlive the tracking. The callers pass
    // function-local statics, which do.
    place.place.Track(&window, [&place, &window] { KeepPlace(place, window); });
    return true;
}

}  // namespace

LoginStampState& GetLoginStampState() {
    static LoginStampState state;
    return state;
}

// Depends on the elapsed time alone, so Update and Draw can each call it without sharing animation
// state. At 300 ms the scale is 3 - 2 * 300 / 600 = 2 and alpha is 0.6; at 750 ms alpha is 0.625,
// the after-image's scale 1.2 and its alpha 0.5.
StampPress StampPressAt(uint32_t ms) {
    StampPress p;
    if (ms >= 1000) {
        // Scale and alpha keep their defaults of 1, so a Draw that comes before Update has cleared
        // the press shows the plain stamp.
        p.finished = true;
        return p;
    }
    const float t = static_cast<float>(ms);
    p.scale = ms < 600 ? 3.0f - 2.0f * t / 600.0f : 1.0f;
    // From 500 to 599 ms neither branch runs and alpha keeps its default of 1.
    if (ms < 500) {
        p.alpha = t / 500.0f;
    } else if (ms >= 600) {
        p.alpha = 1.0f - (t - 600.0f) / 400.0f;
    }
    if (ms >= 500) {
        p.afterScale = 1.0f + 0.4f * (t - 500.0f) / 500.0f;
        p.afterAlpha = 1.0f - (t - 500.0f) / 500.0f;
    }
    return p;
}

// The picture must not be null, as its size is read at once.
void DrawStampPress(const dxTexture* picture, const Rect& box, const StampPress& press) {
    const auto w = static_cast<int32_t>(picture->width), h = static_cast<int32_t>(picture->height);
    const int32_t cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    // Half sizes are cut to whole pixels and mirrored about the box's centre: a 48 px box at scale
    // 3 has a half of 72 and gives a 144 px quad.
    const auto scaled = [&](float scale) {
        const auto hw = static_cast<int32_t>(static_cast<float>(box.Width()) * scale / 2.0f);
        const auto hh = static_cast<int32_t>(static_cast<float>(box.Height()) * scale / 2.0f);
        return Rect{cx - hw, cy - hh, cx + hw, cy + hh};
    };
    // Alpha goes into the top byte over white, which leaves the picture's own colours alone: 0.5
    // becomes 127, so 0x7FFFFFFF. The clamp keeps the value within that byte.
    const auto tint = [](float alpha) {
        return static_cast<uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24 | 0xFFFFFF;
    };
    DrawIconQuad(picture, w, h, scaled(press.scale), 0.0f, tint(press.alpha));
    // Skipped before 500 ms, when the after-image's alpha is still 0.
    if (press.afterAlpha > 0.0f) DrawIconQuad(picture, w, h, scaled(press.afterScale), 0.0f, tint(press.afterAlpha));
}

// ---- the cards ----

void CStampCardWnd::ShowStamps(int32_t count, bool fresh) {
    // The slots must already be laid out, as their number caps the count: 9 stamps on a card of 7
    // places show 7, and a negative count shows none.
    const int32_t shown = std::clamp(count, 0, static_cast<int32_t>(slots_.size()));
    pictures_.resize(slots_.size());
    for (int32_t i = 0; i < static_cast<int32_t>(slots_.size()); ++i) {
        StampSlot& s = slots_[static_cast<size_t>(i)];
        s.picture = i < shown ? kStampPictureBase + i : 0;
        // The press fields of each slot start over, so a press still running from an earlier call
        // is dropped.
        s.enabled = true;
        s.pressedAtMs = 0;
        s.soundPlayed = false;
        CIconImage& picture = pictures_[static_cast<size_t>(i)];
        picture.Clear();
        if (s.picture == 0) continue;
        // A slot without a file uses the numbered picture, as the daily card's slots do.
        if (s.file.empty()) {
            picture.SetStampPicture(s.picture);
        } else {
            picture.SetFile(s.file.c_str(), kIconStampArchive);
        }
    }
    if (fresh && shown > 0) {
        StampSlot& last = slots_[static_cast<size_t>(shown - 1)];
        last.enabled = false;
        // Zero means no press, so the low bit is set in case the timer reads 0.
        last.pressedAtMs = platform::TimeGetTime() | 1;
    }
}

int32_t CStampCardWnd::Update() {
    const uint32_t now = platform::TimeGetTime();
    for (StampSlot& s : slots_) {
        // The sound test comes before the end test, so a late frame past 1000 ms still sounds the
        // stamp before pressedAtMs is cleared. The unsigned subtraction also holds when the
        // millisecond timer wraps.
        if (s.pressedAtMs != 0 && !s.soundPlayed && now - s.pressedAtMs >= kStampSoundAtMs) {
            // The stamp meets the card.
            s.soundPlayed = true;
            if (CCtrl_SndSE* sounds = GetUiSoundControl()) sounds->CreateAndPlay(kStampPressSound, 0, 1.0f, 0.0f);
        }
        if (s.pressedAtMs != 0 && StampPressAt(now - s.pressedAtMs).finished) {
            s.pressedAtMs = 0;
            s.enabled = true;
        }
    }
    return CCtrlDialog::Update();
}

// A failed load or an empty name also drops the earlier picture, so the result is the new picture
// or none.
bool StampCardPicture::Load(const char* file) {
    picture_ = std::make_unique<CTextureFile>();
    if (file == nullptr || file[0] == '\0' || !picture_->OpenFromPack(kIconStampArchive, file)) picture_.reset();
    return IsLoaded();
}

// The card's picture spans several texture parts, which the engine draws
// itself: recorded in the window's own order, over the window's body and
// under its stamps (straight into the engine's list when nothing records).
void StampCardPicture::Draw(const Rect& window) const {
    if (!IsLoaded()) return;
    const auto w = static_cast<float>(picture_->Width()), h = static_cast<float>(picture_->Height());
    const auto left = static_cast<float>(window.left), top = static_cast<float>(window.top + 16);
    const FloatRect to{left, top, left + w, top + h};
    // The drawing holds its own shared pointer, so the texture lives until the replay even if
    // OnClose resets the card's picture in between.
    const auto draw = [picture = picture_, to](dxDrawList2D&) {
        DrawImagePartsStretched(picture->PartCount(), picture->Parts().data(), to, 0.0f, 0xFFFFFFFF, 0.0f, false, false);
    };
    if (vanta::GetUiCommandList().AddEngineDrawing(draw) == 0) draw(GetDrawList2D());
}

void CStampCardWnd::OnClose() {
    // The static window object would otherwise hold the texture while the card is closed.
    background_.Reset();
    CCtrlDialog::OnClose();
}

void CStampCardWnd::Draw() {
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    background_.Draw(abs);
    const uint32_t now = platform::TimeGetTime();
    for (size_t i = 0; i < slots_.size(); ++i) {
        const StampSlot& s = slots_[i];
        const Rect box{abs.left + s.x, abs.top + s.y, abs.left + s.x + s.width, abs.top + s.y + s.height};
        vanta::FillRect(box, 1.0f, 0x60000000);  // the empty place
        // A picture that could not be read leaves its stamp empty.
        const dxTexture* picture = s.picture != 0 && i < pictures_.size() ? pictures_[i].Layer(0).Record() : nullptr;
        if (picture == nullptr) continue;
        const auto w = static_cast<int32_t>(picture->width), h = static_cast<int32_t>(picture->height);
        // Has no meaning for a slot without a press; both uses below test pressedAtMs for that.
        const uint32_t pressedFor = now - s.pressedAtMs;
        // Covers the stamp and the press, since DrawStampPress leaves the filter to its caller,
        // and is put back to 1 afterwards.
        SetIconFilter(2);
        // During a press the solid stamp appears only after 500 ms, when the falling picture has
        // reached full alpha, and it remains as that picture fades.
        if (s.pressedAtMs == 0 || pressedFor > kStampPressDrawDelayMs) DrawIconQuad(picture, w, h, box, 0.0f, 0xFFFFFFFF);
        if (s.pressedAtMs != 0) DrawStampPress(picture, box, StampPressAt(pressedFor));
        SetIconFilter(1);
    }
}

CEveryDayStampWnd& CEveryDayStampWnd::Instance() {
    static CEveryDayStampWnd window;
    return window;
}

int32_t CEveryDayStampWnd::OnCreate() {
    background_.Load("EverydayLoginbg.tga");
    // The slots must exist before Refresh, because ShowStamps limits the count to their number.
    slots_.assign(kDailyStampCount, StampSlot{});
    for (int32_t i = 0; i < kDailyStampCount; ++i) {
        StampSlot& s = slots_[static_cast<size_t>(i)];
        // Two rows of five at a pitch of 49, one pixel more than the 48 px box: index 7 lands at x
        // = 12 + 49 * 2 = 110, y = 77.
        s.x = 12 + 49 * (i % 5);
        s.y = i < 5 ? 28 : 77;
    }
    Refresh();
    return CCtrlDialog::OnCreate();
}

// While newDaily is set, each call presses the last stamp again.
void CEveryDayStampWnd::Refresh() {
    const LoginStampState& state = GetLoginStampState();
    ShowStamps(state.dailyCount, state.newDaily);
}

void CEveryDayStampWnd::OnClose() {
    // The position is read before the base class closes the window.
    KeepPlace(DailyPlace(), *this);
    CStampCardWnd::OnClose();
}

CCampaignStampWnd& CCampaignStampWnd::Instance() {
    static CCampaignStampWnd window;
    return window;
}

int32_t CCampaignStampWnd::OnCreate() {
    Rebuild();
    return CCtrlDialog::OnCreate();
}

bool CCampaignStampWnd::Rebuild() {
    const LoginStampState& state = GetLoginStampState();
    // A campaign's row: title, card width and height, background, then the
    // stamp places {x, y, width, height, picture}.
    const EverydayStampRecord* record = CEverydayStampContainer::Instance().Find(state.campaignId);
    // Cleared before the checks, so a failure leaves Slots() empty. OpenCampaignStampWnd tests for
    // that after creating the card, since OnCreate drops this function's result.
    slots_.clear();
    if (record == nullptr || record->rewards.empty()) return false;
    const Rect abs = GetAbsRect();
    SetWindowPos(0, abs.left, abs.top, record->value2, record->value3, vanta::kSizeOnly);
    SetText(record->name.c_str());
    background_.Load(record->label.c_str());
    for (const StampReward& p : record->rewards) {
        StampSlot s;
        s.x = p.a;
        // The same 16 px by which the background is drawn below the window's top, so the table's y
        // counts from the picture: 20 becomes 36.
        s.y = p.b + 16;
        s.width = p.c;
        s.height = p.d;
        s.file = p.label;
        slots_.push_back(s);
    }
    ShowStamps(state.campaignCount, state.newCampaign);
    return true;
}

void CCampaignStampWnd::OnClose() {
    KeepPlace(CampaignPlace(), *this);
    CStampCardWnd::OnClose();
}

// ---- the icon ----

CEveryDayIcon& CEveryDayIcon::Instance() {
    static CEveryDayIcon window;
    return window;
}

int32_t CEveryDayIcon::OnCreate() {
    // The object outlives its window, so a blink left half way by an earlier showing is reset
    // here.
    alpha_ = 255;
    rising_ = false;
    // Without a new start time, Update would run through the steps of the whole time the icon was
    // closed.
    lastStepMs_ = platform::TimeGetTime();
    return CCtrlDialog::OnCreate();
}

void CEveryDayIcon::OnClose() {
    // Also when the server takes the icon away: the next run shows it where
    // the player left it.
    const Rect abs = GetAbsRect();
    IconPlace().place.Remember(abs.left, abs.top);
    CCtrlDialog::OnClose();
}

int32_t CEveryDayIcon::Update() {
    // The chime of a newly shown icon waits for a running map change.
    bool& chime = GetLoginStampState().chimePending;
    if (chime && IsVisible() && !IsMapChangeInProgress()) {
        if (CCtrl_SndSE* sounds = GetUiSoundControl()) sounds->CreateAndPlay(kIconChime, 0, kIconChimeVolume, 0.0f);
        // Cleared even without a sound control, so the chime is then dropped and not kept for
        // later.
        chime = false;
    }
    const uint32_t now = platform::TimeGetTime();
    // Advances in whole steps and carries the rest over: 70 ms gives two steps and leaves 10 ms
    // for the next call.
    while (now - lastStepMs_ >= kIconStepMs) {
        lastStepMs_ += kIconStepMs;
        // Falling from 255, twelve steps reach 75, which snaps to 50 and turns. Rising from 50,
        // thirteen steps reach 245, which snaps to 255. Alpha thus stays within a byte, and a full
        // blink takes 25 steps, or 750 ms.
        if (rising_) {
            alpha_ += 15;
            if (alpha_ >= 240) {
                alpha_ = 255;
                rising_ = false;
            }
        } else {
            alpha_ -= 15;
            if (alpha_ >= 15 && alpha_ <= 80) {
                alpha_ = 50;
                rising_ = true;
            }
        }
    }
    return CCtrlDialog::Update();
}

void CEveryDayIcon::Draw() {
    if (IsLeavingGameServerNow()) return;
    vanta::ImageRecord picture{};
    if (!vanta::GetImage(kIconPicture, &picture) || picture.texture == nullptr) return;
    const Rect abs = GetAbsRect();
    vanta::DrawImageAt(picture, abs.left, abs.top, 1.0f, (static_cast<uint32_t>(alpha_) << 24) | 0xFFFFFF);
}

int32_t CEveryDayIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDBLCLK) {
        // No card opens here; that happens when a message reaches OnLoginStampState. The double
        // click is not passed on to the base class.
        SendEveryDayIconClick();
        const Rect abs = GetAbsRect();
        IconPlace().place.Write(abs.left, abs.top);
        return 1;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

// ---- the server's messages ----

void OnLoginStampState(int32_t campaignId, uint32_t count, uint8_t mode) {
    LoginStampState& state = GetLoginStampState();
    // A nonzero id means the campaign card, 0 the daily card. Mode 0 closes, 1 opens and 2 opens
    // with the newest stamp pressed; any other mode changes only the stored numbers.
    if (campaignId != 0) {
        state.campaignId = campaignId;
        // Capped before the cast, as a larger count would turn negative and show no stamps.
        state.campaignCount = static_cast<int32_t>(std::min<uint32_t>(count, 0x7FFFFFFF));
        if (mode == 1 || mode == 2) {
            // Set before the opening call, because the card reads the flag while it is being
            // filled.
            state.newCampaign = mode == 2;
            OpenCampaignStampWnd();
        } else if (mode == 0) {
            CloseCampaignStampWnd();
        }
        return;
    }
    state.dailyCount = static_cast<int32_t>(std::min<uint32_t>(count, kDailyStampCount));
    if (mode == 0) {
        CloseEveryDayStampWnd();
    } else if (mode == 1 || mode == 2) {
        state.newDaily = mode == 2;
        OpenEveryDayStampWnd();
    }
}

void ShowEveryDayIcon(bool show) {
    CEveryDayIcon& icon = CEveryDayIcon::Instance();
    if (!show) {
        CloseEveryDayIcon();
        return;
    }
    // A repeated request leaves an existing icon alone, with no second chime and no restart of the
    // blink.
    if (icon.IsCreated()) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    StampPlace& p = IconPlace();
    if (icon.Create(u"", vanta::kStyleVisible | vanta::kStyleCaption, p.place.OpenRect(p.defaultX, p.defaultY, 32, 32),
                    desktop, kEveryDayIconCommand)) {
        GetLoginStampState().chimePending = true;
    }
}

void OpenEveryDayStampWnd() {
    CEveryDayStampWnd& card = CEveryDayStampWnd::Instance();
    // An open card is refilled where it stands.
    if (card.IsCreated()) {
        card.Refresh();
        return;
    }
    LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_EVERDAYLOGINWND"), u"BASE");
    // Only the size is taken from this box; the position comes from DailyPlace.
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{84, 20, 270, 140};
    CreateCard(card, DailyPlace(), LookupTextF("%s", "GAME_EVERDAY_LOGIN_STAMP_WND"), base.cx, base.cy, 0x12C00000,
               kEveryDayStampCommand);
}

void OpenCampaignStampWnd() {
    CCampaignStampWnd& card = CCampaignStampWnd::Instance();
    if (card.IsCreated()) {
        if (!card.Rebuild()) CloseCampaignStampWnd();
        return;
    }
    // The empty title and this size are provisional: Rebuild sets both from the campaign's row.
    if (!CreateCard(card, CampaignPlace(), u"", 503, 532, 0x12C00000, kCampaignStampCommand)) return;
    // No slots means that Rebuild found no usable row, so the new card is closed again.
    if (card.Slots().empty()) CloseCampaignStampWnd();
}

// Does nothing when the icon is not created, so callers need no test of their own. The two card
// closers below work the same way.
void CloseEveryDayIcon() {
    if (CEveryDayIcon::Instance().IsCreated()) CEveryDayIcon::Instance().Destroy();
}

void CloseEveryDayStampWnd() {
    if (CEveryDayStampWnd::Instance().IsCreated()) CEveryDayStampWnd::Instance().Destroy();
}

void CloseCampaignStampWnd() {
    if (CCampaignStampWnd::Instance().IsCreated()) CCampaignStampWnd::Instance().Destroy();
}

void ResetEveryDayStampWndPos() {
    // The stored place changes even while the card is closed; an open card is moved as well.
    DailyPlace().place.Keep(84, 24);
    CEveryDayStampWnd& card = CEveryDayStampWnd::Instance();
    if (card.IsCreated()) card.SetWindowPos(0, 84, 24, 0, 0, vanta::kMoveOnly);
}

void RegisterStampCardWindows() {
    const struct {
        const char* name;
        void (*close)();
        bool (*isOpen)();
    } windows[] = {
        {"EveryDayIconWin", CloseEveryDayIcon, [] { return CEveryDayIcon::Instance().IsCreated(); }},
        {"EveryDayStampWin", CloseEveryDayStampWnd, [] { return CEveryDayStampWnd::Instance().IsCreated(); }},
        {"CampaignStampWin", CloseCampaignStampWnd, [] { return CCampaignStampWnd::Instance().IsCreated(); }},
    };
    // Counts up in table order, giving 213, 214 and 215, so reordering the table changes the
    // closing order.
    int32_t order = 213;
    for (const auto& w : windows) {
        GameWindowEntry entry;
        entry.name = w.name;
        entry.close = w.close;
        entry.isOpen = w.isOpen;
        entry.closeOrder = order++;
        RegisterGameWindow(std::move(entry));
    }
    RegisterWindowAction("ResetStampCardWndPosition", ResetEveryDayStampWndPos);
}
