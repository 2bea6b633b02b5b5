/*
 * Runs the square keeper's talk as a dialogue whose state lives in NpcTalk. OnEventRequest greets
 * the player and opens a choice, OnChoiceAnswer ends the event or opens a window, and the other
 * handlers take the client's answer to that window. Flags such as choiceOpen_, questOffered_ and
 * missionOffered_ tie an answer to its offer; without the offer such an answer gets no records.
 * The methods return records in sending order and leave the sending to the caller.
 */
#include "tools/realm/npc_talk.h"

#include <algorithm>
#include <iterator>

#include "tools/realm/event_script_records.h"
#include "tools/realm/event_step_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/map_events.h"
#include "tools/realm/player_records.h"
#include "tools/realm/service_records.h"
#include "tools/realm/social_feature_records.h"
#include "tools/realm/social_records.h"

namespace realm {

namespace {

constexpr uint16_t kEventStart = 1500;
constexpr uint16_t kEventEnd = 1501;

NpcTalk::Records Talk(const std::vector<std::string>& lines) {
    NpcTalk::Records out;
    out.push_back(GameRecordWriter(1015).Record());
    out.push_back(TalkLinesRecord(kTalkNpcId, 0, lines, kTalkStartMotion, kTalkNpcName, 0xFFFFFFFFu, kTalkEndMotion));
    out.push_back(GameRecordWriter(1018).Record());
    return out;
}

// Puts the end of the event behind the records given. Records that a caller adds afterwards, such
// as the job switch offer, come after the event has ended.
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
    // The request is answered first (the client may ask again once its
    // NPC access has ended), then the event runs.
    Records out{EventRequestDoneRecord(0), EventEmptyRecord(kEventStart)};
    for (auto& r : Talk(NpcGreetingLines())) out.push_back(std::move(r));
    EventChoice choice;
    choice.title = "Keeper Aldis asks";
    // The mission and guide entries come last, so the older entries keep their rows.
    choice.entries = {"Write my name in the records", takenQuest != 0 ? "Report my errand" : "Ask for work",
                      "Farewell", "Ask about dual jobs", mission != 0 ? "Report on my mission" : "Ask for a mission",
                      "Ask about the meadow's beasts", "Read the notice board"};
    // Paired with the entries by position. The second row changes its code along with its text, so
    // the answer tells asking for work from reporting an errand.
    choice.flags = {kTalkChoiceAskName, takenQuest != 0 ? kTalkChoiceReport : kTalkChoiceQuest, kTalkChoiceFarewell,
                    kTalkChoiceDualJob, kTalkChoiceMission, kTalkChoiceBeasts, kTalkChoiceBoard};
    choice.option = 1;
    out.push_back(EventChoiceRecord(choice));
    choiceOpen_ = true;
    return out;
}

NpcTalk::Records NpcTalk::OnChoiceAnswer(uint8_t answer) {
    // One choice takes one answer; a repeated one is dropped before it is noted.
    if (!choiceOpen_) return {};
    choiceOpen_ = false;
    choiceAnswers.push_back(answer);
    if (answer == kTalkChoiceAskName + 1) {
        // The only branch that does not end the event here: OnTextInput ends it once the name has
        // come in.
        inputOpen_ = true;
        return {EventTextInputRecord("Your name", kTalkInputType)};
    }
    if (answer == kTalkChoiceFarewell + 1) {
        // The keeper calls after the player once the talk is closed.
        Records out = Talk({"Safe travels, then."});
        out.push_back(BlowTextRecord(kTalkNpcId, kTalkFarewellCall, 300, 4000));
        return Ended(std::move(out));
    }
    // The same test on takenQuest chose the row's code. An answer that does not fit the present
    // state matches no branch and only ends the event at the bottom.
    if (answer == kTalkChoiceQuest + 1 && takenQuest == 0) {
        // The offer: the list opens after the talk; the event ends with it.
        Records out = Talk({"There is always work in the square.$RTake whichever errand$Rsuits you."});
        out.push_back(QuestPointsRecord(kTalkQuestPoints, kTalkQuestAdjustTime, 0));
        out.push_back(QuestListRecord(std::vector<uint32_t>(std::begin(kTalkQuestIds), std::end(kTalkQuestIds))));
        questOffered_ = true;
        return Ended(std::move(out));
    }
    if (answer == kTalkChoiceReport + 1 && takenQuest != 0) {
        // Noted before takenQuest is cleared, or a 0 would be stored. With it cleared, the next
        // talk offers work again.
        reportedQuests.push_back(takenQuest);
        takenQuest = 0;
        Records out = Talk({"Well done. The square$Rthanks you for it.$RYou are ready for a new trade."});
        out.push_back(QuestClearRecord());
        out.push_back(QuestPointsRecord(kTalkQuestPoints + 1, kTalkQuestAdjustTime, 0));
        out = Ended(std::move(out));
        out.push_back(JobSwitchOfferRecord());
        return out;
    }
    if (answer == kTalkChoiceDualJob + 1) {
        // The event ends and the dual job window opens: learn mode while
        // none is learned, then the change mode.
        Records out = Ended({});
        std::vector<uint8_t> levels;
        // One level for each job in kTalkDualJobs, in the same order; a job other than the current
        // dual job shows 0.
        for (uint16_t job : kTalkDualJobs) levels.push_back(job == dualJob ? kTalkDualJobLevel : 0);
        out.push_back(DualJobInfoRecord(dualJob == 0 ? 0 : 1,
                                        std::vector<uint16_t>(std::begin(kTalkDualJobs), std::end(kTalkDualJobs)), levels,
                                        dualJob, dualJobSkills));
        return out;
    }
    if (answer == kTalkChoiceMission + 1) return MissionTalk();
    if (answer == kTalkChoiceBoard + 1) {
        // The board opens once the talk has ended.
        boardAsked = true;
        return Ended(Talk({"The board by the well holds$Rthe square's news."}));
    }
    if (answer == kTalkChoiceBeasts + 1) {
        // The event ends and the list of the meadow's beasts opens: the
        // player picks the one to be pointed to.
        Records out = Ended({});
        out.push_back(MobSearchListRecord(std::vector<uint32_t>(std::begin(kTalkBeasts), std::end(kTalkBeasts))));
        // Stays set until OnMobSearchEnd, so the player can pick several beasts from one list.
        mobSearchOffered_ = true;
        return out;
    }
    return Ended({});
}

NpcTalk::Records NpcTalk::OnMobSearchPick(uint32_t monsterId) {
    // The id comes from the client, so it must be one of the beasts listed as well as arrive while
    // the search is open.
    const bool offered = std::find(std::begin(kTalkBeasts), std::end(kTalkBeasts), monsterId) != std::end(kTalkBeasts);
    if (!mobSearchOffered_ || !offered) return {};
    mobSearchPicks.push_back(monsterId);
    constexpr uint16_t kMobSearchResult = 1688;
    // The cells are the same for each beast; only the second record carries the one picked.
    return {SearchCellsRecord(kMobSearchResult, {kMapMobCellsX[0], kMapMobCellsX[1]}, {kMapMobCellsY[0], kMapMobCellsY[1]}),
            GameRecordWriter(8842).U8(1).U32(monsterId).Record()};
}

void NpcTalk::OnMobSearchEnd() {
    mobSearchOffered_ = false;
    ++mobSearchEnds;
}

NpcTalk::Records NpcTalk::OnDualJobSelect(uint16_t job, const std::vector<uint16_t>& skills) {
    // A job outside the list is refused before anything is stored, so the earlier dual job and its
    // skills stay.
    if (std::find(std::begin(kTalkDualJobs), std::end(kTalkDualJobs), job) == std::end(kTalkDualJobs))
        return {DualJobChangeResultRecord(1, 0x81)};
    dualJob = job;
    dualJobSkills.clear();
    for (uint16_t id : skills) {
        // The values 0xFFFF and 0 are left out: {30, 0, 0xFFFF} is kept as {30}.
        if (id != 0xFFFF && id != 0) dualJobSkills.push_back(id);
    }
    return {DualJobChangeResultRecord(0, 0)};
}

std::vector<uint8_t> JobSwitchOfferRecord() {
    // Slash at 2, Heal and Endurance at 1: the realm's learned skills.
    return JobSwitchOpenRecord(kTalkSwitchJob, 1, 0, kTalkSwitchRequired, {1, 30, 100}, {2, 1, 1});
}

NpcTalk::Records NpcTalk::OnJobSwitch(uint32_t decision, const std::vector<uint16_t>& skills) {
    // A decision of 0 is a close: it is counted and no switch is made.
    if (decision == 0) {
        ++jobSwitchCloses;
        return {};
    }
    // Too many skills are refused with -1 and change nothing; fewer than the required number pass.
    // An accepted switch sends no record from here and is left in jobSwitched and jobSwitchSkills.
    if (skills.size() > kTalkSwitchRequired) return {GameRecordWriter(704).U32(static_cast<uint32_t>(-1)).Record()};
    jobSwitched = true;
    jobSwitchSkills = skills;
    return {};
}

// Moves by mission and missionStep, where mission 0 means none is running. Mission 1 has a step in
// between: one talk offers it, the next sets step 1, and the one after completes it. Another
// mission is completed at the first talk after it was taken.
NpcTalk::Records NpcTalk::MissionTalk() {
    if (mission == 0) {
        // The offer: the list opens after the talk and stays until the answer.
        Records out = Talk({"The square needs watchers.$RAn entry costs a few$Rapples for the cook."});
        out.push_back(MissionListRecord(kTalkMissionEntryItem,
                                        std::vector<uint32_t>(std::begin(kTalkMissionIds), std::end(kTalkMissionIds))));
        missionOffered_ = true;
        return Ended(std::move(out));
    }
    if (mission == 1 && missionStep == 0) {
        // The word is carried: on to the meadow's pests.
        missionStep = 1;
        Records out = Talk({"The merchant has my word.$RNow clear the meadow."});
        out.push_back(MissionProgressRecord(mission, missionStep, {0, 0}));
        return Ended(std::move(out));
    }
    Records out = Talk({"Well watched. The cook$Rwill remember it."});
    // The record needs the mission's number, so it is built before the number is cleared.
    out.push_back(MissionStateOnlyRecord(mission, 2));
    mission = 0;
    missionStep = 0;
    return Ended(std::move(out));
}

NpcTalk::Records NpcTalk::OnMissionSelect(int32_t missionId) {
    missionChoices.push_back(missionId);
    if (!missionOffered_) return {};
    missionOffered_ = false;
    // Goes out for each answer to an open offer, also when the player takes no mission.
    Records out{EventEmptyRecord(6662)};
    const auto offered =
        std::find(std::begin(kTalkMissionIds), std::end(kTalkMissionIds), static_cast<uint32_t>(missionId));
    // A negative number is no mission; the cast above would turn -1 into 4294967295, so the sign
    // is tested too. The offer is already closed, and choosing again takes a new talk.
    if (missionId < 0 || offered == std::end(kTalkMissionIds)) return out;
    mission = static_cast<uint32_t>(missionId);
    missionStep = 0;
    out.push_back(MissionStateRecord(mission, 0, 1, {0, 0}, kTalkMissionSeconds));
    return out;
}

NpcTalk::Records NpcTalk::OnQuestSelect(int32_t questId) {
    // Noted even when no offer is open, so the list shows what the client sent, not what was
    // granted.
    questChoices.push_back(questId);
    if (!questOffered_) return {};
    questOffered_ = false;
    const auto offered = std::find(std::begin(kTalkQuestIds), std::end(kTalkQuestIds), static_cast<uint32_t>(questId));
    if (questId < 0 || offered == std::end(kTalkQuestIds)) return {};
    RealmQuestState q;
    q.questId = static_cast<uint32_t>(questId);
    q.npcs = {kTalkNpcId, 0, 0};
    q.state = 1;
    switch (questId) {
        case 3:  // rabbits and a bat on the starting field
            q.places = {kTalkQuestMap};
            // Targets and counts pair by position: three of 40001 and one of 40002.
            q.targets = {40001, 40002};
            q.counts = {3, 1};
            q.timeLimit = 30;
            q.experience = 120;
            q.jobExperience = 40;
            q.gold = 300;
            break;
        case 4:  // apples
            q.targets = {100};
            q.counts = {3};
            q.timeLimit = 0xFFFFFFFFu;
            q.experience = 80;
            q.gold = 150;
            break;
        // Reached by an offered errand other than 3 and 4, since ids not offered were turned away
        // above. It replaces the keeper-only npcs set before the switch.
        default:  // the letter
            q.npcs = {kTalkNpcId, kTalkNpcId, 10000002};
            q.targets = {5001};
            q.counts = {1};
            q.timeLimit = 60;
            q.experience = 60;
            q.gold = 90;
            break;
    }
    // From here on the keeper's second row reports the errand instead of asking for work.
    takenQuest = q.questId;
    return {QuestStateRecord(q), QuestWindowRecord()};
}

NpcTalk::Records NpcTalk::OnTextInput(const std::string& text) {
    if (!inputOpen_) return {};
    inputOpen_ = false;
    // An empty text is stored as well. Both replies end the event that the name question left
    // open.
    textInputs.push_back(text);
    if (text.empty()) return Ended(Talk({"Another time, perhaps."}));
    return Ended(Talk({"There it is: " + text + ",$Rwritten in the records$Rof the square."}));
}

}  // namespace realm
