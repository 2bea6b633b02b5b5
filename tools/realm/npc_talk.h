#pragma once
// The realm's talking NPC: a click on the sample NPC that the field shows starts its
// talk, a page and more of text with colour markup, then a choice; asking
// its name opens a text input, and the answer is greeted by name. The peer
// hands the client's event request and answers here and sends what comes
// back.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/field_characters.h"

namespace realm {

inline constexpr uint32_t kTalkNpcId = kFieldNpcId;
inline constexpr const char* kTalkNpcName = "Keeper Aldis";
// The line the keeper calls over its head after the farewell.
inline constexpr const char* kTalkFarewellCall = "Mind the wolves!";
// The answer codes of the choice's entries.
inline constexpr uint8_t kTalkChoiceAskName = 0;
inline constexpr uint8_t kTalkChoiceFarewell = 1;
inline constexpr uint8_t kTalkChoiceQuest = 2;   // ask for work: the quest list
inline constexpr uint8_t kTalkChoiceReport = 3;  // report the quest taken
// The quests the NPC offers (sample quest table rows).
inline constexpr uint32_t kTalkQuestIds[] = {3, 4, 5};
inline constexpr uint16_t kTalkQuestPoints = 12;
inline constexpr uint32_t kTalkQuestAdjustTime = 5;
inline constexpr uint32_t kTalkQuestMap = 10001000;  // the starting field
inline constexpr uint32_t kTalkInputType = 1;  // a line of text of 24

// The talk lines of the NPC's greeting (several pages with the markup).
std::vector<std::string> NpcGreetingLines();

class NpcTalk {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    // The client's event request for an object: the talk and the choice for
    // the talking NPC, nothing for any other.
    Records OnEventRequest(uint32_t objectId);
    // The client's choice answer (game message 1527's byte).
    Records OnChoiceAnswer(uint8_t answer);
    // The client's text input (game message 1525's text).
    Records OnTextInput(const std::string& text);
    // The client's quest choice (game message 6501): the quest's record and
    // the quest window for an offered quest, nothing for -1.
    Records OnQuestSelect(int32_t questId);

    // What the client answered, for tests and the realm's log.
    std::vector<uint8_t> choiceAnswers;
    std::vector<std::string> textInputs;
    std::vector<int32_t> questChoices;  // every 6501, -1 included
    uint32_t takenQuest = 0;            // the quest in progress, 0 none
    std::vector<uint32_t> reportedQuests;

private:
    bool choiceOpen_ = false;
    bool inputOpen_ = false;
    bool questOffered_ = false;
};

}  // namespace realm
