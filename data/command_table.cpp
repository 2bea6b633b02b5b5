/*
 * Keeps the commands in a vector and searches it by id or by exact command text, using the same
 * helper with a different member as the key. Rows are not filtered here, so even id 0 is kept.
 */
#include "data/command_table.h"

#include "data/table_decl.h"

bool CCommandContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"command.csv"}, text, size, [](const TableRow& r) {
        return std::optional<CommandRecord>(CommandRecord{r.Int(0), r.Text(1), r.Text(2), r.Narrow(3)});
    });
}

const CommandRecord* CCommandContainer::Find(int32_t id) const {
    return FindRecordInVectorById(rows_, &CommandRecord::id, id);
}

const CommandRecord* CCommandContainer::FindByCommandText(const std::u16string& text) const {
    return FindRecordInVectorById(rows_, &CommandRecord::commandText, text);
}

CCommandContainer& CCommandContainer::Instance() {
    static CCommandContainer instance;
    return instance;
}
