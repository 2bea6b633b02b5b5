#include "windows/guide/choice_window.h"

ChoiceTable& CChoiceWin::Table() {
    static ChoiceTable table;
    return table;
}

void CChoiceWin::ResetTable() { Table() = ChoiceTable{}; }
