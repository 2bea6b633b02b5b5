#pragma once
// The own player of the running chara manager: the handlers, services and
// windows that act on the own character reach it through here.
#include "chara/chara_manager.h"

// Null while no chara manager runs or it holds no own player yet.
inline CMyPlayerChara* OwnPlayerChara() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
}
