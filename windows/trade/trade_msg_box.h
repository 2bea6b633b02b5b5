#pragma once
// The trade request box: the requester's question ("GAME_TRADE_REQ") with OK
// and Cancel, no title. OK answers the server 2573 with 1, Cancel with 0,
// and a box left alone for 30 seconds answers 0 and closes itself; each
// answer clears the own trade-request flag. The trade's end closes the box
// without an answer. A heap box that deletes itself; the trade manager keeps
// the one open box. Main thread only.
#include <cstdint>
#include <string>

#include "ui/framework/msg_box.h"

constexpr uint32_t kTradeRequestBoxMs = 30000;
// The request text is cut to this many characters.
constexpr size_t kTradeRequestTextChars = 127;

class CTradeMsgBox : public CMsgBox {
public:
    ~CTradeMsgBox() override;
    void OnOK() override;
    void OnCancel() override;
    int32_t Update() override;

private:
    void Answer(int32_t accept);
    bool answered_ = false;
};

// Shows a new request box (an open one closes first, unanswered); null when
// no box could be made.
CTradeMsgBox* ShowTradeMsgBox(const std::u16string& text);
