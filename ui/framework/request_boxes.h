#pragma once
// Invitations and confirmations that answer a server: message boxes that keep
// the key of what they ask about and send their answer themselves (through
// answer_sender.h) when OK or Cancel is pressed, some also when they close
// unanswered. An opener activates an open box of the same kind and key
// instead of opening a second one.
#include <cstdint>
#include <string>

#include "ui/framework/msg_box.h"

constexpr MsgBoxKind kPartyMsgBoxKind = 1;
constexpr MsgBoxKind kPartyListMsgBoxKind = 2;
constexpr MsgBoxKind kFriendMsgBoxKind = 3;
constexpr MsgBoxKind kRingMsgBoxKind = 4;
constexpr MsgBoxKind kBlockListMsgBoxKind = 5;
constexpr MsgBoxKind kBondListMsgBoxKind = 7;
constexpr MsgBoxKind kAttractionDeleteMsgBoxKind = 8;
constexpr uint32_t kRequestBoxMs = 30000;
// Names carried by the block-list and bond boxes: at most 31 characters.
constexpr size_t kRequestNameChars = 31;

// A party invitation: 6603 on OK, 6607 on Cancel and again on every close.
class CPartyMsgBox : public CMsgBox {
public:
    CPartyMsgBox() { kind = kPartyMsgBoxKind; }
    uint32_t GetKey() const { return inviterId_; }
    std::optional<uint32_t> GetKeyId() const override { return inviterId_; }
    void SetKey(uint32_t inviterId) { inviterId_ = inviterId; }
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

private:
    uint32_t inviterId_ = 0xFFFFFFFF;
};

// A party-list request: 7086 {1 or 0, id, name}; unanswered, a refusal on closing.
class CPartyListMsgBox : public CMsgBox {
public:
    CPartyListMsgBox() { kind = kPartyListMsgBoxKind; }
    std::optional<uint32_t> GetKeyId() const override { return requesterId; }
    void SetName(const char16_t* name) { requesterName = name != nullptr ? name : u""; }
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

    uint32_t requesterId = 0;
    std::u16string requesterName;
    bool pending = false;

private:
    void Answer(uint32_t answer);
};

// Friend request (mode 0) or removal (mode 1), answered to the lobby.
class CFriendMsgBox : public CMsgBox {
public:
    CFriendMsgBox() { kind = kFriendMsgBoxKind; }
    std::optional<uint32_t> GetKeyId() const override { return personId; }
    void OnOK() override;
    void OnCancel() override;

    uint32_t personId = 0;
    int32_t mode = 0;
};

// Offers to block friend requests after the third refusal in a row.
class CFriendBlockBox : public CMsgBox2 {
public:
    void OnOK() override;
};

// Ring invitation (mode 0), expelling a member (1) or leaving (2).
class CRingMsgBox : public CMsgBox {
public:
    CRingMsgBox() { kind = kRingMsgBoxKind; }
    std::optional<uint32_t> GetKeyId() const override { return ringId; }
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

    uint32_t ringId = 0;
    int32_t mode = 0;
};

class CBlockListMsgBox : public CMsgBox {
public:
    CBlockListMsgBox() { kind = kBlockListMsgBoxKind; }
    const std::u16string* GetKeyName() const override { return &characterName; }
    void OnOK() override;
    std::u16string characterName;
};

// A bond request (kind 0 answers with 8163, kind 1 with 8167) or a removal (8168).
class CBondListMsgBox : public CMsgBox {
public:
    CBondListMsgBox() { kind = kBondListMsgBoxKind; }
    const std::u16string* GetKeyName() const override { return &requesterName; }
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

    uint32_t characterId = 0;
    std::u16string requesterName;
    uint8_t requestKind = 0;
    uint8_t removal = 0;
    uint8_t leader = 0;
    uint8_t answered = 0;

private:
    void AnswerRequest(uint32_t answer);
    void SendRemoval() const;
};

class CAttractionDeleteMsgBox : public CMsgBox {
public:
    CAttractionDeleteMsgBox() { kind = kAttractionDeleteMsgBoxKind; }
    std::optional<uint32_t> GetKeyId() const override { return attractionId; }
    void OnOK() override;
    uint32_t attractionId = 0;
};

// The drop confirmation of one item; the open ones form the drop chain.
class CDropItemMsgBox : public CListMsgBox {
public:
    ~CDropItemMsgBox() override;
    void OnOK() override;
    void OnClose() override;

    // False when the chain holds a box for the same item already.
    static bool AppendToChain(CDropItemMsgBox* box);
    // Unlinks the item's box and, unless keep is set, closes it.
    static void RemoveForItem(const void* item, bool keep);
    static CDropItemMsgBox* ChainHead();

    const void* item = nullptr;
    int32_t serial = 0;  // the item's serial, for the drop routine
    uint16_t count = 0;
    int32_t mode = 0;

private:
    void LeaveChain();
};

// Continue: a request (type 0), a purchase (1) or a missing-money notice (2).
class CContinueMsgBox : public CMsgBox {
public:
    void OnOK() override;
    void OnCancel() override;

    int32_t continueType = 0;
    uint32_t itemId = 0;
    uint32_t amountB = 0;
    uint32_t amountC = 0;
};

// The item manager's drop routine, run again from a confirmed drop box with
// the box's item and serial.
using ItemDropRoutine = void (*)(const void* item, int32_t serial, int32_t count, bool confirmed, int32_t mode);
void SetItemDropRoutine(ItemDropRoutine routine);

CPartyMsgBox* ShowPartyMsgBox(uint32_t inviterId, const char16_t* title, const char16_t* text);
CPartyListMsgBox* ShowPartyListMsgBox(uint32_t requesterId, const char16_t* requesterName, const char16_t* title,
                                      const char16_t* text, bool modal, MsgBoxType type, uint32_t autoCloseMs);
CFriendMsgBox* ShowFriendMsgBox(int32_t mode, uint32_t personId, const char16_t* title, const char16_t* text,
                                bool modal, MsgBoxType type, uint32_t autoCloseMs);
CRingMsgBox* ShowRingMsgBox(int32_t mode, uint32_t id, const char16_t* title, const char16_t* text, bool modal,
                            MsgBoxType type, uint32_t autoCloseMs);
CBlockListMsgBox* ShowBlockListMsgBox(const char16_t* name, const char16_t* title, const char16_t* text, bool modal,
                                      MsgBoxType type, uint32_t autoCloseMs);
CBondListMsgBox* ShowBondListMsgBox(bool removal, uint8_t requestKindOrLeader, uint32_t characterId,
                                    const char16_t* requesterName, const char16_t* title, const char16_t* text,
                                    bool modal, MsgBoxType type, uint32_t autoCloseMs);
CAttractionDeleteMsgBox* ShowAttractionDeleteMsgBox(uint32_t attractionId, const char16_t* title,
                                                    const char16_t* text, bool modal, MsgBoxType type,
                                                    uint32_t autoCloseMs);
// The drop confirmation of the item (its record, the chain's key) with the
// item's serial; null while the item has a box already.
CDropItemMsgBox* ShowDropItemMsgBox(const void* item, uint16_t count, const char16_t* text, int32_t mode,
                                    int32_t serial = 0);
CContinueMsgBox* ShowContinueMsgBox(uint32_t itemId, int32_t type, bool modal, MsgBoxType buttons,
                                    uint32_t autoCloseMs, uint32_t b, uint32_t c, int32_t ownerTaskId,
                                    uint32_t ownerTaskTag, vanta::CCtrl* owner, int32_t answerId);

// Friend refusals since the last accepted request.
uint8_t GetFriendRefusalCount();
void ResetFriendRefusalCount();


