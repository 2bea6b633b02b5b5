/*
 * Turns the server's chat, system, talk and sign messages into balloons, log lines, reserved
 * dialogue lines and message boxes. Players' text is decoded first and then checked for banned
 * words, blocked names or both, depending on the message; what fails is dropped without an answer.
 * Talk messages form a sequence around one shared list: clear it, add lines, then close and flush
 * it at the end. The handlers return 0 in every case, also when they drop a message.
 */
#include "protocol/chat.h"

#include <string>

#include "services/log/log_lines.h"
#include "services/util/item_record.h"
#include "game/member_lists.h"
#include "services/util/shared_helpers.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "core/fs/client_log.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/chat_balloons.h"
#include "game/item_manager.h"
#include "game/server_events.h"
#include "platform/os/clock.h"
#include "protocol/event_words.h"
#include "protocol/system_line.h"
#include "session/server_link.h"
#include "ui/framework/msg_box.h"

namespace {

constexpr int32_t kUnitRewardCode = 40;

bool Banned(const std::u16string& text) { return ContainsBannedWord(text, true); }
bool Blocked(const std::u16string& name) { return IsBlockedName(name.c_str()); }

void LogUnlistedCode(int32_t code) {
    WriteClientLogF(1, 0, "%s, error code [ %d]", "talk_system", code);
}

// A line of a named channel: dropped for a banned word when `filterWords`,
// for a blocked name always, else shown on the channel with the name.
void ShowNamedLine(int32_t channel, wire::ByteSpan nameBytes, wire::ByteSpan textBytes, bool filterWords) {
    const std::u16string name = ReceivedText(nameBytes.Text(), 64 + 1);
    const std::u16string text = ReceivedText(textBytes.Text(), 128 + 1);
    if ((filterWords && Banned(text)) || Blocked(name)) return;
    ShowChatBalloon(channel, text, 1, name.c_str(), 0);
}

std::u16string ItemDisplayName(const ItemRecord& item) {
    // The item's own custom name wins, then the name in its master record. An item that carries no
    // master record is looked up by its id, and if that fails too the name is empty.
    if (item.CustomName[0] != u'\0') return item.CustomName;
    const ItemMasterRecord* master = item.Master ? item.Master : CItemContainer::Instance().Find(static_cast<int32_t>(item.ItemId));
    return master ? master->name : std::u16string();
}

}  // namespace

// The code is the index into the table, so code 9 gives the key for a learned skill. Adding or
// removing an entry in the middle would shift the text of every later code.
const char* SystemMessageKey(int32_t code) {
    static constexpr const char* kKeys[40] = {
        "GAME_SMSG_RECV_SAVEPOINT_TEXT",
        "GAME_SMSG_RECV_SHORTOFMONEY_TEXT",
        "GAME_SMSG_RECV_SHORTOFDEPOSIT_TEXT",
        "GAME_SMSG_RECV_WAREHOUSECROWDED_TEXT",
        "GAME_SMSG_RECV_POSTUREBLOW_TEXT",
        "GAME_SMSG_RECV_POSTURESLASH_TEXT",
        "GAME_SMSG_RECV_POSTURESTAB_TEXT",
        "GAME_SMSG_RECV_POSTURETHROW_TEXT",
        "GAME_SMSG_RECV_POSTUREERROR_TEXT",
        "GAME_SMSG_RECV_SKILLLEARN_SUCCESS_TEXT",
        "GAME_SMSG_RECV_SKILLLEARN_FAILED_TEXT",
        "GAME_SMSG_RECV_SKILLLEARN_SKILLNOTFOUND_TEXT",
        "GAME_SMSG_RECV_SKILLLEARN_SLOT_TEXT",
        "GAME_SMSG_RECV_SKILLLEARN_LEVEL_TEXT",
        "GAME_SMSG_RECV_SKILLLEARN_RACE_TEXT",
        "GAME_SMSG_RECV_SKILLLEARN_SEX_TEXT",
        "GAME_SMSG_RECV_SKILLLEARN_JOBLV_TEXT",
        "GAME_SMSG_RECV_SKILLLEARN_MASTERY_TEXT",
        "GAME_SMSG_RECV_SKILLLEARN_ELEMENT_TEXT",
        "GAME_SMSG_RECV_SKILLLEARN_NEEDSKILL_TEXT",
        "GAME_SMSG_RECV_SKILLLEARN_NOTLEARNSKILL_TEXT",
        "GAME_SMSG_RECV_SKILLLEARN_ALREADY_LEARNED_TEXT",
        "GAME_SMSG_RECV_SKILLLEARN_JOB_TEXT",
        "GAME_SMSG_RECV_SHOP_CARDNOTFOUND_TEXT",
        "GAME_SMSG_RECV_SHOP_SHORTOFMONEY_TEXT",
        "GAME_SMSG_RECV_SHOP_SHORTOFDEPOSIT_TEXT",
        "GAME_SMSG_RECV_SHOP_SHORTOFCP_TEXT",
        "",
        "",
        "GAME_SMSG_RECV_BANK_DEPOSITMAX_TEXT",
        "GAME_SMSG_RECV_BANK_MONEY_MAX_TEXT",
        "GAME_SMSG_RECV_WAREHOUSE_FULL_TEXT",
        "GAME_SMSG_RECV_PLACE_NOT_USE_TEXT",
        "GAME_SMSG_RECV_CAPACITY_OVER_TEXT",
        "GAME_SMSG_RECV_PAYLOAD_OVER_TEXT",
        "GAME_SMSG_RECV_TRANCER_CAPACITY_OVER_TEXT",
        "GAME_SMSG_RECV_TRANCER_PAYLOAD_OVER_TEXT",
        "GAME_SMSG_RECV_IDENTIFY_BY_STACK_TEXT",
        "GAME_SMSG_RECV_SHOP_ITEMMAX_TEXT",
        "GAME_SMSG_RECV_NOT_USE_PPROTECT",
    };
    // Codes outside 0 to 39, such as -1 or 40, give null, which OnSystemMessage logs as unlisted.
    return code >= 0 && code < 40 ? kKeys[code] : nullptr;
}

int32_t OnChat(const RecordView<ChatMsg>& msg) {
    const auto speaker = static_cast<int32_t>(msg.Get<chat::Speaker>());
    const std::u16string text = ReceivedText(msg.Get<chat::Text>().Text(), 128 + 1);
    CCharaMngForCli* charas = CCharaMngForCli::Get();
    const CCharacter* chara = charas ? charas->FindChara(speaker) : nullptr;
    // A speaker who is not in view has no character to take a name from, so only the word check
    // below applies to the line.
    if (chara && Blocked(chara->GetName())) return 0;
    if (Banned(text)) return 0;
    // The log line is labelled with the speaker's name (a line of a speaker
    // not in view has no name to show or save, and is not logged).
    ShowChatBalloon(speaker, text, 1, nullptr, 0);
    return 0;
}

int32_t OnSystemAnnounce(const RecordView<SystemAnnounceMsg>& msg) {
    // Announcements come from the server and pass neither the word check nor the name check.
    ShowChatBalloon(kBalloonAnnouncement, ReceivedText(msg.Get<chat::Text>().Text(), 128 + 1), 1, nullptr, 0);
    return 0;
}

int32_t OnSystemMessage(const RecordView<SystemMessageMsg>& msg) {
    // Narrowed to signed 16 bits, so 0xFFFF becomes -1 and ends as an unlisted code.
    const int32_t code = static_cast<int16_t>(msg.Get<chat::Code>());
    const char* key = SystemMessageKey(code);
    if (!key) {
        LogUnlistedCode(code);
        return 0;
    }
    // The key is passed as an argument and not as the format itself, so its characters are not
    // read as format codes.
    AddLogMessage(kSystemLogChannel, LookupTextF("%s", key).c_str());
    return 0;
}

int32_t OnUnitReward(const RecordView<UnitRewardMsg>& msg) {
    const int32_t code = static_cast<int16_t>(msg.Get<chat::Code>());
    if (code != kUnitRewardCode) {
        LogUnlistedCode(code);
        return 0;
    }
    const uint64_t serial = msg.Get<1>(0);
    // Only the low 32 bits of the serial name the item: 0x100000005 looks up item 5.
    const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(serial & 0xFFFFFFFFu));
    // The item must already be in the item manager, as its name comes from there; otherwise no
    // line is shown.
    if (!item) return 0;
    const std::u16string name = ItemDisplayName(*item);
    // Fills in the item's name and the field's second and third values. The third is cut to an
    // unsigned 32-bit number before it is widened, so it cannot turn negative.
    const std::u16string line = FillTextArguments(
        LookupTextF("%s", "GAME_SMSG2_RECV_UNIT_REWARD"),
        {TextArgument::Text(name.c_str()), TextArgument::Number(static_cast<int64_t>(msg.Get<1>(1))),
         TextArgument::Number(static_cast<int64_t>(static_cast<uint32_t>(msg.Get<1>(2))))});
    if (!line.empty()) AddLogMessage(kSystemLogChannel, line.c_str());
    return 0;
}

int32_t OnTalkClear(const RecordView<TalkClearMsg>&) {
    ClearReservedMessages();
    return 0;
}

int32_t OnTalkLine(const RecordView<TalkLineMsg>& msg) {
    // The record's words: the third motion word, then (after the text) the
    // start motion; a single line has no end motion.
    AddReservedMessage(msg.Get<chat::ObjectId>(), msg.Get<chat::ValueB>(), 0,
                       ReceivedText(msg.Get<chat::Text>().Text(), 255 + 1), ReceivedText(msg.Get<chat::Name>().Text(), 48 + 1),
                       msg.Get<chat::ValueC>(), msg.Get<chat::ValueA>());
    return 0;
}

int32_t OnTalkLines(const RecordView<TalkLinesMsg>& msg) {
    const wire::Span<const char*> texts = msg.Get<chat::Texts>();
    const std::u16string name = ReceivedText(msg.Get<chat::Name>().Text(), 48 + 1);
    // Every text becomes a reserved message of its own with the same object, name and motions. A
    // count of 0 reserves nothing.
    for (int32_t i = 0; i < texts.count; ++i) {
        // The third motion word, the start motion, and the end motion last.
        AddReservedMessage(msg.Get<chat::ObjectId>(), msg.Get<chat::ValueB>(), msg.Get<chat::Extra>(),
                           ReceivedText(texts[i], 255 + 1), name, msg.Get<chat::ValueC>(), msg.Get<chat::ValueA>());
    }
    return 0;
}

int32_t OnTalkEnd(const RecordView<TalkEndMsg>&) {
    // An end without reserved lines has no talk to close, so neither call below is made.
    if (ReservedMessageCount() == 0) return 0;
    // The list is closed before it is flushed for the own player.
    CloseReservedMessages();
    FlushReservedMessages(OwnPlayerIdOrZero());
    return 0;
}

int32_t OnBlowText(const RecordView<BlowTextMsg>& msg) {
    const wire::ByteSpan bytes = msg.Get<chat::Text>();
    const std::u16string text = ReceivedText(bytes.Text(), 255 + 1);
    // The event is a flat list of words whose order its reader depends on: object id, text length,
    // delay, show time, then the text. The length counts the bytes received, not the UTF-16 units
    // posted after it.
    EventWords words;
    words.Word(msg.Get<chat::ObjectId>())
        .Word(static_cast<uint32_t>(bytes.count))
        .Word(msg.Get<chat::Delay>())
        .Word(msg.Get<chat::ShowTime>());
    // One unit more than the text leaves room for the terminating zero, so a text of three units
    // posts four.
    words.Units(text, text.size() + 1);
    words.Post(COMM_EVENT_CHAT);
    return 0;
}

int32_t OnPartyChat(const RecordView<PartyChatMsg>& msg) {
    ShowNamedLine(kChatChannelParty, msg.Get<chat::Name>(), msg.Get<chat::Text>(), true);
    return 0;
}

int32_t OnRingChat(const RecordView<RingChatMsg>& msg) {
    ShowNamedLine(kChatChannelRing, msg.Get<chat::Name>(), msg.Get<chat::Text>(), true);
    return 0;
}

int32_t OnSignBoardText(const RecordView<SignBoardTextMsg>& msg) {
    std::u16string text = ReceivedText(msg.Get<chat::Text>().Text(), 256 + 1);
    // A sign with a banned word is ignored as a whole, and the character keeps the sign text it
    // had.
    if (Banned(text)) return 0;
    CCharaMngForCli* charas = CCharaMngForCli::Get();
    if (!charas) return 0;
    const auto id = static_cast<int32_t>(msg.Get<chat::ObjectId>());
    CCharacter* own = CCharaMngForCli::GetMyPlayer();
    CCharacter* chara = nullptr;
    // The own player is matched first, because its text is also kept in the manager's
    // OwnSignBoardText besides on the character.
    if (own && own->GetObjectIdSigned() == id) {
        chara = own;
        CCharaMngForCli::OwnSignBoardText() = text;
    } else {
        chara = charas->FindOtherPlayer(id);
        if (!chara) return 0;
        if (Blocked(chara->GetName())) {
            // Emptied rather than skipped, so a text set before the name was blocked disappears as
            // well.
            chara->SetSignBoardText(u"");
            return 0;
        }
    }
    chara->SetSignBoardText(text);
    // An empty text takes the sign down. Any other text marks it as shown from the current time,
    // also when the same text comes again.
    if (text.empty()) {
        chara->ClearSignShown();
    } else {
        chara->MarkSignShown(platform::TimeGetTime());
    }
    return 0;
}

int32_t OnChannelChat(const RecordView<ChannelChatMsg>& msg) {
    const std::u16string name = ReceivedText(msg.Get<chat::Name>().Text(), 64 + 1);
    const std::u16string text = ReceivedText(msg.Get<chat::Text>().Text(), 128 + 1);
    // Unlike party and ring chat, this channel has no banned-word check; it drops blocked names
    // and empty texts.
    if (Blocked(name) || text.empty()) return 0;
    ShowChatBalloon(kChatChannelNamed, text, 1, name.c_str(), 0);
    return 0;
}

int32_t OnJobChat(const RecordView<JobChatMsg>& msg) {
    const std::u16string name = ReceivedText(msg.Get<chat::Name>().Text(), 128 + 1);
    const std::u16string text = ReceivedText(msg.Get<chat::Text>().Text(), 128 + 1);
    if (Banned(text) || Blocked(name)) return 0;
    // Goes to the job chat with the channel from the message, without a call to ShowChatBalloon
    // here.
    AddJobChatLine(name.c_str(), text.c_str(), msg.Get<chat::Channel>());
    return 0;
}

int32_t OnPopUpText(const RecordView<PopUpTextMsg>& msg) {
    // The number picks the text: 3 shows GAME_POP_UP_WINDOW_STR_3.
    const std::u16string text = LookupTextF("GAME_POP_UP_WINDOW_STR_%d", static_cast<int32_t>(msg.Get<chat::Number>()));
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    return 0;
}

int32_t OnPPRoomChat(const RecordView<PPRoomChatMsg>& msg) {
    // Lines for a channel other than 0 are dropped before their text is decoded.
    if (msg.Get<chat::Channel>() != 0) return 0;
    ShowNamedLine(kChatChannelPPRoom, msg.Get<chat::Name>(), msg.Get<chat::Text>(), true);
    return 0;
}
