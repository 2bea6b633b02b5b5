#include "windows/trade/trade_manager.h"

CTradeMng& CTradeMng::Instance() {
    static CTradeMng manager;
    return manager;
}

void CTradeMng::ShowRequestBox(const std::u16string& text) {
    requestBoxShown_ = true;
    requestBoxText_ = text;
}

void CTradeMng::OpenWindow(const std::u16string& partner, const std::u16string& own, bool asked, uint64_t money) {
    windowOpen_ = true;
    windowShown_ = false;
    partnerName_ = partner;
    ownName_ = own;
    asked_ = asked;
    ownMoneyHeld_ = money;
}

void CTradeMng::CloseWindow() {
    windowOpen_ = false;
    windowShown_ = false;
    partnerItems_.clear();
    shownPartnerItems_.clear();
    partnerMoney_ = 0;
    ClearOwnOffer();
    ownStates_ = {};
    partnerStates_ = {};
}

void CTradeMng::ResetPartnerItems() {
    shownPartnerItems_ = partnerItems_;
    partnerItems_.clear();
    Refresh();
}

void CTradeMng::SetOwnOffer(std::vector<TradeOfferLine> lines, uint64_t money) {
    ownItems_ = std::move(lines);
    ownMoney_ = money;
}

void CTradeMng::ClearOwnOffer() {
    ownItems_.clear();
    ownMoney_ = 0;
}

void CTradeMng::SetStates(std::array<uint8_t, 2> own, std::array<uint8_t, 2> partner) {
    ownStates_ = own;
    partnerStates_ = partner;
    confirmEnabled_ = own[0] == 0;
    decideEnabled_ = partner[0] == 0;
}
