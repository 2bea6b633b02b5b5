/*
 * Tests two sources of a window's rectangle: the layout boxes and integers parsed from an XML
 * document, and the place and size remembered per window in the settings. The document is one
 * process-wide instance that the first fixture fills from text and clears after each test. The
 * placement tests start from a settings store prepared by their fixtures, open a window rectangle
 * from a base box, remember a new place and then build a second placement of the same name to see
 * what a later run would read. The clamping that keeps a window inside the desktop is tested both
 * as a plain function and through the placements.
 */
#include "ui/framework/window_params.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/archive/data_archive.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/fs/settings_store.h"
#include "core/fs/read_buffer.h"
#include "platform/os/message_box.h"
#include "platform/os/process.h"
#include "tools/sample_data.h"
#include "ui/framework/tests/scoped_test_settings.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

namespace {

// Two windows, the second of them twice; a part with only "addy", one with
// only its size, and a duplicate part.
constexpr std::string_view kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<Config>
 <WindowParam>
  <UI_SHOP_BUY>
   <BASE><CODE KEY="px">10</CODE><CODE KEY="py">-20</CODE><CODE KEY="cx">300</CODE><CODE KEY="cy">200</CODE>
         <CODE KEY="addy">7</CODE><CODE>99</CODE><CODE KEY="fromright"> +12abc</CODE></BASE>
   <LIST><CODE KEY="cx">40</CODE><CODE KEY="cy">50</CODE><CODE KEY="listoffset_y"/></LIST>
   <EXTRA><CODE KEY="addy">5</CODE></EXTRA>
   <LIST><CODE KEY="cx">1</CODE></LIST>
  </UI_SHOP_BUY>
  <UI_PARTNERTALK_WND><BASE><CODE KEY="cx">1</CODE></BASE></UI_PARTNERTALK_WND>
  <UI_WARORDER_WND/>
  <NOT_A_WINDOW><BASE><CODE KEY="px">3</CODE></BASE></NOT_A_WINDOW>
  <UI_SHOP_BUY><BASE><CODE KEY="px">999</CODE></BASE><OTHER><CODE KEY="px">1</CODE></OTHER></UI_SHOP_BUY>
 </WindowParam>
</Config>
)";

// The id that UI_SHOP_BUY resolves to; WindowIdsMatchNamesExactly checks that the name still maps
// to 0.
constexpr WindowParamId kShopBuy = 0;

class WindowParamTest : public ::testing::Test {
protected:
    // Parsing replaces whatever the shared document held before. The length is passed along, so a
    // cut piece of a larger text works without a terminating zero.
    void Load(std::string_view text) {
        WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    // The document outlives the fixture, so it is emptied here; otherwise the next test could find
    // windows it never loaded.
    ~WindowParamTest() override { WindowParamDoc::Instance().Clear(); }
};

TEST_F(WindowParamTest, LayoutBoxesComeFromTheFirstWindowAndPartOfAName) {
    Load(kDocument);
    // The keys px, py, cx and cy become x, y, width and height; the other keys of BASE do not
    // affect the box.
    EXPECT_EQ(GetLayoutBox(kShopBuy, u"BASE"), (LayoutBox{10, -20, 300, 200}));
    EXPECT_EQ(GetLayoutBox(kShopBuy, u"LIST"), (LayoutBox{0, 0, 40, 50}));  // first of two, size only
    EXPECT_EQ(GetLayoutBox(kShopBuy, u"EXTRA"), LayoutBox{});               // only free keys
    EXPECT_EQ(GetLayoutBox(kShopBuy, u"OTHER"), LayoutBox{});               // in the later duplicate window
    EXPECT_EQ(GetLayoutBox(kShopBuy, u"base"), LayoutBox{});
    EXPECT_EQ(GetLayoutBox(kShopBuy, nullptr), LayoutBox{});
    EXPECT_EQ(GetLayoutBox(-1, u"BASE"), (LayoutBox{3, 0, 0, 0}));  // unknown names are kept under -1
    EXPECT_EQ(GetLayoutBox(5, u"BASE"), LayoutBox{});

    // Starts with ones so that the lookup of a missing part has to overwrite the rectangle with
    // zeros, not just leave it alone. For BASE the far edges are place plus size: 10 + 300 = 310
    // and -20 + 200 = 180.
    platform::Rect rect{1, 1, 1, 1};
    GetLayoutRect(&rect, kShopBuy, u"BASE");
    EXPECT_EQ(rect, (platform::Rect{10, -20, 310, 180}));
    GetLayoutRect(&rect, kShopBuy, u"MISSING");
    EXPECT_EQ(rect, platform::Rect{});

    // The list keeps document order and drops nothing: the repeated UI_SHOP_BUY and the unknown
    // name count too, which makes five. Lookups by id stop at the first match, so the repeated
    // window is listed but not reached.
    const auto& windows = WindowParamDoc::Instance().Windows();
    ASSERT_EQ(windows.size(), 5u);
    EXPECT_EQ(windows[1].id, 170);  // UI_PARTNERTALK_WND
    EXPECT_EQ(windows[2].id, 171);  // UI_WARORDER_WND, listed without parts
    EXPECT_TRUE(windows[2].parts.empty());
    EXPECT_EQ(windows[3].id, -1);
}

TEST_F(WindowParamTest, IntegerParametersResolveByPath) {
    Load(kDocument);
    struct Case {
        const char16_t* path;
        bool found;
        int32_t value;
    };
    // Paths start at the part, below the window element. The value " +12abc" gives 12 because the
    // leading space and plus sign are accepted and reading stops at the first letter. When the
    // filter is ignored or absent, the first CODE of the part answers, which in BASE is px with
    // 10.
    const Case cases[] = {
        {u"BASE/CODE[@KEY='addy']", true, 7},
        {u"BASE/CODE[@KEY='px']", true, 10},
        {u"EXTRA/CODE[@KEY='addy']", true, 5},        // a part the box list leaves out
        {u"BASE/CODE[@KEY='addy'", true, 7},          // no closing bracket
        {u"BASE/CODE[@KEY='addy')", true, 7},         // another closing character
        {u"BASE/CODE[@KEY='fromright']", true, 12},   // leading digits only
        {u"LIST/CODE[@KEY='listoffset_y']", true, 0}, // no text
        {u"BASE/CODE[@KEY='addY']", false, 0},        // keys are case-sensitive
        {u"BASE/CODE[@KEY='nothere']", false, 0},
        {u"NOPART/CODE[@KEY='px']", false, 0},
        {u"BASE/CODE[@KEY=px]", true, 10},            // a filter without quotes is ignored
        {u"BASE/CODE", true, 10},
        {u"", false, 0},
        {nullptr, false, 0},
    };
    for (const Case& c : cases) {
        // The odd start value shows that a failed lookup still writes 0; callers cannot keep a
        // default in the variable and expect it to survive. The number printed on failure is the
        // index of the case.
        int32_t value = 12345;
        EXPECT_EQ(GetWindowParamInt(&value, kShopBuy, c.path), c.found) << (&c - cases);
        EXPECT_EQ(value, c.value) << (&c - cases);
    }
    int32_t value = 1;
    EXPECT_FALSE(GetWindowParamInt(&value, 300, u"BASE/CODE[@KEY='px']"));  // no such id
    EXPECT_EQ(value, 0);
    // Unlike the integer lookup, FindElement takes the whole path from the root element down,
    // including the two wrapping elements.
    EXPECT_EQ(WindowParamDoc::Instance().FindElement(u"Config/WindowParam/UI_SHOP_BUY/BASE/CODE[@KEY='cy']")->GetText(),
              std::string("200"));
}

TEST_F(WindowParamTest, WindowIdsMatchNamesExactly) {
    EXPECT_EQ(WindowParamDoc::FindWindowId(u"UI_SHOP_BUY"), 0);
    EXPECT_EQ(WindowParamDoc::FindWindowId(u"UI_DESKTOP"), 68);
    EXPECT_EQ(WindowParamDoc::FindWindowId(u"UI_FREESHOP_WND"), 220);
    EXPECT_EQ(WindowParamDoc::FindWindowId(u"ui_shop_buy"), -1);
    EXPECT_EQ(WindowParamDoc::FindWindowId(nullptr), -1);
    EXPECT_EQ(WindowParamDoc::WindowName(220), u"UI_FREESHOP_WND");
    // An id with no name gives an empty name, so callers can test for that without checking the
    // range first.
    EXPECT_TRUE(WindowParamDoc::WindowName(221).empty());
}

TEST_F(WindowParamTest, MalformedDocumentsKeepWhatWasParsedOrNothing) {
    int32_t value = 0;
    // Cut inside the second window: the first window's values still hold.
    Load(kDocument.substr(0, kDocument.find("<UI_PARTNERTALK_WND>") + 25));
    // The cut lies 25 characters after the start of a 20-character tag, so the text ends inside
    // the BASE tag that follows it. Everything closed before that point must still resolve.
    EXPECT_TRUE(GetWindowParamInt(&value, kShopBuy, u"BASE/CODE[@KEY='addy']"));
    EXPECT_EQ(value, 7);
    for (std::string_view bad : {std::string_view("<Config><WindowParam"), std::string_view("\xff\xfe<"),
                                 std::string_view(""), std::string_view("<Other><WindowParam/></Other>")}) {
        // The first bad text is loaded while the cut document's windows are still present, so the
        // empty list also proves that a failed parse discards the earlier content.
        Load(bad);
        EXPECT_TRUE(WindowParamDoc::Instance().Windows().empty());
        EXPECT_EQ(GetLayoutBox(kShopBuy, u"BASE"), LayoutBox{});
        EXPECT_FALSE(GetWindowParamInt(&value, kShopBuy, u"BASE/CODE[@KEY='px']"));
    }
}

// Takes the place of the real message box: it answers OK at once, so the test does not wait for a
// user, and stores title and text joined by a bar for comparison.
class RecordingBox final : public platform::MessageBoxBackend {
public:
    int Show(std::u16string_view text, std::u16string_view title, uint32_t) override {
        shown.emplace_back(std::u16string(title) + u"|" + std::u16string(text));
        return platform::IDOK;
    }
    std::vector<std::u16string> shown;
};

TEST_F(WindowParamTest, AMissingDocumentIsReportedOnceAndLookupsGiveZeros) {
    // A good document is loaded first so that the zeros at the end show the failed load emptied
    // it.
    Load(kDocument);
    RecordingBox box;
    platform::SetMessageBoxBackend(&box);
    LoadWindowParamCsv();  // no archives are open here
    // The backend is a plain pointer to a local object, so it is taken out before the first
    // ASSERT, which could leave the test early and destroy the box while it is still installed.
    platform::SetMessageBoxBackend(nullptr);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0], u"File Open Error|Not Found : window_param.csv");
    int32_t value = 4;
    EXPECT_EQ(GetLayoutBox(kShopBuy, u"BASE"), LayoutBox{});
    EXPECT_FALSE(GetWindowParamInt(&value, kShopBuy, u"BASE/CODE[@KEY='addy']"));
}

TEST_F(WindowParamTest, TheSampleTreeCarriesTheDocument) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder; the
    // removal below clears what an aborted run with the same id may have left.
    const fs::path root = fs::temp_directory_path() / ("vyr_winparam_" + std::to_string(platform::GetProcessId()));
    fs::remove_all(root);
    vanta::vntFileLoader::Create();
    std::string error;
    ASSERT_TRUE(tools::BuildSampleDataTree(root.string(), &error)) << error;
    SetBaseDirectory(root.string().c_str());
    ASSERT_TRUE(OpenAllArchives());
    RecordingBox box;
    platform::SetMessageBoxBackend(&box);
    LoadWindowParamCsv();
    platform::SetMessageBoxBackend(nullptr);
    // The archives, read buffer, loader and folder are all gone before the first lookup, so the
    // values below must come from the parsed document alone.
    CloseAllArchives();
    FreeReadBuffer();
    vanta::vntFileLoader::Destroy();
    SetBaseDirectory("");
    fs::remove_all(root);

    EXPECT_TRUE(box.shown.empty());
    const WindowParamId desktop = WindowParamDoc::FindWindowId(u"UI_DESKTOP");
    EXPECT_EQ(GetLayoutBox(desktop, u"CHGSHOPBTN"), (LayoutBox{0, 4, 96, 24}));
    int32_t value = 0;
    EXPECT_TRUE(GetWindowParamInt(&value, desktop, u"LOTOFVYRBTN/CODE[@KEY='fromscrright']"));
    EXPECT_EQ(value, 300);
    // An id of -1 marks a name missing from the window table, so this loop catches a misspelt
    // window in the sample document.
    for (const WindowParamDoc::Window& window : WindowParamDoc::Instance().Windows()) {
        EXPECT_NE(window.id, -1) << std::string(window.name.begin(), window.name.end());
    }
}

}  // namespace

namespace {

// Gives every test an empty folder with its own settings file, so places saved by one test are not
// seen by the next.
class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        vanta::vntFileLoader::Create();
        SetBaseDirectory((root_.string() + "/").c_str());  // the settings file inside it
        SettingsStore::Init(nullptr, "vyrwnd");
        // Stops the test here if the store points elsewhere, before any test body writes a place
        // into some other settings file.
        ASSERT_EQ(SettingsStore::GetIniPath(), (root_ / "vyrwnd.ini").string());
    }
    void TearDown() override {
        SetBaseDirectory("");
        vanta::vntFileLoader::Destroy();
        std::filesystem::remove_all(root_);
    }
    const std::filesystem::path root_ =
        std::filesystem::temp_directory_path() / ("vyr_placement_" + std::to_string(platform::GetProcessId()));
};

TEST_F(WindowPlacementTest, ThePlaceIsReadOnceAndWrittenOnEveryClosing) {
    const LayoutBox base{40, 50, 300, 200};
    WindowPlacement first("AbyssRankingWin");
    EXPECT_EQ(first.OpenRect(base), (platform::Rect{40, 50, 340, 250}));  // nothing saved: the base box
    EXPECT_FALSE(first.Centred());
    // Remember both keeps the place in the object and writes it to the settings. Only the corner
    // changes: with the base size of 300 x 200, the corner 120, 90 gives the far corner 420, 290.
    first.Remember(120, 90);
    WriteSettingInt("AbyssRankingWin", "px", 7);  // not read again while the place is known
    EXPECT_EQ(first.OpenRect(base), (platform::Rect{120, 90, 420, 290}));

    // A later run reads what the last closing wrote.
    first.Remember(130, 95);
    // A second object of the same name stands for the next run: it has nothing in memory and must
    // go to the settings, where 130 has replaced the 7 written above.
    WindowPlacement next("AbyssRankingWin");
    EXPECT_EQ(next.x, WindowPlacement::kUnread);
    EXPECT_EQ(next.OpenRect(base), (platform::Rect{130, 95, 430, 295}));
    // Without Forget the placement would keep 130 and never look at the new setting. The sum
    // 2147483900 does not fit 32 signed bits and wraps to -2147483396.
    next.Forget();
    WriteSettingInt("AbyssRankingWin", "px", 2147483600);  // an outlandish saved place wraps, no overflow
    EXPECT_EQ(next.OpenRect(base).right, static_cast<int32_t>(2147483600u + 300u));
}

TEST_F(WindowPlacementTest, AWindowCentredByDefaultStaysCentredUntilMoved) {
    const LayoutBox base{40, 50, 300, 200};
    WindowPlacement centred("PartnerDetailWin", true);
    // The corner -1, -1 is a mark for centring, not a place, so the base box's 40, 50 is unused
    // and only its size counts: -1 + 300 = 299 and -1 + 200 = 199.
    EXPECT_EQ(centred.OpenRect(base), (platform::Rect{-1, -1, 299, 199}));
    EXPECT_TRUE(centred.Centred());
    centred.Remember(10, 20);
    EXPECT_FALSE(centred.Centred());
    // The centred default applies only while nothing is saved; the place written above wins over
    // the flag.
    WindowPlacement again("PartnerDetailWin", true);
    EXPECT_EQ(again.OpenRect(base), (platform::Rect{10, 20, 310, 220}));
}

TEST_F(WindowPlacementTest, ReadKeepsAKnownPlaceAndWriteLeavesTheKeptPlace) {
    WindowPlacement place("TradeWnd");
    EXPECT_TRUE(place.Unread());
    place.Read(33, 44);  // nothing saved: the defaults
    EXPECT_FALSE(place.Unread());
    EXPECT_EQ(place.x, 33);
    EXPECT_EQ(place.y, 44);

    place.Write(200, 150);  // written, not kept: this run still opens at the read place
    // The place is already known, so the defaults 1, 2 and the freshly written 200, 150 are both
    // passed over.
    place.Read(1, 2);
    EXPECT_EQ(place.x, 33);
    EXPECT_EQ(place.y, 44);
    EXPECT_EQ(ReadSettingInt("TradeWnd", "px", 0), 200);
    EXPECT_EQ(ReadSettingInt("TradeWnd", "py", 0), 150);

    place.Keep(5, 6);  // kept, not written
    EXPECT_EQ(ReadSettingInt("TradeWnd", "px", 0), 200);
    place.Forget();  // unread again: the next opening reads what was written
    place.Read(1, 2);
    EXPECT_EQ(place.x, 200);
    EXPECT_EQ(place.y, 150);

    // A saved place of the unread value itself is read again at every opening.
    WriteSettingInt("TradeWnd", "px", WindowPlacement::kUnread);
    WindowPlacement next("TradeWnd");
    next.Read(1, 2);
    EXPECT_TRUE(next.Unread());
    WriteSettingInt("TradeWnd", "px", 70);
    next.Read(1, 2);
    EXPECT_EQ(next.x, 70);
}

TEST(ClampPlaceToAreaTest, APlaceOffTheAreaIsBroughtInside) {
    struct Case {
        const char* what;
        int32_t x, y, width, height;
        platform::Rect area;
        platform::Point expected;
    };
    const platform::Rect desktop{0, 0, 800, 600};
    // The corner is limited to the far edge minus the size, then to the near edge, which wins when
    // both cannot hold: a width of 1000 allows 800 - 1000 = -200, so x becomes 0. In the shifted
    // area y is 650 - 200 = 450. A negative size counts as zero, giving 800 and not 805, and an
    // empty area leaves the place as it is.
    const Case cases[] = {
        {"wholly inside", 100, 80, 300, 200, desktop, {100, 80}},
        {"touching the far edges", 500, 400, 300, 200, desktop, {500, 400}},
        {"partly off the right", 700, 80, 300, 200, desktop, {500, 80}},
        {"saved on a larger screen", 1500, 1000, 300, 200, desktop, {500, 400}},
        {"off the left and top", -250, -30, 300, 200, desktop, {0, 0}},
        {"larger than the area", 100, 50, 1000, 700, desktop, {0, 0}},
        {"an area away from the origin", 20, 700, 300, 200, platform::Rect{100, 50, 900, 650}, {100, 450}},
        {"an empty area", 1500, 1000, 300, 200, platform::Rect{}, {1500, 1000}},
        {"an outlandish place", 2147483600, 2147483600, 300, 200, desktop, {500, 400}},
        {"a negative size", 900, 10, -5, -5, desktop, {800, 10}},
    };
    for (const Case& c : cases) {
        const platform::Point got = ClampPlaceToArea(c.x, c.y, c.width, c.height, c.area);
        EXPECT_EQ(got.x, c.expected.x) << c.what;
        EXPECT_EQ(got.y, c.expected.y) << c.what;
    }
}

// The place memory over the toolkit's 800 x 600 desktop.
class WindowPlacementDesktopTest : public DesktopTest {
protected:
    // The desktop comes first and the settings second; TearDown releases them in the opposite
    // order.
    void SetUp() override {
        DesktopTest::SetUp();
        settings_ = std::make_unique<ScopedTestSettings>("vyr_placement_desk");
    }
    void TearDown() override {
        settings_.reset();
        DesktopTest::TearDown();
    }
    std::unique_ptr<ScopedTestSettings> settings_;
};

TEST_F(WindowPlacementDesktopTest, APlaceFromALargerScreenOpensInsideTheDesktop) {
    const LayoutBox base{40, 50, 300, 200};
    WriteSettingInt("AbyssRankingWin", "px", 1500);
    WriteSettingInt("AbyssRankingWin", "py", 900);
    WindowPlacement place("AbyssRankingWin");
    // The limits are 800 - 300 = 500 and 600 - 200 = 400, so the saved 1500, 900 ends flush with
    // the bottom right corner.
    EXPECT_EQ(place.OpenRect(base), (platform::Rect{500, 400, 800, 600}));

    WindowPlacement centred("PartnerDetailWin", true);  // the centring mark is no place
    EXPECT_EQ(centred.OpenRect(base), (platform::Rect{-1, -1, 299, 199}));

    WindowPlacement sized("ItemWin");  // a window of kept size clamps by that size
    WriteSettingInt("ItemWin", "px", 700);
    sized.Read(0, 0);
    // No size is saved, so the defaults 400 x 300 are taken and the saved x of 700 is pulled back
    // to 800 - 400 = 400. The y stays at the default 0, since only px was written.
    sized.ReadSize(400, 300);
    sized.ClampToDesktop(sized.width, sized.height);
    EXPECT_EQ(sized.x, 400);
    EXPECT_EQ(sized.y, 0);
}

TEST_F(WindowPlacementDesktopTest, ASessionPlaceIsNeitherReadNorWritten) {
    // A planted value that must be neither picked up nor overwritten: Read gives its default 30,
    // and 300 is still stored after Remember.
    WriteSettingInt("", "px", 300);
    WindowPlacement session("");
    session.Read(30, 40);
    EXPECT_EQ(session.x, 30);
    EXPECT_EQ(session.y, 40);
    session.Remember(120, 130);
    session.ReadSize(50, 60);
    session.RememberSize(70, 80);
    EXPECT_EQ(session.x, 120);
    EXPECT_EQ(session.width, 70);
    EXPECT_EQ(ReadSettingInt("", "px", 0), 300);
    EXPECT_EQ(ReadSettingInt("", "cx", -5), -5);
    // Forget drops the size together with the place, and the next Read again returns the default,
    // not the remembered 120.
    session.Forget();
    session.Read(30, 40);
    EXPECT_EQ(session.x, 30);
    EXPECT_TRUE(session.SizeUnread());
}

TEST_F(WindowPlacementDesktopTest, AKeptSizeIsReadOnceAndWrittenWithThePlace) {
    WindowPlacement place("ItemWin");
    place.ReadSize(300, 200);
    EXPECT_EQ(place.width, 300);
    place.RememberSize(320, 240);
    WriteSettingInt("ItemWin", "cx", 10);  // not read again while the size is known
    place.ReadSize(1, 1);
    EXPECT_EQ(place.width, 320);
    // Only cx was overwritten by hand, so the 240 read here shows that RememberSize had written
    // the height as well.
    WindowPlacement next("ItemWin");
    next.ReadSize(1, 1);
    EXPECT_EQ(next.width, 10);
    EXPECT_EQ(next.height, 240);
}

// Four placements cover the cases: open and moved, open and resized, closed before the end, and
// never tied to a window. Only the first two may leave anything in the settings.
TEST_F(WindowPlacementDesktopTest, TheOpenWindowsPlacesAreWrittenWhenTheSessionEnds) {
    WindowPlacement open("TradeWnd");
    WindowPlacement sized("ItemWin");
    WindowPlacement closed("bbsWin");
    WindowPlacement untracked("MailWin");
    vanta::CCtrlWindow& trade = AddWindow(1, vanta::Rect{10, 20, 310, 220});
    vanta::CCtrlWindow& item = AddWindow(2, vanta::Rect{400, 100, 650, 400});
    vanta::CCtrlWindow& board = AddWindow(3, vanta::Rect{5, 5, 105, 105});
    AddWindow(4, vanta::Rect{6, 6, 106, 106});
    open.Read(0, 0);
    open.Track(&trade);
    // Reading a size is what makes this placement write one later. Its place was never read, yet
    // px is still written from the window.
    sized.ReadSize(100, 100);
    sized.Track(&item);
    closed.Track(&board);
    // The window is gone before the places are written, so the placement must not reach for it any
    // more.
    board.Destroy();
    // The flags make one half of the arguments count: the zero size here and the zero corner in
    // the next call are ignored, which is why the item window still reports x 400 below.
    trade.SetWindowPos(0, 140, 160, 0, 0, vanta::kMoveOnly);
    item.SetWindowPos(0, 0, 0, 260, 310, vanta::kSizeOnly);

    WindowPlacement::WriteOpenPlaces();
    EXPECT_EQ(ReadSettingInt("TradeWnd", "px", -1), 140);
    EXPECT_EQ(ReadSettingInt("TradeWnd", "py", -1), 160);
    // Writing the open places also updates the kept place, so the object and the settings agree
    // afterwards.
    EXPECT_EQ(open.x, 140);
    EXPECT_EQ(ReadSettingInt("TradeWnd", "cx", -1), -1);  // a place without a kept size writes none
    EXPECT_EQ(ReadSettingInt("ItemWin", "px", -1), 400);
    EXPECT_EQ(ReadSettingInt("ItemWin", "cx", -1), 260);
    EXPECT_EQ(ReadSettingInt("ItemWin", "cy", -1), 310);
    EXPECT_EQ(ReadSettingInt("bbsWin", "px", -1), -1);  // closed before the end: its close wrote it
    EXPECT_EQ(ReadSettingInt("MailWin", "px", -1), -1);
}

}  // namespace
