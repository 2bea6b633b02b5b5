// The heads-up windows opened at game entry on the sample data tree, drawn by
// the OpenGL device on the software rasteriser and checked at probe pixels:
// the main window's gauges, the shortcut bar's slot pictures, the tool bar and
// the shortcut menu. With VYR_HUD_SCREENSHOT set the frame is also written
// there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/client_entry.h"
#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "core/archive/tests/archive_fixture.h"
#include "core/fs/settings_store.h"
#include "core/ui/ui_sprite.h"
#include "data/item_container.h"
#include "effect/skill_records.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/draw_list.h"
#include "platform/font/font.h"
#include "game/item_manager.h"
#include "platform/gfx/tests/gl/gl_test_device.h"
#include "tools/sample_data.h"
#include "tools/texture_samples.h"
#include "ui/framework/hud_windows.h"
#include "ui/framework/main_win.h"
#include "ui/framework/number_image.h"
#include "ui/framework/shortcut_menu_data.h"
#include "ui/framework/shortcut_menu_wnd.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/framework/shortcut_tool.h"
#include "ui/framework/shortcut_wnd.h"
#include "ui/framework/ui_factory_cli.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_command_list.h"

namespace hud_gl_tests {

using namespace platform::gfx;

// The device's target is a square of 1024 while the desktop covers the upper 768 rows, so the rows
// below stay at the clear colour and are left out of the screenshot.
constexpr int kSize = 1024;
constexpr int32_t kScreenWidth = 1024, kScreenHeight = 768;

// Runs the real windows against real archives, fonts and a device, with player data filled in by
// hand. Much of what it sets up is shared state outside the object, so TearDown has to undo it
// step by step. A test opens windows, calls DrawFrame and then reads colours from frame_ through
// Pixel.
class HudGlTest : public ArchiveTest {
protected:
    // The order follows the dependencies: the device comes before the wrapper and the draw list,
    // the sample tree before the archives opened from it, and the fonts and the desktop before any
    // window.
    void SetUp() override {
        ArchiveTest::SetUp();
        ASSERT_TRUE(gl_test::CreateOffscreenDevice(kSize, surface_, d3d_, device_));
        ASSERT_TRUE(dxCreateDeviceWrapper(device_));
        ASSERT_TRUE(GetDrawList2D().Create(1 << 20, 4096));
        // A copy target the processor can read, as large as the device's target. Its format has
        // four bytes per pixel, which ReadFrame counts on when it copies rows.
        ASSERT_EQ(device_->CreateImageSurface(kSize, kSize, D3DFMT_X8R8G8B8, &readBack_), D3D_OK);

        std::string error;
        ASSERT_TRUE(tools::BuildSampleDataTree(root_.string(), &error)) << error;
        ASSERT_TRUE(OpenAllArchives());
        LoadUiSprites(true);
        vanta::SetImageProvider(ProvideUiImage);
        vanta::LoadFrameImageSets();
        UINumberImage::Load();
        // One face serves all four slots, so a single installed font is enough; the slots differ
        // by size. DrawInterface goes through the same four slots.
        const std::u16string faces[4] = {u"DejaVu Sans", u"DejaVu Sans", u"DejaVu Sans", u"DejaVu Sans"};
        const int32_t sizes[4] = {10, 10, 12, 14};
        const bool bitmap[4] = {false, false, false, false};
        SettingsStore::Init(nullptr, "vyrhud");
        LoadWindowParamCsv();
        ASSERT_EQ(LoadTextTable(1, "strtable.csv"), 1);
        LoadMenu();

        // Clears the shared interface state, so that the z order or a drag from an earlier test
        // cannot reach the new desktop.
        vanta::GetUIState() = vanta::UIState{};
        vanta::CreateFontSlots(faces, sizes, bitmap);
        vanta::CCtrlDesktop::SetInstance(&desktop_);
        ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible,
                                  vanta::Rect{0, 0, kScreenWidth, kScreenHeight}, nullptr, 0),
                  1);
        desktop_.frameSet = nullptr;  // the client's desktop draws no frame of its own
        FillOwnPlayer();
    }
    // Takes things down roughly in reverse: windows before the desktop, the desktop before its
    // fonts, and surfaces, draw list and cached textures before the device they were made with.
    void TearDown() override {
        CloseShortcutMenuWnd();
        CloseShortcutToolWnd();
        SaveShortcutWnd();
        CloseMainWin();
        desktop_.Destroy();
        vanta::DestroyFontSlots();
        vanta::GetUIState() = vanta::UIState{};
        UINumberImage::Clear();
        // The own player is a member of this fixture, so the manager must let go of the pointer
        // before the object ends.
        CCharaMngForCli::SetMyPlayer(nullptr);
        CCharaMngForCli::Destroy();
        CItemManager::Instance().ClearAll();
        SetSkillEffectRecords({});
        vanta::SetImageProvider(nullptr);
        FreeUiSprites();
        WindowParamDoc::Instance().Clear();
        // The surface comes from the device and is given up before the device is released further
        // down.
        readBack_.reset();
        GetDrawList2D().Release();
        dxMHTexCache::Clear();
        dxDestroyDeviceWrapper();
        device_.reset();
        ArchiveTest::TearDown();
    }

    // An ASSERT that fails in a helper leaves just that helper, and SetUp carries on. gtest still
    // records the fatal failure and skips the test body. The macros also require helpers like this
    // one to return void.
    static void LoadMenu() {
        uint32_t size = 0;
        // The file lands in a shared read buffer, so it has to be parsed before another archive
        // read replaces it.
        ASSERT_TRUE(ReadArchiveFileToBuffer(1, "shortcut_menu.csv", &size));
        ShortcutMenuData::Instance().Reset();
        ASSERT_TRUE(ShortcutMenuData::Instance().Load(reinterpret_cast<const char*>(GetReadBuffer()), size));
    }

    // A level 12 character at 3/4 HP, half MP, full SP and no EP, holding a
    // stack of five potions, with a skill, the potions and an emotion on its bar.
    void FillOwnPlayer() {
        OwnPlayerInfo& me = GetOwnPlayerInfo();
        me = OwnPlayerInfo{};
        me.base.name = u"Rowan";
        me.base.level = 12;
        me.base.jobLevel = 4;
        // HP takes the first four words, 300 of 400, with a zero word after each value. Then come
        // plain pairs: MP 50 of 100, SP 80 of 80 and EP 0 of 60. The gauge probes in the tests are
        // worked out from these ratios.
        me.status.words = {300, 0, 400, 0, 50, 100, 80, 80, 0, 60, 0, 0};
        // Parts of a thousand: 625 is 62.5 percent and 250 is 25 percent.
        me.holdings.baseExpPerMille = 625;
        me.holdings.jobExpPerMille = 250;
        CCharaMngForCli::SetMyPlayer(&player_);
        const std::string items = "5001,0,5001,Healing potion,,POTION,100\r\n";
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
        ItemRecord potion{};
        potion.Serial = 100;
        potion.ItemId = 5001;
        potion.Count = 5;
        potion.Place = kStoreBody;
        potion.ItemFlags = kItemRecordIdentified;
        // The item manager is shared, so it is emptied first and the potion stack is then the only
        // record in it.
        CItemManager::Instance().ClearAll();
        CItemManager::Instance().PutItemRecord(potion);
        SetSkillEffectRecords({SkillEffectRecord{1, 1, u"Slash", 1, 1}});
        // The bar shows a skill only while the own player has learned it.
        ASSERT_TRUE(CCharaMngForCli::Create());
        ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(1, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
        LearnedSkillTable& learned = OwnPlayerChara()->GetSkillList();
        // Id and level match the skill record above and the bar's second entry below. If one of
        // them changes, the others must follow, or the slot loses its picture.
        learned.ids[0][0] = 1;
        learned.levels[0][0] = 1;
        ShortcutSlotData& slots = ShortcutSlotData::Instance();
        slots.ClearAll();
        // Both page numbers are set to 0, the page the entries are put on, so that the bar shows
        // them.
        slots.heldPage = 0;
        slots.selectedPage = 0;
        // For an item the entry holds its id and the store it lies in; for a skill it holds the id
        // and the level.
        slots.SetEntry(0, 0, ShortcutEntry{5001, kStoreBody, kShortcutItem});
        slots.SetEntry(0, 1, ShortcutEntry{1, 1, kShortcutSkill});
    }

    // A frame of the interface over a dark green field. Text drawn in one
    // frame lays its glyphs into the font pages, uploaded before the next.
    void DrawFrame() {
        DrawInterface();
        DrawInterface();
        ReadFrame();
    }
    void DrawInterface() {
        for (int32_t slot = 0; slot < 4; ++slot) {
            // A slot without a font is skipped. The upload sends the glyphs laid out by the pass
            // before, so it comes ahead of the drawing.
            if (CdxTexFont* font = vanta::GetTexFont(slot)) font->UploadPages();
        }
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        // Red and blue are both 0x20, or 32, in this field. The checks for more than 150 therefore
        // cannot be met by bare background, and an empty gauge stays below the limit of 60.
        device_->Clear({}, D3DCLEAR_TARGET, 0xFF203020, 1.0f, 0);
        ASSERT_TRUE(GetDrawList2D().Begin());
        vanta::UiCommandList& list = vanta::GetUiCommandList();
        // The command list opens inside the 2D draw list, which opens inside the scene, and they
        // close in the opposite order. The command list must end first so that its output is in
        // the draw list before that one is closed.
        list.Begin();
        desktop_.DrawWindows(0);
        desktop_.DrawWindows(1);
        list.End();
        GetDrawList2D().End();
        device_->EndScene();
    }
    void ReadFrame() {
        std::shared_ptr<Surface> back;
        ASSERT_EQ(device_->GetBackBuffer(0, &back), D3D_OK);
        // The frame is copied into the read-back surface first, and that copy is locked for
        // reading in place of the back buffer.
        ASSERT_EQ(device_->CopyRects(back, {}, readBack_, {}), D3D_OK);
        LockedRect locked;
        ASSERT_EQ(readBack_->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        frame_.assign(static_cast<size_t>(kSize) * kSize, 0);
        // Rows are copied one at a time because the locked surface's pitch may be larger than 1024
        // * 4 bytes, while frame_ is packed without gaps.
        for (int y = 0; y < kSize; ++y) {
            std::memcpy(&frame_[static_cast<size_t>(y) * kSize], static_cast<uint8_t*>(locked.bits) + y * locked.pitch,
                        static_cast<size_t>(kSize) * 4);
        }
        readBack_->UnlockRect();
        // The path is the same for every frame, so each new one overwrites the file and the last
        // frame drawn remains.
        if (const char* path = std::getenv("VYR_HUD_SCREENSHOT")) WriteScreenshot(path);
    }
    void WriteScreenshot(const char* path) const {
        std::vector<uint32_t> screen;
        for (int y = 0; y < kScreenHeight; ++y) {
            // Pixel strips the top byte, so it is set to opaque here; otherwise the PNG would come
            // out fully transparent.
            for (int x = 0; x < kScreenWidth; ++x) screen.push_back(0xFF000000 | Pixel(x, y));
        }
        const std::vector<uint8_t> png = tools::EncodePng(kScreenWidth, kScreenHeight, screen);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    static_cast<std::streamsize>(png.size()));
    }
    // The top byte is unused in this surface format and is masked off so that it cannot disturb a
    // comparison. There is no range check: x and y must both lie from 0 to 1023.
    uint32_t Pixel(int32_t x, int32_t y) const { return frame_[static_cast<size_t>(y) * kSize + x] & 0xFFFFFF; }
    static int Red(uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xFF); }
    static int Green(uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xFF); }
    static int Blue(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

    // Declared ahead of the scope object that refers to it. Members are destroyed in reverse
    // order, so the font system outlives its registration.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateFreeTypeFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<EglOffscreenSurface> surface_;
    std::unique_ptr<Direct3D> d3d_;
    std::shared_ptr<Device> device_;
    std::shared_ptr<Surface> readBack_;
    vanta::CCtrlDesktop desktop_;
    CCharacter player_;
    std::vector<uint32_t> frame_;
};

TEST_F(HudGlTest, GameEntryShowsTheMainWindowTheShortcutBarTheToolBarAndTheMenu) {
    SettingsBlock& settings = GetClientSettings().block;
    settings.MainWinType = 0;
    const int32_t functions[12] = {0, 2, 3, 1, 4, 5, 8, 6, 11, 9, 12, 7};
    // The twelve button functions lie in option values 18 to 29 and are written before the windows
    // open.
    for (int32_t i = 0; i < 12; ++i) settings.OptionValues[18 + i] = functions[i];
    ShortcutToolNotice::Set(6, 1);  // mail arrived
    OpenGameEntryHudWindows();
    ASSERT_TRUE(IsMainWinOpen());
    ASSERT_TRUE(IsShortcutWndOpen());
    ASSERT_TRUE(IsShortcutToolWndOpen());
    ASSERT_TRUE(IsShortcutMenuWndOpen());
    RefreshShortcutIcons(UINT32_MAX);
    DrawFrame();

    // The potion's picture (red body) and the skill's (blue body) in the first two slots.
    const vanta::Rect potion = CShortcutWnd::Instance().Icon(0)->GetAbsRect();
    // Sampled at the centre of the slot with wide limits, so the exact shade may vary while red
    // and blue still cannot be confused.
    const uint32_t red = Pixel(potion.left + potion.Width() / 2, potion.top + potion.Height() / 2);
    EXPECT_GT(Red(red), 150) << std::hex << red;
    EXPECT_LT(Blue(red), 100) << std::hex << red;
    const vanta::Rect skill = CShortcutWnd::Instance().Icon(1)->GetAbsRect();
    const uint32_t blue = Pixel(skill.left + skill.Width() / 2, skill.top + skill.Height() / 2);
    EXPECT_GT(Blue(blue), 150) << std::hex << blue;

    // The main window's long gauges start 5 pixels into their box (4, 76),
    // 26 pixels apart, and fill 203 pixels at full: HP 3/4, MP half.
    const vanta::Rect main = CMainWin::Instance().GetAbsRect();
    // The added 6 moves the probe from the gauge's top edge into its body. MP uses the same x and
    // lies 26 pixels lower.
    const int32_t gaugeX = main.left + 4 + 5, hpY = main.top + 76 + 6, mpY = hpY + 26;
    // 3/4 of 203 is about 152, so x + 140 is filled and x + 160 is empty. For MP, half is about
    // 101, so the probes at 90 and 110 lie on either side of the end.
    EXPECT_TRUE(gl_test::Near(Pixel(gaugeX + 140, hpY), 0xD83030)) << std::hex << Pixel(gaugeX + 140, hpY);
    EXPECT_LT(Red(Pixel(gaugeX + 160, hpY)), 60) << std::hex << Pixel(gaugeX + 160, hpY);
    EXPECT_TRUE(gl_test::Near(Pixel(gaugeX + 90, mpY), 0x3068E0)) << std::hex << Pixel(gaugeX + 90, mpY);
    EXPECT_LT(Blue(Pixel(gaugeX + 110, mpY)), 60) << std::hex << Pixel(gaugeX + 110, mpY);

    // The tool bar's first button and the shortcut menu's toggle show their faces.
    const vanta::Rect tool = CShortcutToolWnd::Instance().buttons[0].GetAbsRect();
    EXPECT_TRUE(gl_test::Near(Pixel(tool.left + 3, tool.top + 3), 0x2C3658)) << std::hex << Pixel(tool.left + 3, tool.top + 3);
    const vanta::Rect toggle = CShortcutMenuWnd::Instance().toggle_.GetAbsRect();
    EXPECT_TRUE(gl_test::Near(Pixel(toggle.left + 3, toggle.top + 3), 0x2C3658));
}

TEST_F(HudGlTest, ARowButtonOpensItsPopupAboveTheMenuWithTheEntriesIcons) {
    OpenShortcutMenuWnd();
    CShortcutMenuWnd& menu = CShortcutMenuWnd::Instance();
    menu.OpenRowPopup(0);
    // The popup is found by its type in the z order. A cast that does not match leaves the pointer
    // null, so it is still null after the loop if no popup is open, and the ASSERT stops the test.
    CShortcutPopupMenu* popup = nullptr;
    for (vanta::CCtrlBase* w : vanta::GetUIState().zOrder) {
        if ((popup = dynamic_cast<CShortcutPopupMenu*>(w)) != nullptr) break;
    }
    ASSERT_NE(popup, nullptr);
    popup->Animate(1.0f);  // grown
    popup->Animate(1.0f);  // its entries faded in
    DrawFrame();
    // Four entries (status, skills, inventory, equipment) above the row's button,
    // each with its action icon (blue) at the left of its row.
    ASSERT_EQ(popup->entries.size(), 4u);
    const vanta::Rect r = popup->GetAbsRect();
    // Screen y grows downwards, so a bottom edge not greater than the button's top means that the
    // popup lies above it.
    EXPECT_LE(r.bottom, menu.listButtons[0]->GetAbsRect().top);
    for (int32_t i = 0; i < 4; ++i) {
        // Rows start 8 pixels inside the popup and are 30 apart. With 6 more to reach into the
        // icon, the probes lie 14, 44, 74 and 104 pixels below the popup's top.
        const uint32_t icon = Pixel(r.left + 8 + 6, r.top + 8 + 30 * i + 6);
        EXPECT_TRUE(gl_test::Near(icon, 0x2C4C70)) << i << std::hex << " " << icon;
    }
    // TearDown closes the menu but has no call for the popup, so the test closes it itself.
    CloseShortcutPopupMenu();
}

TEST_F(HudGlTest, MiniModeShowsTheFourResourceGaugesAlongTheBottomLeft) {
    GetClientSettings().block.MainWinType = 0;
    OpenMainWin();
    ToggleMainWinModeIfOpen();
    // The extra parentheses keep the commas in the braces from being read as separate macro
    // arguments. The bar is 21 pixels high, so it spans y from 747 to 768.
    ASSERT_EQ(CMainWin::Instance().GetAbsRect(), (vanta::Rect{0, kScreenHeight - 21, 476, kScreenHeight}));
    DrawFrame();
    // Gauge k starts at 26 + 112 k, 4 below the bar's top, 86 pixels at full:
    // HP 3/4 (64 pixels), MP half (43), SP full, EP empty.
    const int32_t y = kScreenHeight - 21 + 4 + 6;
    // HP ends 64 pixels after x = 26, so 50 is filled and 75 is not. The next gauges start at 138,
    // 250 and 362: MP is probed at 30 of its 43 pixels, SP at 80 of 86, and EP at 40, where an
    // empty gauge must show no blue.
    EXPECT_TRUE(gl_test::Near(Pixel(26 + 50, y), 0xD83030)) << std::hex << Pixel(26 + 50, y);
    EXPECT_LT(Red(Pixel(26 + 75, y)), 60) << std::hex << Pixel(26 + 75, y);
    EXPECT_TRUE(gl_test::Near(Pixel(138 + 30, y), 0x3068E0)) << std::hex << Pixel(138 + 30, y);
    EXPECT_TRUE(gl_test::Near(Pixel(250 + 80, y), 0xE0C030)) << std::hex << Pixel(250 + 80, y);
    EXPECT_LT(Blue(Pixel(362 + 40, y)), 60) << std::hex << Pixel(362 + 40, y);
    // The settings outlive the fixture, so the window type is put back to 0 for the tests that
    // follow.
    GetClientSettings().block.MainWinType = 0;
}

}  // namespace hud_gl_tests
