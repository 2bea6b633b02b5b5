/*
 * Keeps the collected stamps of the cards and shows one card at a time in a tabbed book.
 * OnStampCardData rebuilds a card from bit masks and OnStampAdded sets a single stamp; both read
 * the stamp table anew and store its pictures in MonsterStampCards, where picture 0 means not
 * collected. ShowCard copies that state into icons shared by the cards, so it must run after a
 * change and before StartStampAnimations. Running presses are advanced and drawn from
 * PaintChildren. The card state lives apart from the window, so data arriving while the book is
 * closed is kept.
 */
#include "windows/guide/collect_stamp_wnd.h"

#include <algorithm>
#include <charconv>

#include "chara/chara_manager.h"
#include "core/archive/data_archive.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "core/thread/lock_manager.h"
#include "effect/effect_manager.h"
#include "engine3d/image_draw.h"
#include "media/sound_se.h"
#include "platform/os/clock.h"
#include "services/log/log_lines.h"
#include "services/task_roots.h"
#include "services/window_registry.h"
#include "session/account_flags.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "windows/guide/stamp_cards.h"

using vanta::Rect;

namespace {

constexpr const char* kStampBookSection = "Stamp";
constexpr int32_t kStampBookNoPlace = 1024;
constexpr ArchiveId kStampTableArchive = 1;
constexpr int32_t kStampBookOpenSound = 2554;
constexpr int32_t kStampRowJingle = 4003;
constexpr int32_t kStampCardJingle = 4011;
constexpr int32_t kStampCompleteEffect = 7731;
// Keys of the stamp table within a card: row * 10 + stamp for a stamp, 1000 + row for a row's
// complete mark and 3000 for the card's. Stamp 4 of row 7 is 74 and that row's mark is 1007; an
// eleventh stamp in a row would run into the next row's keys.
constexpr int32_t kRowKeyBase = 1000;
constexpr int32_t kCardKey = 3000;
constexpr int32_t kStampIconSize = 32;
constexpr int32_t kStampPitch = 33;
constexpr int32_t kStampRowPitch = 79;
constexpr int32_t kStampColumnX[2] = {44, 283};

WindowPlacement& StampBookRemembered() {
    static WindowPlacement place(kStampBookSection);
    return place;
}

// from_chars does not skip blanks, so they are removed first. An empty, non-numeric or overflowing
// field gives 0, and text after the digits is ignored: " 12x" gives 12.
int32_t StampInt(std::string_view field) {
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
    int32_t value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

void PlayStampSound(int32_t id) {
    if (CCtrl_SndSE* sounds = GetUiSoundControl()) sounds->CreateAndPlay(id, 0, 1.0f, 0.0f);
}

// The left of stamp i of a row: five to a line.
Rect StampRectInRow(int32_t row, int32_t i) {
    // Rows 1 to 5 fill the left column and later ones the right; row 0 is placed by the window
    // itself. For row 7, stamp 6: column 1, offset 79, left 283 - 32 + 33 = 284, top 81 + 79 =
    // 160.
    const int32_t column = row <= 5 ? 0 : 1;
    const int32_t offset = kStampRowPitch * ((row - 1) % 5);
    const int32_t left = kStampColumnX[column] - 32 + kStampPitch * (i % 5);
    const int32_t top = (i < 5 ? 48 : 81) + offset;
    return Rect{left, top, left + kStampIconSize, top + kStampIconSize};
}

Rect RowCompletePlace(int32_t row) {
    const int32_t x = kStampColumnX[row <= 5 ? 0 : 1];
    const int32_t offset = kStampRowPitch * ((row - 1) % 5);
    return Rect{x + 145, 66 + offset, x + 193, 114 + offset};
}

// The kind is 0 for a plain stamp, 1 for one of the special row, 2 for a row's complete mark and 3
// for the card's. The picture is 0 until it is earned, while the second value is passed in either
// case.
void SetStampValues(CStampIcon& icon, int32_t kind, int32_t row, int32_t card, int32_t picture, int32_t second) {
    icon.mode = kind;
    icon.letterIndex = row;
    icon.setNumber = card;
    icon.SetStamp(picture, second);
}

}  // namespace

// ---- stamp.csv ----

StampCsv StampCsv::Parse(std::string_view text) {
    // Takes up to four comma-separated numbers a line; columns left out stay 0 and further ones
    // are ignored. Blank lines and lines starting with # are skipped, and the last line needs no
    // line break. "1,74,500,501" gives card 1, row 7, stamp 4 the picture 500 and the second value
    // 501.
    StampCsv table;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::array<int32_t, 4> values{};
        for (size_t column = 0; column < values.size() && !line.empty(); ++column) {
            const size_t comma = line.find(',');
            values[column] = StampInt(line.substr(0, comma));
            line = comma == std::string_view::npos ? std::string_view{} : line.substr(comma + 1);
        }
        table.rows_.push_back({values[0], values[1], values[2], values[3]});
    }
    return table;
}

StampCsv StampCsv::Read() {
    LockKeeper_LoadAndContainer lock;
    uint32_t size = 0;
    const ArchiveBlock block = LoadArchiveFile(kStampTableArchive, "stamp.csv", &size);
    // A file that cannot be loaded gives an empty table, from which each lookup returns 0. Parse
    // copies the numbers out, so no row refers to the block once it is freed.
    if (!block) return StampCsv{};
    return Parse(std::string_view(reinterpret_cast<const char*>(block.get()), size));
}

// The first row with this card and key wins, so a later duplicate has no effect. An unknown key,
// or a column other than 2 or 3, gives 0.
int32_t StampCsv::Value(int32_t card, int32_t key, int32_t column) const {
    for (const Row& r : rows_) {
        if (r.card == card && r.key == key) return column == 2 ? r.picture : column == 3 ? r.second : 0;
    }
    return 0;
}

// ---- the cards ----

MonsterStampCards& MonsterStampCards::Instance() {
    static MonsterStampCards cards;
    return cards;
}

// Replaces the whole card, so stamps absent from the masks are dropped. Bit i of masks[r] stands
// for stamp i: a mask of 5 for row 2 fills stamps 0 and 2 from keys 20 and 22. Rows beyond
// maskCount count as empty.
bool MonsterStampCards::SetCardData(int32_t c, const uint16_t* masks, int32_t maskCount, const StampCsv& table) {
    if (c < 0 || c >= kStampCardCount) return false;
    StampCardState& card = cards[static_cast<size_t>(c)];
    card = StampCardState{};
    // Starts out as if the card were complete. A missing stamp clears this value and its row's, so
    // a complete picture survives only where nothing is missing.
    int32_t cardValue = table.Value(c, kCardKey, 2);
    for (int32_t r = 0; r < kStampRowCount; ++r) {
        StampRowState& row = card.rows[static_cast<size_t>(r)];
        row.count = RowCount(c, r);
        int32_t rowValue = table.Value(c, kRowKeyBase + r, 2);
        const uint16_t mask = r < maskCount ? masks[r] : 0;
        for (int32_t i = 0; i < row.count; ++i) {
            const auto at = static_cast<size_t>(i);
            if ((mask & (1u << i)) != 0) {
                row.picture[at] = table.Value(c, r * 10 + i, 2);
            } else {
                row.picture[at] = 0;
                rowValue = 0;
                cardValue = 0;
            }
            row.second[at] = table.Value(c, r * 10 + i, 3);
        }
        row.completePicture = rowValue;
        row.completeSecond = table.Value(c, kRowKeyBase + r, 3);
    }
    card.completePicture = cardValue;
    card.completeSecond = table.Value(c, kCardKey, 3);
    return true;
}

StampAddResult MonsterStampCards::AddStamp(int32_t c, int32_t r, int32_t s, const StampCsv& table) {
    StampAddResult result;
    if (c < 0 || c >= kStampCardCount || r < 0 || r >= kStampRowCount || s < 0 || s >= RowCount(c, r)) return result;
    StampCardState& card = cards[static_cast<size_t>(c)];
    StampRowState& row = card.rows[static_cast<size_t>(r)];
    row.count = RowCount(c, r);
    row.picture[static_cast<size_t>(s)] = table.Value(c, r * 10 + s, 2);
    result.applied = true;
    // A stamp counts as collected when its picture is not 0, so one without a picture in the table
    // keeps the row open. Repeating a stamp of a full row reports the row done again.
    const bool all = std::all_of(row.picture.begin(), row.picture.begin() + row.count, [](int32_t v) { return v != 0; });
    row.completePicture = all ? table.Value(c, kRowKeyBase + r, 2) : 0;
    result.rowDone = all;
    if (all) {
        // IsCardComplete reads the rows' complete pictures, so this row's must be written before.
        // A row that is still open cannot finish the card, so the card is then not looked at.
        card.completePicture = IsCardComplete(c) ? table.Value(c, kCardKey, 2) : 0;
        result.cardComplete = card.completePicture != 0;
    }
    return result;
}

bool MonsterStampCards::IsCardComplete(int32_t c) const {
    const StampCardState& card = cards[static_cast<size_t>(c)];
    return std::all_of(card.rows.begin(), card.rows.end(), [](const StampRowState& r) { return r.completePicture != 0; });
}

// ---- the window ----

namespace {

// The text of a row's complete mark: the special row's, or the card's row
// by its letter.
std::u16string RowCompleteText(int32_t card, int32_t row) {
    if (row == 0) return LookupTextF("%s", "GAME_MONSTERSTAMP_SP");
    // Rows 1, 2 and 3 become A, B and C: row 3 of card 0 looks up GAME_MONSTERSTAMP_0_C.
    return LookupTextF("GAME_MONSTERSTAMP_%d_%c", card, static_cast<char>('A' + row - 1));
}

}  // namespace

CCollectStampWnd& CCollectStampWnd::Instance() {
    static CCollectStampWnd window;
    return window;
}

int32_t CCollectStampWnd::OnCreate() {
    presses_.clear();
    LoadBackground(0);
    for (int32_t r = 0; r < kStampRowCount; ++r) {
        for (int32_t i = 0; i < kStampsPerRow; ++i) {
            CStampIcon& icon = Stamp(r, i);
            const Rect place = r == 0 ? Rect{82 + kStampPitch * i, 449, 82 + kStampPitch * i + kStampIconSize, 481}
                                      : StampRectInRow(r, i);
            icon.Create(vanta::kStyleVisible, place, this, kStampBookIconId);
            icon.mode = r == 0 ? 1 : 0;
            icon.letterIndex = r;
            icon.drawBackground = 0;  // an empty place shows the card
            // The stamps and marks stay hidden until ShowCard, at the end of this method, gives
            // them their values.
            icon.ShowWindow(0);
        }
        CStampIcon& complete = RowIcon(r);
        complete.Create(vanta::kStyleVisible, r == 0 ? Rect{365, 439, 413, 487} : RowCompletePlace(r), this,
                        kStampBookIconId);
        complete.mode = 2;
        complete.letterIndex = r;
        complete.drawBackground = 0;
        complete.SetText(RowCompleteText(0, r).c_str());
        complete.ShowWindow(0);
    }
    cardIcon_.Create(vanta::kStyleVisible, Rect{499, 320, 639, 460}, this, kStampBookIconId);
    cardIcon_.mode = 3;
    cardIcon_.letterIndex = 11;
    cardIcon_.SetText(LookupTextF("%s", "GAME_MONSTERSTAMP_ALLSTAMP").c_str());
    cardIcon_.drawBackground = 0;
    cardIcon_.ShowWindow(0);
    tabs.Create(vanta::kStyleVisible, Rect{1, 19, 490, 42}, this, kStampBookTabId);
    tabs.SetTabCount(2);
    tabs.tabWidth = 84;
    tabs.tabHeight = 23;
    tabs.leftOffset = 0;
    for (int32_t t = 0; t < 2; ++t) {
        vanta::CTabCtrl::Tab tab;
        // Each tab takes three pictures in the order disabled, selected, normal: tab 0 has 3535 to
        // 3537 and tab 1 has 3538 to 3540.
        vanta::LookupUiSpriteImage(3537 + 3 * t, &tab.normal);
        vanta::LookupUiSpriteImage(3536 + 3 * t, &tab.selected);
        vanta::LookupUiSpriteImage(3535 + 3 * t, &tab.disabled);
        tabs.SetTabImages(t, tab);
    }
    ShowCard(0);
    return CCtrlDialog::OnCreate();
}

void CCollectStampWnd::LoadBackground(int32_t card) {
    background_.Load(card == 0 ? "background.tga" : "background2.tga");
}

// Away from card 0 the special row starts one pitch (33 pixels) further left and its mark sits 30
// further right, so the shared icons are moved whenever a card is shown.
void CCollectStampWnd::PlaceSpecialRow(int32_t card) {
    const int32_t left = card == 0 ? 82 : 49;
    for (int32_t i = 0; i < kStampsPerRow; ++i) {
        Stamp(0, i).SetWindowPos(0, left + kStampPitch * i, 449, kStampIconSize, kStampIconSize, vanta::kPlaceOnly);
    }
    const Rect complete = card == 0 ? Rect{365, 439, 413, 487} : Rect{395, 439, 443, 487};
    RowIcon(0).SetWindowPos(0, complete.left, complete.top, complete.Width(), complete.Height(), vanta::kPlaceOnly);
}

void CCollectStampWnd::ShowCard(int32_t c) {
    if (c < 0 || c >= kStampCardCount) return;
    shownCard_ = c;
    const StampCardState& card = MonsterStampCards::Instance().cards[static_cast<size_t>(c)];
    SetStampValues(cardIcon_, 3, 11, c, card.completePicture, card.completeSecond);
    cardIcon_.ShowWindow(1);
    PlaceSpecialRow(c);
    const StampRowState& special = card.rows[0];
    SetStampValues(RowIcon(0), 2, 0, c, special.completePicture, special.completeSecond);
    RowIcon(0).ShowWindow(1);
    const int32_t specialCount = MonsterStampCards::RowCount(c, 0);
    for (int32_t i = 0; i < kStampsPerRow; ++i) {
        CStampIcon& icon = Stamp(0, i);
        if (i < specialCount) {
            SetStampValues(icon, 1, 0, c, special.picture[static_cast<size_t>(i)], special.second[static_cast<size_t>(i)]);
            icon.ShowWindow(1);
            icon.EnableWindow(1);
        } else {
            // These places may still hold another card's values, so they are emptied as well as
            // hidden and disabled.
            SetStampValues(icon, 1, 0, c, 0, 0);
            icon.ShowWindow(0);
            icon.EnableWindow(0);
        }
    }
    for (int32_t r = 1; r < kStampRowCount; ++r) {
        const StampRowState& row = card.rows[static_cast<size_t>(r)];
        SetStampValues(RowIcon(r), 2, r, c, row.completePicture, row.completeSecond);
        RowIcon(r).SetText(RowCompleteText(c, r).c_str());
        RowIcon(r).ShowWindow(1);
        for (int32_t i = 0; i < kStampsPerRow; ++i) {
            SetStampValues(Stamp(r, i), 0, r, c, row.picture[static_cast<size_t>(i)], row.second[static_cast<size_t>(i)]);
            Stamp(r, i).ShowWindow(1);
        }
    }
    // Keeps the tab in step when a message and not a tab chose the card; a selection that already
    // matches is left alone.
    if (tabs.GetCurSel() != c) tabs.SetCurSel(c);
}

void CCollectStampWnd::StartPress(CStampIcon& icon, int32_t level) {
    icon.ShowWindow(1);
    icon.EnableWindow(0);
    // The low bit keeps the start from being 0, the value AnimatePresses writes back when a press
    // is over. The icon stays disabled until then.
    icon.revealStart = platform::TimeGetTime() | 1;
    icon.revealDelay = kStampPressDrawDelayMs;
    // A new press of an icon replaces the one still running, so no two entries drive the same
    // icon.
    presses_.erase(std::remove_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.icon == &icon; }),
                   presses_.end());
    presses_.push_back(Press{&icon, level, icon.revealStart});
}

// One stamp can start up to three presses: its own at level 0, the row's mark at 2 and the card's
// at 3. The level decides in AnimatePresses which effect, jingle and message box follow.
void CCollectStampWnd::StartStampAnimations(int32_t row, int32_t stamp, const StampAddResult& added) {
    StartPress(Stamp(row, stamp), 0);
    if (added.rowDone) StartPress(RowIcon(row), 2);
    if (added.cardComplete) StartPress(cardIcon_, 3);
}

void CCollectStampWnd::AnimatePresses() {
    const uint32_t now = platform::TimeGetTime();
    const bool cardComplete = MonsterStampCards::Instance().IsCardComplete(shownCard_);
    for (auto it = presses_.begin(); it != presses_.end();) {
        Press& p = *it;
        CStampIcon& icon = *p.icon;
        const uint32_t t = now - p.startMs;
        if (t >= kStampSoundAtMs && !p.soundPlayed) {
            p.soundPlayed = true;
            PlayStampSound(kStampPressSound);
        }
        // Marked as played before the own player is looked up, so without one the effect is
        // dropped and not tried again on later frames. Level 0, a single stamp, has no effect.
        if (t >= kStampSoundAtMs && p.level > 0 && !p.effectPlayed) {
            p.effectPlayed = true;
            if (CCharaMngForCli* charas = CCharaMngForCli::Get(); charas != nullptr && charas->GetMyPlayerChara()) {
                const CCharacter* me = charas->GetMyPlayerChara();
                const int32_t id = me->GetObjectIdSigned();
                CEffectManager::Instance().PlayEffectWithTarget(kStampCompleteEffect, me->GetPosition(), id, id, 1,
                                                                -1.0f, true, nullptr);
            }
        }
        const StampPress press = StampPressAt(t);
        if (press.finished) {
            icon.EnableWindow(1);
            icon.revealStart = 0;
            // The row's jingle gives way when the shown card is complete, leaving the sound to the
            // card's own press.
            if (p.level == 2 && !cardComplete) PlayStampSound(kStampRowJingle);
            if (p.level == 3) PlayStampSound(kStampCardJingle);
            // A completed row or card names itself by its text.
            const char16_t* name = icon.GetText();
            if (p.level >= 2 && name != nullptr && name[0] != u'\0') {
                const std::u16string text = name + LookupTextF("%s", "GAME_MONSTERSTAMP_COMPLETE");
                ShowMsgBox(nullptr, text.c_str(), false, kMsgBoxOk, 0, 0, 0, nullptr, 0);
            }
            it = presses_.erase(it);
            continue;
        }
        // Stepped before the checks below, whose continue would otherwise stay on this entry and
        // loop without end. The references p and icon stay valid, since nothing is erased after
        // this point.
        ++it;
        const dxTexture* picture = icon.Layer(0).Record();
        if (picture == nullptr || !icon.IsVisible()) continue;
        const Rect abs = icon.GetAbsRect();
        const auto w = static_cast<int32_t>(picture->width), h = static_cast<int32_t>(picture->height);
        SetIconFilter(2);
        DrawStampPress(picture, IconDestination(abs, w, h, (icon.drawFlags & kIconStretch) != 0), press);
        SetIconFilter(1);
    }
}

// The presses come after the children, so that a stamp coming down is drawn over the icons and not
// under them.
void CCollectStampWnd::PaintChildren(vanta::CCtrlBase* first) {
    CCtrlDialog::PaintChildren(first);
    AnimatePresses();
}

int32_t CCollectStampWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == vanta::kTabSelectionMessage && wParam == static_cast<uint64_t>(kStampBookTabId)) {
        // The tab's index is also the card's. The background is loaded separately because ShowCard
        // changes only the icons and the tab.
        const auto tab = static_cast<int32_t>(lParam);
        ShowCard(tab);
        LoadBackground(tab);
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CCollectStampWnd::Draw() {
    CCtrlDialog::Draw();
    background_.Draw(GetAbsRect());
}

void CCollectStampWnd::OnClose() {
    const Rect abs = GetAbsRect();
    // The place is read before the base class closes the window. The presses are dropped too, so
    // that an unfinished one does not carry on at the next opening.
    StampBookRemembered().Remember(abs.left, abs.top);
    presses_.clear();
    background_.Reset();
    CCtrlDialog::OnClose();
}

// ---- openers and messages ----

void OpenCollectStampWnd() {
    // Without the account flag only a log line appears and the book stays shut, which OnStampAdded
    // has to allow for.
    if ((GetAccountFlags() & kAccountFlagStampBook) == 0) {
        AddLogMessage(0, LookupTextF("%s", "GAME_SYSTEM_ON_RESULT").c_str());
        return;
    }
    CCollectStampWnd& window = CCollectStampWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    WindowPlacement& place = StampBookRemembered();
    place.Read(kStampBookNoPlace, kStampBookNoPlace);
    // Only the pair means no remembered place: a book left at x 1024 with another y opens there
    // again.
    const bool centred = place.x == kStampBookNoPlace && place.y == kStampBookNoPlace;
    const int32_t x = centred ? (desktop->Width() - CCollectStampWnd::kWidth) / 2 : place.x;
    const int32_t y = centred ? (desktop->Height() - CCollectStampWnd::kHeight) / 2 : place.y;
    const std::u16string title = LookupTextF("%s", "GAME_MONSTERSTAMP_WND");
    if (window.Create(title.c_str(), 0x12C00000,
                      Rect{x, y, x + CCollectStampWnd::kWidth, y + CCollectStampWnd::kHeight}, desktop,
                      kStampBookCommand) != 0) {
        PlayStampSound(kStampBookOpenSound);
        // The window is a static object, so the captured reference stays valid however long the
        // callback is held.
        place.Track(&window, [&window] {
            const Rect abs = window.GetAbsRect();
            StampBookRemembered().Remember(abs.left, abs.top);
        });
    }
}

void CloseCollectStampWnd() {
    CCollectStampWnd& window = CCollectStampWnd::Instance();
    if (window.IsCreated()) window.Destroy();
}

bool IsCollectStampWndOpen() { return CCollectStampWnd::Instance().IsCreated(); }

void ToggleCollectStampWnd() {
    if (IsCollectStampWndOpen()) {
        CloseCollectStampWnd();
    } else {
        OpenCollectStampWnd();
    }
}

void CenterCollectStampWnd() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const int32_t x = (desktop->Width() - CCollectStampWnd::kWidth) / 2;
    const int32_t y = (desktop->Height() - CCollectStampWnd::kHeight) / 2;
    StampBookRemembered().Keep(x, y);
    CCollectStampWnd& window = CCollectStampWnd::Instance();
    if (window.IsCreated()) window.SetWindowPos(0, x, y, 0, 0, vanta::kMoveOnly);
}

void ResetCollectStampPlacement() { StampBookRemembered().Forget(); }

void OnStampCardData(int32_t card, const uint16_t* masks, int32_t maskCount) {
    // A card index out of range changes nothing. An open book turns to the card the data is for,
    // whichever was shown before.
    if (!MonsterStampCards::Instance().SetCardData(card, masks, maskCount, StampCsv::Read())) return;
    if (IsCollectStampWndOpen()) CCollectStampWnd::Instance().ShowCard(card);
}

void OnStampAdded(int32_t card, int32_t row, int32_t stamp) {
    // Checked before the opening, so that a wrong index does not bring the book up.
    if (card < 0 || card >= kStampCardCount || row < 0 || row >= kStampRowCount || stamp < 0 ||
        stamp >= MonsterStampCards::RowCount(card, row)) {
        return;
    }
    OpenCollectStampWnd();
    // The stamp is stored even if the book did not open; only the display below depends on the
    // window.
    const StampAddResult added = MonsterStampCards::Instance().AddStamp(card, row, stamp, StampCsv::Read());
    if (!IsCollectStampWndOpen()) return;
    CCollectStampWnd& window = CCollectStampWnd::Instance();
    // ShowCard has to come first: it puts the new picture into the icon, and it enables the
    // special row's icons, which would undo the disabling done by StartPress.
    window.ShowCard(card);
    window.StartStampAnimations(row, stamp, added);
}

void RegisterCollectStampWindow() {
    GameWindowEntry entry;
    entry.name = "CollectStampWnd";
    entry.close = CloseCollectStampWnd;
    entry.isOpen = IsCollectStampWndOpen;
    entry.closeOrder = 219;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("ToggleCollectStampWnd", ToggleCollectStampWnd);
    // This action centres the book, open or not, whereas ResetCollectStampPlacement only forgets
    // the remembered place and moves nothing itself.
    RegisterWindowAction("ResetCollectStampWndPosition", CenterCollectStampWnd);
}
