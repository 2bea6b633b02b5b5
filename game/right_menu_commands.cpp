#include "game/right_menu_commands.h"

#include "app/ingame_utils.h"
#include "app/log/log_lines.h"
#include "app/window_registry.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/player.h"
#include "core/text/text_table.h"
#include "field/map_services.h"
#include "game/furniture_placement.h"
#include "game/member_manager.h"
#include "game/player_actions.h"
#include "game/right_menus.h"
#include "game/targeted_actions.h"
#include "platform/window/window_system.h"
#include "session/game_send.h"
#include "protocol/lobby_social.h"

namespace {

MenuCommandHooks g_hooks;

void LogKey(const char* key) { AddLogMessage(-1, LookupTextF("%s", key).c_str()); }

CMyPlayerChara* Own() {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    return m != nullptr ? m->GetMyPlayerChara() : nullptr;
}
CCharacter* Target(int32_t id) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    return m != nullptr ? m->FindChara(id) : nullptr;
}
CPlayer* PlayerTarget(int32_t id) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    return m != nullptr ? m->FindPlayer(id) : nullptr;
}

// Possession places: a linked place is released by its link (6052), a free
// one by the place itself (6015).
void ReleasePlace(int32_t place) {
    const CMyPlayerChara* me = Own();
    if (me != nullptr && me->GetLinkId(place) > 0)
        SendTranceSet(place);
    else
        SendTransRelease(place);
}

void RemoveOrSubMenu(int32_t targetId, int32_t subMenu) {
    const CMyPlayerChara* me = Own();
    if (me == nullptr) return;
    if (me->HasLinks())
        ShowSubMenu(targetId, subMenu);
    else
        SendTransRelease(0xFF);
}

void TradeRequest(int32_t targetId) {
    CMyPlayerChara* me = Own();
    if (me == nullptr) return;
    if (me->IsTrading()) return LogKey("GAME_SMSG_TRADE_REQERR1");
    me->SetTrading(true);
    SendTradeRequest(targetId);
}

void PartyInvite(int32_t targetId) {
    const CPlayer* p = PlayerTarget(targetId);
    if (p == nullptr) return;
    if (p->HasPartyName()) return LogKey("GAME_SMSG_PARTYINV_FALSE");
    SendPartyInvite(p->GetCharaId(), u"");
}

void RingInvite(int32_t targetId) {
    const CPlayer* p = PlayerTarget(targetId);
    const CMyPlayerChara* me = Own();
    if (p == nullptr || me == nullptr) return;
    if (!CRingMng::GetInstance().IsMyPlayerLeader(me->GetObjectIdSigned())) return LogKey("GAME_RING_ERR_6");
    if (!p->GetRingName().empty()) return LogKey("GAME_RING_ERR_4");
    SendRingInvite(p->GetCharaId());
}

void FurnitureAccess(int32_t targetId) {
    const int32_t kind = GetCharaWorld().GetMapKind();
    if (kind == 9 || kind == 10)
        SendFurnitureAccess(targetId);
    else if (kind == 12 || kind == 13)
        SendGardenDelete(targetId);
}

void FormChange() {
    const CMyPlayerChara* me = Own();
    if (me == nullptr) return;
    const int32_t form = me->GetBaseInfo().form;
    if (form == 0 || form == 1) SendDemFormChange(form == 0 ? 1 : 0);
}

void EquipData(int32_t targetId) {
    const CPlayer* p = PlayerTarget(targetId);
    if (p != nullptr) {
        SendCharaEquipInfoRequest(p->GetCharaId());
        return;
    }
    LogKey("GAME_CHARAEQUIPINFO_ERR0");
    CloseGameWindow("CharaEquipInfoWnd");
}

void ToggleWindowOrSend(const char* window, int32_t (*send)()) {
    if (IsGameWindowOpen(window))
        CloseGameWindow(window);
    else
        send();
}

}  // namespace

MenuCommandHooks& GetMenuCommandHooks() { return g_hooks; }

void RunRightMenuCommand(int32_t command, int32_t targetId) {
    switch (command) {
        case 100:
            if (Target(targetId) != nullptr && g_hooks.openCharaInfo) g_hooks.openCharaInfo(targetId);
            break;
        case 101: TradeRequest(targetId); break;
        case 102: ShowSubMenu(targetId, 0); break;
        case 105: ShowSubMenu(targetId, 1); break;
        case 108: ShowSubMenu(targetId, 2); break;
        case 118: ShowSubMenu(targetId, 4); break;
        case 130: ShowSubMenu(targetId, 6); break;
        case 113: RemoveOrSubMenu(targetId, 3); break;
        case 122: RemoveOrSubMenu(targetId, 5); break;
        case 126:
            if (const CPlayer* p = PlayerTarget(targetId)) SendFriendRequest(static_cast<uint32_t>(p->GetCharaId()));
            break;
        case 127: PartyInvite(targetId); break;
        case 128: RingInvite(targetId); break;
        case 129:
            if (const CCharacter* c = Target(targetId)) CopyTextToClipboard(c->GetName());
            break;
        case 143: TalkToNpc(targetId); break;
        case 144: AccessGolem(targetId); break;
        case 145: SendFurnitureRemove(targetId); break;
        case 146: FurnitureAccess(targetId); break;
        case 147: StartMovingFurniture(targetId); break;
        case 177:
            if (StartMovingFurniture(targetId)) SendGardenFurnitureLock(targetId, 1);
            break;
        case 158: SendSkillAction5050(); break;
        case 163:
            if (Own() != nullptr) SendSignBoardText(u"");
            break;
        case 164: ToggleWindowOrSend("StallWnd", SendStallOpen); break;
        case 165:
            if (Target(targetId) != nullptr) SendStallAccess(targetId);
            break;
        case 168: SendContextMenu5051(); break;
        case 170: SendStoryFieldRoomEdit(targetId); break;
        case 171: FormChange(); break;
        case 173: SendEveryDayOpen(); break;
        case 174:
            if (g_hooks.openEmotionWindow) g_hooks.openEmotionWindow();
            break;
        case 186: EquipData(targetId); break;
        case 196:
            if (Target(targetId) != nullptr) SendPartnerProtectBreak(targetId);
            break;
        default: break;
    }
}

void RunSubMenuCommand(int32_t command, int32_t targetId) {
    const uint32_t before = GetPlayerOptionFlags();
    uint32_t flags = before;
    // Option toggles: the first command of a pair clears the bit, the second sets it.
    struct Toggle {
        int32_t clear;
        uint32_t bit;
    };
    static constexpr Toggle kToggles[] = {{131, 0x1},   {133, 0x2},   {135, 0x4},   {137, 0x8},   {139, 0x10},
                                          {141, 0x20},  {180, 0x100}, {187, 0x200}, {192, 0x400}, {194, 0x800}};
    for (const Toggle& t : kToggles) {
        if (command == t.clear) flags &= ~t.bit;
        if (command == t.clear + 1) flags |= t.bit;
    }
    CMyPlayerChara* me = Own();
    if (command == 103) {
        ShowSubMenu(targetId, 2);
    } else if (command == 106) {
        RemoveOrSubMenu(targetId, 3);
    } else if (command >= 109 && command <= 112) {
        if (me != nullptr) RequestPossession(targetId, command - 109);
    } else if (command >= 119 && command <= 121) {
        if (me != nullptr) RequestPossession(targetId, command - 119);
    } else if (command >= 114 && command <= 117) {
        ReleasePlace(command - 114);
    } else if (command >= 123 && command <= 125) {
        ReleasePlace(command - 123);
    }
    if (flags != before) {
        SetPlayerOptionFlags(flags);
        SendPlayerOptionFlags(static_cast<int32_t>(flags));
    }
}

std::u16string GetRingOwnerLabel(int32_t objectId) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m == nullptr || m->FindFurniture(objectId) == nullptr || !g_hooks.furnitureOwner) return {};
    const int32_t owner = g_hooks.furnitureOwner(objectId);
    const CRingMng& ring = CRingMng::GetInstance();
    if (const MemberEntry* e = owner > 0 ? ring.FindMember(owner) : nullptr) return u"【" + e->name + u"】";
    const int32_t own = g_hooks.ownRingId ? g_hooks.ownRingId() : 0;
    const int32_t castle = g_hooks.castleRingId ? g_hooks.castleRingId() : 0;
    if (owner > 0 && own != 0 && own == castle) return u"【---脱退者---】";
    return {};
}

bool CopyTextToClipboard(const std::u16string& text) { return platform::GetWindowSystem().SetClipboardText(text); }
