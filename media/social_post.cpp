/*
 * Runs the login steps and the posting. RequestAuthorization fetches a request token and opens the
 * service's page, SetPin supplies the PIN, RequestAccessToken trades both for the access token,
 * and PostStatus signs with that, so each step needs what the one before left in the object.
 * Outcomes go into a locked queue rather than straight to the log. The free functions pick values
 * out of the replies and build the upload body.
 */
#include "media/social_post.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "services/log/log_lines.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "media/oauth.h"
#include "platform/os/file_system.h"
#include "platform/text/code_page.h"
#include "platform/os/url_opener.h"

namespace {

constexpr char kPartSeparator[] = "------------------------------vyr";
constexpr size_t kMaxTextUnits = 1000;
constexpr size_t kMaxUrlUnits = 1000;
constexpr int32_t kKnownErrors[] = {88, 89, 185, 186, 187, 190, 191};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string ReadSetting(const char* key) {
    char value[kSettingTextSize] = {};
    ReadSettingString("SNS", key, value, "");
    return value;
}

// The file's own name, with what would end or break the quoted header value escaped.
std::string QuotedBaseName(const std::string& path) {
    const std::string native = platform::NativePath(path);
    const size_t slash = native.rfind('/');
    const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    std::string out;
    for (char c : name) {
        // The cast keeps bytes from 0x80 up, which are negative in a signed char, from being
        // dropped as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

SnsServiceConfig ReadSnsServiceConfig() {
    return {ReadSetting("ApiBase"), ReadSetting("ConsumerKey"), ReadSetting("ConsumerSecret")};
}

CTwitterMng& GetTwitterMng() {
    static CTwitterMng manager;
    return manager;
}

void CTwitterMng::SetServiceConfig(SnsServiceConfig config) {
    config_ = std::move(config);
    // From here on RequestAuthorization no longer asks the settings store.
    configSet_ = true;
}

void CTwitterMng::QueueLogText(const std::u16string& text) {
    platform::CriticalSectionGuard guard(logLock_);
    logTexts_.push_back(text);
}

void CTwitterMng::QueueKey(const char* key) { QueueLogText(LookupTextF("%s", key)); }

std::list<std::u16string> CTwitterMng::TakeLogTexts() {
    platform::CriticalSectionGuard guard(logLock_);
    // The whole list is swapped out under the lock. FlushLogTexts can then write to the log
    // without holding it, and texts queued meanwhile wait for the next call.
    return std::exchange(logTexts_, {});
}

void CTwitterMng::FlushLogTexts() {
    for (const std::u16string& text : TakeLogTexts()) AddLogMessage(0, text.c_str());
}

void CTwitterMng::ClearAuthorisation() {
    // Without the token IsAuthorised turns false and PostStatus refuses. The PIN and the request
    // token are kept.
    accessToken_.clear();
    accessTokenSecret_.clear();
    screenName_.clear();
}

void CTwitterMng::RequestAuthorization() {
    if (!configSet_) config_ = ReadSnsServiceConfig();
    // The empty token keeps oauth_token out of the first request; the pair is filled in below to
    // sign the authorise page.
    OAuthKeys keys{config_.consumerKey, config_.consumerSecret, "", ""};
    std::string token, secret;
    bool ok = !config_.apiBase.empty() && !config_.consumerKey.empty();
    if (ok) {
        const std::string url = OAuthSignUrl(config_.apiBase + "/oauth/request_token", &requestBody_, OA_HMAC, nullptr, keys);
        ok = ParseTokenReply(HttpPostText(url, requestBody_, false, false, nullptr, http_), &token, &secret, nullptr);
    }
    if (!ok) {
        QueueKey("GAME_SNS_POSTWND_LOG10");
        return;
    }
    // Stored only after success, so a failed attempt leaves an earlier request token in place.
    requestToken_ = token;
    requestTokenSecret_ = secret;
    keys.token = requestToken_;
    keys.tokenSecret = requestTokenSecret_;
    std::string page = OAuthSignUrl(config_.apiBase + "/oauth/authorize", nullptr, OA_HMAC, "GET", keys);
    if (page.size() > kMaxUrlUnits) page.resize(kMaxUrlUnits);
    platform::OpenWebPage(page);
}

// Returns 1 on success, or 0 after queueing the reason. It relies on config_ and the request token
// as RequestAuthorization left them and reads no settings itself.
int32_t CTwitterMng::RequestAccessToken() {
    if (pin_.empty()) {
        QueueKey("GAME_SNS_POSTWND_LOG2");
        return 0;
    }
    const OAuthKeys keys{config_.consumerKey, config_.consumerSecret, requestToken_, requestTokenSecret_};
    // The PIN is escaped because OAuthSignUrl splits this string at '&' and '?' and turns '+' into
    // a space; escaped characters are decoded only after that.
    const std::string url = OAuthSignUrl(config_.apiBase + "/oauth/access_token?oauth_verifier=" + UrlEscape(pin_),
                                         nullptr, OA_HMAC, "GET", keys);
    std::string token, secret, name;
    if (config_.apiBase.empty() || !ParseTokenReply(HttpGetText(url, "", http_), &token, &secret, &name)) {
        QueueKey("GAME_SNS_POSTWND_LOG3");
        return 0;
    }
    accessToken_ = token;
    accessTokenSecret_ = secret;
    screenName_ = WidenJsonText(name);
    QueueKey("GAME_SNS_POSTWND_LOG4");
    return 1;
}

bool CTwitterMng::PostStatus(const std::string& text, const std::string& imagePath) {
    if (!IsAuthorised()) {
        QueueKey("GAME_SNS_POSTWND_LOG0");
        return false;
    }
    if (text.empty()) {
        QueueKey("GAME_SNS_POSTWND_LOG7");
        return false;
    }
    // The text arrives in the ANSI code page and goes through UTF-16 to become UTF-8.
    std::u16string wide = platform::MultiByteToWide(platform::kCodePageAnsi, text).text;
    if (wide.size() > kMaxTextUnits) wide.resize(kMaxTextUnits);
    std::string utf8 = platform::WideToMultiByte(platform::kCodePageUtf8, wide).text;
    if (utf8.size() > kMaxTextUnits) utf8.resize(kMaxTextUnits);

    const OAuthKeys keys{config_.consumerKey, config_.consumerSecret, accessToken_, accessTokenSecret_};
    std::string reply, error;
    if (!imagePath.empty()) {
        // The signed URL carries no status here, so the signature covers just the protocol
        // parameters, which OAuthSignUrl writes to requestBody_. Image and text travel in the
        // multipart body.
        SetMultipartBody(BuildMultipartBody(imagePath, utf8));
        const std::string url =
            OAuthSignUrl(config_.apiBase + "/1.1/statuses/update_with_media.json", &requestBody_, OA_HMAC, nullptr, keys);
        reply = HttpPostText(url, requestBody_, false, true, &error, http_);
    } else {
        // Here the text is itself a signed parameter. OAuthSignUrl moves it from the query into
        // the form body and returns the bare address.
        const std::string url = OAuthSignUrl(config_.apiBase + "/1.1/statuses/update.json?status=" + UrlEscape(utf8),
                                             &requestBody_, OA_HMAC, nullptr, keys);
        reply = HttpPostText(url, requestBody_, false, false, &error, http_);
    }
    // Any reply text counts as success; the error text is examined only when there is none.
    if (!reply.empty()) {
        QueueKey("GAME_SNS_POSTWND_LOG6");
        return true;
    }
    const std::u16string codeText = FindJsonValue(error, "code");
    // atoi stops at the first character that is not a digit, so "187," reads as 187. A missing
    // code gives 0, which is not in the list and leads to the general message.
    const int32_t code = std::atoi(platform::WideToMultiByte(platform::kCodePageUtf8, codeText).text.c_str());
    if (std::find(std::begin(kKnownErrors), std::end(kKnownErrors), code) != std::end(kKnownErrors)) {
        QueueLogText(LookupTextF("GAME_SNS_POSTWND_ERR%d", code));
    } else {
        QueueKey("GAME_SNS_POSTWND_LOG5");
    }
    return false;
}

bool ParseTokenReply(const std::string& reply, std::string* token, std::string* secret, std::string* screenName) {
    std::string foundToken, foundSecret, foundName;
    bool hasToken = false, hasSecret = false, hasName = false;
    size_t start = 0;
    while (start <= reply.size()) {
        const size_t end = reply.find('&', start);
        const std::string part = reply.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? reply.size() + 1 : end + 1;
        // The '=' in the prefixes keeps the token and its secret apart, and 19 and 12 are the
        // prefix lengths. If a name occurs twice, the last value wins.
        if (part.starts_with("oauth_token_secret=")) {
            foundSecret = part.substr(19);
            hasSecret = true;
        } else if (part.starts_with("oauth_token=")) {
            foundToken = part.substr(12);
            hasToken = true;
        } else if (part.starts_with("screen_name=")) {
            foundName = part.substr(12);
            hasName = true;
        }
    }
    // The outputs are written only past this point, so on failure the caller's strings stay as
    // they were.
    if (!hasToken || !hasSecret) return false;
    *token = foundToken;
    *secret = foundSecret;
    // The name is optional on both sides: the caller may pass null, and a reply without one leaves
    // the string alone.
    if (screenName && hasName) *screenName = foundName;
    return true;
}

std::u16string WidenJsonText(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 5 < text.size() && text[i + 1] == 'u') {
            int value = 0;
            bool hex = true;
            for (size_t k = 2; k < 6; ++k) {
                const int d = HexDigit(text[i + k]);
                if (d < 0) hex = false;
                value = value * 16 + std::max(d, 0);
            }
            if (hex) {
                out += static_cast<char16_t>(value);
                i += 5;
                continue;
            }
        }
        // One byte becomes one unit. Without the unsigned cast 0xE9 would turn into 0xFFE9 where
        // char is signed.
        out += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    }
    return out;
}

std::u16string FindJsonValue(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    if (at == std::string::npos) return {};
    // Searching from behind the key also passes over its closing quote on the way to the colon.
    const size_t colon = text.find(':', at + key.size());
    if (colon == std::string::npos) return {};
    size_t begin = colon + 1;
    size_t end;
    if (begin < text.size() && text[begin] == '"') {
        ++begin;
        end = text.find('"', begin);
    } else {
        end = text.find(' ', begin);
    }
    if (end == std::string::npos) end = text.size();
    return WidenJsonText(text.substr(begin, end - begin));
}

std::string BuildMultipartBody(const std::string& imagePath, const std::string& utf8Text) {
    std::string body;
    // Appending whole strings keeps zero bytes, so image data goes through this helper unharmed.
    auto line = [&](const std::string& text) { body += text + "\r\n"; };
    if (!utf8Text.empty()) {
        line(kPartSeparator);
        line("Content-Disposition: form-data; name=\"status\"");
        // The empty line ends the headers of the part; what follows is its content.
        line("");
        line(utf8Text);
    }
    line(kPartSeparator);
    line("Content-Disposition: form-data; name=\"media[]\"; filename=\"" + QuotedBaseName(imagePath) + "\"");
    line("");
    std::string image;
    platform::ReadWholeFile(platform::NativePath(imagePath), image);  // an unreadable file sends no bytes
    line(image);
    line(std::string(kPartSeparator) + "--");
    body += "\r\n";
    return body;
}
