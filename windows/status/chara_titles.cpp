#include "windows/status/chara_titles.h"

#include <utility>

namespace {
int32_t g_redraws = 0;
int32_t g_rebuilds = 0;
}  // namespace

CCharaTitleMng& CCharaTitleMng::Instance() {
    static CCharaTitleMng manager;
    return manager;
}

bool CCharaTitleMng::SetEntry(int32_t table, uint32_t titleId, uint64_t a, uint64_t b) {
    if (titleId > kMaxTitleId) return false;
    std::vector<CharaTitleEntry>& t = tables_[table & 1];
    if (t.size() <= titleId) t.resize(titleId + 1);
    t[titleId] = {a, b};
    return true;
}

void CCharaTitleMng::SetLists(std::vector<uint64_t> flags1, std::vector<uint64_t> values1,
                              std::vector<uint64_t> flags2, std::vector<uint64_t> values2) {
    flags1_ = std::move(flags1);
    values1_ = std::move(values1);
    flags2_ = std::move(flags2);
    values2_ = std::move(values2);
}

void CCharaTitleMng::Clear() {
    for (auto& t : tables_) t.clear();
    flags1_.clear();
    values1_.clear();
    flags2_.clear();
    values2_.clear();
}

void RedrawCharaTitleList() { ++g_redraws; }
void RebuildCharaTitleList() { ++g_rebuilds; }
int32_t GetCharaTitleListRedraws() { return g_redraws; }
int32_t GetCharaTitleListRebuilds() { return g_rebuilds; }

void ResetCharaTitleRecords() {
    g_redraws = 0;
    g_rebuilds = 0;
    CCharaTitleMng::Instance().Clear();
}
