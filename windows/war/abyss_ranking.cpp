#include "windows/war/abyss_ranking.h"

CAbyssRankingMng& CAbyssRankingMng::GetInstance() {
    static CAbyssRankingMng mng;
    return mng;
}

void CAbyssRankingMng::SetPage(int32_t page) {
    page_ = page;
    entries_.clear();
}

void CAbyssRankingMng::AddEntry(const std::u16string& name, const std::u16string& text, uint32_t value) {
    entries_.push_back({name, text, value});
}
