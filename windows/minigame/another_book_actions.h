#pragma once
// What the another-world book lets the player do with the shown entry:
// equip it, unequip the equipped entry, set a part of a piece from an item
// in the bag, make the next level, and the page edit. Every request goes
// through a confirmation box; its OK sends the request, and for pieces and
// making its Cancel offers the other item once. The book window shows the
// boxes this asks for and passes their answers back.
#include <cstdint>
#include <functional>
#include <string>

// A box the book shows: type 0 OK only, 1 OK and Cancel.
struct AnotherBookBox {
    int32_t type = 0;
    std::u16string text;
};

class AnotherBookActions {
public:
    // Actions: -1 none (also the make result box), 0 change, 1 remove, 2 set
    // a piece, 3 make.
    static constexpr int32_t kMakeResult = -1;
    static constexpr int32_t kChange = 0;
    static constexpr int32_t kRemove = 1;
    static constexpr int32_t kPiece = 2;
    static constexpr int32_t kMake = 3;
    // The box's answers: OK (its answer id) and Cancel.
    static constexpr int32_t kAnswerOk = 15199;
    static constexpr int32_t kAnswerCancel = 2;
    // Error kinds: 0 the box may send; 1 the piece is full; 2 the piece may
    // not pass the level; 3 the item is not held; 4 the entry is complete;
    // 5 a piece is short for the next level.
    enum ErrorKind : int32_t { kNoError = 0, kPieceFull, kPieceOverLevel, kItemNotHeld, kComplete, kPieceShort };

    using ShowBox = std::function<void(const AnotherBookBox&)>;
    void SetBoxShower(ShowBox show) { show_ = std::move(show); }

    // Back to the fields after the window's creation.
    void Clear();
    // Starts a flow: the make result (-1), change (0), remove (1), a piece
    // (2, argument the piece 0..7), make (3). Nothing while a book request
    // is pending.
    void AskConfirm(int32_t type, int32_t argument);
    // The answer of the box shown last (OK 15199, Cancel 2).
    void OnBoxAnswer(int32_t answer);
    // Enter in the page edit with its number: a page request unless it is
    // the current one; `tab` is the tab the tab control shows. True when a
    // request went out.
    bool OnPageEdit(int32_t number, int32_t tab);

    int32_t action = -1;
    int32_t errorKind = -1;
    int32_t pieceIndex = -1;
    int32_t tryCount = 0;
    int64_t itemSerial = 0;  // -1: a first making without item
    bool boxOpen = false;

private:
    void AskPiece(int32_t piece);
    void AskMake();
    void Show(int32_t type, std::u16string text);

    ShowBox show_;
};

AnotherBookActions& GetAnotherBookActions();
