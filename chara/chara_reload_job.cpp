#include "chara/chara_loader.h"
#include "chara/client_chara.h"

// The client characters load through jobs (declared with the class).
void CClientBaseChara::ReloadModel(uint32_t mask) {
    SetStagingReady(false);
    if (!CharaImmediateLoading()) LoadPlaceholderModel(mask);
    PostCharaReloadJob(this, mask);
}
