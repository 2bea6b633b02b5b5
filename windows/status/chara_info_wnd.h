#pragma once
// The character information plates: up to twenty small floating windows,
// each with a character's name, its HP gauge (three gauges for party
// members and the own partner) and the pictures of its states in one row
// that pages when it does not fit; and the boss gauge, one large ten-segment
// HP gauge of a boss monster or combat NPC. Opened from the field (middle
// button, the right-click menu), for the party members and by the war
// windows; refreshed by the status handlers and the member lists. Main thread.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "chara/partner_tables.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/status/chara_info_model.h"
#include "windows/status/state_list_box.h"

struct MemberEntry;
class CCharacter;

constexpr int32_t kCharaInfoWndId = 650;
constexpr int32_t kCharaInfoWndExId = 16;

class CCharaInfoWnd : public CCtrlDialog {
public:
    ~CCharaInfoWnd() override;

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    void DrawAlt() override { Draw(); }
    int32_t Update() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    // A left press on the plate acts on its character when the current
    // targeting action takes it (a skill or an item on a party member).
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;

    void SetChara(int32_t objectId, const MemberEntry* member);
    void SetTableChara(int32_t objectId, int32_t kind);
    void UpdateContent(const MemberEntry* member);
    void RefreshIcons();
    void ShowIcons();
    void NextIconPage();
    void RestartIconPages();

    CharaInfoKind Kind() const { return viewKind; }
    int32_t ObjectId() const { return objectId; }
    int32_t CharaId() const { return charaId; }
    int32_t Gauge(int32_t row) const { return gauge[static_cast<size_t>(row)]; }
    const vanta::CStatic& NameText() const { return nameText; }
    const CStateListBox& StateIcon(int32_t i) const { return stateIcons[static_cast<size_t>(i)]; }
    const CStateListBox& StateList() const { return stateList; }
    int32_t IconPage() const { return iconPage; }
    int32_t IconsPerRow() const { return iconsPerRow; }
    bool SameMap() const { return sameMap; }
    bool HasLeaderMark() const { return leaderMark.imageId != -1; }
    // A monster whose guide entry is not collected yet.
    bool ShowsNotCollectedMark() const;
    // The partner's heal-time row (own plate with a partner out).
    bool HealTimeShown() const { return healTimeShown; }
    const vanta::CStatic& HealTimeValue() const { return healTimeValue; }
    int32_t PlateHeight() const { return plateHeight; }
    // The heal time shown again from the kept partner copy (every draw).
    void UpdatePartnerHealTime();

    int32_t trackedDataId = -1;
    int8_t trackedKind = -1;
    int8_t trackedHpPercent = -1;

private:
    void SetStatesOfRow(const StateWords& words);
    void ApplyMemberLook(const MemberEntry& member);
    void DrawGauges(int32_t x, int32_t y);
    // Turns the heal-time row on (the partner copied, the plate 66 high) or
    // off (48 high).
    void SetHealTimeRow(bool on);

    CStateListBox stateList;
    std::array<CStateListBox, kCharaInfoIcons> stateIcons;
    int32_t iconPage = 0;
    bool pageReset = false;
    int32_t plateHeight = kCharaInfoWndHeight;
    int32_t iconsPerRow = 1;
    vanta::CStatic nameText;
    vanta::CPicBox leaderMark;
    CharaInfoKind viewKind = CharaInfoKind::kOther;
    bool sameMap = true;
    int32_t objectId = -1;
    int32_t charaId = -1;
    int32_t hpClass = -1;
    std::array<int32_t, 3> gauge{};
    std::array<ImageRecord, 3> fillImages{};
    std::array<ImageRecord, 3> wellImages{};
    std::array<ImageRecord, 4> classImages{};
    ImageRecord frameImage{};
    ImageRecord notCollectedImage{};
    uint32_t lastPageTick = 0;
    bool healTimeShown = false;
    vanta::CStatic healTimeLabel, healTimeValue;
    int32_t lastHealKey = -1;
    PartnerInfo partner;
};

// The boss gauge ("CharaInfoEx1", layout "UI_CHARAINFO_WND_EX").
class CCharaInfoWndEx : public CCtrlDialog {
public:
    static CCharaInfoWndEx& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t HitTest(int32_t screenX, int32_t screenY) override;

    // Segments lit for the tracked character now.
    int32_t LitSegments() const;

    int32_t kind = 0;  // 0 combat NPC, else monster
    int32_t objectId = 0;
    int32_t exX = -1;
    int32_t exY = -1;

private:
    vanta::Rect backgroundRect{};
    std::array<vanta::Rect, 10> segmentRects{};
    ImageRecord background{};
    std::array<ImageRecord, 10> segments{};
};

// The twenty plates, the party members' kept places and the ids the war
// windows may not open again.
struct CharaInfoWndSet {
    struct SavedPartyPos {
        int32_t charaId = -1;
        int32_t x = 0, y = 0, width = 0;
    };
    std::array<CCharaInfoWnd, kCharaInfoSlots> windows;
    std::array<SavedPartyPos, 10> savedPartyInfoPos{};
    std::map<int32_t, bool> blocked;
};
CharaInfoWndSet& GetCharaInfoWndSet();

bool OpenCharaInfoWnd(int32_t objectId, const MemberEntry* member);
bool OpenCharaInfoWndForPlayer(int32_t objectId);
void OpenPartyMemberInfoWnds();
bool OpenTrackedCharaInfoWnd(int32_t objectId, int32_t dataId, int8_t kind, int8_t hpPercent);
void RefreshCharaInfoWndFor(int32_t objectId, const MemberEntry* member);
void UpdateCharaInfoWndsFor(const MemberEntry& member);
void UpdateCharaInfoWndsForChara(const CCharacter* chara);
// The plates of the character with that object id (status handlers).
void UpdateCharaInfoWndsForObject(int32_t objectId);
void RefreshAllCharaInfoWnds();
void CloseCharaInfoWndsFor(int32_t objectId, const MemberEntry* member, bool force);
void CloseCharaInfoWndsForMember(int32_t objectId, int32_t charaId);
void CloseOwnPlayerInfoWnd();
void CloseNonPartyCharaInfoWnds();
void CloseCharaInfoWindows();
void SavePartyInfoWndPositions();
bool IsCharaInfoWnd(const vanta::CCtrlBase* control);
// The open plate showing the object id, null when none.
CCharaInfoWnd* FindCharaInfoWnd(int32_t objectId);
int32_t CountOpenCharaInfoWnds();
void OpenCharaInfoWndEx(int32_t kind, int32_t objectId);
void CloseCharaInfoWndEx();
void ResetCharaInfoWndExPos();

// Registers the routines by name, the close entries and the hooks of the
// field, the member lists and the characters.
void RegisterCharaInfoWnds();
