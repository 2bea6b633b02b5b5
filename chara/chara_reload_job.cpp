#include "chara/chara_loader.h"
#include "chara/client_chara.h"

// The client characters load through jobs (declared with the class).
void CClientBaseChara::ReloadModel(uint32_t mask) {
    if (!refreshingLook_) {
        // A look switch that rebuilds the whole model reloads it itself.
        const uint32_t before = reloadsPosted_;
        refreshingLook_ = true;
        RefreshLook(false);
        refreshingLook_ = false;
        if (reloadsPosted_ != before) return;
    }
    ++reloadsPosted_;
    SetStagingReady(false);
    if (!CharaImmediateLoading()) LoadPlaceholderModel(mask);
    PostCharaReloadJob(this, mask);
}
