#pragma once
// The own player of the running chara manager: the handlers, services and
// windows that act on the own character reach it through here.
#include "chara/chara_manager.h"

// Null while no chara manager runs or it holds no own player yet.
inline CMyPlayerChara* OwnPlayerChara() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
}

// The rate (percent) of the own player's first active entry of type 29 (the
// manager's `GetActiveEntryRate`); 100 without one. The client keeps no
// active-entry list yet, so it is always 100.
inline int32_t GetActiveEntryRate() { return 100; }
