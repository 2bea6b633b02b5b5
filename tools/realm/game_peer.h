#pragma once
// The game server of the local test realm: a listening context on 127.0.0.1
// that speaks the game server's session messages. It answers the version
// message with its version and a challenge, checks the login digest against
// the credentials it was given and answers with the scripted result; it
// counts keep-alives and logouts. A script makes it refuse, drop the
// connection at a chosen stage or send records of its own.
//
// Several game peers may run at once (a server change moves the client from
// one to the next); main thread only, driven by nmw_poll.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nmw/conn.h"
#include "tools/realm/abyss_keeper.h"
#include "tools/realm/event_keeper.h"
#include "tools/realm/field_characters.h"
#include "tools/realm/field_combat.h"
#include "tools/realm/field_events.h"
#include "tools/realm/field_show.h"
#include "tools/realm/notice_board.h"
#include "tools/realm/npc_talk.h"
#include "tools/realm/look_shop_keeper.h"
#include "tools/realm/mannequin_keeper.h"
#include "tools/realm/shop_keeper.h"
#include "tools/realm/own_skills.h"
#include "tools/realm/own_status_points.h"
#include "tools/realm/own_partner.h"
#include "tools/realm/partner_protect_realm.h"
#include "tools/realm/trans_migration_keeper.h"
#include "tools/realm/motion_try_keeper.h"
#include "tools/realm/try_items_keeper.h"
#include "tools/realm/own_titles.h"
#include "tools/realm/recruit_board.h"
#include "tools/realm/social_lists.h"

struct tcpctx;

namespace realm {

enum class GameDropStage {
    Never,
    OnConnect,       // close as soon as the connection is accepted
    OnVersion,       // close instead of answering the version message
    AfterChallenge,  // answer the version, send the challenge, then close
    OnLogin,         // close instead of answering the login
    AfterLogin,      // answer the login, then close
};

// The own character's levels and status values, sent right after its entry
// record (levels 575, maxima 545, current values 540) so that its bars and
// the status window show them. It enters wounded, so that a healing item
// shows its effect.
struct OwnStatusValues {
    uint8_t level = 12;
    uint8_t jobLevel = 5;  // of the class the character is in: its job's tier, or its joint job
    int32_t jobId = 0;
    int32_t jointJobId = 0;  // 41 or 42 while a joint job is set
    std::array<uint8_t, 4> tierLevels{5, 0, 0, 0};  // the job levels of the four job tiers
    std::array<uint64_t, 3> current{300, 180, 60};  // HP, MP, SP
    std::array<uint64_t, 3> maximum{420, 180, 100};
    uint32_t fourth = 30;  // EP
    uint32_t fourthMaximum = 50;
};

// The character a game server hands the client on entry (message 511).
struct EnteringCharacter {
    uint32_t objectId = kOwnObjectIdBase;
    uint32_t characterId = 1;
    int8_t battleKind = 0;
    std::string name = "Rowan";
    // The twelve appearance and class values (race first, sex third).
    std::array<uint16_t, 12> looks{};
    uint32_t mapId = 10010000;
    uint8_t cellX = 50;
    uint8_t cellY = 50;
    uint8_t direction = 2;  // x 45 degrees
    std::array<uint32_t, 8> status{};
    uint32_t value35 = 0xFFFFFFFFu;  // none
    uint8_t value36 = 0;
    uint64_t money = 0;
    uint32_t points = 0;
    uint32_t pointResetSeconds = 0;
    std::vector<uint32_t> equipment;
    uint32_t flags = 0;
    uint16_t titleId = 0;
    uint8_t knightWarFlag = 0;  // the world holds a knight war
    OwnStatusValues values;
};

struct GamePeerScript {
    // The items (id, count) of a gift the lobby delivered, by gift id: a
    // received gift (1680 with flag 0) puts them into the bag.
    std::function<std::vector<std::pair<uint32_t, uint16_t>>(uint32_t giftId)> giftContents;
    uint32_t version = 1057;
    int32_t challenge1 = 918273;
    int32_t challenge2 = -4455;
    // Result sent for a login whose user id and digest check out.
    int32_t loginResult = 0;
    // Result sent when they do not.
    int32_t badLoginResult = -3;
    uint32_t serverTime = 1700000000;
    std::string userId;
    std::string passwordText;  // the text the client digests (MD5 hex of the password)
    std::string password;      // the password as typed: a single-sign-on login (flag 1) digests it unchanged
    uint32_t clientIdNumber = 0;  // 0: any
    // The partner-portal login (message 10050): the pair of the latest
    // account or lobby challenge and the login key that login delivered.
    int32_t portalChallenge1 = 0;
    int32_t portalChallenge2 = 0;
    std::string loginKey;
    GameDropStage dropAt = GameDropStage::Never;
    // The name of a character detail answer for an id the realm does not
    // know (the own character and the field players answer with their own).
    std::string detailName = "Traveller";
    // Sent, in order, right after the challenge.
    std::vector<std::vector<uint8_t>> recordsAfterChallenge;
    // The character entered with the game (message 511, answering the
    // client's 509 after an accepted login); by default the realm's Rowan.
    // A realm with a lobby names the character selected there.
    std::function<EnteringCharacter()> enteringCharacter;
    // Plays the scripted field events (field_events.h) after the client's
    // first map entry; Tick drives them.
    bool fieldEvents = false;
    // Plays the field show (field_show.h) once the field events are over
    // (after the first map entry without them).
    bool fieldShow = false;
    // Answer the end of the client's logout countdown (28) with the logout's
    // completion (29), which sends the client back to the selection.
    bool answerLogoutFinish = false;
    // Plays the scripted field characters around the own character once the
    // client has entered the map (Tick drives them), on a map of this side.
    bool fieldCharacters = false;
    uint16_t fieldMapSide = 64;
};

struct GamePeerLog {
    std::vector<uint16_t> received;  // message ids in order of arrival
    std::vector<std::vector<uint8_t>> records;  // every record as it arrived
    uint32_t clientVersion = 0;
    uint32_t clientIdNumber = 0;
    std::string loginUserId;
    std::string loginDigest;
    std::vector<uint8_t> hardwareAddress;
    uint32_t loginFlag = 0;
    uint8_t portalCode = 0;
    bool loginAccepted = false;
    int32_t keepAlives = 0;
    int32_t detailAnswers = 0;  // character details (525) sent for requests (524)
    int32_t pickUps = 0;        // pick-ups of the scripted ground item answered (2015)
    int32_t entries = 0;        // own character records (511) sent
    int32_t mapEntries = 0;     // map entries completed by the client (4606)
    std::vector<uint32_t> loadingHolds;  // values of the client's 8202
    int32_t logouts = 0;
    int32_t logoutRequests = 0;  // the client's 31, each answered with 32 (result 0)
    int32_t logoutFinishes = 0;  // the client's 28 (countdown ended), each answered with 29
    int32_t accepted = 0;
    int32_t closed = 0;
};

class AnotherBookKeeper;

class GamePeer {
public:
    explicit GamePeer(GamePeerScript script);
    ~GamePeer();
    GamePeer(const GamePeer&) = delete;
    GamePeer& operator=(const GamePeer&) = delete;

    // Listens on 127.0.0.1 with an ephemeral port and the Rijndael record
    // cipher; false when the middleware gives no context.
    bool Start();
    int32_t Port() const;

    // Sends a record (id and fields, without the length header) to the
    // client; false when there is no connection or no room.
    bool Send(const std::vector<uint8_t>& record);
    void Drop();
    bool HasClient() const;

    GamePeerScript& Script() { return script_; }
    // Sends the scripted field records and events that are due (main loop,
    // tests).
    void Tick(uint32_t nowMs);
    const FieldEventPlayer& FieldEvents() const { return fieldEvents_; }
    const FieldEventPlayer& FieldShow() const { return fieldShow_; }
    const FieldCharacters& Field() const { return field_; }
    const FieldCombat& Combat() const { return combat_; }
    const OwnTitles& Titles() const { return titles_; }
    const OwnStatusPoints& StatusPoints() const { return statusPoints_; }
    const OwnPartner& Partner() const { return partner_; }
    const TransMigrationKeeper& Migration() const { return migration_; }
    const MotionTryKeeper& MotionLesson() const { return motionLesson_; }
    const TryItemsKeeper& TryItems() const { return tryItems_; }
    const AnotherBookKeeper& AnotherBook() const { return *anotherBook_; }
    const PartnerProtectRealm& Protect() const { return protect_; }
    // The partner-protect stage on its own map (the realm program) and its
    // timed steps.
    void SetProtectStageMap(uint32_t mapId) { protect_.SetStageMap(mapId); }
    void TickProtect(uint32_t nowMs);
    // The master of the room the character joined takes it to the stage.
    bool MoveProtectRoomToStage();
    PartnerProtectOwn ProtectOwn() const;
    // The bingo card, theater schedule and status transfer.
    EventKeeper& Events() { return events_; }
    FieldCombat& Combat() { return combat_; }
    const GamePeerLog& Log() const { return log_; }
    AbyssKeeper& Abyss() { return abyss_; }
    // The talking NPC's conversation and what the client answered.
    const NpcTalk& Talk() const { return npcTalk_; }
    // The merchant's talk and what the client chose.
    const ShopKeeper& Merchant() const { return shopKeeper_; }
    const LookShopKeeper& Stylist() const { return lookShop_; }
    // The mannequins' store and what their windows sent.
    const MannequinKeeper& Mannequins() const { return mannequins_; }
    // The recruitment board and the own posting.
    const RealmRecruitBoard& Recruits() const { return recruits_; }
    // The party, block list and ring the client's friend window asks of.
    const SocialLists& Lists() const { return lists_; }
    // The own ring and its members (the realm sends them on the field).
    bool SendOwnRing();
    // Gift answers (1680): the gift id and the flag (0 receive, 1 decline),
    // in order. Each is answered with 1681: result 0 for a receive, 1 for a
    // decline (the gift goes back), -1 for a gift asked about twice.
    const std::vector<std::pair<uint32_t, uint8_t>>& GiftAnswers() const { return giftAnswers_; }
    // The notice board the keeper opens.
    const NoticeBoard& Board() const { return board_; }
    NoticeBoard& Board() { return board_; }

    // The name a character detail answer carries for an object: the entered
    // character's, a field player's, else the script's detailName.
    std::string DetailNameOf(uint32_t objectId) const;
    // The character details (message 525) of an object: the id twice, the
    // name, and every other field zero or empty.
    // The details of a character; a stall comment marks its stall open.
    static std::vector<uint8_t> CharaDetailRecord(uint32_t objectId, const std::string& name,
                                                  const std::string& stall = "");
    // The own character's record (message 511) of a character.
    static std::vector<uint8_t> MyCharacterInfoRecord(const EnteringCharacter& chara);
    // The records that follow it: the levels (575), the maxima (545) and
    // the current values (540) of the character.
    static std::vector<std::vector<uint8_t>> OwnStatusRecords(const EnteringCharacter& chara);

    // Middleware callbacks (the one running peer).
    int OnRecord(NmwConnHandle conn, const uint8_t* record, int length);
    void OnAccept(NmwConnHandle conn);
    void OnClosed(NmwConnHandle conn);

private:
    void AnswerVersion(const uint8_t* record, int length);
    void AnswerLogin(const uint8_t* record, int length);
    void AnswerPortalLogin(const uint8_t* record, int length);
    void SendLoginResult(bool accepted);
    void AnswerEnter();
    void AnswerLogoutRequest(const uint8_t* record, int length);
    void AnswerPickUp(const uint8_t* record, int length);
    void AnswerNpcTalk(uint16_t id, const uint8_t* record, int length);
    void AnswerGift(const uint8_t* record, int length);
    std::vector<std::pair<uint32_t, uint8_t>> giftAnswers_;
    uint32_t nextGiftSerial_ = 1910;  // the received gifts' items, up to 1919
    NoticeBoard board_;
    NpcTalk npcTalk_;
    ShopKeeper shopKeeper_;
    LookShopKeeper lookShop_;
    MannequinKeeper mannequins_;
    OwnSkills skills_;
    OwnStatusPoints statusPoints_;
    OwnTitles titles_;
    OwnPartner partner_;
    TransMigrationKeeper migration_;
    MotionTryKeeper motionLesson_;
    TryItemsKeeper tryItems_;
    std::unique_ptr<AnotherBookKeeper> anotherBook_;
    PartnerProtectRealm protect_;
    AbyssKeeper abyss_;
    EventKeeper events_;
    uint32_t startMs_ = 0;  // the server clock runs from here
    RealmRecruitBoard recruits_;
    SocialLists lists_;
    SocialOwn ListsOwn() const;
    FieldEventPlayer fieldEvents_;
    bool fieldEventsPending_ = false;
    FieldEventPlayer fieldShow_;
    bool fieldShowPending_ = false;
    FieldEventPlace entered_;
    std::string enteredName_;
    bool groundItemTaken_ = false;
    FieldCharacters field_;
    bool fieldPending_ = false;
    FieldCombat combat_;
    uint8_t enteredX_ = 0;
    uint8_t enteredY_ = 0;
    uint32_t enteredMapId_ = 0;
    FieldMapPlace place_;

    GamePeerScript script_;
    GamePeerLog log_;
    tcpctx* context_ = nullptr;
    NmwConnHandle client_{};
};

// Builds a record from an id and fields big-endian, for scripts and tests.
class GameRecordWriter {
public:
    explicit GameRecordWriter(uint16_t id);
    GameRecordWriter& U8(uint8_t v);
    GameRecordWriter& U16(uint16_t v);
    GameRecordWriter& U32(uint32_t v);
    GameRecordWriter& U64(uint64_t v);
    GameRecordWriter& Bytes(const void* bytes, int n);
    GameRecordWriter& Text(const std::string& text);  // with its zero byte
    GameRecordWriter& Raw(const void* bytes, int n);  // bytes as they stand
    const std::vector<uint8_t>& Record() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace realm
