/*
 * Plays the game server on the loopback address for one client at a time. The network library's
 * callbacks find the peer by its context; OnRecord then logs each record, picks the answer by
 * message id, mostly from a keeper object, and sends it through Send. The client passes the
 * version check and the login before AnswerEnter places its character. Its map entry then only
 * sets pending flags, and the next Tick starts the timed field parts. All of them share the client
 * handle, the script and the log. The record writer at the end lays out the bytes of the answers.
 */
#include "tools/realm/game_peer.h"

#include "tools/realm/chara_action_records.h"
#include "tools/realm/field_characters.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/partner_heal_keeper.h"
#include "tools/realm/trans_catalog_keeper.h"

#include "tools/realm/another_book_keeper.h"
#include "platform/os/clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "nmw/pack.h"
#include "nmw/proto.h"
#include "nmw/tcp.h"
#include "nmw/util.h"
#include "session/game_msg_ids.h"
#include "tools/realm/item_choice_records.h"
#include "tools/realm/ancient_arch_keeper.h"
#include "tools/realm/own_equipment.h"
#include "tools/realm/own_states.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/player_records.h"
#include "tools/realm/realm_peer.h"

namespace realm {

namespace {
}  // namespace

namespace {

constexpr int kBuffer = 65536;
constexpr uint16_t kMsgVersion = kGameMsgVersion;
constexpr uint16_t kMsgVersionAnswer = kGameMsgVersionAnswer;
constexpr uint16_t kMsgChallenge = kGameMsgChallenge;
constexpr uint16_t kMsgLogin = kGameMsgLogin;
constexpr uint16_t kMsgLoginResult = kGameMsgLoginResult;
constexpr uint16_t kMsgLogout = kGameMsgLogout;
constexpr uint16_t kMsgLogoutRequest = kGameMsgLogoutRequest;
// The title a confirmed job switch earns (Dragon Bane of the sample titles).
constexpr uint32_t kJobSwitchTitle = 6;
constexpr uint16_t kMsgLogoutResult = 32;
constexpr uint16_t kMsgLogoutFinish = 28;  // the client's countdown has ended
constexpr uint16_t kMsgLogoutDone = 29;    // the client may go back to the selection
constexpr uint16_t kMsgCharaCurrentValues = 540;
constexpr uint16_t kMsgCharaMaxValues = 545;
constexpr uint8_t kLogoutCancel = 0xFF;
constexpr uint16_t kMsgKeepAlive = kGameMsgKeepAlive;
constexpr uint16_t kMsgPortalLogin = kGameMsgPortalLogin;
constexpr uint16_t kMsgPortalLoginResult = kGameMsgPortalLoginResult;

// The running peers by their listening context: the middleware's callbacks
// name the connection, whose context tells the peer.
struct RunningPeer {
    tcpctx* context;
    // Not owned. The peer takes its entry out in its destructor, so the pointer holds as long as
    // the entry exists.
    GamePeer* peer;
};

// A static inside the function exists from the first call on, whatever the order of other statics.
// The list has no lock, so starting and ending peers must not overlap with callbacks on another
// thread.
std::vector<RunningPeer>& RunningPeers() {
    static std::vector<RunningPeer> peers;
    return peers;
}

// Gives null for a connection whose context belongs to no registered peer. The thunks then do
// nothing.
GamePeer* FindPeer(conn_t* conn) {
    tcpctx* context = nmw_conn_get_tcpcontext(conn);
    for (const RunningPeer& running : RunningPeers()) {
        if (running.context == context) return running.peer;
    }
    return nullptr;
}

// The library takes plain functions, so this passes the call on to the right object. The handle
// pairs the connection with its serial, which tells this connection from another one at the same
// pointer.
int OnRecordThunk(conn_t* conn, uint32_t serial, const unsigned char* record, int length) {
    GamePeer* peer = FindPeer(conn);
    return peer ? peer->OnRecord(NmwConnHandle{conn, serial}, record, length) : 0;
}

int OnAcceptThunk(conn_t* conn, uint32_t serial) {
    if (GamePeer* peer = FindPeer(conn)) peer->OnAccept(NmwConnHandle{conn, serial});
    return 0;
}

void OnCloseThunk(conn_t* conn, uint32_t serial, int) {
    if (GamePeer* peer = FindPeer(conn)) peer->OnClosed(NmwConnHandle{conn, serial});
}

// The server's side of a challenge: the SHA-1 text of the formatted input
// (at most 127 bytes, as the client digests it).
std::string ChallengeDigest(const char* input, int n) {
    // The callers pass the return value of snprintf, which is the length the text would have had.
    // With n = 140 the 128-byte buffer holds 127 characters and a zero, so 127 are digested. A
    // negative n, a formatting error, gives the digest of an empty text.
    return RealmSha1Hex(std::string(input, static_cast<size_t>(n < 0 ? 0 : (n < 128 ? n : 127))));
}

// Takes the text up to the first zero byte, or all count bytes if there is none. A 41-byte digest
// field with its zero at index 40 becomes 40 characters.
std::string FieldText(const uint8_t* bytes, int count) {
    const void* zero = std::memchr(bytes, 0, static_cast<size_t>(count));
    const int n = zero ? static_cast<int>(static_cast<const uint8_t*>(zero) - bytes) : count;
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

}  // namespace

// The start time is the zero point of the server clock that event answers are given with, so that
// clock runs from construction and not from Start.
GamePeer::GamePeer(GamePeerScript script) : script_(std::move(script)) {
    anotherBook_ = std::make_unique<AnotherBookKeeper>();
    startMs_ = platform::TimeGetTime();
}

GamePeer::~GamePeer() {
    // Without a context the peer was never put on the list, so there is nothing to undo.
    if (context_ == nullptr) return;
    // The context is cleaned up while the peer is still listed, so a callback that comes during
    // the cleanup still finds it.
    nmw_tcpcontext_cleanup(context_);
    auto& peers = RunningPeers();
    std::erase_if(peers, [&](const RunningPeer& running) { return running.peer == this; });
}

bool GamePeer::Start() {
    // The 0 after the address leaves the choice of a free port to the system. Several peers can so
    // run side by side, and Port() tells the chosen one.
    context_ = nmw_tcpcontext_create(1, "127.0.0.1", 0, 4, kBuffer, kBuffer, 3600, NMW_OPT_RIJNDAEL, 16, 0, 1, 0);
    if (context_ == nullptr) return false;
    // Listed before the callbacks are set, because each of them looks the peer up by its context.
    RunningPeers().push_back({context_, this});
    nmw_tcpcontext_set_conn_parser(context_, nmw_protocol_parser_len16, OnRecordThunk);
    nmw_tcpcontext_set_conn_acceptwatcher(context_, OnAcceptThunk);
    nmw_tcpcontext_set_conn_closewatcher(context_, OnCloseThunk);
    nmw_tcpcontext_set_parse_count(context_, 64);
    return true;
}

// Gives 0 until Start has succeeded.
int32_t GamePeer::Port() const { return context_ ? nmw_tcpcontext_local_port(context_) : 0; }

bool GamePeer::HasClient() const { return nmw_conn_is_valid(client_); }

// Every record to the client goes through here. False means that it was not sent, and nothing is
// queued for a later try.
bool GamePeer::Send(const std::vector<uint8_t>& record) {
    const int n = static_cast<int>(record.size());
    // A record that does not fit into the free room of the send buffer is refused as a whole,
    // before it is traced.
    if (nmw_conn_writable(client_) < n) return false;
    TraceRecord(RecordServer::Game, false, record.data(), record.size());
    if (nmw_send_record(client_.conn, client_.serial, record.data(), n) < 0) return false;
    // The fight and the map place follow what the client has been sent, so they see a record only
    // after it went out. A failed send leaves both as they were.
    combat_.Observe(record);
    place_.Note(record);
    return true;
}

// Does not clear the handle itself. OnClosed does that when the library reports the close.
void GamePeer::Drop() {
    if (!nmw_conn_is_valid(client_)) return;
    nmw_conn_close(client_);
    nmw_conn_set_timeout(client_, 0);
}

// The newest connection becomes the client, and later answers go to it.
void GamePeer::OnAccept(NmwConnHandle conn) {
    client_ = conn;
    ++log_.accepted;
    if (script_.dropAt == GameDropStage::OnConnect) Drop();
}

void GamePeer::OnClosed(NmwConnHandle conn) {
    ++log_.closed;
    // The close of an earlier connection may be reported after a new one was accepted. The
    // comparison keeps it from clearing the new client.
    if (nmw_conn_handle_equal(conn, client_)) nmw_conn_clear(&client_);
}

// The id is the first word of a record and its fields start at offset 2, hence the 2 in the reads
// below. A record too short for an id is ignored, and one whose fields cannot be read is logged
// but mostly goes unanswered.
int GamePeer::OnRecord(NmwConnHandle, const uint8_t* record, int length) {
    uint16_t id = 0;
    if (nmw_get_u16(record, length, 0, &id) < 0) return 0;
    TraceRecord(RecordServer::Game, true, record, static_cast<size_t>(length));
    log_.received.push_back(id);
    // Must come before the switch: several cases hand log_.records.back() to a keeper as the
    // record just received.
    log_.records.emplace_back(record, record + length);
    switch (id) {
        case kMsgVersion:
            AnswerVersion(record, length);
            break;
        case kMsgLogin:
            AnswerLogin(record, length);
            break;
        case kMsgPortalLogin:
            AnswerPortalLogin(record, length);
            break;
        case kMsgKeepAlive:
            // Answered, as the client's link is closed after five minutes
            // with nothing received.
            ++log_.keepAlives;
            Send(GameRecordWriter(kGameMsgKeepAliveAnswer).Record());
            break;
        case kGameMsgCharaDetailRequest: {
            uint32_t objectId = 0;
            if (nmw_get_u32(record, length, 2, &objectId) < 0) break;
            // Marla's details carry her open stall and its comment.
            const std::string stall = objectId == kStallKeeperId ? kStallKeeperComment : "";
            // Only details that were really sent are counted.
            if (Send(CharaDetailRecord(objectId, DetailNameOf(objectId), stall))) ++log_.detailAnswers;
            break;
        }
        case kGameMsgCharaEquipInfoRequest: {
            uint32_t charaId = 0;
            if (nmw_get_u32(record, length, 2, &charaId) < 0) break;
            const bool dem = charaId == kRealmInspectedDemId;
            for (const std::vector<uint8_t>& answer : InspectedEquipmentRecords(DetailNameOf(charaId), dem)) Send(answer);
            break;
        }
        case kGameMsgEntryReady:
            AnswerEnter();
            break;
        case kGameMsgSkillLearn:
        case kGameMsgSkillLevelUp: {
            uint16_t skillId = 0;
            if (nmw_get_u16(record, length, 2, &skillId) < 0) break;
            for (const std::vector<uint8_t>& answer : skills_.Answer(id, skillId)) Send(answer);
            break;
        }
        // The fight looks at the answer first. Only when it does not take it is the record tried
        // as a pick-up of the scripted ground item.
        case kGameMsgPopUpAnswer:
            if (!combat_.Answer(record, length, [this](const auto& r) { return Send(r); }))
                AnswerPickUp(record, length);
            break;
        case kGameMsgFreeShopBuy:
            for (const std::vector<uint8_t>& answer : lookShop_.OnPurchase(record, length)) Send(answer);
            break;
        case kGameMsgIrisGachaDraw:
            for (const std::vector<uint8_t>& answer : lookShop_.OnDraw(record, length)) Send(answer);
            break;
        case kGameMsgIrisGachaClose:
            lookShop_.OnLotteryClosed();
            break;
        case kGameMsgLookChange:
            for (const std::vector<uint8_t>& answer : lookShop_.OnLookChange(record, length)) Send(answer);
            break;
        case kGameMsgLookDataRequest: Send(lookShop_.LookListRecord()); break;
        case kGameMsgMannequinSetting:
        case kGameMsgMannequinClose:
        case kGameMsgMannequinLook:
        case kGameMsgMannequinSlotOpen:
        case kGameMsgMannequinFace:
        case kGameMsgMannequinHair:
        case kGameMsgMannequinHairColor:
        case kGameMsgMannequinMotion:
        case kGameMsgMannequinEmotion:
            for (const std::vector<uint8_t>& answer : mannequins_.OnMessage(id, record, length)) Send(answer);
            break;
        case kGameMsgFaceChange:
        case kGameMsgHairChange:
        case kGameMsgHairColorChange:
            for (const std::vector<uint8_t>& answer : lookShop_.OnLookExtend(id, record, length)) Send(answer);
            break;
        case kGameMsgNpcEvent:
        case kGameMsgChoiceAnswer:
        case kGameMsgStringInput:
        case kGameMsgQuestSelect:
        case kGameMsgMissionSelect:
            AnswerNpcTalk(id, record, length);
            break;
        case kGameMsgJobSwitch: {
            uint32_t decision = 0, second = 0;
            std::vector<uint16_t> skills(16);
            // The capacity goes in as the room of the array and comes out as the number of values
            // read, so three skills shrink the vector from 16 to 3. The other array reads here
            // work the same way.
            int capacity = static_cast<int>(skills.size());
            int pos = nmw_get_u32(record, length, 2, &decision);
            if (pos >= 0) pos = nmw_get_u32(record, length, pos, &second);
            if (pos < 0 || nmw_get_u16_array(record, length, pos, skills.data(), &capacity) < 0) break;
            skills.resize(static_cast<size_t>(capacity));
            // Read before OnJobSwitch, which can set the flag. Comparing the two states tells a
            // first switch from a repeated one, which earns nothing.
            const bool switchedBefore = npcTalk_.jobSwitched;
            for (const std::vector<uint8_t>& r : npcTalk_.OnJobSwitch(decision, skills)) Send(r);
            // The first confirmed switch earns a title.
            if (!switchedBefore && npcTalk_.jobSwitched) {
                for (const std::vector<uint8_t>& r : titles_.Earn(kJobSwitchTitle)) Send(r);
            }
            break;
        }
        case kGameMsgStatusPointPreview:
        case kGameMsgStatusPointAssign: {
            std::vector<uint16_t> values(8);
            int capacity = static_cast<int>(values.size());
            if (nmw_get_u16_array(record, length, 2, values.data(), &capacity) < 0) break;
            values.resize(static_cast<size_t>(capacity));
            if (id == kGameMsgStatusPointPreview) {
                // A preview is answered with one record, while an assignment can take several.
                // Both carry the same list of values.
                Send(statusPoints_.PreviewAnswer(values));
            } else {
                for (const std::vector<uint8_t>& answer : statusPoints_.Assign(values)) Send(answer);
            }
            break;
        }
        case kGameMsgTitleSet: {
            std::array<uint32_t, 4> ids{};
            int capacity = static_cast<int>(ids.size());
            if (nmw_get_u32_array(record, length, 2, ids.data(), &capacity) < 0) break;
            Send(titles_.AnswerSet(ids.data(), capacity));
            break;
        }
        case kGameMsgTitleWatch: {
            uint32_t titleId = 0;
            if (nmw_get_u32(record, length, 2, &titleId) < 0) break;
            for (const std::vector<uint8_t>& answer : titles_.AnswerWatch(titleId)) Send(answer);
            break;
        }
        case kGameMsgActionCommandChange: {
            // The server takes the new wait motion and shows it on the
            // player: the change comes back as the character's action command.
            uint16_t command = 0;
            if (nmw_get_u16(record, length, 2, &command) < 0) break;
            // The character is asked from the script at each use. Without that function a default
            // character stands in.
            const EnteringCharacter own = script_.enteringCharacter ? script_.enteringCharacter() : EnteringCharacter{};
            Send(ActionCommandRecord(own.objectId, static_cast<int16_t>(command)));
            break;
        }
        case kGameMsgTitleSeen: {
            uint32_t titleId = 0;
            if (nmw_get_u32(record, length, 2, &titleId) >= 0) titles_.Seen(titleId);
            break;
        }
        case kGameMsgMobSearch: {
            uint32_t monsterId = 0;
            if (nmw_get_u32(record, length, 2, &monsterId) < 0) break;
            for (const std::vector<uint8_t>& r : npcTalk_.OnMobSearchPick(monsterId)) Send(r);
            break;
        }
        // A request for the list ends the running monster search, and nothing is sent for it.
        case kGameMsgMobSearchListRequest:
            npcTalk_.OnMobSearchEnd();
            break;
        case kGameMsgDualJobChange: {
            uint16_t job = 0;
            std::vector<uint16_t> skills(10);
            int capacity = static_cast<int>(skills.size());
            // Each read returns the offset behind its field, so the skills are read right after
            // the job. A negative offset means that the field could not be read.
            const int pos = nmw_get_u16(record, length, 2, &job);
            if (pos < 0 || nmw_get_u16_array(record, length, pos, skills.data(), &capacity) < 0) break;
            skills.resize(static_cast<size_t>(capacity));
            for (const std::vector<uint8_t>& r : npcTalk_.OnDualJobSelect(job, skills)) Send(r);
            break;
        }
        case kGameMsgRecruitPost:
        case kGameMsgRecruitDelete:
        case kGameMsgRecruitList:
        case kGameMsgBondPupilInvite:
        case kGameMsgBondMasterInvite: {
            const EnteringCharacter own = script_.enteringCharacter ? script_.enteringCharacter() : EnteringCharacter{};
            for (const std::vector<uint8_t>& answer :
                 recruits_.Answer(std::vector<uint8_t>(record, record + length), own.objectId, own.name,
                                  own.characterId)) {
                Send(answer);
            }
            break;
        }
        case kGameMsgMapEntryComplete:
            ++log_.mapEntries;
            // The show follows the events' map change (or the first entry).
            fieldShowPending_ = script_.fieldShow && !fieldShow_.Started() &&
                                (!script_.fieldEvents || (fieldEvents_.Started() && fieldEvents_.Done()));
            // With both scripts set, the first arrival finds the events not started, so they
            // become pending and the show does not. On an arrival after the events are done it is
            // the other way round. Once both have started, neither becomes pending again.
            fieldEventsPending_ = script_.fieldEvents && !fieldEvents_.Started();
            // The characters in view are placed again on every arrival, as after a map change.
            fieldPending_ = script_.fieldCharacters;
            // The character's states, once it stands on the map (again after a map change).
            if (log_.entries > 0) Send(StateWordsRecord(entered_.ownObjectId, OwnStateWords()));
            break;
        case kMsgLogoutRequest:
            AnswerLogoutRequest(record, length);
            break;
        case kGameMsgMapEnter8202: {
            uint32_t hold = 0;
            // The value is only logged, without an answer.
            if (nmw_get_u32(record, length, 2, &hold) >= 0) log_.loadingHolds.push_back(hold);
            break;
        }
        case kMsgLogoutFinish:
            // If the script does not want this answer, the client waits on. The count goes up only
            // when the answer was sent.
            if (script_.answerLogoutFinish && Send(GameRecordWriter(kMsgLogoutDone).Record())) ++log_.logoutFinishes;
            break;
        case kMsgLogout:
            ++log_.logouts;
            Drop();
            break;
        case kGameMsgGiftRead:
            AnswerGift(record, length);
            break;
        case kGameMsgBbsClose:
        case kGameMsgBbsRead:
        case kGameMsgBbsWrite:
            for (const std::vector<uint8_t>& answer : board_.Answer(id, record, length, ListsOwn().name)) Send(answer);
            break;
        case kGameMsgPartyInviteAnswer:
        case kGameMsgPartyInvite:
        case kGameMsgPartyLeave:
        case kGameMsgPartyKick:
        case kGameMsgPartyName:
        case kGameMsgPartyDropRule:
        case kGameMsgBlockListRegister:
        case kGameMsgBlockListDelete:
        case kGameMsgRingPermit:
            for (const std::vector<uint8_t>& answer : lists_.Answer(log_.records.back(), ListsOwn())) Send(answer);
            break;
        default:
            // These keepers tell by themselves which ids are theirs, and the first one that claims
            // an id takes it. The order matters only where two would claim the same id.
            if (AbyssKeeper::Handles(id)) {
                const SocialOwn own = ListsOwn();
                for (const auto& answer : abyss_.Answer(record, length, own.characterId, own.name)) Send(answer);
                break;
            }
            if (AncientArchKeeper::Handles(id)) {
                // This keeper has no state of its own here, so it is given the cell the character
                // entered at.
                for (const auto& answer : AncientArchKeeper::Answer(record, length, enteredX_, enteredY_)) Send(answer);
                break;
            }
            if (EventKeeper::Handles(id)) {
                // The script's time plus the whole seconds since construction: after 65500 ms it
                // is serverTime + 65.
                const uint32_t now = script_.serverTime + (platform::TimeGetTime() - startMs_) / 1000;
                for (const std::vector<uint8_t>& answer : events_.Answer(record, length, now)) Send(answer);
                break;
            }
            if (AnotherBookKeeper::Handles(id)) {
                for (const std::vector<uint8_t>& answer : anotherBook_->Answer(log_.records.back())) Send(answer);
                break;
            }
            if (PartnerProtectRealm::Handles(id)) {
                for (const auto& answer : protect_.Answer(log_.records.back(), ProtectOwn())) Send(answer);
                break;
            }
            if (TryItemsKeeper::Handles(id)) {
                for (const std::vector<uint8_t>& answer : tryItems_.Answer(log_.records.back())) Send(answer);
                break;
            }
            if (MotionTryKeeper::Handles(id)) {
                for (const std::vector<uint8_t>& answer : motionLesson_.Answer(log_.records.back())) Send(answer);
                break;
            }
            if (TransMigrationKeeper::Handles(id)) {
                for (const std::vector<uint8_t>& answer : migration_.Answer(log_.records.back())) Send(answer);
                break;
            }
            if (TransCatalogKeeper::Handles(id)) {
                for (const std::vector<uint8_t>& answer : TransCatalogKeeper::Answer(log_.records.back())) Send(answer);
                break;
            }
            if (OwnPartner::Handles(id)) {
                for (const std::vector<uint8_t>& answer : partner_.Answer(log_.records.back())) Send(answer);
                break;
            }
            // The last resort for an id nobody claimed. Its result is not used, so a record the
            // fight does not know goes unanswered.
            combat_.Answer(record, length, [this](const auto& r) { return Send(r); });
            break;
    }
    return 0;
}

// The id is the u32 at offset 2 and the flag the byte behind it, at offset 6. A flag of 0 takes
// the gift's contents.
void GamePeer::AnswerGift(const uint8_t* record, int length) {
    uint32_t id = 0;
    uint8_t flag = 0;
    if (nmw_get_u32(record, length, 2, &id) < 0 || nmw_get_u8(record, length, 6, &flag) < 0) return;
    // Looked up before this answer is added to the list, as the gift would otherwise always count
    // as answered.
    const bool answered = std::any_of(giftAnswers_.begin(), giftAnswers_.end(),
                                      [id](const std::pair<uint32_t, uint8_t>& a) { return a.first == id; });
    giftAnswers_.emplace_back(id, flag);
    // A gift answered before gives -1, sent as 0xFFFFFFFF, whatever the flag. A first answer gives
    // 0 for flag 0 and 1 for any other flag. Only 0 hands out the contents, so a gift cannot be
    // emptied twice.
    const uint32_t result = answered ? static_cast<uint32_t>(-1) : flag == 0 ? 0u : 1u;
    if (result == 0 && script_.giftContents) {
        for (const auto& [itemId, count] : script_.giftContents(id)) {
            // The serials run on from gift to gift, and none above 1919 is given out. Items past
            // that point are not sent.
            if (nextGiftSerial_ > 1919) break;
            Send(ItemUpdateRecord(RealmItemOf(nextGiftSerial_++, itemId, 2, static_cast<int16_t>(count))));
        }
    }
    // The result follows the items, so they have been sent by the time the client reads it.
    Send(GameRecordWriter(kGameMsgGiftReadResult).U32(result).U32(id).Record());
}

PartnerProtectOwn GamePeer::ProtectOwn() const {
    const EnteringCharacter own = script_.enteringCharacter ? script_.enteringCharacter() : EnteringCharacter{};
    return PartnerProtectOwn{own.characterId, own.objectId, own.name, own.mapId, own.cellX, own.cellY};
}

// The number of map entries goes along, so the keeper can notice an arrival on a map by its
// change.
void GamePeer::TickProtect(uint32_t nowMs) {
    protect_.Tick(nowMs, log_.mapEntries, ProtectOwn(), [this](const std::vector<uint8_t>& r) { return Send(r); });
}

// False when the keeper does not make the move as well as when the record cannot be sent. In the
// first case nothing goes out.
bool GamePeer::MoveProtectRoomToStage() {
    std::vector<uint8_t> record;
    if (!protect_.MasterTakesRoomToStage(&record)) return false;
    return Send(record);
}

SocialOwn GamePeer::ListsOwn() const {
    const EnteringCharacter own = script_.enteringCharacter ? script_.enteringCharacter() : EnteringCharacter{};
    return SocialOwn{own.characterId, own.name, own.mapId, own.cellX, own.cellY};
}

// Stops at the first record that cannot be sent. The ones before it have gone out by then.
bool GamePeer::SendOwnRing() {
    for (const std::vector<uint8_t>& record : lists_.RingRecords(ListsOwn())) {
        if (!Send(record)) return false;
    }
    return true;
}

// Five message kinds end here. Each branch reads its own field and collects the records in out,
// which are sent together at the end. A field that cannot be read ends the call with nothing sent.
void GamePeer::AnswerNpcTalk(uint16_t id, const uint8_t* record, int length) {
    NpcTalk::Records out;
    if (id == kGameMsgNpcEvent) {
        uint32_t objectId = 0;
        if (nmw_get_u32(record, length, 2, &objectId) < 0) return;
        // Two NPCs have keepers of their own, and every other one belongs to the general talk.
        if (objectId == kShopNpcId) {
            out = shopKeeper_.OnEventRequest(objectId);
        } else if (objectId == kLookShopNpcId) {
            out = lookShop_.OnEventRequest(objectId);
        } else {
            out = npcTalk_.OnEventRequest(objectId);
        }
    } else if (id == kGameMsgQuestSelect) {
        uint32_t questId = 0;
        if (nmw_get_u32(record, length, 2, &questId) < 0) return;
        out = npcTalk_.OnQuestSelect(static_cast<int32_t>(questId));
    } else if (id == kGameMsgMissionSelect) {
        uint32_t missionId = 0;
        if (nmw_get_u32(record, length, 2, &missionId) < 0) return;
        out = npcTalk_.OnMissionSelect(static_cast<int32_t>(missionId));
    } else if (id == kGameMsgChoiceAnswer) {
        uint8_t answer = 0;
        if (nmw_get_u8(record, length, 2, &answer) < 0) return;
        // The answer does not say which question it belongs to, so it goes to the keeper with an
        // open choice: first the shop, then the look shop, otherwise the talk.
        if (shopKeeper_.ChoiceOpen()) {
            out = shopKeeper_.OnChoiceAnswer(answer);
        } else if (lookShop_.ChoiceOpen()) {
            out = lookShop_.OnChoiceAnswer(answer);
        } else {
            out = npcTalk_.OnChoiceAnswer(answer);
        }
        if (npcTalk_.boardAsked) {
            // The wish for the board is used up here, so one request opens it once. Its record
            // goes behind those of the talk.
            npcTalk_.boardAsked = false;
            out.push_back(board_.OpenRecord());
        }
    } else {
        uint8_t text[260];
        int count = sizeof text;
        if (nmw_get_bytes(record, length, 2, text, &count) < 0) return;
        // The field need not end with a zero, so its length is passed along.
        out = npcTalk_.OnTextInput(FieldText(text, count));
    }
    for (const std::vector<uint8_t>& r : out) Send(r);
}

void GamePeer::AnswerVersion(const uint8_t* record, int length) {
    // Both numbers go straight into the log, which therefore shows them even when the client is
    // dropped right after.
    int pos = nmw_get_u32(record, length, 2, &log_.clientVersion);
    if (pos >= 0) pos = nmw_get_u32(record, length, pos, &log_.clientIdNumber);
    // A clientIdNumber of 0 in the script accepts every client.
    const bool knownClient = script_.clientIdNumber == 0 || log_.clientIdNumber == script_.clientIdNumber;
    if (pos < 0 || !knownClient || script_.dropAt == GameDropStage::OnVersion) {
        Drop();
        return;
    }
    Send(GameRecordWriter(kMsgVersionAnswer).U32(script_.version).U32(0).Record());
    // A client of another version gets the answer and nothing more.
    if (log_.clientVersion != script_.version) return;
    // The casts keep the bits of negative numbers. The login check formats the same two numbers as
    // signed decimals, so both sides must read them as signed.
    Send(GameRecordWriter(kMsgChallenge)
             .U32(static_cast<uint32_t>(script_.challenge1))
             .U32(static_cast<uint32_t>(script_.challenge2))
             .Record());
    for (const std::vector<uint8_t>& extra : script_.recordsAfterChallenge) Send(extra);
    if (script_.dropAt == GameDropStage::AfterChallenge) Drop();
}

// The four fields are read in a chain: after one failure pos stays negative and the rest is
// skipped. Any failure drops the client without a login result.
void GamePeer::AnswerLogin(const uint8_t* record, int length) {
    uint8_t user[64];
    uint8_t digest[64];
    uint8_t address[6];
    int userCount = sizeof user;
    int digestCount = sizeof digest;
    int addressCount = sizeof address;
    int pos = nmw_get_bytes(record, length, 2, user, &userCount);
    if (pos >= 0) pos = nmw_get_bytes(record, length, pos, digest, &digestCount);
    if (pos >= 0) pos = nmw_get_bytes(record, length, pos, address, &addressCount);
    if (pos >= 0) pos = nmw_get_u32(record, length, pos, &log_.loginFlag);
    if (pos < 0 || script_.dropAt == GameDropStage::OnLogin) {
        Drop();
        return;
    }
    log_.loginUserId = FieldText(user, userCount);
    log_.loginDigest = FieldText(digest, digestCount);
    log_.hardwareAddress.assign(address, address + addressCount);

    char input[128];
    // The flag tells which of the two script texts the client put into its digest: password for 1,
    // passwordText for any other value.
    const std::string& text = log_.loginFlag == 1 ? script_.password : script_.passwordText;
    // The text is the first number, the password and the second number without separators. With
    // 12, abc and 34 it is 12abc34.
    const int n = std::snprintf(input, sizeof input, "%d%s%d", script_.challenge1, text.c_str(), script_.challenge2);
    // A SHA-1 digest in hex has 40 characters, so the field must be 41 bytes long with a zero at
    // the end. The length is tested before digest[40] is read, as a shorter field leaves that byte
    // unset.
    SendLoginResult(log_.loginUserId == script_.userId && log_.loginDigest == ChallengeDigest(input, n) &&
                    digestCount == 41 && digest[40] == 0);
}

// The login by key instead of a user name and password. The key stands in the place of the user
// id, and the digest is made over it with a second pair of challenge numbers.
void GamePeer::AnswerPortalLogin(const uint8_t* record, int length) {
    uint8_t key[64];
    uint8_t digest[64];
    int keyCount = sizeof key;
    int digestCount = sizeof digest;
    int pos = nmw_get_bytes(record, length, 2, key, &keyCount);
    if (pos >= 0) pos = nmw_get_bytes(record, length, pos, digest, &digestCount);
    if (pos >= 0) pos = nmw_get_u8(record, length, pos, &log_.portalCode);
    if (pos < 0 || script_.dropAt == GameDropStage::OnLogin) {
        Drop();
        return;
    }
    log_.loginUserId = FieldText(key, keyCount);
    log_.loginDigest = FieldText(digest, digestCount);
    char input[128];
    // The code goes in as one character: code 65 with 5, key and 7 gives A5key7. A code of 0 puts
    // a zero byte first, which is still digested because the length n is passed and not measured
    // again.
    const int n = std::snprintf(input, sizeof input, "%c%d%s%d", static_cast<char>(log_.portalCode),
                                script_.portalChallenge1, script_.loginKey.c_str(), script_.portalChallenge2);
    const bool accepted = log_.loginUserId == script_.loginKey && log_.loginDigest == ChallengeDigest(input, n);
    log_.loginAccepted = accepted;
    // Shorter than the answer to the normal login, which has a text between the result and the
    // time.
    Send(GameRecordWriter(kMsgPortalLoginResult)
             .U32(static_cast<uint32_t>(accepted ? script_.loginResult : script_.badLoginResult))
             .U32(script_.serverTime)
             .Record());
    if (script_.dropAt == GameDropStage::AfterLogin) Drop();
}

void GamePeer::SendLoginResult(bool accepted) {
    // AnswerEnter tests this flag, so the character can only enter after an accepted login. A
    // later failed login takes the permission away again.
    log_.loginAccepted = accepted;
    const int32_t result = accepted ? script_.loginResult : script_.badLoginResult;
    Send(GameRecordWriter(kMsgLoginResult)
             .U32(static_cast<uint32_t>(result))
             .Text("")
             .U32(script_.serverTime)
             .Record());
    if (script_.dropAt == GameDropStage::AfterLogin) Drop();
}

// The scripted ground item, once dropped, is picked up by the first request
// for it: it leaves the ground, picked by the own character.
void GamePeer::AnswerPickUp(const uint8_t* record, int length) {
    uint32_t groundId = 0;
    if (nmw_get_u32(record, length, 2, &groundId) < 0) return;
    // The item can be taken only if it is the scripted one, still lies there, and its drop event
    // has been sent. Other requests get no answer.
    if (groundId != kFieldEventGroundItemId || groundItemTaken_ || !fieldEvents_.Started() ||
        !fieldEvents_.SentEvent(kFieldEventGroundItemAtMs)) {
        return;
    }
    // The apple goes into the inventory.
    bool sent = true;
    for (const auto& r : PickedUpRecords(groundId, kFieldEventGroundItem, kFieldEventAppleSerial, entered_.ownObjectId))
        sent = Send(r) && sent;
    // Every record is tried even after one failed, but the item counts as taken only if all went
    // out. Otherwise the client can ask for it again.
    if (sent) {
        groundItemTaken_ = true;
        ++log_.pickUps;
    }
}

// Tries the own character, then the field players, then the partner, and falls back to the
// script's name. Before the entry enteredName_ is empty, so no object id is taken for the own one.
std::string GamePeer::DetailNameOf(uint32_t objectId) const {
    if (!enteredName_.empty() && objectId == entered_.ownObjectId) return enteredName_;
    if (const char* name = FieldPlayerName(objectId)) return name;
    if (objectId == kRealmPartnerObjectId) return kRealmPartnerName;
    return script_.detailName;
}

void GamePeer::AnswerEnter() {
    if (!log_.loginAccepted) return;
    const EnteringCharacter chara = script_.enteringCharacter ? script_.enteringCharacter() : EnteringCharacter{};
    // The rest of the entry hangs on this record: if it cannot be sent, no state records follow
    // and the entry is not counted.
    if (Send(MyCharacterInfoRecord(chara))) {
        ++log_.entries;
        for (const std::vector<uint8_t>& record : OwnStatusRecords(chara)) Send(record);
        for (const std::vector<uint8_t>& record : OwnEquipmentRecords()) Send(record);
        for (const std::vector<uint8_t>& record : skills_.EntryRecords()) Send(record);
        for (const std::vector<uint8_t>& record : statusPoints_.EntryRecords()) Send(record);
        for (const std::vector<uint8_t>& record : titles_.EntryRecords()) Send(record);
        for (const std::vector<uint8_t>& record : partner_.EntryRecords()) Send(record);
        for (const std::vector<uint8_t>& record : anotherBook_->EntryRecords()) Send(record);
        Send(BonusStateRecord(kOwnBonusId, kOwnBonusItemId, 0, kOwnBonusSeconds));
        for (const std::vector<uint8_t>& record : OwnEmotionRecords()) Send(record);
        // The account may use the monster guide; the meadow's rabbit is registered in it.
        Send(AccountFlagsRecord(kRealmGuideAccountFlag));
        Send(GameRecordWriter(8841).U32(1).Record());
    }
    // Kept whether or not the records went out. The field events, the show and the states sent on
    // a map entry take the own object id and cell from here.
    entered_ = FieldEventPlace{chara.objectId, chara.mapId, chara.cellX, chara.cellY};
    combat_.SetOwnId(chara.objectId);
    enteredName_ = chara.name;
    enteredX_ = chara.cellX;
    enteredY_ = chara.cellY;
    enteredMapId_ = chara.mapId;
    // Set after the sends, so it replaces whatever Send noted in it from the entry records. From
    // here on only sent records move it.
    place_ = FieldMapPlace{chara.mapId, chara.cellX, chara.cellY};
}

// A logout request is granted at once (result 0); a cancelled one is not
// answered.
void GamePeer::AnswerLogoutRequest(const uint8_t* record, int length) {
    uint8_t mode = 0;
    // The third byte of the record is the mode.
    if (nmw_get_u8(record, length, 2, &mode) < 0 || mode == kLogoutCancel) return;
    ++log_.logoutRequests;
    Send(GameRecordWriter(kMsgLogoutResult).U8(0).Record());
}

// First starts what a map entry left pending, then lets the running parts send. The start time is
// the tick's own time, so the scripts count from the tick and not from the map entry.
void GamePeer::Tick(uint32_t nowMs) {
    if (fieldPending_) {
        // On the character's own map the cast stands around the cell it entered
        // at (the displays click where they stand); on any other map around the
        // cell the player arrived at.
        const bool ownMap = place_.mapId == enteredMapId_;
        // The field gets the map the player is on now, which may differ from the one entered
        // first.
        field_.Start(nowMs, place_.mapId, ownMap ? enteredX_ : place_.cellX, ownMap ? enteredY_ : place_.cellY,
                     script_.fieldMapSide);
        combat_.SetMapSide(script_.fieldMapSide);
        fieldPending_ = false;
    }
    if (fieldEventsPending_) {
        fieldEvents_.Start(nowMs, FieldEventScript(entered_));
        fieldEventsPending_ = false;
    }
    if (fieldShowPending_) {
        FieldEventPlace place = entered_;
        // Works on a copy, so entered_ keeps the real cell. With events in the script as well, the
        // show is moved along x by the step, off the cell the events are built around.
        if (script_.fieldEvents) place.cellX = static_cast<uint8_t>(place.cellX + kFieldEventCellStep);
        fieldShow_.Start(nowMs, FieldShowScript(place));
        fieldShowPending_ = false;
    }
    // Starting needs no client, but sending does. Without one the parts are not ticked, so their
    // steps are not lost on a closed connection.
    if (!HasClient()) return;
    const auto send = [this](const std::vector<uint8_t>& record) { return Send(record); };
    field_.Tick(nowMs, send);
    combat_.Tick(nowMs, send);
    fieldEvents_.Tick(nowMs, send);
    fieldShow_.Tick(nowMs, send);
}

// A long record of fixed order in which an empty list is a single count byte of 0. A field left
// out or added would shift all that follow.
std::vector<uint8_t> GamePeer::MyCharacterInfoRecord(const EnteringCharacter& c) {
    GameRecordWriter w(kGameMsgMyCharacterInfo);
    w.U32(c.objectId).U32(c.characterId).U32(0).U8(static_cast<uint8_t>(c.battleKind)).Text(c.name);
    // u8 u8 u8 u16 u8 u16 u8 u16 u8 u8 u8 u8
    constexpr bool kWide[12] = {false, false, false, true, false, true, false, true, false, false, false, false};
    // The looks are not equally wide: those at index 3, 5 and 7 take two bytes, the others one.
    // Twelve looks so make 15 bytes. There must be no more looks than entries in kWide.
    for (size_t i = 0; i < c.looks.size(); ++i) {
        if (kWide[i]) {
            w.U16(c.looks[i]);
        } else {
            w.U8(static_cast<uint8_t>(c.looks[i]));
        }
    }
    w.U32(c.mapId).U8(c.cellX).U8(c.cellY).U8(c.direction);
    for (uint32_t v : c.status) w.U32(v);
    w.U16(0);
    w.U8(0).U8(0).U8(0).U8(0);  // lists 1 to 3 and bytes 34, empty
    w.U32(c.value35).U8(c.value36).U64(c.money).U32(c.points).U32(c.pointResetSeconds).U8(0);
    // At most 16 pieces are sent, and the count is cut in the same way: 20 pieces give a count of
    // 16 and 16 ids.
    const size_t equipped = std::min<size_t>(c.equipment.size(), 16);
    w.U8(static_cast<uint8_t>(equipped));
    for (size_t i = 0; i < equipped; ++i) w.U32(c.equipment[i]);
    w.U8(0).U8(0).U8(0);  // three empty lists
    w.U32(0).U8(c.knightWarFlag);
    w.U32(0).U32(0).U32(0).U32(0);  // hand value, values 48 to 50
    w.U8(0).U8(0);
    w.U32(0).U32(0).U8(0);  // creation values
    w.U32(c.flags).U16(c.titleId).U64(0);
    // A count of 4 with its four values, all 0.
    w.U8(4).U32(0).U32(0).U32(0).U32(0);
    return w.Record();
}

// The job (580) before the levels (570: the base level and the levels of
// the four job tiers), then the level record, whose job level goes to the
// class the character is in and which repeats the class levels.
std::vector<std::vector<uint8_t>> GamePeer::OwnStatusRecords(const EnteringCharacter& c) {
    const OwnStatusValues& v = c.values;
    // The base level, the four tiers and a closing 0. For level 99 and tiers 50, 40, 0, 0 the
    // bytes are 99, 50, 40, 0, 0, 0.
    const std::array<uint8_t, 6> levels{v.level, v.tierLevels[0], v.tierLevels[1], v.tierLevels[2], v.tierLevels[3], 0};
    // The fifth class level is the joint job's. It is the current job level if there is a joint
    // job and 0 if there is none.
    const std::array<uint16_t, 5> classLevels{v.tierLevels[0], v.tierLevels[1], v.tierLevels[2], v.tierLevels[3],
                                              static_cast<uint16_t>(v.jointJobId > 0 ? v.jobLevel : 0)};
    // Sent in the order of this list, with the maximum values ahead of the current ones.
    return {PlayerDualJobRecord(static_cast<uint32_t>(v.jobId), static_cast<uint32_t>(v.jointJobId), 0),
            PlayerBaseValuesRecord(levels, 0, {}),
            CharaLevelRecord(c.objectId, v.level, v.jobLevel, 0, classLevels),
            CharaValuesRecord(kMsgCharaMaxValues, c.objectId, v.maximum, v.fourthMaximum),
            CharaValuesRecord(kMsgCharaCurrentValues, c.objectId, v.current, v.fourth)};
}

// Only the ids, the name and the stall carry values, and the rest is zero. All of it is still
// written, as the stall and the closing fields are found by their offset.
std::vector<uint8_t> GamePeer::CharaDetailRecord(uint32_t objectId, const std::string& name, const std::string& stall) {
    GameRecordWriter w(kGameMsgCharaDetail);
    auto u8s = [&](int n) {
        for (int i = 0; i < n; ++i) w.U8(0);
    };
    auto u32s = [&](int n) {
        for (int i = 0; i < n; ++i) w.U32(0);
    };
    // Writes the same bytes as u8s. The name marks where a zero is the count of a list and not a
    // value.
    auto emptyLists = [&](int n) { u8s(n); };  // a count of 0 per list
    w.U32(objectId).U32(objectId).Text(name);
    u8s(3);
    w.U16(0).U8(0).U16(0).U8(0).U16(0);
    u8s(4);
    emptyLists(1 + 3);  // equipment models, three weapon lists
    w.U32(0).U8(0).U32(0).U8(0).Text("").U8(0).U32(0).Text("").U8(0).Text("");
    // An empty text means no stall: the text field stays in the record and the flag is 0.
    w.Text(stall).U8(stall.empty() ? 0 : 1);  // the stall board and its open flag
    w.U32(0).U16(0).U8(0);
    u32s(4);
    u8s(5);
    w.U32(0).U32(0).U8(0).U16(0).U16(0);
    emptyLists(3);  // three title lists
    w.U32(0);
    emptyLists(2);
    return w.Record();
}

// Every record starts with its id, written like any other word. A user of the bare fields has to
// cut off these two bytes.
GameRecordWriter::GameRecordWriter(uint16_t id) { U16(id); }

GameRecordWriter& GameRecordWriter::U8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
}

// The high byte goes first, whatever the byte order of the machine: 2521 is 0x09D9 and becomes 09
// D9.
GameRecordWriter& GameRecordWriter::U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    bytes_.push_back(static_cast<uint8_t>(v));
    return *this;
}

// Made of two words, the high one first, so 0x11223344 becomes 11 22 33 44. U64 is built from two
// U32 in the same way.
GameRecordWriter& GameRecordWriter::U32(uint32_t v) {
    U16(static_cast<uint16_t>(v >> 16));
    return U16(static_cast<uint16_t>(v));
}

GameRecordWriter& GameRecordWriter::U64(uint64_t v) {
    U32(static_cast<uint32_t>(v >> 32));
    return U32(static_cast<uint32_t>(v));
}

// The length goes in front in the library's packed form, whose size is given back and can differ
// with n. With n = 0 only the prefix is written, and the pointer may be null.
GameRecordWriter& GameRecordWriter::Bytes(const void* bytes, int n) {
    uint8_t prefix[9];
    const int size = nmw_pack_length(prefix, sizeof prefix, 0, static_cast<uint32_t>(n));
    Raw(prefix, size);
    return Raw(bytes, n);
}

GameRecordWriter& GameRecordWriter::Text(const std::string& text) {
    // The closing zero is part of the field and of its length: ab has length 3, and an empty text
    // length 1.
    return Bytes(text.c_str(), static_cast<int>(text.size()) + 1);
}

// Adds the bytes as they are, without a length. The source must not lie in this writer's own
// buffer, which can move while it grows.
GameRecordWriter& GameRecordWriter::Raw(const void* bytes, int n) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), p, p + n);
    return *this;
}

}  // namespace realm
