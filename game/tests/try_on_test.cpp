// Trying items on: the places an item covers and takes, the outfit that
// results and the DEM part slots.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "game/try_on.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/shop/try_on_preview.h"
#include "game/tests/game_fixture.h"
#include "windows/shop/face_change_view.h"
#include "windows/shop/try_on_windows.h"

namespace {

using namespace game_test;

// Ids of the items that SetUp loads. They only need to differ from each other; an item's kind
// comes from the kind name loaded with it.
constexpr int kFullFace = 5001, kHeadAcc = 5002, kFace = 5003, kFaceAcc = 5004, kLongBoots = 5005, kSlacks = 5006,
              kArrow = 5007, kBow = 5008, kGun = 5009, kUnwearable = 5010, kSetForm = 5011, kSetForm2 = 5012,
              kHeadPart = 5013, kFurniture = 5014, kSword = 5015;

// Fixture for tests that go through the try-on windows and hooks. Each test starts with freshly
// installed hooks and a loaded item table. The windows, the hooks and the part slots outlive a
// test, so TearDown has to put them back.
class TryOnTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadItems({{kFullFace, "FULLFACE", {}},     {kHeadAcc, "ACCESORY_HEAD", {}},
                   {kFace, "ACCESORY_FACE", {}},   {kFaceAcc, "ACCESORY_FACE2", {}},
                   {kLongBoots, "LONGBOOTS", {}},  {kSlacks, "SLACKS", {}},
                   {kArrow, "ARROW", {}},          {kBow, "BOW", {}},
                   {kGun, "GUN", {}},              {kUnwearable, "HELM", {}},
                   {kSetForm, "SETPARTS_BLOW", {}}, {kSetForm2, "SETPARTS_SLASH", {}},
                   {kHeadPart, "PARTS_HEAD", {}},  {kFurniture, "FURNITURE", {}},
                   {kSword, "SWORD", {{kColBothHands, "1"}}}});
        // Emptied before the install, so that no hook set by an earlier test stays in place.
        GetTryOnHooks() = TryOnHooks{};
        InstallTryOnWindowHooks();
        // Set after the install, so that this rule is the one in force. It refuses a null entry
        // and kUnwearable and lets every other item through, so the outfits don't depend on the
        // character's own equipment rules.
        GetTryOnHooks().canWear = [](const ItemMasterRecord* e) { return e && e->id != kUnwearable; };
        // A desktop that already exists is used as it is, and desktop_ then stays uncreated.
        // TearDown checks for both cases.
        if (vanta::CCtrlBase::GetDesktop() == nullptr) {
            // The try-on windows are real windows: they open on a desktop.
            vanta::CCtrlDesktop::SetInstance(&desktop_);
            ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768},
                                      nullptr, 0),
                      1);
        }
    }
    // The windows are reset while the desktop still exists, and the hooks are emptied after that.
    void TearDown() override {
        CTryOnWindow::Instance().Reset();
        CPartTryOnWindow::Instance().Reset();
        CHairTryOnWindow::Instance().Close();
        CHairTryOnWindow::Instance().Reset();
        CFaceChangeViewWnd::Instance().Reset();
        GetTryOnHooks() = TryOnHooks{};
        // The part slots are static and hold bare entry pointers. A null entry empties just the
        // slot it is given for, so all five are cleared one by one.
        for (int32_t i = 0; i < 5; ++i) CItemManager::Instance().SetAppearanceSlot(nullptr, i);
        if (desktop_.IsCreated()) desktop_.Destroy();
        // The instance is withdrawn only if it is this fixture's member, which is about to go out
        // of life; a desktop set by someone else stays.
        if (vanta::CCtrlBase::GetDesktop() == &desktop_) vanta::CCtrlDesktop::SetInstance(nullptr);
    }
    vanta::CCtrlDesktop desktop_;
    // Builds a look set from place and item id pairs. The look id is 0, so the item's own entry
    // decides its kind, and places not named stay empty.
    static LookSet With(std::initializer_list<std::pair<int, int>> places) {
        LookSet set{};
        for (auto [place, id] : places) set[static_cast<size_t>(place)] = {id, 0};
        return set;
    }
};

// The helmet takes places 0 to 3, and each of the three worn items covers at least one of them, so
// all three go. Only the main place 0 is then written, which leaves 1 to 3 empty instead of filled
// with the helmet.
TEST_F(TryOnTest, AFullFaceHelmetClearsTheFaceButDrawsOnlyAtTheHead) {
    const LookSet out = CItemManager::Instance().TryOnItem(kFullFace, 0, With({{1, kHeadAcc}, {2, kFace}, {3, kFaceAcc}}));
    EXPECT_EQ(out[0].itemId, kFullFace);
    EXPECT_EQ(out[1].itemId, 0);
    EXPECT_EQ(out[2].itemId, 0);
    EXPECT_EQ(out[3].itemId, 0);
}

// The boots take 10 and, as a further place, 6. The slacks cover 6, so they are removed, but the
// boots themselves are written at 10 alone.
TEST_F(TryOnTest, LongBootsTakeTheSlacksPlaceToo) {
    const LookSet out = CItemManager::Instance().TryOnItem(kLongBoots, 0, With({{6, kSlacks}}));
    EXPECT_EQ(out[10].itemId, kLongBoots);
    EXPECT_EQ(out[6].itemId, 0);
}

TEST_F(TryOnTest, ArrowsGoToTheRightHandUnlessABowIsHeld) {
    LookSet out{};
    ApplyItemToOutfit(kArrow, 0, LookSet{}, out, true);
    EXPECT_EQ(out[8].itemId, kArrow);
    LookSet withBow{};
    // The output set starts empty and is separate from the current one, so a 0 at place 8 shows
    // that the arrow was written nowhere.
    ApplyItemToOutfit(kArrow, 0, With({{9, kBow}}), withBow, true);
    EXPECT_EQ(withBow[8].itemId, 0);
    LookSet sword{};
    ApplyItemToLookSet(kSword, 0, sword);  // two-handed: both hands
    EXPECT_EQ(sword[9].itemId, kSword);
    LookSet gun{};
    ApplyItemToOutfit(kGun, kBow, LookSet{}, gun, true);  // the look id's entry decides: a bow
    // The bow's main place is 9 and its further place 8. The written pair still names the gun as
    // the item and the bow as its look.
    EXPECT_EQ(gun[9], (LookPlace{kGun, kBow}));
    EXPECT_EQ(gun[8], (LookPlace{kGun, kBow}));
}

// The outfit is filtered after the item has been put on, so what the helm displaced does not come
// back. The helm takes 0 and 1; the face accessory covers 2 and 3 and stays.
TEST_F(TryOnTest, AnItemThePlayerCannotWearLeavesTheOutfit) {
    const LookSet out = CItemManager::Instance().TryOnItem(kUnwearable, 0, With({{1, kHeadAcc}, {2, kFace}}));
    EXPECT_EQ(out[0].itemId, 0);
    EXPECT_EQ(out[1].itemId, 0);  // the helm's further place took it before the helm went
    EXPECT_EQ(out[2].itemId, kFace);
}

// Follows slots 0 and 4 through both set forms. kSetForm2 goes into slot 4 and leaves the head
// part alone, while kSetForm empties all slots before it is stored. A single part put in after
// either form removes that form from slot 4.
TEST_F(TryOnTest, SetFormsOfTheFirstKindClearTheOtherPartSlots) {
    CItemManager::Instance().SetAppearanceSlot(FindKnownItem(kHeadPart), 0);
    CItemManager::Instance().SetAppearanceSlot(FindKnownItem(kSetForm2), 4);
    EXPECT_NE(CItemManager::Instance().GetAppearanceSlot(0), nullptr);
    CItemManager::Instance().SetAppearanceSlot(FindKnownItem(kHeadPart), 0);  // a part after a set form clears slot 4
    EXPECT_EQ(CItemManager::Instance().GetAppearanceSlot(4), nullptr);
    CItemManager::Instance().SetAppearanceSlot(FindKnownItem(kSetForm), 4);
    EXPECT_EQ(CItemManager::Instance().GetAppearanceSlot(0), nullptr);
    EXPECT_EQ(CItemManager::Instance().GetAppearanceSlot(4)->id, kSetForm);
    CItemManager::Instance().SetAppearanceSlot(FindKnownItem(kHeadPart), 0);
    CItemManager::Instance().SetAppearanceSlot(FindKnownItem(kSetForm2), 4);
    EXPECT_NE(CItemManager::Instance().GetAppearanceSlot(0), nullptr);
}

TEST_F(TryOnTest, FurnitureOpensTheFurniturePreview) {
    EXPECT_EQ(GetPreviewKind(FindKnownItem(kFurniture), 0), 8);
    EXPECT_EQ(GetPreviewKind(nullptr, 0), 0);
    // The compact layout is asked before the kind, so even an item that would give 8 gets no
    // preview.
    GetTryOnHooks().compactShopLayout = [] { return true; };
    EXPECT_EQ(GetPreviewKind(FindKnownItem(kFurniture), 0), 0);
}

// The places of one item id in a look set.
std::vector<int32_t> PlacesOf(const LookSet& set, int32_t id) {
    // The places come out in ascending order whatever order they were written in, so the expected
    // lists below must be ascending too.
    std::vector<int32_t> places;
    for (size_t p = 0; p < set.size(); ++p) {
        if (set[p].itemId == id) places.push_back(static_cast<int32_t>(p));
    }
    return places;
}

// The item of a kind name, with what the current set holds, against the
// places it covers (ApplyItemToLookSet) and the places it takes, main only
// and full (ApplyItemToOutfit).
struct PlacesRow {
    // The kind name is loaded into the item table, so a row tests the name's mapping to a kind as
    // well as the places.
    const char* kind;
    std::vector<std::pair<int, const char*>> current;  // place, kind name
    std::vector<int32_t> covers;
    std::vector<int32_t> main;
    // The main and further places together, since a full call writes both.
    std::vector<int32_t> full;
};

// Runs without the fixture: each call passes look id 0, so the place functions never ask the part
// try-on hook and need no window. The rows with a current set cover the cases where worn items
// change the answer, such as OVERALLS, which also take place 10 once BOOTS are there.
TEST(TryOnPlacesTest, ItemsCoverAndTakeThePlacesOfTheirKindGivenTheCurrentSet) {
    const std::vector<PlacesRow> rows = {
        {"HELM", {}, {0, 1}, {0}, {0, 1}},
        {"ACCESORY_HEAD", {}, {0, 1}, {1}, {0, 1}},
        {"ACCESORY_FINGER", {}, {9}, {9}, {9}},
        {"FULLFACE", {}, {0, 1, 2, 3}, {0}, {0, 1, 2, 3}},
        {"LONGBOOTS", {}, {6, 10}, {10}, {6, 10}},
        {"OVERALLS", {}, {5, 6}, {5}, {5, 6}},
        {"OVERALLS", {{10, "BOOTS"}}, {5, 6}, {5}, {5, 6, 10}},
        {"SLACKS", {}, {6}, {6}, {6}},
        {"SLACKS", {{10, "HALFBOOTS"}}, {6}, {6}, {6, 10}},
        {"ARMOR_LOWER", {{10, "HALFBOOTS"}}, {6}, {6}, {6, 10}},
        {"BOOTS", {}, {10}, {10}, {10}},
        {"BOOTS", {{5, "OVERALLS"}}, {10}, {10}, {6, 10}},
        {"HALFBOOTS", {}, {10}, {10}, {6, 10}},
        {"HALFBOOTS", {{5, "ONEPIECE"}}, {10}, {10}, {10}},
        {"COSTUME", {}, {0, 1, 2, 3, 5, 6, 10, 11}, {5}, {0, 1, 2, 3, 5, 6, 10, 11}},
        {"EQ_ALLSLOT", {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {5},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"EFFECT", {}, {13}, {13}, {13}},
        {"PET", {}, {12}, {12}, {12}},
        {"BULLET", {}, {}, {9}, {9}},
        {"BULLET", {{8, "GUN"}}, {}, {}, {}},
        {"PARTS_BODY", {}, {5}, {5}, {5}},
        {"SETPARTS_BLOW", {}, {0, 5, 6, 7, 8, 9}, {0, 5, 6, 7, 8, 9}, {0, 5, 6, 7, 8, 9}},
        {"ANOTHER_PIECE", {}, {}, {}, {}},
    };
    // The tried item has 6000 and the current set's items count up from 6001, so PlacesOf can't
    // mistake one for the other.
    constexpr int32_t kTried = 6000;
    for (const PlacesRow& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + (row.current.empty() ? "" : " over a current set"));
        std::vector<ItemRow> items = {{kTried, row.kind, {}}};
        LookSet current{};
        int32_t next = kTried + 1;
        for (const auto& [place, kind] : row.current) {
            items.push_back({next, kind, {}});
            current[static_cast<size_t>(place)] = {next++, 0};
        }
        // Loaded before any place is worked out, because the kinds of the tried and the current
        // items are looked up in the item table.
        LoadItems(items);
        LookSet covered{};
        ApplyItemToLookSet(kTried, 0, covered);
        EXPECT_EQ(PlacesOf(covered, kTried), row.covers);
        LookSet main{};
        // The current set is only read. Writing into an empty set leaves the tried item's places
        // as the sole content.
        ApplyItemToOutfit(kTried, 0, current, main, false);
        EXPECT_EQ(PlacesOf(main, kTried), row.main);
        LookSet full{};
        ApplyItemToOutfit(kTried, 0, current, full, true);
        EXPECT_EQ(PlacesOf(full, kTried), row.full);
    }
}

TEST_F(TryOnTest, PreviewItemOpensTheWindowOfTheItemsPreviewAndClosesTheOthers) {
    constexpr int32_t kFaceChange = 5020, kHair = 5021;
    LoadItems({{kFaceChange, "FACECHANGE", {}}, {kHair, "USE", {}}});
    // The hair preview hangs on this hook's answer for the id, not on the kind name the item was
    // loaded with.
    GetTryOnHooks().hairAllowed = [](int32_t id) { return id == kHair; };
    CTryOnWindow& tryOn = CTryOnWindow::Instance();
    PreviewItem(FindKnownItem(kFurniture), 2);
    EXPECT_TRUE(tryOn.IsOpen());
    EXPECT_EQ(tryOn.GetMode(), 2) << "beside the asking window";
    EXPECT_EQ(tryOn.GetSelector(), 1) << "the furniture seat shows";

    PreviewItem(FindKnownItem(kHair), 2);
    EXPECT_TRUE(CHairTryOnWindow::Instance().IsOpen());
    EXPECT_FALSE(tryOn.IsOpen()) << "the equipment try-on closes for a hair preview";

    PreviewItem(FindKnownItem(kFaceChange), 2);
    EXPECT_FALSE(CHairTryOnWindow::Instance().IsOpen());
    EXPECT_TRUE(CFaceChangeViewWnd::Instance().IsOpen());
    EXPECT_EQ(CFaceChangeViewWnd::Instance().Kind(), 0);
    EXPECT_TRUE(CFaceChangeViewWnd::Instance().PreviewOnly());
    EXPECT_EQ(GetFaceChangePreviewItem(), kFaceChange);

    // The id is 6015, which this test has not loaded. The try-on window was closed by the hair
    // preview, so finding it still closed shows that neither of these two calls opened it.
    PreviewItem(FindKnownItem(kSword + 1000), 2);  // no entry: nothing opens
    PreviewItem(nullptr, 2);
    EXPECT_FALSE(tryOn.IsOpen());
}

// TryOnItem hands its outfit to the store hook, which reaches whichever try-on window is open. The
// equipment window is closed before the part window opens, so each half checks one receiver.
TEST_F(TryOnTest, TheOutfitReplacesTheOpenTryOnWindowsLookSet) {
    CTryOnWindow& tryOn = CTryOnWindow::Instance();
    tryOn.Open(1);
    CItemManager::Instance().TryOnItem(kLongBoots, 0, With({{6, kSlacks}}));
    EXPECT_EQ(tryOn.GetLookSet()[10].itemId, kLongBoots);
    EXPECT_EQ(tryOn.GetLookSet()[6].itemId, 0);
    tryOn.Close();
    CPartTryOnWindow::Instance().Open(1);
    CItemManager::Instance().TryOnItem(kHeadPart, 0, LookSet{});
    EXPECT_EQ(CItemManager::Instance().GetAppearanceSlot(0)->id, kHeadPart) << "a part goes into its slot";
    // While the part window is open the look id is replaced by the item id, so the pair holds the
    // same id twice although 0 was passed.
    EXPECT_EQ(CPartTryOnWindow::Instance().GetLookSet()[0], (LookPlace{kHeadPart, kHeadPart}));
}

}  // namespace
