/*
 * Applies lobby messages about friends, whispers, mail and notices to the friend list, the whisper
 * and mail managers, the chat log and the message boxes. Received text is converted to UTF-16 with
 * a limit chosen per field before anything else uses it. Two exchanges span several calls: a name
 * lookup leaves its purpose in pendingRegisterKind until OnCharaIdAnswer uses it up, and a friend
 * request stays in an open box until it is answered or times out. Result codes are signed and
 * often become part of a text key.
 */
#include "protocol/lobby_social.h"

#include <array>
#include <cstdint>
#include <string>

#include "services/log/log_lines.h"
#include "services/task_roots.h"
#include "media/sound_se.h"
#include "services/settings/client_settings.h"
#include "game/member_lists.h"
#include "services/util/shared_helpers.h"
#include "chara/chara_manager.h"
#include "core/fs/client_log.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_table.h"
#include "game/friend_list.h"
#include "game/player_actions.h"
#include "protocol/system_line.h"
#include "session/game_send.h"
#include "session/lobby_session.h"
#include "core/text/text_arguments.h"
#include "session/send_text.h"
#include "session/server_link.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/request_boxes.h"
#include "ui/framework/shortcut_tool.h"
#include "windows/social/whisper_mail.h"

namespace {

constexpr int32_t kWhisperChannel = -4;
// Bit of SettingsFlags that lets an incoming whisper open a new window; see OnWhisperReceived.
constexpr uint32_t kOpenWhisperWindowFlag = 0x800;
constexpr int32_t kWhisperWindowSound = 2070;
constexpr float kWhisperWindowVolume = 0.5f;
constexpr size_t kWhisperSenderMax = 19;  // converted length with the terminator
constexpr uint32_t kFriendBoxMs = 30000;
constexpr int32_t kMailNotice = 6;

CFriendlistMng& Friends() { return CFriendlistMng::GetInstance(); }

std::u16string Text(wire::ByteSpan field, size_t chars) { return ReceivedText(field.Text(), chars); }

// The text of a key formed with one wide text in place of its "%s".
std::u16string FormWithName(const char* key, const std::u16string& name) {
    // The key is passed as an argument to "%s" and not as the format, so a percent sign in it
    // would not be read as a placeholder. The name is filled in after the lookup, since its place
    // is in the looked-up text.
    return FillTextArguments(LookupTextF("%s", key), {TextArgument::Text(name.c_str())});
}

}  // namespace


void ShowFriendRequestBox(uint32_t character_id, const char16_t* name) {
    const std::u16string title = LookupTextF("GAME_FRIEND_REQ_TITLE");
    // A null name is shown as an empty one, because a std::u16string cannot be built from a null
    // pointer.
    const std::u16string text = FormWithName("GAME_FRIEND_REQ", name != nullptr ? name : u"");
    ShowFriendMsgBox(0, character_id, title.c_str(), text.c_str(), false, kMsgBoxOkCancel, kFriendBoxMs);
}

void AnswerFriendRequestBox(uint32_t character_id, bool accept) {
    // One friend box per person is open at a time; a removal box is not answered here.
    auto* box = dynamic_cast<CFriendMsgBox*>(FindMsgBox(kFriendMsgBoxKind, character_id));
    // The cast gives null both when no box is open for this id and when the box found is of
    // another type; either way there is nothing to answer.
    if (box == nullptr || box->mode != 0) return;
    // The answer goes through the box's own OK and Cancel handlers, so it has the same effects as
    // those handlers have for the box itself.
    if (accept) {
        box->OnOK();
    } else {
        box->OnCancel();
    }
}

bool IsFriendBlockBoxOpen() {
    // The search goes by type over all open boxes, so it needs no character id.
    for (const CBaseMsgBox* box : GetOpenMsgBoxes()) {
        if (dynamic_cast<const CFriendBlockBox*>(box) != nullptr) return true;
    }
    return false;
}

// Starts the run of refusals again from zero; this function closes no box itself.
void ResetFriendRequestBoxes() { ResetFriendRefusalCount(); }

int32_t OnCharaIdAnswer(const RecordView<LobbyCharaIdAnswerMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<field::Result>());
    const uint32_t id = msg.Get<CharacterId>();
    // A reference into the shared friend list, so the reset at the end clears the stored value.
    // The kind says what the looked-up id is wanted for: 0 a friend request, 1 a ring invitation,
    // 2 a party invitation.
    int32_t& kind = Friends().pendingRegisterKind;
    if (result != 0) {
        // The signed number goes into the key unchanged: -3 looks up
        // GAME_SMSG_FRIEND_INVITE_ERR-3. OnFriendRegisterResult negates its code first.
        LogSystemLine(LookupTextF("GAME_SMSG_FRIEND_INVITE_ERR%d", result));
    } else if (kind == 0) {
        SendFriendRequest(id);
    } else if (kind == 1) {
        SendRingInvite(static_cast<int32_t>(id));
    } else if (kind == 2) {
        SendPartyInvite(static_cast<int32_t>(id), u"");
    }
    // Reset after a failure too, so a second answer without a new lookup matches no kind and sends
    // nothing.
    kind = -1;
    return 0;
}

int32_t OnLobbyNotice(const RecordView<LobbyNoticeMsg>& msg) {
    const std::u16string text = Text(msg.Get<LobbyText>(), 256);
    // A notice of another kind is dropped without a trace.
    switch (msg.Get<NoticeKind>()) {
        case 0: LogSystemLine(text); break;
        case 1: ShowChatBalloon(0, text, 0, 0, 0); break;
        default: break;
    }
    return 0;
}

int32_t OnWhisperUndelivered(const RecordView<LobbyWhisperUndeliveredMsg>& msg) {
    // Only a negative result reports a failed delivery.
    if (static_cast<int32_t>(msg.Get<field::Result>()) >= 0) return 0;
    const std::u16string name = Text(msg.Get<PlayerName>(), 128);
    const std::u16string text = FormWithName("GAME_LOG_NOT_FOUND_ADDR", name);
    // The whisper manager has first claim on the message; the chat log takes it only when
    // ShowUndelivered returns false, so it is not shown twice.
    if (!CWhisperMng::GetInstance().ShowUndelivered(name, text)) {
        AppendChatLogLine(kWhisperChannel, name.c_str(), text.c_str());
    }
    return 0;
}

int32_t OnWhisperReceived(const RecordView<LobbyWhisperReceivedMsg>& msg) {
    const std::u16string sender = Text(msg.Get<PlayerName>(), 256);
    const std::u16string text = Text(msg.Get<LobbyText>(), 256);
    // Any one of these drops the whisper silently, before a window or the log sees it. The size is
    // in UTF-16 units plus the terminator: a sender of 18 units gives 19 and passes, one of 19
    // gives 20 and is dropped.
    if (ContainsBannedWord(text, true) || IsBlockedName(sender.c_str()) || sender.size() + 1 > kWhisperSenderMax) {
        return 0;
    }
    const bool open_new = (GetClientSettings().block.SettingsFlags & kOpenWhisperWindowFlag) != 0;
    // The manager has already placed the text for NewWindow and ToWindow. What remains is the
    // sound for a newly opened window, or the chat log line when no window took the whisper.
    switch (CWhisperMng::GetInstance().ReceiveWhisper(sender, text, open_new)) {
        case CWhisperMng::Delivery::NewWindow:
            // The sound control can be absent; the whisper then arrives without a sound.
            if (CCtrl_SndSE* sounds = GetUiSoundControl()) {
                sounds->CreateAndPlay(kWhisperWindowSound, 0, kWhisperWindowVolume, 0.0f);
            }
            break;
        case CWhisperMng::Delivery::ToChatLog:
            AppendChatLogLine(kWhisperChannel, sender.c_str(), text.c_str());
            break;
        case CWhisperMng::Delivery::ToWindow:
            break;
    }
    return 0;
}

int32_t OnFriendRequest(const RecordView<LobbyFriendRequestedMsg>& msg) {
    const uint32_t id = msg.Get<CharacterId>();
    const std::u16string name = Text(msg.Get<PlayerName>(), 64);
    // A blocked requester is answered with 0 at once, and the player sees no box.
    if (IsBlockedName(name.c_str())) {
        Friends().AnswerFriendRequest(id, 0);
        return 0;
    }
    ShowFriendRequestBox(id, name.c_str());
    return 0;
}

int32_t OnFriendAdded(const RecordView<LobbyFriendAddedMsg>& msg) {
    const uint32_t id = msg.Get<CharacterId>();
    // The name is known when the character is loaded nearby.
    std::u16string name;
    // Without a character manager, or with the character not loaded, the name stays empty and the
    // friend is still added by id.
    if (const CCharaMngForCli* manager = CCharaMngForCli::Get()) {
        if (const CCharacter* chara = manager->FindChara(static_cast<int32_t>(id))) name = chara->GetName();
    }
    // When the list does not take the friend, neither the log line nor the refresh below happens.
    if (!Friends().AddFriend(id, name)) return 0;
    // The line is left out for an unknown name, as it would have a gap where the name belongs.
    if (!name.empty()) LogSystemLine(FormWithName("GAME_SMSG_FRIEND_REGIST", name));
    // The count is taken after the new friend was added; at 2 or more the own entry is not
    // refreshed.
    if (Friends().Count() < 2) RefreshFriendlistOwnEntry();
    return 0;
}

int32_t OnFriendRegisterResult(const RecordView<LobbyFriendRegisterResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<field::Result>());
    // Codes -1 to -6 have texts numbered without the sign: -3 looks up
    // GAME_SMSG_FRIEND_REGISTERR3. Anything else, 0 included, goes to the client log only.
    if (result <= -1 && result >= -6) {
        LogSystemLine(LookupTextF("GAME_SMSG_FRIEND_REGISTERR%d", -result));
    } else {
        WriteClientLogF(1, 0, "%s, error code [ %d]", "fl_regist", result);
    }
    return 0;
}

int32_t OnFriendRemoved(const RecordView<LobbyFriendRemovedMsg>& msg) {
    // RemoveFriend hands back the name of the removed entry; with no name returned there is no
    // line to show.
    if (const auto name = Friends().RemoveFriend(msg.Get<CharacterId>())) {
        LogSystemLine(FormWithName("GAME_SMSG_FRIEND_DELETE", *name));
    }
    return 0;
}

int32_t OnFriendDeleteResult(const RecordView<LobbyFriendDeleteResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<field::Result>());
    // Only -1 has a text for the player. Other codes, 0 included, are written to the client log.
    if (result == -1) {
        LogSystemLine(LookupTextF("GAME_SMSG_FRIEND_DELETEERR1"));
    } else {
        WriteClientLogF(1, 0, "%s, error code [ %d]", "fl_delete", result);
    }
    return 0;
}

int32_t OnFriendInfo(const RecordView<LobbyFriendInfoMsg>& msg) {
    FriendInfo info;
    info.name = Text(msg.Get<PlayerName>(), 64);
    // The race travels in the FriendStatus field, which OnOwnFriendComment reads as the own state:
    // the meaning of a field depends on the message.
    info.race = msg.Get<FriendStatus>();
    info.jobId = msg.Get<FriendJob>();
    info.level = msg.Get<FriendBaseLevel>();
    info.jobLevel = msg.Get<FriendJobLevel>();
    info.mapId = msg.Get<MapId>();
    info.state = msg.Get<OnlineFlag>();
    info.comment = Text(msg.Get<LobbyText>(), 128);
    Friends().SetFriend(msg.Get<CharacterId>(), info);
    return 0;
}

int32_t OnOwnFriendComment(const RecordView<LobbyOwnFriendCommentMsg>& msg) {
    Friends().ownState = msg.Get<FriendStatus>();
    Friends().ownComment = Text(msg.Get<LobbyText>(), 128);
    return 0;
}

int32_t OnFriendLevelUpdate(const RecordView<LobbyFriendLevelMsg>& msg) {
    // The message carries one job level: the one of the job's tier.
    const auto job = static_cast<int16_t>(msg.Get<FriendJob>());
    // -1 marks the tiers this message says nothing about. Job level 40 for a job of tier 2 gives
    // {-1, -1, 40, -1}. The tier is used as an index, so it has to be 0 to 3.
    std::array<int32_t, 4> tiers{-1, -1, -1, -1};
    tiers[static_cast<size_t>(GetJobTier(job))] = msg.Get<FriendJobLevel>();
    Friends().SetFriendLevels(msg.Get<CharacterId>(), msg.Get<FriendBaseLevel>(), tiers, job);
    return 0;
}

int32_t OnFriendMap(const RecordView<LobbyFriendMapMsg>& msg) {
    Friends().SetFriendMap(msg.Get<CharacterId>(), msg.Get<MapId>());
    return 0;
}

int32_t OnFriendOnline(const RecordView<LobbyFriendOnlineMsg>& msg) {
    Friends().SetFriendState(msg.Get<CharacterId>(), msg.Get<OnlineFlag>());
    return 0;
}

int32_t OnFriendCommentUpdate(const RecordView<LobbyFriendCommentUpdateMsg>& msg) {
    Friends().SetFriendComment(msg.Get<CharacterId>(), Text(msg.Get<LobbyText>(), 256));
    return 0;
}

int32_t OnMailSendResult(const RecordView<LobbyMailSendResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<field::Result>());
    if (result == 0) {
        LogSystemLine(LookupTextF("GAME_SMSG_MAIL_SEND"));
        return 0;
    }
    // Codes -1 and -2 have their own texts, and all other failures share the one numbered 99. Each
    // is formed with the name from the message.
    const char* key = result == -1   ? "GAME_SMSG_MAIL_SENDERR1"
                      : result == -2 ? "GAME_SMSG_MAIL_SENDERR2"
                                     : "GAME_SMSG_MAIL_SENDERR99";
    LogSystemLine(FormWithName(key, Text(msg.Get<PlayerName>(), 256)));
    return 0;
}

int32_t OnMailReceived(const RecordView<LobbyMailReceivedMsg>& msg) {
    CMailMng::GetInstance().OnMailArrived(msg.Get<MailId>(), msg.Get<MailTime>(), msg.Get<MailValue>(),
                                          Text(msg.Get<PlayerName>(), 19), Text(msg.Get<LobbyText>(), 129),
                                          Text(msg.Get<MailBody>(), 2049));
    // Set after the mail has been handed over, so the notice does not precede the mail it
    // announces.
    ShortcutToolNotice::Set(kMailNotice, 1);
    return 0;
}
