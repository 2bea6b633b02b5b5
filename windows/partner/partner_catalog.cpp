/*
 * Supplies the partner catalogue with its data: rows picked from the partner table, a row's action
 * cubes, and parameter tables read from CSV files below a folder on disk. The type, reliance and
 * bonus tables load together through a table of member pointers, while a partner's level rows load
 * from their own file when first asked for. Both loads write into the caller's container under the
 * load lock. The rows handed out are pointers into the partner table, which must outlive them.
 */
#include "windows/partner/partner_catalog.h"

#include <algorithm>

#include "chara/partner_tables.h"
#include "core/thread/lock_manager.h"
#include "data/partner_tables.h"
#include "platform/os/file_system.h"
#include "platform/os/unicode.h"

namespace {

constexpr const char* kCatalogPartnerFolder = "sv_scriptdata/data/partner/";

struct CatalogTableFile {
    const char* name;
    bool (CPartnerParamContainer::*load)(const std::string&);
};
// Each row pairs a file with the member that parses it, so LoadPartnerCatalogFolder can treat them
// alike; a further table of this kind needs just a row here.
constexpr CatalogTableFile kCatalogTableFiles[] = {
    {"partner_type_param.csv", &CPartnerParamContainer::LoadTypeParams},
    {"partner_reliance_param.csv", &CPartnerParamContainer::LoadRelianceParams},
    {"partner_talewind_bonus_param.csv", &CPartnerParamContainer::LoadTalewindBonusParams},
};

std::u16string CatalogFailure(const std::string& file) {
    return platform::Utf8ToUtf16(file).text + u" 読み込み失敗";
}

}  // namespace

std::vector<const PartnerTableRow*> PartnerCatalogRows(const CPartnerTables& tables, const std::u16string& search) {
    std::vector<const PartnerTableRow*> rows;
    for (const auto& [id, row] : tables.Partners()) {
        if (search.empty() || row.name.find(search) != std::u16string::npos) rows.push_back(&row);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PartnerTableRow* a, const PartnerTableRow* b) { return a->name < b->name; });
    return rows;
}

std::vector<int32_t> PartnerCatalogCubes(const PartnerTableRow& row) {
    std::vector<int32_t> cubes;
    for (size_t k = 0; k < kPartnerCatalogCubes && k < row.values25.size(); ++k) {
        if (row.values25[k] > 0) cubes.push_back(row.values25[k]);
    }
    return cubes;
}

std::string PartnerCatalogFilePath(const std::u16string& folder, const std::string& below) {
    std::string path = platform::Utf16ToUtf8(folder).text;
    // "data" gains a slash and "data/" keeps its own; an empty folder gets none, so the result
    // stays a relative path.
    if (!path.empty() && path.back() != '/') path += '/';
    return path + below;
}

bool LoadPartnerCatalogFolder(const std::u16string& folder, CPartnerParamContainer& tables,
                              std::vector<std::u16string>* failures) {
    if (folder.empty() || !platform::IsDirectory(platform::Utf16ToUtf8(folder).text)) return false;
    LockKeeper_Load lock;
    for (const CatalogTableFile& file : kCatalogTableFiles) {
        const std::string path = PartnerCatalogFilePath(folder, std::string(kCatalogPartnerFolder) + file.name);
        // One unreadable table does not stop the others and the result stays true; callers learn
        // of it through failures alone.
        if (!(tables.*file.load)(path) && failures != nullptr) failures->push_back(CatalogFailure(file.name));
    }
    return true;
}

bool EnsurePartnerCatalogLevels(const std::u16string& folder, int32_t partnerId, CPartnerParamContainer& tables,
                                std::u16string* failure) {
    // Rows already in the container win: the file is not read again, whatever the folder now
    // names.
    if (tables.FindLevelParams(partnerId) != nullptr) return true;
    const std::string name = "partner_param_" + std::to_string(partnerId) + ".csv";
    bool read = false;
    if (!folder.empty()) {
        LockKeeper_Load lock;
        read = tables.LoadLevelParams(partnerId,
                                      PartnerCatalogFilePath(folder, std::string(kCatalogPartnerFolder) + "partner_param/" + name));
    }
    if (!read && failure != nullptr) *failure = CatalogFailure(name);
    return tables.FindLevelParams(partnerId) != nullptr;
}
