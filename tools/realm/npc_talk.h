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
// The keeper's motions around a talk: he speaks with motion 12 and goes back
// to his standard motion (0x8000: the NPC table's) after the last page.
inline constexpr uint16_t kTalkStartMotion = 12;
inline constexpr uint16_t kTalkEndMotion = 0x8000;
inline constexpr const char* kTalkNpcName = "Keeper Aldis";
// The line the keeper calls over its head after the farewell.
inline constexpr const char* kTalkFarewellCall = "Mind the wolves!";
// The answer codes of the choice's entries.
inline constexpr uint8_t kTalkChoiceAskName = 0;
inline constexpr uint8_t kTalkChoiceFarewell = 1;
inline constexpr uint8_t kTalkChoiceQuest = 2;   // ask for work: the quest list
inline constexpr uint8_t kTalkChoiceReport = 3;  // report the quest taken
inline constexpr uint8_t kTalkChoiceDualJob = 4;  // ask about dual jobs: the dual job window
// The dual jobs the keeper teaches (sample table rows 1 to 3) and the job
// level a learned one starts at.
inline constexpr uint16_t kTalkDualJobs[] = {1, 2, 3};
inline constexpr uint8_t kTalkDualJobLevel = 5;
inline constexpr uint8_t kTalkChoiceMission = 5; // missions: the offer, then each step reported
// Ask about the meadow's beasts: the monster search list (1686) of the
// meadow's beasts; a pick (1687) is answered with where that beast was seen
// (1688) and the monster guide opened on it (8842).
inline constexpr uint8_t kTalkChoiceBeasts = 6;
inline constexpr uint32_t kTalkGuideMonster = 40001;
inline constexpr uint32_t kTalkBeasts[] = {40001, 40002, 40004};
inline constexpr uint8_t kTalkChoiceBoard = 7;  // the notice board opened (the game peer sends 6900)
// The missions the NPC offers (sample mission table rows) and their entry item.
inline constexpr uint32_t kTalkMissionIds[] = {1, 2};
inline constexpr uint32_t kTalkMissionEntryItem = 100;  // apples
inline constexpr uint32_t kTalkMissionSeconds = 1800;
// The quests the NPC offers (sample quest table rows).
inline constexpr uint32_t kTalkQuestIds[] = {3, 4, 5};
inline constexpr uint16_t kTalkQuestPoints = 12;
inline constexpr uint32_t kTalkQuestAdjustTime = 5;
inline constexpr uint32_t kTalkQuestMap = 10001000;  // the starting field
inline constexpr uint32_t kTalkInputType = 1;  // a line of text of 24

// The job switch the keeper offers once an errand is reported (700): to the
// Swordman at job level 1, two of the character's three skills to keep.
inline constexpr uint16_t kTalkSwitchJob = 1;
inline constexpr uint16_t kTalkSwitchRequired = 2;
std::vector<uint8_t> JobSwitchOfferRecord();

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
    // The client's dual job choice (8912): learned or changed, answered with
    // 8913; an unknown job is refused (flags bit 7).
    Records OnDualJobSelect(uint16_t job, const std::vector<uint16_t>& skills);
    // The client's job switch answer (702): a confirmation with more skills
    // than asked for is refused (704 with -1); a close is only noted.
    Records OnJobSwitch(uint32_t decision, const std::vector<uint16_t>& skills);
    // The client's mission choice (game message 6661): the list closes; an
    // offered mission starts at its first step.
    Records OnMissionSelect(int32_t missionId);
    // The monster search list's pick (1687): where the beast was seen and
    // the guide on it, for one of the offered beasts while the offer stands;
    // nothing otherwise.
    Records OnMobSearchPick(uint32_t monsterId);
    // The list closed (1689): the offer ends.
    void OnMobSearchEnd();

    // What the client answered, for tests and the realm's log.
    std::vector<uint8_t> choiceAnswers;
    std::vector<std::string> textInputs;
    std::vector<int32_t> questChoices;  // every 6501, -1 included
    uint32_t takenQuest = 0;            // the quest in progress, 0 none
    std::vector<uint32_t> reportedQuests;
    uint16_t dualJob = 0;  // the learned dual job, 0 none
    std::vector<uint16_t> dualJobSkills;
    std::vector<int32_t> missionChoices;  // every 6661, -1 included
    int32_t jobSwitchCloses = 0;              // 702 with decision 0
    std::vector<uint16_t> jobSwitchSkills;    // the reserve skills of the confirmed switch
    bool jobSwitched = false;
    bool boardAsked = false;              // the notice board was asked for (the game peer opens it)
    uint32_t mission = 0;                 // the mission running, 0 none
    uint16_t missionStep = 0;
    std::vector<uint32_t> mobSearchPicks;  // every 1687 of an offered beast
    int32_t mobSearchEnds = 0;             // every 1689

private:
    Records MissionTalk();

    bool choiceOpen_ = false;
    bool inputOpen_ = false;
    bool questOffered_ = false;
    bool missionOffered_ = false;
    bool mobSearchOffered_ = false;
};

}  // namespace realm
