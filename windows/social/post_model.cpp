/*
 * Answers the posting window's questions from the arguments alone; only the digest goes outside
 * them, to read a file. The window asks for the count in each update and for the layout whenever
 * its size or the authorisation changes. The digest is taken when a picture is attached and
 * compared again before the picture is used.
 */
#include "windows/social/post_model.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "core/util/md5.h"
#include "platform/os/file_system.h"

PostCount CountPostBody(int32_t bodyLength, bool hintShown, bool picture, bool authorised) {
    const int32_t limit = picture ? kPostBodyLimitWithPicture : kPostBodyLimit;
    PostCount count;
    count.remaining = limit - (hintShown ? 0 : bodyLength);
    // With a picture and 90 characters, remaining is 81 - 90 = -9 and the post is blocked; an
    // empty body passes only with a picture.
    count.postEnabled = authorised && count.remaining >= 0 && (count.remaining < limit || picture);
    count.colour = count.remaining <= 10 ? kPostCountLowColour : kPostCountColour;
    return count;
}

PostLayout ComputePostLayout(bool large, bool authorised, int32_t cy, int32_t cySmall) {
    const int32_t b = authorised ? kPostCodeRowHeight : 0;
    PostLayout layout;
    layout.pictureUp = b;
    layout.pictureShown = large;
    if (large) {
        layout.height = cy - b;
        layout.buttonsUp = b;
    } else {
        layout.height = cySmall - b;
        // With cy 300 and cySmall 200 an authorised small window is 155 high and its buttons move
        // up by 45 + 100 = 145.
        layout.buttonsUp = b + (cy - cySmall);
    }
    return layout;
}

std::optional<std::string> PostPictureDigest(const std::string& path, uint64_t maxBytes) {
    if (path.empty()) return std::nullopt;
    const std::unique_ptr<platform::ReadOnlyFile> file = platform::ReadOnlyFile::Open(path);
    if (!file || file->Size() > maxBytes) return std::nullopt;
    Md5Context md5;
    Md5Init(&md5);
    std::array<char, 65536> block{};
    std::array<char, 65536> kept{};
    for (uint64_t offset = 0; offset < file->Size();) {
        // The last read takes what is left: a 70000-byte file is read as 65536 and then 4464
        // bytes.
        const size_t got = static_cast<size_t>(std::min<uint64_t>(block.size(), file->Size() - offset));
        if (!file->ReadAt(offset, block.data(), got)) return std::nullopt;
        offset += got;
        size_t n = 0;
        for (size_t i = 0; i < got; ++i) {
            if (block[i] != 0) kept[n++] = block[i];
        }
        Md5Update(&md5, kept.data(), n);
    }
    uint8_t digest[16];
    Md5Final(digest, &md5);
    std::string hex;
    char two[3];
    for (uint8_t byte : digest) {
        std::snprintf(two, sizeof(two), "%02x", byte);
        hex += two;
    }
    return hex;
}

PostFlowStep FirstPostFlowStep(bool skipInfo, bool skipWarning, bool warningOpen) {
    if (skipInfo) return skipWarning ? PostFlowStep::PostWindow : PostFlowStep::WarningWindow;
    if (warningOpen) return PostFlowStep::Nothing;
    return PostFlowStep::InfoWindow;
}
