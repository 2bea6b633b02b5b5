/*
 * Sends an answer by the function that belongs to its message id, using one switch for the lobby
 * server and another for the rest. The values travel as a plain list, and each case picks them by
 * position. A short list is handled differently on the two paths: a game answer reads a missing
 * value as 0, while a lobby answer is turned down before its switch is reached.
 */
#include "protocol/answer_senders.h"

#include "session/game_send.h"
#include "protocol/lobby_emblem.h"
#include "protocol/lobby_social.h"

namespace {

// With a single value, id 1549 therefore sends that value and 0.
int32_t I(const AnswerMessage& m, size_t i) {
    return i < m.values.size() ? static_cast<int32_t>(m.values[i]) : 0;
}

int32_t SendGame(const AnswerMessage& m) {
    // Points into the message's own string, so it is valid only while the message lives.
    const char16_t* text = m.text.c_str();
    switch (m.id) {
        case 1050: return SendSignBoardText(text);
        case 1547: return SendContinueCancel(I(m, 0));
        case 1549: return SendContinueUse(I(m, 0), I(m, 1));
        case 3003: return SendMapObjectString(I(m, 0), text);
        case 6010: return SendTranceString(I(m, 0), I(m, 1), text);
        case 6603: return SendPartyInviteAnswer(I(m, 0));
        case 6607: return SendPartyJoinAnswer(I(m, 0));
        case 6750: return SendPlayerOptionFlags(I(m, 0));
        case 6839: return SendRingInviteAnswer(I(m, 0));
        case 6840: return SendRingKick(I(m, 0));
        case 6845: return SendRingLeave();
        case 6850: return SendRingRank(I(m, 0));
        case 7086: return SendRecruitApply(I(m, 0), I(m, 1), text);
        case 7221: return SendFurnitureRide(I(m, 0), I(m, 1));
        case 8006: return SendBlockListRegister(text);
        case 8163: return SendBondMasterAnswer(I(m, 0), I(m, 1));
        case 8167: return SendBondPupilAnswer(I(m, 0), I(m, 1));
        case 8168: return SendBondRelease(I(m, 0));
        case 8292: return SendRideChoice(I(m, 0), I(m, 1));
        case 8416: return SendCastleAttractionDelete(I(m, 0));
        default: return -1;
    }
}

int32_t SendLobby(const AnswerMessage& m) {
    switch (m.id) {
        case 212: return SendFriendAnswer(m.values.at(0), m.values.at(1));
        case 215: return SendFriendDelete(m.values.at(0));
        case 260: return SendLobbyRingEmblemUploaded(m.values.at(0));
        default: return -1;
    }
}

}  // namespace

int32_t SessionAnswerSender::Send(const AnswerMessage& message) {
    if (message.server == AnswerServer::Lobby) {
        // SendLobby reads with at(), which throws on a missing value, so the count is checked
        // first. A new lobby case that reads more than one value must raise its minimum here.
        if (message.values.size() < (message.id == 212 ? 2u : 1u)) return -1;
        return SendLobby(message);
    }
    return SendGame(message);
}

void InstallSessionAnswerSender() {
    // Static, so the pointer handed over stays valid after this function returns.
    static SessionAnswerSender sender;
    SetAnswerSender(&sender);
}
