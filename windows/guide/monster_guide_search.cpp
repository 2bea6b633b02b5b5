/*
 * Runs the detail search window: the controls feed the edit criteria held by MonsterGuideState,
 * and Refresh writes those criteria back into the controls. Typed text lives only in the edits
 * until ReadLevelsAndTexts, TakeEdit or Refresh(true) stores it. A drop list goes from
 * ToggleDropList through a popup menu to OnMessage, which hands the chosen entry to OnDropChosen.
 * The run button searches through the shared state, closes this window and refreshes the guide
 * window if that is open.
 */
#include "windows/guide/monster_guide_search.h"

#include <algorithm>
#include <string>

#include "chara/own_player_info.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/world_map_tables.h"
#include "field/map_services.h"
#include "platform/window/messages.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/guide/monster_guide.h"
#include "windows/guide/monster_guide_controls.h"
#include "windows/guide/monster_guide_state.h"

using vanta::Rect;

namespace guide_search {

constexpr uint32_t kWndStyle = 0x12C00000;  // visible, caption, close icon
constexpr uint32_t kControlStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr int32_t kStaticId = 10350;
constexpr int32_t kDropPopupId = 10;
constexpr int32_t kDropEntryColour = 82;
constexpr size_t kDropTextChars = 255;
constexpr uint32_t kTagColour = 0xFFC0C0C0;
constexpr uint32_t kBrownColour = 0xFF86411F;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRowFrameColour = 0xFFAF9687;
constexpr uint32_t kSearchMoveFlags = 0x1 | 0x4 | 0x10;
constexpr const char* kSection = "MonsterGuideSearchWin";
constexpr int32_t kRaceChoices = 15;

WindowParamId Layout() { return WindowParamDoc::FindWindowId(u"UI_MONSTERGUIDESEARCH_WND"); }

Rect Part(const char16_t* part, int32_t dx = 0, int32_t dy = 0) { return guide_controls::PartRect(Layout(), part, dx, dy); }
int32_t Code(const char16_t* part, const char16_t* key) { return guide_controls::PartCode(Layout(), part, key); }

Rect Stepped(const Rect& r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

std::u16string Text(const char* key) { return LookupTextF("%s", key); }

std::u16string EditText(const vanta::CEditLine& edit) {
    const char16_t* t = edit.GetText();
    return t != nullptr ? std::u16string(t) : std::u16string();
}

using guide_controls::NumberOf;
using guide_controls::ButtonImages;

void MakeStatic(vanta::CStatic& s, vanta::CCtrlBase* owner, const Rect& r, uint32_t colour) {
    guide_controls::MakeStatic(s, owner, r, 1, colour, kStaticId);
}

MonsterGuideState& GuideState() { return MonsterGuideState::Instance(); }

// Looks up the area, then takes the first entry whose subArea equals mapName. An unknown area or
// entry gives null, so callers must test the result; the pointer refers into the vector that
// FindArea returned.
const MapListGroupEntry* NamedEntry(const MonsterGuideCriteria& c) {
    const std::vector<MapListGroupEntry>* entries = CMapListContainer::Instance().FindArea(c.area);
    if (entries == nullptr) return nullptr;
    for (const MapListGroupEntry& e : *entries) {
        if (e.subArea == c.mapName) return &e;
    }
    return nullptr;
}

}  // namespace guide_search

using namespace guide_search;

// Enter is answered here and does not reach the base edit. The control id tells TakeEdit which of
// the four edits sent it.
int32_t CMonsterGuideSearchEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key == platform::VK_RETURN && IsMonsterGuideSearchWndOpen()) {
        CMonsterGuideSearchWnd::Instance().TakeEdit(id);
        return 1;
    }
    return vanta::CEditLine::OnKeyDown(key, repeat, flags);
}

CMonsterGuideSearchWnd& CMonsterGuideSearchWnd::Instance() {
    static CMonsterGuideSearchWnd window;
    return window;
}

// Builds the controls from the layout parts, then fills them through Refresh, which needs them all
// created. detailWindowOpen is set before the guide's RefreshList, so that refresh already finds
// this window marked as open.
int32_t CMonsterGuideSearchWnd::OnCreate() {
    static constexpr const char16_t* kTagParts[6] = {u"STC_TAG_LV",   u"STC_TAG_NAME", u"STC_TAG_ITEM",
                                                     u"STC_TAG_ELEM", u"STC_TAG_RACE", u"STC_TAG_MAP"};
    for (int32_t i = 0; i < 6; ++i) {
        MakeStatic(tags[static_cast<size_t>(i)], this, Part(kTagParts[i]), kTagColour);
        tags[static_cast<size_t>(i)].SetText(LookupTextF("GAME_MONSTERGUIDEWND_SEARCH_%d", i).c_str());
    }
    MakeStatic(levelSeparator, this, Part(u"STC_SEARCH_LV"), kBrownColour);
    levelSeparator.SetText(u"\uFF5E");
    const Rect level = Part(u"EDIT_LV");
    levelLow.Create(kControlStyle, vanta::kInputDigits, level, this, kGuideSearchLevelLow);
    levelHigh.Create(kControlStyle, vanta::kInputDigits, Stepped(level, Code(u"EDIT_LV", u"addx"), 0), this, kGuideSearchLevelHigh);
    for (CMonsterGuideSearchEdit* e : {&levelLow, &levelHigh}) e->SetLimitText(3);
    nameEdit.Create(kControlStyle, vanta::kInputAny, Part(u"EDIT_NAME"), this, kGuideSearchName);
    nameEdit.SetLimitText(16);
    itemEdit.Create(kControlStyle, vanta::kInputAny, Part(u"EDIT_ITEM"), this, kGuideSearchItem);
    itemEdit.SetLimitText(18);
    for (CMonsterGuideSearchEdit* e : {&levelLow, &levelHigh, &nameEdit, &itemEdit}) e->SetFont(vanta::GetTexFont(1));
    ownLevelButton.Create(kControlStyle, Part(u"BTN_MYLV", 2, 2), this, kGuideSearchOwnLevel);
    ButtonImages(ownLevelButton, 2863, 2864, 2865, 2866);
    static constexpr int32_t kElementImages[7] = {2885, 2867, 2870, 2876, 2873, 2882, 2879};
    const Rect element = Part(u"BTN_ELEM", 4, 4);
    const int32_t elementStep = Code(u"BTN_ELEM", u"addx");
    for (int32_t i = 0; i < 7; ++i) {
        vanta::CButton& b = elementButtons[static_cast<size_t>(i)];
        // The seven ids run from 10360 to 10366, and i is also the element's bit in the criteria.
        // The next id, 10367, belongs to the load button, so the row cannot grow without
        // renumbering.
        b.Create(kControlStyle, Stepped(element, i * elementStep, 0), this, kGuideSearchElementFirst + i);
        // A toggle button keeps its pressed state, which OnCommand reads back to build the element
        // mask.
        b.buttonType = vanta::kButtonToggle;
        ButtonImages(b, kElementImages[i], kElementImages[i] + 1, kElementImages[i] + 2);
    }
    MakeStatic(raceStatic, this, Part(u"STC_RACE"), kWhite);
    raceDrop.Create(kControlStyle, Part(u"BTN_RACE_DROP", 4, 4), this, kGuideSearchRaceDrop);
    ButtonImages(raceDrop, 117, 119, 118, 120, 117);
    const Rect row = Part(u"STC_MAP"), drop = Part(u"BTN_MAP_DROP", 4, 4);
    const int32_t rowStep = Code(u"STC_MAP", u"addy");
    for (int32_t i = 0; i < 3; ++i) {
        MakeStatic(placeRows[static_cast<size_t>(i)], this, Stepped(row, 0, i * rowStep), kWhite);
        vanta::CButton& b = placeDrops[static_cast<size_t>(i)];
        // Ids 10357 to 10359 follow the race button's 10356, so OnCommand gets the list type by
        // subtraction.
        b.Create(kControlStyle, Stepped(drop, 0, i * rowStep), this, kGuideSearchRaceDrop + 1 + i);
        ButtonImages(b, 117, 119, 118, 120, 117);
    }
    const Rect kind = Part(u"BTN_KIND", 4, 4);
    const int32_t kindStep = Code(u"BTN_KIND", u"addx");
    loadButton.Create(kControlStyle, kind, this, kGuideDetailLoad);
    ButtonImages(loadButton, 2917, 2918, 2919, 2920, 2921);
    hereButton.Create(kControlStyle, Stepped(kind, kindStep, 0), this, kGuideDetailHere);
    ButtonImages(hereButton, 2888, 2889, 2890, 2891, 2892);
    const Rect search = Part(u"BTN_SEARCH", 4, 4);
    const int32_t searchStep = Code(u"BTN_SEARCH", u"addx");
    searchButton.Create(kControlStyle, search, this, kGuideDetailRun);
    ButtonImages(searchButton, 2893, 2894, 2895, 2896, 2897);
    resetButton.Create(kControlStyle, Stepped(search, searchStep, 0), this, kGuideDetailReset);
    ButtonImages(resetButton, 2898, 2899, 2900, 2901, 2902);
    saveButton.Create(kControlStyle, Part(u"BTN_SAVE", 4, 4), this, kGuideDetailSave);
    ButtonImages(saveButton, 2922, 2923, 2924, 2925, 2926);

    raceStatic.SetText(LookupTextF("GAME_MONSTERGUIDEWND_RACE%d", GuideState().GetAppliedCriteria().race).c_str());
    nameEdit.SetText(GuideState().GetEditCriteria().name.c_str());
    itemEdit.SetText(GuideState().GetEditCriteria().item.c_str());
    dropType_ = kGuideDropNone;
    dropOpen_ = false;
    dropTexts_.clear();
    // The window object is reused, so a value left by the last CloseMonsterGuideSearchWnd would
    // make OnClose skip the guide's refresh.
    closedByOwner = false;
    Refresh(false);
    tags[0].SetFocus();
    GuideState().detailWindowOpen = true;
    if (IsMonsterGuideWndOpen()) CMonsterGuideWnd::Instance().RefreshList(false);
    return CCtrlDialog::OnCreate();
}

// The row must be 0 to 2, as the index is not checked. Refresh decides whether rows 1 and 2 are
// enabled.
bool CMonsterGuideSearchWnd::PlaceDropEnabled(int32_t row) const {
    const vanta::CButton& b = placeDrops[static_cast<size_t>(row)];
    return b.IsCreated() && b.IsEnabled();
}

// Writes the edit criteria into the controls, over whatever was typed. With readEdits the name and
// item are stored first, but typed levels are lost unless ReadLevelsAndTexts or TakeEdit has taken
// them.
void CMonsterGuideSearchWnd::Refresh(bool readEdits) {
    if (!IsCreated()) return;
    MonsterGuideCriteria c = GuideState().GetEditCriteria();
    if (readEdits) {
        c.name = EditText(nameEdit);
        c.item = EditText(itemEdit);
        GuideState().SetEditCriteria(c);
    }
    levelLow.SetText(guide_controls::NumberText(c.levelLow).c_str());
    levelHigh.SetText(guide_controls::NumberText(c.levelHigh).c_str());
    nameEdit.SetText(c.name.c_str());
    itemEdit.SetText(c.item.c_str());
    for (int32_t i = 0; i < 7; ++i) {
        vanta::CButton& b = elementButtons[static_cast<size_t>(i)];
        // Bit i belongs to button i: a mask of 5 presses buttons 0 and 2.
        b.state = (c.elements >> i & 1) ? 1 : 0;
        b.SetImageState(b.state);
    }
    // A search needs at least one element and conditions that differ from the applied ones, so
    // repeating the applied search is not offered.
    searchButton.EnableWindow(c.elements != 0 && GuideState().IsCriteriaChanged(true) ? 1 : 0);
    raceStatic.SetText(LookupTextF("GAME_MONSTERGUIDEWND_RACE%d", std::clamp(c.race, 0, kRaceChoices - 1)).c_str());
    hereButton.EnableWindow(CMapListContainer::Instance().FindRow(GetCurrentMapId()) != nullptr ? 1 : 0);
    const std::u16string allMaps = Text("GAME_MONSTERGUIDEWND_MAP_ALLMAP");
    // The place narrows in three steps, and a list can open only when the step above it is set:
    // without an area rows 1 and 2 are closed, an area opens row 1, and a map entry opens row 2
    // too.
    if (c.area.empty()) {
        placeTexts_ = {Text("GAME_MONSTERGUIDEWND_MAP_ALLAREA"), allMaps, allMaps};
        placeDrops[1].EnableWindow(0);
        placeDrops[2].EnableWindow(0);
    } else if (c.mapName.empty()) {
        placeTexts_ = {c.area, allMaps, allMaps};
        placeDrops[1].EnableWindow(1);
        placeDrops[2].EnableWindow(0);
    } else {
        // An id of 0 or less shows as all maps of the entry; OnDropChosen stores -1 for that.
        placeTexts_ = {c.area, c.mapName, c.mapId > 0 ? GetMapNameById(c.mapId) : allMaps};
        placeDrops[1].EnableWindow(1);
        placeDrops[2].EnableWindow(1);
    }
    for (int32_t i = 0; i < 3; ++i) placeRows[static_cast<size_t>(i)].SetText(placeTexts_[static_cast<size_t>(i)].c_str());
    levelSeparator.SetFocus();
    if (readEdits) searchButton.SetFocus();
}

// Clears the state before closing the menus, so a command arriving during the closing would find
// dropOpen_ false and not count as a choice. The type is gone afterwards, so a caller that needs
// it copies it first.
void CMonsterGuideSearchWnd::CloseDropList() {
    dropOpen_ = false;
    dropType_ = kGuideDropNone;
    dropTexts_.clear();
    ClosePopupMenus();
    if (tags[0].IsCreated()) tags[0].SetFocus();
}

// While a list is open, a call with any type only closes it; the next call opens one. The texts
// are gathered by type and shown in a popup menu below the matching row.
void CMonsterGuideSearchWnd::ToggleDropList(int32_t type) {
    if (dropOpen_) {
        CloseDropList();
        return;
    }
    const MonsterGuideCriteria c = GuideState().GetEditCriteria();
    std::vector<std::u16string> texts;
    if (type == 0) {
        for (int32_t i = 0; i < kRaceChoices; ++i) texts.push_back(LookupTextF("GAME_MONSTERGUIDEWND_RACE%d", i));
    } else if (type == 1) {
        // Each place list starts with an entry for all, so entry n stands for element n - 1 of the
        // container. The race list has no such shift: its entry number is the race choice itself.
        texts.push_back(Text("GAME_MONSTERGUIDEWND_MAP_ALLAREA"));
        for (const std::u16string& area : CMapListContainer::Instance().Areas()) texts.push_back(area);
    } else if (type == 2) {
        texts.push_back(Text("GAME_MONSTERGUIDEWND_MAP_ALLMAP"));
        if (const auto* entries = CMapListContainer::Instance().FindArea(c.area)) {
            for (const MapListGroupEntry& e : *entries) texts.push_back(e.subArea);
        }
    } else if (type == 3) {
        texts.push_back(Text("GAME_MONSTERGUIDEWND_MAP_ALLMAP"));
        if (const MapListGroupEntry* e = NamedEntry(c)) {
            for (int32_t id : e->mapIds) texts.push_back(GetMapNameById(id));
        }
    } else {
        return;
    }
    for (std::u16string& t : texts) t.resize(std::min(t.size(), kDropTextChars));
    dropTexts_ = std::move(texts);
    // The items point into dropTexts_, so the texts are moved there before c_str() is taken. Being
    // static, the vector still exists after this call returns.
    static std::vector<PopupMenuItem> items;
    // One default item stays after the last text, as the menu call gets a bare pointer and no
    // count.
    items.assign(dropTexts_.size() + 1, PopupMenuItem{});
    for (size_t i = 0; i < dropTexts_.size(); ++i) {
        items[i].text = dropTexts_[i].c_str();
        items[i].colourIndex = kDropEntryColour;
        // Commands start at 1, so entry 0 is sent as 1. OnMessage takes the 1 off again and treats
        // values outside 1 to the text count as a cancel.
        items[i].command = static_cast<int32_t>(i) + 1;
    }
    const vanta::CStatic& anchor = type == 0 ? raceStatic : placeRows[static_cast<size_t>(type - 1)];
    vanta::CButton& target = type == 0 ? raceDrop : placeDrops[static_cast<size_t>(type - 1)];
    const Rect r = anchor.GetAbsRect();
    dropType_ = type;
    dropOpen_ = true;
    ShowPopupMenuWithTarget(r.left + 10, r.bottom + 15, items.data(), this, &target, kDropPopupId, 2);
}

// Applies the entry to a copy of the edit criteria, then stores it. A choice at one place step
// clears the steps below it, since a map entry or map id of the old area need not exist in the new
// one.
void CMonsterGuideSearchWnd::OnDropChosen(int32_t type, int32_t c) {
    MonsterGuideCriteria copy = GuideState().GetEditCriteria();
    if (type == 0) {
        copy.race = std::clamp(c, 0, kRaceChoices - 1);
    } else if (type == 1) {
        copy.mapName.clear();
        copy.mapId = -1;
        const auto& areas = CMapListContainer::Instance().Areas();
        // Entry 3 takes areas[2]; entry 0, or one past the end, gives an empty area, which means
        // all areas.
        copy.area = c >= 1 && static_cast<size_t>(c - 1) < areas.size() ? areas[static_cast<size_t>(c - 1)] : u"";
    } else if (type == 2) {
        copy.mapId = -1;
        copy.mapName.clear();
        const auto* entries = CMapListContainer::Instance().FindArea(copy.area);
        if (c >= 1 && entries != nullptr && static_cast<size_t>(c - 1) < entries->size()) {
            copy.mapName = (*entries)[static_cast<size_t>(c - 1)].subArea;
        }
    } else if (type == 3) {
        // Entry 0 lifts the limit to one map. An entry past the end leaves the map id as it was.
        if (c == 0) {
            copy.mapId = -1;
        } else if (const MapListGroupEntry* e = NamedEntry(copy); e != nullptr && static_cast<size_t>(c - 1) < e->mapIds.size()) {
            copy.mapId = e->mapIds[static_cast<size_t>(c - 1)];
        }
    }
    GuideState().SetEditCriteria(copy);
    Refresh(false);
}

int32_t CMonsterGuideSearchWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kDropPopupId && dropOpen_) {
        const auto value = static_cast<int32_t>(wParam);
        // Type and count are copied because CloseDropList resets both.
        const int32_t type = dropType_;
        const auto count = static_cast<int32_t>(dropTexts_.size());
        CloseDropList();
        if (value >= 1 && value <= count) {
            OnDropChosen(type, value - 1);
        } else {
            dropCancel_.Mark();  // a press elsewhere cancelled it
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// A left press on the race or on an enabled place row opens its list, as the button for that row
// does.
int32_t CMonsterGuideSearchWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN) {
        const Rect abs = GetAbsRect();
        const vanta::Point at{abs.left + x, abs.top + y};
        const auto inside = [&at](const vanta::CStatic& s) {
            Rect r = s.GetAbsRect();
            // Draw shifts the outlines by the same 4 pixels, so the press area follows the visible
            // box.
            r.Offset(4, 4);
            return s.IsVisible() && r.Contains(at);
        };
        int32_t type = kGuideDropNone;
        if (inside(raceStatic)) type = 0;
        for (int32_t i = 0; i < 3 && type == kGuideDropNone; ++i) {
            if (PlaceDropEnabled(i) && inside(placeRows[static_cast<size_t>(i)])) type = i + 1;
        }
        // A press that cancelled the open list on its way here only closed it.
        const bool cancelled = dropCancel_.Take();
        // Without the check for cancelled, the press that closed an open list would open one again
        // at once.
        if (type != kGuideDropNone) {
            if (!cancelled) ToggleDropList(type);
            return 1;
        }
        // A press beside the rows forgets the list and moves the focus to a static.
        dropOpen_ = false;
        dropType_ = kGuideDropNone;
        dropTexts_.clear();
        tags[0].SetFocus();
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CMonsterGuideSearchWnd::Update() {
    dropCancel_.NewFrame();
    return CCtrlDialog::Update();
}

// Stores the typed values in the edit criteria before a Refresh can overwrite them. Levels are
// raised to at least 0; low may stay above high, because the search orders the two itself.
void CMonsterGuideSearchWnd::ReadLevelsAndTexts(bool levels) {
    MonsterGuideCriteria c = GuideState().GetEditCriteria();
    if (levels) {
        c.levelLow = std::max(NumberOf(levelLow.GetText()), 0);
        c.levelHigh = std::max(NumberOf(levelHigh.GetText()), 0);
    }
    c.name = EditText(nameEdit);
    c.item = EditText(itemEdit);
    GuideState().SetEditCriteria(c);
}

int32_t CMonsterGuideSearchWnd::OnCommand(int32_t id) {
    MonsterGuideCriteria copy = GuideState().GetEditCriteria();
    if (id >= kGuideSearchElementFirst && id < kGuideSearchElementFirst + 7) {
        ReadLevelsAndTexts(true);
        // Taken again, since the copy from the top is older than the texts just stored.
        copy = GuideState().GetEditCriteria();
        // The mask is built from all seven buttons, not just the one pressed: buttons 0 and 6 down
        // give 1 + 64 = 65. None down gives 0, and Refresh then disables the search button.
        uint8_t mask = 0;
        for (int32_t i = 0; i < 7; ++i) {
            if (elementButtons[static_cast<size_t>(i)].state != 0) mask |= static_cast<uint8_t>(1u << i);
        }
        copy.elements = mask;
        GuideState().SetEditCriteria(copy);
        Refresh(false);
        return 1;
    }
    if (id >= kGuideSearchRaceDrop && id <= kGuideSearchRaceDrop + 3) {
        ReadLevelsAndTexts(true);
        ToggleDropList(id - kGuideSearchRaceDrop);
        return 1;
    }
    switch (id) {
        case kGuideSearchOwnLevel: {
            // Own level 3 gives the range 0 to 8, level 60 gives 55 to 65. Typed levels are
            // replaced, while the typed name and item are kept.
            const int32_t own = GetOwnPlayerInfo().base.level;
            copy.levelLow = std::max(own - 5, 0);
            copy.levelHigh = own + 5;
            copy.name = EditText(nameEdit);
            copy.item = EditText(itemEdit);
            GuideState().SetEditCriteria(copy);
            Refresh(false);
            return 1;
        }
        case kGuideDetailLoad:
            // Loading replaces the edit criteria only; no search is run here, so the applied ones
            // stay.
            GuideState().SetEditCriteria(GuideState().GetSavedCriteria());
            if (IsMonsterGuideWndOpen()) CMonsterGuideWnd::Instance().RefreshList(false);
            Refresh(false);
            return 1;
        case kGuideDetailHere:
            // Area, entry and map id come from one row, so the three place steps agree. A map
            // without a row changes no criteria.
            if (const MapListRecord* here = CMapListContainer::Instance().FindRow(GetCurrentMapId())) {
                copy.mapId = here->mapId;
                copy.area = here->area;
                copy.mapName = here->subArea;
                GuideState().SetEditCriteria(copy);
            }
            Refresh(false);
            return 1;
        case kGuideDetailRun:
            if (IsMonsterGuideWndOpen() && CMonsterGuideWnd::Instance().NotesEditing()) {
                ShowMsgBox(u"", Text("GAME_MONSTERGUIDEWND_EDITING_ERR2").c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 0);
                return 1;
            }
            // The search reads the edits, so it runs before the window closes. The close function
            // makes OnClose skip its own RefreshList, and the guide is refreshed below instead.
            RunSearch();
            CloseMonsterGuideSearchWnd();
            if (IsMonsterGuideWndOpen()) {
                CMonsterGuideWnd::Instance().RefreshList(false);
                CMonsterGuideWnd::Instance().SelectFirst();
            }
            return 1;
        case kGuideDetailReset:
            // Only the edit criteria return to the defaults; the applied and saved sets are kept.
            GuideState().SetEditCriteria(MonsterGuideCriteria{});
            Refresh(false);
            return 1;
        case kGuideDetailSave:
            GuideState().SetSavedCriteria(copy);
            Refresh(false);
            return 1;
        default: return CCtrlDialog::OnCommand(id);
    }
}

// For a level, only the bound named by id is stored. A name or an item goes through Refresh(true),
// which takes both texts at once and moves the focus to the search button.
void CMonsterGuideSearchWnd::TakeEdit(int32_t id) {
    MonsterGuideCriteria c = GuideState().GetEditCriteria();
    if (id == kGuideSearchLevelLow || id == kGuideSearchLevelHigh) {
        const int32_t bound = std::max(NumberOf((id == kGuideSearchLevelLow ? levelLow : levelHigh).GetText()), 0);
        (id == kGuideSearchLevelLow ? c.levelLow : c.levelHigh) = bound;
        GuideState().SetEditCriteria(c);
        Refresh(false);
        return;
    }
    if (id == kGuideSearchName || id == kGuideSearchItem) Refresh(true);
}

// Puts the guide's list back to row and page 0 before the results change, so its position does not
// refer to the old results. The first entry is selected even if the search found nothing, because
// Search then falls back to the applied criteria.
void CMonsterGuideSearchWnd::RunSearch() {
    ReadLevelsAndTexts(true);
    if (IsMonsterGuideWndOpen()) {
        CMonsterGuideWnd& guide = CMonsterGuideWnd::Instance();
        guide.list.SetCurSel(0);
        guide.SetPage(0);
    }
    GuideState().Search();
    if (IsMonsterGuideWndOpen()) CMonsterGuideWnd::Instance().SelectFirst();
}

void CMonsterGuideSearchWnd::Draw() {
    CCtrlDialog::Draw();
    vanta::FrameImageSet* frames = vanta::GetFrameImageSet(2);
    const auto frame = [this, frames](const Rect& r) {
        if (frames != nullptr) vanta::DrawClientFrameImages(this, r, *frames, kWhite, 2);
    };
    // One frame spans both level edits, from the left of the low one to the right of the high one.
    frame(Rect{levelLow.GetAlignedRect().left, levelLow.GetAlignedRect().top, levelHigh.GetAlignedRect().right,
               levelHigh.GetAlignedRect().bottom});
    frame(nameEdit.GetAlignedRect());
    frame(itemEdit.GetAlignedRect());
    // Four fills, each one pixel thick, make a hollow box 2 pixels outside the shifted control.
    // Edges at 100 and 180 become 104 and 184 by the shift, then 102 and 186.
    const auto outline = [](Rect r, uint32_t colour) {
        r.Offset(4, 4);
        r = Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
        vanta::FillRect(Rect{r.left, r.top, r.right, r.top + 1}, 1.0f, colour);
        vanta::FillRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, 1.0f, colour);
        vanta::FillRect(Rect{r.left, r.top, r.left + 1, r.bottom}, 1.0f, colour);
        vanta::FillRect(Rect{r.right - 1, r.top, r.right, r.bottom}, 1.0f, colour);
    };
    outline(raceStatic.GetAbsRect(), kRowFrameColour);
    for (int32_t i = 0; i < 3; ++i) {
        outline(placeRows[static_cast<size_t>(i)].GetAbsRect(), PlaceDropEnabled(i) ? kRowFrameColour : kTagColour);
    }
}

// Saves the position before the base class closes the window. detailWindowOpen is cleared before
// the guide's RefreshList, so that refresh finds this window marked as closed.
void CMonsterGuideSearchWnd::OnClose() {
    if (dropOpen_) CloseDropList();
    Rect r;
    GetRect(&r);
    px = r.left;
    py = r.top;
    WriteSettingInt(kSection, "px", px);
    WriteSettingInt(kSection, "py", py);
    GuideState().detailWindowOpen = false;
    if (!closedByOwner && IsMonsterGuideWndOpen()) CMonsterGuideWnd::Instance().RefreshList(false);
    CCtrlDialog::OnClose();
}

void OpenMonsterGuideSearchWnd() {
    CMonsterGuideSearchWnd& window = CMonsterGuideSearchWnd::Instance();
    if (window.IsCreated()) {
        Rect r;
        window.GetRect(&r);
        window.px = r.left;
        window.py = r.top;
        WriteSettingInt(kSection, "px", window.px);
        WriteSettingInt(kSection, "py", window.py);
        window.Activate();
        return;
    }
    const LayoutBox base = GetLayoutBox(Layout(), u"BASE");
    // A px of -1 means no position yet: the window is created at 0 and centred below. Only px
    // decides about centring; a negative py is just raised to 0.
    const int32_t x = std::max(window.px, 0), y = std::max(window.py, 0);
    if (!window.Create(Text("GAME_MONSTERGUIDESEARCHWND_TITTLE").c_str(), kWndStyle, Rect{x, y, x + base.cx, y + base.cy},
                       vanta::CCtrlBase::GetDesktop(), kGuideSearchWndCommand)) {
        return;
    }
    if (window.px < 0) window.CenterWindow();
    window.Activate();
}

void CloseMonsterGuideSearchWnd() {
    CMonsterGuideSearchWnd& window = CMonsterGuideSearchWnd::Instance();
    if (!window.IsCreated()) return;
    // Set before Destroy, as OnClose reads it to leave the guide's refresh to the caller.
    window.closedByOwner = true;
    window.Destroy();
}

bool IsMonsterGuideSearchWndOpen() { return CMonsterGuideSearchWnd::Instance().IsCreated(); }

// An open window is centred at once; for a closed one, -1 makes the next opening centre it.
void ResetMonsterGuideSearchWndPos() {
    CMonsterGuideSearchWnd& window = CMonsterGuideSearchWnd::Instance();
    if (window.IsCreated()) {
        window.CenterWindow();
    } else {
        window.px = -1;
        window.py = -1;
    }
}
