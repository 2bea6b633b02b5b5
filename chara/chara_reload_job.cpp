#include "chara/chara_reload_job.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "chara/chara_load_parser.h"
#include "chara/chara_loader.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/part_motion_prefix.h"

namespace {

constexpr int32_t kPreloadFirstAction = 1;
constexpr int32_t kPreloadLastAction = 80;

}  // namespace

int32_t PreloadActionMotions(CClientBaseChara& chara, const std::vector<int32_t>& animatedParts) {
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return 0;
    std::set<int32_t> numbers;
    for (int32_t motion = kPreloadFirstAction; motion <= kPreloadLastAction; ++motion) {
        const int32_t number = manager->GetWeaponMotionNumber(chara, motion);
        if (number > 0) numbers.insert(number);
    }
    // The clips go to the cache through models of the job's own; the
    // character's models are left alone.
    std::vector<std::string> partPrefixes;
    for (int32_t part : animatedParts) {
        std::string prefix = PartMotionPrefix(chara.GetPartName(part), chara.GetBaseInfo().race, chara.GetTypeId());
        if (!prefix.empty()) partPrefixes.push_back(std::move(prefix));
    }
    CCharaLoadParser& parser = CCharaLoadParser::Client();
    CToonModel scratch;
    CToonModel partScratch;
    int32_t found = 0;
    char name[16];
    for (int32_t number : numbers) {
        std::snprintf(name, sizeof name, "%03d", number);
        if (chara.ApplyBodyMotion(name, 0.0f, &scratch)) ++found;
        for (const std::string& prefix : partPrefixes)
            if (parser.LoadPartMotionWithFallback(prefix + name, &partScratch, 0.0f)) ++found;
    }
    return found;
}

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
    PostCharaReloadJob(this, mask, [this] {
        // The parts the staging load gave a model that can play motions.
        std::vector<int32_t> animated;
        for (int32_t part = 0; part < kCharaPartCount; ++part)
            if (StagingPart(part).IsSkinned()) animated.push_back(part);
        PreloadActionMotions(*this, animated);
    });
}
