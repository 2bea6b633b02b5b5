/*
 * Runs the confirmation flows for changing, removing, piecing and making an entry, and clamps the
 * page edit. AskConfirm starts a flow, picks the item and text and hands a box to the registered
 * shower; OnBoxAnswer later turns the answer into a request or a second offer. Between the two
 * calls the choice lives only in action, errorKind, pieceIndex, tryCount and itemSerial. The shown
 * entry comes from the shared book record, whose pending mark blocks a new flow.
 */
#include "windows/minigame/another_book_actions.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "session/game_send.h"
#include "windows/minigame/another_book.h"
#include "windows/minigame/another_distribute_wnd.h"
#include "windows/minigame/another_world.h"

namespace {

constexpr size_t kBookBoxChars = 255;
constexpr int32_t kBookPartsMax = 5;
constexpr int32_t kBookLevelMax = 5;

const ItemMasterRecord* BookItemMaster(int32_t itemId) { return CItemContainer::Instance().Find(itemId); }

std::u16string BookBoxText(const char* key, std::initializer_list<TextArgument> args) {
    return FillTextArguments(LookupTextF(key), args, kBookBoxChars);
}

// The bag record of an item the player holds, or null.
const ItemRecord* HeldBookItem(int32_t itemId) {
    const CItemManager& items = CItemManager::Instance();
    if (items.CountItem(itemId, 0, 0) < 1) return nullptr;
    return items.FindBagItemById(itemId);
}

}  // namespace

void AnotherBookActions::Clear() {
    action = -1;
    errorKind = -1;
    pieceIndex = -1;
    tryCount = 0;
    itemSerial = 0;
    boxOpen = false;
}

void AnotherBookActions::Show(int32_t type, std::u16string text) {
    // Set before the callback runs, because OnBoxAnswer ignores an answer while boxOpen is false,
    // even one given from inside the callback.
    boxOpen = true;
    if (show_) show_(AnotherBookBox{type, std::move(text)});
}

void AnotherBookActions::AskConfirm(int32_t type, int32_t argument) {
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    // Checked before anything changes, so a refused call leaves the fields and the distribution
    // window as they were.
    if (!book.CanRequest()) return;
    CloseAnotherDistributeWnd();
    // tryCount and itemSerial keep their values here: OnBoxAnswer sets tryCount to 1 before
    // calling back in, and a reset would offer the declined item again.
    action = type;
    pieceIndex = -1;
    errorKind = -1;
    switch (type) {
        // Both action and errorKind are -1 for this box, so its OK sends nothing and only clears
        // the fields.
        case kMakeResult: {
            const AnotherPageRecord row = AnotherPageRecord::Find(book.shownId, book.shown.level);
            Show(0, BookBoxText("GAME_ANOTHERTALEWINDWND_MAKE_ERR0",
                                {TextArgument::Text(row.name.c_str()), TextArgument::Number(row.level)}));
            break;
        }
        case kChange:
            errorKind = kNoError;
            Show(1, LookupTextF("GAME_ANOTHERTALEWINDWND_MSG_CHANGE"));
            break;
        case kRemove:
            errorKind = kNoError;
            Show(1, LookupTextF("GAME_ANOTHERTALEWINDWND_MSG_REMOVE"));
            break;
        case kPiece:
            if (argument >= 0 && argument < AnotherEntryRecord::kPieces) AskPiece(argument);
            break;
        case kMake:
            AskMake();
            break;
        default:
            break;
    }
}

void AnotherBookActions::AskPiece(int32_t f) {
    const AnotherTalewindBook& book = GetAnotherTalewindBook();
    const AnotherPageRecord row = AnotherPageRecord::Find(book.shownId, book.shown.level);
    const size_t k = static_cast<size_t>(f);
    // Each pass proposes one item: the second piece item first (when the row
    // has one), then the piece item; a pass that finds the item missing
    // goes on to the next one by itself.
    for (;;) {
        // The second item is proposed with the count still at 0, so Cancel can offer the piece
        // item next. Proposing the piece item raises the count to at least 1, which tells
        // OnBoxAnswer that nothing else is left.
        int32_t item = row.pieceItems[k];
        if (tryCount == 0 && row.secondPieceItems[k] > 0) {
            item = row.secondPieceItems[k];
        } else {
            ++tryCount;
        }
        const ItemMasterRecord* master = BookItemMaster(item);
        if (master == nullptr) return;
        pieceIndex = f;
        const int32_t c = book.shown.pieceCounts[k];
        // Tested before the level rule: five parts at level 4 meet both conditions and are
        // reported as full.
        if (c >= kBookPartsMax) {
            errorKind = kPieceFull;
            Show(0, LookupTextF("GAME_ANOTHERTALEWINDWND_MSG_PIECE_ERR_0"));
            return;
        }
        // A piece may be one part ahead of the level. At level 2 a piece with 2 parts takes a
        // third, but one with 3 parts waits for the next making.
        if (c >= book.shown.level + 1) {
            errorKind = kPieceOverLevel;
            Show(0, LookupTextF("GAME_ANOTHERTALEWINDWND_MSG_PIECE_3"));
            return;
        }
        if (CItemManager::Instance().CountItem(item, 0, 0) >= 1) {
            const ItemRecord* held = HeldBookItem(item);
            if (held == nullptr) return;
            errorKind = kNoError;
            itemSerial = held->Serial;
            const TextArgument name = TextArgument::Text(master->name.c_str());
            if (row.secondPieceItems[k] <= 0) {
                Show(1, BookBoxText("GAME_ANOTHERTALEWINDWND_MSG_PIECE", {name}));
            } else if (tryCount != 0) {
                Show(1, BookBoxText("GAME_ANOTHERTALEWINDWND_MSG_PIECE_2", {name}));
            } else if (const ItemMasterRecord* plain = BookItemMaster(row.pieceItems[k])) {
                Show(1, BookBoxText("GAME_ANOTHERTALEWINDWND_MSG_PIECE_1",
                                    {name, TextArgument::Text(plain->name.c_str()), name}));
            }
            return;
        }
        // With neither item held, the second item's pass lifts the count from 0 to 1 and loops,
        // then the piece item's pass lifts it to 2 and 3 and the error follows. A row without a
        // second item goes 0, 1, 2 in a single pass.
        ++tryCount;
        if (tryCount < 2) continue;
        errorKind = kItemNotHeld;
        const ItemMasterRecord* second =
            row.secondPieceItems[k] > 0 ? BookItemMaster(row.secondPieceItems[k]) : nullptr;
        if (second != nullptr && itemSerial < 0) {
            Show(0, BookBoxText("GAME_ANOTHERTALEWINDWND_MSG_PIECE_ERR_2",
                                {TextArgument::Text(second->name.c_str()), TextArgument::Text(master->name.c_str())}));
        } else {
            Show(0, BookBoxText("GAME_ANOTHERTALEWINDWND_MSG_PIECE_ERR_1", {TextArgument::Text(master->name.c_str())}));
        }
        return;
    }
}

void AnotherBookActions::AskMake() {
    const AnotherTalewindBook& book = GetAnotherTalewindBook();
    const int32_t level = book.shown.level;
    if (level >= kBookLevelMax) {
        errorKind = kComplete;
        Show(0, LookupTextF("GAME_ANOTHERTALEWINDWND_MSG_MAKE_ERR_0"));
        return;
    }
    // Each piece needs level + 1 parts: going from level 2 to 3, one piece with only 2 parts is
    // enough to refuse.
    if (std::any_of(book.shown.pieceCounts.begin(), book.shown.pieceCounts.end(),
                    [level](uint8_t c) { return c <= level; })) {
        errorKind = kPieceShort;
        Show(0, LookupTextF("GAME_ANOTHERTALEWINDWND_MSG_MAKE_ERR_1"));
        return;
    }
    if (level == 0) {
        // A first making uses no item. The -1 goes out as the serial and also tells the Cancel
        // branch that there is no other item to offer.
        itemSerial = -1;
        errorKind = kNoError;
        Show(1, LookupTextF("GAME_ANOTHERTALEWINDWND_MSG_MAKE_0"));
        return;
    }
    // The making items belong to the level being made, so an entry at level 2 reads the level 3
    // row.
    const AnotherPageRecord row = AnotherPageRecord::Find(book.shownId, level + 1);
    for (;;) {
        if (tryCount >= 2) return;
        // The order is the reverse of AskPiece: the main item comes first, the second one after it
        // is missing or declined.
        const int32_t item = tryCount == 0 ? row.makeItem : row.secondMakeItem;
        const ItemMasterRecord* master = BookItemMaster(item);
        if (master == nullptr) return;
        const TextArgument name = TextArgument::Text(master->name.c_str());
        if (CItemManager::Instance().CountItem(item, 0, 0) >= 1) {
            const ItemRecord* held = HeldBookItem(item);
            if (held == nullptr) return;
            errorKind = kNoError;
            itemSerial = held->Serial;
            if (row.secondMakeItem <= 0 || tryCount != 0) {
                Show(1, BookBoxText("GAME_ANOTHERTALEWINDWND_MSG_MAKE_1", {name}));
            } else if (const ItemMasterRecord* second = BookItemMaster(row.secondMakeItem)) {
                Show(1, BookBoxText("GAME_ANOTHERTALEWINDWND_MSG_MAKE_1_1",
                                    {name, TextArgument::Text(second->name.c_str()), name}));
            }
            return;
        }
        ++tryCount;
        if (tryCount < 2 && row.secondMakeItem > 0) continue;
        errorKind = kItemNotHeld;
        const ItemMasterRecord* make = BookItemMaster(row.makeItem);
        if (tryCount >= 2 && make != nullptr && itemSerial < 0) {
            Show(0, BookBoxText("GAME_ANOTHERTALEWINDWND_MSG_MAKE_ERR_2_1",
                                {TextArgument::Text(make->name.c_str()), name}));
        } else {
            Show(0, BookBoxText("GAME_ANOTHERTALEWINDWND_MSG_MAKE_ERR_2", {name}));
        }
        return;
    }
}

void AnotherBookActions::OnBoxAnswer(int32_t answer) {
    if (!boxOpen) return;
    // The box is gone whatever it answered; a box left recorded would keep
    // piece items from opening the book until the window closes.
    boxOpen = false;
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    const int32_t entry = book.shownId;
    if (answer == kAnswerOk) {
        if (action == kChange) {
            book.Request([entry] { return SendAnotherTalewindChange(entry); });
        } else if (action == kRemove) {
            book.Request([] { return SendAnotherTalewindRemove(); });
        } else if (action == kPiece && errorKind == kNoError) {
            // OK on an error box skips this and only clears. Action and piece are noted before the
            // send, so they are in place when the answer arrives; a failed send does not take them
            // back.
            book.lastAction = kPiece;
            book.lastPiece = pieceIndex;
            const int32_t piece = pieceIndex;
            const int32_t serial = static_cast<int32_t>(itemSerial);
            book.Request([entry, piece, serial] { return SendAnotherTalewindPiece(entry, piece, serial); });
        } else if (action == kMake && errorKind == kNoError) {
            book.lastAction = kMake;
            book.lastPiece = -1;
            const int32_t serial = static_cast<int32_t>(itemSerial);
            book.Request([entry, serial] { return SendAnotherTalewindMake(entry, serial); });
        }
        // Runs after piece and serial were copied for the send, and also when nothing was sent, so
        // the next flow starts with tryCount 0.
        Clear();
        return;
    }
    if (answer != kAnswerCancel) return;
    if (action == kPiece) {
        if (errorKind != kNoError) return;
        if (tryCount >= 1) {
            Clear();
            return;
        }
        // A count of 1 makes AskPiece skip its second item and propose the piece item. pieceIndex
        // is passed by value, so AskConfirm setting the field to -1 does not lose it.
        tryCount = 1;
        AskConfirm(kPiece, pieceIndex);
        return;
    }
    if (action == kMake) {
        if (itemSerial == -1 || errorKind != kNoError) return;
        if (tryCount >= 1) {
            Clear();
            return;
        }
        tryCount = 1;
        AskConfirm(kMake, 0);
        return;
    }
    Clear();
}

bool AnotherBookActions::OnPageEdit(int32_t number, int32_t tab) {
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    if (!book.CanRequest() || number == book.page) return false;
    book.tab = tab;
    // Keeps the page from 1 to pageCount: with 4 pages, 9 becomes 4 and 0 becomes 1. The outer max
    // also yields 1 when pageCount is 0.
    book.page = std::max(1, number >= book.pageCount ? book.pageCount : number);
    book.RequestPage(tab, book.page);
    return true;
}

AnotherBookActions& GetAnotherBookActions() {
    static AnotherBookActions actions;
    return actions;
}
