#pragma once
// The castle list: the flying castles the player can visit, fifteen a page
// (castle name, level, owning ring, comment, an admission button per row and
// a key mark on castles that need access rights). The game server sends the
// pages; the window asks for the previous, next or current page (one request
// at a time), for admission to a listed castle or to the own ring's castle,
// and closes when an admission succeeds. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/social/sort_button.h"

struct CastleListEntry {
    uint32_t ringId = 0;
    std::u16string castleName;
    uint32_t level = 0;
    std::u16string ringName;
    std::u16string comment;
    uint32_t accessFlag = 0;  // low byte not 0: the castle needs access rights
};

// The pages as the handlers keep them.
struct CastleListData {
    std::vector<CastleListEntry> entries;
    int32_t pageCount = 0;
    int32_t currentPage = 0;
    uint8_t ownHolding = 0;
    std::u16string ownCastleName;
    bool pending = false;
    // The stamp of the page last taken over; 0 after a request, so that the
    // next page is always taken over.
    uint32_t stamp = 0;

    static CastleListData& Instance();
    void Reset() { *this = CastleListData(); }
    void BeginPage(int32_t page, int32_t count);
    void AddEntry(CastleListEntry entry) { entries.push_back(std::move(entry)); }
    // With no ring (own ring id 0) both are cleared.
    void SetOwnCastle(uint8_t holding, const std::u16string& name);
    // Asks for the page (clamped to 0..page count) unless a request is
    // pending; false when nothing was sent.
    bool RequestPage(int32_t page);
    // The page the next and previous buttons ask for (wrapping round).
    int32_t NextPage() const;
    int32_t PreviousPage() const;
};

class CCastleListWnd : public CCtrlDialog {
public:
    static constexpr int32_t kRows = 15;
    static constexpr int32_t kWindowId = 9000;
    static constexpr int32_t kOwnAdmissionId = 9001;
    static constexpr int32_t kNextId = 9002;
    static constexpr int32_t kPreviousId = 9003;
    static constexpr int32_t kUpdateId = 9004;
    static constexpr int32_t kFirstAdmissionId = 9005;
    static constexpr int32_t kFirstCommentTip = 9020;
    static constexpr int32_t kFirstNameTip = 9035;
    static constexpr uint32_t kTextColour = 0xFF86411F;

    static CCastleListWnd& Instance();
    void Refresh();
    // The number of rows filled by the last refresh.
    int32_t FilledRows() const { return filled_; }

    vanta::CStatic& Cell(int32_t row, int32_t column) { return cells_[static_cast<size_t>(row * 4 + column)]; }
    vanta::CButton& Admission(int32_t row) { return admissions_[static_cast<size_t>(row)]; }
    vanta::CPicBox& Key(int32_t row) { return keys_[static_cast<size_t>(row)]; }
    vanta::CButton& OwnAdmission() { return ownAdmission_; }
    vanta::CStatic& PageText() { return page_; }
    vanta::CStatic& OwnCastleName() { return ownName_; }
    // The column headers: castle name, level, ring and comment.
    CSortButton& Header(int32_t column) { return headers_[static_cast<size_t>(column)]; }

    int32_t OnCreate() override;
    void DrawAlt() override;
    void OnClose() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnCommand(int32_t id) override;

private:
    void RegisterToolTips();

    vanta::CButton ownAdmission_, next_, previous_, update_;
    std::array<CSortButton, 4> headers_;
    std::array<vanta::CButton, kRows> admissions_;
    std::array<vanta::CPicBox, kRows> keys_;
    std::array<vanta::CStatic, kRows * 4> cells_;
    vanta::CStatic ownName_, caption_, page_;
    int32_t filled_ = 0;
};

void OpenCastleListWnd();
void CloseCastleListWnd();
bool IsCastleListWndOpen();
// The own castle taken again from the ring's castle information and the open
// window refreshed (ring joins and leaves).
void RefreshCastleListWnd();
void RegisterCastleListWindow();
void ResetCastleListPlace();
