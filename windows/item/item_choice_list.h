#pragma once
// The item choice lists of three improvement features: potential force,
// re-fortify and fusion release. The server names the player's items that
// qualify; the list shows them (one row per serial, a placeholder row for a
// serial no longer owned) and OK hands the chosen serial to the feature.
// The three windows share one layout and one behaviour and differ only in
// their description. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "services/util/item_record.h"
#include "ui/framework/client_list_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

// What tells the three lists apart.
struct ItemChoiceListKind {
    const char16_t* layout;
    const char* titleKey;
    int32_t windowId;
    int32_t listId;
    int32_t barId;
    bool leaveOutFlagged;    // items with state bit 0x40 or 0x80 get no row
    uint32_t missingColour;  // the placeholder row of a serial no longer owned
};

extern const ItemChoiceListKind kPotentialForceListKind;
extern const ItemChoiceListKind kReFortifyListKind;
extern const ItemChoiceListKind kFusionReleaseListKind;

// One row of a list and the place of its serial in the session's list.
struct ItemChoiceRow {
    int32_t serialIndex = 0;
    int32_t itemId = 0;
    int32_t serial = 0;
    int32_t fusedItemId = 0;
    uint32_t colour = 0;
};

// The rows for the session's serials in order: an owned item shows itself
// (left out when the kind leaves flagged items out), a missing one a
// placeholder (item 0, serial 0) in the kind's colour.
std::vector<ItemChoiceRow> BuildItemChoiceRows(const std::vector<uint32_t>& serials, const ItemChoiceListKind& kind,
                                               const std::function<const ItemRecord*(uint32_t)>& findItem);

// A list and its scroll bar follow each other once a frame: a moved bar
// sets the list's top row, else a scrolled list moves the bar. last* hold
// what was seen the frame before.
void FollowListAndBar(vanta::CScrollBar& bar, CScListBox& list, int32_t& lastBar, int32_t& lastTop);

class CItemChoiceListWnd : public CCtrlDialog {
public:
    explicit CItemChoiceListWnd(const ItemChoiceListKind& kind) : kind_(kind) {}

    int32_t OnCreate() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnCommand(int32_t command) override;
    void OnOK() override;

    // Rebuilds the rows from the session's serials.
    void FillList();
    // Hidden (forced) while the feature's own window is open; shown again
    // when that closes.
    void HideForFeature();
    void ShowAfterFeature();
    void ScrollToTop();

    const ItemChoiceListKind& Kind() const { return kind_; }
    const std::vector<ItemChoiceRow>& Rows() const { return rows_; }
    CIconListBox& List() { return list_; }
    const vanta::CScrollBar& Bar() const { return bar_; }

protected:
    virtual const std::vector<uint32_t>& Serials() const = 0;
    // OK on the session's serial at index.
    virtual void Choose(int32_t index) = 0;
    // What closing the list tells the server.
    virtual void SendEnd() = 0;

private:
    const ItemChoiceListKind& kind_;
    CIconListBox list_;
    vanta::CScrollBar bar_;
    vanta::CButton ok_, cancel_;
    int32_t lastBar_ = 0;
    int32_t lastTop_ = 0;
    std::vector<ItemChoiceRow> rows_;
};

class CPotentialForceListWnd : public CItemChoiceListWnd {
public:
    CPotentialForceListWnd() : CItemChoiceListWnd(kPotentialForceListKind) {}
    static CPotentialForceListWnd& Instance();

protected:
    const std::vector<uint32_t>& Serials() const override;
    void Choose(int32_t index) override;
    void SendEnd() override;
};

class CReFortifyListWnd : public CItemChoiceListWnd {
public:
    CReFortifyListWnd() : CItemChoiceListWnd(kReFortifyListKind) {}
    static CReFortifyListWnd& Instance();

protected:
    const std::vector<uint32_t>& Serials() const override;
    void Choose(int32_t index) override;
    void SendEnd() override;
};

class CFusionReleaseListWnd : public CItemChoiceListWnd {
public:
    CFusionReleaseListWnd() : CItemChoiceListWnd(kFusionReleaseListKind) {}
    static CFusionReleaseListWnd& Instance();

protected:
    const std::vector<uint32_t>& Serials() const override;
    void Choose(int32_t index) override;
    void SendEnd() override;
};

// Open (or activate) and fill; parent null = the desktop.
void OpenPotentialForceListWnd(vanta::CCtrlBase* parent = nullptr);
void OpenReFortifyListWnd(vanta::CCtrlBase* parent = nullptr);
void OpenFusionReleaseListWnd(vanta::CCtrlBase* parent = nullptr);
void ClosePotentialForceListWnd();
void CloseReFortifyListWnd();
void CloseFusionReleaseListWnd();
bool IsPotentialForceListWndOpen();
bool IsReFortifyListWndOpen();
bool IsFusionReleaseListWndOpen();

// The three lists in the shell's close orders.
void RegisterItemChoiceListWindows();
