/*
 * Signs in and posts through a CTwitterMng pointed at a loopback HTTP server with scripted
 * replies, then checks the requests the server received and the log texts the client queued. The
 * calls build on each other: RequestAuthorization obtains a request token and opens the sign-in
 * page, SetPin and RequestAccessToken trade it for an access token, and PostStatus needs that
 * token. Replies are listed in the order the requests are expected, so Received(2) is the request
 * answered by the third reply. The last test exercises the parsing helpers alone, without a
 * server.
 */
#include "media/social_post.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/text/text_table.h"
#include "media/tests/loopback_server.h"
#include "platform/os/process.h"
#include "platform/os/url_opener.h"

namespace {

using loopback::LoopbackServer;

// Keeps the addresses instead of starting a browser, and reports success so that the sign-in goes
// on.
class RecordingOpener final : public platform::UrlOpenerBackend {
public:
    bool Open(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// Gives no Content-Length, so by the rules of HTTP the body runs until the connection closes.
std::string Ok(const std::string& body) { return "HTTP/1.1 200 OK\r\n\r\n" + body; }

class SocialPostTest : public ::testing::Test {
protected:
    SocialPostTest() : installed_(opener_) {
        static const char kTexts[] =
            "GAME_SNS_POSTWND_LOG0,\"log0\"\r\nGAME_SNS_POSTWND_LOG2,\"log2\"\r\nGAME_SNS_POSTWND_LOG3,\"log3\"\r\n"
            "GAME_SNS_POSTWND_LOG4,\"log4\"\r\nGAME_SNS_POSTWND_LOG5,\"log5\"\r\nGAME_SNS_POSTWND_LOG6,\"log6\"\r\n"
            "GAME_SNS_POSTWND_LOG7,\"log7\"\r\nGAME_SNS_POSTWND_LOG10,\"log10\"\r\nGAME_SNS_POSTWND_ERR186,\"err186\"\r\n";
        // The size leaves out the terminating zero of the literal. Each key maps to a short
        // distinct text, so Log() shows which message was queued and in what order.
        GetTextTable().Load(kTexts, sizeof(kTexts) - 1);
    }
    // The text table is shared by the whole program, so it is emptied for the tests that follow.
    ~SocialPostTest() override { GetTextTable().Clear(); }

    void UseServer(const LoopbackServer& server) {
        sns_.SetServiceConfig({"http://127.0.0.1:" + std::to_string(server.Port()), "ckey", "csecret"});
    }
    // Taking the texts also empties the queue: a second call in the same test returns only what
    // was queued since the first.
    std::vector<std::u16string> Log() {
        auto texts = sns_.TakeLogTexts();
        return {texts.begin(), texts.end()};
    }
    // Authorises against a server that answers both token requests.
    void Authorise(LoopbackServer& server) {
        UseServer(server);
        sns_.RequestAuthorization();
        sns_.SetPin("9876");
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(sns_.RequestAccessToken(), 1);
    }

    // Must stay declared before installed_, which is constructed from it and has to be destroyed
    // first.
    RecordingOpener opener_;
    platform::ScopedUrlOpenerBackend installed_;
    CTwitterMng sns_;
};

TEST_F(SocialPostTest, PinFlowThenAPost) {
    LoopbackServer server({Ok("oauth_token=rt&oauth_token_secret=rs&oauth_callback_confirmed=true"),
                           Ok("oauth_token=at&oauth_token_secret=as&user_id=1&screen_name=R\\u00f6wan"),
                           Ok("{\"id\":1}")},
                          nullptr);
    UseServer(server);
    sns_.RequestAuthorization();
    ASSERT_EQ(opener_.opened.size(), 1u);
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
    EXPECT_TRUE(opener_.opened[0].starts_with(base + "/oauth/authorize?oauth_consumer_key=ckey&"));
    EXPECT_NE(opener_.opened[0].find("&oauth_token=rt&"), std::string::npos);

    // Queues log2 and sends nothing: the next request the server sees, Received(1), already
    // carries the PIN.
    EXPECT_EQ(sns_.RequestAccessToken(), 0);  // no PIN yet
    sns_.SetPin("9876");
    ASSERT_EQ(sns_.RequestAccessToken(), 1);
    EXPECT_EQ(sns_.GetScreenName(), u"R\u00f6wan");
    ASSERT_TRUE(sns_.PostStatus("hello world", ""));
    EXPECT_EQ(Log(), (std::vector<std::u16string>{u"log2", u"log4", u"log6"}));

    const std::string& tokenRequest = server.Received(0);
    EXPECT_TRUE(tokenRequest.starts_with("POST /oauth/request_token HTTP/1.1\r\n"));
    // No token exists yet at this first step, so the parameter has to be absent, not empty.
    EXPECT_EQ(tokenRequest.find("oauth_token="), std::string::npos);
    EXPECT_TRUE(server.Received(1).starts_with("GET /oauth/access_token?oauth_consumer_key=ckey&"));
    EXPECT_NE(server.Received(1).find("&oauth_verifier=9876&"), std::string::npos);
    const std::string& post = server.Received(2);
    EXPECT_TRUE(post.starts_with("POST /1.1/statuses/update.json HTTP/1.1\r\n"));
    EXPECT_NE(post.find("&oauth_token=at&"), std::string::npos);
    // The space is encoded as %20 rather than a plus sign, and the signature comes after the
    // parameters it covers.
    EXPECT_NE(post.find("&status=hello%20world&oauth_signature="), std::string::npos);
}

TEST_F(SocialPostTest, FailuresQueueTheirTexts) {
    EXPECT_FALSE(sns_.PostStatus("hi", ""));  // not authorised: nothing is sent
    sns_.SetServiceConfig({"", "", ""});
    sns_.RequestAuthorization();  // no service configured
    EXPECT_TRUE(opener_.opened.empty());
    {
        // A reply without the token secret counts as a failure and queues log10, the same text as
        // an unconfigured service.
        LoopbackServer server(Ok("oauth_token=only"), nullptr);
        UseServer(server);
        sns_.RequestAuthorization();
    }
    EXPECT_EQ(Log(), (std::vector<std::u16string>{u"log0", u"log10", u"log10"}));

    // The first two replies serve the attempt that fails, the next two serve Authorise, and the
    // last two answer the posts "long" and "again". The empty post must not reach the server, or
    // it would use up the 403 reply and shift the rest.
    LoopbackServer server({Ok("oauth_token=rt&oauth_token_secret=rs"), Ok("oauth_token=at"),
                           Ok("oauth_token=rt&oauth_token_secret=rs"), Ok("oauth_token=at&oauth_token_secret=as"),
                           "HTTP/1.1 403 Forbidden\r\n\r\n{\"errors\":[{\"code\":186,\"message\":\"too long\"}]}",
                           "HTTP/1.1 500 Oops\r\n\r\n{\"error\":\"down\"}"},
                          nullptr);
    UseServer(server);
    sns_.RequestAuthorization();
    sns_.SetPin("1");
    EXPECT_EQ(sns_.RequestAccessToken(), 0);  // a token without its secret
    Authorise(server);
    EXPECT_FALSE(sns_.PostStatus("", ""));
    EXPECT_FALSE(sns_.PostStatus("long", ""));
    EXPECT_FALSE(sns_.PostStatus("again", ""));
    // In order: the incomplete access token gives log3, the successful one log4, and the empty
    // post log7. The 403 reply holds code 186 and so selects err186, while the 500 reply has no
    // code and falls back to log5.
    EXPECT_EQ(Log(), (std::vector<std::u16string>{u"log3", u"log4", u"log7", u"err186", u"log5"}));
}

TEST_F(SocialPostTest, PostsWithAnImageInAMultipartBody) {
    // The process id keeps parallel runs apart, and the quote in the name forces the upload to
    // escape it.
    const std::filesystem::path image =
        std::filesystem::temp_directory_path() / ("vyr_shot_" + std::to_string(platform::GetProcessId()) + "\".png");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // PostStatus reads them.
    std::ofstream(image, std::ios::binary) << "PNGDATA";
    LoopbackServer server({Ok("oauth_token=rt&oauth_token_secret=rs"), Ok("oauth_token=at&oauth_token_secret=as"),
                           Ok("{\"id\":2}")},
                          nullptr);
    Authorise(server);
    ASSERT_TRUE(sns_.PostStatus("look", image.string()));
    const std::string& post = server.Received(2);
    EXPECT_TRUE(post.starts_with("POST /1.1/statuses/update_with_media.json HTTP/1.1\r\n"));
    // With a multipart body the OAuth parameters move to the Authorization header.
    EXPECT_NE(post.find("\r\nAuthorization: OAuth oauth_consumer_key=\"ckey\", "), std::string::npos);
    const std::string name = image.filename().string();
    // The name ends in a quote and ".png", five characters; they are replaced by the same ending
    // with a backslash before the quote.
    const std::string escaped = name.substr(0, name.size() - 5) + "\\\".png";
    EXPECT_NE(post.find("name=\"media[]\"; filename=\"" + escaped + "\"\r\n\r\nPNGDATA\r\n"), std::string::npos);
    EXPECT_NE(post.find("name=\"status\"\r\n\r\nlook\r\n"), std::string::npos);
    EXPECT_EQ(post.find("status=look"), std::string::npos);  // the text travels in the upload only
    std::filesystem::remove(image);

    // An image that cannot be read still sends its (empty) part.
    const std::string body = BuildMultipartBody("/no/such/dir/shot.png", "");
    // The directory is dropped from the file name and an empty status adds no part. Of the three
    // line breaks in a row, two end the part's headers and one ends its empty data.
    EXPECT_EQ(body,
              "------------------------------vyr\r\n"
              "Content-Disposition: form-data; name=\"media[]\"; filename=\"shot.png\"\r\n\r\n\r\n"
              "------------------------------vyr--\r\n\r\n");
}

TEST(SocialPostText, RepliesAndJsonValues) {
    std::string token, secret, name = "kept";
    // The last of two equal keys wins, so the token is "c" and not "a". Unknown keys are skipped,
    // and an output whose key is absent keeps its old value.
    EXPECT_TRUE(ParseTokenReply("oauth_token=a&x=1&oauth_token_secret=b&oauth_token=c", &token, &secret, &name));
    EXPECT_EQ(token, "c");
    EXPECT_EQ(secret, "b");
    EXPECT_EQ(name, "kept");
    EXPECT_FALSE(ParseTokenReply("oauth_token_secret=b", &token, &secret, nullptr));
    // An unquoted value is returned with everything after it, so a caller has to read just the
    // leading number, here 187.
    EXPECT_EQ(FindJsonValue("{\"errors\":[{\"code\":187,\"message\":\"dup\"}]}", "code"), u"187,\"message\":\"dup\"}]}");
    // The value must follow the colon directly; with a space between them the result is empty.
    EXPECT_EQ(FindJsonValue("{\"name\": \"x\"}", "name"), u"");
    EXPECT_EQ(FindJsonValue("{\"name\":\"R\\u00f6\"}", "name"), u"R\u00f6");
    EXPECT_EQ(FindJsonValue("{}", "code"), u"");
    EXPECT_EQ(WidenJsonText("a\\u00zz\\u0041\\u12"), u"a\\u00zzA\\u12");
}

}  // namespace
