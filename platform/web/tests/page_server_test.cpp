/*
 * Checks ParsePageRequest on plain strings, without a socket: each case gives the bytes received
 * so far and the state expected for them, plus the path and body where the request is complete.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/web/page_server.h"

namespace {

using platform::web::PageRequest;
using platform::web::PageRequestState;
using platform::web::ParsePageRequest;

TEST(PageRequest, TheReaderWaitsForTheWholeRequestAndDropsBrokenOnes) {
    struct {
        const char* bytes;
        PageRequestState state;
        const char* path;
        const char* body;
    } cases[] = {
        {"GET /news HTTP/1.1\r\nHost: a", PageRequestState::kIncomplete, "", ""},
        {"GET /news HTTP/1.1\r\nHost: a\r\n\r\n", PageRequestState::kComplete, "/news", ""},
        {"POST /login HTTP/1.1\r\nContent-Length: 6\r\n\r\nid=vy", PageRequestState::kIncomplete, "", ""},
        {"POST /login HTTP/1.1\r\nCONTENT-LENGTH: 6\r\n\r\nid=vyrEXTRA", PageRequestState::kComplete, "/login", "id=vyr"},
        {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", PageRequestState::kBad, "", ""},
        {"POST / HTTP/1.1\r\nContent-Length: x\r\n\r\n", PageRequestState::kBad, "", ""},
        {"GET\r\nX /y z\r\n\r\n", PageRequestState::kBad, "", ""},
    };
    for (const auto& c : cases) {
        PageRequest request;
        EXPECT_EQ(ParsePageRequest(c.bytes, &request), c.state) << c.bytes;
        // An incomplete or bad request may be partly filled, so its fields are not compared.
        if (c.state != PageRequestState::kComplete) continue;
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.body, c.body);
    }
    // 70 * 1024 = 71680 bytes without a blank line exceed the limit of 65536. The answer must be
    // bad and not incomplete, or a connection could go on collecting bytes.
    PageRequest request;
    EXPECT_EQ(ParsePageRequest(std::string(70 * 1024, 'a'), &request), PageRequestState::kBad);
}

}  // namespace
