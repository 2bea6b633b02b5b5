#pragma once
// The own character's title book ("UI_CHARATITLE_WND"): battle mode lists
// every title the character may hold with a detail panel (conditions with
// their progress, parameters against the worn battle title) and wears one
// as battle title; composing mode picks a left part, a connector and a
// right part. Both modes filter by type, search, sort by headers, page by 17
// rows and keep favourites in the character's saved files. One global
// window; main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "ui/framework/num_edit.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/status/chara_title_favorites.h"
#include "windows/social/sort_button.h"
#include "windows/status/chara_title_lists.h"

constexpr int32_t kCharaTitleWndId = 17900;

class CCharaTitleWnd : public CCtrlDialog {
public:
    class CTitleList : public vanta::CListBox {
    public:
        int32_t GetItemHeight() const override;
        void DrawItem(int32_t index, int32_t x, int32_t y) override;
        int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
        // Key 1000 + row (left list) or 2000 + row (right list): the rarity
        // of that row of the page shown.
        int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
        int32_t list = 0;
        int32_t textOffset = 0;
        std::u16string tip;
    };
    // The mode, type and detail tabs: each tab's own tip.
    class CTitleTab : public CTabCtrl2 {
    public:
        int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
        int32_t kind = 0;  // 0 mode, 1 type, 2 detail
        std::u16string tip;
    };
    class CFavPictBox : public vanta::CPicBox {
    public:
        int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
        int32_t list = 0;
        int32_t row = 0;
    };

    static CCharaTitleWnd& Instance();
    ~CCharaTitleWnd() override;

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnClose() override;
    int32_t Update() override;
    void Draw() override;
    // The window's regions 18050 .. 18062 by mode.
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    // The rarity tip of a row of a list's page shown ("GAME_CHARATITLE_RARE_%d"),
    // empty past the list's end.
    std::u16string GetRarityToolTip(int32_t list, int32_t row) const;

    void Refresh();
    void RebuildLists();
    void SortLists();
    void ShowPage();
    void ShowDetail();
    void ShowInfoText();
    void ShowParams();
    void ShowCurrentTitle();
    void OnBattleTitleSelected();
    void SetSearchText(int32_t row, const std::u16string& text);

    bool IsFavorite(int32_t id) const;
    bool IsConnectorFavorite(int32_t id) const;
    void SetFavorite(int32_t id, bool flag);
    void SetConnectorFavorite(int32_t id, bool flag);
    void LoadFavorites();
    void SaveFavorites();
    void SaveConnectorFavorites();

    int32_t Mode() const;
    TitleListState& State() { return state_; }
    const std::array<int32_t, 4>& PendingIds() const { return pendingIds_; }
    const std::array<int32_t, 4>& SetIds() const { return setIds_; }
    int32_t Page(int32_t list) const { return page_[static_cast<size_t>(list)]; }
    int32_t BattlePage() const { return battlePage_; }
    CTitleList& List(int32_t list) { return lists_[static_cast<size_t>(list)]; }
    const CSortButton& Header(size_t i) const { return headers_[i]; }
    const CSortButton& FavoriteHeader(size_t list) const { return favHeaders_[list]; }
    CTabCtrl2& ModeTab() { return modeTab_; }
    CTabCtrl2& TypeTab() { return typeTab_; }
    CTabCtrl2& ParamTab() { return paramTab_; }
    const vanta::CStatic& TitleLine() const { return currentTitle_; }
    const vanta::CStatic& BattleName() const { return battleName_; }
    const vanta::CEdit& InfoText() const { return info_; }
    const vanta::CStatic& ParamCell(int32_t row, int32_t column) const {
        return params_[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    const vanta::CStatic& Count() const { return count_; }
    // The favourite buttons of the left part, the connector and the right part.
    const vanta::CButton& PartFavorite(size_t part) const { return partFav_[part]; }
    // The favourite file store of the own character; null without one.
    const TitleFavoriteStore* Store() const { return store_ ? &*store_ : nullptr; }
    const TitleFavoriteSets& Favorites() const { return favorites_; }
    // The row of the page shown in a list (selection, favourite click).
    void ClickFavorite(int32_t list, int32_t row);
    void SelectRow(int32_t list, int32_t row);

private:
    void CreateControls();
    void ApplyMode();
    void PageStep(int32_t list, int32_t step);
    void PageTyped(int32_t list);
    int32_t& PageOf(int32_t list);
    void UpdateSelection();
    void UpdateFavoriteButtons();
    void SendSetIds();
    void RegisterToolTips();
    void SetModeToolTips(bool compose);
    const TitleListData* RowAt(int32_t list, int32_t row) const;

    TitleListState state_;
    std::array<int32_t, 3> page_{};
    int32_t battlePage_ = 0;
    std::array<int32_t, 3> lastListSel_{-1, -1, -1};
    std::array<int32_t, 4> setIds_{};
    std::array<int32_t, 4> pendingIds_{-1, -1, -1, -1};
    TitleFavoriteSets favorites_;
    std::optional<TitleFavoriteStore> store_;
    int32_t lastBarPos_ = 0;

    CTitleTab modeTab_, typeTab_, paramTab_;
    std::u16string windowTip_;
    std::array<CTitleList, 3> lists_;
    std::array<std::array<CFavPictBox, kTitleRowsPerPage>, 3> favPics_;
    std::array<std::array<vanta::CPicBox, kTitleRowsPerPage>, 2> rarityPics_;
    std::array<vanta::CPicBox, kTitleRowsPerPage> newPics_;
    std::array<std::array<vanta::CButton, 4>, 3> pageButtons_;
    std::array<CNumRtnEdit, 3> pageEdits_;
    std::array<vanta::CStatic, 3> pageMax_;
    std::array<vanta::CStatic, 3> partPreview_;
    std::array<vanta::CButton, 3> partClear_;
    std::array<vanta::CButton, 3> partFav_;
    std::array<vanta::CStatic, 4> favLabels_;
    // Rarity and name column headers: SB_RARE_L, SB_NAME_L, SB_NAME_C,
    // SB_RARE_R, SB_NAME_R.
    std::array<CSortButton, 5> headers_;
    // The favourite columns' headers (left, centre, right): drawn, never pressed.
    std::array<CSortButton, 3> favHeaders_;
    std::array<vanta::CStatic, 3> headerTexts_;
    std::array<vanta::CPicBox, 6> rarePics_;
    std::array<vanta::CStatic, 6> rareCounts_;
    vanta::CButton setButton_, removeBattle_, searchButton_, sortButton_, favButton_;
    vanta::CStatic rareTag_, titleTag_, currentTitle_, countTag_, count_, battleTag_, battleName_, categoryTag_,
        category_, rarityTag_, infoTag_, paramTag_, difTag_, paramNone_;
    vanta::CPicBox rarity_;
    vanta::CEdit info_;
    std::array<std::array<vanta::CStatic, 3>, 19> params_;
    vanta::CScrollBar bar_;
};

void OpenCharaTitleWnd();
void ToggleCharaTitleWnd();
void CloseCharaTitleWnd();
void CenterCharaTitleWnd();
bool IsCharaTitleWndOpen();

// What the title manager and the handlers ask of the open window (nothing
// while it is closed).
void RefreshCharaTitleWnd();
void CharaTitleWndShowPage();
void CharaTitleWndShowInfoText();
void CharaTitleWndShowCurrentTitle();
void CharaTitleWndBattleTitleSelected();

void RegisterCharaTitleWnd();
