#pragma once
// Posting texts and screenshots to an outside social network service: the
// PIN flow of OAuth 1.0 authorises the client once per session, then status
// texts go out with or without an image. The network operations block and
// run on the posting window's worker thread; result texts wait in a queue
// that the main thread shows in the system log.
#include <cstdint>
#include <list>
#include <string>

#include "media/http_client.h"
#include "platform/os/critical_section.h"

// Where the service is and the keys it issued for this client; read from the
// small settings store (section "SNS": "ApiBase", e.g. "https://api.example.com",
// "ConsumerKey", "ConsumerSecret"), never compiled in.
struct SnsServiceConfig {
    std::string apiBase;
    std::string consumerKey;
    std::string consumerSecret;
};
SnsServiceConfig ReadSnsServiceConfig();

class CTwitterMng {
public:
    virtual ~CTwitterMng() = default;

    // Uses this configuration instead of the settings store's.
    void SetServiceConfig(SnsServiceConfig config);
    void SetHttpOptions(HttpOptions options) { http_ = std::move(options); }

    void RequestAuthorization();
    void SetPin(const std::string& pin) { pin_ = pin; }
    int32_t RequestAccessToken();
    bool PostStatus(const std::string& text, const std::string& imagePath);
    std::u16string GetScreenName() const { return screenName_; }
    bool IsAuthorised() const { return !accessToken_.empty() && !accessTokenSecret_.empty(); }
    // Forgets the access token, its secret and the account name.
    void ClearAuthorisation();

    void QueueLogText(const std::u16string& text);
    // Adds every queued text to the system log, in order.
    void FlushLogTexts();
    // The queued texts, taken out (for the posting window and tests).
    std::list<std::u16string> TakeLogTexts();

private:
    void QueueKey(const char* key);

    SnsServiceConfig config_;
    bool configSet_ = false;
    HttpOptions http_;
    std::string requestToken_, requestTokenSecret_;
    std::string accessToken_, accessTokenSecret_;
    std::string pin_;
    std::string requestBody_;
    std::u16string screenName_;
    std::list<std::u16string> logTexts_;
    platform::CriticalSection logLock_;
};

CTwitterMng& GetTwitterMng();

// Token reply "oauth_token=..&oauth_token_secret=..[&screen_name=..]":
// succeeds only when both token and secret occur.
bool ParseTokenReply(const std::string& reply, std::string* token, std::string* secret, std::string* screenName);
// The value after the first occurrence of the key and the next ":" (quoted,
// or up to a space), widened.
std::u16string FindJsonValue(const std::string& text, const std::string& key);
// Bytes to UTF-16 units, with "\uXXXX" escapes read.
std::u16string WidenJsonText(const std::string& text);
// The multipart upload of an image (sent under its file's base name) and a text.
std::string BuildMultipartBody(const std::string& imagePath, const std::string& utf8Text);
