/*
 * Carries out the entries picked in the right-click menu and its sub menus. A command number and a
 * target id come in, and two dispatchers turn the number into a direct call or a helper call. The
 * helpers that need the target look it up afresh through the character manager, since it may have
 * gone since the menu opened, and then send a request, open a window or box, or log a refusal. One
 * hook table, filled from outside, supplies the info and emotion windows and can replace the ids
 * behind the furniture owner label.
 */
#include "game/right_menu_commands.h"

#include <algorithm>
#include <vector>

#include "services/ingame_utils.h"
#include "services/log/log_lines.h"
#include "services/util/job_tests.h"
#include "services/window_registry.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "chara/player.h"
#include "core/task/task.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/castle_tables.h"
#include "data/guide_farm_tables.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "data/partner_tables.h"
#include "field/castle_lists.h"
#include "field/map_services.h"
#include "game/chat_room_leave_box.h"
#include "game/context_menu_target.h"
#include "game/furniture_placement.h"
#include "game/game_input_task.h"
#include "game/item_manager.h"
#include "game/member_manager.h"
#include "game/own_castle.h"
#include "game/player_actions.h"
#include "game/right_menus.h"
#include "game/targeted_actions.h"
#include "platform/window/window_system.h"
#include "session/lobby_social_send.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/quit_window.h"
#include "ui/framework/request_boxes.h"
#include "ui/framework/window_actions.h"

namespace {

// Shared by the whole process and handed out by reference. An empty hook is legal: commands 100
// and 174 then do nothing, and the owner label reads the game state instead.
MenuCommandHooks g_hooks;

// Returns nothing, so a guard in a void helper can log and leave in one return statement. The key
// passes through a "%s" format, so a percent sign in it is not read as a format.
void LogKey(const char* key) { AddLogMessage(-1, LookupTextF("%s", key).c_str()); }

// Gives null without a manager as well as for an id it does not find, so callers need one test for
// both.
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
    // Place numbers start at 0, and a link id of 0 or less means that the place is not linked.
    // Without an own player the request for a free place is sent.
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me != nullptr && me->GetLinkId(place) > 0)
        SendTranceSet(place);
    else
        SendTransRelease(place);
}

// With links present the player must choose which place to release, so the sub menu opens. Without
// links there is nothing to choose, and one request with 0xFF instead of a place number goes out
// at once.
void RemoveOrSubMenu(int32_t targetId, int32_t subMenu) {
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return;
    if (me->HasLinks())
        ShowSubMenu(targetId, subMenu);
    else
        SendTransRelease(0xFF);
}

void TradeRequest(int32_t targetId) {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return;
    if (me->IsTrading()) return LogKey("GAME_SMSG_TRADE_REQERR1");
    // Set before the request leaves, so picking the command again while the flag stands is refused
    // with the log line above instead of sending a second request.
    me->SetTrading(true);
    SendTradeRequest(targetId);
}

// The menu's target id only finds the player object; the invitation itself carries that player's
// character id. A target that already shows a party name is refused here, before anything is sent.
void PartyInvite(int32_t targetId) {
    const CPlayer* p = PlayerTarget(targetId);
    if (p == nullptr) return;
    if (p->HasPartyName()) return LogKey("GAME_SMSG_PARTYINV_FALSE");
    SendPartyInvite(p->GetCharaId(), u"");
}

void RingInvite(int32_t targetId) {
    const CPlayer* p = PlayerTarget(targetId);
    const CMyPlayerChara* me = OwnPlayerChara();
    if (p == nullptr || me == nullptr) return;
    // Own leadership is tested before the target's ring, so a player who is not the leader gets
    // GAME_RING_ERR_6 even when the target already belongs to a ring.
    if (!CRingMng::GetInstance().IsMyPlayerLeader(me->GetObjectIdSigned())) return LogKey("GAME_RING_ERR_6");
    if (!p->GetRingName().empty()) return LogKey("GAME_RING_ERR_4");
    SendRingInvite(p->GetCharaId());
}

// The map kind decides which message goes out. On kinds other than 9, 10, 12 and 13 the command
// does nothing.
void FurnitureAccess(int32_t targetId) {
    const int32_t kind = GetCharaWorld().GetMapKind();
    if (kind == 9 || kind == 10)
        SendFurnitureAccess(targetId);
    else if (kind == 12 || kind == 13)
        SendGardenDelete(targetId);
}

void FormChange() {
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return;
    const int32_t form = me->GetBaseInfo().form;
    // Asks for the other of the two forms: 0 requests 1, and 1 requests 0. Any other form value
    // sends nothing. The own form is not changed here, only requested.
    if (form == 0 || form == 1) SendDemFormChange(form == 0 ? 1 : 0);
}

void EquipData(int32_t targetId) {
    const CPlayer* p = PlayerTarget(targetId);
    if (p != nullptr) {
        SendCharaEquipInfoRequest(p->GetCharaId());
        return;
    }
    LogKey("GAME_CHARAEQUIPINFO_ERR0");
    // The window may still show a player looked at earlier, so it is closed when the new target
    // cannot be found.
    CloseGameWindow("CharaEquipInfoWnd");
}

// An open window is closed locally without a message. Otherwise only the request is sent; this
// helper does not open the window itself.
void ToggleWindowOrSend(const char* window, int32_t (*send)()) {
    if (IsGameWindowOpen(window))
        CloseGameWindow(window);
    else
        send();
}

// The cast also yields null when the found object is of another class, and a null result passes
// through it unharmed, so callers test just once.
CFurniture* FurnitureTarget(int32_t id) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    return m != nullptr ? dynamic_cast<CFurniture*>(m->FindFurniture(id)) : nullptr;
}

int32_t MenuMapKind() { return GetCharaWorld().GetMapKind(); }

std::u16string Filled(const char* key, std::initializer_list<TextArgument> args) {
    return FillTextArguments(LookupTextF("%s", key), args);
}

// Changes the value on the local furniture object only and sends no message. An id that finds no
// furniture is ignored.
void SetPassThrough(int32_t targetId, uint8_t on) {
    if (CFurniture* f = FurnitureTarget(targetId)) f->GetValues().passThrough = on;
}

// The first expansion of the castle whose function is a shop (kind 3).
void BoothShop(int32_t targetId, int32_t shopIndex) {
    const auto entry = CastleExpansionList::Instance().CopyEntry(targetId);
    if (!entry) return;
    // Clamps the count to the capacity of the id and level arrays, so an entry that reports more
    // expansions cannot make the loop read past them.
    const int32_t count = std::min(entry->expansionCount, CastleExpansionEntry::kMaxExpansions);
    for (int32_t i = 0; i < count; ++i) {
        const auto at = static_cast<size_t>(i);
        const ExpansionFuncRecord& r =
            CExpansionFuncContainer::Instance().Find(entry->expansionIds[at], entry->expansionLevels[at]);
        // Rows with id 0 are passed over. The loop stops at the first shop, so one pick sends at
        // most one request even when the castle has several. The shop index is 0 to 2, from
        // commands 152 to 154.
        if (r.id != 0 && r.kind == 3) {
            SendCastleUse(targetId, entry->expansionIds[at], shopIndex);
            return;
        }
    }
}

void AttractionInfo(int32_t targetId) {
    // A unit without an entry is treated as a default-built one. State 1 shows the unit level in a
    // box, state 2 sends the fishing start, and other states do nothing.
    const CastleUnitEntry e = CastleUnitStateList::Instance().GetEntry(targetId).value_or(CastleUnitEntry{});
    if (e.state == 1) {
        const std::u16string text = Filled("GAME_FCASTLE_ATTRACTION_INFO_UNITLV", {TextArgument::Number(e.unitLevel)});
        ShowMsgBox(LookupTextF("%s", "GAME_FCASTLE_ATTRACTION_INFO_TITLE").c_str(), text.c_str(), true, kMsgBoxOk, 0,
                   0, 0, nullptr, 1);
    } else if (e.state == 2) {
        SendFishingStart(targetId);
    }
}

// The seats a furniture offers: seat number and entry text.
std::vector<ChoiceItem> FurnitureSeats(const CFurniture& f) {
    std::vector<ChoiceItem> seats;
    if (f.GetValues().seatSource != 0) return seats;  // the item table holds no seat values here
    const FurnitureRideRecord* row = CFurnitureRideContainer::Instance().Find(f.GetValues().itemId);
    if (row == nullptr) return seats;
    for (int32_t s = 0; s < 10; ++s) {
        const std::string& code = row->seatCodes[s];
        // An empty code or "0" marks a seat that is not offered. The item keeps the seat's index
        // in the row, not its position in the list: with codes only at 0 and 3, the two entries
        // carry the values 0 and 3.
        if (!code.empty() && code != "0") seats.push_back(ChoiceItem{row->seatLabels[s], s});
    }
    return seats;
}

void RideFurniture(int32_t targetId) {
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return;
    // A seated player gets no seat choice: the same command sends -1 in place of a seat number,
    // through the message that fits the map kind.
    if (me->IsSeated()) {
        const int32_t kind = MenuMapKind();
        if (kind == 9 || kind == 10) SendFurnitureRide(targetId, -1);
        if (kind == 12 || kind == 13) SendRideChoice(targetId, -1);
        return;
    }
    const CFurniture* f = FurnitureTarget(targetId);
    if (f == nullptr) return;
    const std::vector<ChoiceItem> seats = FurnitureSeats(*f);
    if (seats.empty()) return;
    // The choice items hold only seat numbers, so the furniture they belong to is stored
    // separately before the window opens.
    SetContextMenuObjectId(static_cast<uint32_t>(targetId));
    OpenRideChoiceWin(LookupTextF("%s", "GAME_RMENU_FURNITURE_RIDE_TITLE").c_str());
    CRideChoiceWin& window = GetRideChoiceWin();
    if (!window.IsCreated()) return;
    // The window object is reused, so entries from an earlier furniture must go before the new
    // seats are added. The layout comes after the last entry, because it depends on the finished
    // list.
    window.ClearItems();
    for (const ChoiceItem& seat : seats) window.AddItem(seat.text.c_str(), seat.value);
    window.Layout();
    window.ShowWindow(1);
}

// The flags are tested in a fixed order and the first one set wins: castle, booth, attraction, and
// garden furniture when none is set. The castle case sends the item id, while the others send the
// object id.
void RemoveCastleFurniture(int32_t targetId) {
    const CFurniture* f = FurnitureTarget(targetId);
    if (f == nullptr) return;
    const CFurniture::Values& v = f->GetValues();
    if (v.castleFlag != 0) {
        SendFarmUnitDelete(v.itemId);
    } else if (v.boothFlag != 0) {
        SendCastleDelete(targetId);
    } else if (v.attractionFlag != 0) {
        const auto unit = CastleUnitStateList::Instance().GetEntry(targetId);
        // An attraction in state 1 is removed only after a confirmation box. In another state, or
        // without an entry, the request goes out directly.
        if (unit && unit->state == 1) {
            ShowAttractionDeleteMsgBox(static_cast<uint32_t>(targetId), nullptr,
                                       LookupTextF("%s", "GAME_FCASTLE_ATTRACTION_DEL_MESSAGE").c_str(), true,
                                       kMsgBoxOkCancel, kRequestBoxMs);
        } else {
            SendCastleAttractionDelete(targetId);
        }
    } else {
        SendGardenFurnitureDelete(targetId);
    }
}

uint8_t OwnBondState(const CMyPlayerChara& me) { return me.GetBondValue(); }

void InviteToBond(int32_t targetId) {
    if (OwnPlayerChara() == nullptr) return;
    const CPlayer* p = PlayerTarget(targetId);
    if (p == nullptr) return;
    // Whether this becomes a pupil or a master invitation depends on the own job and level, not on
    // the target.
    SendBondInviteByOwnRank(static_cast<uint32_t>(p->GetCharaId()));
    // The friend list's bond tab follows the own bond state.
    if (IsGameWindowOpen("FriendlistWnd")) RunWindowAction("RefreshFriendWnd");
}

void LeaveBond(int32_t targetId) {
    const CMyPlayerChara* me = OwnPlayerChara();
    const CPlayer* p = PlayerTarget(targetId);
    if (me == nullptr || p == nullptr) return;
    // The leader argument is 1 only for an own bond value of exactly 1; every other value gives 0.
    // This method opens the confirmation box and sends nothing itself.
    const uint8_t leader = OwnBondState(*me) == 1 ? 1 : 0;
    ShowBondListMsgBox(true, leader, static_cast<uint32_t>(p->GetCharaId()), p->GetName().c_str(), nullptr,
                       LookupTextF("%s", "GAME_BOND_LISTDELETE").c_str(), false, kMsgBoxOkCancel, kRequestBoxMs);
}

void BlockListEntry(int32_t targetId) {
    const CPlayer* p = PlayerTarget(targetId);
    if (p == nullptr) return;
    const std::u16string text = Filled("GAME_BLOCK_LIST_REGISTER_SET_STR", {TextArgument::Text(p->GetName().c_str())});
    ShowBlockListMsgBox(p->GetName().c_str(), nullptr, text.c_str(), false, kMsgBoxOkCancel, 0);
}

// The partner talk window opens for a partner item listed in the custom
// talk index.
void PartnerTalk() {
    if (IsGameWindowOpen("PartnerTalkWnd")) {
        CloseGameWindow("PartnerTalkWnd");
        return;
    }
    const ItemRecord* pet = CItemManager::Instance().GetEquipSlot(kEquipPet);
    // An empty slot can appear as null or as a record with item id 0, and both end the command.
    if (pet == nullptr || pet->ItemId == 0) return;
    // The partner item's talk index row names the situations it offers.
    if (CPartnerTalkContainer::Instance().FindInfo(static_cast<int32_t>(pet->ItemId)) != nullptr)
        RunWindowAction("OpenPartnerTalkWnd");
}

void MonsterGuide(int32_t targetId) {
    const CCharacter* target = Target(targetId);
    // The target is tested before the toggle, so a vanished target logs the error and leaves an
    // open guide window as it is.
    if (target == nullptr) return LogKey("GAME_MONSTERGUIDEWND_ERR");
    if (IsGameWindowOpen("MonsterGuideWnd")) {
        CloseGameWindow("MonsterGuideWnd");
        return;
    }
    // The guide's open request: on the character's monster (kind 1) when
    // the monster table knows it, else a plain opening.
    constexpr uint8_t kOpenOnMonster = 1;
    MonsterGuideSearch& request = GetMonsterGuideSearch();
    // The request object is shared and the open action takes no arguments, so it must be filled
    // before the action runs. The reset keeps a monster from an earlier opening out of a plain
    // one.
    request = MonsterGuideSearch{};
    const CMonsterContainer& monsters = CMonsterContainer::Instance();
    const MonsterMasterRecord* row = monsters.Find(target->GetTypeId());
    // The type id is tried first; the name is only a fallback for a character whose type id has no
    // row in the monster table.
    if (row == nullptr) row = monsters.FindByName(target->GetName());
    if (row != nullptr) request = MonsterGuideSearch{kOpenOnMonster, row->id};
    RunWindowAction("OpenMonsterGuideWnd");
}

void ClearSignBoard() {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return;
    // The text is cleared on the own character and sent as empty, so the local sign and the
    // server's copy change together.
    me->SetSignBoardText(u"");
    SendSignBoardText(u"");
}

}  // namespace

bool ShowFurnitureListMenu(int32_t furnitureId) {
    ClearRightMenu();
    const CFurniture* f = FurnitureTarget(furnitureId);
    // An id that finds no furniture takes the general right-click menu, as does a furniture with a
    // nonzero placed value.
    if (f == nullptr || f->GetValues().placed != 0) return RightClickMenu(furnitureId);
    return ShowPlacedFurnitureMenu(furnitureId);
}

// The box receives the game input task's id and the leave answer code, so picking the command asks
// first and leaves no room by itself.
void ShowOwnChatRoomLeaveBox() {
    ShowChatRoomLeaveBox(LookupTextF("%s", "GAME_CONFIRM").c_str(), LookupTextF("%s", "GAME_CHATROOM_LEAVE").c_str(),
                         false, kMsgBoxOkCancel, 0, kGameInputTaskId, kTagPeld, nullptr, kChatRoomLeaveAnswer);
}

// Starts the move for commands 147 and 177, passing on whether it is 147. Only 177 goes on to ask
// for a lock on the furniture. The result is false when the move could not start, and then no lock
// is requested.
bool MoveFurnitureFromMenu(int32_t command, int32_t targetId) {
    if (!StartMovingFurniture(targetId, command == 147)) return false;
    if (command != 177) return true;
    const CFurniture* f = FurnitureTarget(targetId);
    const CFurniture::Values& v = f->GetValues();
    bool requested = true;
    if (v.castleFlag != 0) {
        // Castle furniture has no lock request, so the setting window is not kept for it either.
        requested = false;
    } else if (v.boothFlag != 0) {
        // A booth has a second object whose id is 10000 higher, which is hidden during the move
        // when it exists: booth 25 hides object 10025.
        if (CFurniture* part = FurnitureTarget(targetId + 10000)) part->SetHiddenFlag(true);
        SendCastleLock(targetId, 1);
    } else if (v.attractionFlag != 0) {
        SendCastleAttractionLock(targetId, 1);
    } else {
        SendGardenFurnitureLock(targetId, 1);
    }
    if (requested) KeepSettingWindowForMove(targetId);
    return true;
}

MenuCommandHooks& GetMenuCommandHooks() { return g_hooks; }

// Runs one entry of the main menu; an unknown number is ignored. Commands on the own player or a
// window do not use the target id. The sub menu numbers passed here select the menu to show and do
// not follow the command numbers.
void RunRightMenuCommand(int32_t command, int32_t targetId) {
    switch (command) {
        case 100:
            // Both the target and the hook must exist; the hook itself is handed the id, not the
            // character pointer.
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
        case 147:
        case 177: MoveFurnitureFromMenu(command, targetId); break;
        case 148: SetPassThrough(targetId, 0); break;
        case 149: SetPassThrough(targetId, 1); break;
        case 150: SendSetExpansionOpen(targetId); break;
        case 151: SendCastleAccess(targetId); break;
        case 152:
        case 153:
        // Subtracting 152 turns the three commands into shop index 0, 1 or 2, so they must stay
        // consecutive.
        case 154: BoothShop(targetId, command - 152); break;
        case 155: AttractionInfo(targetId); break;
        case 156: SendFishingEnd(targetId); break;
        case 157: RideFurniture(targetId); break;
        case 158: SendSkillAction5050(); break;
        case 159: RunWindowAction("OpenPartyLeaveBox"); break;
        case 160: RunWindowAction("OpenPartyBreakUpBox"); break;
        case 161: RunWindowAction("OpenPartyNameWnd"); break;
        case 162: OpenSignBoardStringWin(LookupTextF("%s", "GAME_SIGN_COMMENT").c_str()); break;
        case 163: ClearSignBoard(); break;
        case 164: ToggleWindowOrSend("StallWnd", SendStallOpen); break;
        case 165:
            if (Target(targetId) != nullptr) SendStallAccess(targetId);
            break;
        case 166: RunWindowAction("OpenRecruitSetupWnd"); break;
        case 167: RunWindowAction("OpenRecruitCommentWnd"); break;
        case 168: SendContextMenu5051(); break;
        case 169: ShowOwnChatRoomLeaveBox(); break;
        case 170: SendStoryFieldRoomEdit(targetId); break;
        case 171: FormChange(); break;
        case 172: BlockListEntry(targetId); break;
        case 173: SendEveryDayOpen(); break;
        case 174:
            if (g_hooks.openEmotionWindow) g_hooks.openEmotionWindow();
            break;
        case 175: ToggleWindowOrSend("RecycleWnd", SendRecycleOpen); break;
        case 176: RemoveCastleFurniture(targetId); break;
        case 178: InviteToBond(targetId); break;
        case 179: LeaveBond(targetId); break;
        case 182: RunWindowAction("TogglePartnerDetailWnd"); break;
        case 183: RunWindowAction("ToggleSimpleAISettingWnd"); break;
        case 184: RunWindowAction("ToggleAICustomSettingWnd"); break;
        case 185: PartnerTalk(); break;
        case 186: EquipData(targetId); break;
        case 189: MonsterGuide(targetId); break;
        case 190: ToggleWindowOrSend("MilitaryGageWnd", SendShortcutMenu7040); break;
        case 191: RunWindowAction("ToggleAutoRunWnd"); break;
        case 196:
            if (Target(targetId) != nullptr) SendPartnerProtectBreak(targetId);
            break;
        default: break;
    }
}

// Runs one entry of a sub menu: either an option toggle, a further menu or window, or a possession
// request. The numbers of the toggles and of the other entries must not overlap, because both
// parts look at the same command.
void RunSubMenuCommand(int32_t command, int32_t targetId) {
    const uint32_t before = GetPlayerOptionFlags();
    uint32_t flags = before;
    // Option toggles: the first command of a pair clears the bit, the second sets it.
    struct Toggle {
        int32_t clear;
        uint32_t bit;
    };
    // Each pair takes two consecutive numbers, so only the clearing one is listed: 131 clears bit
    // 0x1 and 132 sets it. The bits jump from 0x20 to 0x100, so they cannot be computed from the
    // position in the table.
    static constexpr Toggle kToggles[] = {{131, 0x1},   {133, 0x2},   {135, 0x4},   {137, 0x8},   {139, 0x10},
                                          {141, 0x20},  {180, 0x100}, {187, 0x200}, {192, 0x400}, {194, 0x800}};
    for (const Toggle& t : kToggles) {
        if (command == t.clear) flags &= ~t.bit;
        if (command == t.clear + 1) flags |= t.bit;
    }
    CMyPlayerChara* me = OwnPlayerChara();
    if (command == 103) {
        ShowSubMenu(targetId, 2);
    } else if (command == 104 || command == 107) {
        RunWindowAction("OpenTransCatalogWnd");
    } else if (command == 106) {
        RemoveOrSubMenu(targetId, 3);
    } else if (command >= 109 && command <= 112) {
        // The offset from the first command of the range is the place number: 109 to 112 give 0 to
        // 3, and 119 to 121 below give 0 to 2. The release ranges further down work the same way.
        if (me != nullptr) RequestPossession(targetId, command - 109);
    } else if (command >= 119 && command <= 121) {
        if (me != nullptr) RequestPossession(targetId, command - 119);
    } else if (command >= 114 && command <= 117) {
        ReleasePlace(command - 114);
    } else if (command >= 123 && command <= 125) {
        ReleasePlace(command - 123);
    }
    // Choosing a state that already holds sends nothing. With flags 0x5, command 136 sets 0x4
    // again and changes nothing, while 135 leaves 0x1, which is stored and then sent.
    if (flags != before) {
        SetPlayerOptionFlags(flags);
        SendPlayerOptionFlags(static_cast<int32_t>(flags));
    }
}

// Builds the owner text for a furniture: the bracketed name of a ring member, a fixed label for an
// owner no longer in the ring, or an empty text. Each of the three ids comes from its hook when
// one is set.
std::u16string GetRingOwnerLabel(int32_t objectId) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    const CFurniture* furniture = m != nullptr ? dynamic_cast<const CFurniture*>(m->FindFurniture(objectId)) : nullptr;
    if (furniture == nullptr) return {};
    const int32_t owner = g_hooks.furnitureOwner ? g_hooks.furnitureOwner(objectId) : furniture->GetValues().ownerValue;
    const CRingMng& ring = CRingMng::GetInstance();
    // Owner values of 0 or less mean no owner and are never looked up.
    if (const MemberEntry* e = owner > 0 ? ring.FindMember(owner) : nullptr) return u"【" + e->name + u"】";
    // The manager cannot be null here, because a furniture was found through it.
    const CMyPlayerChara* me = m->GetMyPlayerChara();
    const int32_t own = g_hooks.ownRingId ? g_hooks.ownRingId() : (me != nullptr ? me->GetRingId() : 0);
    const int32_t castle = g_hooks.castleRingId ? g_hooks.castleRingId() : GetOwnCastleState().castleRingId;
    // The label for a departed member is used only when the own ring holds this castle. In another
    // ring's castle an unknown owner is simply not in the own member list, so the text stays
    // empty.
    if (owner > 0 && own != 0 && own == castle) return u"【---脱退者---】";
    return {};
}

bool CopyTextToClipboard(const std::u16string& text) { return platform::GetWindowSystem().SetClipboardText(text); }

// Returns kNoBondInvite when nothing was sent, otherwise the result of the send call.
int32_t SendBondInviteByOwnRank(uint32_t charaId) {
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return kNoBondInvite;
    const CharaBaseInfo& info = me->GetBaseInfo();
    // A third-tier job or a level past 54 may take a pupil; a first-tier
    // job up to level 50 may ask for a master; between the two, nothing.
    if (IsThirdTierJob(info.jobId) || info.level > 54) return SendBondPupilInvite(charaId);
    if (!IsSecondTierJob(info.jobId) && info.level <= 50) return SendBondMasterInvite(charaId);
    return kNoBondInvite;
}
