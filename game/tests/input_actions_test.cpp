// The input task end to end: clicks and keys injected into the headless
// main window, the frame's input snapshot, the input task's frame, and the
// game messages the local realm's game peer reads.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <string>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "app/desktop/desktop.h"
#include "app/desktop/desktop_input.h"
#include "services/input_snapshot.h"
#include "app/main_wnd_proc.h"
#include "services/shell_state.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/tests/test_world.h"
#include "chara/window_preview_view.h"
#include "effect/skill_records.h"
#include "field/camera.h"
#include "engine3d/math3d.h"
#include "field/ground_attribute.h"
#include "field/field_map.h"
#include "field/map_object.h"
#include "field/mouse_cursor.h"
#include "game/furniture_placement.h"
#include "game/game_input_task.h"
#include "game/ground_items.h"
#include "game/player_actions.h"
#include "game/save_point_prompt.h"
#include "services/desktop_view.h"
#include "game/targeted_actions.h"
#include "game/right_menu_commands.h"
#include "game/right_menus.h"
#include "game/input_draw.h"
#include "game/context_menu_target.h"
#include "data/castle_tables.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/quit_window.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/answer_sender.h"
#include "ui/toolkit/ctrl_base.h"
#include "game/own_castle.h"
#include "game/efi_sprites.h"
#include "app/scene_tasks.h"
#include "data/partner_tables.h"
#include "game/tests/game_fixture.h"
#include "game/item_manager.h"
#include "game/item_kinds.h"
#include "game/mannequin_store.h"
#include "game/member_manager.h"
#include "data/guide_farm_tables.h"
#include "data/monster_npc_tables.h"
#include "field/castle_lists.h"
#include "field/camera_work.h"
#include "ui/toolkit/ctrl_window.h"
#include "game/partner_protect.h"
#include "windows/minigame/another_book.h"
#include "windows/minigame/another_book_actions.h"
#include "windows/minigame/another_world.h"
#include "windows/guide/world_map.h"
#include "data/world_map_tables.h"
#include "data/another_tables.h"
#include "services/window_registry.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/request_boxes.h"
#include "game/skill_use.h"
#include "game/slash_commands.h"
#include "nmw/core.h"
#include "nmw/tcp.h"
#include "platform/os/clock.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "session/game_send.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/toolkit/ctrl_edit.h"
#include "session/game_session.h"
#include "session/tests/game_peer_connection.h"
#include "tools/effect_samples.h"
#include "tools/realm/field_combat.h"
#include "tools/realm/item_session.h"

namespace input_actions_tests {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

using namespace platform;

// The NPC is one the local realm has no talk for (its talking NPC 10000001
// and its merchant 10000002 would start an event that holds the field's input
// until it ends).
constexpr int32_t kMe = 42, kOther = 43, kMonster = 10001, kNpc = 10000009, kGolem = 40001;
constexpr float kFrame = 1.0f / 30.0f;


class InputActionsTest : public ::testing::Test {
protected:
    InputActionsTest()
        : backend_(new HeadlessWindowBackend()), windows_(std::unique_ptr<WindowBackend>(backend_)), scoped_(windows_),
          scopedClock_(clock_) {
        clock_.SetSeconds(100.0);
    }

    void SetUp() override {
        WindowClass wc;
        wc.name = kClassName;
        wc.style = CS_DBLCLKS;
        wc.proc = MainWndProc;
        windows_.RegisterClass(wc);
        window_ = windows_.CreateWindowEx(0, kClassName, kCaption, kMainWindowStyle, {100, 100, 900, 700});
        windows_.SetForegroundWindow(window_);
        GetShellState().mainWindow = window_;
        vanta::SetMainWindow(window_.id);
        Rect client;
        windows_.GetClientRect(window_, client);
        GetDesktop().SetCreated(true);
        GetDesktop().SetRect(client);
        GetDesktop().TakeFocus();
        ResetInputState();

        connection_.Open();
        if (HasFatalFailure()) return;

        CGroundAttribute::SetGridSize(20, 20);
        ASSERT_TRUE(CCharaMngForCli::Create());
        m_ = CCharaMngForCli::Get();
        ASSERT_TRUE(m_->CreateMyPlayer(kMe, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
        me_ = m_->GetMyPlayerChara();
        me_->SetLive(true);
        Place(*me_, 5, 5);
        Place(*Live(m_->GetOrCreateMonster(m_->Map(CCharacterManager::kMonsters), kMonster), kMonster), 6, 5);
        Place(*Live(m_->GetOrCreateNpc(m_->Map(CCharacterManager::kNpcs), kNpc), kNpc), 5, 7);
        Place(*Live(m_->GetOrCreatePlayer(m_->Map(CCharacterManager::kPlayers), kOther), kOther), 4, 5);
        CGolem* golem = Live(m_->GetOrCreateGolem(m_->Map(CCharacterManager::kGolems), kGolem), kGolem);
        golem->SetGolemKind(0);  // a golem keeping a shop
        Place(*golem, 3, 3);
        m_->GetOrCreatePlayer(m_->Map(CCharacterManager::kPlayers), kOther)->SetName(u"Tamsin");

        CharaCellWalkableTest() = [](int32_t x, int32_t y) { return GetCharaWorld().IsCellWalkable(x, y, false); };
        SetInputPicker([this](int32_t, int32_t) {
            // The picker's hover list: the character under the cursor.
            m_->ClearHoverPick();
            if (CCharacter* c = pick_.hoverId > 0 ? m_->FindChara(pick_.hoverId) : nullptr) m_->AddToHoverPick(c);
            return pick_;
        });
        backend_->InjectMouse(window_, WM_MOUSEMOVE, kMouse, 0);
        GameInputInit(nullptr);
    }

    void TearDown() override {
        CloseAllMsgBoxes();
        GameInputKill(nullptr);
        SetInputPicker(nullptr);
        CharaCellWalkableTest() = nullptr;
        CCharaMngForCli::Destroy();
        CGroundAttribute::SetGridSize(0, 0);
        connection_.Close();
        GetDesktop().SetCreated(false);
        GetShellState().mainWindow = {};
        vanta::SetMainWindow(0);
        GetMainCamera().SetMode(0);
        SetSkillEffectRecords({});
    }

    template <typename T>
    static T* Live(T* c, int32_t id) {
        c->SetLive(true);
        c->SetObjectId(static_cast<uint32_t>(id));
        return c;
    }
    // A garden chair on cell (3, 8), taken up through the right-click menu's
    // move command in the garden's setting mode.
    void TakeUpGardenChair(int32_t id) {
        auto chair = std::make_unique<CFurniture>();
        chair->SetLive(true);
        chair->SetObjectId(id);
        m_->Map(CCharacterManager::kFurniture)[id] = std::move(chair);
        Place(*static_cast<CClientBaseChara*>(m_->FindFurniture(id)), 3, 8);
        world_.mapKind = 9;
        SetGardenSettingMode(true);
        GetRightMenuState().menuKind = 0;
        GetRightMenuState().targetId = id;
        GameInputMessage(nullptr, WM_COMMAND, 147, kPopupMenuChannel);
    }
    CFurniture* AddFurniture(int32_t id, const CFurniture::Values& values, int32_t x, int32_t y) {
        auto piece = std::make_unique<CFurniture>();
        piece->SetLive(true);
        piece->SetObjectId(id);
        piece->GetValues() = values;
        CFurniture* raw = piece.get();
        m_->Map(CCharacterManager::kFurniture)[id] = std::move(piece);
        Place(*raw, x, y);
        return raw;
    }
    static void LoadItemRow(int32_t id, const char* kindName) { game_test::LoadItems({{id, kindName, {}}}); }
    static size_t ChatLineCount() { return GetChatLogLines().size(); }
    static std::u16string LastChatText() {
        const LogLineList& lines = GetChatLogLines();
        return lines.empty() ? std::u16string() : std::u16string(lines.back()->text);
    }
    int32_t Command(int32_t command, int32_t target) {
        GetRightMenuState().menuKind = 0;
        GetRightMenuState().targetId = target;
        return GameInputMessage(nullptr, WM_COMMAND, command, kPopupMenuChannel);
    }
    void Place(CClientBaseChara& c, int32_t x, int32_t y) {
        c.SetPosition(world_.CellToWorld(x, y));
        c.SetCellPos(x, y);
    }
    // The realm's monster of 50 hit points on (6, 5) in place of the test's
    // own, shown to the client through the peer; the realm fights it with the
    // own player.
    void ShowRealmMonster() {
        realm::GamePeer& peer = connection_.Peer();
        peer.Combat().SetOwnId(kMe);
        m_->DeleteMonsterData(kMonster);
        ASSERT_TRUE(PollUntil([&] { return peer.HasClient(); }));
        ASSERT_TRUE(peer.Send(realm::GameRecordWriter(4640).U32(kMonster).U32(40001).U8(6).U8(5).U16(200).U8(0)
                                  .U64(50).U64(50).Record()));
        ASSERT_TRUE(PollUntil([&] { return RealmMonster() != nullptr && RealmMonster()->GetMaxHitPoints() == 50; }))
            << "the peer's monster is shown with its hit points";
    }
    CClientBaseChara* RealmMonster() const { return dynamic_cast<CClientBaseChara*>(m_->FindChara(kMonster)); }


    // One frame: the window messages, the snapshot, the input task, the own
    // player's frame.
    void Frame() {
        Message msg;
        while (windows_.PeekMessage(msg, {}, 0, 0, PM_REMOVE)) {
            windows_.TranslateMessage(msg);
            windows_.DispatchMessage(msg);
        }
        UpdateKeyStates();
        UpdateMouseState();
        // The character task (the manager's frame, the own player's with it)
        // runs before the scene's input task, as in the client's task tree.
        if (managerFrames_) m_->ControlMyPlayer(kFrame);
        GameInputExec(nullptr, kFrame);
        clock_.AdvanceSeconds(kFrame);
        if (!managerFrames_) me_->FrameUpdate(kFrame);
        UiInputConsumed = 0;  // as the end of the frame tick
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Judged single items in the bag (place 2), by serial and item id.
    static void PutBagItems(std::initializer_list<std::pair<uint32_t, int32_t>> items) {
        for (const auto& [serial, itemId] : items) {
            ItemRecord r{};
            r.Serial = serial;
            r.ItemId = static_cast<uint32_t>(itemId);
            r.Place = 2;
            r.Count = 1;
            r.ItemFlags = 1;
            ASSERT_NE(CItemManager::Instance().PutItemRecord(r), 0u);
        }
    }
    void Click(uint32_t down, uint32_t up, uint32_t button) {
        backend_->InjectMouse(window_, WM_MOUSEMOVE, kMouse, 0);
        backend_->InjectMouse(window_, down, kMouse, button);
        Frame();
        backend_->InjectMouse(window_, up, kMouse, 0);
        Frame();
    }
    void LeftClick() { Click(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON); }
    void Key(uint32_t vk, bool down) { backend_->InjectKey(window_, vk, down); }

    // Every record the peer read since the last call, up to a barrier sent now.
    std::vector<std::vector<uint8_t>> Sent() {
        SendActionEnd();
        std::vector<std::vector<uint8_t>> out;
        PollUntil([&] {
            out.clear();
            const auto& records = connection_.Peer().Log().records;
            for (size_t i = seen_; i < records.size(); ++i)
                if (records[i].size() >= 2) out.push_back(records[i]);
            return !out.empty() && Be16(out.back(), 0) == 4050;
        });
        seen_ = connection_.Peer().Log().records.size();
        if (!out.empty()) out.pop_back();
        return out;
    }
    void ClearSent() { Sent(); }
    static std::vector<uint16_t> Ids(const std::vector<std::vector<uint8_t>>& records) {
        std::vector<uint16_t> ids;
        for (const auto& r : records) ids.push_back(Be16(r, 0));
        return ids;
    }
    static const std::vector<uint8_t>* Find(const std::vector<std::vector<uint8_t>>& records, uint16_t id) {
        for (const auto& r : records)
            if (Be16(r, 0) == id) return &r;
        return nullptr;
    }
    InputPick GroundPick(int32_t x, int32_t y) {
        InputPick p;
        p.overField = true;
        p.cell = RouteCell{x, y};
        p.point = world_.CellToWorld(x, y);
        return p;
    }
    InputPick CharaPick(int32_t id) {
        InputPick p = GroundPick(0, 0);
        p.hoverId = id;
        return p;
    }

    static constexpr Point kMouse{400, 300};
    HeadlessWindowBackend* backend_;
    WindowSystem windows_;
    ScopedWindowSystem scoped_;
    ManualClock clock_;
    ScopedClock scopedClock_;
    WindowHandle window_;
    TestWorld world_{20, 20};
    game_peer_test::GamePeerConnection connection_;
    CCharaMngForCli* m_ = nullptr;
    CMyPlayerChara* me_ = nullptr;
    InputPick pick_;
    size_t seen_ = 0;
    bool managerFrames_ = false;
};

TEST_F(InputActionsTest, AClickOnTheGroundWalksTheOwnPlayerThere) {
    pick_ = GroundPick(9, 5);
    LeftClick();
    EXPECT_EQ(me_->GetMoveMode() != CClientBaseChara::kStanding, true);
    const Vector3 goal = world_.CellToWorld(9, 5);
    EXPECT_FLOAT_EQ(me_->GetMoveTarget().x, goal.x);
    EXPECT_FLOAT_EQ(me_->GetMoveTarget().z, goal.z);
    EXPECT_TRUE(GetPlayerActionState().destinationShown);
    EXPECT_EQ(GetGameInputState().leftHeldMove, 0) << "released without a reserved action";
    Frames(90);
    EXPECT_EQ(me_->GetCellX(), 9);
    EXPECT_EQ(me_->GetCellY(), 5);
    const auto sent = Sent();
    ASSERT_NE(Find(sent, 4600), nullptr) << "the walk reports its cells";
    EXPECT_EQ(Find(sent, 3999), nullptr);
}

// A press and its release that reach the window before one frame (a tap, a
// fast click) still walk, and the release ends the held move.
TEST_F(InputActionsTest, AClickWhosePressAndReleaseArriveInOneFrameWalks) {
    pick_ = GroundPick(9, 5);
    backend_->InjectMouse(window_, WM_LBUTTONDOWN, kMouse, MK_LBUTTON);
    backend_->InjectMouse(window_, WM_LBUTTONUP, kMouse, 0);
    Frame();
    EXPECT_NE(me_->GetMoveMode(), CClientBaseChara::kStanding);
    const Vector3 goal = world_.CellToWorld(9, 5);
    EXPECT_FLOAT_EQ(me_->GetMoveTarget().x, goal.x);
    EXPECT_FLOAT_EQ(me_->GetMoveTarget().z, goal.z);
    Frame();
    EXPECT_EQ(GetGameInputState().leftHeldMove, 0) << "the release came with the next frame";
    Frames(90);
    EXPECT_EQ(me_->GetCellX(), 9);
    EXPECT_EQ(me_->GetCellY(), 5);
}

// A click on a window stays with the window: the party box's OK pressed and
// let go 120 ms later answers the box, and neither that click nor an instant
// one on a plain window walks the player on the ground beneath.
TEST_F(InputActionsTest, AClickOnAWindowNeverReachesTheFieldBeneath) {
    // The toolkit places its windows on the screen through the main window.
    struct ToolkitMainWindow {
        explicit ToolkitMainWindow(WindowHandle w) { vanta::SetMainWindow(w.id); }
        ~ToolkitMainWindow() { vanta::SetMainWindow(0); }
    } toolkitMainWindow(window_);
    // The boxes' answers, as the shell's sender would send them.
    struct AnswerRecorder : AnswerSender {
        std::vector<AnswerMessage> sent;
        int32_t Send(const AnswerMessage& message) override {
            sent.push_back(message);
            return 0;
        }
        ~AnswerRecorder() override { SetAnswerSender(nullptr); }
    } answers;
    SetAnswerSender(&answers);
    pick_ = GroundPick(9, 5);  // what the picker would find under any point
    CPartyMsgBox* box = ShowPartyMsgBox(77, u"Party", u"Join the party?");
    ASSERT_NE(box, nullptr);
    const vanta::Rect ok = box->okButton.GetAbsRect();
    const Point onOk{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2};
    backend_->InjectMouse(window_, WM_MOUSEMOVE, onOk, 0);
    Frame();
    backend_->InjectMouse(window_, WM_LBUTTONDOWN, onOk, MK_LBUTTON);
    Frames(4);  // 133 ms at 30 frames a second
    backend_->InjectMouse(window_, WM_LBUTTONUP, onOk, 0);
    Frames(3);
    EXPECT_EQ(FindMsgBox(kPartyMsgBoxKind, 77), nullptr) << "the box took the click";
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding);
    ASSERT_FALSE(answers.sent.empty());
    EXPECT_EQ(answers.sent[0].id, 6603) << "the invitation is accepted";
    EXPECT_EQ(answers.sent[0].values, std::vector<uint32_t>{77u});
    EXPECT_EQ(Find(Sent(), 4600), nullptr);

    vanta::CCtrlWindow window;
    ASSERT_TRUE(window.Create(0, vanta::kKindWindow, u"bag", vanta::kStyleVisible,
                              vanta::Rect{kMouse.x - 60, kMouse.y - 60, kMouse.x + 60, kMouse.y + 60}, &GetDesktop(),
                              903));
    backend_->InjectMouse(window_, WM_MOUSEMOVE, kMouse, 0);
    backend_->InjectMouse(window_, WM_LBUTTONDOWN, kMouse, MK_LBUTTON);
    backend_->InjectMouse(window_, WM_LBUTTONUP, kMouse, 0);
    Frames(3);
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding);
    EXPECT_EQ(Find(Sent(), 4600), nullptr);
    window.Destroy();
    GetDesktop().TakeFocus();
    // The same click beside it walks.
    LeftClick();
    EXPECT_NE(me_->GetMoveMode(), CClientBaseChara::kStanding);
}

// One click on each kind of target, and what goes out.
TEST_F(InputActionsTest, ClicksOnTargetsSendTheirRequests) {
    GroundItem item;
    item.id = 777;
    item.itemId = 5000;
    item.cellX = 6;
    item.cellZ = 6;
    struct Case {
        const char* name;
        InputPick pick;
        std::vector<uint16_t> expected;  // in order, 4600 reports aside
        uint32_t field;                  // the first u32 of the request
    };
    InputPick itemPick = GroundPick(6, 6);
    itemPick.groundItem = &item;
    const Case cases[] = {
        {"monster next to the player", CharaPick(kMonster), {3999, 4005}, kMonster},
        {"NPC within three cells", CharaPick(kNpc), {4005, 1510}, kNpc},
        {"ground item within three cells", itemPick, {2020}, 777},
        {"golem within three cells", CharaPick(kGolem), {6140}, kGolem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAwaitingAttackResult(0);
        GetGameSession().npcAccess = 0;
        ClearSent();
        pick_ = c.pick;
        LeftClick();
        const auto sent = Sent();
        std::vector<uint16_t> ids;
        for (uint16_t id : Ids(sent))
            if (id != 4600) ids.push_back(id);
        EXPECT_EQ(ids, c.expected);
        const auto* request = Find(sent, c.expected.front() == 4005 ? c.expected.back() : c.expected.front());
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(Be32(*request, 2), c.field);
        EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding) << "in range: no walk";
    }
    // A golem that keeps no shop (kind 2 and above) is not visited.
    static_cast<CGolem*>(m_->FindGolem(kGolem))->SetGolemKind(2);
    ClearSent();
    pick_ = CharaPick(kGolem);
    LeftClick();
    EXPECT_EQ(Find(Sent(), 6140), nullptr);
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding);
}

// While the screen fades (a map change, an event's fade) a click marks
// nothing; once the fade is over the same mark goes through.
TEST_F(InputActionsTest, NothingIsMarkedWhileTheScreenFades) {
    CFurniture::Values values;
    AddFurniture(95002, values, 5, 6);
    SetMarkedTarget(-1);
    CDesktop& desktop = GetDesktop();
    desktop.StartFade(1, 0.5f, 0, 0);
    ASSERT_NE(GetScreenFadeMode(), 0);
    SetMarkedTarget(95002);
    EXPECT_EQ(GetMarkedTargetId(), -1);
    desktop.AdvanceFade(1.0f);  // past its end
    desktop.AdvanceFade(0.0f);  // noticed at the next frame
    ASSERT_EQ(GetScreenFadeMode(), 0);
    SetMarkedTarget(95002);
    EXPECT_EQ(GetMarkedTargetId(), 95002);
}

// The farm plots and the placed furniture go through the click like any
// character under the cursor: a plot next to the player opens its crop
// window at once, a far one is walked to and opened on arrival; a plain
// piece of furniture leaves the left click to its right-click menu.
TEST_F(InputActionsTest, AClickOnAFarmPlotOpensItsCropWindowAndFurnitureTakesNoLeftClick) {
    std::vector<int32_t> opened;
    GetMenuCommandHooks().openCropWindow = [&](int32_t index) { opened.push_back(index); };
    managerFrames_ = true;
    CFurniture::Values values;
    AddFurniture(95002, values, 5, 6);   // plot 2, next to the player
    AddFurniture(95004, values, 12, 5);  // plot 4, seven cells away
    AddFurniture(60001, values, 4, 6);   // a chair
    pick_ = CharaPick(95002);
    LeftClick();
    EXPECT_EQ(opened, std::vector<int32_t>{2});
    EXPECT_EQ(GetMarkedTargetId(), 95002);

    ClearSent();
    pick_ = CharaPick(60001);
    LeftClick();
    EXPECT_EQ(opened.size(), 1u);
    for (const auto& record : Sent()) {
        if (record.size() >= 6) {
            EXPECT_NE(Be32(record, 2), 60001u) << "no request about the chair: " << Be16(record, 0);
        }
    }

    pick_ = CharaPick(95004);
    LeftClick();
    pick_ = GroundPick(-1, -1);
    pick_.overField = false;
    EXPECT_EQ(opened.size(), 1u) << "too far: walked to first";
    EXPECT_EQ(GetReservedAction(), kReserveCropOrFurniture);
    for (int i = 0; i < 600 && opened.size() < 2; ++i) Frame();
    EXPECT_EQ(opened, (std::vector<int32_t>{2, 4})) << "opened on arrival";
    GetMenuCommandHooks().openCropWindow = nullptr;
}

// The picked player (a double click whispers to it) is the one whose board
// the mouse is on, never the own player; the mouse on a figure alone picks
// no player, so the click goes to the character under the rays.
TEST_F(InputActionsTest, ThePickedPlayerIsTheOneWhoseBoardIsUnderTheMouse) {
    CPlayer* other = m_->FindPlayer(kOther);
    ASSERT_NE(other, nullptr);
    for (CPlayer* p : {other, static_cast<CPlayer*>(me_)}) {
        p->SetSignBoardText(u"Selling");
        p->SetBoardToggle(1);
    }
    other->SetBoardRect({390, 290, 410, 310});
    me_->SetBoardRect({10, 10, 50, 30});
    EXPECT_EQ(DefaultInputPick(400, 300).pickedPlayer, kOther);
    EXPECT_EQ(DefaultInputPick(20, 20).pickedPlayer, -1) << "the own board";
    other->SetBoardRect({600, 290, 620, 310});
    for (int32_t x : {100, 250, 400, 550}) {
        for (int32_t y : {150, 300, 450}) {
            EXPECT_EQ(DefaultInputPick(x, y).pickedPlayer, -1) << x << ", " << y << " is on no board";
        }
    }
}

// The field camera looking at a point, for the picks that cast real rays.
void LookAtForPicks(const Vector3& target) {
    CCamera& camera = GetMainCamera();
    camera.Init();
    camera.SetMode(3);
    camera.SetTarget(target);
    camera.SetYaw(0.3f);
    camera.SetPitch(0.5f);
    camera.SetViewport(800, 600);
    camera.Update();
}

// The pick's four rays 12 pixels round the cursor widen the hover list: a
// small monster diagonally 12 pixels off the cursor is met, one farther off
// is not. In the placement mode a ray on the furniture in hand is noted.
TEST_F(InputActionsTest, TheRaysRoundTheCursorMeetWhatTheCursorJustMisses) {
    SetInputPicker(nullptr);
    auto* monster = static_cast<CClientBaseChara*>(m_->FindChara(kMonster));
    ASSERT_NE(monster, nullptr);
    const dxOrientedBox small{{0, 20, 0}, {2, 2, 2}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    monster->GetModel()->AddCollisionBox(small, 0);
    monster->SetAlwaysVisible(true);
    monster->Update(0.0f);
    const Vector3 centre = monster->GetPosition() + Vector3{0, 20, 0};
    LookAtForPicks(centre);
    const CCamera& camera = GetMainCamera();
    const dxViewportRect viewport{0.0f, 0.0f, 800.0f, 600.0f, 0.0f, 1.0f};
    const Vector3 on = ProjectPoint(centre, viewport, camera.GetProjMatrix(), camera.GetViewMatrix(), Matrix4{});
    const auto x = static_cast<int32_t>(std::lround(on.x)), y = static_cast<int32_t>(std::lround(on.y));

    DefaultInputPick(x, y);
    ASSERT_EQ(m_->GetHoverPickCount(), 1) << "the cursor on the monster";
    DefaultInputPick(x + 12, y + 12);
    ASSERT_EQ(m_->GetHoverPickCount(), 1) << "met by the ray 12 pixels up and left of the cursor";
    EXPECT_EQ(m_->GetHoverPickId(0), kMonster);
    DefaultInputPick(x + 40, y);
    EXPECT_EQ(m_->GetHoverPickCount(), 0);

    CFurniture& inHand = m_->GetPlacementFurniture();
    inHand.GetModel()->AddCollisionBox(small, 0);
    inHand.SetPosition(monster->GetPosition());
    inHand.Update(0.0f);
    EXPECT_FALSE(DefaultInputPick(x - 12, y + 12).hitsPlacingFurniture) << "only in the placement mode";
    SetActionMode(kModePlaceFurniture);
    EXPECT_TRUE(DefaultInputPick(x - 12, y + 12).hitsPlacingFurniture);
    EXPECT_FALSE(DefaultInputPick(x + 40, y).hitsPlacingFurniture);
    SetActionMode(kModeNormal);
    inHand.GetModel()->Clear();
    monster->GetModel()->Clear();
}

// A right double click on the field turns the camera behind the own player,
// shown over a fifth of a second; a camera work keeps the camera as it is.
TEST_F(InputActionsTest, ARightDoubleClickTurnsTheCameraBehindTheOwnPlayer) {
    CCamera& camera = GetMainCamera();
    LookAtForPicks(me_->GetPosition());
    camera.SetYaw(0.0f);
    me_->SetDirection(90.0f);
    pick_ = GroundPick(9, 9);
    const auto rightDoubleClick = [&] {
        backend_->InjectMouse(window_, WM_RBUTTONDOWN, kMouse, MK_RBUTTON);
        backend_->InjectMouse(window_, WM_RBUTTONUP, kMouse, 0);
        backend_->InjectMouse(window_, WM_RBUTTONDBLCLK, kMouse, MK_RBUTTON);
        Frame();
        backend_->InjectMouse(window_, WM_RBUTTONUP, kMouse, 0);
        Frame();
    };
    rightDoubleClick();
    const float behind = 270.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(camera.GetYaw(), behind, 1e-4f);
    camera.Update();
    const Vector3 during = camera.GetViewRecord().position;
    clock_.AdvanceSeconds(0.25);
    camera.Update();
    const Vector3 after = camera.GetViewRecord().position;
    EXPECT_GT(Length(after - during), 1.0f) << "the turn is still under way two frames after the click";

    camera.SetYaw(0.0f);
    CameraMoveCommand hold;
    hold.durationMs = 2000;
    CameraWorkPlayer::PlayCameraMove(hold, true);
    CameraWorkPlayer::Start(0);
    ASSERT_TRUE(CameraWorkPlayer::IsActive());
    rightDoubleClick();
    EXPECT_FLOAT_EQ(camera.GetYaw(), 0.0f) << "the camera work holds the camera";
    CameraWorkPlayer::Reset();
}

// A double click on a player whose stall is open asks for the stall (6400);
// the same click on a player without one asks nothing of the stall.
// The possession menu on another player asks for its equipment at once
// (6010 with an empty comment); on the own character it opens the comment
// window for the place chosen and sends nothing yet.
TEST_F(InputActionsTest, APossessionOfferOnTheOwnCharacterAsksForItsComment) {
    const auto subMenu = [](int32_t command, int32_t target) {
        GetRightMenuState().menuKind = 1;
        GetRightMenuState().targetId = target;
        GameInputMessage(nullptr, WM_COMMAND, command, kPopupMenuChannel);
    };
    ClearSent();
    subMenu(110, kOther);
    const auto sent = Sent();
    const auto* ask = Find(sent, 6010);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(Be32(*ask, 2), static_cast<uint32_t>(kOther));
    EXPECT_EQ((*ask)[6], 1) << "the place";
    EXPECT_EQ(GetTranceStringWin(), nullptr);

    subMenu(111, kMe);
    CTranceStringWin* comment = GetTranceStringWin();
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->characterId, static_cast<uint32_t>(kMe));
    EXPECT_EQ(comment->value, 2);
    EXPECT_EQ(Find(Sent(), 6010), nullptr) << "the comment window sends it";
    comment->OnCancel();
    EXPECT_EQ(GetTranceStringWin(), nullptr);
}

TEST_F(InputActionsTest, ADoubleClickOnAnOpenStallAsksForIt) {
    CPlayer* vendor = m_->FindPlayer(kOther);
    ASSERT_NE(vendor, nullptr);
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open stall" : "no stall");
        vendor->SetStallOpen(open ? 1 : 0);
        GetGameSession().npcAccess = 0;
        ClearSent();
        pick_ = CharaPick(kOther);
        Click(WM_LBUTTONDBLCLK, WM_LBUTTONUP, MK_LBUTTON);
        const auto sent = Sent();
        const auto* request = Find(sent, 6400);
        ASSERT_EQ(request != nullptr, open);
        if (open) {
            EXPECT_EQ(Be32(*request, 2), static_cast<uint32_t>(kOther));
        }
    }
}

// A map object is used from its access cell, the walkable cell around it
// nearest to the character: the event of its current state starts at once
// within three cells of that cell, after the walk from farther away; a state
// without an event starts nothing (the click walks), nor does an object
// with every cell around it closed. Walls stay for the later rows.
TEST_F(InputActionsTest, AMapObjectStartsTheEventOfItsCurrentState) {
    CMapObjMngForCli& objects = CFieldMap::Instance().MapObjects();
    const int32_t events[2] = {0, 4711};
    struct Case {
        const char* name;
        uint32_t state;
        int32_t cellX;
        std::vector<RouteCell> walls;
        bool sends;
        int32_t standsAtX;  // the own player's cell after the frames
    };
    const Case cases[] = {
        {"a state without an event: a click on the ground", 0, 7, {}, false, 7},
        {"an event within three cells", 1, 7, {}, true, 5},
        {"an event farther away", 1, 12, {}, true, 8},
        {"its near side and its cell closed: used from the cell beside it", 1, 7, {{6, 4}, {6, 5}, {6, 6}, {7, 5}},
         true, 5},
        {"every cell around it closed: ignored", 1, 7, {{7, 4}, {7, 6}, {8, 4}, {8, 5}, {8, 6}}, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const RouteCell& w : c.walls) world_.Wall(w.x, w.y);
        Place(*me_, 5, 5);
        GetGameSession().npcAccess = 0;
        ASSERT_TRUE(objects.AddObject(31, "fg_chest", 2, events, nullptr, c.cellX, 5, 0, 0, 0.0f));
        CMapObject& chest = *objects.Find(31);
        chest.stateIndex = c.state;
        ClearSent();
        pick_ = GroundPick(c.cellX, 5);
        pick_.mapObjectId = 31;
        pick_.mapObjectEventId = MapObjectEventId(chest);
        LeftClick();
        pick_ = GroundPick(-1, -1);
        pick_.overField = false;
        Frames(90);
        EXPECT_EQ(me_->GetCellX(), c.standsAtX);
        const auto sent = Sent();
        const auto* start = Find(sent, 1510);
        ASSERT_EQ(start != nullptr, c.sends);
        if (start == nullptr) continue;
        EXPECT_EQ(Be32(*start, 2), 4711u);
        EXPECT_EQ((*start)[6], c.cellX);
        EXPECT_EQ((*start)[7], 5);
    }
    objects.RemoveAll();
}

TEST_F(InputActionsTest, AFarMonsterIsApproachedAndAttackedOnArrival) {
    Place(*static_cast<CClientBaseChara*>(m_->FindChara(kMonster)), 10, 5);
    pick_ = CharaPick(kMonster);
    LeftClick();
    EXPECT_EQ(GetReservedAction(), kReserveMelee);
    EXPECT_NE(me_->GetMoveMode(), CClientBaseChara::kStanding);
    EXPECT_EQ(Find(Sent(), 3999), nullptr) << "nothing is sent before the approach ends";
    pick_ = GroundPick(-1, -1);
    pick_.overField = false;
    Frames(90);
    EXPECT_EQ(me_->GetCellX(), 9) << "one cell short of the monster";
    const auto sent = Sent();
    const auto* attack = Find(sent, 3999);
    ASSERT_NE(attack, nullptr) << "the arrival attacks";
    EXPECT_EQ(Be32(*attack, 2), static_cast<uint32_t>(kMonster));
}

// The monster moves away while the player walks up to attack it: the realm's
// move (4601) turns the walk towards its new place.
TEST_F(InputActionsTest, AnApproachFollowsTheTargetThatMovedAway) {
    Place(*static_cast<CClientBaseChara*>(m_->FindChara(kMonster)), 10, 5);
    pick_ = CharaPick(kMonster);
    LeftClick();
    ASSERT_EQ(GetReservedAction(), kReserveMelee);
    pick_ = GroundPick(-1, -1);
    pick_.overField = false;
    Frames(5);
    ASSERT_LT(world_.WorldToCell(me_->GetMoveTarget()).y, 8) << "walking up to the monster";
    ASSERT_TRUE(PollUntil([&] { return connection_.Peer().HasClient(); }));
    const Vector3 away = world_.CellToWorld(10, 15);
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(4601)
                                            .U32(kMonster)
                                            .U16(static_cast<uint16_t>(static_cast<int16_t>(away.x)))
                                            .U16(static_cast<uint16_t>(static_cast<int16_t>(away.z)))
                                            .U16(0)
                                            .U16(18)
                                            .Record()));
    ASSERT_TRUE(PollUntil([&] { return std::abs(m_->FindChara(kMonster)->GetPosition().z - away.z) < 1.0f; }));
    EXPECT_GE(world_.WorldToCell(me_->GetMoveTarget()).y, 12) << "the walk turned towards the monster's new place";
    EXPECT_EQ(GetReservedAction(), kReserveMelee);
}

// The road of a fight against the local realm: the peer shows a monster of
// 50 hit points beside the own player; each click on it sends an attack
// (3999) that the peer answers with the hit (4001) and the monster's hit
// points (540) until it dies (5500) and drops a potion (2005); a click on the
// potion four cells away walks there and sends the pick-up (2020), answered by the result, the item leaving
// the ground and the item in the inventory (2022, 2015, 2021); Insert sits
// down (5050), answered by the motion lock and the sitting pose (5500, 4636),
// and Insert again stands up (the lock released, the standing motion).
TEST_F(InputActionsTest, AMonsterIsFoughtUntilItDropsItsItemIsPickedUpAndThePlayerSits) {
    realm::GamePeer& peer = connection_.Peer();
    LoadItemRow(static_cast<int32_t>(realm::kCombatDropItem), "POTION");
    ASSERT_NO_FATAL_FAILURE(ShowRealmMonster());
    const auto monster = [&] { return RealmMonster(); };
    EXPECT_EQ(monster()->GetHitPoints(), 50);

    int32_t attacks = 0;
    for (; attacks < 6 && !monster()->IsDead(); ++attacks) {
        SetAwaitingAttackResult(0);
        const int64_t before = monster()->GetHitPoints();
        pick_ = CharaPick(kMonster);
        LeftClick();
        ASSERT_TRUE(PollUntil([&] { return monster()->GetHitPoints() < before || monster()->IsDead(); }))
            << "attack " << attacks << ": the realm's hit lowers the hit points";
        EXPECT_EQ(GetPlayerActionState().awaitingAttackResult, 0) << "the own player's result came";
        pick_ = GroundPick(-1, -1);
        pick_.overField = false;
        Frames(20);
    }
    EXPECT_TRUE(monster()->IsDead());
    EXPECT_EQ(monster()->GetHitPoints(), 0);
    EXPECT_GE(attacks, 2);
    EXPECT_EQ(peer.Combat().Kills(), 1);
    const auto drop = [] { return FindGroundItem(static_cast<int32_t>(realm::kCombatDropGroundIdBase)); };
    ASSERT_TRUE(PollUntil([&] { return drop() != nullptr; })) << "the dead monster drops an item";
    EXPECT_EQ(drop()->itemId, static_cast<int32_t>(realm::kCombatDropItem));
    EXPECT_EQ(drop()->cellX, 6);
    EXPECT_EQ(drop()->cellZ, 5);
    const std::vector<uint16_t> fight = Ids(Sent());
    EXPECT_GE(std::count(fight.begin(), fight.end(), 3999), attacks)
        << "each click attacks (the held target may be attacked again)";

    // From four cells away: the click walks there and picks it up on arrival.
    Place(*me_, 10, 5);
    GroundItem item = *drop();
    pick_ = GroundPick(6, 5);
    pick_.groundItem = &item;
    LeftClick();
    EXPECT_EQ(GetReservedAction(), kReservePickUp);
    pick_ = GroundPick(-1, -1);
    pick_.overField = false;
    Frames(90);
    EXPECT_LE(me_->GetCellX(), 9) << "walked within reach";
    ASSERT_TRUE(PollUntil([&] { return drop() == nullptr; })) << "picked up: it leaves the ground";
    const auto picked = Sent();
    const auto* request = Find(picked, 2020);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Be32(*request, 2), realm::kCombatDropGroundIdBase);
    const int32_t serial = static_cast<int32_t>(realm::kCombatDropSerialBase);
    ASSERT_TRUE(PollUntil([&] { return CItemManager::Instance().FindItem(serial) != nullptr; }));
    EXPECT_EQ(CItemManager::Instance().FindItem(serial)->ItemId, realm::kCombatDropItem);
    EXPECT_NE(CItemManager::Instance().FindInStoreBySerial(serial, 0), nullptr) << "in the inventory";

    constexpr uint32_t kVkInsert = 45;
    const auto sitDownOrUp = [&] {
        Key(kVkInsert, true);
        Frame();
        Key(kVkInsert, false);
        Frame();
    };
    sitDownOrUp();
    ASSERT_TRUE(PollUntil([&] { return (me_->GetStatusWord(0) & realm::kSitStatusBit) != 0; })) << "the realm seats it";
    // The realm's motion number is the character's action: its file "003".
    char sitAction[8];
    std::snprintf(sitAction, sizeof sitAction, "%03d", realm::kSitMotion);
    ASSERT_TRUE(PollUntil([&] { return me_->GetMotionName() == sitAction; })) << "in the sitting pose";
    const std::vector<uint16_t> sit = Ids(Sent());
    EXPECT_NE(std::find(sit.begin(), sit.end(), 5050), sit.end()) << "the sit";
    sitDownOrUp();
    ASSERT_TRUE(PollUntil([&] { return (me_->GetStatusWord(0) & realm::kSitStatusBit) == 0; })) << "and stands up";
    ASSERT_TRUE(PollUntil([&] { return me_->GetMotion() == realm::kStandMotion; }));
}

// One click with the attack mode that keeps attacking: the own player hits
// the marked monster again after each result until the realm kills it, and
// then stops (a dead body is attacked no more, its target mark goes).
TEST_F(InputActionsTest, OneClickFightsAMonsterUntilItDiesAndNoLonger) {
    realm::GamePeer& peer = connection_.Peer();
    LoadItemRow(static_cast<int32_t>(realm::kCombatDropItem), "POTION");
    ASSERT_NO_FATAL_FAILURE(ShowRealmMonster());
    const auto monster = [&] { return RealmMonster(); };
    GetInputOptions().attackMode = 0;
    managerFrames_ = true;
    pick_ = CharaPick(kMonster);
    LeftClick();
    pick_ = GroundPick(-1, -1);
    pick_.overField = false;
    EXPECT_EQ(GetContinuousAttack(), 1);
    for (int i = 0; i < 3000 && !monster()->IsDead(); ++i) {
        Frame();
        nmw_poll();
    }
    ASSERT_TRUE(monster()->IsDead()) << "the realm's hits kill it without another click";
    EXPECT_EQ(peer.Combat().Kills(), 1);
    ClearSent();
    for (int i = 0; i < 90; ++i) {
        Frame();
        nmw_poll();
    }
    const std::vector<uint16_t> after = Ids(Sent());
    // At most one: the own player's frame (which attacks the held target
    // again) runs before the manager's target check within the frame that
    // first sees the death.
    EXPECT_LE(std::count(after.begin(), after.end(), 3999), 1)
        << "the dead body is attacked no more: " << ::testing::PrintToString(after);
    EXPECT_EQ(GetContinuousAttack(), 0);
    EXPECT_EQ(GetMarkedTargetId(), -1);
}

// The pick rays list every character under the cursor, nearest first; in
// the plain action mode a left click acts on the first that a plain click
// reaches (NPCs, golems, what may be attacked, open stalls), so another
// player standing alone is walked past and one standing before an NPC does
// not keep the NPC from its talk. The middle button still opens the nearest.
TEST_F(InputActionsTest, TheActionModeDecidesWhichListedCharacterALeftClickActsOn) {
    std::vector<int32_t> listed;
    SetInputPicker([&](int32_t, int32_t) {
        m_->ClearHoverPick();
        for (int32_t id : listed) m_->AddToHoverPick(m_->FindChara(id));
        InputPick pick = GroundPick(8, 8);
        TakeHoverFromPickList(&pick);
        return pick;
    });
    std::vector<int32_t> opened;
    GetMenuCommandHooks().openCharaInfo = [&](int32_t id) {
        opened.push_back(id);
        return true;
    };
    struct Case {
        const char* name;
        std::vector<int32_t> listed;
        int32_t hoverTarget;
        uint16_t request;  // 0: the click walks to the ground cell
        uint32_t field;
    };
    const Case cases[] = {
        {"another player alone", {kOther}, 0, 0, 0},
        {"the own player alone", {kMe}, 0, 0, 0},
        {"another player before an NPC", {kOther, kNpc}, kNpc, 1510, kNpc},
        {"nothing", {}, -1, 0, 0},
        {"another player before a monster", {kOther, kMonster}, kMonster, 3999, kMonster},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(*me_, 5, 5);
        me_->SetMoveMode(CClientBaseChara::kStanding);
        SetAwaitingAttackResult(0);
        GetGameSession().npcAccess = 0;
        ClearSent();
        listed = c.listed;
        LeftClick();
        EXPECT_EQ(m_->GetHoverTargetId(), c.hoverTarget);
        const auto sent = Sent();
        if (c.request == 0) {
            EXPECT_NE(me_->GetMoveMode(), CClientBaseChara::kStanding) << "walks to the ground";
            EXPECT_FLOAT_EQ(me_->GetMoveTarget().x, world_.CellToWorld(8, 8).x);
            EXPECT_EQ(Find(sent, 1510), nullptr);
            EXPECT_EQ(Find(sent, 3999), nullptr);
        } else {
            const auto* request = Find(sent, c.request);
            ASSERT_NE(request, nullptr);
            EXPECT_EQ(Be32(*request, 2), c.field);
        }
        opened.clear();
        Click(WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON);
        EXPECT_EQ(opened, c.listed.empty() ? std::vector<int32_t>{} : std::vector<int32_t>{c.listed.front()})
            << "the middle button opens the nearest";
    }
    GetMenuCommandHooks().openCharaInfo = nullptr;
}

TEST_F(InputActionsTest, ClicksThatStartNothing) {
    // Another player (not attackable), furniture (its menu acts), a dead
    // own player on the ground.
    pick_ = CharaPick(kOther);
    LeftClick();
    EXPECT_EQ(GetAwaitingAttackResult(), 0);
    me_->SetStatusWord(0, CClientBaseChara::kStatusDead);
    pick_ = GroundPick(9, 5);
    LeftClick();
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding) << "the dead do not walk";
    const auto ids = Ids(Sent());
    for (uint16_t id : ids) EXPECT_TRUE(id == 4005) << id;
}

TEST_F(InputActionsTest, ShiftClickOnTheGroundTurnsWithoutWalking) {
    Key(VK_SHIFT, true);
    pick_ = GroundPick(5, 2);  // straight north (towards -z on the grid? cell y grows southwards)
    LeftClick();
    Key(VK_SHIFT, false);
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding);
    const Vector3 p = me_->GetPosition();
    const Vector3 goal = world_.CellToWorld(5, 2);
    const float expected = goal.z > p.z ? 0.0f : 180.0f;
    EXPECT_FLOAT_EQ(me_->GetDirection(), expected);
}

TEST_F(InputActionsTest, MovementKeysWalkAndCtrlTurnsTheCamera) {
    GetMainCamera().SetYaw(0.0f);
    Key(VK_UP, true);
    Frame();
    Frame();
    EXPECT_NE(me_->GetMoveMode(), CClientBaseChara::kStanding) << "Up walks forward";
    EXPECT_GT(me_->GetMoveTarget().z, me_->GetPosition().z - 1.0f);
    Key(VK_UP, false);
    Frames(30);
    const float yaw = GetMainCamera().GetYaw();
    const Vector3 before = me_->GetPosition();
    Key(VK_CONTROL, true);
    Key(VK_LEFT, true);
    Frames(10);
    Key(VK_LEFT, false);
    Key(VK_CONTROL, false);
    Frame();
    float turned = GetMainCamera().GetYaw() - yaw;
    if (turned > 3.14159265f) turned -= 6.2831853f;
    EXPECT_NEAR(turned, -3.0f * 10 * kFrame, 0.01f) << "Ctrl+Left turns the camera left, 3 radians a second";
    EXPECT_FLOAT_EQ(me_->GetPosition().x, before.x) << "and does not walk";
}

TEST_F(InputActionsTest, APressedMovementKeyStopsMouseFollowing) {
    GetGameInputState().mouseMoveMode = 1;
    GetGameInputState().leftHeldMove = 1;
    Key(VK_LEFT, true);
    Frame();
    Key(VK_LEFT, false);
    EXPECT_EQ(GetGameInputState().mouseMoveMode, 0);
    EXPECT_EQ(GetGameInputState().leftHeldMove, 0);
}

TEST_F(InputActionsTest, HoldingTheLeftButtonOnTheGroundTurnsOnMouseFollowing) {
    pick_ = GroundPick(9, 5);
    backend_->InjectMouse(window_, WM_LBUTTONDOWN, kMouse, MK_LBUTTON);
    Frame();
    clock_.AdvanceSeconds(1.6);
    Frame();
    backend_->InjectMouse(window_, WM_LBUTTONUP, kMouse, 0);
    Frame();
    EXPECT_EQ(GetGameInputState().mouseMoveMode, 1) << "the character keeps following the mouse";
    LeftClick();
    EXPECT_EQ(GetGameInputState().mouseMoveMode, 0) << "the next ground click ends it";
}

TEST_F(InputActionsTest, TheCursorFollowsWhatLiesUnderIt) {
    struct Case {
        InputPick pick;
        int32_t mode;
        int32_t shape;
        int32_t set;  // the cursor's look: by the action mode
    };
    TaskNode* root = Task_CreateStarted(nullptr, kTagVyr, 1);
    CreateMouseCursorTask(root);
    ASSERT_NE(GetMouseCursor(), nullptr);
    InputPick blocked = GroundPick(2, 2);
    world_.Wall(2, 2);
    GroundItem item;
    item.id = 3;
    InputPick itemPick = GroundPick(1, 1);
    itemPick.groundItem = &item;
    const Case cases[] = {
        {GroundPick(9, 5), kModeNormal, 10, 0},     {blocked, kModeNormal, 9, 0},
        {CharaPick(kNpc), kModeNormal, 6, 0},       {CharaPick(kMonster), kModeNormal, 4, 0},
        {itemPick, kModeNormal, 5, 0},              {GroundPick(9, 5), kModeSkillGround, 10, 4},
        {CharaPick(kMonster), kModeSkillChara, 4, 3}, {CharaPick(kMonster), kModeItemChara, 4, 3},
        {GroundPick(9, 5), kModeItemGround, 10, 4}, {GroundPick(9, 5), kModeSkillGround2, 10, 5},
        {GroundPick(9, 5), kModeNormal, 10, 0},
    };
    for (const Case& c : cases) {
        pick_ = c.pick;
        SetActionMode(c.mode);
        Frame();
        GetMouseCursor()->Update(kFrame);
        EXPECT_EQ(GetGameInputState().cursorShape, c.shape) << c.pick.hoverId << " " << c.pick.cell.x;
        EXPECT_EQ(GetMouseCursor()->GetKind(), c.shape) << c.mode;
        EXPECT_EQ(GetMouseCursor()->GetSet(), c.set) << c.mode;
    }
    SetActionMode(kModeNormal);
    // Following the mouse on foot shows the walking set.
    GetGameInputState().mouseMoveMode = 1;
    pick_ = GroundPick(9, 5);
    Frame();
    EXPECT_EQ(GetMouseCursor()->GetSet(), 1);
    GetGameInputState().mouseMoveMode = 0;
    Task_Destroy(root);
}

// Skill use: at once on the own player, target choice with a click, the
// refusals.
class SkillUseTest : public InputActionsTest {
protected:
    void SetUp() override {
        InputActionsTest::SetUp();
        std::vector<SkillEffectRecord> records;
        records.push_back(Skill(100, 0x1, 0, 0));    // on the user
        records.push_back(Skill(200, 0x2, 2, 0));    // a character, range 2
        records.push_back(Skill(300, 0x2, 3, 0x20)); // a character, line of sight
        records.push_back(Skill(400, 0x4, 4, 0));    // a ground cell
        SetSkillEffectRecords(std::move(records));
    }
    static SkillEffectRecord Skill(int16_t id, uint8_t targets, int8_t range, uint32_t flags) {
        SkillEffectRecord r;
        r.skillId = id;
        r.key = 1;
        r.targetFlags = targets;
        r.range = range;
        r.flags = flags;
        return r;
    }
};

TEST_F(SkillUseTest, ASelfSkillIsSentAtOnce) {
    ASSERT_TRUE(TryUseSkill(100, 1));
    EXPECT_EQ(me_->GetActionState(), 3);
    const auto sent = Sent();
    const auto* use = Find(sent, 4999);
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(Be16(*use, 2), 100);
    EXPECT_EQ(Be32(*use, 4), static_cast<uint32_t>(kMe));
}

TEST_F(SkillUseTest, ATargetSkillWaitsForTheClickOnTheTarget) {
    ASSERT_TRUE(TryUseSkill(200, 1));
    EXPECT_EQ(GetActionMode(), kModeSkillChara);
    EXPECT_EQ(me_->GetActionState(), 1);
    EXPECT_EQ(GetCursorIcon(), 200);
    EXPECT_EQ(Find(Sent(), 4999), nullptr);
    pick_ = CharaPick(kMonster);
    LeftClick();
    const auto sent = Sent();
    const auto* use = Find(sent, 4999);
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(Be32(*use, 4), static_cast<uint32_t>(kMonster));
    EXPECT_EQ(GetActionMode(), kModeNormal);
    EXPECT_EQ(me_->GetActionState(), 2);
    EXPECT_EQ(GetAwaitingAttackResult(), 0) << "choosing the target did not attack it";
}

// While a skill is aimed, its area around the character or cell under the
// cursor is marked on the ground when that lies within range; a square
// area is centred on the target.
TEST_F(SkillUseTest, TheAimedSkillsAreaIsMarkedUnderTheCursor) {
    std::vector<SkillEffectRecord> records;
    SkillEffectRecord onChara = Skill(500, 0x2, 3, 0);
    onChara.areaType = 2;
    onChara.areaSize = 3;
    SkillEffectRecord onGround = Skill(600, 0x4, 4, 0);
    onGround.areaType = 2;
    onGround.areaSize = 2;
    records.push_back(onChara);
    records.push_back(onGround);
    SetSkillEffectRecords(std::move(records));
    using Cells = std::set<std::pair<int32_t, int32_t>>;
    const auto markedBy = [&](const InputPick& pick) {
        const auto& marks = CFieldMap::Instance().NaviMesh().Marks();
        const size_t before = marks.size();
        pick_ = pick;
        backend_->InjectMouse(window_, WM_MOUSEMOVE, kMouse, 0);
        Frame();
        Cells cells;
        for (size_t i = before; i < marks.size(); ++i) {
            cells.insert({marks[i].column, marks[i].row});
            EXPECT_EQ(marks[i].colour, pick.hoverId > 0 ? kHoverRangeCharaColour : kHoverRangeGroundColour);
        }
        return cells;
    };
    ASSERT_TRUE(TryUseSkill(500, 1));
    EXPECT_EQ(markedBy(CharaPick(kMonster)), (Cells{{5, 4}, {6, 4}, {7, 4}, {5, 5}, {6, 5}, {7, 5}, {5, 6}, {6, 6}, {7, 6}}))
        << "three by three around the monster at (6, 5)";
    Place(*static_cast<CClientBaseChara*>(m_->FindChara(kMonster)), 12, 5);
    EXPECT_TRUE(markedBy(CharaPick(kMonster)).empty()) << "out of range";
    ResetMyPlayerActionState();
    ASSERT_TRUE(TryUseSkill(600, 1));
    EXPECT_EQ(GetActionMode(), kModeSkillGround);
    EXPECT_EQ(markedBy(GroundPick(8, 8)), (Cells{{8, 8}, {9, 8}, {8, 9}, {9, 9}}))
        << "two by two from the cell";
    ResetMyPlayerActionState();
}

TEST_F(SkillUseTest, ARightClickCancelsTheTargetChoice) {
    ASSERT_TRUE(TryUseSkill(200, 1));
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
    EXPECT_EQ(GetActionMode(), kModeNormal);
    EXPECT_EQ(me_->GetActionState(), 0);
}

TEST_F(SkillUseTest, RefusalsAndTheReservedSkill) {
    SetAwaitingAttackResult(1);
    EXPECT_FALSE(TryUseSkill(100, 1)) << "an attack result is awaited";
    EXPECT_EQ(GetReservedSkill(), 100) << "the skill waits";
    SetAwaitingAttackResult(0);
    Frame();
    EXPECT_EQ(GetReservedSkill(), 0);
    EXPECT_EQ(me_->GetActionState(), 3) << "and starts by itself once the wait ends";
    me_->SetActionState(0);

    EXPECT_FALSE(TryUseSkill(999, 1)) << "no record";
    me_->SetStatusWord(0, CClientBaseChara::kStatusDead);
    EXPECT_FALSE(TryUseSkill(100, 1)) << "dead";
    me_->SetStatusWord(0, 0);
    me_->SetActionState(3);
    EXPECT_FALSE(CanMyPlayerUseSkill(me_, 100)) << "casting";
    EXPECT_TRUE(CanMyPlayerUseSkill(me_, 3311)) << "3311 may follow a cast";
    me_->SetActionState(0);
}

// The plain attack skill 2566 takes its weapon's variant: with a one-hand
// weapon type 2 it is 2561, and 2563 while the item in equipment slot 14 is
// a both-hands one.
TEST_F(SkillUseTest, TheAttackSkillTakesTheVariantOfTheWeaponInHand) {
    std::vector<SkillEffectRecord> records;
    for (int16_t id : {2561, 2563, 2566}) records.push_back(Skill(id, 0x1, 0, 0));
    SetSkillEffectRecords(std::move(records));
    game_test::LoadItems({{5100, "SWORD", {{game_test::kColBothHands, "1"}}}, {5101, "SWORD", {}}});
    me_->SetRightWeaponType(2);
    const auto sentSkill = [&] {
        ClearSent();
        EXPECT_TRUE(TryUseSkill(2566, 1));
        me_->SetActionState(0);
        const auto sent = Sent();
        const auto* use = Find(sent, 4999);
        return use != nullptr ? static_cast<int32_t>(Be16(*use, 2)) : -1;
    };
    EXPECT_EQ(sentSkill(), 2561) << "nothing in slot 14";
    CItemManager& items = CItemManager::Instance();
    ASSERT_NE(items.AddItemFromFields(50, 5101, 14, kItemRecordIdentified, 0, 0, 0, 0, 0, 1), 0u);
    EXPECT_EQ(sentSkill(), 2561) << "a one-hand item in slot 14";
    ASSERT_NE(items.AddItemFromFields(51, 5100, 14, kItemRecordIdentified, 0, 0, 0, 0, 0, 1), 0u);
    EXPECT_EQ(sentSkill(), 2563) << "a both-hands item in slot 14";
    items.ClearAll();
    me_->SetRightWeaponType(0);
}

// A skill asked for while the ridden ride pet casts waits as the reserved
// skill, as one asked for during the own cast does.
TEST_F(SkillUseTest, ASkillWaitsWhileTheRiddenPetCasts) {
    constexpr int32_t kRide = 300001;
    CRidePet* ride = Live(m_->GetOrCreateRidePet(m_->Map(CCharacterManager::kRidePets), kRide), kRide);
    me_->SetRidePetId(kRide);
    ride->SetActionState(5);
    EXPECT_FALSE(TryUseSkill(100, 1));
    EXPECT_EQ(GetReservedSkill(), 100);
    SetReservedSkill(0, 0);
    ride->SetActionState(0);
    me_->SetRidePetId(0);
}

TEST_F(SkillUseTest, ASkillAcrossAWallIsNotSentAndAFarTargetIsApproached) {
    world_.Wall(6, 5);
    Place(*static_cast<CClientBaseChara*>(m_->FindChara(kMonster)), 7, 5);
    ASSERT_TRUE(TryUseSkill(300, 1));
    pick_ = CharaPick(kMonster);
    LeftClick();
    EXPECT_EQ(Find(Sent(), 4999), nullptr) << "no line of sight";
    EXPECT_EQ(GetActionMode(), kModeSkillChara) << "the choice stays";

    SetActionMode(kModeNormal);
    me_->SetActionState(0);
    Place(*static_cast<CClientBaseChara*>(m_->FindChara(kMonster)), 5, 10);
    ASSERT_TRUE(TryUseSkill(200, 1));
    LeftClick();
    EXPECT_EQ(GetReservedAction(), kReserveSkillChara);
    EXPECT_NE(me_->GetMoveMode(), CClientBaseChara::kStanding) << "walks within range";
}

TEST_F(SkillUseTest, AGroundSkillTargetsTheClickedCell) {
    ASSERT_TRUE(TryUseSkill(400, 1));
    EXPECT_EQ(GetActionMode(), kModeSkillGround);
    pick_ = GroundPick(7, 6);
    LeftClick();
    const auto sent = Sent();
    const auto* use = Find(sent, 4999);
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(Be32(*use, 4), 0xFFFFFFFFu);
    EXPECT_EQ((*use)[8], 7);
    EXPECT_EQ((*use)[9], 6);
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding);
}

// A ground cell out of range with no cell to walk to from which it could be
// reached sends nothing, walks nowhere and keeps the choice of the cell.
TEST_F(SkillUseTest, AGroundCellThatCannotBeApproachedKeepsTheChoice) {
    ASSERT_TRUE(TryUseSkill(400, 1));
    ClearSent();
    pick_ = GroundPick(30, 30);  // beyond the 20 x 20 grid, and its range with it
    LeftClick();
    EXPECT_EQ(Find(Sent(), 4999), nullptr);
    EXPECT_EQ(GetActionMode(), kModeSkillGround);
    EXPECT_EQ(me_->GetActionState(), 1);
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding);
    ResetMyPlayerActionState();
}

TEST_F(SkillUseTest, FunctionKeysUseTheShortcutSlotsAndAltOrCtrlHoldTheirPages) {
    ShortcutSlotData& slots = ShortcutSlotData::Instance();
    slots.ClearAll();
    slots.SetEntry(0, 0, ShortcutEntry{100, 1, kShortcutSkill});
    slots.SetEntry(1, 1, ShortcutEntry{200, 1, kShortcutSkill});
    Key(VK_F1, true);
    Frame();
    Key(VK_F1, false);
    Frame();
    const auto sent = Sent();
    const auto* use = Find(sent, 4999);
    ASSERT_NE(use, nullptr) << "F1 used the self skill of slot 0";
    EXPECT_EQ(Be16(*use, 2), 100);
    me_->SetActionState(0);

    Key(VK_MENU, true);
    Frame();
    EXPECT_EQ(slots.ActivePage(), 1) << "Alt holds page 1";
    Key(VK_F1 + 1, true);
    Frame();
    Key(VK_F1 + 1, false);
    Key(VK_MENU, false);
    Frame();
    EXPECT_EQ(slots.ActivePage(), 0);
    EXPECT_EQ(GetActionMode(), kModeSkillChara) << "Alt+F2 chose page 1's target skill";
    ResetMyPlayerActionState();

    Key(VK_PRIOR, true);
    Frame();
    Key(VK_PRIOR, false);
    EXPECT_EQ(slots.selectedPage, 1) << "PageUp switches the bar to page 1";
    Frame();
    Key(VK_PRIOR, true);
    Frame();
    Key(VK_PRIOR, false);
    EXPECT_EQ(slots.selectedPage, 0) << "and back";
    slots.ClearAll();
}

// The sample table's Slash on the shortcut bar: F1 aims it, the cursor takes
// the monster under it as the target (the skill's target kinds) and the
// click sends the skill on the monster, not a stance change.
TEST_F(SkillUseTest, TheSampleSlashFromItsShortcutIsSentOnTheMonsterClicked) {
    std::vector<SkillEffectRecord> records;
    ASSERT_TRUE(ParseSkillEffectTable(tools::SampleSkillEffectTable(), &records));
    SetSkillEffectRecords(std::move(records));
    ShortcutSlotData& slots = ShortcutSlotData::Instance();
    slots.ClearAll();
    slots.SetEntry(0, 0, ShortcutEntry{1, 2, kShortcutSkill});  // Slash at level 2
    // The picker lists the monster under the cursor and lets the action
    // mode choose the hover target, as the field's own picker does.
    SetInputPicker([this](int32_t, int32_t) {
        InputPick pick = CharaPick(kMonster);
        m_->ClearHoverPick();
        m_->AddToHoverPick(m_->FindChara(kMonster));
        TakeHoverFromPickList(&pick);
        return pick;
    });
    Key(VK_F1, true);
    Frame();
    Key(VK_F1, false);
    Frame();
    ASSERT_EQ(GetActionMode(), kModeSkillChara);
    ClearSent();
    LeftClick();
    const auto sent = Sent();
    const auto* use = Find(sent, 4999);
    ASSERT_NE(use, nullptr) << "the click sent the skill";
    EXPECT_EQ(Be16(*use, 2), 1);
    EXPECT_EQ(Be32(*use, 4), static_cast<uint32_t>(kMonster));
    EXPECT_EQ((*use)[10], 2) << "at the slot's level";
    EXPECT_EQ(Find(sent, 4005), nullptr) << "no stance change in place of the skill";
    slots.ClearAll();
}

// The sample Slash from the shortcut bar lands on the realm's monster: the
// start (5001) and the result (5005) come back through the receive table,
// the result motion holds the player while it runs, and once it has ended
// the player walks on a ground click, talks to an NPC and drinks a potion.
TEST_F(SkillUseTest, ASkillThatLandsLeavesThePlayerFreeOnceItsResultMotionEnds) {
    ASSERT_NO_FATAL_FAILURE(ShowRealmMonster());
    std::vector<SkillEffectRecord> records;
    ASSERT_TRUE(ParseSkillEffectTable(tools::SampleSkillEffectTable(), &records));
    SetSkillEffectRecords(std::move(records));
    ShortcutSlotData& slots = ShortcutSlotData::Instance();
    slots.ClearAll();
    slots.SetEntry(0, 0, ShortcutEntry{1, 1, kShortcutSkill});  // Slash
    SetInputPicker([this](int32_t, int32_t) {
        InputPick pick = pick_;
        m_->ClearHoverPick();
        if (CCharacter* c = pick.hoverId > 0 ? m_->FindChara(pick.hoverId) : nullptr) m_->AddToHoverPick(c);
        TakeHoverFromPickList(&pick);
        return pick;
    });
    pick_ = CharaPick(kMonster);
    Key(VK_F1, true);
    Frame();
    Key(VK_F1, false);
    Frame();
    ASSERT_EQ(GetActionMode(), kModeSkillChara);
    LeftClick();
    ASSERT_NE(Find(Sent(), 4999), nullptr) << "the skill went out";
    ASSERT_TRUE(PollUntil([&] { return RealmMonster()->GetHitPoints() < 50; })) << "and landed";
    EXPECT_EQ(me_->GetActionState(), 5) << "the result motion runs";
    EXPECT_FALSE(CanMyPlayerMove(me_)) << "and holds the player";

    me_->GetModel()->channels[0].ended = true;  // the body plays the result motion to its end
    Frame();
    EXPECT_EQ(me_->GetActionState(), 0);
    pick_ = GroundPick(9, 5);
    ClearSent();
    LeftClick();
    EXPECT_NE(me_->GetMoveMode(), CClientBaseChara::kStanding) << "a ground click walks";
    Frames(90);
    EXPECT_EQ(me_->GetCellX(), 9);
    const auto walk = Sent();
    EXPECT_NE(Find(walk, 4600), nullptr) << "the walk reports its cells: " << ::testing::PrintToString(Ids(walk));

    Place(*static_cast<CClientBaseChara*>(m_->FindChara(kNpc)), 9, 7);
    GetGameSession().npcAccess = 0;
    pick_ = CharaPick(kNpc);
    LeftClick();
    const auto talked = Sent();
    const auto* talk = Find(talked, 1510);
    ASSERT_NE(talk, nullptr) << "the NPC is talked to";
    EXPECT_EQ(Be32(*talk, 2), static_cast<uint32_t>(kNpc));
    GetGameSession().npcAccess = 0;

    game_test::LoadItems({{5001, "POTION", {{17, "1"}}}});
    CItemManager& items = CItemManager::Instance();
    items.ClearAll();
    ASSERT_NE(items.AddItemFromFields(1001, 5001, kStoreBody, kItemRecordIdentified, 0, 0, 0, 0, 0, 12), 0u);
    items.UseItem(1001);
    EXPECT_NE(Find(Sent(), 2500), nullptr) << "the potion is used";
    items.ClearAll();
    slots.ClearAll();
}

// A window such as the inventory holding the focus leaves F1 to F12 to the
// shortcut bar; an edit box with the focus keeps them.
TEST_F(SkillUseTest, FunctionKeysWorkWhileAWindowHasTheFocusButNotInAnEditBox) {
    ShortcutSlotData& slots = ShortcutSlotData::Instance();
    slots.ClearAll();
    slots.SetEntry(0, 0, ShortcutEntry{100, 1, kShortcutSkill});
    vanta::CCtrlWindow window;
    ASSERT_TRUE(window.Create(0, vanta::kKindWindow, u"bag", vanta::kStyleVisible, vanta::Rect{100, 100, 300, 250},
                              &GetDesktop(), 7));
    const auto pressF1 = [&] {
        ClearSent();
        Key(VK_F1, true);
        Frame();
        Key(VK_F1, false);
        Frame();
        return Find(Sent(), 4999) != nullptr;
    };
    window.SetFocus();
    EXPECT_TRUE(pressF1()) << "F1 used slot 0 with the window focused";
    me_->SetActionState(0);
    vanta::CEdit edit;
    ASSERT_EQ(edit.Create(vanta::kStyleVisible, 0, vanta::Rect{4, 24, 100, 40}, &window, 77), 1);
    edit.SetFocus();
    EXPECT_FALSE(pressF1()) << "the edit box keeps F1";
    edit.Destroy();
    window.Destroy();
    GetDesktop().TakeFocus();
    slots.ClearAll();
}

TEST_F(InputActionsTest, AltOrCtrlWithAKeyOffersTheChatMacro) {
    std::vector<std::pair<bool, int32_t>> offered;
    GetInputOptions().chatMacro = [&](bool alt, int32_t key) {
        offered.emplace_back(alt, key);
        return key == '1';
    };
    Key(VK_MENU, true);
    Key('1', true);
    Frame();
    Key('1', false);
    Key(VK_CONTROL, true);
    Key('2', true);
    Frame();
    Key('2', false);
    Key(VK_CONTROL, false);
    Key(VK_MENU, false);
    Frame();
    GetInputOptions().chatMacro = nullptr;
    ASSERT_EQ(offered.size(), 1u) << "Alt+Ctrl runs no macro";
    EXPECT_EQ(offered[0], std::make_pair(true, int32_t{'1'}));
}

TEST(FurniturePlacement, ThePreviewSnapsToTheGridStepTowardsZero) {
    const Vector3 a = SnapToPlacementGrid(Vector3{123.0f, 7.0f, -77.0f}, 50);
    EXPECT_FLOAT_EQ(a.x, 100.0f);
    EXPECT_FLOAT_EQ(a.y, 0.0f);
    EXPECT_FLOAT_EQ(a.z, -50.0f);
    const Vector3 b = SnapToPlacementGrid(Vector3{123.6f, 0.0f, -77.2f}, 0);
    EXPECT_FLOAT_EQ(b.x, 123.0f) << "unit by unit without the setting window";
    EXPECT_FLOAT_EQ(b.z, -77.0f);
}

TEST_F(InputActionsTest, AMovedGardenFurnitureIsPutDownWhereItIsClicked) {
    constexpr int32_t kChair = 60001;
    world_.Wall(12, 12);
    TakeUpGardenChair(kChair);
    EXPECT_EQ(GetActionMode(), kModePlaceFurniture);
    EXPECT_TRUE(static_cast<CFurniture*>(m_->FindFurniture(kChair))->IsHidden());

    // Onto a wall: refused, the furniture stays in hand.
    pick_ = GroundPick(12, 12);
    pick_.hitsPlacingFurniture = true;
    LeftClick();
    EXPECT_EQ(GetActionMode(), kModePlaceFurniture);
    EXPECT_TRUE(GetPlacementState().notSetShown);
    EXPECT_EQ(Find(Sent(), 7185), nullptr);
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u) << "the refusal box";
    EXPECT_EQ(GetOpenMsgBoxes().front()->autoCloseMs, 1000u) << "closes itself after a second";
    CloseAllMsgBoxes();

    pick_ = GroundPick(8, 8);
    pick_.hitsPlacingFurniture = true;
    LeftClick();
    EXPECT_EQ(GetActionMode(), kModeNormal);
    const auto sent = Sent();
    const auto* move = Find(sent, 7185);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(Be32(*move, 2), static_cast<uint32_t>(kChair));
    const Vector3 at = world_.CellToWorld(8, 8);
    EXPECT_EQ(static_cast<int16_t>(Be16(*move, 6)), static_cast<int16_t>(at.x));
    SetGardenSettingMode(false);
}

// On a garden map every collision box of the piece in hand must stand inside
// the garden's room (600 units round the centre).
TEST_F(InputActionsTest, AFurnitureReachingOutOfTheGardenRoomIsRefused) {
    CFieldMap::Instance().SetMap(70010000, 255, 255, 1);  // the field's room is the garden's
    GetPlacementState().notSetShown = false;
    const dxOrientedBox box{{0, 50, 0}, {100, 100, 100}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    m_->GetPlacementFurniture().GetModel()->AddCollisionBox(box, 0);
    TakeUpGardenChair(60002);
    ASSERT_EQ(GetActionMode(), kModePlaceFurniture);

    pick_ = GroundPick(2, 2);  // (-750, 750): beyond the room's walls
    pick_.hitsPlacingFurniture = true;
    LeftClick();
    EXPECT_EQ(GetActionMode(), kModePlaceFurniture);
    EXPECT_TRUE(GetPlacementState().notSetShown);
    EXPECT_EQ(Find(Sent(), 7185), nullptr);
    CloseAllMsgBoxes();  // the refusal box closes itself after a second

    pick_ = GroundPick(9, 9);  // (-50, 50)
    pick_.hitsPlacingFurniture = true;
    LeftClick();
    EXPECT_EQ(GetActionMode(), kModeNormal);
    EXPECT_NE(Find(Sent(), 7185), nullptr);
    SetGardenSettingMode(false);
    m_->GetPlacementFurniture().GetModel()->Clear();
    CFieldMap::Instance().Unload();
}

// The piece in hand meets the pieces it is carried over, each a 100-unit
// cube standing on its cell: by the stacking types it is lifted onto them,
// passes through them or cannot be put down, in the preview each frame and
// when it is put down.
TEST_F(InputActionsTest, ThePieceInHandStacksOnOtherFurnitureByItsStackType) {
    struct Row {
        int8_t inHand;
        int8_t below;
        uint8_t belowPassMode;
        bool placed;
        float height;
    } const rows[] = {
        {1, 1, 0, true, 101.0f},   // lifted to rest 1 unit above the piece
        {3, 3, 0, true, 101.0f},   // type 3 rests on type 3
        {3, 1, 0, true, 0.0f},     // ... and passes through other types
        {0, 1, 0, false, 0.0f},    // type 0 rests on nothing
        {1, 2, 0, false, 0.0f},    // nothing rests on type 2
        {0, 1, 1, true, 0.0f},     // an always passable piece is not met
    };
    const dxOrientedBox cube{{0, 50, 0}, {100, 100, 100}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    constexpr int32_t kChair = 60040, kBelow = 60041;
    CFieldMap::Instance().SetMap(70010000, 255, 255, 1);  // a garden: cell (8, 8) lies inside its room
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "in hand " << int{row.inHand} << " below " << int{row.below});
        CFurniture::Values values;
        values.stackType = row.below;
        values.passMode = row.belowPassMode;
        CFurniture* below = AddFurniture(kBelow, values, 8, 8);
        below->GetModel()->AddCollisionBox(cube, 0);
        below->Update(0.0f);
        TakeUpGardenChair(kChair);
        ASSERT_EQ(GetActionMode(), kModePlaceFurniture);
        CFurniture& inHand = m_->GetPlacementFurniture();
        inHand.GetValues().stackType = row.inHand;
        inHand.GetModel()->AddCollisionBox(cube, 0);

        pick_ = GroundPick(8, 8);
        Frames(2);
        EXPECT_FLOAT_EQ(inHand.GetPosition().y, row.height) << "the preview";
        pick_.hitsPlacingFurniture = true;
        LeftClick();
        const auto sent = Sent();
        const auto* move = Find(sent, 7185);
        EXPECT_EQ(move != nullptr, row.placed);
        EXPECT_EQ(GetPlacementState().notSetShown, !row.placed);
        if (move != nullptr) {
            EXPECT_EQ(static_cast<int16_t>(Be16(*move, 8)), static_cast<int16_t>(row.height)) << "the height sent";
        }

        CloseAllMsgBoxes();
        ResetMyPlayerActionState();
        GetPlacementState().notSetShown = false;
        inHand.GetModel()->Clear();
        m_->Map(CCharacterManager::kFurniture).erase(kBelow);
        m_->Map(CCharacterManager::kFurniture).erase(kChair);
    }
    SetGardenSettingMode(false);
    CFieldMap::Instance().Unload();
}

// Carried over a stack of two pieces the piece in hand climbs to the top
// one; carried on past them it comes down to where it started.
TEST_F(InputActionsTest, ThePieceInHandClimbsAStackAndComesDownPastIt) {
    const dxOrientedBox cube{{0, 50, 0}, {100, 100, 100}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    CFurniture::Values values;
    values.stackType = 1;
    CFurniture* lower = AddFurniture(60050, values, 8, 8);
    CFurniture* upper = AddFurniture(60051, values, 8, 8);
    upper->SetPosition(lower->GetPosition() + Vector3{0, 100, 0});
    for (CFurniture* piece : {lower, upper}) {
        piece->GetModel()->AddCollisionBox(cube, 0);
        piece->Update(0.0f);
    }
    TakeUpGardenChair(60052);
    CFurniture& inHand = m_->GetPlacementFurniture();
    inHand.GetValues().stackType = 1;
    inHand.GetModel()->AddCollisionBox(cube, 0);

    pick_ = GroundPick(8, 8);
    Frame();
    EXPECT_FLOAT_EQ(inHand.GetPosition().y, 201.0f);
    Frame();
    EXPECT_FLOAT_EQ(inHand.GetPosition().y, 201.0f) << "no lift is added frame after frame";
    pick_ = GroundPick(11, 8);
    Frame();
    EXPECT_FLOAT_EQ(inHand.GetPosition().y, 0.0f);
    EXPECT_TRUE(TestFurnitureOverlap(inHand));

    ResetMyPlayerActionState();
    inHand.GetModel()->Clear();
    SetGardenSettingMode(false);
}

// A furniture.csv row (picture 9001, scale 1, no frame or free rotation,
// row bytes (2, 0, 0)) for each item, given to the character manager.
class FurnitureRows {
public:
    explicit FurnitureRows(std::initializer_list<int32_t> itemIds) {
        std::string rows;
        for (int32_t id : itemIds) rows += std::to_string(id) + ",Piece,9001,,,1,0,0,0,0,0,0,0,2,0,0,0,0,0,0\n";
        EXPECT_TRUE(rows_.Load(rows.data(), rows.size()));
        CCharaMngForCli::Tables().furnitureTable = &rows_;
    }
    ~FurnitureRows() { CCharaMngForCli::Tables().furnitureTable = nullptr; }

private:
    CFurnitureContainer rows_;
};

// A furniture item used on the garden map dresses the placing furniture as
// the item where the own player stands; the right click that cancels the
// placement lets its model go.
TEST_F(InputActionsTest, AFurnitureItemStartsThePlacingFurnitureAndACancelEndsIt) {
    constexpr int32_t kChairItem = 6101;
    constexpr int32_t kRowlessItem = 6102;
    const FurnitureRows rows{kChairItem};
    game_test::LoadItems({{kChairItem, "FURNITURE", {}}, {kRowlessItem, "FURNITURE", {}}});
    ASSERT_NO_FATAL_FAILURE(PutBagItems({{501u, kChairItem}, {502u, kRowlessItem}}));
    world_.mapKind = 9;
    SetGardenSettingMode(true);
    GetPlacementState().rotations = {0, 45, 0};

    EXPECT_EQ(StartItemUse(502), 0) << "no furniture row: no preview, no placement";
    EXPECT_EQ(GetActionMode(), kModeNormal);
    ASSERT_EQ(StartItemUse(501), 1);
    EXPECT_EQ(GetActionMode(), kModePlaceFurniture);
    CFurniture& f = m_->GetPlacementFurniture();
    EXPECT_TRUE(f.IsLive());
    EXPECT_EQ(f.GetValues().itemId, kChairItem);
    EXPECT_EQ(f.GetValues().ownerValue, 0);
    EXPECT_EQ(f.GetStackType(), 2) << "the row's bytes";
    EXPECT_FLOAT_EQ(f.GetPosition().x, me_->GetPosition().x);
    EXPECT_FLOAT_EQ(f.GetAlpha(), 0.5f);

    const dxOrientedBox box{{0, 50, 0}, {10, 10, 10}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    f.GetModel()->AddCollisionBox(box, 0);
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
    EXPECT_EQ(GetActionMode(), kModeNormal);
    EXPECT_EQ(f.GetModel()->CollisionBoxCount(), 0u) << "the placing furniture's model is let go";
    SetGardenSettingMode(false);
    CItemManager::Instance().ClearAll();
}

// Which items a use places as furniture where: a pet figure stands in the
// garden as a piece; a booth (kind 40) may be set on the castle's own map
// kind 12 only, and is refused on kind 13.
TEST_F(InputActionsTest, APetFigureIsPlacedInTheGardenAndABoothOnlyOnTheCastlesMap) {
    constexpr int32_t kPetItem = 6110, kBoothItem = 6111;
    const FurnitureRows rows{kPetItem};
    game_test::LoadItems({{kPetItem, "PET", {}}, {kBoothItem, "FF_BOOTH", {}}});
    ASSERT_NO_FATAL_FAILURE(PutBagItems({{601u, kPetItem}, {602u, kBoothItem}}));
    world_.mapKind = 9;
    ASSERT_EQ(StartItemUse(601), 1);
    EXPECT_EQ(GetActionMode(), kModePlaceFurniture) << "the pet is put down as a piece, not used at once";
    EXPECT_EQ(m_->GetPlacementFurniture().GetValues().itemId, kPetItem);
    EXPECT_EQ(Find(Sent(), 2500), nullptr);
    ResetMyPlayerActionState();

    world_.mapKind = 13;
    SetCastleSettingMode(true);
    const size_t lines = ChatLineCount();
    EXPECT_EQ(StartItemUse(602), 0);
    EXPECT_EQ(ChatLineCount(), lines + 1) << "refused on map kind 13";
    EXPECT_EQ(GetActionMode(), kModeNormal);
    world_.mapKind = 12;
    StartItemUse(602);
    EXPECT_EQ(ChatLineCount(), lines + 1) << "not refused on map kind 12";
    ResetMyPlayerActionState();
    SetCastleSettingMode(false);
    CItemManager::Instance().ClearAll();
}

// Moving placed pieces: the placing furniture is dressed from the piece's
// own values through the manager (owner value = the piece), and a
// mannequin's figure on the garden's move from its slot's record.
TEST_F(InputActionsTest, MovedPiecesAndMannequinsDressThePlacingFurniture) {
    constexpr int32_t kPiece = 60030;
    constexpr int32_t kMannequin = 60031;
    constexpr int32_t kChairItem = 6101;
    const FurnitureRows rows{kChairItem};
    game_test::LoadItems({{kChairItem, "FURNITURE", {}}});
    CFurniture::Values values;
    values.itemId = kChairItem;
    values.colourNumber = 3;
    values.castleFlag = 1;
    CFurniture* piece = AddFurniture(kPiece, values, 3, 8);
    piece->SetDirection(90.0f);
    world_.mapKind = 12;
    SetCastleSettingMode(true);
    Command(177, kPiece);
    ASSERT_EQ(GetActionMode(), kModePlaceFurniture);
    CFurniture& f = m_->GetPlacementFurniture();
    EXPECT_EQ(f.GetValues().itemId, kChairItem);
    EXPECT_EQ(f.GetValues().ownerValue, kPiece);
    EXPECT_EQ(f.GetValues().colourNumber, 3);
    EXPECT_EQ(f.GetValues().castleFlag, 0) << "the item's kind decides, not the piece's flags";
    EXPECT_EQ(f.GetStackType(), 2);
    EXPECT_FLOAT_EQ(f.GetPosition().z, piece->GetPosition().z);
    EXPECT_FLOAT_EQ(f.GetDirection(), 90.0f);
    ResetMyPlayerActionState();
    SetCastleSettingMode(false);

    MannequinStore& slots = MannequinStore::Instance();
    slots = MannequinStore();
    slots.Look(3).objectId = kMannequin;
    slots.Look(3).race = 1;
    slots.Look(3).face = 44;
    AddFurniture(kMannequin, values, 4, 8);
    world_.mapKind = 9;
    SetGardenSettingMode(true);
    Command(147, kMannequin);
    ASSERT_EQ(GetActionMode(), kModePlaceFurniture);
    EXPECT_EQ(f.GetBaseInfo().race, 1);
    EXPECT_EQ(f.GetBaseInfo().face, 44);
    EXPECT_EQ(f.GetStackType(), 1) << "the figure's own row bytes";
    EXPECT_EQ(f.GetValues().itemId, 0) << "not the piece's item";
    ResetMyPlayerActionState();
    SetGardenSettingMode(false);
    slots = MannequinStore();
}

// The own-player rules' orders and edge cases.
TEST_F(InputActionsTest, RulesRefuseInTheirOrder) {
    EXPECT_TRUE(CanMyPlayerMove(me_));
    SetReservedAction(kReserveLongRange);
    EXPECT_FALSE(CanMyPlayerMove(me_)) << "a reserved long-range attack keeps the character";
    SetReservedAction(kReserveNone);
    SetActionMode(kModePlaceFurniture);
    me_->SetItemUseState(1);
    EXPECT_TRUE(CanMyPlayerMove(me_)) << "placing furniture may walk";
    EXPECT_FALSE(CanMyPlayerUseSkill(me_, 100)) << "but uses no skill";
    SetActionMode(kModeNormal);
    me_->SetItemUseState(0);
    me_->SetTrading(true);
    EXPECT_FALSE(CanMyPlayerMove(me_));
    me_->SetTrading(false);
    EXPECT_FALSE(CanMyPlayerMove(nullptr));
    EXPECT_FALSE(CanMyPlayerAccessNpc(nullptr));
    me_->SetLongRangeState(1);
    SetActionReasonLog(1);
    EXPECT_FALSE(CanMyPlayerLongRangeAttack(me_));
    SetActionReasonLog(0);
    me_->SetLongRangeState(0);
    EXPECT_TRUE(CanMyPlayerMeleeAttack(me_));
    me_->SetStatusWord(6, 0x40);
    EXPECT_FALSE(CanMyPlayerMeleeAttack(me_)) << "held";
    EXPECT_TRUE(CanMyPlayerUseItem(me_) == false);
    me_->SetStatusWord(6, 0);
    me_->SetWarpState(2);
    EXPECT_FALSE(CanMyPlayerMove(me_));
    EXPECT_TRUE(CanMyPlayerUseItem(me_)) << "the first item rule ignores the warp";
    EXPECT_FALSE(CanMyPlayerUseItem2(me_));
    me_->SetWarpState(0);
}

TEST_F(InputActionsTest, CancelsStopTheAttackAndTheWalk) {
    pick_ = CharaPick(kMonster);
    LeftClick();
    ASSERT_EQ(GetAwaitingAttackResult(), 1);
    ClearSent();
    StopMyPlayerActions(true);
    EXPECT_EQ(GetAwaitingAttackResult(), 0);
    EXPECT_EQ(GetMarkedTargetId(), -1);
    const auto ids = Ids(Sent());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 3990), ids.end()) << "the attack cancel";
}

// Right-click menu commands through the input task's message.
TEST_F(InputActionsTest, MenuCommandsSendAndCopy) {
    RightMenuState& s = GetRightMenuState();
    s.menuKind = 0;
    s.targetId = kOther;
    EXPECT_EQ(GameInputMessage(nullptr, WM_COMMAND, 101, kPopupMenuChannel), 1);
    EXPECT_EQ(GameInputMessage(nullptr, WM_COMMAND, 101, kPopupMenuChannel), 1);
    EXPECT_EQ(GameInputMessage(nullptr, WM_COMMAND, 129, kPopupMenuChannel), 1);
    EXPECT_EQ(GameInputMessage(nullptr, WM_COMMAND, -1, kPopupMenuChannel), 0) << "cancelled";
    const auto sent = Sent();
    int32_t trades = 0;
    for (uint16_t id : Ids(sent)) trades += id == 2570;
    EXPECT_EQ(trades, 1) << "the second trade request waits for the answer";
    EXPECT_EQ(windows_.GetClipboardText(), std::u16string(u"Tamsin"));

    s.menuKind = 1;
    ClearSent();
    EXPECT_EQ(GameInputMessage(nullptr, WM_COMMAND, 132, kPopupMenuChannel), 1);
    EXPECT_EQ(GameInputMessage(nullptr, WM_COMMAND, 132, kPopupMenuChannel), 1);
    int32_t options = 0;
    for (uint16_t id : Ids(Sent())) options += id == 6750;
    EXPECT_EQ(options, 1) << "a toggle that changes nothing sends nothing";
    EXPECT_EQ(GameInputMessage(nullptr, WM_COMMAND, 131, kPopupMenuChannel), 1);
}

// A right click on a character opens the menu of its kind, and the chosen
// entry reaches the server; a right drag that turned the camera opens none.
// The ring invitation is offered on a player of no ring while the own player
// leads its ring and the ring's member list has room.
TEST_F(InputActionsTest, TheRingInvitationNeedsALeaderAndRoomInTheRing) {
    std::vector<RightMenuState> shown;
    GetMenuQueries().show = [&](const RightMenuState& state) { shown.push_back(state); };
    CRingMng& ring = CRingMng::GetInstance();
    ring.Clear();
    ring.leaderIds = {};
    ring.ringId = 42;
    ring.SetMember(0, kMe, u"Me", 0, 0, 1);
    ring.SetRingValues(42, 0, 0, 2);
    const auto offered = [&] {
        shown.clear();
        pick_ = CharaPick(kOther);
        Click(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
        if (shown.size() != 1u) return false;
        for (const RightMenuItem& item : shown[0].items)
            if (item.command == 128) return true;
        return false;
    };
    EXPECT_FALSE(offered()) << "not the leader";
    ring.leaderIds[0] = kMe;
    EXPECT_TRUE(offered());
    ring.SetMember(1, 77, u"Wren", 0, 0, 0);
    ASSERT_TRUE(ring.IsFull());
    EXPECT_FALSE(offered()) << "the ring is full";
    ring.Clear();
    ring.leaderIds = {};
}

TEST_F(InputActionsTest, ARightClickOpensTheTargetsMenu) {
    std::vector<RightMenuState> shown;
    GetMenuQueries().show = [&](const RightMenuState& state) { shown.push_back(state); };
    auto commands = [&] {
        std::vector<int32_t> out;
        for (const RightMenuItem& item : shown.back().items) out.push_back(item.command);
        return out;
    };
    pick_ = CharaPick(kOther);
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
    ASSERT_EQ(shown.size(), 1u) << "the player's menu opened";
    EXPECT_EQ(shown[0].targetId, kOther);
    const std::vector<int32_t> playerMenu = commands();
    EXPECT_NE(std::find(playerMenu.begin(), playerMenu.end(), 101), playerMenu.end()) << "trade is offered";
    ClearSent();
    EXPECT_EQ(GameInputMessage(nullptr, WM_COMMAND, 101, kPopupMenuChannel), 1);
    const auto tradeSent = Sent();
    const auto* trade = Find(tradeSent, 2570);
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(Be32(*trade, 2), static_cast<uint32_t>(kOther));

    shown.clear();
    pick_ = CharaPick(kNpc);
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(commands(), std::vector<int32_t>{143});
    GetGameSession().npcAccess = 0;
    EXPECT_EQ(GameInputMessage(nullptr, WM_COMMAND, 143, kPopupMenuChannel), 1);
    const auto talkSent = Sent();
    const auto* talk = Find(talkSent, 1510);
    ASSERT_NE(talk, nullptr) << "the NPC entry talks to it";
    EXPECT_EQ(Be32(*talk, 2), static_cast<uint32_t>(kNpc));

    shown.clear();
    const Point moved{kMouse.x + 40, kMouse.y};
    backend_->InjectMouse(window_, WM_RBUTTONDOWN, kMouse, MK_RBUTTON);
    Frame();
    backend_->InjectMouse(window_, WM_MOUSEMOVE, moved, MK_RBUTTON);
    Frame();
    backend_->InjectMouse(window_, WM_RBUTTONUP, moved, 0);
    Frame();
    EXPECT_TRUE(shown.empty()) << "the drag turned the camera";
}

// The menu a right click opens on a field player is written in the menus'
// brown (colour 82), which reads on the window frame it is drawn on.
TEST_F(InputActionsTest, AFieldPlayersMenuIsWrittenInTheMenuColour) {
    pick_ = CharaPick(kOther);
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
    CPopupMenu* menu = GetCurrentPopupMenu();
    ASSERT_NE(menu, nullptr) << "the player's menu opened";
    ASSERT_GT(menu->itemCount, 0);
    for (int32_t i = 0; i < menu->itemCount; ++i) {
        EXPECT_EQ(GetTextColor(menu->items[i].colourIndex), 0xFF86411Fu) << "entry " << i;
    }
    ClosePopupMenus();
}

// The menus read the forms from the base information (race 3 offers the
// form change; race 3 in form 1 carries riders) and the chat room from the
// lobby's room record.
TEST_F(InputActionsTest, MenusFollowTheFormsAndTheChatRoom) {
    std::vector<int32_t> commands;
    GetMenuQueries().show = [&](const RightMenuState& state) {
        commands.clear();
        for (const RightMenuItem& item : state.items) commands.push_back(item.command);
    };
    CClientBaseChara* other = static_cast<CClientBaseChara*>(m_->FindChara(kOther));
    struct Row {
        int32_t target;
        uint8_t race, form;
        bool inChatRoom;
        std::vector<int32_t> offered, absent;
    } rows[] = {
        {kMe, 3, 0, false, {171}, {102, 169}},
        {kMe, 0, 0, false, {102}, {171}},
        {kMe, 0, 0, true, {169}, {}},
        {kOther, 3, 1, false, {118}, {108}},
        {kOther, 3, 0, false, {108}, {118}},
        {kOther, 0, 1, false, {118}, {108}},
    };
    for (const Row& row : rows) {
        CClientBaseChara* c = row.target == kMe ? me_ : other;
        c->GetBaseInfo().race = row.race;
        c->GetBaseInfo().form = row.form;
        if (row.inChatRoom)
            GetChatRoomInfo().Set(5, 2, u"room", u"", 0);
        else
            GetChatRoomInfo().Clear();
        ASSERT_TRUE(RightClickMenu(row.target));
        for (int32_t command : row.offered)
            EXPECT_NE(std::find(commands.begin(), commands.end(), command), commands.end())
                << row.target << " race " << int{row.race} << " offers " << command;
        for (int32_t command : row.absent)
            EXPECT_EQ(std::find(commands.begin(), commands.end(), command), commands.end())
                << row.target << " race " << int{row.race} << " lacks " << command;
    }
    me_->GetBaseInfo() = {};
    other->GetBaseInfo() = {};
    GetChatRoomInfo().Clear();
    GetMenuQueries().show = nullptr;
}

// The own menu offers the auto-run window on a map that the world map
// places on its own continent: the place node of its area, or the node of
// its sub-map when the place names that sub-map.
TEST_F(InputActionsTest, TheAutoRunEntryNeedsAWorldMapPosition) {
    const std::string nodes = "181,0,0,200,300,3\n181003,0,1,50,60,0\n187,1,0,10,20,0\n";
    ASSERT_TRUE(CWorldMapInfoContainer::Instance().Load(nodes.data(), nodes.size()));
    RegisterWorldMapWindow();  // installs the menu's world-map question
    std::vector<int32_t> commands;
    GetMenuQueries().show = [&](const RightMenuState& state) {
        commands.clear();
        for (const RightMenuItem& item : state.items) commands.push_back(item.command);
    };
    struct Row {
        int32_t mapId;
        WorldMapPoint at;
    } const rows[] = {
        {10181003, {66, 96}},       // the sub-map's own node
        {10181001, {216, 336}},     // another sub-map: the place node
        {11187000, {26, 56}},       // continent 1
        {10182000, {}},             // no node for the area
        {20181000, {}},             // a dungeon
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mapId);
        CFieldMap::Instance().SetMap(row.mapId, 255, 255, 1);
        WorldMapPoint at;
        CWorldMap::Instance().GetFieldMapPos(at, row.mapId, row.mapId / 1000000 % 10, true);
        EXPECT_EQ(at.x, row.at.x);
        EXPECT_EQ(at.y, row.at.y);
        ASSERT_TRUE(RightClickMenu(kMe));
        EXPECT_EQ(std::find(commands.begin(), commands.end(), 191) != commands.end(), row.at.Has());
    }
    WorldMapPoint other;
    EXPECT_EQ(CWorldMap::Instance().GetFieldMapPos(other, 11187000, -1, false), 1) << "another continent than the shown one";
    EXPECT_FALSE(other.Has());
    CFieldMap::Instance().Unload();
    GetMenuQueries().show = nullptr;
    GetMenuQueries().worldMapHasPosition = nullptr;
    UnregisterGameWindow("WorldMap");
    for (const char* action : {"ToggleWorldMap", "CloseWorldMap", "RefreshWorldMap"}) RegisterWindowAction(action, nullptr);
}

// The commands of the main menu and what each sends, with the target's
// id as the first field where it has one.
TEST_F(InputActionsTest, MenuCommandTable) {
    constexpr int32_t kPiece = 60010, kRoomItem = 5555;
    CFurniture* piece = AddFurniture(kPiece, {}, 7, 7);
    AddFurniture(kPiece + 10000, {}, 7, 7);
    auto flags = [&](uint8_t castle, uint8_t booth, uint8_t attraction) {
        CFurniture::Values& v = piece->GetValues();
        v.itemId = kRoomItem;
        v.castleFlag = castle;
        v.boothFlag = booth;
        v.attractionFlag = attraction;
    };
    const std::string expansions = "7,Stall,1,SHOP\r\n";
    ASSERT_TRUE(CExpansionFuncContainer::Instance().Load(expansions.data(), expansions.size(), 932));
    CastleExpansionEntry entry;
    entry.castleId = kPiece;
    entry.expansionIds[0] = 9;  // no function row
    entry.expansionIds[1] = 7;
    entry.expansionLevels[1] = 1;
    entry.expansionCount = 2;
    CastleExpansionList::Instance().Set(entry);
    m_->FindPlayer(kOther)->SetCharaId(7043);
    struct Case {
        const char* name;
        int32_t command;
        int32_t target;
        std::function<void()> setup;
        uint16_t message;  // 0: none of the move requests goes out
        int64_t field;     // the first u32, -1 unchecked
    };
    const Case cases[] = {
        {"booth set-up", 150, kPiece, nullptr, 8360, kPiece},
        {"booth clerk", 151, kPiece, nullptr, 8390, kPiece},
        {"booth shop: the first shop expansion", 153, kPiece, nullptr, 8370, kPiece},
        {"attraction fishing", 156, kPiece, nullptr, 8552, kPiece},
        {"sign board closed", 163, kMe, [&] { me_->SetSignBoardText(u"hello"); }, 1050, -1},
        {"greeting", 170, kOther, nullptr, 7500, kOther},
        {"recycle", 175, kMe, nullptr, 8810, -1},
        {"military gauge", 190, kMe, nullptr, 7040, -1},
        {"remove a room piece", 176, kPiece, [&] { flags(1, 0, 0); }, 8252, kRoomItem},
        {"remove a booth", 176, kPiece, [&] { flags(0, 1, 0); }, 8323, kPiece},
        {"remove an attraction not in use", 176, kPiece, [&] { flags(0, 0, 1); }, 8416, kPiece},
        {"remove a castle piece", 176, kPiece, [&] { flags(0, 0, 0); }, 8285, kPiece},
        {"move a booth", 177, kPiece, [&] { flags(0, 1, 0); }, 8327, kPiece},
        {"move an attraction", 177, kPiece, [&] { flags(0, 0, 1); }, 8420, kPiece},
        {"move a castle piece", 177, kPiece, [&] { flags(0, 0, 0); }, 8289, kPiece},
        {"move a room piece", 177, kPiece, [&] { flags(1, 0, 0); }, 0, -1},
        {"bond as the senior", 178, kOther, [&] { me_->GetBaseInfo().level = 60; }, 8160, 7043},
        {"bond as the junior", 178, kOther, [&] { me_->GetBaseInfo().level = 10; }, 8164, 7043},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setup) c.setup();
        ClearSent();
        EXPECT_EQ(Command(c.command, c.target), 1);
        const auto sent = Sent();
        const std::vector<uint16_t> ids = Ids(sent);
        if (c.message == 0) {
            for (uint16_t id : {8289, 8327, 8420}) EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << id;
        } else {
            const auto* r = Find(sent, c.message);
            ASSERT_NE(r, nullptr);
            if (c.field >= 0) {
                EXPECT_EQ(Be32(*r, 2), static_cast<uint32_t>(c.field));
            }
        }
        ResetMyPlayerActionState();
    }
    EXPECT_TRUE(me_->GetSignBoardText().empty()) << "the board is cleared as well";
    EXPECT_FALSE(static_cast<CFurniture*>(m_->FindFurniture(kPiece))->IsHidden()) << "shown again by the reset";
    CastleExpansionList::Instance().Clear();
}

TEST_F(InputActionsTest, MenuSwitchesAndLookUpsChangeNoMessage) {
    constexpr int32_t kPiece = 60011;
    CFurniture* piece = AddFurniture(kPiece, {}, 7, 7);
    ClearSent();
    Command(149, kPiece);
    EXPECT_EQ(piece->GetValues().passThrough, 1);
    Command(148, kPiece);
    EXPECT_EQ(piece->GetValues().passThrough, 0);
    game_test::LoadTexts("GAME_MONSTERGUIDEWND_ERR,\"not around\"\r\n");
    Command(189, 999999);  // gone
    EXPECT_EQ(LastChatText(), u"not around");
    GetTextTable().Clear();
    // A request an earlier opener left (one the guide could not take) is
    // replaced: the monster table has no row for this one, so a plain opening.
    GetMonsterGuideSearch() = MonsterGuideSearch{1, 50001};
    Command(189, kMonster);
    EXPECT_EQ(GetMonsterGuideSearch().mode, 0);
    EXPECT_EQ(GetMonsterGuideSearch().value, 0);
    EXPECT_TRUE(Sent().empty());
}

// The castle's setting mode puts a moved piece down with the message of
// its room kind; outside it the piece goes back.
TEST_F(InputActionsTest, CastlePiecesArePutDownByTheirRoom) {
    constexpr int32_t kPiece = 60020;
    CFurniture* piece = AddFurniture(kPiece, {}, 3, 8);
    world_.mapKind = 12;
    SetCastleSettingMode(true);
    struct Case {
        uint8_t castle, booth, attraction;
        uint16_t message;
        uint32_t field;
    };
    const Case cases[] = {{1, 0, 0, 8251, 4242}, {0, 1, 0, 8325, kPiece}, {0, 0, 1, 8418, kPiece}, {0, 0, 0, 8287, kPiece}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        CFurniture::Values& v = piece->GetValues();
        v.itemId = 4242;
        v.castleFlag = c.castle;
        v.boothFlag = c.booth;
        v.attractionFlag = c.attraction;
        Command(177, kPiece);
        ASSERT_EQ(GetActionMode(), kModePlaceFurniture);
        EXPECT_EQ(piece->GetValues().placed, 0) << "taken up";
        ClearSent();
        pick_ = GroundPick(8, 8);
        pick_.hitsPlacingFurniture = true;
        LeftClick();
        EXPECT_EQ(GetActionMode(), kModeNormal);
        const auto sent = Sent();
        const auto* r = Find(sent, c.message);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(Be32(*r, 2), c.field);
        EXPECT_EQ(piece->GetValues().placed, 1);
    }
    SetCastleSettingMode(false);
    Command(177, kPiece);
    pick_ = GroundPick(8, 8);
    pick_.hitsPlacingFurniture = true;
    ClearSent();
    LeftClick();
    EXPECT_FALSE(piece->IsHidden()) << "outside the setting mode the piece goes back";
    EXPECT_EQ(Find(Sent(), 8287), nullptr);
}

// An attraction asks before it is put down; the answer 3016 places it.
TEST_F(InputActionsTest, AnAttractionIsPutDownWhenTheBoxIsAnswered) {
    LoadItemRow(900041, "FF_ATTRACTION_UNIT");
    const FurnitureRows rows{900041};
    ASSERT_NE(CItemManager::Instance().AddItemFromFields(77, 900041, kStoreBody, 1, 0, 0, 0, 0, 0, 1), 0u);
    world_.mapKind = 12;
    SetCastleSettingMode(true);
    ASSERT_EQ(StartItemUse(77), 1);
    ASSERT_EQ(GetActionMode(), kModePlaceFurniture);
    const size_t boxes = GetOpenMsgBoxes().size();
    ClearSent();
    pick_ = GroundPick(8, 8);
    pick_.hitsPlacingFurniture = true;
    LeftClick();
    EXPECT_EQ(GetOpenMsgBoxes().size(), boxes + 1) << "the price box";
    EXPECT_EQ(Find(Sent(), 8414), nullptr) << "nothing before the answer";
    EXPECT_EQ(GameInputMessage(nullptr, WM_COMMAND, kAttractionAnswer, kMsgBoxChannel), 1);
    const auto setSent = Sent();
    const auto* set = Find(setSent, 8414);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Be32(*set, 2), 77u);
    EXPECT_EQ(GetActionMode(), kModeNormal);
    SetCastleSettingMode(false);
    CloseAllMsgBoxes();
}

// Using a potion (a double click on it in the bag or on its shortcut) goes
// through the item-use start: 2500 {serial, own id, -1, -1}. The realm's
// answer heals, takes one piece off the stack and ends the item's lock.
TEST_F(InputActionsTest, APotionIsUsedThroughTheItemUseStartAndTheAnswerEndsItsLock) {
    game_test::LoadItems({{5001, "POTION", {{17, "1"}}}});
    realm::ItemSession realmItems;
    constexpr uint32_t kPotion = 1001;  // the realm's potions: twelve in the bag
    CItemManager& items = CItemManager::Instance();
    items.ClearAll();
    ASSERT_NE(items.AddItemFromFields(kPotion, 5001, kStoreBody, kItemRecordIdentified, 0, 0, 0, 0, 0, 12), 0u);
    me_->GetStatusInfo().words[0] = static_cast<int32_t>(realmItems.OwnHp());
    ClearSent();
    items.UseItem(static_cast<int32_t>(kPotion));
    const auto sent = Sent();
    const auto* use = Find(sent, 2500);
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(Be32(*use, 2), kPotion);
    EXPECT_EQ(Be32(*use, 6), static_cast<uint32_t>(kMe)) << "used on the own character";
    EXPECT_EQ((*use)[10], 0xFF);
    EXPECT_EQ((*use)[11], 0xFF);
    const uint64_t hpBefore = realmItems.OwnHp();
    for (const std::vector<uint8_t>& answer : realmItems.Answer(*use)) ASSERT_TRUE(connection_.Peer().Send(answer));
    ASSERT_TRUE(PollUntil([&] { return items.FindItem(static_cast<int32_t>(kPotion))->Count == 11; }))
        << "one piece left the stack";
    ASSERT_TRUE(PollUntil([&] { return me_->GetItemUseState() == 0; })) << "the answer ended the item's lock";
    EXPECT_GT(realmItems.OwnHp(), hpBefore);
    ASSERT_TRUE(PollUntil([&] { return static_cast<uint64_t>(me_->GetStatusInfo().words[0]) == realmItems.OwnHp(); }))
        << "the hit points rose";
    EXPECT_TRUE(CanMyPlayerUseItem(me_)) << "the next potion may follow";
    items.ClearAll();
}

// A potion used while an attack's result is awaited is held, not sent: the
// own player's frame uses it once the result came, and it is sent once.
TEST_F(InputActionsTest, AnItemUsedWhileAnAttackResultIsAwaitedIsSentOnceAfterIt) {
    game_test::LoadItems({{5001, "POTION", {{17, "1"}}}});
    constexpr int32_t kPotion = 1001;
    CItemManager& items = CItemManager::Instance();
    items.ClearAll();
    ASSERT_NE(items.AddItemFromFields(kPotion, 5001, kStoreBody, kItemRecordIdentified, 0, 0, 0, 0, 0, 12), 0u);
    ClearSent();
    SetCurrentAttackTarget(kMonster);
    SetAwaitingAttackResult(1);
    items.UseItem(kPotion);
    Frame();
    EXPECT_EQ(Find(Sent(), 2500), nullptr) << "held while the attack's result is awaited";
    EXPECT_EQ(GetReservedItem(), kPotion);

    SetAwaitingAttackResult(0);
    Frames(3);
    const auto sent = Sent();
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const auto& r) { return Be16(r, 0) == 2500; }), 1);
    EXPECT_EQ(GetReservedItem(), 0);
    items.ClearAll();
}

// The prompt to return to the save point goes when the character lives again
// (revived by another player); the destination marker goes once it stands.
TEST_F(InputActionsTest, RevivalClosesTheSavePointPromptAndStandingHidesTheDestination) {
    me_->SetDead(true);
    StartReturnToSavePointTimer(0);
    clock_.AdvanceSeconds(0.1);
    CheckReturnToSavePointTimer();
    ASSERT_TRUE(IsReturnToSavePointBoxOpen());
    Frame();
    EXPECT_TRUE(IsReturnToSavePointBoxOpen()) << "kept while dead";
    me_->SetDead(false);
    Frame();
    EXPECT_FALSE(IsReturnToSavePointBoxOpen());

    pick_ = GroundPick(7, 5);
    LeftClick();
    ASSERT_TRUE(GetPlayerActionState().destinationShown);
    Frames(90);
    ASSERT_EQ(me_->GetCellX(), 7);
    EXPECT_FALSE(GetPlayerActionState().destinationShown) << "arrived and standing";
}

// A trade asked through the right-click menu holds the player still until
// the server answers: the answer (2571) and the trade's end (2588) each free
// it again, so that it can walk and talk.
TEST_F(InputActionsTest, TheTradeRequestHoldsThePlayerOnlyUntilTheAnswer) {
    for (const uint16_t answer : {2571, 2588}) {
        SCOPED_TRACE(answer);
        ClearSent();
        Command(101, kOther);  // Trade
        ASSERT_TRUE(me_->IsTrading());
        EXPECT_NE(Find(Sent(), 2570), nullptr) << "the request went out";
        EXPECT_FALSE(CanMyPlayerMove(me_)) << "held while the request is open";
        realm::GameRecordWriter w(answer);
        if (answer == 2571) w.U8(0);
        ASSERT_TRUE(connection_.Peer().Send(w.Record()));
        ASSERT_TRUE(PollUntil([this] { return !me_->IsTrading(); }));
        EXPECT_TRUE(CanMyPlayerMove(me_));
    }
}

TEST_F(InputActionsTest, APickUpIsPendingAndAPossessedItemTakesItsPlace) {
    LoadItemRow(500065, "ARROW");  // kind 65: the right-hand possession place
    GroundItem item;
    item.id = 1000000123;
    item.itemId = 500065;
    item.entry = CItemContainer::Instance().Find(500065);
    item.cellX = 6;
    item.cellZ = 5;
    item.possessorName = u"Tamsin";
    InputPick itemPick = GroundPick(6, 5);
    itemPick.groundItem = &item;
    pick_ = itemPick;
    ClearSent();
    LeftClick();
    EXPECT_NE(Find(Sent(), 2020), nullptr);
    const auto entry = CItemManager::Instance().FindPossessionEntry(item.id);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->place, 0);
    EXPECT_EQ(entry->name, u"Tamsin");
    CItemManager::Instance().RemovePossessionById(item.id);
}

// The inertial drag hands its speed to the camera (which turns by itself
// while the button is held); Ctrl with a vertical drag zooms.
TEST_F(InputActionsTest, CameraDragsFollowTheDragTypeAndCtrlZooms) {
    CCamera& camera = GetMainCamera();
    auto drag = [&](int32_t dx, int32_t dy) {
        backend_->InjectMouse(window_, WM_RBUTTONDOWN, kMouse, MK_RBUTTON);
        Frame();
        backend_->InjectMouse(window_, WM_MOUSEMOVE, Point{kMouse.x + dx, kMouse.y + dy}, MK_RBUTTON);
        Frame();
    };
    GetInputOptions().cameraDragType = 1;
    drag(8, 0);
    EXPECT_FLOAT_EQ(camera.yawSpeed, 0.0f) << "8 pixels start no turn";
    backend_->InjectMouse(window_, WM_MOUSEMOVE, Point{kMouse.x + 28, kMouse.y}, MK_RBUTTON);
    Frame();
    EXPECT_NEAR(camera.yawSpeed, 20 * 0.017453292f * 0.02f, 1e-6f) << "the camera turns by itself";
    EXPECT_EQ(camera.dragActive, 1);
    backend_->InjectMouse(window_, WM_RBUTTONUP, kMouse, 0);
    Frame();
    EXPECT_FLOAT_EQ(camera.yawSpeed, 0.0f);
    GetInputOptions().cameraDragType = 0;

    const float zoom = camera.GetZoom(), pitch = camera.GetPitch();
    Key(VK_CONTROL, true);
    drag(0, -20);
    Key(VK_CONTROL, false);
    backend_->InjectMouse(window_, WM_RBUTTONUP, kMouse, 0);
    Frame();
    EXPECT_NEAR(camera.GetZoom(), zoom - 2.0f * kFrame, 1e-4f) << "Ctrl and a drag up zoom in";
    EXPECT_FLOAT_EQ(camera.GetPitch(), pitch);
}

// A window with a preview model: its right press takes the mouse and raises
// the model-dragging flag, its release lets both go and stops its camera.
class PreviewWindow : public vanta::CCtrlWindow {
public:
    int32_t OnMouse(uint32_t message, int32_t, int32_t, uint64_t, int64_t) override {
        if (message == WM_RBUTTONDOWN) {
            vanta::SetCtrlCapture(this, nullptr, vanta::kCaptureControl);
            SetWindowModelDragging(1);
        } else if (message == WM_RBUTTONUP) {
            vanta::ReleaseCtrlCapture();
            SetWindowModelDragging(0);
            camera.dragActive = 0;
            camera.yawSpeed = 0.0f;
        }
        return 1;
    }
    CCamera camera;
};

// The right drag that a preview window started turns the camera of the
// active window's preview, never the main camera, and its release opens no
// menu; without the window's flag the main camera turns.
TEST_F(InputActionsTest, ARightDragOverAPreviewTurnsTheActiveWindowsPreviewCamera) {
    PreviewWindow shop;
    vanta::CCtrlWindow other;
    ASSERT_TRUE(shop.Create(0, vanta::kKindWindow, u"shop", vanta::kStyleVisible, vanta::Rect{300, 200, 600, 400},
                            &GetDesktop(), 901));
    ASSERT_TRUE(other.Create(0, vanta::kKindWindow, u"other", vanta::kStyleVisible, vanta::Rect{0, 0, 200, 200},
                             &GetDesktop(), 902));
    CCamera& preview = shop.camera;
    preview.SetMode(9);
    m_->AttachPreviewSlot(9, &shop, &preview);
    CCamera& main = GetMainCamera();
    const float mainYaw = main.GetYaw(), previewYaw = preview.GetYaw();
    const auto drag = [&](Point from, int32_t dx) {
        backend_->InjectMouse(window_, WM_MOUSEMOVE, from, 0);
        backend_->InjectMouse(window_, WM_RBUTTONDOWN, from, MK_RBUTTON);
        Frame();
        backend_->InjectMouse(window_, WM_MOUSEMOVE, Point{from.x + dx, from.y}, MK_RBUTTON);
        Frame();
        backend_->InjectMouse(window_, WM_RBUTTONUP, Point{from.x + dx, from.y}, 0);
        Frame();
    };

    pick_ = CharaPick(kOther);
    GetRightMenuState().items.clear();
    drag(kMouse, 20);
    ASSERT_EQ(vanta::CCtrlBase::GetActiveWindow(), &shop);
    EXPECT_NEAR(preview.GetYaw(), previewYaw + 20 * 0.017453292f * 0.5f, 1e-5f) << "preview mode 9 turns half a degree";
    EXPECT_FLOAT_EQ(main.GetYaw(), mainYaw) << "the main camera stays";
    EXPECT_FALSE(vanta::IsCtrlCaptureActive());
    EXPECT_TRUE(GetRightMenuState().items.empty()) << "the drag's release opens no menu";

    // The flag raised while another window is active: no preview turns.
    pick_ = GroundPick(8, 8);
    const float turned = preview.GetYaw();
    other.Activate();
    SetWindowModelDragging(1);
    drag(Point{100, 100}, 20);
    SetWindowModelDragging(0);
    EXPECT_FLOAT_EQ(preview.GetYaw(), turned);
    EXPECT_FLOAT_EQ(main.GetYaw(), mainYaw);

    drag(Point{700, 500}, 20);  // over the field
    EXPECT_FLOAT_EQ(preview.GetYaw(), turned);
    EXPECT_NE(main.GetYaw(), mainYaw) << "without the flag the main camera turns";
    main.SetYaw(mainYaw);
    m_->ClearPreviewSlot(9);
    EXPECT_FALSE(vanta::IsCtrlCaptureActive());
    shop.Destroy();
    other.Destroy();
    GetDesktop().TakeFocus();
}

// A window with two previews side by side: its right press marks the camera
// of the half it falls in as the one dragged.
class TwoPreviewWindow : public vanta::CCtrlWindow {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t, uint64_t, int64_t) override {
        if (message == WM_RBUTTONDOWN) {
            vanta::SetCtrlCapture(this, nullptr, vanta::kCaptureControl);
            SetPreviewDragOwner(x < Width() / 2 ? left : right, this);
            SetWindowModelDragging(1);
        } else if (message == WM_RBUTTONUP) {
            vanta::ReleaseCtrlCapture();
            SetWindowModelDragging(0);
            ClearPreviewDragOwner(left);
            ClearPreviewDragOwner(right);
        }
        return 1;
    }
    CCamera left, right;
};

// Of a window's several previews the drag turns the one it started on, not
// the window's first.
TEST_F(InputActionsTest, ARightDragTurnsThePreviewItStartedOnOfAWindowWithSeveral) {
    TwoPreviewWindow w;
    ASSERT_TRUE(w.Create(0, vanta::kKindWindow, u"figures", vanta::kStyleVisible, vanta::Rect{300, 200, 600, 400},
                         &GetDesktop(), 903));
    w.left.SetMode(9);
    w.right.SetMode(9);
    m_->AttachPreviewSlot(2, &w, &w.left);
    m_->AttachPreviewSlot(3, &w, &w.right);
    const float leftYaw = w.left.GetYaw(), rightYaw = w.right.GetYaw();
    const Point from{520, 300};  // the right half
    pick_ = GroundPick(8, 8);
    backend_->InjectMouse(window_, WM_MOUSEMOVE, from, 0);
    backend_->InjectMouse(window_, WM_RBUTTONDOWN, from, MK_RBUTTON);
    Frame();
    backend_->InjectMouse(window_, WM_MOUSEMOVE, Point{from.x + 20, from.y}, MK_RBUTTON);
    Frame();
    backend_->InjectMouse(window_, WM_RBUTTONUP, Point{from.x + 20, from.y}, 0);
    Frame();
    ASSERT_EQ(vanta::CCtrlBase::GetActiveWindow(), &w);
    EXPECT_NEAR(w.right.GetYaw(), rightYaw + 20 * 0.017453292f * 0.5f, 1e-5f) << "the preview under the press";
    EXPECT_FLOAT_EQ(w.left.GetYaw(), leftYaw) << "the window's first preview stays";
    m_->ClearPreviewSlot(2);
    m_->ClearPreviewSlot(3);
    w.Destroy();
    GetDesktop().TakeFocus();
}

// Camera mode 18 hands the held keys to its window as a mask.
TEST_F(InputActionsTest, TheFreeCameraModeMasksTheKeys) {
    GetMainCamera().SetMode(kCameraModeFree);
    FreeCameraKeyState& k = GetFreeCameraKeyState();
    k = FreeCameraKeyState{};
    Key(VK_HOME, true);
    Key(VK_LEFT, true);
    Key(VK_RIGHT, true);
    Key(VK_DELETE, true);
    Frame();  // a movement key pressed this frame ends the step
    Frame();
    EXPECT_EQ(k.keyMask, 0x1u | 0x100u) << "Home, and Left with Right cancel out";
    Key(VK_HOME, false);
    Key(VK_LEFT, false);
    Key(VK_RIGHT, false);
    Key(VK_DELETE, false);
    Key(VK_NUMPAD0 + 3, true);
    k.counter = 5;
    Frame();
    Key(VK_NUMPAD0 + 3, false);
    EXPECT_EQ(k.selectedIndex, 2);
    EXPECT_EQ(k.counter, 0);
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding) << "the keys do not walk";
    GetMainCamera().SetMode(0);
}

// A window that blocks only in some state answers the busy test itself.
TEST_F(InputActionsTest, ABusyWindowBlocksOnlyInItsBlockingState) {
    bool blocking = false;
    GameWindowEntry entry;
    entry.name = "HairTryOnWindow";
    entry.isOpen = [] { return true; };
    entry.blocksActions = [&] { return blocking; };
    RegisterGameWindow(entry);
    EXPECT_EQ(GetBusyWindowState(), 0) << "open, not in its mode 2";
    blocking = true;
    EXPECT_EQ(GetBusyWindowState(), 36);
    EXPECT_FALSE(CanMyPlayerAccessNpc(me_));
    EXPECT_TRUE(CanMyPlayerAccessNpc2(me_));
    UnregisterGameWindow("HairTryOnWindow");
}

// The middle button opens the information of the character under the
// cursor; a window that cannot open says so in the log.
TEST_F(InputActionsTest, TheMiddleButtonOpensTheCharactersInformation) {
    std::vector<int32_t> opened;
    bool opens = true;
    GetMenuCommandHooks().openCharaInfo = [&](int32_t id) {
        opened.push_back(id);
        return opens;
    };
    game_test::LoadTexts("GAME_CANT_OPEN_CHRINFO,\"cannot open\"\r\n");
    pick_ = CharaPick(kOther);
    Click(WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON);
    EXPECT_EQ(opened, std::vector<int32_t>{kOther});
    opens = false;
    Click(WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON);
    EXPECT_EQ(LastChatText(), u"cannot open");

    constexpr int32_t kPartner = 20001;
    CPet* partner = Live(m_->GetOrCreatePet(m_->Map(CCharacterManager::kPets), kPartner), kPartner);
    partner->SetPetKind(23);
    partner->SetOwner(kMe, 0);
    Place(*partner, 5, 6);
    int32_t partnerWindows = 0;
    RegisterWindowAction("OpenPartnerDetailWnd", [&] { ++partnerWindows; });
    pick_ = CharaPick(kPartner);
    Click(WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON);
    EXPECT_EQ(partnerWindows, 1) << "the own partner opens its window";
    partner->SetOwner(kOther, 0);
    Click(WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON);
    EXPECT_EQ(partnerWindows, 1) << "another player's partner does not";
    RegisterWindowAction("OpenPartnerDetailWnd", nullptr);
    GetMenuCommandHooks().openCharaInfo = nullptr;
    GetTextTable().Clear();
}

// The gauge's charging frame follows the elapsed share of the duration;
// the not-set sprite plays its frames once at 30 a second.
TEST(InputDraw, TheGaugeAndTheNotSetSpriteFollowTheirClocks) {
    struct Charge {
        int32_t elapsed, duration, frames, frame;
    };
    for (const Charge& c : {Charge{0, 1000, 10, 0}, Charge{550, 1000, 10, 5}, Charge{1000, 1000, 10, 9},
                            Charge{4000, 1000, 10, 9}, Charge{-5, 1000, 10, 0}, Charge{10, 0, 10, 9}, Charge{10, 100, 0, 0}})
        EXPECT_EQ(GaugeChargeFrame(c.elapsed, c.duration, c.frames), c.frame) << c.elapsed << "/" << c.duration;
    EXPECT_EQ(NotSetSpriteFrameAt(0.0f, 4), 0);
    EXPECT_EQ(NotSetSpriteFrameAt(0.05f, 4), 1);
    EXPECT_EQ(NotSetSpriteFrameAt(0.2f, 4), -1) << "ended after four frames";
    EXPECT_EQ(NotSetSpriteFrameAt(0.0f, 0), -1) << "no sprite";
}

// A right drag on the piece in hand turns it (Shift about z) and does not
// cancel the placement.
TEST_F(InputActionsTest, ARightDragTurnsThePieceInHand) {
    TakeUpGardenChair(60003);
    ASSERT_EQ(GetActionMode(), kModePlaceFurniture);
    const CFurniture& inHand = m_->GetPlacementFurniture();
    const float direction = inHand.GetDirection(), angleZ = inHand.GetAngleZ();
    pick_ = GroundPick(8, 8);
    pick_.hitsPlacingFurniture = true;
    backend_->InjectMouse(window_, WM_RBUTTONDOWN, kMouse, MK_RBUTTON);
    Frame();
    backend_->InjectMouse(window_, WM_MOUSEMOVE, Point{kMouse.x + 15, kMouse.y}, MK_RBUTTON);
    Frame();
    EXPECT_FLOAT_EQ(inHand.GetDirection(), direction + 15.0f);
    Key(VK_SHIFT, true);
    backend_->InjectMouse(window_, WM_MOUSEMOVE, Point{kMouse.x + 5, kMouse.y}, MK_RBUTTON);
    Frame();
    Key(VK_SHIFT, false);
    EXPECT_FLOAT_EQ(inHand.GetAngleZ(), angleZ - 10.0f);
    backend_->InjectMouse(window_, WM_RBUTTONUP, kMouse, 0);
    Frame();
    EXPECT_EQ(GetActionMode(), kModePlaceFurniture) << "the turn is no cancelling right click";
    ResetMyPlayerActionState();
    SetGardenSettingMode(false);
}

// Items that start their own way: fishing bait asks to be equipped, kind
// 23 asks the server at once, the kinds 43 to 46 need skill 953 at their
// level.
TEST_F(InputActionsTest, ItemsThatStartTheirOwnWay) {
    game_test::LoadItems({{900022, "USE", {}}, {900023, "FACECHANGE", {}}, {900043, "BAIT_ANIMAL", {}},
                          {900044, "BAIT_INSECT", {}}});
    game_test::LoadTexts("GAME_SMSG_SKLEARN_USEERR4,\"no skill\"\r\nGAME_SMSG_NOT_ENOUGH_SKILLLV,\"low level\"\r\n");
    const std::string bait = "900022\r\n";
    ASSERT_TRUE(CFishBaitContainer::Instance().Load(bait.data(), bait.size(), 932));
    CItemManager& items = CItemManager::Instance();
    for (uint32_t serial : {22u, 23u, 43u, 44u}) items.AddItemFromFields(serial, 900000 + serial, kStoreBody, 1, 0, 0, 0, 0, 0, 1);
    ClearSent();
    StartItemUse(22);
    StartItemUse(23);
    auto sent = Sent();
    ASSERT_NE(Find(sent, 8556), nullptr);
    EXPECT_EQ(Be32(*Find(sent, 8556), 2), 22u) << "the bait's serial";
    EXPECT_NE(Find(sent, 7410), nullptr);
    EXPECT_EQ(Find(sent, 2500), nullptr) << "neither is an ordinary use";

    StartItemUse(43);
    EXPECT_EQ(LastChatText(), u"no skill");
    LearnedSkillTable& skills = me_->GetSkillList();
    skills.ids[0][0] = 953;
    skills.levels[0][0] = 1;
    StartItemUse(43);
    EXPECT_EQ(LastChatText(), u"low level") << "kind 43 needs level 3";
    EXPECT_NE(me_->GetItemInUse(), 43) << "a refused item is not used";
    ClearChatLogLines();
    StartItemUse(44);
    EXPECT_EQ(ChatLineCount(), 0u) << "kind 44 needs level 1";
    EXPECT_EQ(me_->GetItemInUse(), 44);
    skills.Clear();
    GetTextTable().Clear();
}

// A piece of an another-world entry opens the book at the entry (9124 with
// the tab and page of the entry's level 1 row) and remembers which piece it
// is; an item that is no piece is used the ordinary way, and the book
// closes when it is toggled again.
TEST_F(InputActionsTest, AnAnotherWorldPieceOpensTheBookAtItsEntry) {
    // Entries 7106 and 7107 stand in tab 2 at slots 0 and 1 of page 1; the
    // level 5 row of 7107 names its pieces (900531 the fourth, 900532 the
    // seventh of the second list).
    const std::string rows =
        "7106,a,2,1\n"
        "7107,b,2,1\n"
        "7107,b,2,5,0,1,2,3,900531,5,6,7,8,11,12,13,14,15,16,900532,18,1\n";
    ASSERT_TRUE(CAnotherPageContainer::Instance().Load(rows.data(), rows.size()));
    game_test::LoadItems({{900531, "ANOTHER_PIECE", {}}, {900532, "ANOTHER_PIECE", {}}, {900533, "ANOTHER_PIECE", {}}});
    CItemManager& items = CItemManager::Instance();
    for (uint32_t serial : {531u, 532u, 533u}) items.AddItemFromFields(serial, 900000 + serial, kStoreBody, 1, 0, 0, 0, 0, 0, 1);
    ResetAnotherWorld();
    RegisterAnotherWorldWindows();  // the piece opener and the book's toggles
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    ClearSent();

    // With no entry asked for ("/ui_anotherbook"), a closed book is asked
    // for at the first page of tab 0 for a player whose entry has no row
    // (the book window's own tests close an open one).
    EXPECT_TRUE(DispatchSlashCommand(u"/ui_anotherbook"));
    const auto toggled = Sent();
    ASSERT_NE(Find(toggled, 9124), nullptr) << ::testing::PrintToString(Ids(toggled));
    EXPECT_EQ((*Find(toggled, 9124))[2], 0);
    EXPECT_EQ((*Find(toggled, 9124))[3], 1);
    ASSERT_TRUE(PollUntil([&book] { return book.requestPending == 0; })) << "the realm answers";

    struct Row {
        uint32_t serial;
        int32_t piece;
    } const pieces[] = {{531, 3}, {532, 6}};
    for (const Row& row : pieces) {
        SCOPED_TRACE(row.serial);
        StartItemUse(static_cast<int32_t>(row.serial));
        const auto sent = Sent();
        const auto* request = Find(sent, 9124);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ((*request)[2], 2) << "the entry's tab";
        EXPECT_EQ((*request)[3], 1) << "the entry's page";
        EXPECT_EQ(Find(sent, 2500), nullptr) << "no ordinary use";
        EXPECT_EQ(book.openEntryId, -1) << "the entry asked for is taken";
        EXPECT_EQ(book.selectedTab, 2);
        EXPECT_EQ(book.selectedSlot, 1);
        // The realm answers the page: the piece waiting for it is taken up
        // (no book window here to start its setting).
        EXPECT_TRUE(PollUntil([&book] { return book.requestPending == 0; }));
        EXPECT_EQ(book.openPieceIndex, -1) << row.piece;
    }

    StartItemUse(533);
    const auto plain = Sent();
    EXPECT_EQ(Find(plain, 9124), nullptr) << "no entry lists it";
    EXPECT_NE(Find(plain, 2500), nullptr) << "used the ordinary way";
    me_->SetItemUseState(0);
    GetAnotherBookActions().boxOpen = true;
    StartItemUse(531);
    EXPECT_EQ(Find(Sent(), 9124), nullptr) << "the book asks for a confirmation";
    GetAnotherBookActions().boxOpen = false;

    RegisterSlashCommand(u"/ui_anotherbook", nullptr);
    RegisterWindowAction("ToggleAnotherTalewindWnd", nullptr);
    SetTalewindPieceOpener(nullptr);
    ResetAnotherWorld();
    items.ClearAll();
}

// While the target of skill 5612 or 5618 is chosen, the wheel steps its
// level within the partner's levels for it, wrapping, and does not zoom.
TEST_F(InputActionsTest, TheWheelStepsThePartnerSkillLevel) {
    const std::string rows = "900088,5612,1,0,0,0,0\r\n900088,5612,2,0,0,0,0\r\n900088,5612,3,0,0,0,0\r\n";
    ASSERT_TRUE(CPartnerProtectSkillContainer::Instance().Load(rows.data(), rows.size()));
    game_test::LoadItems({{900088, "PARTNER", {}}});
    CItemManager::Instance().AddItemFromFields(88, 900088, kEquipPet, 1, 0, 0, 0, 0, 0, 1);
    pick_ = GroundPick(9, 5);
    Frame();
    me_->SetActionState(1);
    me_->SetCurrentSkill(5612, 2);
    const float zoom = GetMainCamera().GetZoom();
    OnMouseWheel(120, kFrame);
    EXPECT_EQ(me_->GetCurrentSkillLevel(), 3);
    OnMouseWheel(120, kFrame);
    EXPECT_EQ(me_->GetCurrentSkillLevel(), 1) << "past the top it wraps";
    OnMouseWheel(-240, kFrame);
    EXPECT_EQ(me_->GetCurrentSkillLevel(), 2);
    EXPECT_FLOAT_EQ(GetMainCamera().GetZoom(), zoom) << "the wheel did not zoom";
    me_->SetActionState(0);
}

// The gauge runs on the shell's gauge object (which the server's answers
// start too): charging, then full; a restart keeps the phase.
TEST_F(InputActionsTest, TheGaugeRunsOnTheShellsGaugeClock) {
    const GameInputState& input = GetGameInputState();
    SetLongRangeGaugeTarget(kMonster);
    StartLongRangeGauge(100);
    Frame();
    EXPECT_EQ(input.gaugePhase, 1);
    EXPECT_EQ(input.gaugeTarget, kMonster);
    clock_.AdvanceSeconds(0.2);
    Frame();
    EXPECT_EQ(input.gaugePhase, 2);
    EXPECT_EQ(input.gaugeElapsed, 100);
    RestartLongRangeGaugeClock();
    Frame();
    EXPECT_EQ(input.gaugePhase, 2) << "a restart keeps the phase";
    StopLongRangeGauge();
    Frame();
    EXPECT_EQ(input.gaugePhase, 0);
    EXPECT_FALSE(GetLongAtkGauge().active);
}

// The furniture menus asked of the game's state: a placed piece in the
// garden's setting mode, and the furniture list's menu of a piece in hand.
TEST_F(InputActionsTest, FurnitureMenusFollowThePieceAndTheSettingMode) {
    constexpr int32_t kPiece = 60030;
    CFurniture* piece = AddFurniture(kPiece, {}, 7, 7);
    std::vector<int32_t> commands;
    GetMenuQueries().show = [&](const RightMenuState& state) {
        commands.clear();
        for (const RightMenuItem& item : state.items) commands.push_back(item.command);
    };
    SetGardenSettingMode(true);
    ASSERT_TRUE(RightClickMenu(kPiece));
    EXPECT_EQ(commands, (std::vector<int32_t>{146, 147, 145, 149}));
    piece->GetValues().passThrough = 1;
    piece->GetValues().passMode = 1;
    ASSERT_TRUE(ShowFurnitureListMenu(kPiece));
    EXPECT_EQ(commands, (std::vector<int32_t>{146, 147, 145})) << "always passable: no pass-through entry";
    piece->GetValues().placed = 0;
    ASSERT_TRUE(ShowFurnitureListMenu(kPiece));
    EXPECT_EQ(commands, (std::vector<int32_t>{147, 145})) << "a piece in hand gets the edit entries";
    SetGardenSettingMode(false);

    // In the castle's setting mode another member's piece is removed only by
    // a master or a member with the ring's flag (rank bit 0 or 2).
    SetCastleSettingMode(true);
    piece->GetValues().ownerValue = me_->GetCharaId() + 1;
    ASSERT_TRUE(ShowFurnitureListMenu(kPiece));
    EXPECT_EQ(commands, (std::vector<int32_t>{177})) << "no removal of another's piece";
    CRingMng::GetInstance().SetMember(0, me_->GetCharaId(), u"Rowan", 0, 0, 0x4);
    ASSERT_TRUE(ShowFurnitureListMenu(kPiece));
    EXPECT_EQ(commands, (std::vector<int32_t>{177, 176})) << "a flagged member removes it";
    CRingMng::GetInstance().Clear();
    SetCastleSettingMode(false);
}

// While a camera work owns the camera, Ctrl with an arrow turns nothing.
TEST_F(InputActionsTest, CameraKeysRestWhileACameraWorkRuns) {
    CameraWorkPlayer::Load(CameraWorkKeys(2), false);
    CameraWorkPlayer::Start(0);
    ASSERT_TRUE(CameraWorkPlayer::IsActive());
    const float yaw = GetMainCamera().GetYaw();
    Key(VK_CONTROL, true);
    Key(VK_LEFT, true);
    Frame();
    Frame();
    Key(VK_LEFT, false);
    Key(VK_CONTROL, false);
    Frame();
    EXPECT_FLOAT_EQ(GetMainCamera().GetYaw(), yaw);
    CameraWorkPlayer::Stop();
}

// Furniture of a castle whose owner has left the ring is labelled so in
// the hover selection menu while the own player belongs to that ring.
TEST_F(InputActionsTest, TheHoverMenuLabelsFurnitureOfADepartedOwner) {
    constexpr int32_t kPiece = 60040;
    CFurniture::Values values;
    values.ownerValue = 777;
    AddFurniture(kPiece, values, 7, 7)->SetName(u"Chair");
    me_->SetRingId(5);
    GetOwnCastleState().castleRingId = 5;
    EXPECT_EQ(GetRingOwnerLabel(kPiece), u"【---脱退者---】");
    EXPECT_EQ(GetRingOwnerLabel(kOther), u"") << "players get no label";
    std::vector<RightMenuState> shown;
    GetMenuQueries().show = [&](const RightMenuState& state) { shown.push_back(state); };
    pick_ = CharaPick(kPiece);
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].menuKind, 2) << "a labelled piece opens the selection menu";
    ASSERT_EQ(shown[0].items.size(), 1u);
    EXPECT_EQ(shown[0].items[0].text, u"【---脱退者---】Chair");
    EXPECT_EQ(shown[0].items[0].command, kPiece);
    GetOwnCastleState().castleRingId = 6;
    EXPECT_EQ(GetRingOwnerLabel(kPiece), u"") << "another ring's castle";
    GetOwnCastleState() = OwnCastleState{};
}

// Riding furniture offers the seats of its furniture_ride.csv row in the
// ride choice window, which answers for the menu's furniture.
TEST_F(InputActionsTest, TheRideChoiceOffersTheSeatsAndAnswersForTheFurniture) {
    constexpr int32_t kPiece = 60050;
    const std::string rides = "5001,1,Front,0,Middle,2,Back\r\n";
    ASSERT_TRUE(CFurnitureRideContainer::Instance().Load(rides.data(), rides.size()));
    CFurniture::Values values;
    values.itemId = 5001;
    AddFurniture(kPiece, values, 7, 7);
    CFieldMap::Instance().SetMap(70010000, 255, 255, 1);  // a garden
    world_.mapKind = 9;
    SetContextMenuObjectId(0);
    Command(157, kPiece);
    EXPECT_EQ(GetContextMenuObjectId(), static_cast<uint32_t>(kPiece)) << "the window answers for this furniture";
    CRideChoiceWin& window = GetRideChoiceWin();
    ASSERT_TRUE(window.IsCreated());
    RegisterChoiceWindows();  // the shell's start-up
    EXPECT_EQ(GetBusyWindowState(), 7) << "the open choice keeps the player from acting";
    ASSERT_EQ(window.items.size(), 2u) << "seat 1 is not offered";
    EXPECT_EQ(window.items[0].text, u"Front");
    EXPECT_EQ(window.items[1].value, 2);
    struct Recorder : AnswerSender {
        std::vector<AnswerMessage> sent;
        int32_t Send(const AnswerMessage& message) override {
            sent.push_back(message);
            return 0;
        }
    } answers;
    SetAnswerSender(&answers);
    window.list.SetCurSel(1);
    window.OnOK();
    SetAnswerSender(nullptr);
    ASSERT_EQ(answers.sent.size(), 1u);
    EXPECT_EQ(answers.sent[0].id, 7221);
    EXPECT_EQ(answers.sent[0].values, (std::vector<uint32_t>{kPiece, 2u})) << "the furniture and the chosen seat";
    EXPECT_EQ(GetBusyWindowState(), 0);
    UnregisterGameWindow("RideChoiceWin");
    UnregisterGameWindow("ClientChoiceWin");
    CloseRideChoiceWin();
    CFieldMap::Instance().Unload();
}


// On the partner-protect stage (map kind 17) a ground click sends the unit
// with the stage's ground skill and a click on a character with its target
// skill; the own player neither walks nor attacks. The free view pans and
// turns with the right drag and pans with the movement keys.
TEST_F(SkillUseTest, ThePartnerProtectStageTakesClicksDragsAndKeys) {
    SetSkillEffectRecords({Skill(5600, 0x4, 6, 0), Skill(5601, 0x2, 6, 0)});
    world_.mapKind = 17;
    pick_ = GroundPick(7, 6);
    LeftClick();
    auto sent = Sent();
    const auto* move = Find(sent, 4999);
    ASSERT_NE(move, nullptr) << ::testing::PrintToString(Ids(sent));
    EXPECT_EQ(Be16(*move, 2), 5600);
    EXPECT_EQ((*move)[8], 7);
    EXPECT_EQ((*move)[9], 6);
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding);
    EXPECT_EQ(GetActionMode(), kModeNormal);
    me_->SetActionState(0);

    pick_ = CharaPick(kMonster);
    LeftClick();
    sent = Sent();
    const auto* attack = Find(sent, 4999);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(Be16(*attack, 2), 5601);
    EXPECT_EQ(Be32(*attack, 4), static_cast<uint32_t>(kMonster));
    EXPECT_EQ(Find(sent, 3999), nullptr) << "no attack of the own player";
    EXPECT_EQ(GetActionMode(), kModeNormal);
    me_->SetActionState(0);

    const float* point = CPartnerProtectMng::GetCameraPoint();
    const float x0 = point[0], z0 = point[2], yaw0 = CPartnerProtectMng::GetFreeViewYaw();
    CPartnerProtectMng::SetState(2);
    const float mainYaw = GetMainCamera().GetYaw();
    pick_ = GroundPick(7, 6);
    backend_->InjectMouse(window_, WM_RBUTTONDOWN, kMouse, MK_RBUTTON);
    Frame();
    backend_->InjectMouse(window_, WM_MOUSEMOVE, Point{kMouse.x + 20, kMouse.y + 10}, MK_RBUTTON);
    Frame();
    EXPECT_NEAR(point[0], x0 - 60.0f, 1e-3f) << "dragging right pans the view left";
    EXPECT_NEAR(point[2], z0 + 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(GetMainCamera().GetYaw(), mainYaw) << "the stage took the drag";
    Key(VK_SHIFT, true);
    backend_->InjectMouse(window_, WM_MOUSEMOVE, Point{kMouse.x + 40, kMouse.y + 10}, MK_RBUTTON);
    Frame();
    Key(VK_SHIFT, false);
    EXPECT_NEAR(CPartnerProtectMng::GetFreeViewYaw(), yaw0 + 0.1f, 1e-5f) << "Shift turns by 0.005 a pixel";
    EXPECT_NEAR(point[0], x0 - 60.0f, 1e-3f) << "and does not pan";
    backend_->InjectMouse(window_, WM_RBUTTONUP, kMouse, 0);
    Frame();
    CPartnerProtectMng::TurnFreeView(-0.1f);

    GetMainCamera().SetMode(kCameraModePartnerProtect);
    const float x1 = point[0], z1 = point[2];
    Key(VK_UP, true);
    Frames(2);
    Key(VK_UP, false);
    Frame();
    EXPECT_NEAR(point[2], z1 + 2000.0f * kFrame, 1e-2f) << "the held key pans from the second frame";
    EXPECT_NEAR(point[0], x1, 1e-3f);
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding) << "the own player stays";

    CPartnerProtectMng::PanFreeView(x0 - point[0], z0 - point[2]);
    CPartnerProtectMng::SetState(0);
    world_.mapKind = 0;
}

}  // namespace input_actions_tests
