// The item detail window's partner preview and card panel: a partner item
// widens the window by the preview panel and the switch folds it away; the
// card tab of an equipment item lays out its ten card cells
// (cards, open and closed slots), names the cards in the cells' tooltips,
// opens a card's details on a right press and closes on an empty cell; the
// wheel over the lines scrolls them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "chara/own_player_info.h"
#include "chara/own_player_stats.h"
#include "chara/partner_tables.h"
#include "data/chip_tables.h"
#include "platform/window/messages.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tooltip.h"
#include "windows/card/card_info.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

class ItemInfoPanelTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // 5401 a partner (partner row 11), 5402 a blade with card slots, 7101 and 7102 cards.
        game_test::LoadItems({{5401, "PARTNER", {{168, "11"}}}, {5402, "SWORD", {}}, {7101, "CARD", {}},
                              {7102, "CARD", {}}, {5301, "SWORD", {}}});
        std::string partners = "11,Fox,3001,1.25,77,0,ANIMAL,4,x,-2,SLASH,x,12,13,14";
        for (int c = 15; c <= 41; ++c) partners += ",0";
        partners += "\r\n";
        ASSERT_TRUE(CPartnerTables::Instance().LoadPartnerTable(partners.data(), partners.size()));
    }
    void TearDown() override {
        // The window keeps its last tab for the next opening: leave it on the first.
        OpenItemInfo(100, 100, CItemContainer::Instance().Find(5301), 0, 0);
        CItemInfo::Instance().SelectTab(0);
        CloseItemInfo();
        CPartnerTables::Instance().Clear();
        ItemWindowFixture::TearDown();
    }
    // A judged blade in the bag with three card slots: cards in slots 1 and 3.
    static void OwnCardedBlade() {
        ItemRecord r{};
        r.Serial = 1200;
        r.ItemId = 5402;
        r.Count = 1;
        r.Place = 2;
        r.Pair0[2] = 3;
        r.ItemFlags = 0x1;  // judged
        r.Words[0] = r.Words[1] = 50;
        r.Values[0] = 7101;
        r.Values[2] = 7102;
        CItemManager::Instance().ReplaceAllFromRecords({r});
        ASSERT_NE(CItemManager::Instance().FindItem(1200), nullptr);
    }
    // A judged item in the bag fused with a look item.
    static void OwnFusedItem(int32_t serial, int32_t itemId, int32_t lookId) {
        ItemRecord r{};
        r.Serial = static_cast<uint32_t>(serial);
        r.ItemId = static_cast<uint32_t>(itemId);
        r.Count = 1;
        r.Place = 2;
        r.ItemFlags = 0x1;  // judged
        r.Value1 = static_cast<uint32_t>(lookId);
        CItemManager::Instance().ReplaceAllFromRecords({r});
    }
    static int32_t TabOfKind(const CItemInfo& info, int32_t kind) {
        for (int32_t i = 0; i < info.TabCount(); ++i) {
            if (info.TabKind(i) == kind) return i;
        }
        return -1;
    }
};

TEST_F(ItemInfoPanelTest, APartnerItemShowsItsPreviewBesideTheLinesAndTheSwitchFoldsItAway) {
    OpenItemInfo(100, 100, CItemContainer::Instance().Find(5401), 0, 0);
    CItemInfo::Instance().SetPreviewOn(true);
    ASSERT_TRUE(IsItemInfoOpen());
    CItemInfo& info = CItemInfo::Instance();
    ASSERT_TRUE(info.PreviewAvailable());
    EXPECT_EQ(info.Width(), 300 + kItemInfoPanelWidth) << "the panel beside the 300-pixel lines";
    EXPECT_EQ(info.PreviewArea(), (vanta::Rect{305, 25, 565, info.Height() - 15}));
    for (const vanta::CButton& b : info.Preview().buttons) EXPECT_TRUE(b.IsVisible());

    // A right press in the preview turns it instead of closing the window.
    hand_->Press(test_hand::At(info, platform::Point{400, 100}), test_hand::Button::kRight);
    EXPECT_TRUE(IsItemInfoOpen());
    EXPECT_TRUE(info.Preview().Dragging());
    hand_->Release(test_hand::Button::kRight);
    EXPECT_FALSE(info.Preview().Dragging());

    ClickButton(info, kItemInfoPreviewSwitch);
    EXPECT_FALSE(info.PreviewOn());
    EXPECT_EQ(info.Width(), 300);
    EXPECT_EQ(info.PreviewArea(), vanta::Rect{});
    for (const vanta::CButton& b : info.Preview().buttons) EXPECT_FALSE(b.IsVisible());
    // Another item without a preview hides the switch and the panel.
    OpenItemInfo(100, 100, CItemContainer::Instance().Find(5301), 0, 0);
    EXPECT_FALSE(CItemInfo::Instance().PreviewAvailable());
    info.SetPreviewOn(true);
    EXPECT_EQ(info.Width(), 300) << "switched on, but nothing to show";
    EXPECT_EQ(info.PreviewArea(), vanta::Rect{});
}

TEST_F(ItemInfoPanelTest, TheCardTabLaysOutTheSlotsAndARightPressOpensACard) {
    OwnCardedBlade();
    OpenItemInfo(100, 100, CItemContainer::Instance().Find(5402), 1200, 0);
    ASSERT_TRUE(IsItemInfoOpen());
    CItemInfo& info = CItemInfo::Instance();
    EXPECT_FALSE(info.CardPanelShown()) << "only on the card tab";
    const int32_t cardTab = TabOfKind(info, 2);
    ASSERT_GE(cardTab, 0);
    hand_->Click(info.TabButton(cardTab));
    ASSERT_TRUE(info.CardPanelShown());
    EXPECT_EQ(info.CardAt(0), 7101);
    EXPECT_EQ(info.CardAt(2), 7102);
    const auto cells = info.CardCells();
    ASSERT_GT(cells[0].Width(), 0) << "the header line is on the page";
    EXPECT_EQ(cells[0].Width(), kItemInfoCardCell);
    EXPECT_EQ(cells[5].top - cells[0].top, kItemInfoCardCell) << "two rows of five";
    EXPECT_EQ(cells[1].left - cells[0].left, kItemInfoCardCell);
    EXPECT_LE(cells[4].right, 300);

    // The pointer over a card's cell shows the card's name, over an empty
    // slot nothing; a tab's tooltip names the tab.
    vanta::CToolTip& tip = *vanta::CCtrlBase::GetDesktop()->ToolTip();
    tip.SetEnabled(1);  // the player's tooltip setting
    const auto tipAt = [&](const test_hand::At& at) {
        hand_->MoveTo(at);
        hand_->Frames();
        clock_.AdvanceMilliseconds(400);
        hand_->Frames();
        return tip.IsShown() ? tip.ShownText() : std::u16string();
    };
    EXPECT_EQ(tipAt(test_hand::At(info, platform::Point{cells[2].left + 5, cells[2].top + 5})), u"Item7102");
    EXPECT_EQ(tipAt(test_hand::At(info, platform::Point{cells[1].left + 5, cells[1].top + 5})), u"") << "an empty slot";
    EXPECT_EQ(tipAt(test_hand::At(info, platform::Point{cells[0].left + 5, cells[0].top + 5})), u"Item7101");
    EXPECT_EQ(tipAt(info.TabButton(cardTab)), u"Cards");
    tip.SetEnabled(0);

    // A right press on a card opens its details; on an empty cell the window closes.
    const uint32_t before = GetCardInfoRequest().opened;
    hand_->RightClick(test_hand::At(info, platform::Point{cells[2].left + 5, cells[2].top + 5}));
    EXPECT_EQ(GetCardInfoRequest().opened, before + 1);
    EXPECT_EQ(GetCardInfoRequest().itemId, 7102);
    EXPECT_TRUE(IsItemInfoOpen());
    hand_->RightClick(test_hand::At(info, platform::Point{cells[1].left + 5, cells[1].top + 5}));
    EXPECT_FALSE(IsItemInfoOpen());
}

// The card button stands for an owned piece of equipment only where its
// opener allows the item's actions (the bag and the equipment window do;
// shops, stores and other players' windows do not).
TEST_F(ItemInfoPanelTest, TheCardButtonNeedsAnOwnedItemWhoseOpenerAllowsItsActions) {
    OwnCardedBlade();
    const ItemMasterRecord* blade = CItemContainer::Instance().Find(5402);
    struct Case {
        const char* what;
        int32_t serial, allowAction;
        bool shown;
    };
    for (const Case& c : {Case{"the bag's own blade", 1200, 1, true}, Case{"an opener without actions", 1200, 0, false},
                          Case{"a serial no owned item holds", 200000001, 1, false}, Case{"no serial", 0, 1, false}}) {
        SCOPED_TRACE(c.what);
        CloseItemInfo();
        OpenItemInfo(100, 100, blade, c.serial, 0, c.allowAction);
        ASSERT_TRUE(IsItemInfoOpen());
        EXPECT_EQ(CItemInfo::Instance().CardReplaceButton().IsVisible(), c.shown);
    }
}

TEST(ItemInfoDescriptionTest, AShortBoxBreaksLongRunsAndMarksBecomeLineFeeds) {
    const std::u16string run40(40, u'a');
    struct Case {
        std::u16string text;
        int32_t rows;
        std::u16string shown;
    };
    const Case cases[] = {
        {u"Plain$Rblade", 4, u"Plain\nblade"},
        {run40, 0, u""},
        {run40, 2, std::u16string(32, u'a') + u"\n" + std::u16string(8, u'a')},
        {run40, 4, run40},
        {std::u16string(30, u'b') + u"$R" + std::u16string(30, u'c'), 1,
         std::u16string(30, u'b') + u"\n" + std::u16string(30, u'c')},
        {std::u16string(70, u'd'), 3, std::u16string(32, u'd') + u"\n" + std::u16string(32, u'd') + u"\n" + u"dddddd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemInfoDescriptionForRows(c.text, c.rows), c.shown) << c.rows << " rows";
    }
}

// The basic tab shows the item's description over its last blank rows; the
// look tab shows the look item's, and the look item's icon.
TEST_F(ItemInfoPanelTest, TheLookTabDescribesTheLookItem) {
    const vanta_test::ScopedHeadlessFontSlots fonts;  // the description is shaped for its font's rows
    game_test::LoadItems({{5501, "SWORD", {{175, "Plain blade"}}}, {5502, "SWORD", {{175, "Storm look"}}}});
    OwnFusedItem(1300, 5501, 5502);  // fused with the storm look
    OpenItemInfo(100, 100, CItemContainer::Instance().Find(5501), 1300, 5502);
    ASSERT_TRUE(IsItemInfoOpen());
    CItemInfo& info = CItemInfo::Instance();
    info.SetWindowPos(0, 0, 0, info.Width(), 562, 0x2 | 0x4 | 0x10);  // the tallest window: every line on the page
    ASSERT_EQ(info.CurrentTab(), 0);
    EXPECT_EQ(info.DescriptionText(), u"Plain blade");
    EXPECT_FALSE(info.LookIcon().IsVisible()) << "the look icon belongs to the look tab";
    const vanta::Rect box = info.DescriptionBox();
    EXPECT_EQ(box.top, kItemInfoFirstRow + (static_cast<int32_t>(info.VisibleLines().size()) - 3) * kItemInfoRowHeight)
        << "over the three blank rows that end the tab";
    const int32_t lookTab = TabOfKind(info, 4);
    ASSERT_GE(lookTab, 0);
    hand_->Click(info.TabButton(lookTab));
    ASSERT_EQ(info.CurrentTab(), lookTab);
    EXPECT_EQ(info.DescriptionText(), u"Storm look");
    // The look item's icon beside the look section's heading lines.
    ASSERT_TRUE(info.LookIcon().IsVisible());
    EXPECT_EQ(info.LookIcon().master, CItemContainer::Instance().Find(5502));
    EXPECT_EQ(info.LookIcon().rect.top, 130);
}

// The look section names the look item cut to what fits 160 pixels of the
// lines' font; a short name stays whole.
TEST_F(ItemInfoPanelTest, TheLookItemsNameIsCutToFitItsPlace) {
    const vanta_test::ScopedHeadlessFontSlots fonts;  // the cut is measured in the lines' font
    const std::u16string longName = u"Mantle of the Warden of Westmarch";
    game_test::LoadItems({{5505, "SWORD", {}},
                          {5506, "SWORD", {{3, "Mantle of the Warden of Westmarch"}}},
                          {5507, "SWORD", {}}});
    ASSERT_EQ(CItemContainer::Instance().Find(5506)->name, longName);
    CdxTexFont* font = vanta::GetTexFont(0);
    ASSERT_NE(font, nullptr);
    ASSERT_GT(font->GetTextExtent(longName.c_str()).cx, 160) << "the name must be too wide for the test";
    const auto lookName = [](int32_t serial, int32_t itemId, int32_t lookId) -> std::u16string {
        OwnFusedItem(serial, itemId, lookId);
        OpenItemInfo(100, 100, CItemContainer::Instance().Find(itemId), serial, lookId);
        for (const item_detail::ItemInfoLine& l : CItemInfo::Instance().Content().lines) {
            if (l.code == 84) return l.value;
        }
        return u"(no line)";
    };
    const std::u16string cut = lookName(1320, 5505, 5506);
    ASSERT_FALSE(cut.empty());
    ASSERT_LT(cut.size(), longName.size());
    EXPECT_EQ(longName.rfind(cut, 0), 0u) << "the start of the name";
    EXPECT_LE(font->GetTextExtent(cut.c_str()).cx, 160);
    const std::u16string oneMore = longName.substr(0, cut.size() + 1);
    EXPECT_GT(font->GetTextExtent(oneMore.c_str()).cx, 160) << "as much of the name as fits";
    EXPECT_EQ(lookName(1321, 5506, 5507), CItemContainer::Instance().Find(5507)->name) << "a short name whole";
}

// A description longer than its box scrolls by its own bar at the box's
// right edge: a press on the bar's lower arrow shows it from its second line.
// The bar is the basic tab's: the look tab shows the look item's text
// without it. A right press on the text still closes the window.
TEST_F(ItemInfoPanelTest, TheDescriptionScrollsByItsOwnBarOnTheBasicTab) {
    const vanta_test::ScopedHeadlessFontSlots fonts;
    game_test::LoadItems({{5503, "SWORD", {{175, "One$RTwo$RThree$RFour$RFive$RSix"}}},
                          {5504, "SWORD", {{175, "Uno$RDue$RTre$RQuattro$RCinque$RSei"}}}});
    OwnFusedItem(1310, 5503, 5504);
    OpenItemInfo(100, 100, CItemContainer::Instance().Find(5503), 1310, 5504);
    ASSERT_TRUE(IsItemInfoOpen());
    CItemInfo& info = CItemInfo::Instance();
    info.SetWindowPos(0, 0, 0, info.Width(), 562, 0x2 | 0x4 | 0x10);  // every line on the page
    ASSERT_EQ(info.CurrentTab(), 0);
    const vanta::Rect box = info.DescriptionBox();
    ASSERT_GT(box.Height(), 0);
    const vanta::CScrollBar& bar = info.DescriptionBar();
    const vanta::CStatic& text = info.DescriptionControl();
    ASSERT_TRUE(bar.IsVisible()) << "six lines in a box of " << text.visibleLines;
    EXPECT_EQ(bar.rect.right, box.right);
    EXPECT_EQ(bar.Width(), 16);
    EXPECT_EQ(bar.rect.top, box.top);
    EXPECT_EQ(bar.max, 6) << "the range is the text's line count";
    EXPECT_LE(text.rect.right, bar.rect.left) << "the text stays left of its bar";
    EXPECT_EQ(text.DisplayText().rfind(u"One\nTwo", 0), 0u);
    hand_->Click(test_hand::At(bar, platform::Point{bar.Width() / 2, bar.Height() - 4}));
    EXPECT_EQ(bar.position, 1);
    EXPECT_EQ(text.topLine, 1);
    EXPECT_EQ(text.DisplayText().rfind(u"Two\nThree", 0), 0u) << "from the second line";
    EXPECT_EQ(info.FirstRow(), 0) << "the lines stay where they were";

    const int32_t lookTab = TabOfKind(info, 4);
    ASSERT_GE(lookTab, 0);
    hand_->Click(info.TabButton(lookTab));
    ASSERT_EQ(info.CurrentTab(), lookTab);
    EXPECT_TRUE(text.IsVisible());
    EXPECT_EQ(text.DisplayText().rfind(u"Uno", 0), 0u) << "the look item's description from its top";
    EXPECT_FALSE(bar.IsVisible()) << "no bar on the look tab";
    hand_->Click(info.TabButton(0));
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_EQ(text.DisplayText().rfind(u"One", 0), 0u) << "the basic tab's text from its first line again";

    hand_->RightClick(test_hand::At(info, platform::Point{text.rect.left + 20, text.rect.top + 10}));
    EXPECT_FALSE(IsItemInfoOpen()) << "a right press on the description closes the window";
}

// A chip's picture stands beside the chip tab's first lines: under the
// heading, a row higher after one row of scrolling, gone after two.
TEST_F(ItemInfoPanelTest, TheChipTabShowsTheChipsPictureBesideItsFirstLines) {
    game_test::LoadItems({{6351, "DEMIC_CHIP", {}}});
    CChipContainer::Instance() = CChipContainer{};
    const std::string chips = "3,6351,Red chip,10,0,0,0,1,5,0,1,0,0,0,1,0,0,0,0,0,0,0,0,A red chip\r\n";
    ASSERT_TRUE(CChipContainer::Instance().Load(chips.data(), chips.size(), 65001));
    const ItemMasterRecord* chip = CItemContainer::Instance().Find(6351);
    OpenItemInfo(100, 100, chip, 0, 0);
    ASSERT_TRUE(IsItemInfoOpen());
    CItemInfo& info = CItemInfo::Instance();
    info.SetWindowPos(0, 0, 0, info.Width(), 148, 0x2 | 0x4 | 0x10);  // the shortest window: the lines scroll
    EXPECT_FALSE(info.ChipPicture().IsVisible()) << "only on the chip tab";
    const int32_t chipTab = TabOfKind(info, 3);
    ASSERT_GE(chipTab, 0);
    hand_->Click(info.TabButton(chipTab));
    hand_->Click(test_hand::At(info, platform::Point{info.Width() / 2, 8}));  // the caption: the window takes the wheel
    ASSERT_TRUE(info.ChipPicture().IsVisible());
    EXPECT_EQ(info.ChipPicture().master, chip);
    EXPECT_EQ(info.ChipPicture().rect.top, 111);
    hand_->Wheel(test_hand::At(info, platform::Point{150, 100}), -1);
    ASSERT_EQ(info.FirstRow(), 1);
    EXPECT_TRUE(info.ChipPicture().IsVisible());
    EXPECT_EQ(info.ChipPicture().rect.top, 92);
    hand_->Wheel(test_hand::At(info, platform::Point{150, 100}), -1);
    ASSERT_EQ(info.FirstRow(), 2);
    EXPECT_FALSE(info.ChipPicture().IsVisible());
    CChipContainer::Instance() = CChipContainer{};
}

// A card header of an item whose instance flags mark the card area shows the
// card area picture on the header's row.
TEST_F(ItemInfoPanelTest, AMarkedCardHeaderShowsTheCardAreaPicture) {
    OwnCardedBlade();
    CItemManager::Instance().SetItemFlags(1200, 0x21);  // judged, card area marked
    OpenItemInfo(100, 100, CItemContainer::Instance().Find(5402), 1200, 0);
    CItemInfo& info = CItemInfo::Instance();
    EXPECT_FALSE(info.CardAreaPicture().IsVisible()) << "only on the card tab";
    const int32_t cardTab = TabOfKind(info, 2);
    ASSERT_GE(cardTab, 0);
    hand_->Click(info.TabButton(cardTab));
    const auto cells = info.CardCells();
    ASSERT_GT(cells[0].Width(), 0);
    ASSERT_TRUE(info.CardAreaPicture().IsVisible());
    EXPECT_EQ(info.CardAreaPicture().rect.left, 141);
    EXPECT_EQ(info.CardAreaPicture().rect.top, cells[0].top - 6 - kItemInfoRowHeight) << "on the header's row";
}

TEST(ItemInfoCardCellsTest, CardsFillTheirCellsOpenSlotsFollowEachRowFromTheLeft) {
    struct Case {
        int32_t slot, card, slotCount, kind;
    };
    for (const Case& c : {Case{0, 7101, 3, 0}, Case{1, 0, 3, 1}, Case{2, 0, 3, 1}, Case{3, 0, 3, 2}, Case{4, 0, 5, 1},
                          Case{5, 0, 5, 2}, Case{5, 0, 6, 1}, Case{9, 0, 10, 1}, Case{9, 0, 9, 2}, Case{7, 7102, 0, 0},
                          Case{0, 0, 0, 2}, Case{0, -5, 1, 1}}) {
        EXPECT_EQ(ItemInfoCardCellKind(c.slot, c.card, c.slotCount), c.kind)
            << "slot " << c.slot << " card " << c.card << " of " << c.slotCount;
    }
}

TEST_F(ItemInfoPanelTest, TheWheelOverTheLinesScrollsThemByWholeNotches) {
    OwnCardedBlade();
    OpenItemInfo(100, 100, CItemContainer::Instance().Find(5402), 1200, 0);
    CItemInfo& info = CItemInfo::Instance();
    // On the first tab: a press on a tab button would take the focus, and
    // the wheel goes to the control that holds it.
    ASSERT_EQ(info.CurrentTab(), 0);
    info.SetWindowPos(0, 0, 0, info.Width(), 148, 0x2 | 0x4 | 0x10);  // the shortest window: two rows
    ASSERT_GT(static_cast<int32_t>(info.VisibleLines().size()), info.RowsPerPage()) << "more lines than a page";
    hand_->Wheel(test_hand::At(info, platform::Point{50, 100}), -1);
    EXPECT_EQ(info.FirstRow(), 1);
    hand_->Wheel(test_hand::At(info, platform::Point{250, 40}), 1);
    EXPECT_EQ(info.FirstRow(), 0) << "the cursor's place in the window is not the wheel's turn";
    const vanta::Rect abs = info.GetAbsRect();
    hand_->Wheel(test_hand::At(abs.right + 40, abs.top + 60), -1);
    EXPECT_EQ(info.FirstRow(), 0) << "the wheel beside the window";
}

// What the lines and the name read of the own player: a player of job 120
// without a joint job whose skills let it wear the blade's kind sees the
// second joker in red among the jobs; a keepsake named for two reads the
// own name and the name it was given.
TEST_F(ItemInfoPanelTest, TheOwnPlayersJobAndNameReachTheLines) {
    CharaBaseInfo& base = GetOwnPlayerInfo().base;
    const CharaBaseInfo kept = base;
    base.jobId = 120;
    base.dualJobId = 0;
    base.name = u"Ash";
    GetOwnPlayerStats().kindSkill990 = true;
    OpenItemInfo(100, 100, CItemContainer::Instance().Find(5402), 0, 0);
    CItemInfo& info = CItemInfo::Instance();
    const auto jokerLine = [&info]() -> const item_detail::ItemInfoLine* {
        for (const item_detail::ItemInfoLine& l : info.Content().lines) {
            if (l.code == 38 && l.valueColour == item_detail::kWarningRed) return &l;
        }
        return nullptr;
    };
    const item_detail::ItemInfoLine* joker = jokerLine();
    EXPECT_NE(joker, nullptr) << "the blade's kind is allowed by the player's skill";
    if (joker != nullptr) {
        EXPECT_EQ(joker->value, LookupTextF("GAME_JOB_JOKER"));
    }
    base.dualJobId = 41;  // a joint job
    OpenItemInfo(100, 100, CItemContainer::Instance().Find(5402), 0, 0);
    EXPECT_EQ(jokerLine(), nullptr);
    base.dualJobId = 0;
    GetOwnPlayerStats().kindSkill990 = false;
    OpenItemInfo(100, 100, CItemContainer::Instance().Find(5402), 0, 0);
    EXPECT_EQ(jokerLine(), nullptr) << "without the skill";

    game_test::LoadItems({{10043085, "USE", {}}});
    ItemRecord keepsake{};
    keepsake.Serial = 1300;
    keepsake.ItemId = 10043085;
    keepsake.Count = 1;
    keepsake.Place = 2;
    keepsake.ItemFlags = 0x1;
    const std::u16string given = u"Rowan";
    std::copy(given.begin(), given.end(), keepsake.CustomName);
    CItemManager::Instance().ReplaceAllFromRecords({keepsake});
    OpenItemInfo(100, 100, CItemContainer::Instance().Find(10043085), 1300, 0);
    EXPECT_EQ(info.ShownName(), u"Ash & Rowan");
    base = kept;
}

}  // namespace
