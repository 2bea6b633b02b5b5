#pragma once
// The login screens on a toolkit desktop of the test's own (headless glyphs),
// with the sample layouts and texts, a hand-stepped clock and the game task
// tree; LoginRealmTest adds the account and lobby servers of the local realm
// over 127.0.0.1 and the client's two session contexts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/client_entry.h"
#include "app/test_hand/test_hand.h"
#include "app/desktop/desktop.h"
#include "app/game_init.h"
#include "app/logout_sequence.h"
#include "services/settings/client_settings.h"
#include "services/settings/server_list.h"
#include "services/util/name_tables.h"
#include "core/text/text_table.h"
#include "nmw/core.h"
#include "nmw/tcp.h"
#include "platform/font/font.h"
#include "platform/net/socket.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"
#include "session/login_digest.h"
#include "session/sessions.h"
#include "tools/login_samples.h"
#include "tools/realm/account_peer.h"
#include "tools/realm/lobby_peer.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/login/guest_id_window.h"
#include "windows/login/login_dlg.h"
#include "windows/login/startup_task.h"
#include "windows/login/virtual_key_wnd.h"
#include "platform/os/process.h"
#include "windows/login/login_session_views.h"

class LoginScreenTest : public ::testing::Test {
protected:
    // Extra text rows (edition switches) go before the samples, so they win.
    virtual std::string ExtraTexts() const { return ""; }

    void SetUp() override {
        vanta::GetUIState() = vanta::UIState{};
        InstallSessionViews();
        texts_ = ExtraTexts() + tools::LoginSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts_.data(), texts_.size()));
        BuildJobNameTable();  // the start-up's name tables, from these texts
        ApplyLocalSystemSwitches();
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        // The shell's desktop under the test hand.
        hand_ = std::make_unique<test_hand::Hand>();
        hand_->CheckReach(true);
        for (int i = 0; i < 4; ++i) GetDesktop().SetConnectionLamp(i, 0);
        GetClientSettings() = ClientSettings{};
        ClearLoginCredentials();
        CloseAllMsgBoxes();
        GetSessionStateBlock() = SessionStateBlock{};
        GetServerListFileTable().Clear();
        GetAccountServerTable().Clear();
        SetServerReselectPending(false);
        SetAutoLoginMode(0);
        clock_.SetSeconds(1000.0);
        InitGameTasks();
        // Dialog answers reach their owner tasks, as the client installs it.
        SetOwnerTaskMessenger([](uint32_t tag, int32_t id, uint32_t message, intptr_t a, intptr_t b) {
            if (TaskNode* task = Task_Find(GetRootTask(), tag, id)) {
                Task_SendMessage(task, 0, static_cast<int32_t>(message), a, b);
            }
        });
    }

    void TearDown() override {
        CloseCreateVirtualKeyWnd();
        GetGuestIdWindow().Forget();
        CloseLoginDlg();
        KillRootTask();
        SetOwnerTaskMessenger(nullptr);
        hand_.reset();
        WindowParamDoc::Instance().Clear();
        GetTextTable().Clear();
        BuildJobNameTable();  // no pointers into the texts just cleared
        CloseAllMsgBoxes();
        ClearLoginCredentials();
    }

    CLoginDlg& OpenDialog() {
        CLoginDlg* dialog = OpenLoginDlg(nullptr);
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    // One frame of the interface: the input snapshot and every window's update.
    void Frame() { hand_->Frames(); }
    static vanta::CCtrlDesktop& Desktop() { return *vanta::CCtrlBase::GetDesktop(); }

    static std::u16string LastBox() {
        const auto& boxes = GetOpenMsgBoxes();
        return boxes.empty() ? u"" : boxes.back()->text;
    }
    static std::u16string Text(const char* key) { return LookupTextF("%s", key); }

    // Types text into the control with the focus.
    void Type(const std::u16string& text) { hand_->Type(text); }
    // A key pressed and let go (Tab, Enter, ...).
    void Key(uint32_t key) { hand_->Key(key); }
    // Answers every open message box with its OK button, newest first.
    void AnswerBoxes() {
        for (size_t open = GetOpenMsgBoxes().size(); open > 0 && !GetOpenMsgBoxes().empty(); --open) {
            hand_->Click(test_hand::NewestMsgBoxButton());
        }
    }
    // Clicks the control of that id below the window (its button).
    void ClickControl(const vanta::CCtrlBase& window, int32_t id) { hand_->Click(test_hand::ControlById(window, id)); }
    // Types the id and the password into the dialog's edits.
    void TypeCredentials(CLoginDlg& dialog, const std::u16string& id, const std::u16string& password) {
        Retype(dialog.IdEdit(), id);
        Retype(dialog.PasswordEdit(), password);
    }
    // Clicks into the edit and types the text in place of what it held.
    void Retype(vanta::CCtrlBase& edit, const std::u16string& text) {
        hand_->Click(edit);
        hand_->Key(platform::VK_END);
        for (const char16_t* held = edit.GetText(); held != nullptr && *held != 0; ++held) {
            hand_->Key(platform::VK_BACK);
        }
        hand_->Type(text);
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    std::unique_ptr<test_hand::Hand> hand_;
    std::string texts_;
};

class LoginRealmTest : public LoginScreenTest {
protected:
    void SetUp() override {
        LoginScreenTest::SetUp();
        nmw_set_verbose_mode(0);
        nmw_set_errout_dir("", 0);
        nmw_set_poll_wait_mode(0);
        NmwLimits limits{16, 16, 1000, 64, 256, 8192, 8192};
        ASSERT_EQ(nmw_initialize_with_limits(&limits), 0);
        ASSERT_EQ(CreateAccountServerContext(NMW_OPT_RIJNDAEL), 0);
        ASSERT_EQ(CreateLobbyServerContext(NMW_OPT_RIJNDAEL), 0);
        lobby_ = std::make_unique<LobbyPeer>();
        ASSERT_TRUE(lobby_->IsListening());
        lobby_->accounts = {{"alice", "secret"}};
        lobby_->characters = {{"Rowan", 0, 0, 1, 10010000, 7, {100}}};
        account_ = std::make_unique<AccountPeer>();
        ASSERT_TRUE(account_->IsListening());
        account_->accounts = {{"alice", "secret"}};
        account_->servers = {{"Realm", LobbyAddress()}};
        SetServerList("Local," + AccountAddress() + "\r\n");
        // The sessions' records arrive in every frame, as the root task polls.
        hand_->SetFrameWork([] { nmw_poll(); });
    }

    void TearDown() override {
        hand_->SetFrameWork(nullptr);
        CloseLoginDlg();
        DisconnectLobbyServer();
        DisconnectAccountServer();
        nmw_poll();
        DestroyAccountServerContext();
        DestroyLobbyServerContext();
        account_.reset();
        lobby_.reset();
        nmw_set_verbose_mode(-1);
        nmw_finalize();
        nmw_set_verbose_mode(0);
        LoginScreenTest::TearDown();
    }

    std::string AccountAddress() const { return "127.0.0.1:" + std::to_string(account_->Port()); }
    std::string LobbyAddress() const { return "127.0.0.1:" + std::to_string(lobby_->Port()); }
    // Writes "server.lst" where the client reads it again after a failure.
    static void SetServerList(const std::string& text) {
        const std::string path = ::testing::TempDir() + "/login_server_" + std::to_string(platform::GetProcessId()) + ".lst";
        ASSERT_TRUE(platform::WriteFileAtomically(path, text));
        SetServerListPath(path);
        LoadServerList();
    }

    // A frame with the network poll first, as the root task runs it.
    void NetFrame() {
        nmw_poll();
        Frame();
        GetDesktop().AdvanceFade(0.25f);
    }
    bool FramesUntil(const std::function<bool()>& done, int limit = 100000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            NetFrame();
        }
        return done();
    }
    static bool Idle(const CLoginDlg& d) {
        return d.LoginPhase() == kLoginPhaseIdle && d.LoginStep() == kStepAccountConnect;
    }


    std::unique_ptr<AccountPeer> account_;
    std::unique_ptr<LobbyPeer> lobby_;
};

// A listening socket that accepts nothing and says nothing.
class SilentServer {
public:
    SilentServer() {
        const uint8_t loopback[4] = {127, 0, 0, 1};
        socket_ = platform::net::CreateTcpSocket();
        EXPECT_EQ(platform::net::Bind(socket_, loopback, 0), 0);
        EXPECT_EQ(platform::net::Listen(socket_, 4), 0);
        uint8_t addr[4];
        platform::net::LocalAddress(socket_, addr, &port_);
    }
    ~SilentServer() { platform::net::CloseSocket(socket_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    uint16_t Port() const { return port_; }

private:
    platform::net::SocketHandle socket_;
    uint16_t port_ = 0;
};

