/*
 * Adds row stepping, tooltips and pictures to the toolkit's list box. In the icon list, AddEntry
 * makes an entry and BuildPicture adds its row text and loads its icon through the skill or item
 * builder. Drawing and right clicks then find the entry by row index, so the base list's rows and
 * entries_ must keep the same length and order. For that, rows have to come in through AddEntry
 * and be cleared through ResetContent.
 */
#include "ui/framework/client_list_box.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "services/util/item_record.h"
#include "data/item_container.h"
#include "effect/skill_records.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/text_color_table.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "ui/framework/skill_info_opener.h"

void CScListBox::SelectNext() {
    if (selected < 0) {
        SetCurSel(0);
        return;
    }
    if ((style & vanta::kListSingleRow) != 0) {
        ScrollDown();
        return;
    }
    const int32_t next = selected + 1;
    if (next >= GetCount()) return;
    // Scrolls just enough to show the next row, but not past the last full page. With 10 rows, 5
    // visible, top 0 and row 4 selected, next is 5 and top becomes min(1, 5) = 1.
    if (next - top >= visibleRows) top = std::min(top + 1, std::max(GetCount() - visibleRows, 0));
    SetCurSel(next);
}

void CScListBox::SetTopIndex(int32_t row) {
    // A row too near the end is ignored, not clamped: with 10 rows and 4 visible, 6 is the last
    // one accepted. A list shorter than a page refuses even row 0 and keeps its top.
    if (row >= 0 && GetCount() - row >= visibleRows) top = row;
}

int32_t CToolListBox::GetToolTip(int32_t toolId, void* request, int32_t extra) {
    if (parentToolTip != 0) return parent != nullptr ? parent->GetToolTip(toolId, request, extra) : 0;
    // Tool ids stand for positions in the visible area, so adding top gives the row now shown
    // there and scrolling needs no new registration. With id 100 and top 7, tool 102 means row 9.
    const int32_t row = toolId - id + top;
    if (row < 0 || row >= GetCount() || request == nullptr) return 0;
    static_cast<vanta::ToolTipRequest*>(request)->text = GetItemText(row);
    return 1;
}

void CToolListBox::RegisterToolTips(vanta::CToolTip* tip) {
    if (tip == nullptr) return;
    const int32_t h = GetItemHeight();
    for (int32_t i = 0; i < visibleRows; ++i) {
        const vanta::Rect row{0, i * h, Width(), (i + 1) * h};
        tip->AddTool(this, nullptr, &row, id + i);
    }
}

// ---- CIconListBox ----

namespace {

constexpr int32_t kDimmedTextColourIndex = 20;
constexpr uint32_t kDimmedCover = 0x80000000;
constexpr uint32_t kFlagMarked = 0x40;
constexpr uint32_t kFlagGradeTrade = 0x100;
constexpr uint32_t kFlagTrade = 0x200;
constexpr int32_t kMarkAttached = 10000001;
constexpr int32_t kMarkGrade = 10000004;
constexpr int32_t kMarkOwnedTrade = 10000006;
constexpr int32_t kMarkRare = 10000007;
constexpr int32_t kMarkTrade = 10000008;

// Widens char by char, which is right only for plain ASCII such as the fallback names built here.
std::u16string AsciiText(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string MarkName(int32_t picture, const char* suffix) { return std::to_string(picture) + suffix; }

}  // namespace

CIconListBox::CIconListBox() : dimmedTextColour(GetTextColor(kDimmedTextColourIndex)) {}

CIconListBox::~CIconListBox() { entries_.clear(); }

bool CIconListBox::AddEntry(int32_t kind, int32_t id, uint32_t textColour, int32_t serial, int32_t overlayItemId,
                            int32_t extraMark) {
    std::unique_ptr<IconListEntry> entry;
    try {
        entry = std::make_unique<IconListEntry>();
    } catch (const std::bad_alloc&) {
        return false;
    }
    entry->owner = this;
    entry->kind = kind;
    entry->id = id;
    entry->textColour = textColour;
    entry->serial = serial;
    entry->overlayItemId = overlayItemId;
    entry->extraMark = extraMark;
    const int32_t rowsBefore = GetCount();
    // An entry is kept only with its own row, so rows and entries stay in step.
    if (!BuildPicture(*entry) || GetCount() != rowsBefore + 1) return false;
    entries_.push_back(std::move(entry));
    return true;
}

IconListEntry* CIconListBox::GetEntry(int32_t row) const {
    if (row < 0 || row >= EntryCount()) return nullptr;
    return entries_[static_cast<size_t>(row)].get();
}

void CIconListBox::SetEntryDimmed(int32_t row, int32_t flag) {
    if (IconListEntry* entry = GetEntry(row)) entry->dimmed = flag;
}

bool CIconListBox::SetFrameImage(int32_t spriteId) {
    vanta::ImageRecord record;
    // The lookup fills a local record, so a failed one leaves the former frame and its id in
    // place.
    if (!vanta::LookupUiSpriteImage(spriteId, &record)) return false;
    frameSpriteId = spriteId;
    frameImage = record;
    return true;
}

bool CIconListBox::AddRowText(IconListEntry& entry, const char16_t* text, bool& result) {
    // Once the text has been added the flag is clear, so building the same entry again replaces
    // its picture without adding a second row.
    if (entry.textFlag == 0) return result;
    result = AddString(text, entry.textColour);
    entry.textFlag = 0;
    return result;
}

bool CIconListBox::BuildSkillPicture(IconListEntry& entry, bool& result) {
    const SkillEffectRecord* record = FindSkillEffectRecord(static_cast<int16_t>(entry.id), 1);
    if (record == nullptr) {
        AddRowText(entry, AsciiText("UnknownSkill" + std::to_string(entry.id)).c_str(), result);
        return false;
    }
    AddRowText(entry, record->name.c_str(), result);
    if (!entry.picture->SetSkillIcon(SkillPictureNumber(*record, record->skillId))) return false;
    result = true;
    return true;
}

bool CIconListBox::BuildItemPicture(IconListEntry& entry, bool& result) {
    CIconImage& picture = *entry.picture;
    // Cleared before the overlay bits are added below; each mark needs both its layer file and its
    // bit.
    picture.drawFlags = 0;
    const ItemMasterRecord* master = CItemContainer::Instance().Find(entry.id);
    // An unknown item still gets a row: its text names the id, and returning false makes
    // BuildPicture use the default picture.
    if (master == nullptr || master->id != entry.id) {
        AddRowText(entry, AsciiText("UnknownItem " + std::to_string(entry.id)).c_str(), result);
        return false;
    }
    AddRowText(entry, master->name.c_str(), result);
    if (!picture.SetItemPicture(master->pictureNo)) return false;
    result = true;
    if (entry.overlayItemId != 0) {
        const ItemMasterRecord* overlay = CItemContainer::Instance().Find(entry.overlayItemId);
        // An overlay item without a record also gets the attached mark; only a record with the
        // trade flag changes it.
        const int32_t mark = overlay && (overlay->itemFlags & kFlagTrade) ? kMarkTrade : kMarkAttached;
        picture.SetLayer1File(MarkName(mark, "p.tga").c_str(), kIconItemArchive);
        picture.drawFlags |= kIconOverlay1;
    }
    const ItemRecord* owned = CItemManager::Instance().FindItem(entry.serial);
    if (owned != nullptr && (owned->ItemFlags & kFlagTrade)) {
        picture.SetLayer5File(MarkName(kMarkOwnedTrade, "p.tga").c_str(), kIconItemArchive);
        picture.drawFlags |= kIconOverlay5;
    }
    if (entry.extraMark != 0) {
        int32_t mark = 0;
        // A shop mark on the master record takes precedence over the marked flag. If neither is
        // present, mark stays 0 and layer 2 is left alone.
        if (master->shopIconMark != 0) {
            mark = (master->itemFlags & kFlagGradeTrade) ? kMarkTrade : kMarkGrade;
        } else if (master->itemFlags & kFlagMarked) {
            mark = kMarkRare;
        }
        if (mark != 0) {
            picture.SetLayer2File(MarkName(mark, "p.TGA").c_str(), kIconItemArchive);
            picture.drawFlags |= kIconOverlay2;
        }
    }
    return true;
}

bool CIconListBox::BuildPicture(IconListEntry& entry) {
    try {
        entry.picture = std::make_unique<CIconImage>();
    } catch (const std::bad_alloc&) {
        entry.picture.reset();
        return false;
    }
    // Two outcomes are kept apart: result tells whether the row text or the icon succeeded,
    // pictureSet only whether the icon did. A first build with a missing icon thus still returns
    // true if its text was added, while a rebuild with a missing icon returns false.
    bool result = false;
    bool pictureSet = false;
    if (entry.kind == IconListEntry::kSkill) {
        pictureSet = BuildSkillPicture(entry, result);
    } else if (entry.kind == IconListEntry::kItem) {
        pictureSet = BuildItemPicture(entry, result);
    } else {
        return false;
    }
    if (!pictureSet) entry.picture->SetDefaultPicture();
    return result;
}

void CIconListBox::DrawItem(int32_t index, int32_t x, int32_t y) {
    const IconListEntry* entry = GetEntry(index);
    if (entry == nullptr) return;
    if (frameImage.texture != nullptr) vanta::DrawImageAt(frameImage, x, y, 1.0f, 0xFFFFFFFF);
    if (entry->picture) entry->picture->DrawPicture(vanta::Rect{x, y, x + iconSize, y + iconSize});
    // The cover takes its size from the frame image, so without a frame only the text is dimmed.
    if (entry->dimmed != 0 && frameSpriteId != 0) {
        vanta::FillRect(vanta::Rect{x, y, x + frameImage.width, y + frameImage.height}, 1.0f, kDimmedCover);
    }
    const char16_t* text = GetItemText(index);
    if (font == nullptr || text == nullptr) return;
    const uint32_t colour = entry->dimmed != 0 ? dimmedTextColour : entry->textColour;
    if ((style & vanta::kListSingleRow) != 0) {
        // Centres the text on the icon: with y 0, icon size 36 and font size 12 it starts at 18 -
        // 6 = 12.
        const float top = static_cast<float>(y + iconSize / 2 - font->Size() / 2);
        font->DrawText(static_cast<float>(x + iconSize + 5), top, 1.0f, colour, text, textFormat);
        return;
    }
    const vanta::Rect area{x + iconSize + 5, y, x + textRight, y + iconSize};
    font->DrawTextRect(&area, 1.0f, colour, text, textFormat);
}

void CIconListBox::ResetContent() {
    // Both lists have to be emptied together, or old entries would be drawn for new rows.
    entries_.clear();
    CScListBox::ResetContent();
}

void CIconListBox::OpenInfo(const IconListEntry& entry, int32_t screenX, int32_t screenY) const {
    if (entry.kind == IconListEntry::kSkill) {
        if (const SkillEffectRecord* record = FindSkillEffectRecord(static_cast<int16_t>(entry.id), 1)) {
            OpenSkillInfoAt(screenX, screenY, record);
        }
        return;
    }
    if (entry.kind != IconListEntry::kItem) return;
    const ItemMasterRecord* master = CItemContainer::Instance().Find(entry.id);
    // The same id check as when the picture was built, so a row shown as unknown opens no window.
    if (master == nullptr || master->id != entry.id) return;
    OpenItemInformation(screenX, screenY, master, entry.serial, nullptr, entry.overlayItemId, 0, 0);
}

int32_t CIconListBox::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // Division rounds toward zero, so without the y check a click just above the list, say y -10
    // with height 40, would hit the top row. Inside it, y 85 with top 3 gives 2 + 3 = row 5.
    if (message == platform::WM_RBUTTONDOWN && y >= 0) {
        const int32_t row = y / GetItemHeight() + top;
        if (const IconListEntry* entry = row < GetCount() ? GetEntry(row) : nullptr) {
            const vanta::Rect abs = GetAbsRect();
            const vanta::Point screen = vanta::ClientToScreen(vanta::Point{abs.left + x, abs.top + y});
            OpenInfo(*entry, screen.x, screen.y);
        }
    }
    // The base list gets the message in every case, also after a window was opened.
    return CScListBox::OnMouse(message, x, y, wParam, lParam);
}
