/*
 * Builds the bingo window from layout parameters, fills it from BingoState and the card and reward
 * tables, and runs its effects and the pulsing HUD icon. OnCreate places the controls and ends in
 * Refresh, which RefreshBingoWnd repeats for later changes. Refresh starts a stamp by setting
 * revealStart, Paint draws the press until DrawStampAnimation clears it, and Draw then starts any
 * pending card effect. A claim only sends a request; the marks change once the claimed bits do and
 * Refresh runs.
 */
#include "windows/minigame/bingo_wnd.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/fs/client_log.h"
#include "chara/own_player.h"
#include "chara/own_player_values.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/title_tables.h"
#include "field/map_change_request.h"
#include "media/sound_se.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/server_change_view.h"
#include "services/task_roots.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/icon_image.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/minigame/bingo_stamp.h"
#include "windows/minigame/bingo_state.h"
#include "windows/minigame/event_text.h"

namespace bingo_wnd {
namespace {

using vanta::Rect;

constexpr WindowParamId kBingoLayout = 214;  // UI_BINGO_WND
constexpr uint32_t kBingoStyle = 0x12C00000;
constexpr uint32_t kBingoIconStyle = 0x10C00000;
constexpr int32_t kBingoOtherId = 16;
constexpr int32_t kBingoIconSide = 32;
constexpr int32_t kBingoIconDragMargin = 16;
constexpr int32_t kBingoIconDefaultX = 430, kBingoIconDefaultY = 75;
constexpr int32_t kCellImage = 3917, kCellSelectedImage = 3918, kBackgroundImage = 3919, kBingoIconImage = 3920;
constexpr int32_t kBingoLineImages[2] = {1078, 1079};
constexpr int32_t kRewardSkin = 1082;
constexpr int32_t kTitlePictureBase = 3975;
constexpr int32_t kReachEffect = 1816, kBingoEffect = 1817;
constexpr float kBingoEffectMs = 2000.0f;
constexpr uint32_t kBingoLabelColour = 0xFF5A280F, kRewardLineColour = 0xFF86411F;
constexpr const char* kStampFile = "bingostamp_01.tga";
constexpr const char* kClaimedFile = "bingosumi_01.tga";
constexpr int32_t kBingoNotice = 1;
constexpr uint32_t kPulseStepMs = 30;

// Held outside CBingoIcon because OpenBingoIcon needs the place before the icon's window exists
// and the close paths store it as that window goes away.
struct BingoPlaces {
    WindowPlacement icon{"BingoIconWin"};
};

BingoPlaces& BingoPlacesOf() {
    static BingoPlaces places;
    return places;
}

Rect BingoBox(const char16_t* part) { return LayoutBoxRect(GetLayoutBox(kBingoLayout, part)); }

int32_t BingoCode(const char16_t* path) {
    // Callers get 0 if the lookup writes nothing.
    int32_t value = 0;
    GetWindowParamInt(&value, kBingoLayout, path);
    return value;
}

void BingoDown(Rect& r, int32_t dy) {
    r.top += dy;
    r.bottom += dy;
}

// Every static made here shares kBingoOtherId, so code that needs one must use its member, not its
// id.
void MakeBingoStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, uint32_t align, int32_t font,
                     uint32_t colour, const std::u16string& text) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, parent, kBingoOtherId);
    s.SetAlign(align);
    s.SetFont(vanta::GetTexFont(font));
    s.textColour = colour;
}

// The card of a cell, null when its number is not in the table.
const BingoCellRecord* BingoCardOfCell(int32_t cell) {
    // The cell must be 0 to 8, since it indexes cardNumbers unchecked.
    return CBingoContainer::Instance().FindCell(BingoState::Instance().cardNumbers[static_cast<size_t>(cell)]);
}

// Integer halves drop the fraction: edges 10 and 15 give 12.
platform::Point BingoCentreOf(const Rect& r) { return platform::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace
}  // namespace bingo_wnd

using namespace bingo_wnd;

CBingoWnd& CBingoWnd::Instance() {
    static CBingoWnd window;
    return window;
}

// The window object outlives each closing, so this runs again on the same members and selected_
// may carry over. Auto focus stays suspended until the matching resume at the end; a return added
// in between would leave it suspended.
int32_t CBingoWnd::OnCreate() {
    BingoState& state = BingoState::Instance();
    vanta::SuspendAutoFocus();
    vanta::LookupUiSpriteImage(kBackgroundImage, &background_);
    backgroundRect_ = BingoBox(u"BG");

    // The box walks the grid row by row: with a left edge of 0 and addx 70 it stands at 0, 70 and
    // 140, then goes from 210 back to 0 while addy moves it down. cells_ keeps each full box for
    // hit tests and effect centres.
    Rect cell = BingoBox(u"STAMP");
    const int32_t addx = BingoCode(u"STAMP/CODE[@KEY='addx']"), addy = BingoCode(u"STAMP/CODE[@KEY='addy']");
    for (int32_t i = 0; i < BingoState::kCells; ++i) {
        const auto k = static_cast<size_t>(i);
        cellPictures[k].Create(vanta::kStyleVisible, cell, this, kBingoOtherId);
        cellPictures[k].SetImage(kCellImage);
        cellPictures[k].EnableWindow(0);
        // Label and stamp share this box, 10 pixels in from each edge: a cell 80 wide leaves 60.
        const Rect inner{cell.left + 10, cell.top + 10, cell.right - 10, cell.bottom - 10};
        MakeBingoStatic(cellLabels[k], this, inner, 32, 1, kBingoLabelColour, u"");
        cellLabels[k].mode = 6;
        cellLabels[k].EnableWindow(0);  // presses on a cell reach the window
        stamps[k].Create(vanta::kStyleVisible, inner, this, kIconId);
        stamps[k].EnableWindow(0);
        // Hidden until Refresh finds the cell complete.
        stamps[k].ShowWindow(0);
        stampSounded_[k] = false;
        cells_[k] = cell;
        cell.left += addx;
        cell.right += addx;
        if (i % 3 == 2) {
            cell.left -= 3 * addx;
            cell.right -= 3 * addx;
            BingoDown(cell, addy);
        }
    }
    MakeBingoStatic(rewardTag, this, BingoBox(u"TAG_REWARD"), 0, 2, kBingoLabelColour,
                    LookupTextF("%s", "GAME_BINGO_TAG_REWARD"));

    // Icon, line text and title picture all step by the icon's addy, which keeps each row level.
    // RefreshRewards shows either the icon or the title picture of a row.
    Rect icon = BingoBox(u"ICON_REWARD"), line = BingoBox(u"STC_REWARD"), title = BingoBox(u"ICON_TITLE");
    const int32_t rowStep = BingoCode(u"ICON_REWARD/CODE[@KEY='addy']");
    const std::u16string lineFormat = LookupTextF("%s", "GAME_BINGO_TAG_REWARD_LINE");
    for (int32_t r = 0; r < BingoState::kRewards; ++r) {
        const auto k = static_cast<size_t>(r);
        rewardIcons[k].Create(vanta::kStyleVisible, icon, this, kIconId);
        rewardIcons[k].EnableWindow(1);
        rewardIcons[k].SetSkin(kRewardSkin);
        rewardIcons[k].SetDragEnabled(0);
        MakeBingoStatic(rewardLines[k], this, line, 0, 2, kRewardLineColour, FormatEventText(lineFormat, 256, r + 1));
        titlePictures[k].Create(vanta::kStyleVisible, title, this, kBingoOtherId);
        titlePictures[k].ShowWindow(0);
        BingoDown(icon, rowStep);
        BingoDown(line, rowStep);
        BingoDown(title, rowStep);
    }

    rewardButton.Create(0x30000000, BingoBox(u"BTN_REWARD"), this, kRewardButtonId);
    rewardButton.SetImages(2507, 2509, 2508);
    rewardButton.SetFocusAndDisabledImages(2507, 2510);
    rewardButton.EnableWindow(0);

    // The range test must come first, because selected_ is -1 while no cell is chosen and would be
    // used as an index.
    const BingoCellRecord* selectedCard = selected_ >= 0 && selected_ < BingoState::kCells ? BingoCardOfCell(selected_) : nullptr;
    std::u16string detail;
    if (state.detailReset == 0 && selectedCard != nullptr) {
        detail = selectedCard->detail;
    } else {
        // Dropped together with the detail text, so that Refresh below does not highlight a cell
        // whose text is not shown.
        selected_ = -1;
        detail = LookupTextF("%s", "GAME_BINGO_STC_DETAIL");
    }
    MakeBingoStatic(detailText, this, BingoBox(u"STC_DETAIL"), 0, 3, kBingoLabelColour, detail);
    MakeBingoStatic(betweenText, this, BingoBox(u"STC_BETWEEN"), 128, 2, kBingoLabelColour,
                    LookupTextF("%s", "GAME_BINGO_STC_BETWEEN"));
    for (size_t n = 0; n < 2; ++n) {
        lineRects_[n] = BingoBox(n == 0 ? u"LINE0" : u"LINE1");
        vanta::LookupUiSpriteImage(kBingoLineImages[n], &lineImages_[n]);
    }
    // Must be cleared before Refresh, which sets it again when a complete line has a stamp not yet
    // shown.
    bingoPending_ = false;
    Refresh();
    // Later openings keep the selected cell, until BingoState::Reset puts the flag back to 1.
    state.detailReset = 0;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Each row takes the first case that fits: claimed, no record, item, title. Claimed is tested
// before the record, so a claimed reward without a table entry still gets its mark. Every case
// sets both visibilities and the badge, because the controls keep what an earlier refresh left in
// them.
void CBingoWnd::RefreshRewards() {
    const BingoState& state = BingoState::Instance();
    const CBingoContainer& table = CBingoContainer::Instance();
    for (int32_t r = 0; r < BingoState::kRewards; ++r) {
        const auto k = static_cast<size_t>(r);
        CItemIcon& icon = rewardIcons[k];
        vanta::CPicBox& title = titlePictures[k];
        const BingoRewardRecord* reward = table.FindReward(r);
        if (state.IsClaimed(r)) {
            title.ShowWindow(0);
            icon.ShowWindow(1);
            icon.SetItem(0, nullptr, 0);
            icon.badgeValue = 0;
            icon.drawBackground = reward != nullptr && reward->IsItemReward() ? 1 : 0;
            // If the claimed picture cannot be set the icon takes its default picture; hasContent
            // is set either way.
            if (!icon.SetFile(kClaimedFile, kIconItemArchive)) icon.SetDefaultPicture();
            icon.hasContent = 1;
        } else if (reward == nullptr) {
            icon.ShowWindow(1);
            icon.SetItem(0, nullptr, 0);
            icon.badgeValue = 0;
            title.ShowWindow(0);
        } else if (reward->IsItemReward()) {
            icon.ShowWindow(1);
            icon.SetItemId(0, reward->itemId, 0);
            icon.badgeValue = reward->count;
            icon.drawBackground = 1;
            title.ShowWindow(0);
        } else {
            icon.ShowWindow(0);
            icon.SetItem(0, nullptr, 0);
            icon.badgeValue = 0;
            title.ShowWindow(1);
            if (const TitleRecord* record = CCharaTitleContainer::Instance().FindTitle(reward->titleId)) {
                // Picture numbers advance by two per icon index: index 0 gives 3975, index 3 gives
                // 3981.
                title.SetImage(kTitlePictureBase + 2 * record->iconIndex);
                vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
                if (desktop != nullptr && desktop->ToolTip() != nullptr) {
                    desktop->ToolTip()->AddTool(&title, record->name.c_str(), nullptr, 0);
                }
            }
        }
    }
}

// The line pass must run before the cell pass: it recognises a new line by a cell whose shown flag
// is still 0, and the cell pass sets that flag. In the other order bingoPending_ would never be
// set. A repeated call with unchanged state starts no press again.
void CBingoWnd::Refresh() {
    if (!IsCreated()) return;
    BingoState& state = BingoState::Instance();
    RefreshRewards();
    rewardButton.EnableWindow(state.CanClaim() ? 1 : 0);
    for (int32_t line = 0; line < BingoState::kLines; ++line) {
        const auto& lineCells = BingoState::kLineCells[static_cast<size_t>(line)];
        const int32_t n = state.CompleteCellsOfLine(line);
        if (n == 3) {
            for (int32_t c : lineCells) {
                cellEffects[static_cast<size_t>(c)].Stop();
                if (state.shown[static_cast<size_t>(c)] == 0) bingoPending_ = true;
            }
        } else if (n == 2) {
            // A missing cell can lie on several such lines, as cell 2 does when 0, 1, 4 and 6 are
            // complete. The IsPlaying test keeps the second line from restarting its effect.
            for (int32_t c : lineCells) {
                const auto k = static_cast<size_t>(c);
                if (state.complete[k] != 0) {
                    cellEffects[k].Stop();
                } else if (!cellEffects[k].IsPlaying()) {
                    const platform::Point centre = BingoCentreOf(cells_[k]);
                    cellEffects[k].Start(kReachEffect, this, centre.x, centre.y, 0.0f);
                }
            }
        }
    }
    for (int32_t i = 0; i < BingoState::kCells; ++i) {
        const auto k = static_cast<size_t>(i);
        if (const BingoCellRecord* card = BingoCardOfCell(i)) cellLabels[k].SetText(card->label.c_str());
        if (state.complete[k] == 0) continue;
        stamps[k].fileName = kStampFile;
        stamps[k].SetStamp(kStampItemBase + i, 0);
        stamps[k].ShowWindow(1);
        if (state.shown[k] == 0) {
            // Zero in revealStart means no animation, so the low bit is forced on in case the
            // clock reads 0. An even time moves one millisecond ahead, such as 5000 to 5001.
            stamps[k].revealStart = platform::TimeGetTime() | 1;
            stampSounded_[k] = false;
            // Marked when the press starts, not when it ends, so a refresh during the animation
            // does not restart it.
            state.shown[k] = 1;
        }
    }
    UpdateCellHighlight();
}

void CBingoWnd::UpdateCellHighlight() {
    for (int32_t i = 0; i < BingoState::kCells; ++i) {
        cellPictures[static_cast<size_t>(i)].SetImage(i == selected_ ? kCellSelectedImage : kCellImage);
    }
}

// Only the record is tested here; whether enough lines are complete is decided in Refresh, through
// the button's enabled state. With all eight rewards claimed, NextReward gives 8, and the call
// ends if the table has no such record.
void CBingoWnd::ClaimReward() {
    const int32_t next = BingoState::Instance().NextReward();
    const BingoRewardRecord* reward = CBingoContainer::Instance().FindReward(next);
    if (reward == nullptr) return;
    SendBingoReward(next, reward->itemId, reward->titleId);
}

int32_t CBingoWnd::OnCommand(int32_t id) {
    if (id != kRewardButtonId) return CCtrlDialog::OnCommand(id);
    ClaimReward();
    return 1;
}

// Left and top edges belong to a cell, right and bottom edges do not, so cells that touch never
// both match. A press outside the cells, or on one without a card record, leaves the selection and
// its text as they were.
void CBingoWnd::SelectCellAt(int32_t x, int32_t y) {
    for (int32_t i = 0; i < BingoState::kCells; ++i) {
        const Rect& r = cells_[static_cast<size_t>(i)];
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
        const BingoCellRecord* card = BingoCardOfCell(i);
        if (card == nullptr) continue;
        selected_ = i;
        detailText.SetText(card->detail.c_str());
        UpdateCellHighlight();
    }
}

// Reports every message as handled, including those it does nothing with.
int32_t CBingoWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    if (message == platform::WM_LBUTTONDOWN) SelectCellAt(x, y);
    return 1;
}

// The effects are members of an object that outlives the closing, so they are stopped here rather
// than left playing for the next opening.
void CBingoWnd::OnClose() {
    for (CPictEffectData& effect : cellEffects) effect.Stop();
    cardEffect.Stop();
    CCtrlDialog::OnClose();
}

void CBingoWnd::Draw() {
    CCtrlDialog::Draw();
    // Layout boxes are relative to the window, so the absolute origin is added on each draw and
    // the pictures follow a moved window.
    const Rect abs = GetAbsRect();
    if (background_.texture != nullptr) {
        vanta::TileImage(background_, abs.left + backgroundRect_.left, abs.top + backgroundRect_.top,
                         abs.left + backgroundRect_.right, abs.top + backgroundRect_.bottom, 0xFFFFFFFF, 0);
    }
    for (size_t n = 0; n < 2; ++n) {
        if (lineImages_[n].texture == nullptr) continue;
        const Rect& r = lineRects_[n];
        vanta::DrawImageStretched(lineImages_[n], abs.left + r.left, abs.top + r.top, abs.left + r.right,
                                  abs.top + r.bottom, 0.9f, 0xFFFFFFFF);
    }
    // The card effect waits until no stamp is being pressed, because Refresh sets bingoPending_ in
    // the same call that starts the presses. Clearing the flag first makes it start once per
    // request. Cell 4 is the middle of the grid, so its centre stands for the card's.
    const bool stamping = std::any_of(stamps.begin(), stamps.end(), [](const CStampIcon& s) { return s.revealStart != 0; });
    if (bingoPending_ && !stamping) {
        bingoPending_ = false;
        const platform::Point centre = BingoCentreOf(cells_[4]);
        cardEffect.Start(kBingoEffect, this, centre.x, centre.y, kBingoEffectMs);
    }
}

// The base class paints first, so presses and effects lie over what it draws. The card effect
// comes last, over the reach effects.
void CBingoWnd::Paint() {
    CCtrlDialog::Paint();
    if (!IsCreated()) return;
    for (CStampIcon& stamp : stamps) {
        if (stamp.revealStart != 0) DrawStampAnimation(stamp);
    }
    for (CPictEffectData& effect : cellEffects) {
        if (effect.IsPlaying()) effect.Draw();
    }
    if (cardEffect.IsPlaying()) cardEffect.Draw();
}

void CBingoWnd::DrawStampAnimation(CStampIcon& icon) {
    if (icon.stampNumber <= 0 || !icon.IsVisible()) return;
    if (icon.kindCode != kIconKindStamp) {
        WriteClientLogF(1, 0, " different icon type !! (collect stamp)\n ");
        return;
    }
    const uint32_t now = platform::TimeGetTime();
    // The index comes from the address, so icon must be an element of stamps and not a copy.
    const auto k = static_cast<size_t>(&icon - stamps.data());
    const dxTexture* picture = icon.Layer(0).Record();
    if (picture != nullptr) {
        const auto w = static_cast<int32_t>(picture->width), h = static_cast<int32_t>(picture->height);
        icon.revealDelay = kStampHideMs;
        const BingoStampFrame frame =
            BingoStampFrameAt(now - icon.revealStart, IconDestination(icon.GetAbsRect(), w, h, (icon.drawFlags & kIconStretch) != 0));
        // While both pictures show, the ripple is drawn second and lies over the press.
        if (frame.pressShown) DrawIconQuad(picture, w, h, frame.press, 0.0f, frame.pressColour);
        if (frame.rippleShown) DrawIconQuad(picture, w, h, frame.ripple, 0.0f, frame.rippleColour);
    }
    // Both tests are strict: at 480 ms the stamp is still silent, and at 1000 ms it still runs.
    // The first frame after that sets revealStart to 0, which stops the drawing in Paint and
    // releases the card effect in Draw.
    if (icon.revealStart + kStampEndMs < now) {
        icon.revealStart = 0;
    } else if (icon.revealStart + kStampSoundMs < now && !stampSounded_[k]) {
        // Set before the sound control is looked up, so each press tries its sound once even when
        // there is no control.
        stampSounded_[k] = true;
        if (CCtrl_SndSE* sounds = GetUiSoundControl()) sounds->CreateAndPlay(kStampSound, 0, 1.0f, 0.0f);
    }
}

// ---- the HUD icon ----

CBingoIcon& CBingoIcon::Instance() {
    static CBingoIcon icon;
    return icon;
}

int32_t CBingoIcon::OnCreate() {
    vanta::LookupUiSpriteImage(kBingoIconImage, &image_);
    return CCtrlDialog::OnCreate();
}

// Alpha swings between 50 and 255 in steps of 15. Falling from 255 it reaches 60 after 13 steps
// and is set to 50; rising from 50 it reaches 245 after 13 steps, and the next is capped at 255.
// From the initial 0 the first falling step wraps to 241, so the icon starts out nearly opaque.
void CBingoIcon::Pulse() {
    if (rising_) {
        const int32_t next = alpha_ + 15;
        if (next >= 255) {
            alpha_ = 255;
            rising_ = false;
        } else {
            alpha_ = static_cast<uint8_t>(next);
        }
    } else {
        alpha_ = static_cast<uint8_t>(alpha_ - 15);
        if (alpha_ <= 65) {
            alpha_ = 50;
            rising_ = true;
        }
    }
    // Only the top byte changes; the colour stays white.
    colour_ = (static_cast<uint32_t>(alpha_) << 24) | 0x00FFFFFFu;
}

int32_t CBingoIcon::Update() {
    if (IsCreated() && IsVisible()) {
        const uint32_t now = platform::TimeGetTime();
        // The unsigned difference stays right when the clock wraps. A late frame gives one step,
        // not several, because lastPulseMs_ takes the present time.
        if (now - lastPulseMs_ >= kPulseStepMs) {
            lastPulseMs_ = now;
            Pulse();
        }
    }
    return CCtrlDialog::Update();
}

void CBingoIcon::Draw() {
    if (IsLeavingGameServerNow() || image_.texture == nullptr) return;
    const Rect abs = GetAbsRect();
    vanta::DrawImageAt(image_, abs.left, abs.top, 1.0f, colour_);
}

// The double click is kept from the base class; other messages go to it, but its result is dropped
// and 1 returned.
int32_t CBingoIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDBLCLK) {
        OpenBingoWnd();
        return 1;
    }
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    return 1;
}

void CBingoIcon::OnClose() {
    // The place is read before the base class closes the window, and also covers closings that do
    // not come through CloseBingoIcon.
    BingoPlacesOf().icon.Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

// ---- openers ----

void OpenBingoIcon() {
    BingoPlaces& p = BingoPlacesOf();
    p.icon.Read(kBingoIconDefaultX, kBingoIconDefaultY);
    CBingoIcon& icon = CBingoIcon::Instance();
    if (icon.IsCreated()) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const Rect at = p.icon.OpenRect(kBingoIconDefaultX, kBingoIconDefaultY, kBingoIconSide, kBingoIconSide);
    if (icon.Create(u"", kBingoIconStyle, at, desktop, CBingoWnd::kIconId) != 0) {
        // Tracking starts only after Create has succeeded.
        p.icon.Track(&icon);
        // The caption strip reaches over the whole icon: a press anywhere
        // moves it, and only a double click reaches its mouse handler.
        icon.captionOffset = kBingoIconDragMargin;
    }
}

void CloseBingoIcon() {
    CBingoIcon& icon = CBingoIcon::Instance();
    if (!icon.IsCreated()) return;
    // Must precede Destroy, while the rectangle is still that of the open icon.
    BingoPlacesOf().icon.Keep(icon.rect.left, icon.rect.top);
    icon.Destroy();
}

bool IsBingoIconOpen() { return CBingoIcon::Instance().IsCreated(); }

void OpenBingoWnd() {
    CBingoWnd& window = CBingoWnd::Instance();
    if (!window.IsCreated()) {
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr) return;
        LayoutBox base = GetLayoutBox(kBingoLayout, u"BASE");
        // One bad side replaces the whole box, so a width of 500 with height 0 gives 420 by 330.
        if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 420, 330};
        if (window.Create(LookupTextF("%s", "GAME_BINGO_TITLE").c_str(), kBingoStyle, Rect{0, 0, base.cx, base.cy},
                          desktop, CBingoWnd::kWindowId) == 0) {
            return;
        }
        // Only a new window is centred; one already open is activated where it stands. Both paths
        // go on to the notice test.
        window.CenterWindow();
    } else {
        window.Activate();
    }
    // The server keeps which notices the player has seen; it answers 616 with
    // the new bits, so the notice goes out until the bingo bit comes back set.
    if (OwnPlayerChara() != nullptr && (GetOwnPlayerValues().noticeBits & (1u << kBingoNotice)) == 0) {
        SendNoticeSeenFlag(kBingoNotice);
    }
}

void CloseBingoWnd() {
    if (CBingoWnd::Instance().IsCreated()) CBingoWnd::Instance().Destroy();
}

bool IsBingoWndOpen() { return CBingoWnd::Instance().IsCreated(); }

void RefreshBingoWnd() {
    if (IsBingoWndOpen()) CBingoWnd::Instance().Refresh();
}

// The close entry takes down icon and window, but isOpen reports the window alone, so the icon by
// itself does not count as open.
void RegisterBingoWindows() {
    GameWindowEntry entry;
    entry.name = "Bingo";
    entry.close = [] {
        CloseBingoIcon();
        CloseBingoWnd();
    };
    entry.isOpen = [] { return IsBingoWndOpen(); };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 89980;
    // With firstFill back at 0, the next SyncShownFlags marks cells that are already complete as
    // shown, and they appear without a press.
    entry.logoutReset = [] { BingoState::Instance().ResetFirstFill(); };
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenBingoIconWnd", OpenBingoIcon);
    RegisterWindowAction("CloseBingoIconWnd", CloseBingoIcon);
}
