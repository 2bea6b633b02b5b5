// The software keyboard: its random layout, typing into the login dialog's
// password edit, caps, backspace, enter and the shuffle after each press.
#include <set>
#include <string>
#include <utility>

#include "windows/login/tests/login_fixture.h"

namespace {

// Reduces each slot to its top left corner but keeps the slot order, so two results are equal only
// when every key sits in the same place.
std::vector<std::pair<int32_t, int32_t>> Corners(const VirtualKeySlots& slots) {
    std::vector<std::pair<int32_t, int32_t>> corners;
    for (const vanta::Rect& r : slots) corners.emplace_back(r.left, r.top);
    return corners;
}

TEST(VirtualKeyLayout, EveryKeyGetsOnePlaceOfTheGrid) {
    // The box is 30 wide and 24 high. With steps of 34 and 28 the rows start at y 8, 36 and 64,
    // and the columns run from x 6 to 380.
    const vanta::Rect box{6, 8, 36, 32};
    const VirtualKeySlots slots = LayoutVirtualKeys(box, 34, 28);
    std::set<std::pair<int32_t, int32_t>> places;
    for (const vanta::Rect& r : slots) {
        places.emplace(r.left, r.top);
        EXPECT_EQ(r.Height(), 24);
        const int32_t row = (r.top - 8) / 28;
        EXPECT_EQ(r.Width(), row == 0 ? 30 : 34);  // the key box's width, then xoffset
        ASSERT_GE(row, 0);
        ASSERT_LT(row, 3);
        EXPECT_EQ((r.top - 8) % 28, 0);
        EXPECT_EQ((r.left - 6) % 34, 0);
        EXPECT_LT((r.left - 6) / 34, 12);
    }
    // The set drops duplicates, so 36 entries within 3 rows of 12 columns mean that no cell is
    // shared or left empty.
    EXPECT_EQ(places.size(), 36u);
    // Another layout is another arrangement (36! of them).
    EXPECT_NE(Corners(slots), Corners(LayoutVirtualKeys(box, 34, 28)));
}

// On the client's sessions: Enter starts a login.
class VirtualKeyWndTest : public LoginRealmTest {
protected:
    CCreateVirtualKeyWnd& Open() {
        OpenCreateVirtualKeyWnd();
        CCreateVirtualKeyWnd* window = GetCreateVirtualKeyWnd();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // The index in kVirtualKeyChars is also the key's offset from kVirtualKeyFirstId. Letters are
    // looked up in lower case even under caps, since caps changes the faces and not the ids.
    static int32_t KeyOf(char16_t c) { return static_cast<int32_t>(std::u16string(kVirtualKeyChars).find(c)); }
    static std::vector<std::pair<int32_t, int32_t>> KeyPlaces(CCreateVirtualKeyWnd& w) {
        std::vector<std::pair<int32_t, int32_t>> places;
        for (int32_t i = 0; i < kVirtualKeyCount; ++i) places.emplace_back(w.Key(i).rect.left, w.Key(i).rect.top);
        return places;
    }
};

TEST_F(VirtualKeyWndTest, KeysTypeIntoThePasswordAndShuffle) {
    CLoginDlg& dialog = OpenDialog();
    CCreateVirtualKeyWnd& keys = Open();
    // The comparison of places below depends on this switch being on, because without it a press
    // leaves the keys where they are.
    EXPECT_TRUE(keys.IsShuffling());
    EXPECT_EQ(std::u16string(keys.Key(KeyOf(u'q')).GetText()), u"q");
    const auto before = KeyPlaces(keys);
    ClickControl(keys, kVirtualKeyFirstId + KeyOf(u'a'));
    ClickControl(keys, kVirtualKeyFirstId + KeyOf(u'7'));
    EXPECT_EQ(std::u16string(dialog.PasswordEdit().GetText()), u"a7");
    EXPECT_NE(KeyPlaces(keys), before);

    ClickControl(keys, kVirtualKeyCapsId);
    EXPECT_TRUE(keys.IsCaps());
    EXPECT_EQ(std::u16string(keys.Key(KeyOf(u'q')).GetText()), u"Q");
    // Caps recases letters only, so a digit keeps its face.
    EXPECT_EQ(std::u16string(keys.Key(KeyOf(u'3')).GetText()), u"3");
    ClickControl(keys, kVirtualKeyFirstId + KeyOf(u'b'));
    EXPECT_EQ(std::u16string(dialog.PasswordEdit().GetText()), u"a7B");
    ClickControl(keys, kVirtualKeyCapsId);
    EXPECT_EQ(std::u16string(keys.Key(KeyOf(u'q')).GetText()), u"q");

    ClickControl(keys, kVirtualKeyBackId);
    EXPECT_EQ(std::u16string(dialog.PasswordEdit().GetText()), u"a7");
    SilentServer silent;  // the login waits on its connection while the frames pass
    SetServerList("Mute,127.0.0.1:" + std::to_string(silent.Port()) + "\r\n");
    Retype(dialog.IdEdit(), u"alice");
    ClickControl(keys, kVirtualKeyEnterId);
    EXPECT_EQ(dialog.LoginPhase(), kLoginPhaseRunning);
}

// OnCommand returns before it types or shuffles when there is no login dialog. Unchanged places
// therefore show that the press was dropped.
TEST_F(VirtualKeyWndTest, WithoutTheLoginDialogKeysDoNothing) {
    CCreateVirtualKeyWnd& keys = Open();
    const auto before = KeyPlaces(keys);
    ClickControl(keys, kVirtualKeyFirstId);
    EXPECT_EQ(KeyPlaces(keys), before);
}

}  // namespace
