/*
 * Keeps the own player's learned skills, skill points and dual-job data in step with the server
 * and refreshes the windows that show them. Skill lists are first copied into fixed-size columns,
 * then stored in the player's skill table, after which the 990 and 991 permissions are mirrored
 * into the stats. Answers to learning, deleting and raising a skill carry a result code and the
 * new points; the points are stored just on success. Handlers that change the table take a copy of
 * it first, because the permission check compares old with new.
 */
#include "protocol/skills.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "chara/own_player_stats.h"
#include "chara/own_player_values.h"
#include "core/fs/client_log.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "effect/skill_records.h"
#include "protocol/system_line.h"
#include "ui/framework/msg_box.h"
#include "windows/item/item_info.h"
#include "windows/partner/simple_ai_setting.h"
#include "windows/status/skill_wnd.h"
#include "windows/status/dual_job_wnd.h"
#include "windows/status/status_windows.h"

namespace {

constexpr int32_t kPerList = LearnedSkillTable::kPerKind;
constexpr int32_t kDualJobList = 7;
constexpr uint16_t kSkill4901 = 4901;

// One skill list as received: the ids and up to three byte columns, each
// column as long as the ids (a shorter column reads as 0 past its end).
struct ListColumns {
    // Value-initialised, so slots past the count hold zero.
    std::array<uint16_t, kPerList> ids{};
    std::array<std::array<uint8_t, kPerList>, 3> bytes{};
    int32_t count = 0;
};

// Takes at most three columns, as the target has room for three. Columns that are not passed stay
// zero, which is how lists without levels are stored.
ListColumns Columns(wire::Span<uint16_t> ids, std::initializer_list<wire::ByteSpan> columns) {
    ListColumns c;
    // Bounds both the copy and the count handed on, so an oversized or negative count cannot run
    // past the arrays.
    c.count = std::clamp(ids.count, 0, kPerList);
    std::copy_n(ids.data, c.count, c.ids.begin());
    size_t k = 0;
    for (const wire::ByteSpan& column : columns) {
        // A column is cut to the number of ids as well as to its own length: with 5 ids and 3
        // levels, ids 3 and 4 get level 0; with 5 ids and 8 levels, the last three levels are
        // dropped.
        std::copy_n(column.data, std::clamp(std::min(column.count, c.count), 0, kPerList), c.bytes[k].begin());
        ++k;
    }
    return c;
}

// The item rules read the 990 and 991 permissions from the player's stats;
// the item detail window shows them, so a change refreshes it.
void SyncSkillFlags(const LearnedSkillTable& before, CMyPlayerChara& me) {
    const LearnedSkillTable& now = me.GetSkillList();
    OwnPlayerStats& stats = GetOwnPlayerStats();
    // The stats are written each time, but the item window is refreshed just when a permission has
    // flipped.
    stats.kindSkill990 = now.has990;
    stats.kindSkill991 = now.has991;
    if (before.has990 != now.has990 || before.has991 != now.has991) RefreshItemInfo();
}

// Switches one permission after a single skill was learned or deleted; other skills are ignored.
void SetSkillFlag(CMyPlayerChara& me, uint16_t skill, bool on) {
    if (skill != 990 && skill != 991) return;
    // This must be a copy, not a reference: the next line changes the live table, and a reference
    // would make old and new look equal.
    const LearnedSkillTable before = me.GetSkillList();
    (skill == 990 ? me.GetSkillList().has990 : me.GetSkillList().has991) = on;
    SyncSkillFlags(before, me);
}

// Lists 3, 4, 5 and 7: the ids in order, with their levels where the list
// keeps them.
void FillList(int32_t list, const ListColumns& c) {
    if (CMyPlayerChara* me = OwnPlayerChara()) {
        const LearnedSkillTable before = me->GetSkillList();
        // The first column is passed even when the message had none; it then holds zeros.
        me->SetSkillKind(list, c.ids.data(), c.bytes[0].data(), c.count);
        SyncSkillFlags(before, *me);
    }
    // Runs without an own player too, so the windows redraw whether or not anything was stored.
    RefreshSkillWndAndShortcuts();
}

void StorePoints(const uint16_t (&points)[4]) {
    OwnPlayerValues& v = GetOwnPlayerValues();
    std::copy(std::begin(points), std::end(points), v.skillPoints.begin());
}

template <class M>
void ReadPoints(const RecordView<M>& msg, uint16_t (&points)[4]) {
    using namespace skills;
    for (int k = 0; k < 4; ++k) points[k] = msg.template Get<Points>(k);
}

// The shared result texts of the skill answers; false for a code without
// a text (it goes to the client log).
bool ShowSkillError(uint8_t result, bool deleting) {
    int32_t number = 0;
    // The byte is a small negative number, turned positive for the text key: 255 (-1) gives 1 and
    // 251 (-5) gives 5.
    if (result >= 251) number = 256 - result;
    // Two more codes have texts when deleting: 250 (-6) gives 6 and 156 (-100) gives 100. For
    // learning or raising, both are just logged.
    if (deleting && result == 250) number = 6;
    if (deleting && result == 156) number = 100;
    if (number == 0) {
        WriteClientLogF(1, 0, "%s, error code [ %d]", "skill learn", static_cast<int8_t>(result));
        return false;
    }
    LogSystemLine(LookupTextF("GAME_SMSG_SKLEARN_USEERR%d", number));
    return true;
}

// Shows the same text in a message box and in the system log. A skill without an effect record is
// not announced, since the name comes from that record.
void AnnounceLearned(uint16_t skill) {
    const SkillEffectRecord* record = FindSkillEffectRecord(static_cast<int16_t>(skill), 1);
    if (record == nullptr) return;
    const std::u16string text =
        FillTextArguments(LookupTextF("%s", "GAME_SKILL_LEARNED"), {TextArgument::Text(record->name.c_str())}, 127);
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    LogSystemLine(text);
}

// The partner AI's skill settings follow the dual-job list's levels; without
// an own player only the windows refresh.
void DualJobSkillsChanged(const CMyPlayerChara* me) {
    if (me != nullptr) {
        std::vector<SimpleAiSkillLevel> levels;
        const LearnedSkillTable& t = me->GetSkillList();
        for (int32_t i = 0; i < kPerList; ++i) {
            const size_t at = static_cast<size_t>(i);
            // Empty slots have id 0 and are left out, so the settings check sees just the learned
            // skills with their levels.
            if (t.ids[kDualJobList][at] != 0) levels.push_back({t.ids[kDualJobList][at], t.levels[kDualJobList][at]});
        }
        CheckSimpleAiSkillLevels(levels);
    }
    RefreshSkillWndAndShortcuts();
}

}  // namespace

int32_t OnSkillList(const RecordView<SkillListMsg>& msg) {
    using namespace skills;
    // Done before anything is stored and even without an own player, so the refresh at the end
    // does not run with the earlier icon records.
    ForgetSkillWndIconRecords();
    const uint8_t selector = msg.Get<Selector>();
    if (CMyPlayerChara* me = OwnPlayerChara()) {
        const ListColumns c =
            Columns(msg.Get<Ids100>(), {msg.Get<Bytes100>(0), msg.Get<Bytes100>(1), msg.Get<Bytes100>(2)});
        const LearnedSkillTable before = me->GetSkillList();
        me->SetSkillList(c.ids.data(), c.bytes[0].data(), c.bytes[1].data(), c.bytes[2].data(), c.count, selector,
                         msg.Get<Stored>());
        // Selectors 1, 2 and 3 leave the 4901 flag as it was. The others recompute it, so a list
        // without that skill clears it.
        if (selector == 0 || selector > 3) {
            bool has4901 = false;
            for (int32_t i = 0; i < c.count; ++i)
                has4901 |= c.ids[static_cast<size_t>(i)] == kSkill4901 && c.bytes[0][static_cast<size_t>(i)] == 1;
            GetOwnPlayerValues().skill4901 = has4901;
        }
        SyncSkillFlags(before, *me);
        // Selector 3 maps to 6 rather than 3, and 0 or anything above 3 maps to 0.
        TrackSkillWndLevels(selector == 1 ? 1 : selector == 2 ? 2 : selector == 3 ? 6 : 0);
    }
    RefreshSkillWndAndShortcuts();
    return 0;
}

int32_t OnSkillLearnResult(const RecordView<SkillLearnResultMsg>& msg) {
    using namespace skills;
    const uint8_t result = msg.Get<Result>();
    const uint16_t skill = msg.Get<Skill>();
    CMyPlayerChara* me = OwnPlayerChara();
    if (result != 0) {
        ShowSkillError(result, false);
    } else if (me != nullptr) {
        // The points are stored before the announcement, and the skill is not added to the table
        // here; just the 990 and 991 flags change.
        uint16_t points[4];
        ReadPoints(msg, points);
        StorePoints(points);
        AnnounceLearned(skill);
        SetSkillFlag(*me, skill, true);
    }
    RefreshSkillWndAndShortcuts();
    return 0;
}

int32_t OnSkillDeleteResult(const RecordView<SkillDeleteResultMsg>& msg) {
    using namespace skills;
    const uint8_t result = msg.Get<Result>();
    if (result != 0) {
        // A failed delete returns without storing the points or refreshing the windows.
        ShowSkillError(result, true);
        return 0;
    }
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return 0;
    uint16_t points[4];
    ReadPoints(msg, points);
    StorePoints(points);
    RefreshSkillWndAndShortcuts();
    SetSkillFlag(*me, msg.Get<Skill>(), false);
    return 0;
}

int32_t OnSkillLevelUpResult(const RecordView<SkillLevelUpResultMsg>& msg) {
    using namespace skills;
    const uint8_t result = msg.Get<Result>();
    if (result != 0) {
        ShowSkillError(result, false);
        return 0;
    }
    // The points belong to the own player, so without one nothing is stored. The skill's new level
    // is not written here either.
    if (OwnPlayerChara() == nullptr) return 0;
    uint16_t points[4];
    ReadPoints(msg, points);
    StorePoints(points);
    RefreshSkillWndAndShortcuts();
    return 0;
}

int32_t OnSkillList5(const RecordView<SkillList5Msg>& msg) {
    using namespace skills;
    FillList(5, Columns(msg.Get<Ids5>(), {}));
    return 0;
}

int32_t OnSkillList3(const RecordView<SkillList3Msg>& msg) {
    using namespace skills;
    FillList(3, Columns(msg.Get<Ids10>(), {msg.Get<Levels10>()}));
    return 0;
}

int32_t OnSkillList4(const RecordView<SkillList4Msg>& msg) {
    using namespace skills;
    FillList(4, Columns(msg.Get<Ids15>(), {}));
    return 0;
}

int32_t OnDualJobInfo(const RecordView<DualJobInfoMsg>& msg) {
    using namespace skills;
    // Clears what an earlier message left, so pairs or choices that this one lacks do not linger.
    CDualJobWnd::Reset();
    DualJobState& state = CDualJobWnd::State();
    const auto jobs = msg.Get<Ids12>();
    const auto levels = msg.Get<Levels12>();
    // The level list decides how many pairs are filled, up to the limit of the state's array.
    const int32_t pairs = std::min(levels.count, kDualJobPairs);
    for (int32_t k = 0; k < pairs; ++k) {
        // Just the low byte of the job entry is kept, so 0x0105 becomes job 5. A job missing from
        // a shorter list reads as 0, and a level byte of 255 becomes -1.
        state.pairs[static_cast<size_t>(k)] =
            DualJobPair{k < jobs.count ? static_cast<int32_t>(jobs[k] & 0xFF) : 0, static_cast<int8_t>(levels.data[k])};
    }
    state.currentJob = static_cast<int16_t>(msg.Get<Current>());
    const uint8_t mode = msg.Get<Mode>();
    // Mode 0 opens the window in form 0. Mode 1 also takes the offered skills and opens form 2
    // when exactly one is learned, otherwise form 1. With other modes the state is filled but no
    // window opens.
    if (mode == 0) {
        OpenDualJobWnd(0);
    } else if (mode == 1) {
        const auto values = msg.Get<Values10>();
        for (int32_t i = 0; i < std::min(values.count, kDualJobChoices); ++i)
            state.serverSkills[static_cast<size_t>(i)] = static_cast<int16_t>(values[i]);
        OpenDualJobWnd(state.LearnedCount() == 1 ? 2 : 1);
    }
    return 0;
}

int32_t OnDualJobChangeResult(const RecordView<DualJobChangeResultMsg>& msg) {
    using namespace skills;
    const uint8_t result = msg.Get<Result>();
    // The top bit marks a failure, as the byte is negative when read as signed. The key joins both
    // numbers: value 1 with result 255 ends in "1-1".
    if ((result & 0x80) != 0) {
        LogSystemLine(LookupTextF("GAME_DUALJOB_ERR_%d%d", static_cast<int8_t>(msg.Get<Value>()), static_cast<int8_t>(result)));
    } else {
        CloseDualJobWnd();
    }
    return 0;
}

int32_t OnDualJobSkillList(const RecordView<DualJobSkillListMsg>& msg) {
    using namespace skills;
    const ListColumns c = Columns(msg.Get<Ids10>(), {msg.Get<Levels10>()});
    CMyPlayerChara* me = OwnPlayerChara();
    if (me != nullptr) {
        // The copy is taken before the dual-job list is replaced, so a change of the 990 or 991
        // permission is noticed.
        const LearnedSkillTable before = me->GetSkillList();
        me->SetSkillKind(kDualJobList, c.ids.data(), c.bytes[0].data(), c.count);
        SyncSkillFlags(before, *me);
    }
    DualJobSkillsChanged(me);
    return 0;
}

int32_t OnDualJobSkillLevel(const RecordView<DualJobSkillLevelMsg>& msg) {
    using namespace skills;
    CMyPlayerChara* me = OwnPlayerChara();
    if (me != nullptr) me->SetSkillLevel(kDualJobList, msg.Get<Skill>(), msg.Get<Level>());
    // Runs after the level is stored, because the AI settings are rebuilt from the table. A null
    // player is allowed and leads to a plain refresh.
    DualJobSkillsChanged(me);
    return 0;
}

int32_t OnDualJobSkillTable(const RecordView<DualJobSkillTableMsg>& msg) {
    using namespace skills;
    if (OwnPlayerChara() == nullptr) return 0;
    std::map<uint16_t, uint8_t>& map = GetOwnPlayerValues().skillLevels;
    // The message replaces the whole map; skills that it does not name lose their entry.
    map.clear();
    const auto ids = msg.Get<Ids12>();
    const auto levels = msg.Get<Levels12>();
    for (int32_t i = 0; i < ids.count; ++i) {
        // Id 0 marks an empty slot. With ids 120, 0, 130 and levels 3, 9, skill 120 gets 3, the
        // zero is skipped, and 130 gets 0 because its index 2 is past the levels. A repeated id
        // keeps its last level.
        if (ids[i] > 0) map[ids[i]] = i < levels.count ? levels.data[i] : 0;
    }
    return 0;
}
