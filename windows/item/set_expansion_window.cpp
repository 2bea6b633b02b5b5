/*
 * Lets the player compare the expansion a castle object carries with a candidate and sends the
 * pick to the server. The shared ExpansionChoiceList must hold the candidates and the castle
 * object id before OnCreate builds the rows, because the later steps read it again. A picked row
 * sets chosenId_; ShowChoice turns that candidate's details into lines and enables ENTER, while a
 * candidate without details is requested first. Enter sends at once or opens a question whose
 * answer comes back through OnMessage. Update keeps the list and its bar together, DrawAlt paints
 * the prepared lines, and OnClose empties the store.
 */
#include "windows/item/set_expansion_window.h"

#include <algorithm>

#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "field/castle_lists.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/choice_window_parts.h"

using vanta::Rect;

namespace {

constexpr const char16_t* kSetExpansionLayout = u"UI_SETEXPANSION_WND";
constexpr const char* kSetExpansionSection = "SetExpansion";
constexpr int32_t kSetExpansionBarSkin = 97, kSetExpansionHeaderSprite = 1431;
// ENTER shows this one sprite in every state from OnCreate until ShowChoice swaps in the usable
// images.
constexpr int32_t kSetExpansionEnterOff = 861;
constexpr int32_t kSetExpansionListFrameSet = 1;
constexpr size_t kSetExpansionTextLimit = 255;
// Characters of a value line before it wraps (the value column is 300 px).
constexpr size_t kSetExpansionWrap = 46;
constexpr uint32_t kSetExpansionStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;

// One placement object serves every opening: OnClose stores the corner in it and
// OpenSetExpansionWnd asks it for the next rectangle.
WindowPlacement& RememberedSetExpansionPlace() {
    static WindowPlacement place(kSetExpansionSection);
    return place;
}

Rect SetExpansionBox(const char16_t* part, const Rect& fallback) {
    return ItemLayoutBox(kSetExpansionLayout, part, fallback);
}

// The key is passed as an argument and not as the format, so a percent sign in it would not be
// interpreted.
std::u16string SetExpansionText(const char* key) { return LookupTextF("%s", key); }

std::u16string WithoutLineMarks(std::u16string text) {
    // The search resumes at the place of the erased mark and not behind it, so two marks in a row
    // are both removed.
    for (size_t at = text.find(u"$R"); at != std::u16string::npos; at = text.find(u"$R", at)) text.erase(at, 2);
    return text;
}

// A value cut to the limit and broken at spaces into the lines the value
// column holds; the label stands on the first.
void PushExpansionLines(std::vector<ExpansionLine>& lines, const std::u16string& label, std::u16string value,
                        uint32_t valueColour) {
    if (value.size() > kSetExpansionTextLimit) value.resize(kSetExpansionTextLimit);
    bool first = true;
    // The body runs at least once, so an empty value still yields one line and its label is not
    // lost.
    do {
        size_t cut = value.size();
        if (cut > kSetExpansionWrap) {
            // The last space at or before index 46 ends the line. Without one the text is cut
            // hard: 100 characters without a space become lines of 46, 46 and 8. A space at index
            // 0 does not count, as breaking there would add an empty line.
            const size_t space = value.rfind(u' ', kSetExpansionWrap);
            cut = space != std::u16string::npos && space > 0 ? space : kSetExpansionWrap;
        }
        lines.push_back({first ? label : u"", set_expansion::kTextColour, value.substr(0, cut), valueColour});
        first = false;
        // The space at the break is still at the front of the rest; it is dropped with any that
        // follow, so a continued line starts with text.
        value.erase(0, cut);
        while (!value.empty() && value.front() == u' ') value.erase(0, 1);
    } while (!value.empty());
}

void DrawExpansionLines(const std::vector<ExpansionLine>& lines, int32_t first, int32_t left, int32_t top) {
    CdxTexFont* font = vanta::GetTexFont(1);
    if (font == nullptr) return;
    const int32_t end = std::min<int32_t>(static_cast<int32_t>(lines.size()), first + set_expansion::kShownLines);
    for (int32_t i = std::max(first, 0), y = top; i < end; ++i, y += 16) {
        const ExpansionLine& l = lines[static_cast<size_t>(i)];
        if (!l.label.empty()) {
            font->DrawText(static_cast<float>(left), static_cast<float>(y), 1.0f, l.labelColour, l.label.c_str(), 0);
        }
        // Values start 70 px right of the labels, also on continued lines whose label is empty, so
        // the column stays aligned.
        if (!l.value.empty()) {
            font->DrawText(static_cast<float>(left + 70), static_cast<float>(y), 1.0f, l.valueColour, l.value.c_str(),
                           0);
        }
    }
}

}  // namespace

// ---- the candidates ----

ExpansionChoiceList& ExpansionChoiceList::Instance() {
    static ExpansionChoiceList list;
    return list;
}

// Duplicates are not filtered out, and a new candidate starts without details (loaded is false)
// until SetDetails finds its id.
void ExpansionChoiceList::Add(uint16_t expansionId) {
    ExpansionChoice c;
    c.expansionId = expansionId;
    choices_.push_back(c);
}

void ExpansionChoiceList::SetDetails(uint16_t expansionId, const uint16_t* functionIds, int32_t functionCount,
                                     const uint8_t* levels, int32_t levelCount) {
    // A null array counts as zero entries, and a count outside 0 to 10 is clamped so the copies
    // below stay inside the fixed arrays. The two counts are kept apart and may differ; ShowChoice
    // pairs them.
    const int32_t functions = functionIds != nullptr ? std::clamp(functionCount, 0, ExpansionChoice::kMaxFunctions) : 0;
    const int32_t kept = levels != nullptr ? std::clamp(levelCount, 0, ExpansionChoice::kMaxFunctions) : 0;
    for (ExpansionChoice& c : choices_) {
        if (c.expansionId != expansionId) continue;
        // Old entries are zeroed first, so a shorter answer leaves nothing of a longer one behind
        // its count.
        c.functionIds.fill(0);
        c.levels.fill(0);
        std::copy(functionIds, functionIds + functions, c.functionIds.begin());
        std::copy(levels, levels + kept, c.levels.begin());
        c.functionCount = functions;
        c.levelCount = kept;
        c.loaded = true;
    }
}

// ---- the description lines ----

namespace set_expansion {

// Ids of 0 or less are refused without a table lookup, and a found record whose own id is 0 counts
// as missing. FillList and SelectChoice both rely on this test to agree on the rows.
bool HasRecord(int32_t expansionId) {
    const ExpansionRecord* r = expansionId > 0 ? CExpansionContainer::Instance().Find(expansionId) : nullptr;
    return r != nullptr && r->id != 0;
}

std::vector<ExpansionLine> DescriptionLines(int32_t expansionId, const uint16_t* functionIds, const uint8_t* levels,
                                            int32_t count) {
    std::vector<ExpansionLine> lines;
    const std::u16string nameLabel = SetExpansionText("GAME_SETEXPANSION_LABEL_NAME");
    const std::u16string infoLabel = SetExpansionText("GAME_SETEXPANSION_LABEL_INFO");
    if (!HasRecord(expansionId)) {
        PushExpansionLines(lines, nameLabel, SetExpansionText("GAME_SETEXPANSION_NO_EXPANSION"), kTextColour);
        PushExpansionLines(lines, infoLabel, SetExpansionText("GAME_SETEXPANSION_NO_EXPANSION_INFO"), kTextColour);
        return lines;
    }
    // The result of Find can be dereferenced here only because HasRecord has already ruled out
    // null.
    const ExpansionRecord& record = *CExpansionContainer::Instance().Find(expansionId);
    PushExpansionLines(lines, nameLabel, record.name, kTextColour);
    PushExpansionLines(lines, infoLabel, WithoutLineMarks(record.description), kTextColour);
    // Stays true until an effect is really added, so the label lands on the first effect shown
    // even when earlier functions were skipped.
    bool first = true;
    const int32_t n = functionIds != nullptr && levels != nullptr ? std::clamp(count, 0, 10) : 0;
    for (int32_t i = 0; i < n; ++i) {
        const ExpansionFuncRecord& effect =
            CExpansionFuncContainer::Instance().Find(functionIds[i], levels[i]);
        // A function and level pair that yields a record with id 0 adds no line, not even a blank
        // one.
        if (effect.id == 0) continue;
        PushExpansionLines(lines, first ? SetExpansionText("GAME_SETEXPANSION_LABEL_ADDEFFECT") : u"",
                           effect.effectText, kEffectColour);
        first = false;
    }
    return lines;
}

}  // namespace set_expansion

// ---- the list ----

int32_t CSetExpansionListBox::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The base class handles the press first, so GetCurSel below already gives the new row. Unlike
    // the arrow keys, a press on the row already selected is reported again.
    const int32_t handled = vanta::CListBox::OnMouse(message, x, y, wParam, lParam);
    if (message == platform::WM_LBUTTONDOWN && onSelect && GetCurSel() >= 0) onSelect(GetCurSel());
    return handled;
}

int32_t CSetExpansionListBox::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    // Taken before the base class moves the selection; an arrow pressed at the end of the list
    // leaves it equal, and nothing is reported.
    const int32_t before = GetCurSel();
    const int32_t handled = vanta::CListBox::OnKeyDown(key, repeat, flags);
    // Every arrow moves the list's selection (left and right as up and down).
    const bool arrow = key == platform::VK_UP || key == platform::VK_DOWN || key == platform::VK_LEFT ||
                       key == platform::VK_RIGHT;
    if (arrow && GetCurSel() != before && GetCurSel() >= 0 && onSelect) {
        onSelect(GetCurSel());
    }
    return handled;
}

// ---- the window ----

CSetExpansionWnd& CSetExpansionWnd::Instance() {
    static CSetExpansionWnd window;
    return window;
}

int32_t CSetExpansionWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    enter_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, SetExpansionBox(u"ENTERBTN", Rect{590, 292, 646, 308}),
                  this, kSetExpansionEnterId);
    enter_.SetImages(kSetExpansionEnterOff, kSetExpansionEnterOff, kSetExpansionEnterOff);
    enter_.SetFocusAndDisabledImages(kSetExpansionEnterOff, kSetExpansionEnterOff);
    enter_.EnableWindow(0);
    header_.Create(vanta::kStyleVisible, SetExpansionText("GAME_SETEXPANSION_EXPANSION_STR").c_str(),
                   SetExpansionBox(u"EXPANSIONSTR", Rect{10, 18, 250, 36}), this, kSetExpansionHeaderId);
    if (CdxTexFont* f = vanta::GetTexFont(1)) header_.SetFont(f);
    header_.textColour = 0xFFFFFFFF;
    header_.textFormat = vanta::kTextCentred;
    list_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, SetExpansionBox(u"LIST_BOX", Rect{10, 38, 250, 306}),
                 this, kSetExpansionListId);
    if (CdxTexFont* f = vanta::GetTexFont(1)) list_.SetFont(f);
    // Capturing this is sound because the list is a member of the window and cannot outlive it.
    list_.onSelect = [this](int32_t row) { SelectChoice(row); };
    struct BarPlace {
        vanta::CScrollBar* bar;
        const char16_t* part;
        Rect fallback;
        int32_t id, page;
    };
    // The page of 6 for the two description bars matches set_expansion::kShownLines, the number of
    // lines DrawExpansionLines paints; change them together.
    for (const BarPlace& b : {BarPlace{&mainBar_, u"MAIN_SCROLL", Rect{252, 38, 268, 306}, kSetExpansionMainBarId, 19},
                              BarPlace{&oldBar_, u"OLD_SCROLL", Rect{656, 38, 672, 136}, kSetExpansionOldBarId, 6},
                              BarPlace{&newBar_, u"NEW_SCROLL", Rect{656, 178, 672, 276}, kSetExpansionNewBarId, 6}}) {
        b.bar->Create(vanta::kStyleVisible, SetExpansionBox(b.part, b.fallback), this, b.id);
        b.bar->SetImages(kSetExpansionBarSkin);
        b.bar->page = b.page;
        b.bar->SetRange(0, 0);
        b.bar->SetPos(0);
    }
    lastTop_ = 0;
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kSetExpansionWindowId);
    FillList();
    // The window object is reused between openings, so the last choice has to be reset here along
    // with its lines.
    chosenId_ = 0;
    ShowCurrent();
    choiceLines_.clear();
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Candidates without a record get no row, so row numbers are not indexes into Choices().
// SelectChoice has to skip exactly the same candidates.
void CSetExpansionWnd::FillList() {
    list_.ResetContent();
    for (const ExpansionChoice& c : ExpansionChoiceList::Instance().Choices()) {
        if (c.expansionId == 0) {
            list_.AddString(SetExpansionText("GAME_SETEXPANSION_NO_EXPANSION").c_str(), set_expansion::kTextColour);
        } else if (set_expansion::HasRecord(c.expansionId)) {
            list_.AddString(CExpansionContainer::Instance().Find(c.expansionId)->name.c_str(),
                            set_expansion::kTextColour);
        }
    }
    mainBar_.SetRange(0, list_.GetCount());
}

// Builds the upper description from the castle's entry, looked up by the stored castle object id;
// setValue serves as the expansion id.
void CSetExpansionWnd::ShowCurrent() {
    CastleExpansionEntry castle;
    CastleExpansionList::Instance().CopyEntry(&castle, ExpansionChoiceList::Instance().CastleObject());
    currentLines_ = set_expansion::DescriptionLines(castle.setValue, castle.expansionIds.data(),
                                                    castle.expansionLevels.data(), castle.expansionCount);
    oldBar_.SetRange(0, static_cast<int32_t>(currentLines_.size()));
    oldBar_.SetPos(0);
}

void CSetExpansionWnd::SelectChoice(int32_t row) {
    // The rows stand for the candidates with a name, in order.
    const std::vector<ExpansionChoice>& choices = ExpansionChoiceList::Instance().Choices();
    const ExpansionChoice* picked = nullptr;
    int32_t shown = 0;
    // Counts only candidates that have a row. With ids 7, 9 (no record) and 0, row 1 is id 0: 7
    // takes row 0, 9 is passed over, and 0 matches.
    for (const ExpansionChoice& c : choices) {
        if (c.expansionId != 0 && !set_expansion::HasRecord(c.expansionId)) continue;
        if (shown++ == row) {
            picked = &c;
            break;
        }
    }
    if (picked == nullptr) return;
    if (picked->expansionId != 0) {
        chosenId_ = static_cast<int16_t>(picked->expansionId);
        // chosenId_ is already set when the request goes out, since ShowChoice uses it to find the
        // candidate once the details are there. Picking a candidate again sends another request as
        // long as it is not loaded.
        if (!picked->loaded) {
            SendSetExpansionRequest(ExpansionChoiceList::Instance().CastleObject(), picked->expansionId);
            return;
        }
    } else {
        chosenId_ = 0;
    }
    ShowChoice();
}

void CSetExpansionWnd::ShowChoice() {
    if (!IsCreated()) return;
    choiceLines_.clear();
    for (const ExpansionChoice& c : ExpansionChoiceList::Instance().Choices()) {
        // The cast undoes the signed storage: id 40000 is held as -25536 in chosenId_ and compares
        // as 40000 again.
        if (c.expansionId != static_cast<uint16_t>(chosenId_)) continue;
        // An effect needs both a function and a level, so with 3 functions and 2 levels only the
        // first 2 pairs are described.
        const int32_t count = std::min(c.functionCount, c.levelCount);
        const std::vector<ExpansionLine> lines =
            set_expansion::DescriptionLines(c.expansionId, c.functionIds.data(), c.levels.data(), count);
        choiceLines_.insert(choiceLines_.end(), lines.begin(), lines.end());
        // A candidate's details: the first of its id is enough.
        break;
    }
    enter_.SetImages(857, 860, 858);
    enter_.SetFocusAndDisabledImages(857, 857);
    enter_.EnableWindow(1);
    newBar_.SetRange(0, static_cast<int32_t>(choiceLines_.size()));
    newBar_.SetPos(0);
}

void CSetExpansionWnd::Enter() {
    // The second test keeps a repeated ENTER from opening another box and overwriting question_,
    // which OnClose needs to close the first.
    if (!enter_.IsEnabled() || QuestionOpen()) return;
    if (chosenId_ <= 0) {
        Send();
        return;
    }
    const std::u16string text = FillTextArguments(SetExpansionText("GAME_SETEXPANSION_OK_CHECK"),
                                                  {TextArgument::Number(5)}, 255);
    question_ = ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kSetExpansionAnswer);
}

void CSetExpansionWnd::Send() {
    SendSetExpansion(ExpansionChoiceList::Instance().CastleObject(), chosenId_);
}

int32_t CSetExpansionWnd::OnCommand(int32_t command) {
    if (command == kSetExpansionEnterId) {
        Enter();
        return 1;
    }
    return 0;
}

int32_t CSetExpansionWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId && IsCreated()) {
        // Either answer ends the question, so the pointer is dropped before the answer is
        // examined; only kSetExpansionAnswer sends the choice.
        question_ = nullptr;
        if (static_cast<int32_t>(wParam) == kSetExpansionAnswer) Send();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CSetExpansionWnd::Update() {
    if (IsVisible()) {
        // The list's bar moves the list; a list scrolled by keys or wheel
        // moves the bar.
        if (mainBar_.position != list_.top && lastTop_ == list_.top) {
            // With 30 rows and 19 visible the top stops at 11. The inner max keeps the upper bound
            // at 0 for a short list, as std::clamp needs bounds in order.
            list_.top = std::clamp(mainBar_.position, 0, std::max(list_.GetCount() - list_.visibleRows, 0));
        } else if (lastTop_ != list_.top) {
            mainBar_.SetPos(list_.top);
        }
        lastTop_ = list_.top;
    }
    return CCtrlDialog::Update();
}

void CSetExpansionWnd::OnClose() {
    // An open question would otherwise outlive the window whose choice it asks about.
    if (QuestionOpen()) CloseMsgBox(question_);
    question_ = nullptr;
    WindowPlacement& p = RememberedSetExpansionPlace();
    p.Remember(rect.left, rect.top);
    list_.ResetContent();
    // Clear drops the candidates but keeps the castle object id; Reset would drop both.
    ExpansionChoiceList::Instance().Clear();
    currentLines_.clear();
    choiceLines_.clear();
    SendSetExpansionClose();
    CCtrlDialog::OnClose();
}

void CSetExpansionWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    // The candidate list has no background of its own: a panel of frame set 1.
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(kSetExpansionListFrameSet)) {
        vanta::DrawClientFrameImages(this, list_.rect, *set, 0xFFFFFFFF);
    }
    vanta::ImageRecord image{};
    const Rect header = header_.rect;
    if (vanta::GetImage(kSetExpansionHeaderSprite, &image) && image.texture != nullptr) {
        vanta::DrawImageStretched(image, abs.left + header.left, abs.top + header.top, abs.left + header.right,
                                  abs.top + header.bottom, 1.0f, 0xFFFFFFFF);
    }
    // These sprites sit at fixed offsets from the window's corner, while the header sprite above
    // follows the rectangle of header_.
    struct Label {
        int32_t sprite;
        Rect at;
    };
    for (const Label& l : {Label{2642, Rect{277, 16, 327, 35}}, Label{2643, Rect{277, 157, 327, 176}},
                           Label{2644, Rect{410, 148, 523, 167}}}) {
        if (vanta::GetImage(l.sprite, &image) && image.texture != nullptr) {
            vanta::DrawImageStretched(image, abs.left + l.at.left, abs.top + l.at.top, abs.left + l.at.right,
                                      abs.top + l.at.bottom, 1.0f, 0xFFFFFFFF);
        }
    }
    if (vanta::GetImage(1078, &image) && image.texture != nullptr) {
        for (const int32_t y : {142, 284}) {
            vanta::DrawImageStretched(image, abs.left + 277, abs.top + y, abs.right - 4, abs.top + y + image.height,
                                      0.9f, backColour);
        }
    }
    if (vanta::GetImage(1079, &image) && image.texture != nullptr) {
        vanta::DrawImageStretched(image, abs.left + 272, abs.top + 16, abs.left + 272 + image.width, abs.bottom - 8,
                                  0.9f, backColour);
    }
    // Six lines of 16 px fill 40 to 136 here and 180 to 276 below, ending level with the fallback
    // rectangles of their bars. The bar position is the index of the first line drawn.
    DrawExpansionLines(currentLines_, oldBar_.position, abs.left + 284, abs.top + 40);
    DrawExpansionLines(choiceLines_, newBar_.position, abs.left + 284, abs.top + 180);
}

// ---- openers ----

void OpenSetExpansionWnd() {
    CSetExpansionWnd& w = CSetExpansionWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kSetExpansionLayout), u"BASE");
    WindowPlacement& p = RememberedSetExpansionPlace();
    // A layout without a usable size falls back to 680 by 320, the size the fallback rectangles in
    // OnCreate fit into.
    const int32_t width = base.cx > 0 ? base.cx : 680, height = base.cy > 0 ? base.cy : 320;
    if (w.Create(SetExpansionText("GAME_SETEXPANSION_WND").c_str(), kSetExpansionStyle,
                 p.OpenRect(base.px, base.py, width, height), desktop, kSetExpansionWindowId) != 0) {
        p.Track(&w);
    }
}

void CloseSetExpansionWnd() {
    CSetExpansionWnd& w = CSetExpansionWnd::Instance();
    if (w.IsCreated()) {
        w.Destroy();
    } else {
        // Without a window no OnClose runs to empty the store, so candidates already received are
        // dropped here.
        ExpansionChoiceList::Instance().Clear();
    }
}

bool IsSetExpansionWndOpen() { return CSetExpansionWnd::Instance().IsCreated(); }
