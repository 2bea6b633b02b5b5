#pragma once
// The rules of the chat input line that a test drives without a device: the
// eight chat modes and the mode held with Ctrl and Alt, the input history of
// 20 lines with its Up / Down recall, the guard against repeating a line, the
// whisper line's parsing and the submission of a line by the effective mode.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace chat_mode {
constexpr int32_t kNormal = 0;
constexpr int32_t kParty = 1;
constexpr int32_t kRing = 2;
constexpr int32_t kWhisper = 3;
constexpr int32_t kChatroom = 4;
constexpr int32_t kMiniGameRoom = 5;
constexpr int32_t kJobChat = 6;
constexpr int32_t kProtectRoom = 7;
constexpr int32_t kCount = 8;
}  // namespace chat_mode

// The mode a line goes out on: Ctrl and Alt together hold the chat room, Ctrl
// alone the party, Alt alone the ring; holding the selected mode's own keys
// gives normal chat.
int32_t EffectiveChatMode(int32_t selected, bool ctrl, bool alt);

// The edit's length limit: 32 in the mini-game room mode, else 62.
int32_t ChatLineLimit(int32_t selectedMode);

// The input history, newest first, and the repeat counter of Enter.
class ChatLineHistory {
public:
    static constexpr int32_t kLines = 20;
    static constexpr int32_t kMaxRepeats = 3;  // a fourth repeat in a row is refused

    // An empty text is not added; a text already held moves to the front.
    void Add(const std::u16string& text);
    // True when the newest line is a non-slash line equal to the text in any
    // letter case.
    bool IsRepeatOfLast(const std::u16string& text) const;
    // Counts a repeat for Enter: true when the line is to be refused.
    bool CountRepeat(const std::u16string& text);
    // Up (38) steps older, Down (40) newer; the line to show, or false when
    // the key changes nothing.
    bool Recall(uint32_t key, std::u16string* out);
    void StopBrowsing() { index_ = -1; }

    int32_t Count() const { return count_; }
    int32_t Index() const { return index_; }
    int32_t Repeats() const { return repeats_; }
    const std::u16string& Line(int32_t i) const { return lines_[static_cast<size_t>(i)]; }

private:
    std::array<std::u16string, kLines> lines_;
    int32_t count_ = 0;
    int32_t index_ = -1;
    int32_t repeats_ = 0;
};

// A whisper line "name message": the name is the first word (leading blanks
// skipped), the message everything after the blank that ends it.
struct WhisperParts {
    std::u16string name;
    std::u16string message;
};
bool ParseWhisperLine(const std::u16string& line, WhisperParts* out);

// The line completed with a chosen word: the text up to its last blank (one
// after the first character) keeps, the word replaces the rest.
std::u16string CompleteChatWord(const std::u16string& text, const std::u16string& word);

// What a submitted line needs of the rest of the client; the chat line
// installs the session's senders and the world's state, a test its own.
struct ChatLineServices {
    std::function<bool(const std::u16string& line)> runSlash;  // true when a local command took it
    std::function<int32_t(const std::u16string& text)> sendChat;
    std::function<int32_t(const std::u16string& text)> sendPartyChat;
    std::function<int32_t(const std::u16string& text)> sendRingChat;
    std::function<int32_t(const std::u16string& name, const std::u16string& text)> sendWhisper;
    std::function<int32_t(const std::u16string& text)> sendChatroomChat;
    std::function<int32_t(const std::u16string& text)> sendMiniGameChat;
    std::function<int32_t(int32_t channel, const std::u16string& text)> sendJobChat;
    std::function<int32_t(const std::u16string& text)> sendProtectRoomChat;
    std::function<bool()> hasOwnPlayer;
    std::function<bool()> inParty;
    std::function<bool()> inChatroom;
    std::function<bool()> inMiniGameRoom;
    std::function<bool()> inProtectRoom;
    // A refusal: the text key goes to the chat log, or to the room window
    // of that mode when it is open.
    std::function<void(int32_t mode, const char* key)> refuse;
    // The own whisper shown in the chat log ("<" and the name as label).
    std::function<void(const std::u16string& name, const std::u16string& text)> showOwnWhisper;
};

// Whisper limits of the chat line.
constexpr size_t kWhisperNameMax = 18;      // 19 characters or more are refused
constexpr size_t kWhisperMessageMax = 199;  // 200 characters or more are refused

// What came of a submitted line.
enum class ChatSubmit { Nothing, Sent, Slash, Refused };

// Sends one line by the effective mode. A line starting with "/" goes to the
// local commands first; one that none takes is a command of the server and
// goes out unchanged as normal chat (1000), whatever the mode.
ChatSubmit SubmitChatLine(const ChatLineServices& services, int32_t mode, int32_t jobChannel,
                          const std::u16string& line);
