/*
 * Sets up the network library, the lobby client and a listening peer for each test and takes them
 * down afterwards. SetUp does not connect: a derived fixture either connects by itself or calls
 * LobbyLogin. Waiting is done by calling nmw_poll, through PollUntil, until a condition holds.
 * FromRealm uses the peer's last connection, so it needs one that the peer has already taken.
 */
#pragma once
// A lobby session logged in to the local realm's lobby peer over 127.0.0.1,
// for the lobby features' round trips.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "services/log/log_lines.h"
#include "core/util/md5_hex_string.h"
#include "nmw/core.h"
#include "nmw/tcp.h"
#include "session/lobby_session.h"
#include "session/sessions.h"
#include "tools/realm/lobby_peer.h"
#include "protocol/lobby_emblem.h"
#include "windows/login/login_session_views.h"

class LobbyRealmTest : public ::testing::Test {
protected:
    void SetUp() override {
        nmw_set_verbose_mode(0);
        nmw_set_errout_dir("", 0);
        nmw_set_poll_wait_mode(0);
        NmwLimits limits{16, 16, 1000, 64, 256, 16384, 16384};
        ASSERT_EQ(nmw_initialize_with_limits(&limits), 0);
        GetSessionStateBlock() = SessionStateBlock{};
        InstallSessionViews();
        InstallLobbyEmblemSender();
        ASSERT_EQ(CreateLobbyServerContext(NMW_OPT_RIJNDAEL), 0);
        lobby_ = std::make_unique<LobbyPeer>();
        ASSERT_TRUE(lobby_->IsListening());
        lobby_->accounts = {{"alice", "secret"}};
    }

    void TearDown() override {
        DisconnectLobbyServer();
        // Gives the close a chance to be processed before the context goes. The peer is released
        // before nmw_finalize as well.
        nmw_poll();
        DestroyLobbyServerContext();
        lobby_.reset();
        nmw_set_verbose_mode(-1);
        nmw_finalize();
        nmw_set_verbose_mode(0);
    }

    // The limit is a number of polls, not a time. The condition is tested once more after the last
    // poll.
    static bool PollUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 100000; ++i) {
            if (pred()) return true;
            nmw_poll();
        }
        return pred();
    }

    void LobbyLogin() {
        static constexpr uint8_t kAddress[6] = {1, 2, 3, 4, 5, 6};
        ASSERT_EQ(ConnectLobbyServer("127.0.0.1", lobby_->Port()), 0);
        ASSERT_TRUE(PollUntil(IsLobbyServerWritable));
        // Set by hand before the version is sent; the wait below is for the answer to move it on.
        LobbyLoginState() = kSessionVersionSent;
        ASSERT_EQ(SendLobbyServerVersion(), 0);
        ASSERT_TRUE(PollUntil([] { return LobbyLoginState() == kSessionLoginUnderWay; }));
        ASSERT_EQ(SendLobbyServerLogin("alice", Md5HexString("secret"), kAddress, 0), 0);
        ASSERT_TRUE(PollUntil([] { return LobbyLoginState() == kSessionLoggedIn; }));
    }

    // Sends a record from the realm and waits until the client has read it
    // (a keep-alive sent after it has come back round).
    void FromRealm(const RealmRecord& record) {
        ASSERT_TRUE(lobby_->Send(lobby_->LastConnection(), record));
        ASSERT_EQ(SendLobbyServerKeepAlive(), 0);
        // Read before the next poll, so that the arrival of this keep-alive still counts as an
        // increase.
        const int before = lobby_->CountReceived(10);
        ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(10) > before; }));
        // The count only proves that the keep-alive reached the realm; these polls let the client
        // take in what was sent back.
        for (int i = 0; i < 200; ++i) nmw_poll();
    }

    static std::u16string LastLogText() {
        const auto& lines = GetChatLogLines();
        return lines.empty() ? u"" : std::u16string(lines.back()->text);
    }

    std::unique_ptr<LobbyPeer> lobby_;
};
