// The small marks beside a name plate: the knight-order or camp mark, the
// ring emblem and the open-stall mark to the left of the name; the PvP
// level, battle, guest, blocked-name, rank, status, partner and level-sync
// marks to its right.
#include "services/local_switches.h"
#include "services/desktop_view.h"
#include "services/settings/client_settings.h"
#include "game/member_lists.h"
#include "services/util/shared_helpers.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_relations.h"
#include "chara/my_player.h"
#include "chara/partner_tables.h"
#include "core/text/text_table.h"
#include "engine3d/image_draw.h"
#include "game/member_manager.h"
#include "media/sns_manager.h"

namespace {

constexpr int32_t kStallMark = 7;
// Four sprites in a row, one for each group bit: 8 to 11 here, and 12 to 15 for the war mode
// below.
constexpr int32_t kKnightMarks = 8;
constexpr int32_t kKnightWarMarks = 12;
constexpr int32_t kGuestMark = 16;
// The first of two sprites: 17 for camp bit 0x1, and 18 when only bit 0x2 is set.
constexpr int32_t kCampMarks = 17;
constexpr int32_t kPvpFar = 23, kPvpLower = 24, kPvpNear = 25, kPvpHigher = 26;
constexpr int32_t kBattleModeMark = 31;
constexpr int32_t kBattleStateMark = 32;
constexpr int32_t kBlockedNameMark = 33;
constexpr int32_t kRankMark1 = 39, kRankMark2 = 40;
constexpr int32_t kStatusMark = 41;
constexpr int32_t kPartnerMark = 42;
constexpr int32_t kLevelSyncMark = 43;
constexpr uint32_t kEmblemHidesStall = 0x1;
constexpr uint32_t kEmblemOwnRingOnly = 0x2;
constexpr uint32_t kEmblemNone = 0x8;
constexpr int32_t kEmblemStep = 26;
constexpr int32_t kPvpRankingField = 2;
constexpr uint32_t kCharaPlateMarksWhite = 0xFFFFFFFFu;

int32_t SnsOption(int index) { return GetClientSettings().block.OptionValues[index]; }

// The Emblem setting: bit 0x2 keeps the emblems of the own ring list's
// members only, and with bit 0x8 as well none at all.
bool EmblemAllowed(const CPlayer& player, bool self) {
    // Bit 0x8 counts only together with 0x2; alone it hides nothing. With both set even the own
    // emblem goes, while with 0x2 alone the own player is let through without a list lookup.
    const auto emblem = static_cast<uint32_t>(GetClientSettings().block.Emblem);
    if ((emblem & kEmblemOwnRingOnly) == 0) return true;
    if ((emblem & kEmblemNone) != 0) return false;
    return self || CRingMng::GetInstance().Contains(player.GetCharaId());
}

// The partner mark's value: the own partner record is in use.
bool HasPartnerValue() { return GetCurrentPartner().Active(); }

}  // namespace

// The PvP level mark of a player of level k against the own level o.
int32_t PvpLevelMark(int32_t k, int32_t o) {
    // Up to level 4 the mark is the far one whatever the own level. Otherwise, at own level 50,
    // levels 45 to 55 are near, 40 to 44 lower, 56 to 60 higher, and the rest far.
    if (k <= 4) return kPvpFar;
    const int32_t d = k - o;
    if (d == 0) return kPvpNear;
    const int32_t far = d < 0 ? -d : d;
    if (far <= 5) return kPvpNear;
    if (far <= 10) return d < 0 ? kPvpLower : kPvpHigher;
    return kPvpFar;
}

// Draws the sprite and records it in overheads_ with the character's id and its box on the screen.
// The box starts at the position cut to whole pixels, so x = 10.8 is recorded as 10.
void CCharaMngForCli::DrawPlateMark(const CClientBaseChara& chara, int32_t sprite, float x, float y) {
    const ImageRecord& image = overheadSprites_[static_cast<size_t>(sprite)];
    DrawImageAt(image, x, y, 0.0f, kCharaPlateMarksWhite, 0, false, false);
    const auto left = static_cast<int32_t>(x);
    const auto top = static_cast<int32_t>(y);
    overheads_.push_back(DrawnOverhead{chara.GetObjectIdSigned(), OverheadKind::kPlateMark, left, top,
                                       left + image.width, top + image.height, sprite, kCharaPlateMarksWhite});
}

float CCharaMngForCli::DrawLeftMark(const CClientBaseChara& chara, int32_t sprite, float x, float y) {
    // The position passed in is the right-hand limit: the mark goes its own width plus 2 pixels to
    // the left, and its left edge is returned for the next one. A sprite 24 wide at x = 100 is
    // drawn at 74.
    x -= static_cast<float>(overheadSprites_[static_cast<size_t>(sprite)].width + 2);
    DrawPlateMark(chara, sprite, x, y);
    return x;
}

// True only when the emblem was drawn, so the caller gives up space for it only then. The record
// carries the ring id where the other marks carry a sprite number.
bool CCharaMngForCli::DrawRingEmblem(const CPlayer& player, float x, float y) {
    const RingEmblemEntry* entry = GetRingEmblem(player.GetRingId());
    if (entry == nullptr || entry->texture.GetTexture() == nullptr) return false;
    const auto width = static_cast<int32_t>(entry->texture.width);
    const auto height = static_cast<int32_t>(entry->texture.height);
    DrawTextureAt(entry->texture.GetTexture(), width, height, x, y, platform::Rect{0, 0, width, height}, 0.0f, name_colour::kWhite,
                  0.0f, false, false);
    const auto left = static_cast<int32_t>(x);
    const auto top = static_cast<int32_t>(y);
    overheads_.push_back(DrawnOverhead{player.GetObjectIdSigned(), OverheadKind::kRingEmblem, left, top, left + width,
                                       top + height, player.GetRingId(), name_colour::kWhite});
    return true;
}

void CCharaMngForCli::DrawPlateMarksLeft(const CClientBaseChara& chara, float x, float y) {
    const uint32_t kind = GetObjectKindFlags(chara.GetObjectIdSigned());
    // Only the low four bits choose a mark, which keeps the sprite inside its set of four.
    const uint32_t knights = chara.GetBaseInfo().knightWarGroup & 0xF;
    const uint8_t camp = chara.GetBattleInfo().campValue;
    if (knights != 0) {
        // The lowest set bit wins, and the loop ends because at least one bit is set. A value of
        // 0x6 gives bit 1, so sprite 9, or 13 in war mode.
        int32_t bit = 0;
        while ((knights & (1u << bit)) == 0) ++bit;
        x = DrawLeftMark(chara, (CharaModes().knightWarMode ? kKnightWarMarks : kKnightMarks) + bit, x, y);
    } else if ((camp & 0x3) != 0) {
        // Reached only without a knight mark. If both camp bits are set, 0x1 decides.
        x = DrawLeftMark(chara, kCampMarks + ((camp & 0x1) != 0 ? 0 : 1), x, y);
    }
    const auto* player = dynamic_cast<const CPlayer*>(&chara);
    // Other kinds of character stop here, with at most the knight or camp mark.
    if (player == nullptr || !IsPlayerKindFlags(kind)) return;
    const bool self = &chara == myPlayer_;
    // During a posting capture only the own player gets further, and only while this option is not
    // 0.
    if (IsPostingCapture() && !(SnsOption(kOptionSnsHideRing) != 0 && self)) return;
    // The position moves only if the emblem was drawn; otherwise the stall mark takes its place
    // next to the name.
    if (player->GetRingId() != 0 && EmblemAllowed(*player, self) && DrawRingEmblem(*player, x - kEmblemStep, y))
        x -= kEmblemStep;
    if (player->IsStallOpen() && (GetClientSettings().block.Emblem & kEmblemHidesStall) == 0)
        DrawLeftMark(chara, kStallMark, x, y);
}

void CCharaMngForCli::DrawPlateMarksRight(const CClientBaseChara& chara, float x, float y) {
    const auto* player = dynamic_cast<const CPlayer*>(&chara);
    const bool self = &chara == myPlayer_;
    // Draws a mark and moves x on by 26, 2 before it and 24 after, whatever the sprite's width:
    // from x = 100 the mark stands at 102 and x ends at 128. Both x and y are captured by
    // reference, so the later changes to y shift the marks that follow. The returned box uses the
    // sprite's real size.
    const auto next = [&](int32_t sprite) {
        x += 2;
        const float markY = y - 9;
        DrawPlateMark(chara, sprite, x, markY);
        x += 24;
        return platform::Rect{static_cast<int32_t>(x - 24), static_cast<int32_t>(markY),
                              static_cast<int32_t>(x - 24) + overheadSprites_[static_cast<size_t>(sprite)].width,
                              static_cast<int32_t>(markY) + overheadSprites_[static_cast<size_t>(sprite)].height};
    };
    // The level mark is for other players in this field mode, and an empty bonus text turns it
    // off. It is drawn before y is lowered and takes 16 pixels.
    if (player != nullptr && !self && myPlayer_ != nullptr && CharaModes().fieldModeValue == kPvpRankingField &&
        !LookupTextF("%s", "GAME_PVPRANKING_PVPBONUS").empty()) {
        x += 2;
        DrawPlateMark(chara, PvpLevelMark(player->GetPvpLevel(), myPlayer_->GetBaseInfo().level), x, y);
        x += 14;
    }
    y += 3;
    if (player != nullptr) {
        // The battle stance goes before the status bit, so at most one of the two marks is drawn.
        const bool battleMode = chara.GetBattleInfo().battleStance != 0;
        if (battleMode || (chara.GetStatusWord(6) & 0x100) != 0) {
            x += 2;
            DrawPlateMark(chara, battleMode ? kBattleModeMark : kBattleStateMark, x, y - 5);
            x += 20;
        }
        if (GetLocalSystemSwitches().guestId && chara.GetBattleInfo().guestFlag != 0) {
            const platform::Rect mark = next(kGuestMark);
            // The tip belongs to the own guest mark, so other guests' marks leave its rectangle
            // alone.
            if (self) SetPlateTipRect(mark);
        }
        if (IsBlockedName(player->GetName().c_str())) next(kBlockedNameMark);
        // Rank 1 has its own sprite, every higher value shares the second, and below 1 there is
        // none.
        if (player->GetPlateRankValue() >= 1) next(player->GetPlateRankValue() == 1 ? kRankMark1 : kRankMark2);
    }
    if ((chara.GetStatusWord(8) & 0x400000) != 0) next(kStatusMark);
    // If self is true, myPlayer_ is the address of chara and so cannot be null.
    if (self && myPlayer_->IsRiding() && HasPartnerValue()) next(kPartnerMark);
    const bool capture = IsPostingCapture();
    // The type test must come first, since the static_cast is valid only for a pet.
    const bool ownPet = dynamic_cast<const CPet*>(&chara) != nullptr &&
                        static_cast<const CPet&>(chara).GetOwnerId() == myPlayerId_ && myPlayer_ != nullptr;
    if (!capture && ownPet) {
        // The own pet's marks start again at the right end of the name and 6 pixels lower,
        // dropping the advance made so far. The level-sync mark below follows from this position
        // too.
        x = plateNameRight_;
        y += 6;
        if (HasPartnerValue()) next(kPartnerMark);
    }
    // The same capture rule as on the left side: only the own player with the option set goes on,
    // so a pet's level-sync mark is left out of a capture.
    if (capture && !(self && SnsOption(kOptionSnsHideRing) != 0)) return;
    if ((self && levelSyncId_ > 0) || (ownPet && petLevelSync_ > 0)) next(kLevelSyncMark);
}

// Keeps the manager's copy and the rectangle given to the guest id tip the same.
void CCharaMngForCli::SetPlateTipRect(const platform::Rect& rect) {
    plateTipRect_ = rect;
    SetGuestIdTipRect(rect);
}
