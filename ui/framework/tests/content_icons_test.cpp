// Content icons: item markers and tints, skill tooltips and use, emotions
// that are not owned, map markers and stamps.
#include "ui/framework/content_icons.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "effect/skill_records.h"
#include "game/emotion_manager.h"
#include "chara/chara_manager.h"
#include "services/settings/client_settings.h"
#include "effect/effect_manager.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "ui/toolkit/tooltip.h"
#include "platform/window/messages.h"
#include "windows/card/card_info.h"
#include "windows/item/item_info.h"
#include "windows/trade/trade_manager.h"
#include "ui/framework/skill_info_opener.h"
#include "platform/os/clock.h"
#include "ui/framework/tests/icon_fixture.h"

namespace {

// One item in the bag: a single piece, with the record flags given.
ItemRecord IconBagItem(uint32_t serial, uint32_t itemId, uint32_t flags) {
    // Value-initialised, so a field that is not named here holds its default instead of garbage. A
    // test that wants more, such as RemainSeconds or a lock, changes the stored record afterwards
    // through FindItem.
    ItemRecord r{};
    r.Serial = serial;
    r.ItemId = itemId;
    r.Count = 1;
    r.ItemFlags = flags;
    r.Place = kStoreBody;
    return r;
}

// Holds one icon of each kind as a member and gives them a common parent window. A test creates
// just the icons it needs as children of that window. The item table has one row for each
// behaviour wanted: 5001 a plain potion, 5002 an item with a lock flag, 5003 a card.
class ContentIconsTest : public IconTest {
protected:
    // The base runs first because the window made at the end has its desktop as parent. A failed
    // ASSERT here makes gtest skip the test body but still run TearDown.
    void SetUp() override {
        IconTest::SetUp();
        // The expectations compare these names exactly, including the case of the extension: the
        // placeholder ends in .tga, the others in .TGA. Item 5003 has no picture, as the test that
        // uses it checks just which window opens.
        WriteIcons(kIconItemArchive, {"5001p.TGA", "5002p.TGA", "10000000p.tga", "10000001p.TGA", "10000007p.TGA",
                                      "10000006p.TGA"});
        WriteIcons(kIconSkillArchive, {"SI_0030.TGA", "EM_1.TGA"});
        WriteIcons(kIconStampArchive, {"3stamp.tga"});
        WriteIcons(kIconNaviArchive, {"10000014.png"});
        const std::string items = "5001,0,5001,Healing potion,,POTION,100\r\n5002,0,5002,Old map,,USE,100\r\n"
                                  "5003,0,5003,Iris card,,IRIS_CARD,100\r\n";
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
        const std::string locks = "5002,0,0\r\n";  // master flag 0x40: the marker of layer 2
        ASSERT_TRUE(CItemContainer::Instance().LoadLockFlags(locks.data(), locks.size()));
        const std::string texts = "GAME_SKILL_CONSUME_MP,\"%s MP %d\"\r\nGAME_MONSTERSTAMP_SP,\"Special\"\r\n"
                                  "GAME_MONSTERSTAMP_2_C,\"Set two C\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        // Placed at 0,0, so an icon's position in the window is also its position on the desktop.
        // The marker test relies on this when it expects an x of 19.
        ASSERT_EQ(window.Create(0, vanta::kKindWindow, u"w", vanta::kStyleVisible | vanta::kStyleWindow,
                                vanta::Rect{0, 0, 400, 300}, &desktop, 5),
                  1);
    }
    // The window goes first, while the icon members still exist. The managers and tables emptied
    // next outlive the fixture, so whatever stayed in them would be seen by the next test.
    void TearDown() override {
        window.Destroy();
        CItemManager::Instance().ClearAll();
        GetTextTable().Clear();
        SetSkillEffectRecords({});
        CEmotionManager::Instance().SetEntries({});
        IconTest::TearDown();
    }
    vanta::CCtrlWindow window;
    // Destroyed with the window in TearDown, before they go.
    CItemIcon item;
    CSkillIcon skill;
    CEmotionIcon emotion;
    CMapObjIcon marker;
    CStampIcon stamp;
};

TEST_F(ContentIconsTest, ItemIconsCarryTheirMarkersAndTints) {
    CItemIcon& icon = item;
    ASSERT_EQ(icon.Create(vanta::kStyleVisible, vanta::Rect{10, 10, 46, 46}, &window, 44), 1);
    const ItemRecord r = IconBagItem(4500, 5002, 0x200 | kItemRecordIdentified);
    CItemManager::Instance().PutItemRecord(r);
    // The arguments are serial, item and attached item. Layer 0 follows the item, layer 1 the
    // attached item, layer 2 the master's flags and layer 5 the flags of the record with this
    // serial, which is why the record is stored beforehand.
    icon.SetItemId(4500, 5002, 5001);
    EXPECT_TRUE(icon.hasContent);
    EXPECT_EQ(icon.Layer(0).fileName, "5002p.TGA");
    EXPECT_EQ(icon.Layer(1).fileName, "10000001p.TGA");  // an attached item
    EXPECT_EQ(icon.Layer(2).fileName, "10000007p.TGA");  // master flag 0x40
    EXPECT_EQ(icon.Layer(5).fileName, "10000006p.TGA");  // the record's flag 0x200
    // Masking leaves the other draw flags out of the comparison, while all three overlay bits must
    // be set at once.
    EXPECT_EQ(icon.drawFlags & (kIconOverlay1 | kIconOverlay2 | kIconOverlay5),
              kIconOverlay1 | kIconOverlay2 | kIconOverlay5);
    // Locked items draw dark, the trade marker half transparent.
    CItemManager::Instance().FindItem(4500)->ItemFlags |= kItemRecordLocked;
    // The lock was set on the stored record without another SetItemId, so the dark tint proves
    // that drawing looks at the record's current flags and not at a state kept from when the icon
    // was filled.
    auto quads = Recorded([&] { icon.DrawPicture(icon.GetAbsRect()); });
    // Layers 0, 1, 2 and 5 give one quad each in that order, so quads[0] is the item's picture and
    // quads[3] is the marker of layer 5.
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].quad.colour, kIconDarkTint);
    EXPECT_EQ(quads[3].quad.colour, kIconHalfTint);
    // A positive serial without a master shows the placeholder and has no content.
    icon.SetItem(7, nullptr, 0);
    EXPECT_FALSE(icon.hasContent);
    EXPECT_EQ(icon.Layer(0).fileName, "10000000p.tga");
    // Serial 0 leaves no picture at all, unlike serial 7 above, which still gets the placeholder.
    icon.SetItem(0, nullptr, 0);
    EXPECT_FALSE(icon.HasPicture());
}

TEST_F(ContentIconsTest, TheTradeMarkerComesFromTheListOfTheSerialsRange) {
    InstallItemInformationWindows();
    ASSERT_EQ(item.Create(vanta::kStyleVisible, vanta::Rect{10, 10, 46, 46}, &window, 44), 1);
    // The partner's offer in the trade range; an own record of a serial from 900,000,000 is never looked at.
    CTradeMng::Instance().AddPartnerItem(IconBagItem(450000000, 5001, 0x200 | kItemRecordIdentified));
    CItemManager::Instance().PutItemRecord(IconBagItem(950000000, 5001, 0x200 | kItemRecordIdentified));
    item.SetItemId(450000000, 5001, 0);
    EXPECT_EQ(item.Layer(5).fileName, "10000006p.TGA");
    EXPECT_TRUE(item.drawFlags & kIconOverlay5);
    // This record carries the same flag 0x200 as the partner's, so the missing marker can only
    // come from the range the serial lies in.
    item.SetItemId(950000000, 5001, 0);
    EXPECT_TRUE(item.Layer(5).fileName.empty());
    EXPECT_FALSE(item.drawFlags & kIconOverlay5);
    // The trade manager is shared and TearDown does not reset it, so the partner's offer has to be
    // dropped here.
    CTradeMng::Instance().Reset();
}

TEST_F(ContentIconsTest, AChipDraggedCarriesItsItemPictureWithoutTheMarkers) {
    WriteIcons(kIconChipArchive, {"99999999.png"});
    CChipIcon chip;
    ASSERT_EQ(item.Create(vanta::kStyleVisible, vanta::Rect{10, 10, 46, 46}, &window, kInventoryIconId), 1);
    ASSERT_EQ(chip.Create(vanta::kStyleVisible, vanta::Rect{60, 10, 96, 46}, &window, kInventoryIconId), 1);
    // The cast gives both elements of the list one pointer type, without which the list's type
    // could not be deduced. The chip then runs through the same steps as the plain item icon.
    for (CItemIcon* icon : {&item, static_cast<CItemIcon*>(&chip)}) {
        icon->SetItemId(100, 5001, 5002);  // an attached item: the marker of layer 1
        // Without a loaded marker the plain icon's drag layer could be null as well, and the
        // difference between the two icons would no longer be tested.
        ASSERT_TRUE(icon->Layer(1).HasTexture());
        hand_->Press(*icon);
        // The drag data belongs to the shared interface state, so it is examined between the press
        // and the release.
        const vanta::DragData& drag = vanta::GetUIState().drag;
        EXPECT_EQ(drag.picture, icon->Layer(0).Record());
        // The first extra drag layer is the marker of layer 1 for the plain icon and null for the
        // chip, although both were given the same attached item.
        EXPECT_EQ(drag.layers[0], icon == &chip ? nullptr : icon->Layer(1).Record());
        hand_->Release();
    }
    // The chip is a local variable, but its parent window lives until TearDown. It is taken out of
    // the window before it goes out of scope.
    chip.Destroy();
}

TEST_F(ContentIconsTest, PointingAtAnItemTellsAnUnjudgedOnesCategoryAndATimedOnesTimeLeft) {
    platform::ManualClock clock;
    platform::ScopedClock scopedClock(clock);
    clock.SetSeconds(100.0);
    const ItemMasterRecord* potion = CItemContainer::Instance().Find(5001);
    ASSERT_NE(potion, nullptr);
    // The key of the category text is worked out from the master record, so the row matches
    // whatever key the tooltip will look up for this potion.
    const std::string texts = std::string(BalloonTextKey(potion)) +
                              ",\"Medicine\"\r\nGAME_ITEM_REMAINTIME,\"Left\"\r\nMISC_DAY,\"d\"\r\nMISC_HOUR,\"h\"\r\n"
                              "MISC_MINUTE,\"m\"\r\nGAME_LIMIT_DAY,\"until %d-%02d-%02d %02d:%02d\"\r\n"
                              "GAME_ITEMUSEDMSG,\"%s / %s\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    CItemManager::Instance().PutItemRecord(IconBagItem(100, 5001, 0));  // not judged yet
    ASSERT_EQ(item.Create(vanta::kStyleVisible, vanta::Rect{10, 10, 46, 46}, &window, kInventoryIconId), 1);
    item.SetItemId(100, 5001, 0);
    desktop.SetToolTipsEnabled(true);
    hand_->MoveTo(item);
    // The manual clock stands still until it is moved, so the hover time is passed by hand. The
    // frame that follows lets the desktop notice it and show the tip.
    clock.AdvanceSeconds(0.31);
    hand_->Frames(1);
    const vanta::CToolTip* tip = desktop.ToolTip();
    ASSERT_TRUE(tip->IsShown());
    EXPECT_EQ(tip->ShownText(), u"Medicine");  // the name stays hidden until the item is judged

    // A judged item with 90 seconds left: two minutes, ending 150 seconds from now.
    ItemRecord* owned = CItemManager::Instance().FindItem(100);
    // FindItem gives access to the stored record itself, so these changes reach the icon without
    // setting it again.
    owned->ItemFlags = kItemRecordIdentified;
    owned->RemainSeconds = 90;
    constexpr int64_t kNow = 1700000000;
    // The expected date goes through the same local-time conversion as the clock library offers,
    // so the test passes in every time zone.
    auto date = [](int64_t epoch) {
        const platform::LocalTime t = platform::LocalTimeOfEpoch(epoch);
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "until %d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
        return std::u16string(buffer, buffer + std::strlen(buffer));
    };
    // A minute is added before the time is split: 90 + 60 = 150 seconds, which is 2 whole minutes,
    // and the end date is moved by the same 150 seconds. With less than a day left, no day part is
    // printed.
    EXPECT_EQ(item.ToolTipTextAt(0, kNow), u"Healing potion / Left 00h02m\n" + date(kNow + 150));
    // 183,661 seconds plus the added 60 are 183,721: 2 days (172,800), 3 hours (10,800) and 121
    // seconds, shown as 2 minutes. The day is padded to two places, hence the double blank after
    // "Left".
    owned->RemainSeconds = 2 * 86400 + 3 * 3600 + 61;
    EXPECT_EQ(item.ToolTipTextAt(0, kNow), u"Healing potion / Left  2d03h02m\n" + date(kNow + owned->RemainSeconds + 60));
}

TEST_F(ContentIconsTest, SkillTooltipsNameTheLevelAndCostsAndADimmedSkillIsRefused) {
    // The 12 is the MP cost. The tooltip puts "Heal Lv 2" and this number into the fixture's text
    // "%s MP %d".
    SetSkillEffectRecords({SkillEffectRecord{30, 30, u"Heal", 2, 1, 0, 12, 0, 0}});
    CSkillIcon& icon = skill;
    ASSERT_EQ(icon.Create(vanta::kStyleVisible, vanta::Rect{10, 10, 46, 46}, &window, 401), 1);
    ASSERT_NE(icon.SetSkill(30, 2), nullptr);
    EXPECT_TRUE(icon.dragEnabled);
    EXPECT_EQ(icon.ToolTipText(), u"Heal Lv 2 MP 12");
    // Level 0: drawn half transparent and not usable.
    icon.SetSkillRecord(icon.record, 0);
    auto quads = Recorded([&] { icon.DrawPicture(icon.GetAbsRect()); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].quad.colour, kIconHalfTint);
    // The transparency lies in the quad's colour alone; the factor stays at 1.
    EXPECT_FLOAT_EQ(quads[0].quad.factor, 1.0f);
}

TEST_F(ContentIconsTest, AnEmotionNotOwnedIsHalfTransparentWithoutContent) {
    CEmotionManager::Instance().SetEntries({EmotionEntry{1, 0, u"Wave", u"/wave", true, false}});
    CEmotionIcon& icon = emotion;
    ASSERT_EQ(icon.Create(vanta::kStyleVisible, vanta::Rect{10, 10, 46, 46}, &window, 1833), 1);
    // The entry is found and its picture is chosen even though the icon reports no content, so a
    // result that is not null does not mean the emotion can be used.
    ASSERT_NE(icon.SetEmotionId(1), nullptr);
    EXPECT_FALSE(icon.hasContent);
    EXPECT_EQ(icon.Layer(0).fileName, "EM_1.TGA");
    auto quads = Recorded([&] { icon.DrawPicture(icon.GetAbsRect()); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].quad.colour, kIconHalfTint);
}

TEST_F(ContentIconsTest, MapMarkersFallBackToTheDefaultNavigationIcon) {
    CMapObjIcon& icon = marker;
    ASSERT_EQ(icon.Create(vanta::kStyleVisible, vanta::Rect{10, 10, 60, 60}, &window, 0), 1);
    MapInfoEntry entry;
    entry.id = 77;
    // The fixture's navigation archive holds just 10000014.png, so there is no picture for this id
    // and the default has to step in.
    entry.iconId = 9;
    icon.SetEntry(&entry);
    EXPECT_EQ(icon.Layer(4).fileName, "10000014.png");
    EXPECT_TRUE(icon.Layer(4).HasTexture());
    icon.drawBackground = 0;
    auto quads = Recorded([&] { icon.Draw(); });
    // An ASSERT and not an EXPECT, because back() on an empty vector is undefined.
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads.back().quad.x, 10 + 9);  // 32 x 32 centred in 50 x 50
}

TEST_F(ContentIconsTest, AStampInRevealDrawsNothingAndItsTooltipFollowsItsMode) {
    CStampIcon& icon = stamp;
    ASSERT_EQ(icon.Create(vanta::kStyleVisible, vanta::Rect{10, 10, 46, 46}, &window, 0), 1);
    icon.drawBackground = 0;
    // The first number selects the picture 3stamp.tga; the second is the item whose name the
    // tooltip shows in mode 0.
    icon.SetStamp(3, 5001);
    EXPECT_EQ(icon.Layer(0).fileName, "3stamp.tga");
    // The delay of 60,000 milliseconds is far longer than the test runs, so the reveal is surely
    // still pending at the draw below.
    icon.revealDelay = 60000;
    icon.StartReveal();
    EXPECT_TRUE(Recorded([&] { icon.Draw(); }).empty());
    icon.revealDelay = 0;
    // A start 10 milliseconds in the past with no delay puts the reveal behind us without any
    // waiting.
    icon.revealStart = platform::TimeGetTime() - 10;
    EXPECT_EQ(Recorded([&] { icon.Draw(); }).size(), 1u);
    icon.mode = 2;
    EXPECT_EQ(icon.ToolTipText(), u"Special");
    // In mode 2 a letter and a set number replace the "Special" text. Index 3 stands for C,
    // counting from A = 1, and together with set 2 it gives the key GAME_MONSTERSTAMP_2_C.
    icon.letterIndex = 3;
    icon.setNumber = 2;
    EXPECT_EQ(icon.ToolTipText(), u"Set two C");
    // The letter and set number are still filled in, yet mode 0 ignores them and names item 5001.
    icon.mode = 0;
    EXPECT_EQ(icon.ToolTipText(), u"Healing potion");
}

TEST_F(ContentIconsTest, ARightPressOpensTheInformationWindowOfTheItemsKind) {
    InstallItemInformationWindows();
    ASSERT_EQ(item.Create(vanta::kStyleVisible, vanta::Rect{10, 10, 46, 46}, &window, kInventoryIconId), 1);
    for (const auto& [serial, itemId] : {std::pair{100u, 5001u}, std::pair{101u, 5003u}}) {
        CItemManager::Instance().PutItemRecord(IconBagItem(serial, itemId, kItemRecordIdentified));
    }
    CCharacter me;
    CCharaMngForCli::SetMyPlayer(&me);
    item.SetItemId(100, 5001, 0);
    // The request is shared and its counter keeps running, so the test compares with the value
    // before the press and not with a fixed number.
    const uint32_t before = GetItemInfoRequest().opened;
    EXPECT_EQ(item.OnMouse(platform::WM_RBUTTONDOWN, 3, 4, 0, 0), 1);
    const ItemInfoRequest& info = GetItemInfoRequest();
    EXPECT_EQ(info.opened, before + 1);
    ASSERT_NE(info.master, nullptr);
    EXPECT_EQ(info.master->id, 5001);
    EXPECT_EQ(info.serial, 100);
    EXPECT_EQ(info.allowAction, 1);  // an inventory icon of the own player's item
    EXPECT_EQ(info.mode, 1);
    // Without an own player the window offers no actions; a card opens the card window.
    CCharaMngForCli::SetMyPlayer(nullptr);
    item.OnMouse(platform::WM_RBUTTONDOWN, 3, 4, 0, 0);
    EXPECT_EQ(GetItemInfoRequest().allowAction, 0);
    item.SetItemId(101, 5003, 0);
    // The item window's counter must stand still during the next press, which shows that a card
    // opens its own window in place of the item window and not in addition to it.
    const uint32_t items = GetItemInfoRequest().opened;
    item.OnMouse(platform::WM_RBUTTONDOWN, 3, 4, 0, 0);
    EXPECT_EQ(GetCardInfoRequest().itemId, 5003);
    EXPECT_EQ(GetItemInfoRequest().opened, items);

    SetSkillEffectRecords({SkillEffectRecord{30, 30, u"Heal", 1, 1}});
    ASSERT_EQ(skill.Create(vanta::kStyleVisible, vanta::Rect{50, 10, 86, 46}, &window, kSkillIconId), 1);
    const SkillEffectRecord* heal = skill.SetSkill(30, 1);
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(skill.OnMouse(platform::WM_RBUTTONDOWN, 3, 4, 0, 0), 1);
    // The very pointer returned by SetSkill is expected, so the record is passed on by address.
    EXPECT_EQ(GetSkillInfoRequest().record, heal);
}

TEST_F(ContentIconsTest, AnEmotionsTooltipStartsItsPreviewWhichItsIconDrawsUntilItEnds) {
    CEmotionManager::Instance().SetEntries(
        {EmotionEntry{1, 0, u"Wave", u"/wave"}, EmotionEntry{2, 5, u"Sit", u"/sit"}});
    // A reference into the shared settings: a value other than 0 at index 41 turns previews off.
    // The test leaves it at 0.
    int32_t& previewOff = GetClientSettings().block.OptionValues[41];
    previewOff = 0;
    // The preview state is shared by the icons, so it is reset to keep an effect of an earlier
    // test from counting as running.
    GetEmotionPreview() = EmotionPreviewState{};
    ASSERT_EQ(emotion.Create(vanta::kStyleVisible, vanta::Rect{100, 20, 136, 56}, &window, 1833), 1);
    emotion.preview = 1;
    emotion.SetEmotionId(1);
    vanta::ToolTipRequest request;
    // Asking for the tooltip is what starts the preview; the text that comes back is not checked
    // here.
    emotion.GetToolTip(0, &request, 0);
    const int32_t wave = GetEmotionPreview().effect;
    ASSERT_GE(wave, 0);
    EXPECT_EQ(GetRunningEffectNumber(wave), 1);
    EXPECT_NE(GetEffectFlags(wave) & kEffectFlagDraw2D, 0u);
    float x = 0, y = 0, z = 0;
    ASSERT_TRUE(GetEffectPosition(wave, &x, &y, &z));
    const vanta::Rect r = emotion.GetAbsRect();
    // The icon is 36 pixels wide and high, so 18 from its left and top edge is its centre.
    EXPECT_EQ(x, static_cast<float>(r.left + 18));
    EXPECT_EQ(y, static_cast<float>(r.top + 18));
    emotion.GetToolTip(0, &request, 0);  // the same emotion keeps its running preview
    EXPECT_EQ(GetEmotionPreview().effect, wave);
    emotion.Draw();
    // The counter goes from 0 to 1 through the icon's own Draw, which is what puts a preview
    // effect on the screen.
    EXPECT_EQ(GetEffectUiDraws(wave), 1);
    // An action (kind 5) stops the emotion's preview and shows none.
    emotion.SetEmotionId(2);
    emotion.GetToolTip(0, &request, 0);
    EXPECT_EQ(GetRunningEffectNumber(wave), -1);
    EXPECT_EQ(GetEmotionPreview().effect, -1);
    // With previews turned off nothing starts; a preview that ended is forgotten at its next draw.
    emotion.SetEmotionId(1);
    previewOff = 1;
    emotion.GetToolTip(0, &request, 0);
    EXPECT_EQ(GetEmotionPreview().effect, -1);
    previewOff = 0;
    emotion.GetToolTip(0, &request, 0);
    const int32_t again = GetEmotionPreview().effect;
    // Stopping the effect directly imitates one that ran out by itself. The shared state still
    // names the emotion until Draw finds the effect gone and sets emotionId to -1.
    StopEffect(again);
    emotion.Draw();
    EXPECT_EQ(GetEmotionPreview().emotionId, -1);
}

}  // namespace
