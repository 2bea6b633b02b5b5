#pragma once
// The sender the client's boxes and small windows answer through: each
// answer goes out by the game or lobby send operation of its message id.
#include "ui/framework/answer_sender.h"

class SessionAnswerSender final : public AnswerSender {
public:
    // -1 for a message id this sender does not carry.
    int32_t Send(const AnswerMessage& message) override;
};

// Installs the one session sender (called once at start-up).
void InstallSessionAnswerSender();
