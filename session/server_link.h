#pragma once
// The frame the account and lobby sessions share: one middleware context
// with one connection, the own-close flag that tells an expected close from
// a loss, and the login pieces both servers use.
#include <cstddef>
#include <cstdint>
#include <string>

#include "nmw/conn.h"

struct tcpctx;

struct ServerLink {
    tcpctx* context = nullptr;
    NmwConnHandle connection{};
    int32_t closeRequested = 0;  // set when the client closes; cleared by a connect
    // The client dropped the connection: until the middleware frees it at its
    // next poll it is neither alive nor writable. Cleared by a connect.
    int32_t dropped = 0;
    int32_t challenge1 = 0;      // the server's challenge pair
    int32_t challenge2 = 0;
};

// Makes the link's context (client side, one connection, 465536-byte
// buffers, 300 s idle time-out, key length 16, TCP_NODELAY) with the given
// cipher option bits, parse count and callbacks; 0, or 1 after logging
// "TCPCONTEXT null pointer!" when the middleware gives none.
int32_t CreateLinkContext(ServerLink& link, int32_t options, int32_t parse_count, NmwCloseWatcher watcher,
                          NmwRecordCallback callback);
void DestroyLinkContext(ServerLink& link);
// Starts a connection; 0 when started (own-close flag cleared), 1 when not.
int32_t ConnectLink(ServerLink& link, const char* host, int32_t port);
// Closes at the client's request: own-close flag, close, time-out 0, and the
// log line "network_disconnect" (or "network_disconnect error" without a
// connection). False when there was no connection.
bool DisconnectLink(ServerLink& link);
// Keeps a challenge pair for the link's login and for the partner-portal
// game login.
void TakeChallenge(ServerLink& link, int32_t challenge1, int32_t challenge2);
// True when the closed connection is the link's own (the close of an older
// connection that a reconnect replaced changes nothing).
bool IsLinkConnection(const ServerLink& link, conn_t* conn, uint32_t serial);
// A closed connection of the link: the handle is cleared; the character
// selection, when it runs, is told (task message 1113); otherwise, unless
// the client closed it or the login dialog is open, the logout sequence
// starts once.
void ReportLinkClosed(ServerLink& link);
// Closes the connection that carried a record (a refused login).
void DropConnection(NmwConnHandle connection);
bool IsLinkConnected(const ServerLink& link);
bool IsLinkWritable(const ServerLink& link);

// Challenge digest of the logins: SHA-1 of the decimal first challenge, the
// password text and the decimal second challenge (at most 127 bytes), as 40
// lower-case hex digits and a zero byte. The password text is never kept.
void BuildLoginDigest(int32_t challenge1, const char* password_text, int32_t challenge2, char digest[41]);

// Sends the login message of the account and lobby servers (`id`): the user
// id, the digest over the link's challenge pair and the password text, the
// 6-byte hardware address (zeros for null) and the login flag.
int32_t SendLinkLogin(const ServerLink& link, uint16_t id, const char* user_id, const char* password_text,
                      const uint8_t hardware_address[6], uint32_t login_flag);

// Stores written by the account and lobby login results and challenges and
// read by the partner-portal game login.
struct PortalLoginStore {
    int32_t challenge1 = 0;
    int32_t challenge2 = 0;
    uint8_t loginKey[32] = {};
};
PortalLoginStore& GetPortalLoginStore();
// Zero-fills the key store and copies the key into it, cut to 31 bytes so
// that the store always holds a zero-ended text.
void StoreLoginKey(const uint8_t* key, int32_t length);

// A received UTF-8 text as wide text of at most max_chars - 1 characters
// (the caller's field holds max_chars with the terminator).
std::u16string ReceivedText(const char* utf8, size_t max_chars);
// Shows the sessions' usual box: no title, modal, OK, answer id 1.
void ShowSessionBox(const std::u16string& text);
