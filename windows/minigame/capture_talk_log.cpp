/*
 * Collects the ids of heard talks, saves them to one file per capture in a folder for the player's
 * character, and replays them in the talk window. The file is UTF-16 text of decimal tokens, each
 * ended by a form feed: a masked seed, its digest, filler, then each masked id with its own
 * filler. Encoder and decoder must count in step, because the seed and the ids decide the masks
 * and how much filler follows. A successful save empties the heard list.
 */
#include "windows/minigame/capture_talk_log.h"

#include <cstdio>
#include <cstdlib>

#include "chara/chara_manager.h"
#include "core/fs/base_directory.h"
#include "core/fs/code_page.h"
#include "core/text/text_table.h"
#include "core/util/md5_hex_string.h"
#include "platform/os/file_system.h"
#include "services/log/log_lines.h"
#include "windows/minigame/another_talk_wnd.h"

namespace {

constexpr uint32_t kTalkLogKey = 0x3A5C9E17u;
constexpr uint32_t kTalkLogBaseFiller = 2;
constexpr uint32_t kTalkLogSeedStart = 3;  // the running value starts at 3 x seed
constexpr char16_t kTalkLogSeparator = u'\f';
constexpr size_t kTalkLogTokenMax = 256;
constexpr int kTalkLogNameBytes = 1024;

// Swaps the two bytes inside each 16-bit half, 0x11223344 to 0x22114433. Applying it twice
// restores the value, so both directions use it.
uint32_t TalkLogSwapHalves(uint32_t v) { return ((v & 0x00FF00FFu) << 8) | ((v >> 8) & 0x00FF00FFu); }
// Gives 2 to 5 tokens; the decoder gets the same count from the recovered seed.
uint32_t TalkLogSeedFiller(uint32_t seed) { return kTalkLogBaseFiller + (seed & 3u); }
uint32_t TalkLogIdFiller(uint32_t id) { return id & 3u; }

uint32_t TalkLogRand() { return static_cast<uint32_t>(std::rand()); }

std::string TalkLogNumber(int32_t value) {
    // The longest value, -2147483648, needs 12 bytes with its ending zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

void AppendTalkLogToken(std::string& out, int32_t value) {
    // Digits and the minus sign are ASCII, so a zero byte after each makes it a little-endian
    // UTF-16 unit.
    for (char c : TalkLogNumber(value)) {
        out.push_back(c);
        out.push_back('\0');
    }
    out.push_back(static_cast<char>(kTalkLogSeparator));
    out.push_back('\0');
}

void AppendTalkLogFiller(std::string& out, uint32_t count, uint32_t seed) {
    // Counts from 1, since a factor of 0 would cancel the second product. The decoder skips filler
    // unparsed, so its values are free.
    for (uint32_t i = 1; i <= count; ++i) {
        const uint32_t filler = (TalkLogRand() * TalkLogRand()) ^ (TalkLogRand() * i * seed);
        AppendTalkLogToken(out, static_cast<int32_t>(filler));
    }
}

// A decimal signed 32-bit token; nothing for any other text.
std::optional<int32_t> ParseTalkLogToken(std::u16string_view token) {
    // Eleven characters fit -2147483648 and keep n far from overflowing 64 bits before the range
    // test.
    if (token.empty() || token.size() > 11) return std::nullopt;
    size_t i = 0;
    const bool negative = token[0] == u'-';
    if (negative) ++i;
    if (i == token.size()) return std::nullopt;
    int64_t n = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < u'0' || token[i] > u'9') return std::nullopt;
        n = n * 10 + (token[i] - u'0');
    }
    if (negative) n = -n;
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(n);
}

std::string TalkLogNarrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out.push_back(static_cast<char>(c));
    return out;
}

std::string TalkLogFolder() { return GetBaseDirectory() + "/data/talklog/"; }

std::string TalkLogCharacterFolder() {
    const CCharacter* own = CCharaMngForCli::GetMyPlayer();
    // The empty result passes on through CaptureTalkLogPath and tells callers to stop.
    if (own == nullptr) return {};
    char narrow[kTalkLogNameBytes] = {};
    if (WideToAnsi(own->GetName().c_str(), narrow, kTalkLogNameBytes) == 0) narrow[0] = '\0';
    return TalkLogFolder() + Md5HexString(narrow);
}

bool TalkLogEnsureFolder(const std::string& path) { return platform::IsDirectory(path) || platform::CreateDirectory(path); }

}  // namespace

std::vector<int32_t>& HeardTalkList() {
    static std::vector<int32_t> list;
    return list;
}

void ClearHeardTalkList() { HeardTalkList().clear(); }

// Clears only on the step from kind 11 to another: 11 to 11 keeps the list, and the first call has
// no earlier map to leave.
void ForgetHeardTalksOnMapChange(int32_t mapKind) {
    constexpr int32_t kAnotherWorldMapKind = 11;
    static int32_t previous = -1;
    if (previous == kAnotherWorldMapKind && mapKind != kAnotherWorldMapKind) ClearHeardTalkList();
    previous = mapKind;
}

std::string EncodeCaptureTalkLog(const std::vector<int32_t>& ids) {
    std::string out = "\xFF\xFE";
    // rand() may give as few as 15 bits, so several results are combined to reach the upper half
    // of the seed.
    const uint32_t seed = TalkLogRand() * ((TalkLogRand() << 16) ^ TalkLogRand()) + TalkLogRand();
    const int32_t seedToken = static_cast<int32_t>(seed ^ kTalkLogKey);
    AppendTalkLogToken(out, seedToken);
    // The check token is the seed token's digest, written as text.
    for (char c : std::string(Md5HexString(TalkLogNumber(seedToken).c_str()))) {
        out.push_back(c);
        out.push_back('\0');
    }
    out.push_back(static_cast<char>(kTalkLogSeparator));
    out.push_back('\0');
    AppendTalkLogFiller(out, TalkLogSeedFiller(seed), seed);
    // The mask moves on by one seed per id, so equal ids normally give different tokens: the first
    // uses 3 x seed, the second 4 x seed, modulo 2^32.
    uint32_t running = kTalkLogSeedStart * seed;
    for (int32_t id : ids) {
        const uint32_t value = static_cast<uint32_t>(id);
        AppendTalkLogToken(out, static_cast<int32_t>(TalkLogSwapHalves(running ^ kTalkLogKey ^ value)));
        AppendTalkLogFiller(out, TalkLogIdFiller(value), seed);
        running += seed;
    }
    return out;
}

std::optional<std::vector<int32_t>> DecodeCaptureTalkLog(std::string_view bytes) {
    std::u16string text;
    // An odd last byte is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    if (text.empty()) return std::vector<int32_t>{};  // an empty file holds no ids
    std::vector<std::u16string_view> tokens;
    std::u16string_view rest = std::u16string_view(text).substr(1);  // the byte-order mark
    // The form feed that ends the last token leaves rest empty, so no empty token is added after
    // it.
    while (!rest.empty()) {
        const size_t end = rest.find(kTalkLogSeparator);
        if (end == std::u16string_view::npos) {
            tokens.push_back(rest);
            break;
        }
        tokens.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    if (tokens.empty() || tokens[0].empty()) return std::nullopt;
    const std::optional<int32_t> seedToken = ParseTalkLogToken(tokens[0]);
    if (!seedToken || tokens.size() < 2 || tokens[0].size() > kTalkLogTokenMax) return std::nullopt;
    if (TalkLogNarrow(tokens[1]) != Md5HexString(TalkLogNarrow(tokens[0]).c_str())) return std::nullopt;
    const uint32_t seed = static_cast<uint32_t>(*seedToken) ^ kTalkLogKey;
    // Skips seed, digest and filler: low seed bits of 1 mean 3 filler tokens, so the first id is
    // token 5.
    size_t at = 2 + TalkLogSeedFiller(seed);
    uint32_t running = kTalkLogSeedStart * seed;
    std::vector<int32_t> ids;
    while (at < tokens.size()) {
        const std::optional<int32_t> token = ParseTalkLogToken(tokens[at]);
        if (!token) return std::nullopt;
        // Undoes the encoder in reverse order, swap first and then the masks. The count of filler
        // to skip needs the plain id: id 6 has 2, so the next id is 3 tokens on.
        const uint32_t id = TalkLogSwapHalves(static_cast<uint32_t>(*token)) ^ running ^ kTalkLogKey;
        ids.push_back(static_cast<int32_t>(id));
        at += 1 + TalkLogIdFiller(id);
        running += seed;
    }
    return ids;
}

std::string CaptureTalkLogPath(int32_t captureId) {
    const std::string folder = TalkLogCharacterFolder();
    if (folder.empty()) return {};
    const std::string name = "capture" + std::to_string(captureId) + "talklog";
    return folder + "/" + Md5HexString(name.c_str()) + ".dat";
}

// The list is cleared only after the write succeeds, so a failed save can be tried again while the
// list lasts.
bool SaveCaptureTalkLog(int32_t captureId) {
    std::vector<int32_t>& heard = HeardTalkList();
    if (heard.empty()) return false;
    const std::string characterFolder = TalkLogCharacterFolder();
    // The shared folder comes first because the character folder lies inside it.
    if (characterFolder.empty() || !TalkLogEnsureFolder(TalkLogFolder()) || !TalkLogEnsureFolder(characterFolder))
        return false;
    if (!platform::WriteFileAtomically(CaptureTalkLogPath(captureId), EncodeCaptureTalkLog(heard))) return false;
    heard.clear();
    return true;
}

bool HasCaptureTalkLog(int32_t captureId) {
    const std::string path = CaptureTalkLogPath(captureId);
    if (path.empty()) return false;
    // Looks at the size alone; a file that cannot be decoded still counts.
    const std::optional<uint64_t> size = platform::FileSize(path);
    return size.has_value() && *size != 0;
}

void ReplayCaptureTalkLog(int32_t captureId) {
    const std::string path = CaptureTalkLogPath(captureId);
    if (path.empty()) return;
    std::string bytes;
    if (platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) return;
    const std::optional<std::vector<int32_t>> ids = DecodeCaptureTalkLog(bytes);
    // Text that fails to decode ends the call silently, while an empty file gets the message
    // below.
    if (!ids) return;
    if (ids->empty()) {
        AddLogMessage(0, LookupTextF("GAME_ANOTHERTALK_LOG_NOT_FOUND").c_str());
        return;
    }
    // The old window and log go before the new ids are queued, so the replay holds this capture's
    // talks alone.
    CloseAnotherTalkWnd();
    ClearAnotherTalkLog();
    OpenAnotherTalkWnd(0);
    CAnotherTalkWnd& window = CAnotherTalkWnd::Instance();
    if (!window.IsCreated()) return;
    window.SetText(LookupTextF("GAME_ANOTHERTALK_REPLAY_WND").c_str());
    window.SetMode(CAnotherTalkWnd::kReplay);
    for (int32_t id : *ids) window.QueueTalk(id);
    window.FlushAll();
    window.SetExpanded(window.Expanded());
}
