#pragma once
// The rules of the posting window that need no controls: how many characters
// the body may still take and whether a post may go out, where the controls
// stand in the small and the large layout, the digest that tells whether the
// attached screenshot was changed on disk, and which window the posting flow
// opens first.
#include <cstdint>
#include <optional>
#include <string>

constexpr int32_t kPostBodyLimit = 107;
constexpr int32_t kPostBodyLimitWithPicture = 81;
// The code row's height, left out once the client is authorised.
constexpr int32_t kPostCodeRowHeight = 45;
constexpr uint32_t kPostCountColour = 0xFF86411F;
constexpr uint32_t kPostCountLowColour = 0xFFFF0033;

struct PostCount {
    int32_t remaining = 0;
    bool postEnabled = false;
    uint32_t colour = kPostCountColour;
};
// The body's length counts as 0 while the hint shows; a post needs the
// authorisation, no overrun and a text or a picture.
PostCount CountPostBody(int32_t bodyLength, bool hintShown, bool picture, bool authorised);

struct PostLayout {
    int32_t height = 0;       // the window's height
    int32_t buttonsUp = 0;    // post, cancel and the info text move up by this
    int32_t pictureUp = 0;    // the picture parts and the size button move up by this
    bool pictureShown = false;
};
// cy and cySmall are the layout's heights of the large and the small window.
PostLayout ComputePostLayout(bool large, bool authorised, int32_t cy, int32_t cySmall);

// The MD5 digest (32 lower-case hexadecimal characters) of the file's bytes
// with its zero bytes left out; nothing when the file cannot be read or is
// larger than the limit.
std::optional<std::string> PostPictureDigest(const std::string& path, uint64_t maxBytes = 64u << 20);

enum class PostFlowStep { Nothing, InfoWindow, WarningWindow, PostWindow };
// The first window of the posting flow: the information window unless it is
// skipped, else the warning window unless that is skipped, else the posting
// window. Nothing while the warning window is open and the information
// window would be asked for.
PostFlowStep FirstPostFlowStep(bool skipInfo, bool skipWarning, bool warningOpen);
