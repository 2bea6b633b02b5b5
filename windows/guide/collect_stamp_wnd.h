#pragma once
// The monster stamp book ("Stamp", title "GAME_MONSTERSTAMP_WND"): two cards
// on tabs, each with a special row and rows A..J of stamps the player
// collects by defeating monsters. The server sends a card's collection
// (7100) and each new stamp (7105); a new stamp is pressed onto the card,
// a completed row or card is celebrated with its own press, a jingle and a
// message. Pictures and values come from "stamp.csv". Main thread only.
#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/texture_file.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/guide/stamp_cards.h"

inline constexpr int32_t kStampCardCount = 2;
inline constexpr int32_t kStampRowCount = 11;  // row 0 special, rows 1..10 A..J
inline constexpr int32_t kStampsPerRow = 10;
inline constexpr int32_t kStampBookCommand = 1860;
inline constexpr int32_t kStampBookIconId = 1861;
inline constexpr int32_t kStampBookTabId = 1862;
inline constexpr uint32_t kAccountFlagStampBook = 0x4;

// "stamp.csv" as read once: rows of (card, key, column 2, column 3).
class StampCsv {
public:
    // Reads the table from the table archive (empty when it is missing).
    static StampCsv Read();
    // Parses the file's text; lines starting with "#" are skipped.
    static StampCsv Parse(std::string_view text);
    // Column 2 or 3 of the first line of the card and key; 0 when none.
    int32_t Value(int32_t card, int32_t key, int32_t column) const;

private:
    struct Row {
        int32_t card, key, picture, second;
    };
    std::vector<Row> rows_;
};

struct StampRowState {
    int32_t count = 0;
    std::array<int32_t, kStampsPerRow> picture{};  // 0 while not collected
    std::array<int32_t, kStampsPerRow> second{};
    int32_t completePicture = 0;  // 0 while the row is incomplete
    int32_t completeSecond = 0;
};

struct StampCardState {
    std::array<StampRowState, kStampRowCount> rows{};
    int32_t completePicture = 0;
    int32_t completeSecond = 0;
};

// What a new stamp completed.
struct StampAddResult {
    bool applied = false;
    bool rowDone = false;
    bool cardComplete = false;
};

class MonsterStampCards {
public:
    static MonsterStampCards& Instance();
    void Reset() { cards = {}; }
    // 8 places in card 0's special row, 10 everywhere else.
    static int32_t RowCount(int32_t card, int32_t row) { return card == 0 && row == 0 ? 8 : kStampsPerRow; }
    // Message 7100: the card rebuilt from the masks (bit i of mask r: stamp i
    // of row r collected); false for a card other than 0 and 1.
    bool SetCardData(int32_t card, const uint16_t* masks, int32_t maskCount, const StampCsv& table);
    // Message 7105; nothing applied outside the card, rows and row's count.
    StampAddResult AddStamp(int32_t card, int32_t row, int32_t stamp, const StampCsv& table);
    bool IsCardComplete(int32_t card) const;

    std::array<StampCardState, kStampCardCount> cards{};
};

class CCollectStampWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWidth = 640;
    static constexpr int32_t kHeight = 497;

    static CCollectStampWnd& Instance();
    int32_t OnCreate() override;
    void OnClose() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void Draw() override;
    void PaintChildren(vanta::CCtrlBase* first) override;

    void ShowCard(int32_t card);
    void LoadBackground(int32_t card);
    // The press of the new stamp, and of its row and card when they completed.
    void StartStampAnimations(int32_t row, int32_t stamp, const StampAddResult& added);
    int32_t ShownCard() const { return shownCard_; }
    bool HasBackground() const { return background_.IsLoaded(); }

    CStampIcon& Stamp(int32_t row, int32_t stamp) { return stamps_[static_cast<size_t>(row * kStampsPerRow + stamp)]; }
    CStampIcon& RowIcon(int32_t row) { return rowIcons_[static_cast<size_t>(row)]; }
    CStampIcon& CardIcon() { return cardIcon_; }
    CTabCtrl2 tabs;

private:
    // One running press: its icon, its level (0 stamp, 2 row, 3 card) and
    // the once-flags.
    struct Press {
        CStampIcon* icon = nullptr;
        int32_t level = 0;
        uint32_t startMs = 0;
        bool soundPlayed = false;
        bool effectPlayed = false;
    };
    void StartPress(CStampIcon& icon, int32_t level);
    void AnimatePresses();
    void PlaceSpecialRow(int32_t card);

    std::array<CStampIcon, kStampRowCount * kStampsPerRow> stamps_;
    std::array<CStampIcon, kStampRowCount> rowIcons_;
    CStampIcon cardIcon_;
    // The card's picture (pack 5), 640 x 481: wider than one texture part.
    StampCardPicture background_;
    std::vector<Press> presses_;
    int32_t shownCard_ = 0;
};

void OpenCollectStampWnd();
void CloseCollectStampWnd();
void ToggleCollectStampWnd();
bool IsCollectStampWndOpen();
void CenterCollectStampWnd();
void ResetCollectStampPlacement();
// Messages 7100 and 7105.
void OnStampCardData(int32_t card, const uint16_t* masks, int32_t maskCount);
void OnStampAdded(int32_t card, int32_t row, int32_t stamp);
void RegisterCollectStampWindow();
