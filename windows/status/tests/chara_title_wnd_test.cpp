// The title book on the real road: the realm's title words arrive through
// the handlers, the earned title's notice waits for the game entry, the
// window lists the titles, asks for the progress of one not held, clears a
// new mark, wears a battle title and composes a title, each request read
// back from the peer; favourites go to the character's file and return.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "chara/own_player.h"
#include "core/fs/base_directory.h"
#include "core/ui/ui_sprite.h"
#include "core/text/text_table.h"
#include "data/title_tables.h"
#include "game/slash_commands.h"
#include "nmw/pack.h"
#include "platform/font/font.h"
#include "platform/os/file_system.h"
#include "session/game_dispatch.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/own_titles.h"
#include "tools/title_samples.h"
#include "tools/ui_sprite_pages.h"
#include "ui/framework/ui_factory_cli.h"
#include "ui/framework/window_params.h"
#include "ui/framework/tests/icon_fixture.h"
#include "ui/toolkit/ctrl_slider.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/status/chara_title_notify.h"
#include "windows/status/chara_title_search_sort.h"
#include "windows/status/chara_title_wnd.h"
#include "windows/status/chara_titles.h"
#include "windows/status/tests/status_samples_fixture.h"

namespace {

using game_peer_test::PollUntil;

constexpr uint32_t kTitleOwnObjectId = 5001;

uint32_t TitleU32At(const std::vector<uint8_t>& r, int index) {
    uint32_t v = 0;
    EXPECT_GE(nmw_get_u32(r.data(), static_cast<int>(r.size()), index, &v), 0);
    return v;
}

std::vector<uint32_t> TitleU32Array(const std::vector<uint8_t>& r) {
    std::array<uint32_t, 8> ids{};
    int capacity = static_cast<int>(ids.size());
    EXPECT_GE(nmw_get_u32_array(r.data(), static_cast<int>(r.size()), 2, ids.data(), &capacity), 0);
    return std::vector<uint32_t>(ids.begin(), ids.begin() + std::max(capacity, 0));
}

// Faces three pixels taller than their size, as a real face's ascent and
// descent are; everything else as the headless faces.
class TitleTallFontSystem final : public platform::font::FontSystem {
public:
    std::vector<std::u16string> FamilyNames() override { return base_->FamilyNames(); }
    bool HasFamily(std::u16string_view family, uint8_t charset) override { return base_->HasFamily(family, charset); }
    std::unique_ptr<platform::font::Face> CreateFace(const platform::font::FontDesc& desc) override {
        return std::make_unique<TallFace>(base_->CreateFace(desc));
    }

private:
    class TallFace final : public platform::font::Face {
    public:
        explicit TallFace(std::unique_ptr<platform::font::Face> face) : face_(std::move(face)) {}
        std::u16string FamilyName() const override { return face_->FamilyName(); }
        platform::font::TextMetrics Metrics() const override {
            platform::font::TextMetrics m = face_->Metrics();
            m.descent += 3;
            m.height += 3;
            return m;
        }
        int32_t Advance(char32_t c) override { return face_->Advance(c); }
        bool Rasterize(char32_t c, bool monochrome, platform::font::GlyphImage& out) override {
            return face_->Rasterize(c, monochrome, out);
        }

    private:
        std::unique_ptr<platform::font::Face> face_;
    };
    std::unique_ptr<platform::font::FontSystem> base_ = platform::font::CreateHeadlessFontSystem();
};

class CharaTitleWndTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        UseSampleLayoutAndSettings();
        const std::string texts = tools::TitleSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        // Only the sample titles: the title tables merge on load, and a test
        // may have added rows of its own.
        CCharaTitleContainer& titles = CCharaTitleContainer::Instance();
        titles = CCharaTitleContainer{};
        const std::string rows = tools::TitleSampleTitleRows(), conditions = tools::TitleSampleConditionRows(),
                          connectors = tools::TitleSampleConnectorRows();
        ASSERT_TRUE(titles.LoadTitles(rows.data(), rows.size()));
        ASSERT_TRUE(titles.LoadConditions(conditions.data(), conditions.size()));
        ASSERT_TRUE(titles.LoadConnectors(connectors.data(), connectors.size()));
        ResetCharaTitleRecords();
        RegisterCharaTitleWnd();
        InitGameTasks();
        realm::EnteringCharacter chara;
        chara.objectId = kTitleOwnObjectId;
        ASSERT_NO_FATAL_FAILURE(status_road_test::EnterOwnCharacter(chara));
        ASSERT_NO_FATAL_FAILURE(status_road_test::ConnectPeer(connection_));
    }
    void TearDown() override {
        CloseCharaTitleWnd();
        CloseCharaTitleNotifyWnd();
        connection_.Close();
        ReleaseMyPlayer();
        KillRootTask();
        ResetCharaTitleRecords();
        CCharaTitleContainer::Instance() = CCharaTitleContainer{};
        GetTextTable().Clear();
        IconTest::TearDown();
    }
    void HandOverTitles() {
        realm::OwnTitles titles;
        for (const std::vector<uint8_t>& r : titles.EntryRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
        ASSERT_TRUE(PollUntil([] { return CCharaTitleMng::Instance().IsOwned(5); }));
    }
    static int32_t RowOf(const std::u16string& text) {
        CCharaTitleWnd& w = CCharaTitleWnd::Instance();
        for (int32_t i = 0; i < w.List(0).GetCount(); ++i) {
            if (w.List(0).GetItemText(i) == text) return i;
        }
        return -1;
    }
    // The player's click on a window's button by its command id.
    void ClickButton(const vanta::CCtrlBase& window, int32_t id) { hand_->Click(test_hand::ControlById(window, id)); }
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(CharaTitleWndTest, TheEarnedTitleWaitsForTheEntryAndTheBookAsksWearsAndComposes) {
    HandOverTitles();
    CCharaTitleMng& mng = CCharaTitleMng::Instance();
    EXPECT_TRUE(mng.IsNew(2));
    CCharaTitleNotifyWnd& notice = CCharaTitleNotifyWnd::Instance();
    EXPECT_FALSE(notice.IsCreated()) << "before the game entry the notice only waits";
    EXPECT_EQ(notice.Queue().size(), 1u);
    mng.OnEnterGame();
    ASSERT_TRUE(notice.IsCreated());
    EXPECT_EQ(std::u16string(notice.Text().GetText()), u"New title: Sharp Eye");
    notice.Advance(3.1f);
    EXPECT_FALSE(notice.IsCreated()) << "the last notice closes after its three seconds";

    ASSERT_TRUE(DispatchSlashCommand(u"/ui_title"));
    CCharaTitleWnd& w = CCharaTitleWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    // Battle mode, names ascending; Dragon Bane (battle kind, not held) is left out.
    ASSERT_EQ(w.List(0).GetCount(), 6);
    EXPECT_EQ(std::u16string(w.List(0).GetItemText(0)), u"Brave");
    EXPECT_EQ(std::u16string(w.Count().GetText()), u"5 / 6");

    // Rune Seeker is not held: its progress is asked for and shown.
    const int32_t seeker = RowOf(u"Rune Seeker");
    ASSERT_GE(seeker, 0);
    hand_->Click(test_hand::ListRow(w.List(0), seeker));
    const std::vector<uint8_t>* watch = connection_.AwaitAnswer(9243);
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(TitleU32At(*watch, 2), 4u);
    ASSERT_TRUE(PollUntil([&w] { return std::u16string(w.InfoText().GetText()).find(u"Read 3 of 5") != std::u16string::npos; }));
    EXPECT_EQ(std::u16string(w.InfoText().GetText()), u"Read 3 of 5 rune stones\nWalk 1 of 3 fields");
    EXPECT_EQ(std::u16string(w.BattleName().GetText()), u"(not held) Rune Seeker");

    // Wanderer is held and new: the seen mark goes out, the watch stops.
    hand_->Click(test_hand::ListRow(w.List(0), RowOf(u"Wanderer")));
    const std::vector<uint8_t>* seen = connection_.AwaitAnswer(9548);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(TitleU32At(*seen, 2), 2u);
    EXPECT_FALSE(mng.IsNew(2));
    const std::vector<uint8_t>* stop = connection_.AwaitAnswer(9243);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(TitleU32At(*stop, 2), 0u);
    EXPECT_EQ(std::u16string(w.InfoText().GetText()), u"Walk 10 of 10 fields") << "a held title shows its targets";

    // Wearing it: 9240 with the parts and the battle title; the answer shows it.
    ClickButton(w, 17903);
    const std::vector<uint8_t>* set = connection_.AwaitAnswer(9240);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(TitleU32Array(*set), (std::vector<uint32_t>{0, 0, 0, 2}));
    ASSERT_TRUE(PollUntil([&w] { return std::u16string(w.TitleLine().GetText()) == u"Wanderer"; }));
    EXPECT_EQ(connection_.Peer().Titles().Shown()[3], 2u);

    // Composing: Brave + " of the " + Newcomer.
    hand_->Click(test_hand::TabOf(w.ModeTab(), 1));
    ASSERT_EQ(w.Mode(), kTitleModeCompose);
    hand_->Click(test_hand::ListRow(w.List(0), 0));  // Brave
    hand_->Click(test_hand::ListRow(w.List(1), 0));  // the first connector
    hand_->Click(test_hand::ListRow(w.List(2), 1));  // Newcomer
    ClickButton(w, 17903);
    set = connection_.AwaitAnswer(9240);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(TitleU32Array(*set), (std::vector<uint32_t>{3, 1, 1, 2}));
    ASSERT_TRUE(PollUntil([&w] { return std::u16string(w.TitleLine().GetText()) == u"Brave of the Newcomer"; }));
    // A cleared part goes out as 0.
    ClickButton(w, 17907);
    ClickButton(w, 17903);
    set = connection_.AwaitAnswer(9240);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(TitleU32Array(*set), (std::vector<uint32_t>{3, 0, 1, 2}));
}

// The window's own drawing over its body, with the sample sprite pages and
// frame sets: the part previews, page edits and lists framed, the bands
// between the areas, and in battle mode's first detail tab the frame round
// the condition text.
TEST_F(CharaTitleWndTest, TheBandsAndFramesFollowTheModeAndTheDetailTab) {
    std::string error;
    ASSERT_TRUE(tools::WriteUiSpritePages(root_.string(), &error)) << error;
    LoadUiSprites(true);
    const ImageProvider images = GetImageProvider();
    vanta::SetImageProvider(ProvideUiImage);
    vanta::LoadFrameImageSets();
    HandOverTitles();
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_title"));
    CCharaTitleWnd& w = CCharaTitleWnd::Instance();
    ASSERT_EQ(w.Mode(), kTitleModeBattle);
    const vanta::Rect abs = w.GetAbsRect();
    std::vector<vanta::DrawQuad2D> quads;
    const auto paint = [&quads](vanta::CCtrlWindow& window) {
        vanta::UiCommandList& list = vanta::GetUiCommandList();
        list.Begin();
        window.Paint();  // as the desktop paints it
        list.End();
        quads.clear();
        for (const vanta::DrawCommand2D& c : list.Recorded()) quads.insert(quads.end(), c.quads.begin(), c.quads.end());
    };
    const auto draw = [&w, &paint] { paint(w); };
    const auto box = [](const char16_t* part) {
        const LayoutBox b = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_CHARATITLE_WND"), part);
        return vanta::Rect{b.px, b.py, b.px + b.cx, b.py + b.cy};
    };
    // A band: one quad over exactly the part's box.
    const auto band = [&](const char16_t* part) {
        const vanta::Rect r = box(part);
        EXPECT_GT(r.Width(), 0) << "the sample layout has " << std::string(part, part + std::char_traits<char16_t>::length(part));
        return std::any_of(quads.begin(), quads.end(), [&](const vanta::DrawQuad2D& q) {
            return q.x == static_cast<float>(abs.left + r.left) && q.y == static_cast<float>(abs.top + r.top) &&
                   q.width == static_cast<float>(r.Width()) && q.height == static_cast<float>(r.Height());
        });
    };
    // A frame: its top-left corner piece at the point (in the window).
    const auto cornerAt = [&](int32_t x, int32_t y) {
        return std::any_of(quads.begin(), quads.end(), [&](const vanta::DrawQuad2D& q) {
            return q.x == static_cast<float>(abs.left + x) && q.y == static_cast<float>(abs.top + y) && q.width < 20;
        });
    };
    const vanta::Rect info = box(u"RECT_INFO"), preview = box(u"TITLE_L"), centre = box(u"LIST_NAME_C"),
                      left = box(u"LIST_NAME_L");

    draw();
    for (const char16_t* part : {u"LINE_H0", u"LINE_H1", u"LINE_H2", u"LINE_H3", u"LINE_V0", u"LINE_V1", u"LINE_V2"})
        EXPECT_TRUE(band(part)) << std::string(part, part + 7);
    EXPECT_FALSE(band(u"LINE_V3")) << "upright bands 3 to 6 are the composing lists'";
    EXPECT_TRUE(cornerAt(info.left, info.top)) << "the condition text is framed";
    EXPECT_TRUE(cornerAt(left.left - 4, left.top - 4)) << "the left list, 4 px out";
    EXPECT_FALSE(cornerAt(preview.left, preview.top)) << "no previews in battle mode";

    // The search window frames its edit (2 px out), as the desktop paints it.
    ClickButton(w, 17904);
    CCharaTitleSearchWnd& search = CCharaTitleSearchWnd::Instance();
    ASSERT_TRUE(search.IsCreated());
    paint(search);
    const vanta::Rect edit = search.Edit(0).GetAbsRect();
    EXPECT_TRUE(std::any_of(quads.begin(), quads.end(), [&edit](const vanta::DrawQuad2D& q) {
        return q.x == static_cast<float>(edit.left - 2) && q.y == static_cast<float>(edit.top - 2) && q.width < 20;
    })) << "the search text's frame";
    CloseCharaTitleSearchWnd();

    hand_->Click(test_hand::TabOf(w.ParamTab(), 1));
    draw();
    EXPECT_FALSE(cornerAt(info.left, info.top)) << "only on the first detail tab";
    hand_->Click(test_hand::TabOf(w.ParamTab(), 0));

    hand_->Click(test_hand::TabOf(w.ModeTab(), 1));
    ASSERT_EQ(w.Mode(), kTitleModeCompose);
    draw();
    for (const char16_t* part : {u"LINE_H0", u"LINE_H1", u"LINE_H2", u"LINE_V0", u"LINE_V3", u"LINE_V4", u"LINE_V5", u"LINE_V6"})
        EXPECT_TRUE(band(part)) << std::string(part, part + 7);
    EXPECT_FALSE(band(u"LINE_H3")) << "the band under the battle title";
    EXPECT_FALSE(cornerAt(info.left, info.top));
    EXPECT_TRUE(cornerAt(preview.left, preview.top)) << "the left part's preview is framed";
    EXPECT_TRUE(cornerAt(centre.left - 4, centre.top - 4)) << "the connector list, 4 px out";

    CloseCharaTitleWnd();
    vanta::SetImageProvider(images);
    vanta::LoadFrameImageSets();
    FreeUiSprites();
}

// The column headers are drawn from their twelve pieces: the favourite
// columns' from 1431 (never pressed), the rarity and name columns' from 1419,
// and the reversed column carries the sort mark.
TEST_F(CharaTitleWndTest, TheColumnHeadersStandOverEveryColumnAndMarkTheReversedOne) {
    std::string error;
    ASSERT_TRUE(tools::WriteUiSpritePages(root_.string(), &error)) << error;
    LoadUiSprites(true);
    const ImageProvider images = GetImageProvider();
    vanta::SetImageProvider(ProvideUiImage);
    HandOverTitles();
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_title"));
    CCharaTitleWnd& w = CCharaTitleWnd::Instance();
    ASSERT_EQ(w.Mode(), kTitleModeBattle);
    const auto box = [](const char16_t* part) {
        const LayoutBox b = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_CHARATITLE_WND"), part);
        return vanta::Rect{b.px, b.py, b.px + b.cx, b.py + b.cy};
    };
    const auto shownAt = [&](const CSortButton& header, const char16_t* part) {
        const vanta::Rect r = box(part);
        return header.IsCreated() && header.IsVisible() && header.rect.left == r.left && header.rect.top == r.top &&
               header.rect.Width() == r.Width() && header.parts[0].texture && header.parts[11].texture;
    };
    const auto pieceOf = [](const CSortButton& header, int32_t sprite) {
        ImageRecord image;
        vanta::LookupUiSpriteImage(sprite, &image);
        return header.parts[0].texture == image.texture && header.parts[0].source.left == image.source.left &&
               header.parts[0].source.top == image.source.top;
    };
    EXPECT_TRUE(shownAt(w.FavoriteHeader(0), u"SB_FAV_L"));
    EXPECT_FALSE(w.FavoriteHeader(0).IsEnabled()) << "a favourite header is not pressed";
    EXPECT_TRUE(pieceOf(w.FavoriteHeader(0), 1431));
    EXPECT_FALSE(w.FavoriteHeader(1).IsVisible()) << "the connector list is composing mode's";
    EXPECT_FALSE(w.FavoriteHeader(2).IsVisible());
    EXPECT_TRUE(shownAt(w.Header(0), u"SB_RARE_L"));
    EXPECT_TRUE(shownAt(w.Header(1), u"SB_NAME_L"));
    EXPECT_TRUE(pieceOf(w.Header(1), 1419));

    // The header draws its left piece at the left edge, the full height.
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.Begin();
    w.Paint();
    list.End();
    const vanta::Rect fav = w.FavoriteHeader(0).GetAbsRect();
    bool leftPiece = false;
    for (const vanta::DrawCommand2D& c : list.Recorded()) {
        for (const vanta::DrawQuad2D& q : c.quads) {
            leftPiece |= q.x == static_cast<float>(fav.left) && q.y == static_cast<float>(fav.top) &&
                         q.height == static_cast<float>(fav.Height()) && q.width < static_cast<float>(fav.Width());
        }
    }
    EXPECT_TRUE(leftPiece) << "the favourite header's left piece";

    // The name header reverses the battle list's order and is marked;
    // pressed again it is back in order and unmarked.
    EXPECT_FALSE(w.Header(1).marked);
    ClickButton(w, 17911);
    EXPECT_TRUE(w.State().battleSortDesc);
    EXPECT_TRUE(w.Header(1).marked);
    EXPECT_FALSE(w.Header(0).marked);
    ClickButton(w, 17911);
    EXPECT_FALSE(w.Header(1).marked);

    hand_->Click(test_hand::TabOf(w.ModeTab(), 1));
    ASSERT_EQ(w.Mode(), kTitleModeCompose);
    EXPECT_TRUE(shownAt(w.FavoriteHeader(1), u"SB_FAV_C"));
    EXPECT_TRUE(shownAt(w.FavoriteHeader(2), u"SB_FAV_R"));
    EXPECT_TRUE(shownAt(w.Header(4), u"SB_NAME_R"));

    CloseCharaTitleWnd();
    vanta::SetImageProvider(images);
    FreeUiSprites();
}

TEST_F(CharaTitleWndTest, AFavouriteGoesToTheCharactersFileAndComesBack) {
    HandOverTitles();
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_title"));
    CCharaTitleWnd& w = CCharaTitleWnd::Instance();
    ASSERT_NE(w.Store(), nullptr);
    w.ClickFavorite(0, 0);  // Brave
    EXPECT_TRUE(w.IsFavorite(3));
    std::string bytes;
    ASSERT_EQ(platform::ReadWholeFile(w.Store()->TitlePath(), bytes), platform::ReadStatus::Ok);
    EXPECT_EQ(ParseTitleFavorites(bytes, 3)[0], TitleBits{4}) << "title 3 is bit 2 of word 0";
    EXPECT_EQ(w.Store()->TitlePath().rfind(GetBaseDirectory() + "/data/title/", 0), 0u);

    // The favourites tab keeps it; the file is read again on reopening.
    CloseCharaTitleWnd();
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_title"));
    EXPECT_TRUE(w.IsFavorite(3));
    hand_->Click(test_hand::TabOf(w.TypeTab(), 3));
    ASSERT_EQ(w.List(0).GetCount(), 1);
    EXPECT_EQ(std::u16string(w.List(0).GetItemText(0)), u"Brave");
    hand_->Click(test_hand::TabOf(w.TypeTab(), 0));
}

// The composing lists select the parts the character shows, and the parts'
// favourite buttons show whether those are favourites.
TEST_F(CharaTitleWndTest, ThePartsFavouriteButtonsFollowTheShownParts) {
    HandOverTitles();
    CMyPlayerChara* me = OwnPlayerChara();
    ASSERT_NE(me, nullptr);
    me->GetBattleInfo().titles = {3, 1, 1, 0};  // Brave + " of the " + Newcomer
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_title"));
    CCharaTitleWnd& w = CCharaTitleWnd::Instance();
    w.SetFavorite(3, true);
    w.SetConnectorFavorite(1, true);
    hand_->Click(test_hand::TabOf(w.ModeTab(), 1));
    ASSERT_EQ(w.Mode(), kTitleModeCompose);
    ASSERT_GE(w.List(0).GetCurSel(), 0);
    EXPECT_EQ(std::u16string(w.List(0).GetItemText(w.List(0).GetCurSel())), u"Brave");
    EXPECT_EQ(w.PartFavorite(0).GetCheck(), 1) << "Brave is a favourite";
    EXPECT_EQ(w.PartFavorite(1).GetCheck(), 1) << "so is the connector";
    EXPECT_EQ(w.PartFavorite(2).GetCheck(), 0) << "Newcomer is not";
}

// A list row is the font's line height and 4 pixels high, so the rows
// stand on their favourite, rarity and new marks, which follow the layout's
// step, also with a face whose glyph cell is taller than its size.
TEST_F(CharaTitleWndTest, TheListRowsStandOnTheirMarks) {
    HandOverTitles();
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_title"));
    CCharaTitleWnd& w = CCharaTitleWnd::Instance();
    int32_t step = 0;
    ASSERT_TRUE(GetWindowParamInt(&step, WindowParamDoc::FindWindowId(u"UI_CHARATITLE_WND"), u"PIC_FAV_L/CODE[@KEY='addy']"));
    TitleTallFontSystem tall;
    platform::font::ScopedFontSystem scoped(tall);
    CdxTexFont font;
    platform::font::FontDesc desc;
    desc.pixelHeight = -(step - 4);
    ASSERT_EQ(font.CreateFont(desc, 0), 1);
    ASSERT_GT(font.CellHeight(), step - 4) << "the glyph cell is taller than the size";
    w.List(0).SetFont(&font);
    EXPECT_EQ(w.List(0).GetItemHeight(), step);
    w.List(0).SetFont(vanta::GetTexFont(2));
}

TEST_F(CharaTitleWndTest, TheSearchPutsMatchesFirstAndTheSortWindowOrdersTheBattleList) {
    HandOverTitles();
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_title"));
    CCharaTitleWnd& w = CCharaTitleWnd::Instance();
    ASSERT_EQ(w.List(0).GetCount(), 6);

    // Battle mode's search window has one row; its search button waits for a
    // text, which filters the battle list (the count stays before the filter).
    ClickButton(w, 17904);
    CCharaTitleSearchWnd& search = CCharaTitleSearchWnd::Instance();
    ASSERT_TRUE(search.IsCreated());
    EXPECT_EQ(std::u16string(search.GetText()), u"Search titles");
    EXPECT_TRUE(search.Edit(0).IsVisible());
    EXPECT_FALSE(search.Edit(1).IsVisible()) << "one row in battle mode";
    EXPECT_FALSE(search.SearchButton(0).IsEnabled());
    EXPECT_FALSE(search.ResetButton(0).IsEnabled()) << "nothing searched yet";
    hand_->Click(search.Edit(0));
    hand_->Type(u"Eye");
    EXPECT_TRUE(search.SearchButton(0).IsEnabled());
    ClickButton(search, 18004);
    EXPECT_EQ(w.State().battleSearchText, u"Eye");
    ASSERT_EQ(w.List(0).GetCount(), 1);
    EXPECT_EQ(std::u16string(w.List(0).GetItemText(0)), u"Sharp Eye");
    EXPECT_EQ(std::u16string(w.Count().GetText()), u"5 / 6");
    EXPECT_TRUE(search.ResetButton(0).IsEnabled());
    // Reset empties the edit and the search.
    ClickButton(search, 18007);
    EXPECT_TRUE(w.State().battleSearchText.empty());
    EXPECT_EQ(std::u16string(search.Edit(0).GetText()), u"");
    EXPECT_FALSE(search.ResetButton(0).IsEnabled());
    EXPECT_EQ(w.List(0).GetCount(), 6);
    EXPECT_EQ(std::u16string(w.List(0).GetItemText(0)), u"Brave");
    CloseCharaTitleSearchWnd();

    // The sort window lists the 27 orders; its button applies the chosen one
    // (by rarity: Rune Seeker's 4 first) and closes it.
    ClickButton(w, 17905);
    CCharaTitleSortWnd& sort = CCharaTitleSortWnd::Instance();
    ASSERT_TRUE(sort.IsCreated());
    ASSERT_EQ(sort.List().GetCount(), 27);
    EXPECT_EQ(sort.List().backMode, 0xFF000000u) << "its white rows stand on the default frame";
    EXPECT_EQ(std::u16string(sort.List().GetItemText(2)), u"By name");
    hand_->Click(test_hand::ListRow(sort.List(), 0));
    ClickButton(sort, 18021);
    EXPECT_FALSE(sort.IsCreated());
    EXPECT_EQ(w.State().battleSortState, 0);
    EXPECT_EQ(std::u16string(w.List(0).GetItemText(0)), u"Rune Seeker");
    // Without a chosen order the button only closes the window.
    ClickButton(w, 17905);
    sort.List().SetCurSel(-1);  // no press takes the list's choice away: the window's no-choice rule, set here
    ClickButton(sort, 18021);
    EXPECT_FALSE(sort.IsCreated());
    EXPECT_EQ(w.State().battleSortState, 0);
}

// A held title with all 23 parameters set: more rows than the panel's 19.
TEST_F(CharaTitleWndTest, TheWheelOverTheDetailPanelScrollsTheParameterRows) {
    const auto loadManyGifts = [] {
        std::vector<std::string> c(123, "0");
        c[0] = "7";
        c[2] = "Lore";
        c[3] = "2";
        c[4] = "Many Gifts";
        c[5] = c[6] = "";
        for (size_t k = 7; k <= 62; ++k) c[k] = "1";
        for (size_t p = 0; p < 23; ++p) c[63 + p] = std::to_string(p + 1);
        std::string row;
        for (size_t k = 0; k < c.size(); ++k) row += (k ? "," : "") + c[k];
        row += "\r\n";
        return CCharaTitleContainer::Instance().LoadTitles(row.data(), row.size());
    };
    ASSERT_TRUE(loadManyGifts());
    HandOverTitles();
    CCharaTitleMng& mng = CCharaTitleMng::Instance();
    TitleBits owned = mng.OwnedBits(0), news = mng.NewBits(0);
    owned[0] |= uint64_t{1} << 6;  // title 7 is held
    mng.SetBits1(owned.data(), news.data(), static_cast<int32_t>(owned.size()), nullptr, 0, static_cast<int32_t>(news.size()));

    ASSERT_TRUE(DispatchSlashCommand(u"/ui_title"));
    CCharaTitleWnd& w = CCharaTitleWnd::Instance();
    const int32_t gifts = RowOf(u"Many Gifts");
    ASSERT_GE(gifts, 0);
    hand_->Click(test_hand::ListRow(w.List(0), gifts));
    hand_->Click(test_hand::TabOf(w.ParamTab(), 1));
    EXPECT_EQ(std::u16string(w.ParamCell(0, 1).GetText()), u"1") << "parameter 0 on the first row";
    const LayoutBox info = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_CHARATITLE_WND"), u"RECT_INFO2");
    hand_->Wheel(test_hand::At(w, platform::Point{info.px + info.cx / 2, info.py + info.cy / 2}), -2);
    EXPECT_EQ(std::u16string(w.ParamCell(0, 1).GetText()), u"3") << "two rows down: parameter 2 first";
    hand_->Wheel(test_hand::At(w, platform::Point{info.px + info.cx / 2, info.py + info.cy / 2}), -9);
    EXPECT_EQ(std::u16string(w.ParamCell(0, 1).GetText()), u"5") << "no further than the last full page";
    EXPECT_EQ(std::u16string(w.ParamCell(18, 1).GetText()), u"23");
    // Outside the panel the wheel leaves the rows.
    hand_->Wheel(test_hand::At(w.List(0)), 3);
    EXPECT_EQ(std::u16string(w.ParamCell(0, 1).GetText()), u"5");
    hand_->Click(test_hand::TabOf(w.ParamTab(), 0));
}

TEST_F(CharaTitleWndTest, TabsListsAndControlsExplainThemselves) {
    HandOverTitles();
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_title"));
    CCharaTitleWnd& w = CCharaTitleWnd::Instance();
    vanta::ToolTipRequest request;
    const auto tipOf = [&request](vanta::CCtrlBase& control, int32_t key) {
        request = vanta::ToolTipRequest{};
        return control.GetToolTip(key, &request, 0) != 0 ? std::u16string(request.text) : std::u16string(u"-");
    };
    EXPECT_EQ(tipOf(w.ModeTab(), 1), u"Composed titles: three parts to show");
    EXPECT_EQ(tipOf(w.TypeTab(), 2), u"Show the titles of this kind") << "every type tab";
    EXPECT_EQ(tipOf(w.ParamTab(), 1), u"What it raises");
    EXPECT_EQ(tipOf(w.ModeTab(), 5), u"-") << "no such tab";
    // The rarity picture of a row: Brave's 3 on the first row; nothing past the list.
    EXPECT_EQ(tipOf(w.List(0), 1000), u"Rarity 3");
    EXPECT_EQ(tipOf(w.List(0), 1000 + 6), u"-");
    EXPECT_EQ(w.GetRarityToolTip(0, 1), u"Rarity 0") << "Newcomer";
    // The window's own keys by mode; the control tips follow the mode too.
    EXPECT_EQ(tipOf(w, 18050), u"How many titles of each rarity you hold");
    EXPECT_EQ(tipOf(w, 18051), u"The title you wear");
    vanta::CToolTip* tip = vanta::CCtrlBase::GetDesktop()->ToolTip();
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->FindTool(&w.List(0), 1000 + 16), nullptr) << "a region per row";
    hand_->Click(test_hand::TabOf(w.ModeTab(), 1));
    EXPECT_EQ(tipOf(w, 18051), u"The title you show");
    EXPECT_EQ(tipOf(w, 18060), u"Keep it among your favourites");
    EXPECT_EQ(tipOf(w, 18052), u"-") << "battle mode's key";
    hand_->Click(test_hand::TabOf(w.ModeTab(), 0));
}

}  // namespace
