#pragma once
// The way the client's boxes and small windows answer a server: each answer
// is a message id with its 32-bit values and an optional text field last.
// The sessions install the sender that writes them to the game or lobby
// connection; tests install a recording one.
#include <cstdint>
#include <string>
#include <vector>

enum class AnswerServer { Game, Lobby };

struct AnswerMessage {
    AnswerServer server = AnswerServer::Game;
    uint16_t id = 0;
    std::vector<uint32_t> values;
    bool hasText = false;
    std::u16string text;
    friend bool operator==(const AnswerMessage&, const AnswerMessage&) = default;
};

class AnswerSender {
public:
    virtual ~AnswerSender() = default;
    // 0 sent; a negative code when it was not (no connection, a field over its cap).
    virtual int32_t Send(const AnswerMessage& message) = 0;
};

// Installs the sender (nullptr: none). The caller keeps it alive while installed.
void SetAnswerSender(AnswerSender* sender);
// Sends through the installed sender; -1 without one.
int32_t SendAnswer(const AnswerMessage& message);
int32_t SendGameAnswer(uint16_t id, std::vector<uint32_t> values);
int32_t SendGameTextAnswer(uint16_t id, std::vector<uint32_t> values, const std::u16string& text);
int32_t SendLobbyAnswer(uint16_t id, std::vector<uint32_t> values);
