#pragma once
// The middleware and a game server connection to a local realm game peer on
// 127.0.0.1, as the tests that read the client's game messages back from the
// peer open and close them. Header only: the tests of several libraries use it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "nmw/core.h"
#include "nmw/tcp.h"
#include "session/game_session.h"
#include "tools/realm/game_peer.h"

namespace game_peer_test {

// Polls the middleware until pred holds (a bounded number of polls).
inline bool PollUntil(const std::function<bool()>& pred) {
    for (int i = 0; i < 200000; ++i) {
        if (pred()) return true;
        nmw_poll();
    }
    return pred();
}

inline uint16_t Be16(const std::vector<uint8_t>& r, size_t at) {
    return static_cast<uint16_t>((r[at] << 8) | r[at + 1]);
}
inline uint32_t Be32(const std::vector<uint8_t>& r, size_t at) {
    return (static_cast<uint32_t>(Be16(r, at)) << 16) | Be16(r, at + 2);
}

class GamePeerConnection {
public:
    // Starts the middleware and the peer and connects the game session to it.
    void Open() {
        nmw_set_verbose_mode(0);
        nmw_set_errout_dir("", 0);
        nmw_set_poll_wait_mode(0);
        NmwLimits limits{16, 16, 1000, 64, 256, 8192, 8192};
        ASSERT_EQ(nmw_initialize_with_limits(&limits), 0);
        ASSERT_EQ(CreateGameServerContext(NMW_OPT_RIJNDAEL), 0);
        peer_ = std::make_unique<realm::GamePeer>(realm::GamePeerScript{});
        ASSERT_TRUE(peer_->Start());
        ASSERT_EQ(ConnectGameServer("127.0.0.1", peer_->Port()), 0);
        ASSERT_TRUE(PollUntil([] { return IsGameServerWritable(); }));
    }
    void Close() {
        DestroyGameServerContext();
        peer_.reset();
        GetGameSession() = GameSession{};
        nmw_set_verbose_mode(-1);
        nmw_finalize();
        nmw_set_verbose_mode(0);
    }
    realm::GamePeer& Peer() { return *peer_; }
    const realm::GamePeer& Peer() const { return *peer_; }

    // Every record of the id the peer received, once what is on its way
    // has come in.
    std::vector<std::vector<uint8_t>> Received(uint16_t id) {
        PollUntil([] { return false; });
        std::vector<std::vector<uint8_t>> out;
        for (const auto& r : peer_->Log().records) {
            if (r.size() >= 2 && Be16(r, 0) == id) out.push_back(r);
        }
        return out;
    }

    // Sends the record to the client and waits for the client's answer.
    const std::vector<uint8_t>* Exchange(const std::vector<uint8_t>& record, uint16_t answerId) {
        EXPECT_TRUE(peer_->Send(record));
        return AwaitAnswer(answerId);
    }
    // The first record of the id the client sent since the last answer
    // taken, or null when none came in time.
    const std::vector<uint8_t>* AwaitAnswer(uint16_t answerId) {
        const auto& log = peer_->Log();
        const size_t before = seen_;
        PollUntil([&] {
            return std::find(log.received.begin() + static_cast<std::ptrdiff_t>(before), log.received.end(),
                             answerId) != log.received.end();
        });
        for (size_t i = before; i < log.received.size(); ++i) {
            if (log.received[i] == answerId) {
                seen_ = i + 1;
                return &log.records[i];
            }
        }
        return nullptr;
    }

private:
    std::unique_ptr<realm::GamePeer> peer_;
    size_t seen_ = 0;
};

}  // namespace game_peer_test
