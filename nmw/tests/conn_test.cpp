/*
 * Checks the byte queue of the middleware and its connection calls over the loopback address. The
 * queue tests share a pool of two elements; the fixture's own queue holds one of them, so a single
 * further init uses the pool up. The connection tests connect to the fixture's server context and
 * look at the error slot as well as at return values, because some outcomes differ only there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "nmw/conn.h"
#include "nmw/core.h"
#include "nmw/task.h"
#include "nmw/tests/loopback.h"
#include "nmw/tests/nmw_fixture.h"

namespace {

class Queue : public nmw_test::Middleware {
protected:
    void SetUp() override {
        Middleware::SetUp();
        // Two elements of 10 bytes each: q_ takes one below and one is left for a test to use.
        pool_ = init_array(10, 2, "q");
        ASSERT_GE(pool_, 0);
        ASSERT_EQ(nmw_sbuf_init(&q_, pool_), 0);
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp, so the element is back in the pool before
        // the pool itself is ended.
        nmw_sbuf_free(&q_);
        nmw_end_array(pool_);
        Middleware::TearDown();
    }
    // Peeking does not consume, so a test may look at the bytes between two operations. The length
    // is passed on because the bytes need no terminator.
    std::string Contents() {
        unsigned char* data = nullptr;
        int used = 0;
        nmw_sbuf_peek(&q_, &data, &used);
        return std::string(reinterpret_cast<char*>(data), static_cast<size_t>(used));
    }
    int pool_ = -1;
    NmwSbuf q_{};
};

TEST_F(Queue, AppendCompactsWhenTheRoomIsAtTheFront) {
    ASSERT_EQ(nmw_sbuf_append(&q_, "0123456789", 10), 10);
    ASSERT_EQ(nmw_sbuf_consume(&q_, nullptr, 6), 6);  // start 6, end 10
    // Space counts the room at both ends: 10 bytes less the 4 unread ones is 6, although nothing
    // is free behind end. Seven bytes are therefore refused whole, and five fit once the unread
    // bytes have moved to the front.
    EXPECT_EQ(nmw_sbuf_space(&q_), 6);
    EXPECT_EQ(nmw_sbuf_append(&q_, "abcdefg", 7), NMW_EFULL);
    EXPECT_EQ(Contents(), "6789");
    EXPECT_EQ(nmw_sbuf_append(&q_, "abcde", 5), 5);
    EXPECT_EQ(q_.start, 0);
    EXPECT_EQ(Contents(), "6789abcde");
    char out[16] = {};
    // Asking for 100 yields the 9 bytes present. Emptying the queue puts both offsets back to 0.
    EXPECT_EQ(nmw_sbuf_consume(&q_, out, 100), 9);
    EXPECT_STREQ(out, "6789abcde");
    EXPECT_EQ(q_.start, 0);
    EXPECT_EQ(q_.end, 0);
    EXPECT_EQ(nmw_sbuf_consume(&q_, out, 3), 0);
}

TEST_F(Queue, InitFailsWhenThePoolIsEmptyAndFreeReturnsTheElement) {
    NmwSbuf second{};
    NmwSbuf third{};
    ASSERT_EQ(nmw_sbuf_init(&second, pool_), 0);
    EXPECT_EQ(nmw_sbuf_init(&third, pool_), NMW_EFULL);
    EXPECT_EQ(third.data, nullptr);
    EXPECT_EQ(nmw_sbuf_is_ready(&third), 0);
    nmw_sbuf_free(&third);  // a queue without data is left alone
    nmw_sbuf_free(&second);
    EXPECT_EQ(nmw_sbuf_is_ready(&second), 0);
    // The one element still in use belongs to q_.
    EXPECT_EQ(nmw_array_usenum(pool_), 1);
}

using nmw_test::Loopback;

TEST_F(Loopback, WriteArgumentsAndClosedConnections) {
    const NmwConnHandle client = Connect();
    // A write of length 0 returns 0, so the cleared error slot is what shows that it was refused.
    nmw_set_errno(0);
    EXPECT_EQ(conn_write(client, "x", 0), 0);
    EXPECT_EQ(nmw_errno(), NMW_EINVAL);
    EXPECT_EQ(conn_write(client, nullptr, 3), NMW_EINVAL);
    EXPECT_EQ(conn_write(NmwConnHandle{}, "x", 1), NMW_EINVAL);
    EXPECT_EQ(nmw_conn_is_send_empty(client), 1);
    ASSERT_EQ(conn_write(client, "abc", 3), 3);
    // No poll has run since the write, so the three bytes are still queued.
    EXPECT_EQ(nmw_conn_writable(client), kBuffer - 3);
    EXPECT_EQ(nmw_conn_is_send_empty(client), 0);
    ASSERT_EQ(nmw_conn_close(client), 0);
    EXPECT_EQ(conn_write(client, "x", 1), NMW_ECLOSED);
    EXPECT_EQ(nmw_conn_get_state_buffer(client, nullptr), nullptr);
    EXPECT_EQ(nmw_errno(), 0);
}

TEST_F(Loopback, StateBuffersAreZeroedAndGoBackToTheirPool) {
    tcpctx* ctx = nmw_tcpcontext_create(0, nullptr, 0, 1, 64, 64, 300, 0, 0, 0, 0, 24);
    ASSERT_NE(ctx, nullptr);
    nmw_test::Hook(ctx);
    NmwConnHandle h = tcpcontext_connect(ctx, "127.0.0.1", nmw_tcpcontext_local_port(server_));
    ASSERT_TRUE(nmw_conn_is_valid(h));
    int size = 0;
    auto* state = static_cast<unsigned char*>(nmw_conn_get_state_buffer(h, &size));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(size, 24);
    EXPECT_EQ(state[0], 0);
    // Dirties the whole buffer, so that leftovers would show up in the next connection.
    std::memset(state, 0xAB, 24);
    nmw_conn_close(h);
    // The handle is expected to be invalid after this poll, not straight after the close.
    nmw_poll();
    ASSERT_FALSE(nmw_conn_is_valid(h));
    h = tcpcontext_connect(ctx, "127.0.0.1", nmw_tcpcontext_local_port(server_));
    ASSERT_TRUE(nmw_conn_is_valid(h));
    state = static_cast<unsigned char*>(nmw_conn_get_state_buffer(h, &size));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state[23], 0);  // the reused buffer was zeroed again
    nmw_tcpcontext_cleanup(ctx);
}

}  // namespace
