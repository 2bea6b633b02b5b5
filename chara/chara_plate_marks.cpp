// The small marks beside a name plate: the knight-order and open-stall
// marks to the left of the name, the PvP level, battle, rank, status and
// level-sync marks to its right.
#include "app/settings/client_settings.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_relations.h"
#include "chara/my_player.h"
#include "core/text/text_table.h"
#include "engine3d/image_draw.h"

namespace {

constexpr int32_t kStallMark = 7;
constexpr int32_t kKnightMarks = 8;
constexpr int32_t kPvpFar = 23, kPvpLower = 24, kPvpNear = 25, kPvpHigher = 26;
constexpr int32_t kBattleStateMark = 32;
constexpr int32_t kRankMark1 = 39, kRankMark2 = 40;
constexpr int32_t kStatusMark = 41;
constexpr int32_t kLevelSyncMark = 43;
constexpr uint32_t kEmblemHidesStall = 0x1;
constexpr int32_t kPvpRankingField = 2;
constexpr uint32_t kCharaPlateMarksWhite = 0xFFFFFFFFu;

}  // namespace

// The PvP level mark of a player of level k against the own level o.
int32_t PvpLevelMark(int32_t k, int32_t o) {
    if (k <= 4) return kPvpFar;
    const int32_t d = k - o;
    if (d == 0) return kPvpNear;
    const int32_t far = d < 0 ? -d : d;
    if (far <= 5) return kPvpNear;
    if (far <= 10) return d < 0 ? kPvpLower : kPvpHigher;
    return kPvpFar;
}

void CCharaMngForCli::DrawPlateMark(const CClientBaseChara& chara, int32_t sprite, float x, float y) {
    const ImageRecord& image = overheadSprites_[static_cast<size_t>(sprite)];
    DrawImageAt(image, x, y, 0.0f, kCharaPlateMarksWhite, 0, false, false);
    const auto left = static_cast<int32_t>(x);
    const auto top = static_cast<int32_t>(y);
    overheads_.push_back(DrawnOverhead{chara.GetObjectIdSigned(), OverheadKind::kPlateMark, left, top,
                                       left + image.width, top + image.height, sprite, kCharaPlateMarksWhite});
}

void CCharaMngForCli::DrawPlateMarksLeft(const CClientBaseChara& chara, float x, float y) {
    const uint32_t kind = GetObjectKindFlags(chara.GetObjectIdSigned());
    const uint32_t knights = chara.GetBaseInfo().knightWarGroup & 0xF;
    if (knights != 0) {
        int32_t bit = 0;
        while ((knights & (1u << bit)) == 0) ++bit;
        const int32_t sprite = kKnightMarks + bit;
        x -= static_cast<float>(overheadSprites_[static_cast<size_t>(sprite)].width + 2);
        DrawPlateMark(chara, sprite, x, y);
    } else if (!IsPlayerKindFlags(kind)) {
        return;
    }
    const auto* player = dynamic_cast<const CPlayer*>(&chara);
    if (player == nullptr || !IsPlayerKindFlags(kind)) return;
    if (player->IsStallOpen() && (GetClientSettings().block.Emblem & kEmblemHidesStall) == 0) {
        x -= static_cast<float>(overheadSprites_[kStallMark].width + 2);
        DrawPlateMark(chara, kStallMark, x, y);
    }
}

void CCharaMngForCli::DrawPlateMarksRight(const CClientBaseChara& chara, float x, float y) {
    const auto* player = dynamic_cast<const CPlayer*>(&chara);
    const bool self = &chara == myPlayer_;
    const auto next = [&](int32_t sprite) {
        x += 2;
        DrawPlateMark(chara, sprite, x, y - 9);
        x += 24;
    };
    if (player != nullptr && !self && myPlayer_ != nullptr && CharaModes().fieldModeValue == kPvpRankingField &&
        !LookupTextF("%s", "GAME_PVPRANKING_PVPBONUS").empty()) {
        x += 2;
        DrawPlateMark(chara, PvpLevelMark(player->GetPvpLevel(), myPlayer_->GetBaseInfo().level), x, y);
        x += 14;
    }
    y += 3;
    if (player != nullptr && (chara.GetStatusWord(6) & 0x100) != 0) {
        x += 2;
        DrawPlateMark(chara, kBattleStateMark, x, y - 5);
        x += 20;
    }
    if (player != nullptr && player->GetPlateRankValue() >= 1)
        next(player->GetPlateRankValue() == 1 ? kRankMark1 : kRankMark2);
    if ((chara.GetStatusWord(8) & 0x400000) != 0) next(kStatusMark);
    if (self && levelSyncId_ > 0) next(kLevelSyncMark);
}
