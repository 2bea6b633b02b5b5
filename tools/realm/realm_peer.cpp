/*
 * Plays the server side of a login on the loopback address, with answers and faults that a script
 * can set. The network library calls static functions, which find their RealmPeer through a shared
 * table of contexts, store the record and pass it to OnMessage. The answer methods reply with
 * records built by RealmRecord, and ScriptedFault can drop the connection or cut the record at a
 * stage. The login challenge is computed from the connection's serial, so the version step and the
 * later login check agree without storing it.
 */
#include "tools/realm/realm_peer.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "nmw/core.h"
#include "nmw/pack.h"
#include "nmw/proto.h"
#include "nmw/tcp.h"

namespace {

constexpr int kPeerBuffer = 465536;
constexpr int kPeerConnections = 16;
constexpr int kPeerIdleSeconds = 3600;
constexpr int kPeerKeyLength = 16;
constexpr int kPeerCipher = NMW_OPT_RIJNDAEL;

// Leads from a library context back to its peer, since the callbacks receive just a connection.
// The entry owns neither pointer.
struct PeerEntry {
    tcpctx* context;
    RealmPeer* peer;
};

std::vector<PeerEntry>& Peers() {
    static std::vector<PeerEntry> peers;
    return peers;
}

// Writes the high half of each byte first, so 0x3F becomes "3f"; an MD5 gives 32 characters and a
// SHA-1 gives 40.
std::string HexDigest(const EVP_MD* md, const std::string& input) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(input.data(), input.size(), digest, &n, md, nullptr);
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < n; ++i) {
        hex.push_back(kDigits[digest[i] >> 4]);
        hex.push_back(kDigits[digest[i] & 15]);
    }
    return hex;
}

void PutCount(std::vector<uint8_t>& out, size_t n) {
    uint8_t prefix[9];
    const int size = nmw_pack_length(prefix, sizeof(prefix), 0, static_cast<uint32_t>(n));
    // A negative size from the packing call is taken as zero, so a failure appends nothing instead
    // of forming a backward range.
    out.insert(out.end(), prefix, prefix + std::max(size, 0));
}

}  // namespace

// The id fills the first two bytes, which is why the readers below start at position 2.
RealmRecord::RealmRecord(uint16_t id) { U16(id); }

RealmRecord& RealmRecord::U8(uint8_t v) {
    data_.push_back(v);
    return *this;
}
RealmRecord& RealmRecord::U16(uint16_t v) {
    data_.push_back(static_cast<uint8_t>(v >> 8));
    data_.push_back(static_cast<uint8_t>(v));
    return *this;
}
RealmRecord& RealmRecord::U32(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) data_.push_back(static_cast<uint8_t>(v >> shift));
    return *this;
}
// The count goes in before the check, so an empty array still leaves its zero count in the record.
RealmRecord& RealmRecord::Bytes(const void* bytes, int n) {
    PutCount(data_, static_cast<size_t>(n));
    if (n <= 0) return *this;
    const auto* p = static_cast<const uint8_t*>(bytes);
    data_.insert(data_.end(), p, p + n);
    return *this;
}
// The extra one takes in the closing zero byte of c_str(): "fox" is sent as four bytes and an
// empty text as one.
RealmRecord& RealmRecord::Text(const std::string& text) {
    return Bytes(text.c_str(), static_cast<int>(text.size()) + 1);
}
RealmRecord& RealmRecord::U16s(const std::vector<uint16_t>& values) {
    PutCount(data_, values.size());
    for (uint16_t v : values) U16(v);
    return *this;
}
RealmRecord& RealmRecord::U32s(const std::vector<uint32_t>& values) {
    PutCount(data_, values.size());
    for (uint32_t v : values) U32(v);
    return *this;
}
// Unlike Text, the strings go without a zero byte: a list holding just "ab" is the count 1, the
// length 2 and the two letters.
RealmRecord& RealmRecord::Strings(const std::vector<std::string>& texts) {
    PutCount(data_, texts.size());
    for (const std::string& t : texts) {
        PutCount(data_, t.size());
        data_.insert(data_.end(), t.begin(), t.end());
    }
    return *this;
}
RealmRecord& RealmRecord::CutTo(size_t n) {
    if (n < data_.size()) data_.resize(n);
    return *this;
}

// When the context cannot be created the peer stays unregistered, Port() returns 0 and the
// destructor has nothing to undo.
RealmPeer::RealmPeer(int port, int expected_version) : expectedVersion_(expected_version) {
    context_ = nmw_tcpcontext_create(1, "127.0.0.1", port, kPeerConnections, kPeerBuffer, kPeerBuffer,
                                     kPeerIdleSeconds, kPeerCipher, kPeerKeyLength, 0, 1, 0);
    if (context_ == nullptr) return;
    nmw_tcpcontext_set_conn_parser(context_, nmw_protocol_parser_len16, OnRecord);
    nmw_tcpcontext_set_conn_acceptwatcher(context_, OnAccept);
    nmw_tcpcontext_set_conn_closewatcher(context_, OnClose);
    nmw_tcpcontext_set_parse_count(context_, 64);
    Peers().push_back({context_, this});
}

RealmPeer::~RealmPeer() {
    if (context_ == nullptr) return;
    auto& peers = Peers();
    // The table entry goes before the context is cleaned up, so a callback during the cleanup
    // finds no peer and cannot touch this object.
    peers.erase(std::remove_if(peers.begin(), peers.end(), [&](const PeerEntry& e) { return e.peer == this; }),
                peers.end());
    nmw_tcpcontext_cleanup(context_);
}

int RealmPeer::Port() const { return context_ != nullptr ? nmw_tcpcontext_local_port(context_) : 0; }

int RealmPeer::CountReceived(uint16_t id) const {
    return static_cast<int>(std::count_if(received_.begin(), received_.end(), [&](const Received& r) { return r.id == id; }));
}

const RealmPeer::Received* RealmPeer::LastReceived(uint16_t id) const {
    for (auto it = received_.rbegin(); it != received_.rend(); ++it) {
        if (it->id == id) return &*it;
    }
    return nullptr;
}

// The record is traced before it is sent, so a failed send shows up in the trace too.
bool RealmPeer::Send(NmwConnHandle connection, const RealmRecord& record) {
    const auto& d = record.Data();
    realm::TraceRecord(traceServer, false, d.data(), d.size());
    return nmw_send_record(connection.conn, connection.serial, d.data(), static_cast<int>(d.size())) >= 0;
}

void RealmPeer::Drop(NmwConnHandle connection) {
    nmw_conn_close(connection);
    nmw_conn_set_timeout(connection, 0);
}

// The expected digest is the SHA-1 text of c1, the password text and c2 joined as decimal strings,
// for example "-6", the password text, "7936". Flag 1 uses the password as it is, other flags its
// MD5 text. A match returns the scripted result, which need not be 0; -3 means a wrong digest and
// -2 an unknown id.
int32_t RealmPeer::CheckLogin(const std::string& user_id, const std::string& digest, int32_t c1, int32_t c2,
                              uint32_t login_flag) const {
    for (const RealmAccount& a : accounts) {
        if (a.userId != user_id) continue;
        const std::string password_text = login_flag == 1 ? a.password : HexDigest(EVP_md5(), a.password);
        const std::string expected = HexDigest(EVP_sha1(), std::to_string(c1) + password_text + std::to_string(c2));
        return digest == expected ? script.loginResult : -3;
    }
    return -2;
}

int32_t RealmPeer::CheckLoginRecord(NmwConnHandle connection, const uint8_t* record, int length) const {
    int pos = 2;
    std::string user_id;
    std::string digest;
    std::string address;
    uint32_t flag = 0;
    // Each read moves pos to the next field, and the first failure ends the chain with -1. The
    // address is read just to reach the flag behind it.
    if (!ReadRealmText(record, length, &pos, &user_id, 64) || !ReadRealmText(record, length, &pos, &digest, 64) ||
        !ReadRealmText(record, length, &pos, &address, 6) || nmw_get_u32(record, length, pos, &flag) < 0) {
        return -1;
    }
    int32_t c1 = 0;
    int32_t c2 = 0;
    ChallengeFor(connection, &c1, &c2);
    return CheckLogin(user_id, digest, c1, c2, flag);
}

// Both numbers depend on the serial alone: serial 1 gives -6 and 7936. c1 runs from -5 down to
// -100004 and c2 from 17 to 1000016.
void RealmPeer::ChallengeFor(NmwConnHandle connection, int32_t* c1, int32_t* c2) {
    *c1 = -static_cast<int32_t>(connection.serial % 100000) - 5;
    *c2 = static_cast<int32_t>(connection.serial * 7919u % 1000000u) + 17;
}

void RealmPeer::AnswerVersion(NmwConnHandle connection, const uint8_t* record, int length, uint16_t answer_id,
                              uint16_t challenge_id) {
    uint32_t version = 0;
    nmw_get_u32(record, length, 2, &version);
    // A scripted version of 0 means none is set, and the one given to the constructor counts.
    const uint32_t own = script.version != 0 ? script.version : static_cast<uint32_t>(expectedVersion_);
    RealmRecord answer(answer_id);
    answer.U32(own).U32(0);
    int32_t c1 = 0;
    int32_t c2 = 0;
    ChallengeFor(connection, &c1, &c2);
    RealmRecord challenge(challenge_id);
    challenge.U32(static_cast<uint32_t>(c1)).U32(static_cast<uint32_t>(c2));
    if (ScriptedFault(RealmStage::Version, connection, challenge)) return;
    Send(connection, answer);
    // The version answer is already out here, so a fault at this stage meets a client that has
    // received it in full.
    if (ScriptedFault(RealmStage::Challenge, connection, challenge)) return;
    // Versions that differ end the exchange with the answer.
    if (version == own) Send(connection, challenge);
}

bool RealmPeer::AnswerLogin(NmwConnHandle connection, const uint8_t* record, int length, uint16_t answer_id) {
    return SendLoginAnswer(connection, CheckLoginRecord(connection, record, length), answer_id);
}

// No challenge enters this check. The result stays -1 if a text cannot be read, and the loop runs
// on after a match, so among accounts with the same id the last one decides.
bool RealmPeer::AnswerPortalLogin(NmwConnHandle connection, const uint8_t* record, int length, uint16_t answer_id) {
    constexpr int32_t kUnknownId = -2;
    constexpr int32_t kWrongPassword = -3;
    std::string id;
    std::string password;
    int pos = 2;
    int32_t result = -1;
    if (ReadRealmText(record, length, &pos, &id, 64) && ReadRealmText(record, length, &pos, &password, 64)) {
        result = kUnknownId;
        // The portal login carries the MD5 text of the password the player types.
        for (const RealmAccount& a : accounts) {
            if (a.userId == id) result = RealmMd5Hex(a.password) == password ? script.loginResult : kWrongPassword;
        }
    }
    return SendLoginAnswer(connection, result, answer_id);
}

// A refusal keeps the same fields, with an empty text in place of the key. The return value is
// true just for a result of 0 whose answer was not replaced by a scripted fault.
bool RealmPeer::SendLoginAnswer(NmwConnHandle connection, int32_t result, uint16_t answer_id) {
    constexpr uint32_t kRealmAccountNumber = 4242;
    RealmRecord answer(answer_id);
    answer.U32(static_cast<uint32_t>(result)).U32(kRealmAccountNumber).Text(result == 0 ? loginKey : "").Text("");
    if (ScriptedFault(RealmStage::Login, connection, answer)) return false;
    Send(connection, answer);
    return result == 0;
}

// True tells the caller to stop, as the connection was dropped or a cut record has gone out. The
// cut works on a copy because CutTo shortens in place; three bytes leave the id and one byte of
// the first field. A drop wins when both faults name the same stage.
bool RealmPeer::ScriptedFault(RealmStage stage, NmwConnHandle connection, const RealmRecord& answer) {
    if (script.dropAt == stage) {
        Drop(connection);
        return true;
    }
    if (script.malformedAt == stage) {
        RealmRecord cut = answer;
        Send(connection, cut.CutTo(3));
        return true;
    }
    return false;
}

RealmPeer* RealmPeer::Find(conn_t* conn) {
    tcpctx* ctx = nmw_conn_get_tcpcontext(conn);
    for (const PeerEntry& e : Peers()) {
        if (e.context == ctx) return e.peer;
    }
    return nullptr;
}

int RealmPeer::OnRecord(conn_t* conn, uint32_t serial, const unsigned char* record, int length) {
    RealmPeer* peer = Find(conn);
    if (peer == nullptr || length < 2) return 0;
    const uint16_t id = static_cast<uint16_t>(record[0] << 8 | record[1]);
    realm::TraceRecord(peer->traceServer, true, record, static_cast<size_t>(length));
    // The bytes are copied and stored before OnMessage runs, so a handler that asks CountReceived
    // or LastReceived already sees this record.
    peer->received_.push_back({id, std::vector<uint8_t>(record, record + length)});
    peer->OnMessage(NmwConnHandle{conn, serial}, id, record, length);
    return 0;
}

int RealmPeer::OnAccept(conn_t* conn, uint32_t serial) {
    if (RealmPeer* peer = Find(conn)) {
        ++peer->accepted_;
        // Each new connection replaces the last one, so last_ is the most recently accepted, even
        // if it has closed since.
        peer->last_ = NmwConnHandle{conn, serial};
    }
    return 0;
}

void RealmPeer::OnClose(conn_t* conn, uint32_t, int) {
    if (RealmPeer* peer = Find(conn)) ++peer->closed_;
}

bool ReadRealmText(const uint8_t* record, int length, int* position, std::string* text, int capacity) {
    // The buffer has one zero byte more than the capacity, so a text that fills it still ends. The
    // result stops at the first zero byte, which drops the one Text sends. On failure neither the
    // position nor the text is changed.
    std::vector<char> buffer(static_cast<size_t>(capacity) + 1, '\0');
    int n = capacity;
    const int next = nmw_get_bytes(record, length, *position, buffer.data(), &n);
    if (next < 0) return false;
    *position = next;
    *text = std::string(buffer.data());
    return true;
}

std::string RealmMd5Hex(const std::string& text) { return HexDigest(EVP_md5(), text); }
std::string RealmSha1Hex(const std::string& text) { return HexDigest(EVP_sha1(), text); }
