#pragma once
// Peers of the local test realm: small account, lobby and game servers on
// 127.0.0.1 built on the middleware's listening contexts, with the record
// cipher and framing the client uses. Each peer answers the client's
// messages by a script that tests can change: refuse the login, drop the
// connection or send a malformed record at a chosen stage.
#include <cstdint>
#include <string>
#include <vector>

#include "nmw/conn.h"
#include "tools/realm/record_trace.h"

struct tcpctx;

// Stages at which a script can drop the connection or send a malformed
// answer: the client's message that starts the stage is taken and then,
// instead of the answer, the connection is closed or a record cut short is
// sent.
// Version: instead of the version answer; Challenge: after the version
// answer, instead of the challenge; Login: instead of the login result;
// WorldList: after the world list (account); GuestId: instead of the guest
// id answer (account).
enum class RealmStage { None, Version, Login, Select, GameServer, LoginNotice, Challenge, WorldList, GuestId };

struct PeerScript {
    uint32_t version = 0;        // version answered; 0 answers the one expected
    int32_t loginResult = 0;     // result of a login with a good digest
    RealmStage dropAt = RealmStage::None;
    RealmStage malformedAt = RealmStage::None;
};

// An account the realm knows: the user id and the password the player types.
struct RealmAccount {
    std::string userId;
    std::string password;
};

// A record under construction: the id and the fields big-endian.
class RealmRecord {
public:
    explicit RealmRecord(uint16_t id);
    RealmRecord& U8(uint8_t v);
    RealmRecord& U16(uint16_t v);
    RealmRecord& U32(uint32_t v);
    RealmRecord& Bytes(const void* bytes, int n);
    // A text with its zero byte.
    RealmRecord& Text(const std::string& text);
    RealmRecord& U16s(const std::vector<uint16_t>& values);
    RealmRecord& U32s(const std::vector<uint32_t>& values);
    RealmRecord& Strings(const std::vector<std::string>& texts);
    // Cuts the record to its first n bytes (malformed records).
    RealmRecord& CutTo(size_t n);
    const std::vector<uint8_t>& Data() const { return data_; }

private:
    std::vector<uint8_t> data_;
};

class RealmPeer {
public:
    // Listens on 127.0.0.1 at the port (0: a free port).
    RealmPeer(int port, int expected_version);
    virtual ~RealmPeer();
    RealmPeer(const RealmPeer&) = delete;
    RealmPeer& operator=(const RealmPeer&) = delete;

    bool IsListening() const { return context_ != nullptr; }
    int Port() const;

    PeerScript script;
    std::vector<RealmAccount> accounts;
    // Sent with a successful login.
    std::string loginKey = "realm-login-key";
    // The server named in the record trace (record_trace.h).
    realm::RecordServer traceServer = realm::RecordServer::Lobby;

    struct Received {
        uint16_t id;
        std::vector<uint8_t> record;
    };
    const std::vector<Received>& ReceivedMessages() const { return received_; }
    int CountReceived(uint16_t id) const;
    // The last record received with the id, or null.
    const Received* LastReceived(uint16_t id) const;
    int Accepted() const { return accepted_; }
    // The connection accepted last (for records a test sends of its own).
    NmwConnHandle LastConnection() const { return last_; }
    int Closed() const { return closed_; }
    // Connections open now.
    int OpenConnections() const { return accepted_ - closed_; }

    // Sends a record on a connection; false when it could not be queued.
    bool Send(NmwConnHandle connection, const RealmRecord& record);
    // Closes a connection from the server side.
    void Drop(NmwConnHandle connection);

    // Checks a login digest: -2 for an unknown user id, -3 for a digest that
    // does not match, else the script's login result.
    int32_t CheckLogin(const std::string& user_id, const std::string& digest, int32_t c1, int32_t c2,
                       uint32_t login_flag) const;
    // Reads a login message (user id, digest, hardware address, flag) and
    // checks it against the challenge of its connection; -1 when it does not read.
    int32_t CheckLoginRecord(NmwConnHandle connection, const uint8_t* record, int length) const;
    // The challenge pair sent on a connection.
    static void ChallengeFor(NmwConnHandle connection, int32_t* c1, int32_t* c2);

protected:
    // Answers one client message; the record still begins with its id.
    virtual void OnMessage(NmwConnHandle connection, uint16_t id, const uint8_t* record, int length) = 0;
    // Answers the version message: the version answer, then the challenge.
    void AnswerVersion(NmwConnHandle connection, const uint8_t* record, int length, uint16_t answer_id,
                       uint16_t challenge_id);
    // Checks a login message and answers it with `answer_id` (result,
    // account number, login key on success, an empty text); true when the
    // login was accepted and answered.
    bool AnswerLogin(NmwConnHandle connection, const uint8_t* record, int length, uint16_t answer_id);
    // The same for the partner-portal login (messages 35 and 280: id text,
    // password text as typed, code, value): -2 for an unknown id, -3 for a
    // wrong password.
    bool AnswerPortalLogin(NmwConnHandle connection, const uint8_t* record, int length, uint16_t answer_id);
    // True when the script drops or garbles the stage: it has then closed the
    // connection or sent `answer` cut after its id and first byte.
    bool ScriptedFault(RealmStage stage, NmwConnHandle connection, const RealmRecord& answer);

private:
    bool SendLoginAnswer(NmwConnHandle connection, int32_t result, uint16_t answer_id);
    static int OnRecord(conn_t* conn, uint32_t serial, const unsigned char* record, int length);
    static int OnAccept(conn_t* conn, uint32_t serial);
    static void OnClose(conn_t* conn, uint32_t serial, int reason);
    static RealmPeer* Find(conn_t* conn);

    tcpctx* context_ = nullptr;
    int expectedVersion_;
    std::vector<Received> received_;
    int accepted_ = 0;
    int closed_ = 0;
    NmwConnHandle last_{};
};

// Reads a count-prefixed byte field of a client record as a text (up to its
// zero byte); false when it does not read.
bool ReadRealmText(const uint8_t* record, int length, int* position, std::string* text, int capacity);

// Lower-case hex digests computed with OpenSSL (the realm's side of the
// login digests, independent of the client's own).
std::string RealmMd5Hex(const std::string& text);
std::string RealmSha1Hex(const std::string& text);
