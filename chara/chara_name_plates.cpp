// What floats above the field's characters in the 2D pass: each character's
// name plate (name, group line and title in the texture fonts, coloured by
// its relation to the own player), walked kind by kind.
#include <algorithm>

#include "services/desktop_view.h"
#include "engine3d/ui_pass_states.h"
#include "services/ingame_utils.h"
#include "game/player_actions.h"
#include "field/ingame_view.h"
#include "services/settings/client_settings.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_relations.h"
#include "chara/chara_world.h"
#include "chara/my_player.h"
#include "data/guide_farm_tables.h"
#include "field/castle_lists.h"
#include "engine3d/draw_list.h"
#include "game/member_manager.h"
#include "media/sns_manager.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_command_list.h"

namespace {

constexpr uint32_t kRingNameColour = 0xFF63FF63;
constexpr uint32_t kTitleColour = 0xFFFF99FF;
constexpr uint32_t kPlateTextFlags = 8;
constexpr int32_t kPlateFontSlot = 1;
constexpr size_t kPlateTextMax = 255;
// How far above its head a character's plate hangs, and above the feet a
// furniture's name.
constexpr float kPlateLift = 60.0f;

constexpr int32_t kAbyssMapKind = 17;

// On the abyss maps a combat NPC's bar takes its fill from how much of its
// hit points are left: above three quarters 4, above a half 2, above a
// quarter 1, else 0.
int32_t AbyssCombatNpcFill(int64_t current, int64_t maximum) {
    // Guards the division and gives an unknown maximum the lowest fill. The comparisons are
    // strict, so exactly 75 of 100 gives 2, not 4.
    if (maximum <= 0) return 0;
    const double f = static_cast<double>(current) / static_cast<double>(maximum);
    return f > 0.75 ? 4 : f > 0.5 ? 2 : f > 0.25 ? 1 : 0;
}
// The overhead pass resets the device states after this many characters,
// so that state drift in its long 2D batches stays bounded.
constexpr int32_t kOverheadStateResetCount = 100;

// The place of the character in the abyss-team list, or -1.
int32_t AbyssTeamIndexOf(int32_t charaId) {
    int32_t index = 0;
    for (const MemberEntry& entry : CAbyssTeamMng::GetInstance().Entries()) {
        if (entry.charaId == charaId) return index;
        ++index;
    }
    return -1;
}

}  // namespace

Vector3 CCharaMngForCli::OverheadScreenPos(const CCharacter& chara, float lift) {
    // Client characters are anchored by their own head height. Others get a fixed height of 160
    // plus the lift, which is 220 for a plate.
    const auto* client = dynamic_cast<const CClientBaseChara*>(&chara);
    return client != nullptr ? client->GetOverheadScreenPos(client->GetHeadHeight(lift)) : AnchorAt(chara, 160.0f + lift);
}

bool CCharaMngForCli::IsPlateShown(const CClientBaseChara& chara) const {
    return chara.IsLive() && chara.IsDrawReady() && !chara.IsHiddenByState();
}

// The plate's texts: the name unless the posting shot keeps it private,
// the group line by GrpName and the title by CharaTitle.
CCharaMngForCli::PlateTexts CCharaMngForCli::NamePlateTexts(const CClientBaseChara& chara) const {
    PlateTexts texts;
    const SettingsBlock& settings = GetClientSettings().block;
    const bool player = IsPlayerKindFlags(GetObjectKindFlags(chara.GetObjectIdSigned()));
    const bool self = &chara == myPlayer_;
    const bool capture = IsPostingCapture();
    // NameType 0 shows texts for everyone and 1 only for the character under the pointer's pick.
    // Otherwise all three texts stay empty, yet DrawNamePlate still draws the marks and records
    // the plate.
    if (!(settings.NameType == 0 || (settings.NameType == 1 && GetHoverPick(0) == &chara))) return texts;
    // The own player and the others have separate options, and they matter only for player kinds
    // during a posting capture, where 0 withholds the name.
    const int32_t nameOption = settings.OptionValues[self ? kOptionSnsHideMy : kOptionSnsOthersNames];
    if (!(player && capture && nameOption == 0)) texts.name = chara.GetName().substr(0, kPlateTextMax);
    const int32_t titleSetting = settings.OptionValues[kOptionCharaTitle];
    // Setting 0 shows titles for everybody, 2 only for the own player, and other values for
    // nobody.
    const bool title = titleSetting == 0 || (player && titleSetting == 2 && self);
    const auto* asPlayer = dynamic_cast<const CPlayer*>(&chara);
    if (title && player && asPlayer != nullptr) {
        texts.title = asPlayer->GetTitleText().substr(0, kPlateTextMax);
    } else if (title && (player || dynamic_cast<const CNPC*>(&chara) != nullptr)) {
        texts.title = chara.GetSubText().substr(0, kPlateTextMax);
    }
    if (asPlayer == nullptr || !player) return texts;
    // During a capture the group line is left out for other players, and for the own player too
    // unless its option is on.
    if (capture && !(self && settings.OptionValues[kOptionSnsGroupName] != 0)) return texts;
    // GrpName 0 gives the party name in the default colour and 1 the ring name in its own colour.
    // Any other value leaves the line empty.
    if (settings.GrpName == 0) {
        texts.group = asPlayer->GetPartyName().substr(0, kPlateTextMax);
    } else if (settings.GrpName == 1) {
        texts.group = asPlayer->GetRingName().substr(0, kPlateTextMax);
        texts.groupColour = kRingNameColour;
    }
    return texts;
}

void CCharaMngForCli::DrawNamePlate(CClientBaseChara* chara, uint32_t colour) {
    if (ScreenshotMode != 0) {
        // Clears the tip rectangle so that none from an earlier frame stays behind while plates
        // are not drawn.
        SetPlateTipRect(platform::Rect{-1, -1, 0, 0});
        return;
    }
    if (chara == nullptr) return;
    CdxTexFont* font = vanta::GetTexFont(kPlateFontSlot);
    if (font == nullptr) return;
    const PlateTexts texts = NamePlateTexts(*chara);
    const Vector3 at = OverheadScreenPos(*chara, kPlateLift);
    if (at.z < 0.0f || at.z > 1.0f) return;  // behind the camera or past the far plane
    const auto widthOf = [font](const std::u16string& text) {
        return text.empty() ? 0.0f : static_cast<float>(font->GetTextExtent(text.c_str()).cx);
    };
    const platform::Size nameExtent = texts.name.empty() ? platform::Size{} : font->GetTextExtent(texts.name.c_str());
    const auto width = static_cast<float>(nameExtent.cx);
    // Only the name is centred; group and title start at its left edge. A name 80 wide at x 400
    // starts at 360, and without a name they start at 400 itself.
    const float left = at.x - width / 2;
    if (!texts.name.empty()) font->DrawText(left, at.y, 0, colour, texts.name.c_str(), kPlateTextFlags);
    if (!texts.group.empty())
        font->DrawText(left, at.y - 16, 0, texts.groupColour, texts.group.c_str(), kPlateTextFlags);
    if (!texts.title.empty()) {
        // The title takes the group line's place when there is none. With the name at y 300 the
        // group sits at 284 and the title at 268, or at 284 without a group.
        const float y = texts.group.empty() ? at.y - 16 : at.y - 32;
        font->DrawText(left, y, 0, kTitleColour, texts.title.c_str(), kPlateTextFlags);
    }
    // The marks' line, level with the name's bottom.
    const auto nameHeight = static_cast<float>(nameExtent.cy);
    const float markY = at.y - (24.0f - nameHeight);
    DrawPlateMarksLeft(*chara, left, markY);
    plateNameRight_ = left + width;
    // The right marks start after the wider of name and group: with widths 80 and 120 they begin
    // at left + 120. The title's width is not counted.
    DrawPlateMarksRight(*chara, left + std::max(width, widthOf(texts.group)), markY + 6);
    // The plate is recorded even when its name is empty, and the last field tells the two cases
    // apart.
    plates_.push_back(DrawnPlate{chara->GetObjectIdSigned(), colour, left, at.y, !texts.name.empty()});
}

void CCharaMngForCli::DrawFurnitureName(CFurniture* furniture, uint32_t colour) {
    if (furniture == nullptr || ScreenshotMode != 0) return;
    const SettingsBlock& settings = GetClientSettings().block;
    if (IsPostingCapture() && settings.OptionValues[kOptionSnsHideRoten] == 0) return;
    if (!(settings.NameType == 0 || (settings.NameType == 1 && GetHoverPick(0) == furniture))) return;
    // The name of the expansion fitted to the piece (the first one listed).
    const std::optional<CastleExpansionEntry> entry =
        CastleExpansionList::Instance().CopyEntry(furniture->GetObjectIdSigned());
    // The count is tested before expansionIds[0] is read, so a piece without expansions shows no
    // name.
    if (!entry || entry->expansionCount <= 0) return;
    const ExpansionRecord* row = CExpansionContainer::Instance().Find(entry->expansionIds[0]);
    CdxTexFont* font = vanta::GetTexFont(kPlateFontSlot);
    if (row == nullptr || row->name.empty() || font == nullptr) return;
    const Vector3 at = AnchorAt(*furniture, kPlateLift);
    if (at.z < 0.0f || at.z > 1.0f) return;
    const std::u16string name = row->name.substr(0, kPlateTextMax);
    const platform::Size size = font->GetTextExtent(name.c_str());
    const float left = at.x - static_cast<float>(size.cx) / 2;
    font->DrawText(left, at.y, 0, colour, name.c_str(), kPlateTextFlags);
    // The recorded rectangle uses whole pixels, cut from the drawing position, and takes its size
    // from the measured text.
    const auto x = static_cast<int32_t>(left);
    const auto y = static_cast<int32_t>(at.y);
    overheads_.push_back(DrawnOverhead{furniture->GetObjectIdSigned(), OverheadKind::kFurnitureName, x, y,
                                       x + size.cx, y + size.cy, 0, colour});
}

void CCharaMngForCli::DrawOwnerDisplays() {
    const SettingsBlock& s = GetClientSettings().block;
    // Reads myPlayer_ without a null test, so the caller must have made one, as
    // DrawOverheadDisplays does. In the settings below, 0 means that the bar is drawn.
    if (!myPlayer_->IsDrawReady() || (hiddenKindMask_ & 0x1) != 0 || partnerProtectStage_) return;
    if (s.MyEpBar == 0) DrawEpBar(myPlayer_);
    if (s.MySpBar == 0) DrawSpBar(myPlayer_);
    if (s.MyMPBar == 0) DrawMpBar(myPlayer_);
    if (s.MyHPBar == 0) DrawHpBar(myPlayer_, 0);
}

void CCharaMngForCli::DrawOtherPlayerDisplays(CPlayer& player) {
    const SettingsBlock& s = GetClientSettings().block;
    const bool party = (GetObjectKindFlags(player.GetObjectIdSigned()) & kRelParty) != 0;
    // Type 0 draws the bar for every player passed in, 2 only for party members, and other values
    // for none.
    if (s.HPBarType == 0 || (s.HPBarType == 2 && party)) DrawHpBar(&player, 0);
    DrawNamePlate(&player, GetNameColor(player.GetObjectIdSigned()));
    // The gauge timer restarts whenever the player is not in state 3, so the next gauge begins
    // afresh. In state 3 with a flag other than 1 the gauge is neither drawn nor reset.
    if (player.GetActionState() != 3) {
        player.ResetGaugeTimer();
    } else if (player.GetMotionParamFlag() == 1) {
        DrawActionGauge(&player);
        DrawChargeMarks(&player);
    }
    DrawSignBoard(&player);
}

void CCharaMngForCli::ResetOverheadStates() {
    vanta::UiCommandList& commands = vanta::GetUiCommandList();
    const bool recording = commands.Depth() > 0;
    // An open recording is ended before the states change and begun again afterwards, so the reset
    // falls between two recordings. If none was open, none is left open.
    if (recording) commands.End();
    UnbindAllTextures();
    SetDefaultRenderStates();
    if (recording) commands.Begin();
}

void CCharaMngForCli::DrawOverheadDisplays() {
    // Both lists are rebuilt on each call and emptied before the early return, so no entry from an
    // earlier frame outlives a pass that draws nothing.
    plates_.clear();
    overheads_.clear();
    if (ScreenshotMode != 0) SetPlateTipRect(platform::Rect{-1, -1, 0, 0});
    if (myPlayer_ == nullptr || ScreenshotMode != 0) return;
    const SettingsBlock& s = GetClientSettings().block;
    const bool capture = IsPostingCapture();
    // Each bit silences one kind here: 0x1 the own player, 0x2 the own pet, 0x4 other players, 0x8
    // their pets, 0x10 monsters, 0x20 NPCs, 0x40 golems and 0x200 combat NPCs. A mask of 0x24
    // therefore drops other players and NPCs. Furniture has no bit.
    const uint32_t hidden = hiddenKindMask_;
    const bool stage = partnerProtectStage_;
    const bool abyssMap = GetCharaWorld().GetMapKind() == kAbyssMapKind;
    // Takes the result of a dynamic_cast, so an entry of an unexpected type arrives as null and is
    // skipped.
    const auto shown = [](const CClientBaseChara* chara) {
        return chara != nullptr && chara->IsLive() && chara->GetShownState() && chara->IsDrawReady();
    };
    const auto plate = [this](CClientBaseChara* chara) { DrawNamePlate(chara, GetNameColor(chara->GetObjectIdSigned())); };
    int32_t drawn = 0;
    // One counter runs across all the kinds, and entries skipped before the call do not count.
    // With 250 counted characters the states are reset after the 100th and the 200th.
    const auto counted = [this, &drawn] {
        if (++drawn < kOverheadStateResetCount) return;
        drawn = 0;
        ResetOverheadStates();
    };
    DrawOwnerDisplays();
    for (auto& [id, chara] : Map(kPlayers)) {
        auto* player = dynamic_cast<CPlayer*>(chara.get());
        if (!shown(player) || stage) continue;
        if (player == myPlayer_) {
            if ((hidden & 0x1) != 0) continue;
            // Being seated on a character removes only the own name plate; gauges, sign board and
            // notice are still handled.
            if (!player->IsSeatedOnCharacter()) plate(player);
            if ((player->GetStatusWord(1) & 0x1000) != 0) DrawCastGauge(myPlayer_);
            const int32_t state = player->GetActionState();
            const int32_t use = player->GetItemUseState();
            // Either the action state or the item use state, at 3 or 4, keeps the gauge running.
            // The timer is reset only when neither is.
            if (state == 3 || state == 4 || use == 3 || use == 4) {
                DrawActionGauge(player);
                if (player->GetMotionParamFlag() != 0) DrawChargeMarks(player);
            } else {
                player->ResetGaugeTimer();
            }
            DrawSignBoard(player);
            DrawAbyssMatterNotice(myPlayer_);
            counted();
            continue;
        }
        if ((hidden & 0x4) != 0) continue;
        if (!player->IsHiddenByState() && !player->IsSeatedOnCharacter()) DrawOtherPlayerDisplays(*player);
        counted();
    }
    if ((hidden & 0x20) == 0 && !stage)
        for (auto& [id, chara] : Map(kNpcs)) {
            auto* npc = dynamic_cast<CNPC*>(chara.get());
            if (!shown(npc) || npc->GetNotSelectable() == 1) continue;
            plate(npc);
            counted();
        }
    if ((hidden & 0x10) == 0 && !stage)
        for (auto& [id, chara] : Map(kMonsters)) {
            auto* monster = dynamic_cast<CMonster*>(chara.get());
            if (!shown(monster)) continue;
            plate(monster);
            // Type 0 gives every monster a bar and 2 only the marked target, in both cases unless
            // the monster itself has none.
            const bool bar = s.MobHPBarType == 0 || (s.MobHPBarType == 2 && id == GetMarkedTargetId());
            if (bar && !monster->HasNoHpBar()) DrawHpBar(monster, 0);
            counted();
        }
    for (auto& [id, chara] : Map(kPets)) {
        auto* pet = dynamic_cast<CPet*>(chara.get());
        if (!shown(pet) || pet->IsHiddenByState()) continue;
        // Drawn before the hidden bits are looked at, so they do not affect the team mark. An
        // owner outside the list is passed on as -1.
        if (abyssMap) DrawTeamMark(pet, AbyssTeamIndexOf(pet->GetOwnerCharaId()));
        const bool ownPet = pet->GetOwnerId() == myPlayerId_;
        // The partner protect stage hides other players' pets but not the own one, which depends
        // on its hidden bit alone.
        if ((ownPet && (hidden & 0x2) == 0) || (!ownPet && (hidden & 0x8) == 0 && !stage)) {
            if (!capture || s.OptionValues[kOptionSnsPetPlates] != 0) plate(pet);
            if (s.HPBarType == 0) DrawHpBar(pet, 0);
        }
        counted();
    }
    if ((hidden & 0x40) == 0 && !stage)
        for (auto& [id, chara] : Map(kGolems)) {
            auto* golem = dynamic_cast<CGolem*>(chara.get());
            if (!shown(golem)) continue;
            // During a capture golem plates follow the option for other players' names. The shop
            // comment has its own setting, where 2 turns it off.
            if (!capture || s.OptionValues[kOptionSnsOthersNames] != 0) plate(golem);
            if (s.GolemShopComment != 2) DrawGolemShopComment(golem);
            counted();
        }
    for (auto& [id, chara] : Map(kFurniture)) {
        auto* furniture = dynamic_cast<CFurniture*>(chara.get());
        // Pieces that are not placed or have no item id are passed over before any name lookup.
        if (!shown(furniture) || furniture->GetValues().placed == 0 || furniture->GetValues().itemId == 0) continue;
        DrawFurnitureName(furniture, GetNameColor(id));
        counted();
    }
    if ((hidden & 0x200) == 0 && !stage)
        for (auto& [id, chara] : Map(kCombatNpcs)) {
            auto* npc = dynamic_cast<CCombatNPC*>(chara.get());
            if (!shown(npc)) continue;
            plate(npc);
            // On abyss maps the bar ignores the bar settings and shows the stepped fill, so 60 of
            // 100 hit points pass 2. The continue keeps the ordinary rules from drawing a second
            // bar.
            if (abyssMap) {
                if (!npc->HasNoHpBar()) DrawHpBar(npc, AbyssCombatNpcFill(npc->GetHitPoints(), npc->GetMaxHitPoints()));
                counted();
                continue;
            }
            const bool target = id == GetMarkedTargetId();
            // Elsewhere HPBarType must be 0 as well. With MobHPBarType 0, an NPC of side 0 gets a
            // bar only while it is the marked target; with 2, the side no longer matters.
            const bool bar = s.HPBarType == 0 && ((s.MobHPBarType == 0 && (npc->GetSide() != 0 || target)) ||
                                                  (s.MobHPBarType == 2 && target));
            if (bar && !npc->HasNoHpBar()) DrawHpBar(npc, 0);
            counted();
        }
}

// The character pass's share of the 2D pass 10: the plates' texts are
// recorded in the interface's command list and written into the 2D draw
// list, which is opened here unless the frame has it open already.
void DrawNamePlates() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return;
    dxDrawList2D& list2d = GetDrawList2D();
    // True only if this call opened the list, so a list opened by the frame, or one that failed to
    // open, is not ended here.
    const bool opened = !list2d.Recording() && list2d.Begin();
    vanta::UiCommandList& commands = vanta::GetUiCommandList();
    commands.Begin();
    manager->DrawOverheadDisplays();
    // The command list ends first, while the 2D list is still open to take its texts.
    commands.End();
    if (opened) list2d.End();
}
