#include "windows/login/loading_model.h"

// The model and its background come with the loading screen window.
void CLoadingModel::Draw(int32_t) {}

CLoadingModel& GetLoadingModel() {
    static CLoadingModel model;
    return model;
}
