/*
 * Hands answers to the one sender held in g_sender: the helpers build a message for their server
 * and go through SendAnswer, so SetAnswerSender must run first.
 */
#include "ui/framework/answer_sender.h"

#include <utility>

namespace {
AnswerSender* g_sender = nullptr;
}  // namespace

void SetAnswerSender(AnswerSender* sender) { g_sender = sender; }

int32_t SendAnswer(const AnswerMessage& message) { return g_sender != nullptr ? g_sender->Send(message) : -1; }

int32_t SendGameAnswer(uint16_t id, std::vector<uint32_t> values) {
    return SendAnswer(AnswerMessage{AnswerServer::Game, id, std::move(values), false, {}});
}

int32_t SendGameTextAnswer(uint16_t id, std::vector<uint32_t> values, const std::u16string& text) {
    // hasText is set even for an empty string, so the message still says it has a text field.
    return SendAnswer(AnswerMessage{AnswerServer::Game, id, std::move(values), true, text});
}

int32_t SendLobbyAnswer(uint16_t id, std::vector<uint32_t> values) {
    return SendAnswer(AnswerMessage{AnswerServer::Lobby, id, std::move(values), false, {}});
}
