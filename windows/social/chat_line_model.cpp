/*
 * Decides what becomes of a typed chat line and recalls earlier ones. EffectiveChatMode combines
 * the selected mode with the held keys, and its result can be handed to SubmitChatLine, which asks
 * the ChatLineServices callbacks about the world's state and passes the line to a sender. The
 * submission never touches ChatLineHistory, so the caller has to check repeats and add lines
 * itself.
 */
#include "windows/social/chat_line_model.h"

#include <algorithm>

namespace {

constexpr uint32_t kKeyUp = 38;
constexpr uint32_t kKeyDown = 40;

char16_t FoldCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
    if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c - 0xFF21 + 0xFF41);  // full-width letters
    return c;
}

bool EqualIgnoringCase(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

// An unset callback yields a value-initialised result: false for a bool, 0 for an int32_t. An
// unset state check thus counts as "not there", and an unset runSlash as a command nobody took.
template <class F, class... A>
auto Call(const F& f, A&&... args) -> decltype(f(std::forward<A>(args)...)) {
    if (!f) return decltype(f(std::forward<A>(args)...)){};
    return f(std::forward<A>(args)...);
}

void Refuse(const ChatLineServices& s, int32_t mode, const char* key) {
    if (s.refuse) s.refuse(mode, key);
}

}  // namespace

int32_t EffectiveChatMode(int32_t selected, bool ctrl, bool alt) {
    // Both keys are tested before either one alone, or Ctrl with Alt would be taken for Ctrl and
    // give the party.
    if (ctrl && alt) return selected == chat_mode::kChatroom ? chat_mode::kNormal : chat_mode::kChatroom;
    if (ctrl) return selected == chat_mode::kParty ? chat_mode::kNormal : chat_mode::kParty;
    if (alt) return selected == chat_mode::kRing ? chat_mode::kNormal : chat_mode::kRing;
    return selected;
}

int32_t ChatLineLimit(int32_t selectedMode) { return selectedMode == chat_mode::kMiniGameRoom ? 32 : 62; }

void ChatLineHistory::Add(const std::u16string& text) {
    if (text.empty()) return;
    auto begin = lines_.begin();
    auto end = begin + count_;
    auto found = std::find(begin, end, text);
    // With no lines held, find also returns begin; without the count test the first line would
    // never be stored.
    if (count_ > 0 && found == begin) return;
    if (found != end) {
        // With A, B, C held, adding C gives C, A, B: the newer lines each move back by one.
        std::rotate(begin, found, found + 1);
        return;
    }
    if (count_ < kLines) ++count_;
    std::move_backward(begin, begin + count_ - 1, begin + count_);
    lines_[0] = text;
}

bool ChatLineHistory::IsRepeatOfLast(const std::u16string& text) const {
    if (count_ == 0 || lines_[0].empty() || lines_[0][0] == u'/') return false;
    return EqualIgnoringCase(lines_[0], text);
}

// Call this before Add: once added, a non-slash line equals the newest entry and would count as a
// repeat of itself. Repeats 1 to 3 return false and later ones true, until a different line resets
// the counter.
bool ChatLineHistory::CountRepeat(const std::u16string& text) {
    if (!IsRepeatOfLast(text)) {
        repeats_ = 0;
        return false;
    }
    return ++repeats_ > kMaxRepeats;
}

bool ChatLineHistory::Recall(uint32_t key, std::u16string* out) {
    if (count_ == 0) return false;
    int32_t next = index_;
    if (key == kKeyUp) {
        if (index_ < 0) next = 0;
        else if (index_ + 1 < count_) next = index_ + 1;
        else return false;
    } else if (key == kKeyDown) {
        if (index_ < 0) next = count_ - 1;
        else if (index_ > 0) next = index_ - 1;
        else return false;
    } else {
        return false;
    }
    index_ = next;
    if (out) *out = lines_[static_cast<size_t>(index_)];
    return true;
}

// "  Bob hi there" gives "Bob" and "hi there". A name alone still succeeds, with an empty message;
// a line of blanks fails and leaves out untouched.
bool ParseWhisperLine(const std::u16string& line, WhisperParts* out) {
    const size_t start = line.find_first_not_of(u' ');
    if (start == std::u16string::npos) return false;
    const size_t blank = line.find(u' ', start);
    WhisperParts parsed;
    parsed.name = line.substr(start, blank == std::u16string::npos ? std::u16string::npos : blank - start);
    if (blank != std::u16string::npos) parsed.message = line.substr(blank + 1);
    if (out) *out = std::move(parsed);
    return true;
}

std::u16string CompleteChatWord(const std::u16string& text, const std::u16string& word) {
    const size_t blank = text.size() > 1 ? text.find_last_of(u' ') : std::u16string::npos;
    // "hi wo" with "world" becomes "hi world"; " wo" becomes just "world", as a blank in first
    // place does not count.
    if (blank == std::u16string::npos || blank == 0) return word;
    return text.substr(0, blank + 1) + word;
}

ChatSubmit SubmitChatLine(const ChatLineServices& s, int32_t mode, int32_t jobChannel, const std::u16string& line) {
    if (line.empty()) return ChatSubmit::Nothing;
    if (line[0] == u'/') {
        if (Call(s.runSlash, line)) return ChatSubmit::Slash;
        // The server's own commands: the line goes out unchanged as normal chat.
        Call(s.sendChat, line);
        return ChatSubmit::Sent;
    }
    switch (mode) {
        case chat_mode::kParty:
            if (!Call(s.hasOwnPlayer)) return ChatSubmit::Nothing;
            if (!Call(s.inParty)) {
                Refuse(s, mode, "GAME_PARTY_NO_ASSIGN");
                return ChatSubmit::Refused;
            }
            Call(s.sendPartyChat, line);
            return ChatSubmit::Sent;
        case chat_mode::kRing:
            Call(s.sendRingChat, line);
            return ChatSubmit::Sent;
        case chat_mode::kWhisper: {
            WhisperParts whisper;
            if (!ParseWhisperLine(line, &whisper)) return ChatSubmit::Nothing;
            // The name is measured before the message is looked at, so a name of 19 units is
            // refused even with no message after it.
            if (whisper.name.size() > kWhisperNameMax) {
                Refuse(s, mode, "GAME_NAME_TOO_LONG");
                return ChatSubmit::Refused;
            }
            if (whisper.message.empty()) return ChatSubmit::Nothing;
            if (whisper.message.size() > kWhisperMessageMax) {
                Refuse(s, mode, "GAME_CONTENT_TOO_LONG");
                return ChatSubmit::Refused;
            }
            Call(s.sendWhisper, whisper.name, whisper.message);
            if (s.showOwnWhisper) s.showOwnWhisper(whisper.name, whisper.message);
            return ChatSubmit::Sent;
        }
        case chat_mode::kChatroom:
            if (!Call(s.inChatroom)) {
                Refuse(s, mode, "GAME_CHATROOM_NOT_IN");
                return ChatSubmit::Refused;
            }
            Call(s.sendChatroomChat, line);
            return ChatSubmit::Sent;
        case chat_mode::kMiniGameRoom:
            if (!Call(s.inMiniGameRoom)) {
                Refuse(s, mode, "GAME_MINIGAME_CHATROOM_NOT_IN");
                return ChatSubmit::Refused;
            }
            Call(s.sendMiniGameChat, line);
            return ChatSubmit::Sent;
        case chat_mode::kJobChat:
            Call(s.sendJobChat, jobChannel, line);
            return ChatSubmit::Sent;
        case chat_mode::kProtectRoom:
            if (!Call(s.inProtectRoom)) {
                Refuse(s, mode, "GAME_LOG_PPROOM_NOT_IN");
                return ChatSubmit::Refused;
            }
            Call(s.sendProtectRoomChat, line);
            return ChatSubmit::Sent;
        default:
            Call(s.sendChat, line);
            return ChatSubmit::Sent;
    }
}
