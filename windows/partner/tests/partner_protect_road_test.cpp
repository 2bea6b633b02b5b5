// The partner-protect windows on their real road: the realm's game peer
// offers its room list (9050); the list window shows the page the client
// asked for (9051 -> 9052); a room without a password is viewed (9061 ->
// 9062) and joined from the member window (9063 with a lone zero byte), a
// locked one through the password prompt; the menu opens in the room, the
// ready request (9076) plays the realm's short stage, and the result window's
// OK tells the realm (9075). Opening a room sends the creation window's
// fields (9057). The peer reads each record field by field.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/text/text_table.h"
#include "data/partner_tables.h"
#include "game/partner_protect.h"
#include "platform/font/font.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "protocol/tests/own_player_fixture.h"
#include "services/window_registry.h"
#include "session/tests/game_peer_connection.h"
#include "tools/partner_protect_samples.h"
#include "tools/realm/partner_protect_realm.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/menu_texts.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/login/info_images.h"
#include "windows/partner/partner_protect_join.h"
#include "windows/partner/partner_protect_list.h"
#include "windows/partner/partner_protect_menu.h"
#include "windows/partner/partner_protect_result.h"
#include "windows/partner/partner_protect_room_set.h"
#include "windows/partner/partner_protect_stage.h"
#include "windows/partner/partner_protect_windows.h"

namespace {

using game_peer_test::PollUntil;

// The fixture's base class takes a plain character pointer and is built before any member of the
// derived class, so the text cannot be a member. A static local is made on first use and keeps the
// pointer valid for every test.
const std::string& ProtectTexts() {
    static const std::string texts = tools::PartnerProtectSampleTexts();
    return texts;
}

// A control without text can return null, and building a string from null is undefined, so null is
// turned into an empty string.
std::u16string ProtectTextOf(const vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }

// Each test drives the real windows through the hand and reads what arrived at the realm's peer.
// Requests and answers travel over a connection, so a check that depends on an answer waits with
// PollUntil, while a purely local effect can be checked straight after the click.
class PartnerProtectRoadTest : public own_player_test::Fixture {
protected:
    PartnerProtectRoadTest() : Fixture(ProtectTexts().c_str()) {}
    // The order matters: the base fixture comes first, then the tables and layouts, then the
    // player with the realm's character number. The connection is opened last, so no record can
    // arrive before there is something to take it.
    void SetUp() override {
        Fixture::SetUp();
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        const std::string stages = tools::PartnerProtectSampleStageRows();
        ASSERT_TRUE(CPartnerProtectContainer::Instance().Load(stages.data(), stages.size()));
        const std::string skills = tools::PartnerProtectSampleSkillRows();
        ASSERT_TRUE(CPartnerProtectSkillContainer::Instance().Load(skills.data(), skills.size()));
        const std::string announces = tools::PartnerProtectSampleAnnounceRows();
        ASSERT_TRUE(CPartnerProtectAnnounceContainer::Instance().Load(announces.data(), announces.size()));
        // Item 5001 is the reward in the result window, whose row shows the name given here as
        // "Item5001 x 2".
        game_test::LoadItems({{5651, "PARTNER", {}}, {5001, "POTION", {}}});
        hand_ = std::make_unique<test_hand::Hand>(platform::Size{1280, 1024});
        // The manager and the member list are shared by the whole process, so what an earlier test
        // left there is cleared before this one starts.
        CPartnerProtectMng::Reset();
        CPPMemberMng::GetInstance().Clear();
        RegisterPartnerProtectWindows();
        CMyPlayerChara* me = EnterOwnPlayer();
        ASSERT_NE(me, nullptr);
        // The tests that open a room look for member 1 in the member list, which is this number.
        me->SetCharaId(1);  // the realm's character
        connection_.Open();
        // Opening the connection does not mean that the peer has accepted it; a record sent before
        // that would have no client to go to.
        ASSERT_TRUE(PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    // The windows are closed while the connection and the player still exist, because closing the
    // list or the form is told to the realm. The shared state, the hooks and the UI state are
    // reset afterwards, and the base fixture goes last.
    void TearDown() override {
        RunWindowCloses(WindowCloseSet::All);
        CloseSimpleImage();
        connection_.Close();
        CPartnerProtectMng::Reset();
        CPPMemberMng::GetInstance().Clear();
        GetPartnerProtectWindowHooks() = PartnerProtectWindowHooks{};
        hand_.reset();
        vanta::GetUIState() = vanta::UIState{};
        WindowParamDoc::Instance().Clear();
        Fixture::TearDown();
    }
    // Finds the record with this id by its place among those with the same id, counted from 0, or
    // null when there are not that many. The pointer leads into the peer's list, so it should be
    // fetched again once more records may have arrived.
    const realm::PartnerProtectHeard* Heard(uint16_t id, size_t nth = 0) {
        const std::vector<realm::PartnerProtectHeard>& heard = connection_.Peer().Protect().Heard();
        for (const realm::PartnerProtectHeard& h : heard) {
            // The short circuit makes nth count down on matching ids only. With nth = 1 the first
            // match lowers it to 0 and the second is returned.
            if (h.id == id && nth-- == 0) return &h;
        }
        return nullptr;
    }
    // The realm's reload record opens the window, which then asks for its page; waiting for both
    // the window and a filled page keeps a caller from reading empty rows. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    CPartnerProtectListWnd& OpenList() {
        EXPECT_TRUE(connection_.Peer().Send(realm::PartnerProtectRealm::ReloadRecord()));
        EXPECT_TRUE(PollUntil([] { return IsPartnerProtectListOpen() && !CPartnerProtectMng::Rooms().page.empty(); }));
        return CPartnerProtectListWnd::Instance();
    }
    // The entry notice's OK, then the menu's ready button and its question's OK.
    void ConfirmReady() {
        // A failed ASSERT leaves only this helper and not the test that called it. The count of
        // one matters because the clicks below go to the newest box.
        ASSERT_EQ(GetOpenMsgBoxes().size(), 1u) << "the entry notice";
        hand_->CheckReach(true);
        hand_->Click(test_hand::NewestMsgBoxButton(true));
        hand_->Click(test_hand::ControlById(CPartnerProtectMenuWnd::Instance(), kPPMenuView));
        // Still one box: the notice has gone and the question has taken its place.
        ASSERT_EQ(GetOpenMsgBoxes().size(), 1u) << "the ready question";
        hand_->Click(test_hand::NewestMsgBoxButton(true));
        hand_->CheckReach(false);
    }

    // Members are built in this order and destroyed in reverse. The scope takes the font system by
    // reference, so fonts_ has to stand before it and outlive it.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(PartnerProtectRoadTest, ARoomIsViewedJoinedPlayedAndItsResultSeen) {
    // The scope refers to the clock, so the clock is declared first and destroyed last. Time
    // stands at 1000 seconds until the test moves it, which keeps the respawn wait from ending
    // early on a slow run.
    platform::ManualClock clock;  // the respawn wait counts seconds of this clock
    clock.SetSeconds(1000);
    platform::ScopedClock scopedClock(clock);
    CPartnerProtectListWnd& list = OpenList();
    const realm::PartnerProtectHeard* asked = Heard(9051);
    ASSERT_NE(asked, nullptr);
    // 0xFFFFFFFF is -1 in 32 unsigned bits and 255 is -1 in eight.
    EXPECT_EQ(asked->values, (std::vector<uint32_t>{0, 0xFFFFFFFFu, 255})) << "page 0, any stage, any difficulty";
    EXPECT_EQ(ProtectTextOf(list.rows[0].room), u"Gate keepers");
    EXPECT_EQ(ProtectTextOf(list.rows[0].members), u"Rosa (1/4)");
    EXPECT_EQ(ProtectTextOf(list.rows[0].level), u"Meadow gate");
    EXPECT_FALSE(list.rows[0].key.IsVisible());
    EXPECT_TRUE(list.rows[1].key.IsVisible()) << "the well has a password";
    // The realm offers two rooms, so the third row is hidden, its button included.
    EXPECT_FALSE(list.rows[2].join.IsVisible());
    EXPECT_FALSE(list.rows[2].room.IsVisible());
    EXPECT_EQ(ProtectTextOf(list.pageLine), u"1/1");
    EXPECT_FALSE(CPartnerProtectMng::IsBusy());

    // The join buttons have consecutive ids, one for each row, so the first id belongs to row 0
    // and the id after it to row 1.
    hand_->Click(test_hand::ControlById(list, kPPListFirstJoin));
    const realm::PartnerProtectHeard* info = nullptr;
    // The lambda assigns the pointer anew on each round, so it is fresh when the wait ends. The
    // record and the window are both awaited, since the window needs the realm's answer and opens
    // later than the request is heard.
    ASSERT_TRUE(PollUntil([&] { return (info = Heard(9061)) != nullptr && IsPartnerProtectMemberOpen(); }));
    EXPECT_EQ(info->values, (std::vector<uint32_t>{realm::kRealmProtectOpenRoomId}));
    CPartnerProtectMemberWnd& member = CPartnerProtectMemberWnd::Instance();
    EXPECT_EQ(ProtectTextOf(member.rows[0].name), u"Rosa");
    EXPECT_EQ(ProtectTextOf(member.rows[0].level), u"Lv 12");
    EXPECT_EQ(ProtectTextOf(member.rows[0].rank), u"Rank C") << "rank value 25: text 2";
    EXPECT_EQ(ProtectTextOf(member.info), u"Join this room?");
    EXPECT_TRUE(member.okButton.IsVisible());
    EXPECT_FALSE(member.rows[1].icon.IsVisible());

    hand_->Click(member.okButton);
    const realm::PartnerProtectHeard* join = nullptr;
    // The menu opens on the realm's answer, so waiting for it also ensures that the room state
    // read below has been filled.
    ASSERT_TRUE(PollUntil([&] { return (join = Heard(9063)) != nullptr && IsPartnerProtectMenuOpen(); }));
    EXPECT_EQ(join->values, (std::vector<uint32_t>{realm::kRealmProtectOpenRoomId}));
    EXPECT_EQ(join->texts, (std::vector<std::string>{""})) << "no password: one zero byte";
    EXPECT_FALSE(IsPartnerProtectListOpen()) << "entering the room closes the list";
    // The close reaches the realm as a record of its own after the window has gone, hence a second
    // wait.
    ASSERT_TRUE(PollUntil([&] { return Heard(9053) != nullptr; })) << "and the list's close is told";
    EXPECT_TRUE(CPartnerProtectMng::IsInRoom());
    EXPECT_EQ(CPartnerProtectMng::Rooms().current.name, u"Gate keepers");
    EXPECT_FALSE(CPartnerProtectMng::IsRoomMaster());

    CPartnerProtectMenuWnd& menu = CPartnerProtectMenuWnd::Instance();
    // The second index is the member's row: Rosa, who was there already, comes first and the
    // joining player second. The third row is hidden because the room has two members.
    EXPECT_EQ(ProtectTextOf(menu.memberCells[0][0]), u"Rosa");
    EXPECT_EQ(ProtectTextOf(menu.memberCells[0][1]), u"Rowan");
    EXPECT_FALSE(menu.memberCells[0][2].IsVisible());
    ConfirmReady();
    const realm::PartnerProtectHeard* ready = nullptr;
    // One ready request makes the realm play the whole stage. The wait therefore ends with the
    // result window, and the checks below see the state after the last wave.
    ASSERT_TRUE(PollUntil([&] { return (ready = Heard(9076)) != nullptr && IsPartnerProtectResultOpen(); }));
    EXPECT_EQ(ready->values, (std::vector<uint32_t>{1}));
    EXPECT_EQ(CPartnerProtectMng::Rooms().stagePhase, 2);
    EXPECT_EQ(CPartnerProtectMng::Rooms().currentWave, 2);
    EXPECT_TRUE(IsPartnerProtectRespawnOpen()) << "the realm made the partner wait between the waves";
    // The first wave's banner showed at the top of the screen; the end closed it.
    EXPECT_EQ(CSimpleImageWindow::Instance().path, u"pp_wave.bmp");
    // The window is closed by now, but its object keeps the values of the last picture shown, so
    // the banner can still be checked.
    EXPECT_EQ(CSimpleImageWindow::Instance().displayMs, 4000u);
    EXPECT_EQ(CSimpleImageWindow::Instance().placement, kSimpleImageTop);
    EXPECT_FALSE(IsSimpleImageOpen());

    CPartnerProtectResultWnd& result = CPartnerProtectResultWnd::Instance();
    EXPECT_EQ(result.picture.imageId, 3519) << "cleared";
    EXPECT_EQ(ProtectTextOf(result.rewards[0]), u"Cleared with rank A");
    EXPECT_EQ(ProtectTextOf(result.rewards[1]), u"150 points");
    EXPECT_EQ(ProtectTextOf(result.rewards[2]), u"Item5001 x 2");
    EXPECT_FALSE(result.rewards[3].IsVisible());
    EXPECT_EQ(ProtectTextOf(result.firstNumber), u"2");
    EXPECT_EQ(ProtectTextOf(result.secondNumber), u"42");
    hand_->Click(result.okButton);
    // The realm counts the closes it is told of; exactly one shows that a single click on OK does
    // not report twice.
    ASSERT_TRUE(PollUntil([&] { return connection_.Peer().Protect().ResultCloses() == 1; }));
    EXPECT_FALSE(IsPartnerProtectResultOpen());

    // The partner fell before the wait: once it is over the respawn window's
    // OK asks for it (9085), and the window closes when the partner lives.
    CPartnerProtectRespawnWnd& respawn = CPartnerProtectRespawnWnd::Instance();
    // The button's state is worked out in Update from the clock, so the window is updated before
    // each look at it.
    respawn.Update();
    EXPECT_FALSE(respawn.okButton.IsEnabled()) << "three seconds to wait";
    // The click on the disabled button is deliberate: it must send nothing.
    hand_->Click(respawn.okButton);
    EXPECT_EQ(Heard(9085), nullptr) << "nothing asked before the wait is over";
    // The clock goes from 1000 to 1003, the exact end of the three seconds, so the button has to
    // be enabled at the limit itself and not one second later.
    clock.AdvanceSeconds(3);
    respawn.Update();
    EXPECT_TRUE(respawn.okButton.IsEnabled());
    EXPECT_EQ(respawn.Line(), u"Your partner can come back.") << "the wait is over";
    hand_->Click(respawn.okButton);
    // Update is called on every round because the window can close only after the realm's answer
    // has brought the partner back, and that arrives some rounds after the request.
    ASSERT_TRUE(PollUntil([&] {
        respawn.Update();
        return Heard(9085) != nullptr && !IsPartnerProtectRespawnOpen();
    }));

    // Leaving from the menu: the realm's answer ends the room and closes the menu.
    hand_->Click(test_hand::ControlById(menu, kPPMenuExit));
    // Leaving is asked about first; the realm hears of it only after this OK.
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    ASSERT_TRUE(PollUntil([] { return !CPartnerProtectMng::IsInRoom(); }));
    EXPECT_FALSE(IsPartnerProtectMenuOpen());
}

// A long comment keeps to its column on one line; the tooltip has it whole.
TEST_F(PartnerProtectRoadTest, ALongCommentIsCutToItsColumn) {
    const vanta_test::ScopedHeadlessFontSlots fonts;
    // Local objects are destroyed in reverse order. Declared after the fonts, this one closes the
    // list while they still exist, even when an ASSERT ends the test early.
    struct CloseList {
        ~CloseList() { ClosePartnerProtectList(); }  // before the fonts go
    } closeList;
    CPartnerProtectListWnd& list = OpenList();
    const std::u16string comment = u"Bring snacks, a spare shield and the good lantern, we start at nine sharp";
    // The long comment is put straight into the stored page and the list is refreshed from it, so
    // no record has to carry it.
    CPartnerProtectMng::Rooms().page[0].comment = comment;
    list.Refresh();
    const vanta::CStatic& cell = list.rows[0].comment;
    const std::u16string shown = ProtectTextOf(cell);
    ASSERT_FALSE(shown.empty());
    // The checks belong together: the text is not empty, is shorter than the comment, is an exact
    // beginning of it with no dots added, and fits the column.
    EXPECT_LT(shown.size(), comment.size());
    EXPECT_EQ(comment.compare(0, shown.size(), shown), 0) << "its beginning";
    // The margin is taken off twice, once for each side of the cell.
    EXPECT_LE(vanta::GetTexFont(1)->GetTextExtent(shown.c_str()).cx, cell.rect.Width() - 2 * cell.marginX);
}

TEST_F(PartnerProtectRoadTest, ALockedRoomTakesItsPasswordWhichIsNotKept) {
    CPartnerProtectListWnd& list = OpenList();
    hand_->Click(test_hand::ControlById(list, kPPListFirstJoin + 1));
    // No wait is needed: the prompt is opened by the click itself, without asking the realm.
    ASSERT_TRUE(IsPartnerProtectPasswordOpen());
    CPartnerProtectPwdInputWnd& prompt = CPartnerProtectPwdInputWnd::Instance();
    prompt.passwordEdit.SetText(u"cat");
    hand_->Click(test_hand::ControlById(prompt, kIdOk));
    // The prompt closes on OK and does not wait for the answer, so the second try below has to
    // open it again.
    EXPECT_FALSE(IsPartnerProtectPasswordOpen());
    const realm::PartnerProtectHeard* wrong = nullptr;
    // Hearing the request is not enough, as the refusal may still be on its way. The manager stops
    // being busy when the answer has come, and only then does the check for not being in a room
    // mean anything.
    ASSERT_TRUE(PollUntil([&] { return (wrong = Heard(9063)) != nullptr && !CPartnerProtectMng::IsBusy(); }));
    EXPECT_EQ(wrong->texts, (std::vector<std::string>{"cat"}));
    EXPECT_FALSE(CPartnerProtectMng::IsInRoom()) << "a refused join enters nothing";
    EXPECT_TRUE(IsPartnerProtectListOpen());

    hand_->Click(test_hand::ControlById(list, kPPListFirstJoin + 1));
    CPartnerProtectPwdInputWnd::Instance().passwordEdit.SetText(u"fox");
    hand_->Click(test_hand::ControlById(CPartnerProtectPwdInputWnd::Instance(), kIdOk));
    const realm::PartnerProtectHeard* right = nullptr;
    // The refused request is still in the peer's list at place 0, so the second one is asked for
    // with place 1.
    ASSERT_TRUE(PollUntil([&] { return (right = Heard(9063, 1)) != nullptr && CPartnerProtectMng::IsInRoom(); }));
    EXPECT_EQ(right->values, (std::vector<uint32_t>{realm::kRealmProtectLockedRoomId}));
    EXPECT_EQ(right->texts, (std::vector<std::string>{"fox"}));
    const PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    EXPECT_EQ(rooms.current.name, u"Quiet well");
    EXPECT_EQ(rooms.current.passwordFlag, 1) << "the room keeps only that it has a password";
    // The password could linger in any of the three room records, so each of their texts is
    // searched: the room entered, the one being joined and the one viewed.
    for (const RoomRecord* room : {&rooms.current, &rooms.pending, &rooms.viewed}) {
        for (const std::u16string* text : {&room->name, &room->masterName, &room->comment}) {
            EXPECT_EQ(text->find(u"fox"), std::u16string::npos);
        }
    }
}

TEST_F(PartnerProtectRoadTest, OpeningARoomSendsTheFormAndMakesThePlayerItsMaster) {
    CPartnerProtectListWnd& list = OpenList();
    hand_->Click(test_hand::ControlById(list, kPPListCreate));
    // The form opens only after the realm has been told, so the request and the window are awaited
    // together.
    ASSERT_TRUE(PollUntil([&] { return Heard(9054) != nullptr && IsPartnerProtectSetOpen(); }));
    CPartnerProtectSetWnd& form = CPartnerProtectSetWnd::Instance();
    EXPECT_TRUE(form.nameEdit.HasHint());
    // An untouched name field returns its suggestion as its text. The test leaves it alone and
    // later expects the realm to receive that same text as the room's name.
    const std::u16string hint = form.nameEdit.GetText();
    EXPECT_FALSE(hint.empty());
    EXPECT_EQ(form.ShownMemberNumber(), 4) << "ten asked for, the stage takes four";
    form.commentEdit.SetText(u"Bring snacks");
    hand_->Click(test_hand::ControlById(form, kIdOk));
    const realm::PartnerProtectHeard* create = nullptr;
    ASSERT_TRUE(PollUntil([&] { return (create = Heard(9057)) != nullptr && IsPartnerProtectMenuOpen(); }));
    ASSERT_EQ(create->texts.size(), 3u);
    // The characters are narrowed one by one, which is correct only while the suggestion is plain
    // ASCII.
    EXPECT_EQ(create->texts[0], std::string(hint.begin(), hint.end())) << "the untouched suggestion is the name";
    EXPECT_EQ(create->texts[1], "Bring snacks");
    // An empty password is still sent as a text, so the record has three texts whether or not the
    // room is locked.
    EXPECT_EQ(create->texts[2], "");
    EXPECT_EQ(create->values, (std::vector<uint32_t>{1, 4})) << "stage entry 1 (meadow, easy), four members";
    EXPECT_TRUE(CPartnerProtectMng::IsRoomMaster());
    // The chain runs from the menu to the list to the form: entering the room closes the list, and
    // the list closes the form that was opened from it.
    EXPECT_FALSE(IsPartnerProtectSetOpen()) << "the list's closing closed the form";
    ASSERT_TRUE(PollUntil([&] { return Heard(9056) != nullptr; })) << "and the form's close is told";
    EXPECT_TRUE(CPartnerProtectMenuWnd::Instance().editButton.IsVisible()) << "the master may change the room";
}

// A right click on a member's name in the menu offers what the player may do
// with that member; the menu opens where the pointer is, and an empty row
// offers nothing.
TEST_F(PartnerProtectRoadTest, AMemberNameTakesTheMenusRightClick) {
    CPartnerProtectListWnd& list = OpenList();
    hand_->Click(test_hand::ControlById(list, kPPListCreate));
    ASSERT_TRUE(PollUntil([&] { return IsPartnerProtectSetOpen(); }));
    hand_->Click(test_hand::ControlById(CPartnerProtectSetWnd::Instance(), kIdOk));
    // The name rows need the member list, which may be filled after the menu has opened; the test
    // waits until the player, character 1, is in it.
    ASSERT_TRUE(PollUntil([] { return IsPartnerProtectMenuOpen() && CPPMemberMng::GetInstance().FindMember(1); }));
    hand_->Click(test_hand::NewestMsgBoxButton(true));  // the entry notice
    CPartnerProtectMenuWnd& menu = CPartnerProtectMenuWnd::Instance();
    // The cells are read below, so the layout is brought up to date first.
    menu.UpdateLayout();
    // In a window at the corner, window and desktop coordinates would be equal, and a popup placed
    // with the wrong ones would still pass.
    ASSERT_NE(menu.rect.left, 0) << "the menu stands away from the desktop's corner";
    ASSERT_TRUE(menu.memberCells[0][0].IsVisible());
    ASSERT_FALSE(menu.memberCells[0][1].IsVisible());

    // A hidden cell keeps its place, so there is a spot to click where the second member would be.
    const vanta::Rect& empty = menu.memberCells[0][1].rect;
    hand_->RightClick(test_hand::At(menu, vanta::Rect{empty.left, empty.top, empty.right, empty.bottom}));
    EXPECT_FALSE(IsPopupMenuOpen()) << "no member in the second row";

    const vanta::Rect& own = menu.memberCells[0][0].rect;
    // This is the middle of the cell counted from the window's corner. The popup's place is in
    // desktop coordinates, so the window's corner is added before the two are compared.
    const platform::Point at{(own.left + own.right) / 2, (own.top + own.bottom) / 2};
    hand_->RightClick(test_hand::At(menu, at));
    ASSERT_TRUE(IsPopupMenuOpen()) << "the master's own row offers to break up or leave";
    EXPECT_EQ(GetCurrentPopupMenu()->items[0].colourIndex, kMenuItemColour) << "the menus' brown, readable on the grey";
    const vanta::Rect shown = GetCurrentPopupMenu()->GetAbsRect();
    const vanta::Rect window = menu.GetAbsRect();
    // The popup need not stand exactly on the pointer; up to 16 px either way is accepted.
    EXPECT_LE(std::abs(shown.left - (window.left + at.x)), 16) << "the popup opens at the pointer";
    EXPECT_LE(std::abs(shown.top - (window.top + at.y)), 16);
    hand_->Click(test_hand::PopupMenuRow(0));
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u) << "breaking up is asked first";
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    // The realm hears of the breaking up only after the question's OK, so the record proves the
    // whole way from the right click on.
    ASSERT_TRUE(PollUntil([&] { return Heard(9067) != nullptr; }));
}

// The wheel reaches the menu through whichever of its controls holds the
// focus: it turns the skill list with the pointer over the window, and only
// then.
TEST_F(PartnerProtectRoadTest, TheWheelTurnsTheSkillListOnlyOverTheMenu) {
    std::string skills;
    // Sixteen skills, numbered 5700 to 5715, are more than the tab shows at once; without a
    // surplus the bar would have nowhere to go and the wheel could not be seen to work.
    for (int32_t i = 0; i < 16; ++i) skills += "-1," + std::to_string(5700 + i) + ",1,10,0,0,0\r\n";
    ASSERT_TRUE(CPartnerProtectSkillContainer::Instance().Load(skills.data(), skills.size()));
    CPartnerProtectListWnd& list = OpenList();
    hand_->Click(test_hand::ControlById(list, kPPListCreate));
    ASSERT_TRUE(PollUntil([&] { return IsPartnerProtectSetOpen(); }));
    hand_->Click(test_hand::ControlById(CPartnerProtectSetWnd::Instance(), kIdOk));
    ASSERT_TRUE(PollUntil([] { return IsPartnerProtectMenuOpen() && CPPMemberMng::GetInstance().FindMember(1); }));
    hand_->Click(test_hand::NewestMsgBoxButton(true));  // the entry notice
    CPartnerProtectMenuWnd& menu = CPartnerProtectMenuWnd::Instance();
    // The click shows the skill list and also leaves the focus on the tab, so the wheel has to
    // find its way from there to the list.
    hand_->Click(test_hand::TabOf(menu.tabs, 1));
    ASSERT_EQ(menu.tabs.GetCurSel(), 1);
    ASSERT_TRUE(menu.skillRows[0].name.IsVisible());
    ASSERT_EQ(menu.skillBar.position, 0);

    const vanta::Rect abs = menu.GetAbsRect();
    // The point lies 40 px outside the window, on the left when there is room and otherwise on the
    // right. With the left edge at 61 it is 21, still on the desktop.
    const int32_t beside = abs.left > 60 ? abs.left - 40 : abs.right + 40;
    // The focus is still inside the menu, so only the pointer's place can keep the list from
    // turning.
    hand_->Wheel(test_hand::At(beside, (abs.top + abs.bottom) / 2), -1);
    EXPECT_EQ(menu.skillBar.position, 0) << "the pointer beside the window";
    // A step of -1 moves the list one row down, and the step of 1 after it brings the list back to
    // the top.
    hand_->Wheel(menu.skillRows[0].name, -1);
    EXPECT_EQ(menu.skillBar.position, 1) << "a tab holds the focus";
    hand_->Wheel(menu.skillRows[0].name, 1);
    EXPECT_EQ(menu.skillBar.position, 0);
}

}  // namespace
