/*
 * Applies the abyss team messages to two shared managers, CAbyssTeamListMng for the team list and
 * the own team id, and CAbyssTeamMng for the entries of the own team, and then opens, closes or
 * refreshes the windows that show them. In the create, join, leave and break answers the result
 * byte is read as signed, and a negative code becomes part of the key of an error text. A key of 0
 * addresses the team's head entry, any other key a member. The own team id is -1 while there is no
 * team, and the register button has to be switched along with it.
 */
#include "protocol/abyss_team.h"

#include <array>
#include <string>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "field/event_areas.h"
#include "field/field_map.h"
#include "game/member_manager.h"
#include "platform/os/clock.h"
#include "protocol/record_lists.h"
#include "protocol/reply_sends.h"
#include "protocol/system_line.h"
#include "session/server_link.h"
#include "ui/framework/msg_box.h"
#include "windows/war/abyss_mission.h"
#include "windows/war/abyss_ranking.h"
#include "windows/war/abyss_team.h"
#include "windows/war/abyss_team_boxes.h"

namespace {

constexpr size_t kTextChars = 256;
// Added to the clock reading when a value arrives, so the shown value gets a deadline five seconds
// later.
constexpr uint32_t kAbyssValueShowMs = 5000;
constexpr int32_t kOfflineStatus = 3;
// Stored as the job id of a member whose status is 3, in place of the job id the message carries.
constexpr int32_t kOfflineJobId = -100;

std::u16string TextOf(const wire::ByteSpan& bytes) { return ReceivedText(bytes.Text(), kTextChars); }

std::u16string ListText(const wire::Span<const char*>& list, int32_t i) { return ReceivedText(list[i], kTextChars); }

// The key goes in as an argument of "%s" and not as the format itself, so a percent sign in a key
// would not be taken for a conversion.
std::u16string Formatted(const char* key, const std::u16string& name) {
    return FillTextArguments(LookupTextF("%s", key), {TextArgument::Text(name.c_str())});
}

// The player left the team or the team broke up.
void LeaveTeam() {
    // Both the leave answer and the break answer end here, so a change to what leaving resets
    // belongs in this one place. Team id -1 stands for no team.
    CAbyssTeamListMng::Instance().SetMyTeamId(-1);
    CAbyssTeamMng::GetInstance().Clear();
    EnableAbyssTeamRegisterButton(true);
    CloseAbyssTeamWindows();
}

// The team's own entry for the own player, who now leads the team.
void AddOwnTeamEntry(const CMyPlayerChara& me) {
    // Clear has to come first: the entry filled below lives inside the manager, and clearing
    // afterwards would wipe it. Head 0 marks it as the team's head entry, the same meaning key 0
    // has in the member messages.
    CAbyssTeamMng& team = CAbyssTeamMng::GetInstance();
    team.Clear();
    MemberEntry& own = team.team;
    own.head = 0;
    own.charaId = me.GetObjectIdSigned();
    own.name = me.GetName();
    own.jobId = me.GetBaseInfo().jobId;
    own.level = me.GetBaseInfo().level;
    own.tierLevels[0] = me.GetBaseInfo().jobLevel;
    own.mapId = CFieldMap::Instance().GetCurrentMapId();
    // The team is identified by its leader's character id. OnAbyssTeamMember follows the same rule
    // when it takes the team id from the entry with head 0.
    CAbyssTeamListMng::Instance().SetMyTeamId(static_cast<int32_t>(me.GetCharaId()));
    EnableAbyssTeamRegisterButton(false);
}

}  // namespace

int32_t OnAbyssValue(const RecordView<AbyssValueMsg>& msg) {
    AbyssValueShown& shown = GetAbyssValueShown();
    shown.value = msg.Get<abyss::Value>();
    // The deadline is an absolute clock value, so a new message replaces the value and restarts
    // the five seconds.
    shown.deadline = platform::TimeGetTime() + kAbyssValueShowMs;
    shown.set = true;
    return 0;
}

int32_t OnAbyssTeamListReload(const RecordView<AbyssTeamListReloadMsg>&) {
    // The server only signals that the list changed; the client answers by asking for page 0
    // again, and the rows arrive later through OnAbyssTeamList.
    CAbyssTeamListMng::Instance().RequestPage(0, GetReplySends().abyssTeamListPage);
    return 0;
}

// Turns one page of parallel lists into AbyssTeamInfo rows. Entry i of every list describes the
// same team, so the lengths are checked before any row is built. On a failed result or a length
// mismatch the page info becomes -1, -1, no row is added and the window is not opened.
int32_t OnAbyssTeamList(const RecordView<AbyssTeamListMsg>& msg) {
    using namespace abyss;
    CAbyssTeamListMng& list = CAbyssTeamListMng::Instance();
    const wire::Span<uint32_t> ids = msg.Get<TeamIds>();
    if (msg.Get<Result>() != 0) {
        list.SetPageInfo(-1, -1);
        return 0;
    }
    const int32_t n = ids.count;
    // The id list sets the row count n. Every other list is indexed up to n - 1 below, so each
    // must cover n entries; with 10 ids and 9 comments the whole page is given up instead of
    // reading a tenth comment.
    if (!ListsCover(n,
                    {msg.Get<TeamNames>().count, msg.Get<LeaderNames>().count, msg.Get<FlagsABC>(0).count,
                     msg.Get<FlagsABC>(1).count, msg.Get<FlagsABC>(2).count, msg.Get<ValuesF>().count,
                     msg.Get<FlagsD>().count, msg.Get<FlagsE>().count, msg.Get<ValuesGJ>(0).count,
                     msg.Get<ValuesGJ>(1).count, msg.Get<ValuesGJ>(2).count, msg.Get<ValuesGJ>(3).count,
                     msg.Get<Comments>().count},
                    "abyss team list")) {
        list.SetPageInfo(-1, -1);
        return 0;
    }
    list.SetPageInfo(static_cast<int16_t>(msg.Get<PageCount>()), static_cast<int16_t>(msg.Get<Page>()));
    for (int32_t i = 0; i < n; ++i) {
        AbyssTeamInfo e;
        e.teamName = ListText(msg.Get<TeamNames>(), i);
        e.leaderName = ListText(msg.Get<LeaderNames>(), i);
        e.comment = ListText(msg.Get<Comments>(), i);
        e.teamId = static_cast<int32_t>(ids[i]);
        e.nameNumber = static_cast<int8_t>(msg.Get<FlagsABC>(0).data[i]);
        e.passwordFlag = static_cast<int8_t>(msg.Get<FlagsABC>(1).data[i]);
        e.floorState = static_cast<int8_t>(msg.Get<FlagsABC>(2).data[i]);
        e.floor = static_cast<int32_t>(msg.Get<ValuesF>()[i]);
        e.minLevel = static_cast<int8_t>(msg.Get<FlagsD>().data[i]);
        e.maxLevel = static_cast<int8_t>(msg.Get<FlagsE>().data[i]);
        // The job masks arrive as four lists with one value per team, so mask k of team i is entry
        // i of list k.
        for (int k = 0; k < 4; ++k) e.jobMasks[static_cast<size_t>(k)] = static_cast<int16_t>(msg.Get<ValuesGJ>(k)[i]);
        list.AddTeam(e);
    }
    OpenAbyssTeamListWnd();
    return 0;
}

int32_t OnAbyssTeamSetOpen(const RecordView<AbyssTeamSetOpenMsg>& msg) {
    // The byte is unsigned on the wire and the cast restores the sign: 254 becomes -2 and selects
    // GAME_ABYSSTEAM_SET_OPEN_ERROR-2. Codes outside -4 to 0 are ignored.
    const auto result = static_cast<int8_t>(msg.Get<abyss::Result>());
    if (result < -4 || result > 0) return 0;
    if (result < 0) {
        LogSystemLine(LookupTextF("GAME_ABYSSTEAM_SET_OPEN_ERROR%d", result));
        return 0;
    }
    // Stored before the window opens, so the value is already in place when the window is set up.
    CAbyssTeamListMng::Instance().logPoint = static_cast<int32_t>(msg.Get<abyss::Value>());
    OpenAbyssTeamSetWnd();
    return 0;
}

// On success the own team is built locally from the player's own data, the recruit opens from the
// saved texts and the windows close. Code -3 is shown in a message box, -1 and -2 only as a system
// line, and other codes do nothing.
int32_t OnAbyssTeamCreateResult(const RecordView<AbyssTeamCreateResultMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<abyss::Result>());
    if (result == 0) {
        // The text key ending in ERROR0 belongs to the success case.
        LogSystemLine(LookupTextF("GAME_ABYSSTEAM_SET_CREATE_ERROR0"));
        CCharaMngForCli* charas = CCharaMngForCli::Get();
        // Either the character manager or the own character may be null; then the entry is
        // skipped, but the recruit and the windows are still handled.
        if (const CMyPlayerChara* me = charas ? charas->GetMyPlayerChara() : nullptr) AddOwnTeamEntry(*me);
        CAbyssTeamListMng::Instance().OpenRecruitFromSavedTexts();
        CloseAbyssTeamWindows();
    } else if (result == -3) {
        const std::u16string& text = LookupTextF("GAME_ABYSSTEAM_SET_CREATE_ERROR%d", result);
        ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    } else if (result == -1 || result == -2) {
        LogSystemLine(LookupTextF("GAME_ABYSSTEAM_SET_CREATE_ERROR%d", result));
    }
    return 0;
}

int32_t OnAbyssTeamJoinResult(const RecordView<AbyssTeamJoinResultMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<abyss::Result>());
    // Codes 0 and 1 are treated alike: the join is reported with the team's name and the windows
    // close. Code 2 only reports the request and leaves the windows open. The member entries do
    // not come from here but from OnAbyssTeamMember.
    if (result == 0 || result == 1) {
        LogSystemLine(Formatted("GAME_ABYSSTEAM_REGIST", TextOf(msg.Get<abyss::TeamName>())));
        CloseAbyssTeamWindows();
    } else if (result == 2) {
        LogSystemLine(LookupTextF("GAME_ABYSSTEAM_REQUEST"));
    } else if (result >= -10 && result <= -1) {
        LogSystemLine(LookupTextF("GAME_ABYSSTEAM_REGIST_ERROR%d", result));
    }
    return 0;
}

int32_t OnAbyssTeamJoinRequest(const RecordView<AbyssTeamJoinRequestMsg>& msg) {
    using namespace abyss;
    ShowAbyssTeamJoinRequest(msg.Get<RequesterId>(), TextOf(msg.Get<RequesterName>()), msg.Get<Value1>(),
                             static_cast<int8_t>(msg.Get<Value2>()), msg.Get<Value3>());
    return 0;
}

int32_t OnAbyssTeamJoinAnswerResult(const RecordView<AbyssTeamJoinAnswerResultMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<abyss::Result>());
    // Success is silent here; only -3 to -1 have a text.
    if (result >= -3 && result <= -1) LogSystemLine(LookupTextF("GAME_ABYSSTEAM_REPLY_ERROR%d", result));
    return 0;
}

int32_t OnAbyssTeamRequestCancel(const RecordView<AbyssTeamRequestCancelMsg>&) {
    CloseAbyssTeamRequestBoxes();
    return 0;
}

int32_t OnAbyssTeamLeaveResult(const RecordView<AbyssTeamLeaveResultMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<abyss::Result>());
    // A refused leave keeps the team state untouched. Only code 0 goes on to LeaveTeam, after the
    // line with the team's name is logged.
    if (result == -1) {
        LogSystemLine(LookupTextF("GAME_ABYSSTEAM_LEAVE_ERROR-1"));
    } else if (result == 0) {
        LogSystemLine(Formatted("GAME_ABYSSTEAM_LEAVE_MSG", TextOf(msg.Get<abyss::TeamName>())));
        LeaveTeam();
    }
    return 0;
}

int32_t OnAbyssTeamBreakResult(const RecordView<AbyssTeamBreakResultMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<abyss::Result>());
    // Code 1 takes its text from an ERROR key, yet it ends the team just as code 0 does; only the
    // logged line differs. Code -1 leaves the team as it is.
    if (result == 0 || result == 1) {
        LogSystemLine(result == 0 ? Formatted("GAME_ABYSSTEAM_BREAK_MSG", TextOf(msg.Get<abyss::TeamName>()))
                                  : LookupTextF("GAME_ABYSSTEAM_BREAK_ERROR1"));
        LeaveTeam();
    } else if (result == -1) {
        LogSystemLine(LookupTextF("GAME_ABYSSTEAM_BREAK_ERROR-1"));
    }
    return 0;
}

int32_t OnAbyssRankingRequest(const RecordView<AbyssRankingRequestMsg>&) {
    CAbyssRankingMng::GetInstance().RequestPage(0, GetReplySends().abyssRanking);
    return 0;
}

int32_t OnAbyssTeamValues(const RecordView<AbyssTeamValuesMsg>& msg) {
    using namespace abyss;
    const uint8_t key = msg.Get<Key>();
    const uint8_t v1 = msg.Get<KeyValues>(0), v2 = msg.Get<KeyValues>(1), v3 = msg.Get<KeyValues>(2),
                  v4 = msg.Get<KeyValues>(3);
    CAbyssTeamMng& team = CAbyssTeamMng::GetInstance();
    // Key 0 addresses the team as a whole and uses only the last three values; v1 is read but has
    // no use there. Any other key selects a member and passes on all four.
    if (key != 0) {
        team.SetMemberValues(static_cast<int8_t>(key), v1, v2, v3, v4);
    } else {
        team.SetTeamValues(static_cast<int8_t>(v2), v3, v4);
    }
    team.RefreshWindow();
    return 0;
}

int32_t OnAbyssMission(const RecordView<AbyssMissionMsg>& msg) {
    using namespace abyss;
    const wire::Span<uint16_t> traps = msg.Get<TrapIds>();
    // The array starts zeroed, so slots past the last received id stay 0. The loop is bounded both
    // by the received count and by the array size.
    std::array<int16_t, CFieldEvents::kAbyssTrapIds> ids{};
    for (int32_t i = 0; i < traps.count && i < CFieldEvents::kAbyssTrapIds; ++i) {
        const auto id = static_cast<int16_t>(traps[i]);
        // The first id that is zero or negative ends the list: 5, 0, 7 stores only 5. An unsigned
        // value above 32767 turns negative in the cast and ends it too.
        if (id <= 0) break;
        ids[static_cast<size_t>(i)] = id;
    }
    CFieldMap& map = CFieldMap::Instance();
    // The ids are set before LoadTraps runs, and the old traps are cleared between the two so that
    // those of an earlier mission do not remain beside the new ones.
    map.Events().SetAbyssTrapIds(ids);
    map.Events().ClearTraps();
    map.Events().LoadTraps(CFieldEvents::kAbyssKind, map.GetCurrentMapId());

    CAbyssMissionWnd& window = CAbyssMissionWnd::Instance();
    window.SetMission(static_cast<int32_t>(msg.Get<TargetMonster>()), static_cast<int16_t>(msg.Get<Remaining>()),
                      static_cast<int32_t>(msg.Get<Floor>()));
    // A mission without a time limit is over: its window closes and stays closed.
    window.SetTimeLimit(static_cast<int32_t>(msg.Get<TimeLimit>()));
    if (msg.Get<TimeLimit>() != 0) OpenAbyssMissionWnd();
    return 0;
}

int32_t OnAbyssMissionCount(const RecordView<AbyssMissionCountMsg>& msg) {
    // A count does not open the window. While it is closed the message is dropped, and the
    // remaining number comes again with the next full mission message.
    if (!IsAbyssMissionWndOpen()) return 0;
    CAbyssMissionWnd::Instance().Refresh(static_cast<int16_t>(msg.Get<abyss::Remaining>()));
    return 0;
}

// Adds or replaces one entry of the own team. The message is a full description, so a repeated one
// for the same member does not lead to a second entry.
int32_t OnAbyssTeamMember(const RecordView<AbyssTeamMemberMsg>& msg) {
    using namespace abyss;
    MemberEntry e;
    e.head = msg.Get<Key>();
    e.charaId = static_cast<int32_t>(msg.Get<MemberId>());
    e.name = TextOf(msg.Get<MemberName>());
    e.online = msg.Get<Status>();
    // The field called Level carries the job id here, while Byte1 is the level and Byte2 the job
    // level, as the entry built in AddOwnTeamEntry shows. A status of 3 overrides the job id with
    // -100.
    e.jobId = e.online == kOfflineStatus ? kOfflineJobId : msg.Get<Level>();
    e.level = msg.Get<Byte1>();
    e.tierLevels[0] = msg.Get<Byte2>();
    e.mapId = static_cast<int32_t>(msg.Get<Word3>());
    e.further = static_cast<int32_t>(msg.Get<Word4>());
    CAbyssTeamMng& team = CAbyssTeamMng::GetInstance();
    // An entry can only arrive while the player is in a team, so registering another is blocked
    // for head and member entries alike.
    EnableAbyssTeamRegisterButton(false);
    if (e.head == 0) {
        team.team = e;
        CAbyssTeamListMng::Instance().SetMyTeamId(e.charaId);
    } else {
        // Both the head number and the character id must stay unique. If a character moves from
        // head 2 to head 3, the first call removes whoever held 3 and the second removes the
        // character's old entry at 2. The append comes last because it moves the entry away.
        team.RemoveByHead(e.head);
        team.RemoveById(e.charaId);
        team.Append(std::move(e));
    }
    team.Refresh();
    return 0;
}

int32_t OnAbyssTeamMemberValues(const RecordView<AbyssTeamMemberValuesMsg>& msg) {
    using namespace abyss;
    // Changes an existing entry by its key; the name, id and status are not part of this message.
    // The arguments keep the order of the member message: job id, level, job level and the two
    // words.
    CAbyssTeamMng::GetInstance().UpdateMember(msg.Get<Key>(), msg.Get<Level>(), msg.Get<Byte1>(), msg.Get<Byte2>(),
                                              static_cast<int32_t>(msg.Get<Word3>()),
                                              static_cast<int32_t>(msg.Get<Word4>()));
    return 0;
}

int32_t OnAbyssTeamMemberLeave(const RecordView<AbyssTeamMemberLeaveMsg>& msg) {
    const uint8_t key = msg.Get<abyss::Key>();
    CAbyssTeamMng& team = CAbyssTeamMng::GetInstance();
    // Key 0 empties the head entry and drops the team id without removing member entries. The
    // register button comes back only once the count is 0.
    if (key == 0) {
        team.team = MemberEntry{};
        CAbyssTeamListMng::Instance().SetMyTeamId(-1);
        if (team.Count() == 0) EnableAbyssTeamRegisterButton(true);
        team.RefreshWindow();
        return 0;
    }
    // The name is copied out before RemoveByHead, since the line logged afterwards needs it and
    // the entry is gone by then. An unknown key changes nothing and logs nothing.
    std::u16string name;
    bool found = false;
    for (const MemberEntry& e : team.Entries()) {
        if (e.head == key) {
            name = e.name;
            found = true;
            break;
        }
    }
    if (!found) return 0;
    team.RemoveByHead(key);
    if (team.Count() == 0) EnableAbyssTeamRegisterButton(true);
    LogSystemLine(Formatted("GAME_ABYSSTEAM_LEAVE_MEMBER_MSG", name));
    team.RefreshWindow();
    return 0;
}
