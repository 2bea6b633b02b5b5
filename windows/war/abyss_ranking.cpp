#include "windows/war/abyss_ranking.h"

CAbyssRankingMng& CAbyssRankingMng::GetInstance() {
    static CAbyssRankingMng mng;
    return mng;
}

void CAbyssRankingMng::SetPage(int32_t page) {
    page_ = page;
    entries_.clear();
    requestOutstanding_ = false;
}

bool CAbyssRankingMng::RequestPage(int32_t page, const std::function<int32_t(int32_t)>& send) {
    if (requestOutstanding_) return false;
    requestOutstanding_ = true;
    if (send) send(page);
    return true;
}

void CAbyssRankingMng::AddEntry(const std::u16string& name, const std::u16string& text, uint32_t value) {
    entries_.push_back({name, text, value});
}
