/*
 * Carries one client connection through its life: a context is made first, a connection is started
 * on it, and the login then answers the challenge pair that TakeChallenge stored. Two flags mark
 * the client's own close, and a successful connect lowers them again, so that the close report
 * arriving in between is not taken for a loss. The challenge pair and the login key also go into
 * one process-wide store that does not depend on a link.
 */
#include "session/server_link.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/fs/code_page.h"
#include "nmw/core.h"
#include "nmw/proto.h"
#include "nmw/tcp.h"
#include "nmw/util.h"
#include "session/record_writer.h"
#include "session/send_text.h"
#include "services/logout_request.h"
#include "session/session_views.h"

namespace {

constexpr int kLinkBufferBytes = 465536;
constexpr int kLinkIdleSeconds = 300;
constexpr int kLinkKeyLength = 16;

}  // namespace

int32_t CreateLinkContext(ServerLink& link, int32_t options, int32_t parse_count, NmwCloseWatcher watcher,
                          NmwRecordCallback callback) {
    link.context = nmw_tcpcontext_create(0, nullptr, 0, 1, kLinkBufferBytes, kLinkBufferBytes, kLinkIdleSeconds,
                                         options, kLinkKeyLength, 0, 1, 0);
    if (link.context == nullptr) {
        nmw_log_printf("TCPCONTEXT null pointer!\n");
        return 1;
    }
    nmw_tcpcontext_set_parse_count(link.context, parse_count);
    nmw_tcpcontext_set_conn_closewatcher(link.context, watcher);
    nmw_tcpcontext_set_conn_parser(link.context, nmw_protocol_parser_len16, callback);
    // The handle starts out cleared, so a fresh context has no connection to report or close until
    // ConnectLink succeeds.
    nmw_conn_clear(&link.connection);
    return 0;
}

void DestroyLinkContext(ServerLink& link) {
    // A second call finds the null context and returns, so one context is cleaned up once.
    if (link.context == nullptr) return;
    nmw_tcpcontext_cleanup(link.context);
    link.context = nullptr;
    nmw_conn_clear(&link.connection);
}

int32_t ConnectLink(ServerLink& link, const char* host, int32_t port) {
    if (link.context == nullptr || host == nullptr) return 1;
    // The new handle replaces the old one before it is checked; after a failure the link holds the
    // invalid handle and both flags keep their former values.
    link.connection = tcpcontext_connect(link.context, host, port);
    if (!nmw_conn_is_valid(link.connection)) return 1;
    link.closeRequested = 0;
    link.dropped = 0;
    return 0;
}

bool DisconnectLink(ServerLink& link) {
    if (!nmw_conn_is_valid(link.connection)) {
        nmw_log_printf("network_disconnect error\n");
        return false;
    }
    // The flags go up before the close, so a close report that reaches ReportLinkClosed, even from
    // inside the call, already finds closeRequested set and starts no logout. The handle is left
    // in place, which lets IsLinkConnection still match that report.
    link.closeRequested = 1;
    link.dropped = 1;
    DropConnection(link.connection);
    nmw_log_printf("network_disconnect\n");
    return true;
}

void TakeChallenge(ServerLink& link, int32_t challenge1, int32_t challenge2) {
    link.challenge1 = challenge1;
    link.challenge2 = challenge2;
    // The store has one pair for both kinds of link, so the challenge that arrived last is the one
    // it holds.
    GetPortalLoginStore().challenge1 = challenge1;
    GetPortalLoginStore().challenge2 = challenge2;
}

bool IsLinkConnection(const ServerLink& link, conn_t* conn, uint32_t serial) {
    return nmw_conn_handle_equal(link.connection, NmwConnHandle{conn, serial});
}

void ReportLinkClosed(ServerLink& link) {
    nmw_conn_clear(&link.connection);
    // The order counts: NotifyCharaSelect runs first and for a requested close too, and when it
    // returns true the other conditions are not looked at.
    if (!NotifyCharaSelect(kCharaSelectMsgConnectionLost) && link.closeRequested == 0 && !IsLoginDialogOpen()) {
        // On the login screen there is no game to leave: the login dialog
        // shows the connection error and starts over from the account
        // servers at whatever stage the loss meets it (also while the worlds
        // are listed), which a logout sequence would not do.
        RequestLogout(0, 0);
        // Raised here although the client did not close, so that another report before the next
        // connect requests no second logout.
        link.closeRequested = 1;
    }
}

// Works on a bare handle and touches no link flags: DisconnectLink raises them itself before the
// call, while a direct caller leaves them as they were.
void DropConnection(NmwConnHandle connection) {
    nmw_conn_close(connection);
    nmw_conn_set_timeout(connection, 0);
}

bool IsLinkConnected(const ServerLink& link) { return link.dropped == 0 && nmw_conn_is_valid(link.connection); }
bool IsLinkWritable(const ServerLink& link) { return link.dropped == 0 && nmw_conn_writable(link.connection) > 0; }

// The three parts are joined without separators: challenges 12 and -3 with the text "ab" give
// "12ab-3" as the hash input.
void BuildLoginDigest(int32_t challenge1, const char* password_text, int32_t challenge2, char digest[41]) {
    char input[128];
    int n = std::snprintf(input, sizeof(input), "%d%s%d", challenge1, password_text != nullptr ? password_text : "",
                          challenge2);
    // snprintf returns the length it would have needed, so a 140-byte result must come down to the
    // 127 bytes really in the buffer; a negative error result becomes 0.
    n = std::clamp(n, 0, static_cast<int>(sizeof(input)) - 1);
    char hex[128];
    nmw_sha1_buffer_checksum(input, n, hex, sizeof(hex));
    std::memcpy(digest, hex, 40);
    digest[40] = '\0';
    // The buffer held the password text. Writing through a volatile pointer keeps the compiler
    // from dropping stores to memory that is not read again.
    volatile char* wipe = input;
    for (size_t i = 0; i < sizeof(input); ++i) wipe[i] = '\0';
}

int32_t SendLinkLogin(const ServerLink& link, uint16_t id, const char* user_id, const char* password_text,
                      const uint8_t hardware_address[6], uint32_t login_flag) {
    char digest[41];
    BuildLoginDigest(link.challenge1, password_text, link.challenge2, digest);
    static const uint8_t kNoAddress[6] = {};
    // The account and lobby logins share one layout under their own ids.
    using LinkLoginFields = wire::Msg<0, wire::bytes<64>, wire::bytes<64>, wire::bytes<6>, wire::u32>;
    // The arguments follow the field order of LinkLoginFields. Both texts are sent with their zero
    // byte: the digest counts 41 bytes, and a user id "abc" counts 4.
    const SendArg args[] = {
        wire::ToArg(TextField(user_id)),
        wire::ToArg(wire::ByteSpan{reinterpret_cast<const uint8_t*>(digest), static_cast<int32_t>(sizeof(digest))}),
        wire::ToArg(wire::ByteSpan{hardware_address != nullptr ? hardware_address : kNoAddress, 6}),
        wire::ToArg(login_flag),
    };
    // The real message id is passed here; the 0 in the layout type merely fills its template
    // parameter.
    const int32_t result = SendLayoutRecord(link.connection, kSessionRecordBufferSize, id, LinkLoginFields::Fields(),
                                            LinkLoginFields::kFieldCount, args, static_cast<int>(std::size(args)));
    volatile char* wipe = digest;
    for (size_t i = 0; i < sizeof(digest); ++i) wipe[i] = '\0';
    return result;
}

PortalLoginStore& GetPortalLoginStore() {
    static PortalLoginStore store;
    return store;
}

void StoreLoginKey(const uint8_t* key, int32_t length) {
    PortalLoginStore& store = GetPortalLoginStore();
    // Cleared before the checks, so a null or empty key erases the previous one and a shorter key
    // leaves no tail of a longer one.
    std::fill(std::begin(store.loginKey), std::end(store.loginKey), uint8_t{0});
    if (key == nullptr || length <= 0) return;
    std::memcpy(store.loginKey, key, static_cast<size_t>(std::min<int32_t>(length, sizeof(store.loginKey) - 1)));
}

std::u16string ReceivedText(const char* utf8, size_t max_chars) {
    // With max_chars 0 the subtraction below would wrap round to the largest size_t and lift the
    // limit.
    if (utf8 == nullptr || max_chars == 0) return {};
    // UTF-8 never yields more UTF-16 units than it has bytes, so the byte length plus one for the
    // terminator is room enough.
    std::vector<char16_t> wide(std::strlen(utf8) + 1);
    if (Utf8ToWide(utf8, wide.data(), static_cast<int>(wide.size())) <= 0) return {};
    std::u16string text(wide.data());
    if (text.size() > max_chars - 1) text.resize(max_chars - 1);
    return text;
}

void ShowSessionBox(const std::u16string& text) { ShowSessionMsgBox(text, true, 0); }
