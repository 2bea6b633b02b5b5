/*
 * Puts a card game on screen: a table window, a question asked before leaving and a small
 * countdown. The CMillionaireGame singleton holds the state. The table passes it clock ticks and
 * card clicks, and Refresh copies its names, scores, flags and ranks into the controls. Cards, the
 * pile and effects are not controls; Draw reads them from the game each time it runs. OK, cancel
 * and leave go out through handlers that must be set beforehand to have any effect, and
 * RegisterMillionaireWindows ties the windows to the registry and the effect functions to the
 * game.
 */
#include "windows/minigame/millionaire_wnd.h"

#include <algorithm>
#include <numbers>
#include <optional>
#include <vector>

#include "core/text/text_arguments.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "effect/effect.h"
#include "effect/effect_manager.h"
#include "platform/os/clock.h"
#include "services/window_registry.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_command_list.h"
#include "windows/minigame/millionaire_game.h"
#include "windows/minigame/minigame_balloons.h"
#include "windows/minigame/minigame_rec_set_wnd.h"
#include "windows/minigame/minigame_rooms.h"
#include "windows/minigame/minigame_vyrin_wnd.h"

namespace millionaire_wnd {
namespace {

constexpr WindowParamId kTableLayout = 83;
constexpr ArchiveId kCardArchive = 7;
constexpr int32_t kCloseCheckCommand = 4701;
constexpr int32_t kTimeCountCommand = 4702;
constexpr int32_t kCloseCheckTextId = 4708;
constexpr int32_t kTimeCountTextId = 4742;
constexpr uint32_t kTableStyle = vanta::kStyleVisible;
constexpr uint32_t kCloseCheckStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr uint32_t kTradeColour = 0xFFFFCC00;
constexpr uint32_t kTradeTextColour = 0xFFFF8000;
constexpr uint32_t kBattleNumberColour = 0xFFF0E6C8;
// Counted in UTF-16 units, since SetTimeCountText cuts a std::u16string to this length.
constexpr size_t kTimeCountChars = 63;
constexpr int32_t kTableCloseOrder = 90000;

// One shared set for the table and the leave question. Callers test a handler for null before
// calling it, so an unset one is simply skipped.
MillionaireButtonHandlers& Handlers() {
    static MillionaireButtonHandlers handlers;
    return handlers;
}

// Kept apart from the countdown window, so a text set while that window is closed is still there
// when its OnCreate builds the label.
std::u16string& StoredTimeCountText() {
    static std::u16string text;
    return text;
}

CMillionaireGame& Game() { return CMillionaireGame::GetInstance(); }

// A part of the table's layout, or the fallback box when the layout lacks it.
vanta::Rect PartRect(const char16_t* part, vanta::Rect fallback) {
    const LayoutBox box = GetLayoutBox(kTableLayout, part);
    // A box without a positive width and height counts as absent, so one bad dimension is enough
    // to use the whole fallback.
    if (box.cx <= 0 || box.cy <= 0) return fallback;
    return LayoutBoxRect(box);
}

// The five images are split by position: the first three go to SetImages, the fourth is the focus
// image and the fifth the disabled one.
void SkinButton(vanta::CButton& b, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id,
                std::array<int32_t, 5> images) {
    b.Create(vanta::kStyleVisible, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

void Label(vanta::CStatic& s, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id, const char16_t* text,
           int32_t font) {
    s.Create(vanta::kStyleVisible, text, r, parent, id);
    s.SetFont(vanta::GetTexFont(font));
}

void PictureBox(vanta::CPicBox& p, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id, int32_t image) {
    p.Create(vanta::kStyleVisible, r, parent, id);
    p.SetImage(image);
}

// Keeps the size and replaces the corner: {612, 6, 628, 22} moved to 0, 0 becomes {0, 0, 16, 16}.
vanta::Rect Moved(const vanta::Rect& r, int32_t x, int32_t y) {
    return {x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
}

void Move(vanta::CCtrlBase& c, int32_t x, int32_t y) {
    // The absolute rectangle is read for its size alone; x and y are handed on exactly as given.
    const vanta::Rect r = c.GetAbsRect();
    c.SetWindowPos(0, x, y, r.right - r.left, r.bottom - r.top, vanta::kPlaceOnly);
}

// A card's turn in degrees (0, 90, 180, 270) as the draw list's radians.
float CardRotationRadians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// A card's face stretched over the box and turned about its centre.
void DrawTurnedCardFace(const dxTexture& face, const vanta::Rect& box, uint32_t colour, float radians) {
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    // A face whose kind is not 0 goes in as a null texture, yet its quad is still added.
    list.AddTexture(vanta::UiTexture{nullptr, nullptr, face.kind == 0 ? &face : nullptr});
    // The source area runs from 0, 0 to the texture's full width and height, so the whole face is
    // scaled to the box whatever the picture's size.
    list.AddQuad(vanta::DrawQuad2D{static_cast<float>(box.left), static_cast<float>(box.top),
                                   static_cast<float>(box.right - box.left), static_cast<float>(box.bottom - box.top),
                                   0.9f, 0, 0, static_cast<float>(face.width), static_cast<float>(face.height), colour,
                                   radians});
}

// The angle is cut to whole degrees first. 90 and 270 leave a remainder of 90 and lie across; 0
// and 180 leave none.
bool CardLiesAcross(float degrees) { return static_cast<int32_t>(degrees) % 180 != 0; }

// The rectangle turned a quarter about its centre.
vanta::Rect TurnedAboutCentre(const vanta::Rect& r) {
    // Half the height becomes half the width and the other way round. For {0, 0, 40, 60} the
    // centre is 20, 30 and the result is {-10, 10, 50, 50}. Integer halves can drop a pixel on odd
    // sizes.
    const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int32_t halfW = (r.bottom - r.top) / 2, halfH = (r.right - r.left) / 2;
    return {cx - halfW, cy - halfH, cx + halfW, cy + halfH};
}

// The table's effects run in the effect manager as interface effects: the
// window moves them with the table and draws them into its own list.
int32_t StartTableEffect(int32_t effectId) {
    const Vector3 at{0.0f, 0.0f, 1.0f};
    const int32_t instance = CEffectManager::Instance().PlayEffect(effectId, &at, 0.0f, true, nullptr);
    // A negative instance means there is nothing to flag. It is returned unchanged, and
    // DrawTableEffects passes over slots that hold one.
    if (instance >= 0) SetEffectFlags(instance, kEffectFlagDraw2D);
    return instance;
}

void StopTableEffect(int32_t instance) { CEffectManager::Instance().StopEffect(instance); }

void SetTableEffectNodeRate(int32_t instance, float rate) {
    // The effect may already have ended, so a rate for an instance that is no longer found is
    // dropped.
    if (CEffect* effect = CEffectManager::Instance().FindEffect(instance)) effect->SetNodeRate(rate);
}

bool CreateCentred(CCtrlDialog& window, const char16_t* part, vanta::Rect fallback, uint32_t style, int32_t command,
                   const char16_t* title) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return false;
    const vanta::Rect box = PartRect(part, fallback);
    // Only the size of the layout box is used. Its corner is set to 0, 0 because CenterWindow
    // picks the place once the window exists.
    const vanta::Rect at = Moved(box, 0, 0);
    if (window.Create(title, style, at, desktop, command) == 0) return false;
    window.CenterWindow();
    return true;
}

}  // namespace
}  // namespace millionaire_wnd

using namespace millionaire_wnd;

// Replaces the whole set at once, so a handler left null in the argument is switched off even if
// it was set earlier.
void SetMillionaireButtonHandlers(const MillionaireButtonHandlers& handlers) { Handlers() = handlers; }

CMillionaireWnd& CMillionaireWnd::Instance() {
    static CMillionaireWnd window;
    return window;
}

// Builds the controls first, then resets the game, and only then places and fills the controls,
// because PlaceSeatControls and Refresh read the layout and texts from the game.
int32_t CMillionaireWnd::OnCreate() {
    decorationFlags = 0;
    // The table's felt (frame set 6), drawn solid so the cards read over the field.
    if (vanta::FrameImageSet* felt = vanta::GetFrameImageSet(6)) SetFrameImageSet(felt);
    solidFrame = 1;
    SkinButton(closeButton, this, PartRect(u"CLOSEBTN", {612, 6, 628, 22}), kCloseId, {133, 135, 134, 133, -1});
    SkinButton(ruleButton, this, PartRect(u"RULECHKBTN", {590, 6, 606, 22}), kRuleId, {145, 147, 146, 145, -1});
    SkinButton(okButton, this, PartRect(u"OKBTN", {270, 340, 312, 358}), kOkId, {2231, 2234, 2232, 2233, 2235});
    SkinButton(cancelButton, this, PartRect(u"CANCELBTN", {328, 340, 370, 358}), kCancelId,
               {2236, 2239, 2237, 2238, 2240});
    PictureBox(bindImage, this, PartRect(u"BINDIMG", {300, 150, 340, 170}), 4709, 2223);
    Label(battleNumber, this, PartRect(u"BATTLENUM", {20, 8, 200, 24}), 4710, u"", 1);
    battleNumber.textColour = kBattleNumberColour;  // light on the felt
    // The rectangles here give sizes; PlaceSeatControls sets the positions. The id ranges start
    // six apart (4711, 4717, 4723 and so on), so more than six seats would make them overlap.
    for (int32_t i = 0; i < CMillionaireGame::kSeats; ++i) {
        const auto s = static_cast<size_t>(i);
        PictureBox(rankPictures[s], this, {0, 0, 62, 16}, 4711 + i, 2224);
        Label(names[s], this, {0, 0, 112, 16}, 4717 + i, u"", 1);
        Label(scores[s], this, {0, 4, 56, 16}, 4723 + i, u"0", 1);
        PictureBox(seatIcons[s], this, {0, 0, 16, 16}, 4729 + i, 2230);
        Label(cardCounts[s], this, {0, 0, 20, 18}, 4735 + i, u"", 1);
    }
    Label(tradeNow, this, {270, 200, 370, 230}, 4743, LookupTextF("%s", "GAME_MINIGAME_TRADENOW").c_str(), 1);
    tradeNow.textColour = kTradeColour;
    Label(tradeText, this, {202, 220, 402, 250}, 4744, u"", 2);
    tradeText.textColour = kTradeTextColour;
    Game().Reset();
    // Matches the images OK and cancel were just given. Refresh swaps them only when this flag and
    // the game disagree, so a stale true from an earlier opening would leave the wrong pictures.
    resultButtons_ = false;
    // Must come before PlaceSeatControls, which copies the positions out of the game's seatLayout.
    Game().SetSeatLayout(Game().playerCount);
    PlaceSeatControls();
    Refresh();
    // Starts the clock now, so the first Update does not count the time before the window was
    // opened.
    lastTick_ = platform::TimeGetTime();
    return CCtrlDialog::OnCreate();
}

void CMillionaireWnd::OnClose() {
    Game().Reset();
    // Drops the cached card images; Picture loads each again when a card next needs it.
    pictures_.clear();
}

// Returns 1 for the four buttons handled here and 0 for any other command.
int32_t CMillionaireWnd::OnCommand(int32_t command) {
    switch (command) {
        case kCloseId:
            OpenCloseCheckWnd();
            return 1;
        case kRuleId:
            OpenMiniGameRuleChkWnd(MinigameSelectedRoomId());
            return 1;
        case kOkId:
            if (Handlers().ok != nullptr) Handlers().ok();
            Refresh();
            return 1;
        case kCancelId:
            if (Handlers().cancel != nullptr) Handlers().cancel();
            // Guards against the handler having closed the table. Refresh makes the same test
            // itself.
            if (IsCreated()) Refresh();
            return 1;
        default:
            return 0;
    }
}

int32_t CMillionaireWnd::HitTest(int32_t screenX, int32_t screenY) {
    // The point comes on the screen; the table and its cards lie on the desktop.
    const vanta::Point at = vanta::ScreenToClient(vanta::Point{screenX, screenY});
    const vanta::Rect r = GetAbsRect();
    // The right and bottom edges are outside: a table from 100 to 740 takes x from 100 up to 739.
    if (at.x < r.left || at.x >= r.right || at.y < r.top || at.y >= r.bottom) return 0;
    // Cards are kept relative to the table's corner, so the corner is subtracted first. This test
    // comes before the base class's so that pressing a card does not drag the table.
    if (Game().CardAtCursor(static_cast<float>(at.x - r.left), static_cast<float>(at.y - r.top))) return 0;
    const int32_t inner = CCtrlDialog::HitTest(screenX, screenY);
    return inner == 1 ? 2 : inner;  // the table drags from any point that is not a card or a control
}

int32_t CMillionaireWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    constexpr uint32_t kLeftDown = 513;
    // The table has no caption: its local points are the cards' own.
    if (message == kLeftDown && Game().myTurn == 1) Game().ToggleCardAtCursor(static_cast<float>(x), static_cast<float>(y));
    (void)wParam;
    (void)lParam;
    return 1;
}

void CMillionaireWnd::ApplyButtonFlags(uint32_t flags) {
    battleNumber.ShowWindow((flags & CMillionaireGame::kBattleNumberShown) ? 1 : 0);
    // OK and cancel are shown and enabled together, so neither stays enabled while hidden.
    const bool ok = (flags & CMillionaireGame::kOkShown) != 0;
    okButton.ShowWindow(ok ? 1 : 0);
    okButton.EnableWindow(ok ? 1 : 0);
    const bool cancel = (flags & CMillionaireGame::kCancelShown) != 0;
    cancelButton.ShowWindow(cancel ? 1 : 0);
    cancelButton.EnableWindow(cancel ? 1 : 0);
    bindImage.ShowWindow((flags & CMillionaireGame::kSuitLockShown) ? 1 : 0);
    // State 4 brings up the trade labels even when their flag is not set; in other states the flag
    // decides.
    const bool trade = Game().state == 4 || (flags & CMillionaireGame::kTradeTextShown) != 0;
    tradeNow.ShowWindow(trade ? 1 : 0);
    tradeText.ShowWindow(trade ? 1 : 0);
}

// Places every seat's controls, taken or not; Refresh decides which of them are visible.
void CMillionaireWnd::PlaceSeatControls() {
    const CMillionaireGame& game = Game();
    for (int32_t i = 0; i < CMillionaireGame::kSeats; ++i) {
        const auto s = static_cast<size_t>(i);
        const MillionaireSeatLayout& at = game.seatLayout[s];
        Move(names[s], at.nameX, at.nameY);
        // The score label sits four pixels below its layout point, the same offset as in the
        // rectangle it was created with.
        Move(scores[s], at.scoreX, at.scoreY + 4);
        Move(cardCounts[s], at.countX, at.countY);
        Move(seatIcons[s], at.iconX, at.iconY);
        Move(rankPictures[s], at.rankX, at.rankY);
    }
}

// Copies the game's current state into the controls. It can be called at any time, since it does
// nothing while the window does not exist.
void CMillionaireWnd::Refresh() {
    if (!IsCreated()) return;
    CMillionaireGame& game = Game();
    // Draw tests the same two conditions before it paints the board's background, so the two must
    // change together or the rows and their backdrop will part.
    const bool board = game.state == 7 && !game.EffectRunning(CMillionaireGame::kResultEffect);
    if (game.resultButtons != (resultButtons_ ? 1 : 0)) {
        resultButtons_ = game.resultButtons != 0;
        if (resultButtons_) {
            okButton.SetImages(2241, 2244, 2242);
            okButton.SetFocusAndDisabledImages(2243, 2245);
            cancelButton.SetImages(2246, 2249, 2247);
            cancelButton.SetFocusAndDisabledImages(2248, 2250);
        } else {
            okButton.SetImages(2231, 2234, 2232);
            okButton.SetFocusAndDisabledImages(2233, 2235);
            cancelButton.SetImages(2236, 2239, 2237);
            cancelButton.SetFocusAndDisabledImages(2238, 2240);
        }
    }
    // Puts the controls back at their seats first. The board below moves some of them into rows,
    // and this is what returns them once it is over.
    PlaceSeatControls();
    for (int32_t i = 0; i < CMillionaireGame::kSeats; ++i) {
        const auto s = static_cast<size_t>(i);
        const MillionaireSeatView& seat = game.seats[s];
        const bool seated = i < game.playerCount;
        names[s].SetText(seat.name.c_str());
        scores[s].SetText(seat.score.c_str());
        cardCounts[s].SetText(seat.cardCount.c_str());
        rankPictures[s].SetImage(seat.rankImage);
        // The conditional binds last, so both the seat test and the flag must hold to give 1.
        names[s].ShowWindow(seated && (seat.shown & MillionaireSeatView::kName) ? 1 : 0);
        scores[s].ShowWindow(seated && (seat.shown & MillionaireSeatView::kScore) ? 1 : 0);
        // Card counts have no column on the result board, so they are hidden while it shows.
        cardCounts[s].ShowWindow(seated && !board && (seat.shown & MillionaireSeatView::kCount) ? 1 : 0);
        seatIcons[s].ShowWindow(seated && (seat.shown & MillionaireSeatView::kIcon) ? 1 : 0);
        rankPictures[s].ShowWindow(seated && (seat.shown & MillionaireSeatView::kRank) ? 1 : 0);
    }
    if (board) {
        // The result board: the seated players in finish order.
        for (size_t i = 0; i < game.finishOrder.size(); ++i) {
            // A negative seat turns into a huge unsigned value here, so the one check below
            // rejects it along with seats past the end.
            const auto s = static_cast<size_t>(game.finishOrder[i].seat);
            if (s >= names.size()) continue;
            // Rows are 60 pixels apart in finish order: the first at 80, the second at 140, the
            // third at 200.
            const int32_t y = 80 + 60 * static_cast<int32_t>(i);
            Move(rankPictures[s], 120, y);
            Move(names[s], 270, y);
            Move(seatIcons[s], 460, y);
            Move(scores[s], 480, y);
            for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&rankPictures[s], &names[s], &seatIcons[s], &scores[s]}) {
                // Overrides the visibility flags applied above, so a listed player's row is
                // complete even if some of its parts were hidden during play.
                c->ShowWindow(1);
            }
        }
    }
    battleNumber.SetText(FillTextArguments(LookupTextF("%s", "GAME_MINIGAMEWND_BATTLENUM"),
                                           {TextArgument::Number(game.battleNumber)})
                             .c_str());
    const int32_t ownRank = game.finishRanks[0].rank;
    // Rank 2 gets the waiting text. Ranks 0 and 4 are told the number 2, and the remaining ranks
    // the number 1.
    if (ownRank == 2) {
        tradeText.SetText(LookupTextF("%s", "GAME_MINIGAME_TRADE_WAIT").c_str());
    } else {
        const int32_t n = ownRank == 0 || ownRank == 4 ? 2 : 1;
        tradeText.SetText(FillTextArguments(LookupTextF("%s", "GAME_MINIGAME_TRADE_PLAY"), {TextArgument::Number(n)}).c_str());
    }
    ApplyButtonFlags(game.buttonFlags);
}

// Advances the game by the time since the last call and refreshes the controls only if the button
// flags or the result flag changed. Other changes, such as a new name or score, are not noticed
// here and need RefreshMillionaireWnd.
int32_t CMillionaireWnd::Update() {
    const uint32_t now = platform::TimeGetTime();
    // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to 0x10
    // gives 32.
    const float ms = static_cast<float>(now - lastTick_);
    lastTick_ = now;
    const uint32_t before = Game().buttonFlags;
    const int32_t shownBefore = Game().resultShown;
    // One step is capped at a second, so after a five second stall the game moves on by 1000 ms
    // rather than 5000.
    Game().Update(std::min(ms, 1000.0f));
    if (Game().buttonFlags != before || Game().resultShown != shownBefore) Refresh();
    // A game's result shows what the player now owns.
    if (Game().resultShown != 0 && shownBefore == 0) OpenMiniGameVyrinWnd();
    return CCtrlDialog::Update();
}

// Caches one image per file name and sets the file on first use only. The reference belongs to the
// cache, which OnClose empties, so it should not be kept.
CIconImage& CMillionaireWnd::Picture(const std::string& file) {
    auto it = pictures_.find(file);
    if (it == pictures_.end()) {
        it = pictures_.emplace(file, CIconImage{}).first;
        it->second.SetFile(file.c_str(), kCardArchive);
    }
    return it->second;
}

void CMillionaireWnd::DrawCard(const MillionaireCard& card, int32_t originX, int32_t originY) {
    const CardSprite& s = card.sprite;
    const float w = s.width * s.scale;
    const float h = s.height * s.scale;
    // The sprite's position is the card's centre, so half the scaled size is taken off. With the
    // table at 100, s.x at 50 and a width of 40, the card spans 130 to 170.
    const float x = static_cast<float>(originX) + s.x - w / 2.0f;
    const float y = static_cast<float>(originY) + s.y - h / 2.0f;
    const vanta::Rect r{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + w),
                        static_cast<int32_t>(y + h)};
    const dxTexture* face = Picture(card.picture).Layer(0).Record();
    if (face != nullptr) {
        // Side seats' cards turn about their centre.
        SetIconFilter(2);
        DrawTurnedCardFace(*face, r, s.colour, CardRotationRadians(s.rotation));
        SetIconFilter(1);
        return;
    }
    // A card whose picture is missing still shows where it lies, across for the side seats.
    const vanta::Rect lying = CardLiesAcross(s.rotation) ? TurnedAboutCentre(r) : r;
    vanta::DrawBevelRect(lying, 0.9f, card.IsFaceDown() ? 0xFF203060 : 0xFFF0F0E8, 0xFF000000, 0, 0);
}

// Hands come before the trade panel or result board, then the label frames, the pile, the chat
// balloons and finally the effects.
void CMillionaireWnd::Draw() {
    CCtrlDialog::Draw();
    CMillionaireGame& game = Game();
    const vanta::Rect abs = GetAbsRect();
    // While the deal's effects run the hands, the trade panel and the result board wait.
    const bool dealWaits = game.dealing && game.AnyTimedEffectRunning() && game.state != 7;
    if (!dealWaits) {
        // Seat 0's hand is drawn even when the player count is still 0.
        for (int32_t seat = 0; seat < std::max(game.playerCount, 1); ++seat) {
            for (const MillionaireCard& c : game.hands[static_cast<size_t>(seat)]) DrawCard(c, abs.left, abs.top);
        }
        if (game.state == 4) {
            if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
                // Spans 200 to 440 by 200 to 250 inside the table, the area where OnCreate put the
                // two trade labels. Moving one means moving the other.
                vanta::DrawPanelFrame(abs.left + 200, abs.top + 200, abs.left + 440, abs.top + 250, *set, false,
                                      0xFFFFFFFF);
            }
        }
        if (game.state == 7 && !game.EffectRunning(CMillionaireGame::kResultEffect)) {
            vanta::DrawBevelRect({abs.left + 60, abs.top + 30, abs.left + 580, abs.top + 430}, 0.9f, 0xFF000000,
                                 0xFFFFFFFF, 0, 0);
        }
    }
    DrawSeatLabelFrames();
    for (const MillionaireCard& c : game.pile) DrawCard(c, abs.left, abs.top);
    for (int32_t seat = 0; seat < game.playerCount; ++seat) {
        const auto s = static_cast<size_t>(seat);
        const MillionaireSeatLayout& at = game.seatLayout[s];
        DrawChatBalloon(game.seats[s].name, abs.left + at.balloonX, abs.top + at.balloonY);
    }
    DrawTableEffects(abs);
}

void CMillionaireWnd::DrawSeatLabelFrames() {
    vanta::FrameImageSet* set = vanta::GetFrameImageSet(1);
    if (set == nullptr) return;
    // A frame of its own size behind each shown name, score and card count.
    const auto frameBehind = [this, set](const vanta::CCtrlBase& label, int32_t width, int32_t height) {
        // Follows the visibility that Refresh set, so an empty seat gets no frame.
        if (!label.IsVisible()) return;
        const vanta::Rect r = label.GetAbsRect();
        vanta::DrawFrameImages(this, r.left, r.top, r.left + width, r.top + height, *set, 0xFFFFFFFF, false, 0);
    };
    for (size_t s = 0; s < names.size(); ++s) {
        // Frame sizes are given here rather than taken from the labels: a score label is 56 by 12,
        // its frame 61 by 16.
        frameBehind(names[s], 112, 21);
        frameBehind(scores[s], 61, 16);
        frameBehind(cardCounts[s], 20, 18);
    }
}

void CMillionaireWnd::DrawTableEffects(const vanta::Rect& abs) {
    std::vector<int32_t> shown;
    for (const MillionaireEffectSlot& slot : Game().effects) {
        // A slot with no effect id, or whose instance is negative, has nothing to draw.
        if (slot.effectId == 0 || slot.instance < 0) continue;
        // Slot positions are relative to the table, so they are worked out anew on each draw and
        // the effects follow a table being dragged.
        MoveEffect(slot.instance, static_cast<float>(abs.left) + slot.x, static_cast<float>(abs.top) + slot.y, 1.0f);
        shown.push_back(slot.instance);
    }
    if (shown.empty()) return;
    // Over the felt and the cards: the effects draw in the window's own order.
    vanta::GetUiCommandList().AddEngineDrawing([shown](dxDrawList2D&) {
        for (int32_t instance : shown) DrawEffectToUiList(instance);
    });
}

CCloseCheckWnd& CCloseCheckWnd::Instance() {
    static CCloseCheckWnd window;
    return window;
}

int32_t CCloseCheckWnd::OnCreate() {
    decorationFlags = 0;
    SkinButton(okButton, this, PartRect(u"CLOSECHK_OK", {40, 60, 96, 76}), kIdOk, {857, 859, 858, 860, 861});
    SkinButton(cancelButton, this, PartRect(u"CLOSECHK_CANCEL", {124, 60, 180, 76}), kIdCancel,
               {862, 864, 863, 865, 866});
    Label(text, this, PartRect(u"CLOSECHK_STR", {10, 20, 210, 52}), kCloseCheckTextId,
          LookupTextF("%s", "GAME_MINIGAME_PLAYEND").c_str(), 1);
    return CCtrlDialog::OnCreate();
}

// The leave handler runs while the windows are still up. CloseMinigameWindows then destroys this
// window too, so no code that uses its members should follow.
void CCloseCheckWnd::OnOK() {
    if (Handlers().leave != nullptr) Handlers().leave();
    CloseMinigameWindows();
}

CTimeCountWnd& CTimeCountWnd::Instance() {
    static CTimeCountWnd window;
    return window;
}

int32_t CTimeCountWnd::OnCreate() {
    decorationFlags = 0;
    Label(text, this, PartRect(u"TMCOUNT", {4, 4, 156, 20}), kTimeCountTextId, StoredTimeCountText().c_str(), 1);
    return CCtrlDialog::OnCreate();
}

void OpenMillionaireWnd() {
    CMillionaireWnd& window = CMillionaireWnd::Instance();
    // A second call only brings the table forward. Creating it again would go through OnCreate,
    // which resets the game.
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    // The style has no caption, which is why HitTest makes the bare felt the part to drag by.
    CreateCentred(window, u"BASE", {0, 0, CMillionaireWnd::kWidth, CMillionaireWnd::kHeight}, kTableStyle,
                  CMillionaireWnd::kCommand, u"");
}

void CloseMillionaireWnd() {
    CMillionaireWnd& window = CMillionaireWnd::Instance();
    if (window.IsCreated()) window.Destroy();
}

bool IsMillionaireWndOpen() { return CMillionaireWnd::Instance().IsCreated(); }

void RefreshMillionaireWnd() { CMillionaireWnd::Instance().Refresh(); }

void OpenCloseCheckWnd() {
    CCloseCheckWnd& window = CCloseCheckWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    CreateCentred(window, u"CLOSECHK", {0, 0, 220, 84}, kCloseCheckStyle, kCloseCheckCommand, u"");
}

void CloseCloseCheckWnd() {
    if (CCloseCheckWnd::Instance().IsCreated()) CCloseCheckWnd::Instance().Destroy();
}

bool IsCloseCheckWndOpen() { return CCloseCheckWnd::Instance().IsCreated(); }

namespace {

constexpr int32_t kTimeCountGap = 4;

// Where the countdown of a width and height stands: a place kept in the
// settings store (read once, x and y under sections of their own, never
// written; inside the desktop), else centred over the card table: above it, or
// below it, or, when the desktop leaves no room for either, along the table's
// top edge, clear of the seats and of the cards played in its middle. Without
// the table it stays where it is.
std::optional<vanta::Point> TimeCountPlace(int32_t width, int32_t height) {
    // Being static, both values are read on the first call and kept for the life of the process; a
    // setting changed later has no effect until restart.
    static const vanta::Point stored{ReadSettingInt("regTimeCtWinPx", "px", WindowPlacement::kUnread),
                                     ReadSettingInt("regTimeCtWinPy", "py", WindowPlacement::kUnread)};
    const vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    // Both coordinates must be present. If one is missing the other is ignored and the place is
    // worked out from the table.
    if (stored.x != WindowPlacement::kUnread && stored.y != WindowPlacement::kUnread) {
        return desktop != nullptr ? ClampPlaceToArea(stored.x, stored.y, width, height, desktop->rect) : stored;
    }
    const CMillionaireWnd& table = CMillionaireWnd::Instance();
    // No value tells OpenTimeCountWnd to leave the countdown where CreateCentred put it.
    if (!table.IsCreated() || desktop == nullptr) return std::nullopt;
    const vanta::Rect t = table.rect;
    // Centres the countdown across the table: for a table at 80 with width 640 and a countdown 160
    // wide, x is 80 + 240 = 320.
    const int32_t x = t.left + (t.Width() - width) / 2;
    // With a height of 24, a table top at 100 gives y = 72. A top at 20 would give -8, off the
    // desktop, so the space below is tried next.
    if (t.top - height - kTimeCountGap >= 0) return vanta::Point{x, t.top - height - kTimeCountGap};
    if (t.bottom + kTimeCountGap + height <= desktop->Height()) return vanta::Point{x, t.bottom + kTimeCountGap};
    return vanta::Point{x, t.top + kTimeCountGap};
}

}  // namespace

void OpenTimeCountWnd() {
    CTimeCountWnd& window = CTimeCountWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    if (!CreateCentred(window, u"TIMECT", {0, 0, 160, 24}, kTableStyle, kTimeCountCommand, u"")) return;
    // The window has to exist before this step, because its actual width and height, which may
    // come from the layout, go into the placement.
    if (const std::optional<vanta::Point> at = TimeCountPlace(window.Width(), window.Height())) {
        window.SetWindowPos(0, at->x, at->y, 0, 0, vanta::kMoveOnly);
    }
}

void CloseTimeCountWnd() {
    if (CTimeCountWnd::Instance().IsCreated()) CTimeCountWnd::Instance().Destroy();
}

bool IsTimeCountWndOpen() { return CTimeCountWnd::Instance().IsCreated(); }

void SetTimeCountText(int32_t seconds) {
    std::u16string text = FillTextArguments(LookupTextF("%s", "GAME_MINIGAMEWND_TIMECOUNT"), {TextArgument::Number(seconds)});
    if (text.size() > kTimeCountChars) text.resize(kTimeCountChars);
    // Stored whether or not the countdown is open; an open one is also updated directly, since its
    // label read the stored text only once, at creation.
    StoredTimeCountText() = text;
    if (IsTimeCountWndOpen()) CTimeCountWnd::Instance().text.SetText(text.c_str());
}

// Returns a copy of the last text set, which outlives the countdown window and is empty until the
// first SetTimeCountText.
std::u16string TimeCountText() { return StoredTimeCountText(); }

// The first three closers test whether their window exists, so this can be called with any mix of
// them open.
void CloseMinigameWindows() {
    CloseMillionaireWnd();
    CloseCloseCheckWnd();
    CloseTimeCountWnd();
    CloseMiniGameRuleChkWnd();
}

void RegisterMillionaireWindows() {
    // These three functions are local to this file, so handing over their pointers is the only way
    // the game can reach them.
    SetMillionaireEffectPlayer({&StartTableEffect, &StopTableEffect, &SetTableEffectNodeRate});
    GameWindowEntry entry;
    entry.name = "MillionaireWnd";
    entry.close = CloseMinigameWindows;
    // Any one of the three is enough, so a countdown left without its table still counts as open.
    entry.isOpen = [] { return IsMillionaireWndOpen() || IsCloseCheckWndOpen() || IsTimeCountWndOpen(); };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = kTableCloseOrder;
    RegisterGameWindow(std::move(entry));
}
