#pragma once
// List boxes of the client: CScListBox steps its selection one row at a time
// and lets its owner set the top row; CToolListBox shows a row's full text
// as its tooltip.
#include <cstdint>

#include "ui/toolkit/ctrl_list.h"

namespace vanta {
class CToolTip;
}

class CScListBox : public vanta::CListBox {
public:
    // Down: with no selection row 0; otherwise the next row, scrolling by one
    // row when it is below the visible ones.
    void SelectNext() override;
    // Sets the top row when row >= 0 and at least a page of rows follows it.
    virtual void SetTopIndex(int32_t row);
};

class CToolListBox : public vanta::CListBox {
public:
    int32_t GetToolTip(int32_t toolId, void* request, int32_t extra) override;
    // Registers each visible row's rectangle under the tool id control id + row.
    virtual void RegisterToolTips(vanta::CToolTip* tip);

    int32_t parentToolTip = 0;
};
