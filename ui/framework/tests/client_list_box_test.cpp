// Icon list boxes: rows built from items and skills with their markers,
// unknown contents, a full list, drawing of dimmed rows and the information
// windows a right click opens.
#include "ui/framework/client_list_box.h"

#include <string>

#include "services/util/item_record.h"
#include "chara/partner_skill_slots.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "effect/skill_records.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "ui/framework/tests/icon_fixture.h"
#include "windows/card/card_info.h"
#include "windows/item/item_info.h"
#include "windows/partner/actcube_info.h"
#include "ui/framework/skill_info_opener.h"

namespace {

// An item row with the grade-marker column (177) filled.
std::string ItemRow(int32_t id, const char* name, const char* kind, int32_t gradeMark) {
    // Columns 0 to 6 are written out here, so the loop starts at 7. It pads with zeros up to
    // column 177, which takes the grade mark and ends the row.
    std::string row = std::to_string(id) + ",0," + std::to_string(id) + "," + name + ",," + kind + ",100";
    for (int32_t column = 7; column <= 177; ++column) row += column == 177 ? "," + std::to_string(gradeMark) : ",0";
    return row + "\r\n";
}

// Gives each test an empty list over four known items and two known skills. The list is 160 high
// and its item height is 40, so four rows fit.
class IconListBoxTest : public IconTest {
protected:
    void SetUp() override {
        // The base fixture comes first, since the list is created on its desktop. The pictures and
        // tables are filled before a test adds rows, because a row looks up its name and picture
        // when it is added.
        IconTest::SetUp();
        const std::u16string faces[4] = {u"Headless Sans", u"Headless Sans", u"Headless Sans", u"Headless Sans"};
        const int32_t sizes[4] = {12, 12, 12, 12};
        const bool bitmap[4] = {};
        vanta::CreateFontSlots(faces, sizes, bitmap);
        WriteIcons(kIconItemArchive, {"5001p.TGA", "5002p.TGA", "5003p.TGA", "5004p.TGA", "10000000p.tga"});
        // No skill here has the id 3; that picture is for the row whose number comes from a
        // partner slot.
        WriteIcons(kIconSkillArchive, {"SI_0030.TGA", "SI_0041.TGA", "SI_0003.TGA"});
        const std::string texts = "LOCAL_SYSTEM_CHGSHOPITEMICON_ENABLE,\"1\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        const std::string items = ItemRow(5001, "Potion", "POTION", 0) + ItemRow(5002, "Old map", "USE", 0) +
                                  ItemRow(5003, "Fire card", "IRIS_CARD", 2) +
                                  ItemRow(5004, "Cube", "UNION_ACTCUBE", 1);
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
        // 5002: flag 0x40 and the trade flag 0x200; 5004: 0x40 and 0x100 (rental).
        const std::string locks = "5002,0,1\r\n5004,0,0\r\n";
        ASSERT_TRUE(CItemContainer::Instance().LoadLockFlags(locks.data(), locks.size()));
        const std::string rentals = "5004,1\r\n";
        ASSERT_TRUE(CItemContainer::Instance().LoadRentalFlags(rentals.data(), rentals.size()));
        SetSkillEffectRecords({SkillEffectRecord{30, 30, u"Heal", 1, 1, 0, 0, 0, 0},
                               SkillEffectRecord{41, 0, u"Guard", 1, 1, 7, 0, 0, 0}});
        ASSERT_EQ(list.Create(vanta::kStyleVisible, vanta::Rect{20, 30, 220, 190}, &desktop, 60), 1);
        list.SetFont(vanta::GetTexFont(0));
    }
    void TearDown() override {
        // The list goes first, while the base fixture still stands. The item manager, partner
        // slots, skill records and text table outlive a test, so they are emptied to keep rows of
        // the next test from finding old contents.
        list.Destroy();
        CItemManager::Instance().ClearAll();
        SetPartnerSkillSlots({});
        SetSkillEffectRecords({});
        GetTextTable().Clear();
        IconTest::TearDown();
    }
    // Takes a point relative to the list, whose corner is at (20, 30) on the desktop.
    void RightClick(int32_t x, int32_t y) { list.OnMouse(platform::WM_RBUTTONDOWN, x, y, 0, 0); }

    CIconListBox list;
};

TEST_F(IconListBoxTest, ItemRowsCarryTheirNameAndMarkers) {
    ItemRecord owned{};
    // Only the case that passes serial 900 can be matched to this held item; the others pass
    // serial 0.
    owned.Serial = 900;
    owned.ItemId = 5001;
    owned.Count = 1;
    owned.ItemFlags = 0x200;
    owned.Place = kStoreBody;
    CItemManager::Instance().PutItemRecord(owned);
    struct Case {
        int32_t id, serial, overlay, extraMark;
        const char* layer1;
        const char* layer2;
        const char* layer5;
        uint32_t flags;
    };
    // The expected flags have one bit for each overlay layer that names a file: layers 1 and 5
    // filled give kIconOverlay1 | kIconOverlay5. The third case asks for a mark, but item 5001 has
    // neither a grade nor a lock flag, so its layer 2 stays empty.
    const Case cases[] = {
        {5001, 0, 0, 0, "", "", "", 0},
        {5001, 900, 5001, 0, "10000001p.tga", "", "10000006p.tga", kIconOverlay1 | kIconOverlay5},
        {5001, 0, 5002, 1, "10000008p.tga", "", "", kIconOverlay1},   // overlay with the trade flag; no mark
        {5002, 0, 0, 1, "", "10000007p.TGA", "", kIconOverlay2},       // no grade, flag 0x40
        {5002, 0, 0, 0, "", "", "", 0},                                  // marks only when asked
        {5003, 0, 0, 1, "", "10000004p.TGA", "", kIconOverlay2},       // a grade
        {5004, 0, 0, 1, "", "10000008p.TGA", "", kIconOverlay2},       // a grade and flag 0x100
    };
    for (const Case& c : cases) {
        // Each case starts from an empty list, so its row is always row 0 and the count is 1.
        list.ResetContent();
        ASSERT_TRUE(list.AddEntry(IconListEntry::kItem, c.id, 0xFF112233, c.serial, c.overlay, c.extraMark)) << c.id;
        const IconListEntry* entry = list.GetEntry(0);
        ASSERT_NE(entry, nullptr);
        // The picture belongs to the entry, so this reference must not be used after the next
        // ResetContent.
        const CIconImage& picture = *entry->picture;
        EXPECT_EQ(picture.Layer(0).fileName, std::to_string(c.id) + "p.TGA");
        EXPECT_EQ(picture.Layer(1).fileName, c.layer1) << c.id;
        EXPECT_EQ(picture.Layer(2).fileName, c.layer2) << c.id;
        EXPECT_EQ(picture.Layer(5).fileName, c.layer5) << c.id;
        EXPECT_EQ(picture.drawFlags, c.flags) << c.id;
        EXPECT_EQ(entry->textFlag, 0);
        EXPECT_EQ(list.GetCount(), 1);
    }
    // The last case's row is still in the list after the loop, hence the name of item 5004.
    EXPECT_EQ(std::u16string(list.GetItemText(0)), u"Cube");
    EXPECT_EQ(list.GetItemHeight(), 40);
    // With one row, indexes 1 and -1 are both out of range and answer null.
    EXPECT_EQ(list.GetEntry(1), nullptr);
    EXPECT_EQ(list.GetEntry(-1), nullptr);
}

TEST_F(IconListBoxTest, SkillRowsUseTheIconNumberTheSkillIdOrThePartnerSlot) {
    ASSERT_TRUE(list.AddEntry(IconListEntry::kSkill, 30, 0xFFFFFFFF, 0, 0, 0));
    ASSERT_TRUE(list.AddEntry(IconListEntry::kSkill, 41, 0xFFFFFFFF, 0, 0, 0));  // icon number 0: the id
    // Skill 41 stands at index 2 of these slots, and the picture number is the index plus one: 2 +
    // 1 = 3, so SI_0003. Row 1 holds the same skill but was added before the slots were set, and
    // it keeps SI_0041.
    SetPartnerSkillSlots({{12, 1}, {30, 3}, {41, 7}});
    ASSERT_TRUE(list.AddEntry(IconListEntry::kSkill, 41, 0xFFFFFFFF, 0, 0, 0));  // granted by slot 2
    EXPECT_EQ(list.GetEntry(0)->picture->Layer(0).fileName, "SI_0030.TGA");
    EXPECT_EQ(list.GetEntry(1)->picture->Layer(0).fileName, "SI_0041.TGA");
    EXPECT_EQ(list.GetEntry(2)->picture->Layer(0).fileName, "SI_0003.TGA");
    EXPECT_EQ(list.GetEntry(2)->picture->drawFlags, kIconStretch);
    EXPECT_EQ(std::u16string(list.GetItemText(0)), u"Heal");
    EXPECT_EQ(std::u16string(list.GetItemText(2)), u"Guard");
}

TEST_F(IconListBoxTest, UnknownContentsKeepTheirRowWithTheDefaultPicture) {
    // A mark is asked for here, yet the flags checked below must stay clear, as an unknown item
    // has no grade or lock to show.
    ASSERT_TRUE(list.AddEntry(IconListEntry::kItem, 777, 0xFFFFFFFF, 0, 0, 1));
    ASSERT_TRUE(list.AddEntry(IconListEntry::kSkill, 55, 0xFFFFFFFF, 0, 0, 0));
    EXPECT_FALSE(list.AddEntry(2, 5001, 0xFFFFFFFF, 0, 0, 0));  // neither item nor skill
    // The refused kind left nothing behind: the visible rows and the entries both number two.
    ASSERT_EQ(list.GetCount(), 2);
    ASSERT_EQ(list.EntryCount(), 2);
    EXPECT_EQ(std::u16string(list.GetItemText(0)), u"UnknownItem 777");
    EXPECT_EQ(std::u16string(list.GetItemText(1)), u"UnknownSkill55");
    for (int32_t row = 0; row < 2; ++row) {
        EXPECT_EQ(list.GetEntry(row)->picture->Layer(0).fileName, kIconDefaultPicture);
        EXPECT_EQ(list.GetEntry(row)->picture->drawFlags & (kIconOverlay1 | kIconOverlay2), 0u);
    }
    // A rebuilt entry never adds a second row.
    EXPECT_FALSE(list.BuildPicture(*list.GetEntry(0)));
    EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(IconListBoxTest, AFullListRefusesTheEntryAndRowsStayInStep) {
    // Plain strings take up rows without making entries, so the list is full while EntryCount is
    // still 0.
    for (int32_t i = 0; i < vanta::CListBox::kCapacity; ++i) ASSERT_TRUE(list.AddString(u"filler", 0));
    EXPECT_FALSE(list.AddEntry(IconListEntry::kItem, 5001, 0xFFFFFFFF, 0, 0, 0));
    // A refused entry must not stay stored, or entry indexes would no longer match the rows.
    EXPECT_EQ(list.EntryCount(), 0);
    // Counted while the list has no entries, so the later + 1 is exactly the picture of the one
    // entry added.
    const size_t registered = CIconManager::Instance().RegisteredCount();
    list.ResetContent();
    ASSERT_TRUE(list.AddEntry(IconListEntry::kItem, 5001, 0xFFFFFFFF, 0, 0, 0));
    EXPECT_EQ(CIconManager::Instance().RegisteredCount(), registered + 1);
    list.ResetContent();  // the pictures leave the icon registry with their entries
    EXPECT_EQ(CIconManager::Instance().RegisteredCount(), registered);
    EXPECT_EQ(list.EntryCount(), 0);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(IconListBoxTest, ADimmedRowDrawsGreyTextAndAHalfBlackCoverOverItsFrame) {
    ASSERT_TRUE(list.SetFrameImage(1));
    // An id that cannot be loaded answers false and leaves the earlier frame in place, as the next
    // check shows.
    EXPECT_FALSE(list.SetFrameImage(999999));
    EXPECT_EQ(list.frameSpriteId, 1);
    ASSERT_GT(list.frameImage.width, 0);
    ASSERT_TRUE(list.AddEntry(IconListEntry::kItem, 5001, 0xFF112233, 0, 0, 0));
    ASSERT_TRUE(list.AddEntry(IconListEntry::kItem, 5002, 0xFF112233, 0, 0, 0));
    // Only the second row is dimmed. Both rows were added with the same colour, so the test can
    // look for the plain colour and the grey in one drawing.
    list.SetEntryDimmed(1, 1);
    list.SetEntryDimmed(9, 1);  // ignored
    const auto quads = Recorded([&] { list.Draw(); });
    bool cover = false;
    bool greyText = false;
    bool plainText = false;
    // The findings are gathered over all quads, so the test does not depend on the order in which
    // texts and cover are drawn.
    for (const Quad& q : quads) {
        if (q.quad.colour == 0x80000000) {
            cover = true;
            // The list's corner is (20, 30), which gives 20 + 2 = 22 here and 30 + 1 + 40 = 71 for
            // the top.
            EXPECT_EQ(static_cast<int32_t>(q.quad.x), 22);  // the second row's frame: x + 2, y + 1 + 40
            EXPECT_EQ(static_cast<int32_t>(q.quad.y), 71);
        }
        greyText |= q.quad.colour == 0xFF505050;
        plainText |= q.quad.colour == 0xFF112233;
    }
    EXPECT_TRUE(cover);
    EXPECT_TRUE(greyText);
    EXPECT_TRUE(plainText);
}

TEST_F(IconListBoxTest, ARightClickOpensTheInformationWindowOfTheRowsContent) {
    InstallItemInformationWindows();
    ASSERT_TRUE(list.AddEntry(IconListEntry::kItem, 5001, 0xFFFFFFFF, 900, 5002, 0));
    ASSERT_TRUE(list.AddEntry(IconListEntry::kItem, 5003, 0xFFFFFFFF, 0, 0, 0));
    ASSERT_TRUE(list.AddEntry(IconListEntry::kItem, 5004, 0xFFFFFFFF, 901, 0, 0));
    ASSERT_TRUE(list.AddEntry(IconListEntry::kSkill, 30, 0xFFFFFFFF, 0, 0, 0));
    ASSERT_TRUE(list.AddEntry(IconListEntry::kItem, 777, 0xFFFFFFFF, 0, 0, 0));
    // These counters run on from test to test, so the checks compare with the values at the start
    // instead of with fixed numbers.
    const uint32_t items = GetItemInfoRequest().opened, cards = GetCardInfoRequest().opened;
    const uint32_t cubes = GetActcubeInfoRequest().opened, skills = GetSkillInfoRequest().opened;

    // Rows are 40 high, so y 10, 50 and 90 fall on rows 0, 1 and 2 while the list is not scrolled.
    RightClick(5, 10);
    EXPECT_EQ(GetItemInfoRequest().opened, items + 1);
    EXPECT_EQ(GetItemInfoRequest().master, CItemContainer::Instance().Find(5001));
    // No held item has this serial in this test; the row passes on the number it was given.
    EXPECT_EQ(GetItemInfoRequest().serial, 900);
    EXPECT_EQ(GetItemInfoRequest().overlayItemId, 5002);
    // The press at (5, 10) in the list is (20 + 5, 30 + 10) on the desktop, and the window is
    // asked for at that point in screen coordinates.
    const vanta::Point screen = vanta::ClientToScreen(vanta::Point{25, 40});
    EXPECT_EQ(GetItemInfoRequest().x, screen.x);
    EXPECT_EQ(GetItemInfoRequest().y, screen.y);

    // The item's kind chooses the window: the IRIS_CARD row reaches the card window, and the
    // UNION_ACTCUBE row below reaches the cube window.
    RightClick(5, 50);
    EXPECT_EQ(GetCardInfoRequest().opened, cards + 1);
    EXPECT_EQ(GetCardInfoRequest().itemId, 5003);
    RightClick(5, 90);
    EXPECT_EQ(GetActcubeInfoRequest().opened, cubes + 1);
    EXPECT_EQ(GetActcubeInfoRequest().serial, 901);
    list.top = 1;  // scrolled: the third visible row is row 3
    RightClick(5, 90);
    // OpenSkillInfoAt counts a request even with no opener installed, so this needs no skill
    // window.
    EXPECT_EQ(GetSkillInfoRequest().opened, skills + 1);
    EXPECT_EQ(GetSkillInfoRequest().record, FindSkillEffectRecord(30, 1));

    // An unknown item, a row past the entries and the left button open nothing.
    RightClick(5, 130);
    // With top still 1, y 130 is row 1 + 3 = 4, the unknown item, and y 170 is row 5, past the
    // five entries.
    RightClick(5, 170);
    list.OnMouse(platform::WM_LBUTTONDOWN, 5, 10, 0, 0);
    // Still one above the start: none of the last three presses reached a window.
    EXPECT_EQ(GetItemInfoRequest().opened, items + 1);
    EXPECT_EQ(GetCardInfoRequest().opened, cards + 1);
    EXPECT_EQ(GetActcubeInfoRequest().opened, cubes + 1);
    EXPECT_EQ(GetSkillInfoRequest().opened, skills + 1);
}

}  // namespace
