#pragma once
// The recipe list dialog (`CRecipeListDlg`). Least version: it keeps that
// the server opened it and how often the learned set refreshed it; the
// catalogue's rows and search come with the dialog. Main thread only.
#include "ui/framework/window_record.h"

class CRecipeListDlg : public WindowRecord {
public:
    static CRecipeListDlg& Instance();
    void Reset() { *this = CRecipeListDlg(); }
};
