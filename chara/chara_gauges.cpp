// The small displays over the characters beside their name plates: the hit
// point bars (and the own player's MP, SP and EP bars), the action and cast
// gauges, the charge marks, the players' sign and stall boards and the golem
// shop comments. Each is drawn into the 2D draw list in screen pixels and
// noted in the manager's list of drawn elements.
#include <algorithm>
#include <cmath>

#include "services/ingame_utils.h"
#include "field/ingame_view.h"
#include "services/settings/client_settings.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_relations.h"
#include "chara/my_player.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "core/ui/ui_sprite.h"
#include "data/misc_tables.h"
#include "engine3d/image_draw.h"
#include "game/chat_balloons.h"
#include "media/sns_manager.h"
#include "platform/os/clock.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

namespace {

// UI image ids of the 44 overhead sprites.
constexpr std::array<int32_t, CCharaMngForCli::kOverheadSprites> kOverheadSpriteIds = {
    494,  495,  496,  499,  498,  1753, 1754, 1878, 1872, 1873, 1874, 1875, 0,    0,    0,
    0,    1879, 1876, 1877, 3531, 3532, 3533, 3534, 1882, 1883, 1884, 1885, 1886, 1887, 1888,
    1889, 1890, 1891, 2556, 1892, 1893, 1894, 1895, 1896, 1880, 1881, 1525, 1534, 1535};

// This and the four indices below it are slots in overheadSprites_, not interface image ids;
// kOverheadSpriteIds maps one to the other.
constexpr int32_t kFrameSprite = 5;
constexpr int32_t kOverlaySprite = 6;
constexpr int32_t kGaugeFill = 4;
constexpr int32_t kChargeFull = 34;
constexpr int32_t kChargeEmpty = 35;
constexpr uint32_t kFrameColour = 0x80FFFFFFu;
constexpr uint32_t kCharaGaugesWhite = 0xFFFFFFFFu;
constexpr uint32_t kChargeEmptyColour = 0xE6FFFFFFu;
constexpr int kOptionSnsSignBoards = 54;  // "SNSHideKanban": sign boards in a posting shot
constexpr int kOptionSnsGolemShops = 55;  // "SNSHideGShop": golem shop notes in a posting shot
constexpr uint32_t kStallColour = 0xFFFFEE60u;
constexpr uint32_t kGolemKind1Colour = 0xFF4FD1FFu;
constexpr float kBarHeadOffset = 60.0f;
constexpr float kBoardHeight = 160.0f;
constexpr int32_t kBarTop = 18;
// This must match the height DrawGauge gives a bar, from its top to top + 6, so that stacked bars
// touch without overlapping.
constexpr int32_t kBarStep = 6;
constexpr int32_t kGaugeTop = 12;
constexpr int32_t kWrapWidth = 210;
constexpr int32_t kPanelFontSlot = 2;
constexpr size_t kBoardChars = 127;
constexpr uint32_t kBoardFlipMs = 5000;
constexpr uint32_t kWeaponDeathBit = 0x100000;  // status word 5
constexpr int32_t kPanelFrameStyle = 1;

// Rounds to whole pixels with halves away from zero: 10.5 becomes 11 and -10.5 becomes -11.
int32_t Nearest(float v) { return static_cast<int32_t>(std::lround(v)); }

// A maximum of 0 or less gives an empty bar instead of a division by zero. 150 of 200 gives 0.75;
// a current value above the maximum is held at 1 and a negative one at 0.
float Fraction(int64_t current, int64_t maximum) {
    if (maximum <= 0) return 0.0f;
    return std::clamp(static_cast<float>(current) / static_cast<float>(maximum), 0.0f, 1.0f);
}

// The height of the character's showing speech balloon, or -1 without one.
int32_t BalloonHeight(int32_t id) {
    // Dead balloons and empty list entries are passed over, and the first live one of this speaker
    // decides.
    for (const auto& balloon : ChatBalloonList())
        if (balloon && balloon->speakerId == id && balloon->dead == 0) return balloon->height;
    return -1;
}

// Only a negative height means no balloon, so a balloon of height 0 still counts as showing.
bool BalloonShowing(int32_t id) { return BalloonHeight(id) >= 0; }

const vanta::FrameImageSet& PanelFrames() {
    const vanta::FrameImageSet* set = vanta::GetFrameImageSet(kPanelFrameStyle);
    return set != nullptr ? *set : vanta::GetDefaultWindowFrameSet();
}

// The interface image of that id as an overhead sprite; false (image
// untouched) when there is none.
bool LoadSpriteImage(int32_t id, ImageRecord& image) {
    UiSprite sprite{};
    // Id 0 marks an empty slot and is never looked up. The image is written only after the lookup
    // succeeds, which LoadKnightWarGroupSprites needs to keep an old mark.
    if (id == 0 || LookupUiSprite(id, sprite) == 0) return false;
    image.texture = sprite.texture;
    image.source = platform::Rect{sprite.source.left, sprite.source.top, sprite.source.right, sprite.source.bottom};
    image.width = sprite.width;
    image.height = sprite.height;
    return true;
}

}  // namespace

void CCharaMngForCli::LoadOverheadSprites() {
    for (size_t i = 0; i < overheadSprites_.size(); ++i) {
        // The slot is emptied first because a failed load leaves the image untouched. This also
        // blanks slots 12 to 15, whose table ids are 0, so the knight-war marks have to be loaded
        // after this.
        overheadSprites_[i] = ImageRecord{};
        LoadSpriteImage(kOverheadSpriteIds[i], overheadSprites_[i]);
    }
}

namespace {

// The images 693..696 of the four knight-war worlds, by a group's world index.
constexpr int32_t kKnightWarWorldImages[] = {693, 694, 695, 696};
// Slots 12 to 15 belong to the four groups.
constexpr int32_t kKnightWarSpriteFirst = 12;

}  // namespace

// The name plates' group marks follow the war's groups: each group with a
// record of a known world takes that world's image; the others keep theirs.
void CCharaMngForCli::LoadKnightWarGroupSprites() {
    for (int32_t g = 0; g < 4; ++g) {
        const int32_t id = GetKWarGroupId(g);
        if (id <= 0) continue;
        const KWarGroupRecord record = FindKWarGroupRecord(id);
        // The kind indexes the four-entry image table, so anything outside 0 to 3 is skipped here.
        // For example, group 2 with kind 1 puts image 694 into slot 14.
        if (record.groupId <= 0 || record.groupKind < 0 || record.groupKind > 3) continue;
        ImageRecord image;
        if (LoadSpriteImage(kKnightWarWorldImages[record.groupKind], image))
            SetOverheadSprite(kKnightWarSpriteFirst + g, image);
    }
}

// An index outside the table is ignored without notice.
void CCharaMngForCli::SetOverheadSprite(int32_t index, const ImageRecord& image) {
    if (index >= 0 && index < kOverheadSprites) overheadSprites_[static_cast<size_t>(index)] = image;
}

Vector3 CCharaMngForCli::AnchorAt(const CCharacter& chara, float height) {
    // A client character works out its own overhead point; any other character gets its position
    // raised by the height and projected to the screen.
    if (const auto* client = dynamic_cast<const CClientBaseChara*>(&chara)) return client->GetOverheadScreenPos(height);
    Vector3 top = chara.GetPosition();
    top.y += height;
    return WorldToScreen(top);
}

// The anchor supplies only the horizontal centre and the depth; the caller works out the top edge.
// The fill is an index into overheadSprites_ and must be valid, since it is not checked here.
void CCharaMngForCli::DrawGauge(const CClientBaseChara& chara, OverheadKind kind, const Vector3& at, int32_t top,
                                float fraction, int32_t fill, bool overlay) {
    const ImageRecord& frame = overheadSprites_[kFrameSprite];
    const int32_t w = frame.width;
    const int32_t left = Nearest(at.x - static_cast<float>(w) / 2);
    // The width is cut down, not rounded, so a bar just short of full lacks a pixel: 60 wide at
    // 0.99 fills 59. The minimum is needed because the cast gauge's fraction has no upper bound.
    const int32_t filled = std::min(w, static_cast<int32_t>(static_cast<float>(w) * fraction));
    DrawImageAt(frame, static_cast<float>(left), static_cast<float>(top), at.z, kFrameColour, 0, false, false);
    const FloatRect bar{static_cast<float>(left), static_cast<float>(top + 2), static_cast<float>(left + filled),
                        static_cast<float>(top + 6)};
    // The order matters: the fill covers the frame and the overlay comes on top of both. An empty
    // bar skips the fill.
    if (filled > 0) DrawImageStretched(overheadSprites_[static_cast<size_t>(fill)], bar, at.z, kCharaGaugesWhite, 0, false, false);
    if (overlay) DrawImageAt(overheadSprites_[kOverlaySprite], static_cast<float>(left), static_cast<float>(top), at.z,
                             kCharaGaugesWhite, 0, false, false);
    // The noted right edge is the end of the filled part, not of the frame, so an empty bar is
    // noted with no width.
    overheads_.push_back(DrawnOverhead{chara.GetObjectIdSigned(), kind, left, top, left + filled, top + 6, fill, kCharaGaugesWhite});
}

Vector3 CCharaMngForCli::BarAnchor(const CClientBaseChara& chara) const {
    // Any non-zero BarPos anchors the bars at height 0, the character's own position, instead of
    // above the head.
    const float h = GetClientSettings().block.BarPos != 0 ? 0.0f : chara.GetHeadHeight(kBarHeadOffset);
    return AnchorAt(chara, h);
}

void CCharaMngForCli::DrawHpBar(CClientBaseChara* chara, int32_t fill) {
    if (chara == nullptr) return;
    const Vector3 at = BarAnchor(*chara);
    float y = at.y;
    const uint32_t kinds = GetObjectKindFlags(chara->GetObjectIdSigned());
    // With BarPos 1, characters of these kinds get their bar 20 pixels higher.
    if (GetClientSettings().block.BarPos == 1 && (kinds & (0x30 | 0x40000)) != 0) y -= 20;
    int32_t top = Nearest(y) + kBarTop;
    if (partnerProtectStage_) top += 10;
    // With this status bit set the bar shows empty whatever hit points are left.
    const float fraction = (chara->GetStatusWord(5) & kWeaponDeathBit) != 0
                               ? 0.0f
                               : Fraction(chara->GetHitPoints(), chara->GetMaxHitPoints());
    // A negative fill means the caller has no preference and gets sprite 0.
    DrawGauge(*chara, OverheadKind::kHpBar, at, top, fraction, fill < 0 ? 0 : fill, true);
}

// The own bars below the hit-point bar: each shown bar above pushes the
// next one 6 pixels down.
void CCharaMngForCli::DrawOwnBar(CClientBaseChara* chara, OverheadKind kind) {
    if (chara == nullptr) return;
    const SettingsBlock& s = GetClientSettings().block;
    const CharaStatusInfo& status = chara->GetStatusInfo();
    const Vector3 at = BarAnchor(*chara);
    int32_t top = Nearest(at.y) + kBarTop;
    int32_t fill = 1;
    float fraction = 0;
    // A setting of 0 means the bar is shown. With the anchor at 200 and the HP and MP bars both
    // shown, the SP bar starts at 200 + 18 + 12 = 230; with HP hidden it moves up to 224.
    if (s.MyHPBar == 0) top += kBarStep;
    if (kind == OverheadKind::kMpBar) {
        // The status words come in pairs of current and maximum: 4 and 5 here, 6 and 7 for SP, 8
        // and 9 for EP.
        fraction = Fraction(status.words[4], status.words[5]);
    } else {
        if (s.MyMPBar == 0) top += kBarStep;
        if (kind == OverheadKind::kSpBar) {
            fill = 2;
            fraction = Fraction(status.words[6], status.words[7]);
        } else {
            if (s.MySpBar == 0) top += kBarStep;
            fill = 3;
            fraction = Fraction(status.words[8], status.words[9]);
        }
    }
    DrawGauge(*chara, kind, at, top, fraction, fill, true);
}

void CCharaMngForCli::DrawMpBar(CClientBaseChara* chara) { DrawOwnBar(chara, OverheadKind::kMpBar); }
void CCharaMngForCli::DrawSpBar(CClientBaseChara* chara) { DrawOwnBar(chara, OverheadKind::kSpBar); }
void CCharaMngForCli::DrawEpBar(CClientBaseChara* chara) { DrawOwnBar(chara, OverheadKind::kEpBar); }

void CCharaMngForCli::DrawActionGauge(CClientBaseChara* chara) {
    if (chara == nullptr) return;
    // The action and cast gauges stay above the head whatever BarPos says, so they do not use
    // BarAnchor.
    const Vector3 at = AnchorAt(*chara, chara->GetHeadHeight(kBarHeadOffset));
    DrawGauge(*chara, OverheadKind::kActionGauge, at, Nearest(at.y) + kGaugeTop, chara->GetGaugeRatio(), kGaugeFill,
              false);
}

void CCharaMngForCli::DrawCastGauge(CMyPlayerChara* chara) {
    if (chara == nullptr) return;
    const Vector3 at = AnchorAt(*chara, chara->GetHeadHeight(kBarHeadOffset));
    // Negative progress is raised to 0, as it would otherwise put the noted right edge left of the
    // gauge. Values above 1 are left to DrawGauge.
    DrawGauge(*chara, OverheadKind::kCastGauge, at, Nearest(at.y) + kGaugeTop, std::max(0.0f, chara->GetCastProgress()),
              kGaugeFill, false);
}

// Spreads the marks over 270 degrees, starting at -135 and counting down. Four marks have a step
// of 90 and sit at -135, -225, -315 and -405. The step is a whole number, so five marks use 67 and
// end at -403, slightly short of the full arc.
std::vector<float> ChargeMarkAngles(int32_t marks) {
    std::vector<float> angles;
    if (marks < 1) return angles;
    // One mark sits at the start of the arc.
    const int32_t step = marks > 1 ? 270 / (marks - 1) : 0;
    for (int32_t i = 0; i < marks; ++i) angles.push_back(static_cast<float>(-135 - i * step));
    return angles;
}

void CCharaMngForCli::DrawChargeMarks(CClientBaseChara* chara) {
    if (chara == nullptr) return;
    const CharaStatusInfo& status = chara->GetStatusInfo();
    const std::vector<float> angles = ChargeMarkAngles(status.chargeMax);
    if (angles.empty()) return;
    // Half the head height puts the centre of the circle on the body instead of above it.
    const Vector3 at = AnchorAt(*chara, chara->GetHeadHeight(0) / 2);
    const float g = chara->GetGaugeRatio();
    // The circle keeps its full size until the gauge passes 0.75, then closes in on the centre:
    // 0.875 gives half the radius and 1 gives none.
    const float r = g > 0.75f ? 1.0f - 4.0f * (g - 0.75f) : 1.0f;
    constexpr float kRadians = 3.14159265f / 180.0f;
    for (size_t i = 0; i < angles.size(); ++i) {
        const float a = angles[i] * kRadians;
        // The radius is 64 pixels, and the 16 moves the drawing corner up and left of the point on
        // the circle. At -135 degrees and full radius the corner lies about 61 pixels left of and
        // above the anchor, so the first mark is at the upper left.
        const int32_t x = Nearest(at.x - 16 + 64 * r * std::cos(a));
        const int32_t y = Nearest(at.y - 16 + 64 * r * std::sin(a));
        // Marks fill in the order of their angles; a count above the maximum simply leaves them
        // all full.
        const bool full = static_cast<int32_t>(i) < status.chargeCount;
        const uint32_t colour = full ? kCharaGaugesWhite : kChargeEmptyColour;
        DrawImageAt(overheadSprites_[full ? kChargeFull : kChargeEmpty], static_cast<float>(x), static_cast<float>(y),
                    at.z, colour, 0, false, false);
        // A mark is noted as a point, with both corners equal, not as the area it covers.
        overheads_.push_back(DrawnOverhead{chara->GetObjectIdSigned(), OverheadKind::kChargeMark, x, y, x, y,
                                           full ? kChargeFull : kChargeEmpty, colour});
    }
}

bool CCharaMngForCli::ShowsSignBoard(const CPlayer* player) const {
    if (player == nullptr) return false;
    // Setting 2 hides the signs, 1 limits them to the player currently picked, and other values
    // leave the decision to whether there is any text.
    const int32_t setting = GetClientSettings().block.SignBoardComment;
    if (setting == 2) return false;
    if (setting == 1 && FindPickedByKinds(0x3) != player->GetObjectIdSigned()) return false;
    return !player->GetSignBoardText().empty();
}

bool CCharaMngForCli::ShowsStallBoard(const CPlayer* player) const {
    return player != nullptr && !player->GetStallText().empty() && player->IsStallOpen();
}

// The panel of a board or comment: the frame and the text inside it.
void CCharaMngForCli::DrawPanel(const platform::Rect& r, const std::u16string& text, uint32_t colour) {
    CdxTexFont* font = vanta::GetTexFont(kPanelFontSlot);
    // The frame is drawn even when the font is missing; only the text is then left out.
    vanta::DrawPanelFrame(r.left, r.top, r.right, r.bottom, PanelFrames(), false, kFrameColour);
    if (font != nullptr) vanta::DrawPanelText(*font, r.left, r.top, r.right, r.bottom, text.c_str(), colour, false);
}

// Text wraps at 210 pixels. A missing font gives a size of 0 by 0, so the panel shrinks to its
// margins.
platform::Size CCharaMngForCli::PanelTextSize(const std::u16string& text) {
    CdxTexFont* font = vanta::GetTexFont(kPanelFontSlot);
    return font != nullptr ? font->GetWrappedSize(text.c_str(), kWrapWidth) : platform::Size{0, 0};
}

void CCharaMngForCli::DrawSignBoard(CPlayer* player) {
    if (player == nullptr || player->IsSeated()) return;
    const SettingsBlock& s = GetClientSettings().block;
    const bool hovered = GetHoverPick(0) == player;
    const bool hasSign = ShowsSignBoard(player);
    const bool hasStall = ShowsStallBoard(player);
    // A posting shot leaves out the boards its options keep private.
    const bool capture = IsPostingCapture();
    if (capture && hasSign && s.OptionValues[kOptionSnsSignBoards] == 0) return;
    if (capture && hasStall && s.OptionValues[kOptionSnsHideRoten] == 0) return;
    const bool signWanted = hasSign && (s.SignBoardComment == 0 || (s.SignBoardComment == 1 && hovered));
    const bool stallWanted = hasStall && (s.PlayerBazzer == 0 || (s.PlayerBazzer == 1 && hovered));
    if (!signWanted && !stallWanted) return;
    const bool signFirst = player->GetBoardToggle() == 1;
    // With toggle 1 the sign has priority, otherwise the stall, and a board that is not wanted
    // gives way to the other. A lone sign with toggle 0 still shows, because no stall is wanted.
    const bool showSign = signFirst ? signWanted : !stallWanted;
    // Leaving before the flip below means the toggle and its time stand still while a speech
    // balloon takes the place of the boards.
    if (BalloonShowing(player->GetObjectIdSigned())) return;
    const uint32_t now = platform::TimeGetTime();
    // The unsigned difference stays right when the millisecond timer wraps. The flip affects the
    // next draw, since the board for this one is already chosen.
    if (signWanted && stallWanted && now - player->GetBoardTimeStamp() > kBoardFlipMs) {
        player->SetBoardToggle(player->GetBoardToggle() == 1 ? 0 : 1);
        player->SetBoardTimeStamp(now);
    }
    const std::u16string text = (showSign ? player->GetSignBoardText() : player->GetStallText()).substr(0, kBoardChars);
    if (text.empty()) return;
    const platform::Size size = PanelTextSize(text);
    // The box is laid out around a text origin of 0, 0 with a margin of 8, then moved into place
    // on the screen.
    platform::Rect r{-8, -8, size.cx + 8, size.cy + 8};
    const Vector3 at = AnchorAt(*player, kBoardHeight);
    const int32_t dx = Nearest(at.x) - r.right / 2;
    // This puts the bottom of the box 16 pixels above the anchor. Text 20 high has a bottom of 28,
    // so the shift is the anchor minus 44 and the bottom lands at the anchor minus 16.
    const int32_t dy = Nearest(at.y) - (r.bottom + 16);
    r = platform::Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    // Stored before the box grows into the frame below, so its height is the text height plus 16.
    // AbyssNoticeLift reads that height, so a change here moves the notice as well.
    player->SetBoardRect(CPlayer::BoardRect{r.left - 8, r.top - 10, r.right + 8, r.bottom - 10});
    r = platform::Rect{r.left - 10, r.top - 16, r.right + 10, r.bottom + 16};
    const uint32_t colour = stallWanted && !showSign ? kStallColour : kCharaGaugesWhite;
    DrawPanel(r, text, colour);
    overheads_.push_back(DrawnOverhead{player->GetObjectIdSigned(),
                                       showSign ? OverheadKind::kSignBoard : OverheadKind::kStallBoard, r.left, r.top,
                                       r.right, r.bottom, 0, colour});
}

void CCharaMngForCli::DrawGolemShopComment(CGolem* golem) {
    if (golem == nullptr) return;
    if (IsPostingCapture() && GetClientSettings().block.OptionValues[kOptionSnsGolemShops] == 0) return;
    // With setting 1 the comment shows only while the pointer is on this golem.
    if (GetClientSettings().block.GolemShopComment == 1 && GetHoverPick(0) != golem) return;
    const std::u16string& text = golem->GetShopComment();
    if (text.empty()) return;
    const platform::Size size = PanelTextSize(text);
    // The anchor height follows the golem's scale, so at 1.5 it is 240 instead of 160.
    const Vector3 at = AnchorAt(*golem, kBoardHeight * golem->GetCurrentScale());
    const int32_t x = Nearest(at.x) - size.cx / 2;
    const int32_t y = Nearest(at.y) - size.cy - 16;
    // The frame adds 36 to the text width and 48 to its height: text of 100 by 20 gives a panel of
    // 136 by 68.
    const platform::Rect r{x - 10, y - 16, x + size.cx + 16 + 10, y + size.cy + 16 + 16};
    const uint32_t colour =
        golem->GetGolemKind() == 0 ? kStallColour : (golem->GetGolemKind() == 1 ? kGolemKind1Colour : kCharaGaugesWhite);
    DrawPanel(r, text, colour);
    overheads_.push_back(
        DrawnOverhead{golem->GetObjectIdSigned(), OverheadKind::kGolemComment, r.left, r.top, r.right, r.bottom, 0, colour});
}

// ---- the own player's abyss-matter notice ----

namespace {
constexpr size_t kNoticeChars = 256;
constexpr int32_t kNoticeLiftMax = 72;
constexpr int32_t kNoticeFrameStyle = 0;
}  // namespace

// The lift above the anchor: over a showing balloon, else over the boards
// the player shows.
int32_t CCharaMngForCli::AbyssNoticeLift(const CPlayer& player) const {
    const int32_t balloon = BalloonHeight(player.GetObjectIdSigned());
    // A balloon is checked first because DrawSignBoard draws no board while one is showing, so the
    // two never need adding up.
    if (balloon >= 0) return balloon + 16;
    const SettingsBlock& s = GetClientSettings().block;
    const bool hovered = GetHoverPick(0) == &player;
    // These conditions repeat the ones in DrawSignBoard and have to change together with them, or
    // the notice would make room for a board that is not drawn.
    const bool sign = ShowsSignBoard(&player) && (s.SignBoardComment == 0 || (s.SignBoardComment == 1 && hovered));
    const bool stall = ShowsStallBoard(&player) && (s.PlayerBazzer == 0 || (s.PlayerBazzer == 1 && hovered));
    if (!sign && !stall) return 0;
    const CPlayer::BoardRect& board = player.GetBoardRect();
    // Uses the rectangle DrawSignBoard last stored. For board text 20 high that is 36 + 32 = 68.
    return board.bottom - board.top + 32;
}

void CCharaMngForCli::DrawAbyssMatterNotice(CMyPlayerChara* me) {
    // An end time of 0 means there is no notice to show.
    if (me == nullptr || me->IsSeated() || abyssNoticeEnd_ == 0) return;
    // Until the end time (the timer's difference, right across its wrap).
    if (static_cast<int32_t>(abyssNoticeEnd_ - platform::TimeGetTime()) <= 0) return;
    std::u16string text = FillTextArguments(LookupTextF("%s", "GAME_ABYSSMATTER_GET"),
                                            {TextArgument::Number(abyssMatterGained_)});
    // The limit applies after the amount has been filled in, so it covers the finished text.
    if (text.size() > kNoticeChars) text.resize(kNoticeChars);
    const platform::Size size = PanelTextSize(text);
    platform::Rect r{-8, -8, size.cx + 8, size.cy + 8};
    const Vector3 at = AnchorAt(*me, kBoardHeight);
    const int32_t dx = Nearest(at.x) - r.right / 2;
    // The cap keeps a tall balloon from pushing the notice far up: a balloon of 40 lifts it by 56,
    // while one of 100 would give 116 and is held at 72.
    const int32_t dy = Nearest(at.y) - (std::min(AbyssNoticeLift(*me), kNoticeLiftMax) + r.bottom);
    r = platform::Rect{r.left + dx - 10, r.top + dy - 8, r.right + dx + 10, r.bottom + dy + 8};
    // The notice uses a frame style of its own, so it draws its frame and text here instead of
    // going through DrawPanel.
    const vanta::FrameImageSet* set = vanta::GetFrameImageSet(kNoticeFrameStyle);
    vanta::DrawPanelFrame(r.left, r.top, r.right, r.bottom, set != nullptr ? *set : vanta::GetDefaultWindowFrameSet(),
                          false, kFrameColour);
    if (CdxTexFont* font = vanta::GetTexFont(kPanelFontSlot))
        vanta::DrawPanelText(*font, r.left, r.top, r.right, r.bottom, text.c_str(), kCharaGaugesWhite, false);
    overheads_.push_back(DrawnOverhead{me->GetObjectIdSigned(), OverheadKind::kAbyssMatterNotice, r.left, r.top,
                                       r.right, r.bottom, 0, kCharaGaugesWhite});
}

// ---- abyss-team marks over pets ----

void CCharaMngForCli::DrawTeamMark(CClientBaseChara* pet, int32_t team) {
    constexpr int32_t kFirstTeamMark = 19;
    // Teams 0 to 3 map to sprites 19 to 22, so the range check also keeps the index on the team
    // marks.
    if (pet == nullptr || team < 0 || team > 3) return;
    const ImageRecord& mark = overheadSprites_[static_cast<size_t>(kFirstTeamMark + team)];
    const Vector3 at = AnchorAt(*pet, 60.0f);
    const int32_t w = mark.width;
    const int32_t h = mark.height;
    const int32_t x = Nearest(at.x) - w / 2;
    // The bottom edge of the mark ends up 14 pixels above the anchor, whatever the height of the
    // image.
    const int32_t y = Nearest(at.y) - (h + 14);
    DrawImageAt(mark, static_cast<float>(x), static_cast<float>(y), at.z, kCharaGaugesWhite, 0, false, false);
    overheads_.push_back(DrawnOverhead{pet->GetObjectIdSigned(), OverheadKind::kTeamMark, x, y, x + w, y + h,
                                       kFirstTeamMark + team, kCharaGaugesWhite});
}
