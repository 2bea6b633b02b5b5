#include "tools/realm/npc_talk.h"

#include "tools/realm/event_script_records.h"
#include "tools/realm/event_step_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/social_records.h"

namespace realm {

namespace {

constexpr uint16_t kNoMotion = 0xFFFF;
constexpr uint16_t kEventStart = 1500;
constexpr uint16_t kEventEnd = 1501;

NpcTalk::Records Talk(const std::vector<std::string>& lines) {
    NpcTalk::Records out;
    out.push_back(GameRecordWriter(1015).Record());
    out.push_back(TalkLinesRecord(kTalkNpcId, kNoMotion, lines, 0, kTalkNpcName, 0xFFFFFFFFu, 0));
    out.push_back(GameRecordWriter(1018).Record());
    return out;
}

NpcTalk::Records Ended(NpcTalk::Records out) {
    out.push_back(EventEmptyRecord(kEventEnd));
    return out;
}

}  // namespace

std::vector<std::string> NpcGreetingLines() {
    return {
        "Welcome to Tarrowmere, traveller.$RThe road from the harbour$Ris long, and the $CRwolves$CD are$Rrestless "
        "this season.",
        "Rest by the fire a while.$RThe inn keeps a bed for$Reveryone who carries a$Rlantern.$P",
        "I keep the old records of$Rthis square. Every name$Rthat passes through is$Rwritten in them.",
    };
}

NpcTalk::Records NpcTalk::OnEventRequest(uint32_t objectId) {
    if (objectId != kTalkNpcId) return {};
    // The event starts: the client runs what follows in order, each window
    // after the one before has closed.
    Records out{EventEmptyRecord(kEventStart)};
    for (auto& r : Talk(NpcGreetingLines())) out.push_back(std::move(r));
    EventChoice choice;
    choice.title = "Keeper Aldis asks";
    choice.entries = {"Write my name in the records", "Farewell"};
    choice.flags = {kTalkChoiceAskName, kTalkChoiceFarewell};
    choice.option = 1;
    out.push_back(EventChoiceRecord(choice));
    choiceOpen_ = true;
    return out;
}

NpcTalk::Records NpcTalk::OnChoiceAnswer(uint8_t answer) {
    if (!choiceOpen_) return {};
    choiceOpen_ = false;
    choiceAnswers.push_back(answer);
    if (answer == kTalkChoiceAskName + 1) {
        inputOpen_ = true;
        return {EventTextInputRecord("Your name", kTalkInputType)};
    }
    if (answer == kTalkChoiceFarewell + 1) return Ended(Talk({"Safe travels, then."}));
    return Ended({});
}

NpcTalk::Records NpcTalk::OnTextInput(const std::string& text) {
    if (!inputOpen_) return {};
    inputOpen_ = false;
    textInputs.push_back(text);
    if (text.empty()) return Ended(Talk({"Another time, perhaps."}));
    return Ended(Talk({"There it is: " + text + ",$Rwritten in the records$Rof the square."}));
}

}  // namespace realm
