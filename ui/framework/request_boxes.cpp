/*
 * Opens request and confirmation boxes and turns the player's answer into messages for the game
 * server or the lobby. Apart from the item-drop and continue boxes, an opener first looks for an
 * open box with the same kind and key and activates it; otherwise it shows a new one and then
 * stores the ids its handlers will send. Those handlers send first and call the base class last.
 * Drop boxes instead hang in a chain with one box per item, and their OK calls a registered
 * routine. The chain head, that routine and the count of friend refusals share one RequestState.
 */
#include "ui/framework/request_boxes.h"

#include "game/member_manager.h"

#include <new>

#include "services/ingame_utils.h"
#include "services/settings/client_settings.h"
#include "services/web_links.h"
#include "chara/own_bond.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "core/text/text_arguments.h"
#include "ui/framework/answer_sender.h"

namespace {

enum : uint16_t {
    kMsgPartyAccept = 6603,
    kMsgPartyRefuse = 6607,
    kMsgPartyListAnswer = 7086,
    kMsgFriendAnswer = 212,  // lobby
    kMsgFriendDelete = 215,  // lobby
    kMsgPlayerOptionFlags = 6750,
    kMsgRingRefuse = 6839,
    kMsgRingAccept = 6840,
    kMsgRingLeave = 6845,
    kMsgRingExpel = 6850,
    kMsgBlockListRegister = 8006,
    kMsgBondAnswer0 = 8163,
    kMsgBondAnswer1 = 8167,
    kMsgBondRelease = 8168,
    kMsgAttractionDelete = 8416,
    kMsgContinueRequest = 1547,
    kMsgContinueBuy = 1549,
};

// One bit of the player option flags, merged with the others by CFriendBlockBox.
constexpr uint32_t kBlockFriendRequests = 0x800;
constexpr int kOptionContinueWnd = 15;
// Limits each filled text piece and, once more, the joined result in ContinueText.
constexpr size_t kContinueTextChars = 511;
constexpr uint32_t kDropBoxColour = 0xC0C0C0C0;
constexpr uint32_t kDropBoxMs = 10000;

// Lives as long as the program. dropChain only points at the first drop box and does not own it,
// so a box has to leave the chain before it is destroyed.
struct RequestState {
    uint8_t friendRefusals = 0;
    CDropItemMsgBox* dropChain = nullptr;
    ItemDropRoutine dropRoutine = nullptr;
};
RequestState& State() {
    static RequestState state;
    return state;
}

// Null becomes an empty name and longer names lose their tail: 40 characters become 31. The
// openers search with the cut name and also store it in the box, so a long name still matches its
// own box on the next request.
std::u16string CutName(const char16_t* name) {
    std::u16string cut = name != nullptr ? name : u"";
    if (cut.size() > kRequestNameChars) cut.resize(kRequestNameChars);
    return cut;
}

// The open box found, activated; null when there is none.
template <class Box>
Box* Activated(CBaseMsgBox* found) {
    // The cast gives null both for no box and for a box of another class, so callers may use the
    // result as a Box without checking its type.
    auto* box = dynamic_cast<Box*>(found);
    if (box != nullptr) box->Activate();
    return box;
}
template <class Box>
Box* ActivateOpen(MsgBoxKind kind, uint32_t key) {
    return Activated<Box>(FindMsgBox(kind, key));
}
template <class Box>
Box* ActivateOpenNamed(MsgBoxKind kind, const char16_t* name, const std::u16string& key) {
    // A null name is handed on as null and not as the empty key CutName made of it, so the two
    // stay distinguishable for the search.
    return Activated<Box>(FindMsgBoxByName(kind, name != nullptr ? key.c_str() : nullptr));
}

// Shows a new box of the kind with the common opener settings; null when it
// cannot be made.
template <class Box>
Box* ShowNewRequest(const char16_t* title, const char16_t* text, bool modal, MsgBoxType type, uint32_t ms) {
    // The box is shown without an owner task or window and with answer id 1. Its key fields still
    // hold their defaults during Show; the caller fills them in after this returns.
    auto* box = new (std::nothrow) Box;
    if (box == nullptr) return nullptr;
    if (!box->Show(title, text, modal, type, ms, 0, 0, nullptr, 1)) {
        CCtrWinPtr::Discard(box);
        return nullptr;
    }
    return box;
}

const std::u16string& ItemName(const ItemMasterRecord* record) {
    // A static string, because the result is a reference and ContinueText keeps a pointer into it;
    // a local would be gone by then.
    static const std::u16string none;
    return record != nullptr ? record->name : none;
}

std::u16string ContinueText(int32_t type, const ItemMasterRecord* record, uint32_t b, uint32_t c) {
    const char16_t* name = ItemName(record).c_str();
    std::u16string text;
    // The request text takes the item name twice.
    if (type == 0) {
        text = FillTextArguments(LookupTextF("GAME_CONTINUE_REQ"), {TextArgument::Text(name), TextArgument::Text(name)},
                                 kContinueTextChars);
    } else if (type == 1) {
        text = FillTextArguments(LookupTextF("GAME_CONTINUE_BUY_0"), {TextArgument::Text(name)}, kContinueTextChars);
        // Both amounts and what is left are shown: b = 500 and c = 300 give 200. The subtraction
        // is done in 64 bits, so b = 100 and c = 300 give -200 instead of wrapping to a huge
        // unsigned number.
        text += FillTextArguments(LookupTextF("GAME_CONTINUE_BUY_1"),
                                  {TextArgument::Text(name), TextArgument::Number(b), TextArgument::Number(c),
                                   TextArgument::Number(static_cast<int64_t>(b) - static_cast<int64_t>(c))},
                                  kContinueTextChars);
    } else {
        text = LookupTextF("GAME_CONTINUE_NOMONEY");
    }
    // The purchase text joins two pieces of up to 511 characters each, so the sum can still be too
    // long and is cut here.
    if (text.size() > kContinueTextChars) text.resize(kContinueTextChars);
    return text;
}

}  // namespace

// Party invitation.
void CPartyMsgBox::OnOK() {
    SendGameAnswer(kMsgPartyAccept, {inviterId_});
    CMsgBox::OnOK();
}

void CPartyMsgBox::OnCancel() {
    SendGameAnswer(kMsgPartyRefuse, {inviterId_});
    CMsgBox::OnCancel();
}

void CPartyMsgBox::OnClose() {
    SendGameAnswer(kMsgPartyRefuse, {inviterId_});
    CMsgBox::OnClose();
}

CPartyMsgBox* ShowPartyMsgBox(uint32_t inviterId, const char16_t* title, const char16_t* text) {
    // A repeated invitation from the same inviter only brings the open box forward; its title and
    // text stay as they were.
    if (auto* open = ActivateOpen<CPartyMsgBox>(kPartyMsgBoxKind, inviterId)) return open;
    auto* box = ShowNewRequest<CPartyMsgBox>(title, text, false, kMsgBoxOkCancel, kRequestBoxMs);
    if (box != nullptr) box->SetKey(inviterId);
    return box;
}

// Party-list request.
void CPartyListMsgBox::Answer(uint32_t answer) {
    // Cleared with every answer, so an OnClose that follows OK or Cancel does not send a refusal
    // after the real answer.
    pending = false;
    SendGameTextAnswer(kMsgPartyListAnswer, {answer, requesterId}, requesterName);
}

void CPartyListMsgBox::OnOK() {
    Answer(1);
    CMsgBox::OnOK();
}

void CPartyListMsgBox::OnCancel() {
    Answer(0);
    CMsgBox::OnCancel();
}

void CPartyListMsgBox::OnClose() {
    // Covers a box that closes without a button press, for example when its time runs out: the
    // requester still gets a 0.
    if (pending) Answer(0);
    CMsgBox::OnClose();
}

CPartyListMsgBox* ShowPartyListMsgBox(uint32_t requesterId, const char16_t* requesterName, const char16_t* title,
                                      const char16_t* text, bool modal, MsgBoxType type, uint32_t autoCloseMs) {
    CPartyListMsgBox* box = ActivateOpen<CPartyListMsgBox>(kPartyListMsgBoxKind, requesterId);
    if (box == nullptr) {
        box = ShowNewRequest<CPartyListMsgBox>(title, text, modal, type, autoCloseMs);
        if (box == nullptr) return nullptr;
        box->requesterId = requesterId;
        box->SetName(requesterName);
    }
    // Set for a box that was already open as well, so the repeated request gets an answer of its
    // own. The name and text of the first request are kept.
    box->pending = true;
    return box;
}

// Friends.
void CFriendMsgBox::OnOK() {
    if (mode == 0) {
        SendLobbyAnswer(kMsgFriendAnswer, {1, personId});
        // Accepting one request ends the row of refusals, so the block offer needs three new ones.
        State().friendRefusals = 0;
    } else {
        SendLobbyAnswer(kMsgFriendDelete, {personId});
    }
    CMsgBox::OnOK();
}

void CFriendMsgBox::OnCancel() {
    if (mode == 0) {
        SendLobbyAnswer(kMsgFriendAnswer, {0, personId});
        // The value before the increment is tested: refusals one, two and three see 0, 1 and 2, so
        // the offer appears at the third. The fourth sees 3 and does not repeat it.
        const uint8_t before = State().friendRefusals++;
        if (before == 2) {
            ShowMsgBox2(new (std::nothrow) CFriendBlockBox, nullptr, LookupTextF("GAME_FRIEND_BLOCK").c_str(), false,
                        kMsgBoxOkCancel, 0, 0, 0, nullptr, 1);
        }
    }
    CMsgBox::OnCancel();
}

void CFriendBlockBox::OnOK() {
    // The bit is added to the current flags and the whole word is sent, so the other options
    // survive: 0x3 becomes 0x803. The local copy is updated before the server is told.
    const uint32_t flags = GetPlayerOptionFlags() | kBlockFriendRequests;
    SetPlayerOptionFlags(flags);
    SendGameAnswer(kMsgPlayerOptionFlags, {flags});
    CCtrlDialog::OnOK();
}

CFriendMsgBox* ShowFriendMsgBox(int32_t mode, uint32_t personId, const char16_t* title, const char16_t* text,
                                bool modal, MsgBoxType type, uint32_t autoCloseMs) {
    // Only the kind and the person form the key. An open box for that person is returned with its
    // own mode, whatever mode is asked for here.
    if (auto* open = ActivateOpen<CFriendMsgBox>(kFriendMsgBoxKind, personId)) return open;
    auto* box = ShowNewRequest<CFriendMsgBox>(title, text, modal, type, autoCloseMs);
    if (box == nullptr) return nullptr;
    box->mode = mode;
    box->personId = personId;
    return box;
}

uint8_t GetFriendRefusalCount() { return State().friendRefusals; }
void ResetFriendRefusalCount() { State().friendRefusals = 0; }

// Ring.
void CRingMsgBox::OnOK() {
    // Mode selects exactly one message; the leave message carries no id.
    if (mode == 0) SendGameAnswer(kMsgRingAccept, {ringId});
    if (mode == 1) SendGameAnswer(kMsgRingExpel, {ringId});
    if (mode == 2) SendGameAnswer(kMsgRingLeave, {});
    CMsgBox::OnOK();
}

void CRingMsgBox::OnCancel() {
    // Only an invitation needs a refusal. Cancelling an expulsion or a leave changes nothing, so
    // nothing is sent.
    if (mode == 0) SendGameAnswer(kMsgRingRefuse, {ringId});
    CMsgBox::OnCancel();
}

void CRingMsgBox::OnClose() {
    if (mode == 0) SendGameAnswer(kMsgRingRefuse, {ringId});
    CMsgBox::OnClose();
}

CRingMsgBox* ShowRingMsgBox(int32_t mode, uint32_t id, const char16_t* title, const char16_t* text, bool modal,
                            MsgBoxType type, uint32_t autoCloseMs) {
    // As with friends, the mode is not part of the key: an open box with this id keeps the mode it
    // was opened with.
    if (auto* open = ActivateOpen<CRingMsgBox>(kRingMsgBoxKind, id)) return open;
    auto* box = ShowNewRequest<CRingMsgBox>(title, text, modal, type, autoCloseMs);
    if (box == nullptr) return nullptr;
    box->mode = mode;
    box->ringId = id;
    return box;
}

// Block list.

void CBlockListMsgBox::OnOK() {
    // The name is left with the block list manager before the registration goes out, so it is
    // already in place when any reply comes.
    CBlockListMng::SetPendingName(characterName.c_str());
    SendGameTextAnswer(kMsgBlockListRegister, {}, characterName);
    CMsgBox::OnOK();
}

CBlockListMsgBox* ShowBlockListMsgBox(const char16_t* name, const char16_t* title, const char16_t* text, bool modal,
                                      MsgBoxType type, uint32_t autoCloseMs) {
    const std::u16string key = CutName(name);
    if (auto* open = ActivateOpenNamed<CBlockListMsgBox>(kBlockListMsgBoxKind, name, key)) return open;
    auto* box = ShowNewRequest<CBlockListMsgBox>(title, text, modal, type, autoCloseMs);
    if (box != nullptr) box->characterName = key;
    return box;
}

// Bond.
void CBondListMsgBox::AnswerRequest(uint32_t answer) {
    // The request kind picks the message number. Unlike the party list, where 1 accepts, OK sends
    // 0 here and Cancel sends 1.
    SendGameAnswer(requestKind == 0 ? kMsgBondAnswer0 : kMsgBondAnswer1, {answer, characterId});
    // Keeps OnClose from sending a refusal after an answer has gone out.
    answered = 1;
}

// Chooses whose ids go into the release message, depending on the player's own bond record and on
// whether the box was opened for a leader.
void CBondListMsgBox::SendRemoval() const {
    OwnBondRecord bond;
    // Without a bond record there is no leader or member list to consult, so the id given to the
    // box is sent as it is.
    if (!GetOwnBondRecord(&bond)) {
        SendGameAnswer(kMsgBondRelease, {characterId});
        return;
    }
    // A member who is not the leader can only release the tie to the leader, so the box's
    // characterId is not used.
    if (!leader) {
        SendGameAnswer(kMsgBondRelease, {bond.leaderId});
        return;
    }
    // With leader 10 and members 20, 0 and 30: characterId 10 releases 20 and 30, one message
    // each, while characterId 30 releases just 30. An id that is not in the list sends nothing.
    for (uint32_t member : bond.memberIds) {
        if (characterId == bond.leaderId) {
            // The signed test skips empty slots holding 0, and ids with the top bit set.
            if (static_cast<int32_t>(member) > 0) SendGameAnswer(kMsgBondRelease, {member});
        } else if (member == characterId) {
            SendGameAnswer(kMsgBondRelease, {member});
            return;
        }
    }
}

void CBondListMsgBox::OnOK() {
    if (removal) {
        SendRemoval();
    } else {
        AnswerRequest(0);
    }
    CMsgBox::OnOK();
}

void CBondListMsgBox::OnCancel() {
    if (!removal) AnswerRequest(1);
    CMsgBox::OnCancel();
}

void CBondListMsgBox::OnClose() {
    // Closing without a button counts as a refusal of a request; a removal that is merely closed
    // sends nothing.
    if (!removal && !answered) AnswerRequest(1);
    CMsgBox::OnClose();
}

CBondListMsgBox* ShowBondListMsgBox(bool removal, uint8_t requestKindOrLeader, uint32_t characterId,
                                    const char16_t* requesterName, const char16_t* title, const char16_t* text,
                                    bool modal, MsgBoxType type, uint32_t autoCloseMs) {
    const std::u16string key = CutName(requesterName);
    if (auto* open = ActivateOpenNamed<CBondListMsgBox>(kBondListMsgBoxKind, requesterName, key)) return open;
    auto* box = ShowNewRequest<CBondListMsgBox>(title, text, modal, type, autoCloseMs);
    if (box == nullptr) return nullptr;
    // The one parameter has two meanings: for a removal it goes into leader, otherwise into
    // requestKind. The field not chosen stays 0.
    box->removal = removal ? 1 : 0;
    (removal ? box->leader : box->requestKind) = requestKindOrLeader;
    box->characterId = characterId;
    box->requesterName = key;
    return box;
}

// Flying-castle attraction.
void CAttractionDeleteMsgBox::OnOK() {
    SendGameAnswer(kMsgAttractionDelete, {attractionId});
    CMsgBox::OnOK();
}

CAttractionDeleteMsgBox* ShowAttractionDeleteMsgBox(uint32_t attractionId, const char16_t* title,
                                                    const char16_t* text, bool modal, MsgBoxType type,
                                                    uint32_t autoCloseMs) {
    if (auto* open = ActivateOpen<CAttractionDeleteMsgBox>(kAttractionDeleteMsgBoxKind, attractionId)) return open;
    auto* box = ShowNewRequest<CAttractionDeleteMsgBox>(title, text, modal, type, autoCloseMs);
    if (box != nullptr) box->attractionId = attractionId;
    return box;
}

// Item drop.
void SetItemDropRoutine(ItemDropRoutine routine) { State().dropRoutine = routine; }

CDropItemMsgBox* CDropItemMsgBox::ChainHead() { return State().dropChain; }

// Walks the whole chain, which finds a duplicate and the tail in one pass. The box's item must be
// set beforehand, since it is what gets compared.
bool CDropItemMsgBox::AppendToChain(CDropItemMsgBox* box) {
    CDropItemMsgBox* tail = nullptr;
    for (CDropItemMsgBox* b = ChainHead(); b != nullptr; b = static_cast<CDropItemMsgBox*>(b->next)) {
        if (b->item == box->item) return false;
        tail = b;
    }
    if (tail != nullptr) {
        tail->LinkAfter(box);
    } else {
        State().dropChain = box;
    }
    return true;
}

void CDropItemMsgBox::LeaveChain() {
    // The head has to move on while next is still valid, so this comes before Unlink. The same box
    // can arrive here from RemoveForItem, OnClose and the destructor; once it is no longer the
    // head, the head is left alone.
    if (State().dropChain == this) State().dropChain = static_cast<CDropItemMsgBox*>(next);
    Unlink();
}

void CDropItemMsgBox::RemoveForItem(const void* item, bool keep) {
    for (CDropItemMsgBox* b = ChainHead(); b != nullptr; b = static_cast<CDropItemMsgBox*>(b->next)) {
        if (b->item != item) continue;
        b->LeaveChain();
        // With keep set the box stays on screen but outside the chain, so a new box for the same
        // item may be opened.
        if (!keep) b->Destroy();
        // An item has at most one box in the chain, so the search ends here; it also must not read
        // b->next after Destroy.
        return;
    }
}

// However the box is destroyed, the chain head must not keep pointing at it.
CDropItemMsgBox::~CDropItemMsgBox() { LeaveChain(); }

void CDropItemMsgBox::OnClose() {
    LeaveChain();
    CListMsgBox::OnClose();
}

void CDropItemMsgBox::OnOK() {
    const ItemDropRoutine routine = State().dropRoutine;
    if (mode == 0) {
        // Last step of the confirmation: the routine is told the drop is confirmed, while the box
        // and its fields still exist.
        if (routine != nullptr) routine(item, serial, count, true, 0);
        CListMsgBox::OnOK();
        return;
    }
    const void* dropped = item;
    // The fields are copied because the box will not outlive the base OnOK. Mode 1 passes on 2 and
    // other nonzero modes pass on 0, so a drop started in mode 1 can go through 2 to the confirmed
    // mode 0.
    const int32_t droppedSerial = serial, droppedCount = count, nextMode = mode == 1 ? 2 : 0;
    CListMsgBox::OnOK();  // the box is gone after this
    // Runs after the box has gone, so a routine that asks for the next box of the same item is not
    // turned away by ShowDropItemMsgBox.
    if (routine != nullptr) routine(dropped, droppedSerial, droppedCount, false, nextMode);
}

CDropItemMsgBox* ShowDropItemMsgBox(const void* item, uint16_t count, const char16_t* text, int32_t mode,
                                    int32_t serial) {
    for (CDropItemMsgBox* b = CDropItemMsgBox::ChainHead(); b != nullptr;
         b = static_cast<CDropItemMsgBox*>(b->next)) {
        // Unlike the other openers this returns null for a duplicate and does not activate the
        // open box. Checking before the box is made is also why the result of AppendToChain can be
        // ignored below.
        if (b->item == item) return nullptr;
    }
    auto* box = new (std::nothrow) CDropItemMsgBox;
    if (box == nullptr) return nullptr;
    box->frameColour = kDropBoxColour;
    if (!box->Show(nullptr, text, false, kMsgBoxOkCancel, kDropBoxMs, 0, 0, nullptr, 0)) {
        CCtrWinPtr::Discard(box);
        return nullptr;
    }
    box->count = count;
    box->item = item;
    box->serial = serial;
    box->mode = mode;
    // Linked only after Show has succeeded and item is set, so the chain holds shown boxes with a
    // valid key.
    CDropItemMsgBox::AppendToChain(box);
    return box;
}

// Continue.
void CContinueMsgBox::OnOK() {
    // The type decides what OK does: 0 asks to continue with the item, 1 buys it at amountC, and
    // the rest open a web page, chosen by the low bit of the portal flag.
    if (continueType == 0) {
        SendGameAnswer(kMsgContinueRequest, {itemId});
    } else if (continueType == 1) {
        SendGameAnswer(kMsgContinueBuy, {itemId, amountC});
    } else {
        // A client started from the partner portal opens the partner's page.
        OpenWebAddress(LookupTextF((PortalStartFlag & 1) != 0 ? "GAME_OPENLOTOFVYRPAGEBTN_URL_KESTRIL_JPN"
                                                              : "GAME_OPENLOTOFVYRPAGEBTN_URL_HALVEX_JPN"));
    }
    CMsgBox::OnOK();
}

void CContinueMsgBox::OnCancel() {
    // Declining a purchase is reported with zeros for item and amount; cancelling the other types
    // sends nothing.
    if (continueType == 1) SendGameAnswer(kMsgContinueBuy, {0, 0});
    CMsgBox::OnCancel();
}

CContinueMsgBox* ShowContinueMsgBox(uint32_t itemId, int32_t type, bool modal, MsgBoxType buttons,
                                    uint32_t autoCloseMs, uint32_t b, uint32_t c, int32_t ownerTaskId,
                                    uint32_t ownerTaskTag, vanta::CCtrl* owner, int32_t answerId) {
    // A nonzero setting turns these boxes off altogether, and the caller gets null just as on a
    // failure.
    if (GetClientSettings().block.OptionValues[kOptionContinueWnd] != 0) return nullptr;
    const ItemMasterRecord* record = CItemContainer::Instance().Find(static_cast<int32_t>(itemId));
    // Types 0 and 1 name the item in their text and need its record; the missing-money notice does
    // not.
    if (record == nullptr && type != 2) return nullptr;
    auto* box = new (std::nothrow) CContinueMsgBox;
    if (box == nullptr) return nullptr;
    // Here the fields are filled before Show, and no open box is searched for, so each call makes
    // a new one.
    box->continueType = type;
    box->itemId = itemId;
    box->amountB = b;
    box->amountC = c;
    const std::u16string text = ContinueText(type, record, b, c);
    if (!box->Show(u"", text.c_str(), modal, buttons, autoCloseMs, ownerTaskId, ownerTaskTag, owner, answerId)) {
        CCtrWinPtr::Discard(box);
        return nullptr;
    }
    return box;
}
