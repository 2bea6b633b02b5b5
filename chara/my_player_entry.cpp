#include "chara/my_player_entry.h"

#include <memory>

#include "chara/chara_manager.h"
#include "chara/own_player_flags.h"
#include "chara/own_player_info.h"

namespace {

struct MyPlayerStore {
    std::unique_ptr<CCharacter> player;
    MyPlayerCreateValues create;
    MyPlayerEntryValues entry;
    int32_t modelReloads = 0;
};

MyPlayerStore& Store() {
    static MyPlayerStore store;
    return store;
}

}  // namespace

CCharacter* CreateMyPlayer(const MyPlayerCreateValues& values) {
    MyPlayerStore& s = Store();
    if (CCharaMngForCli::GetMyPlayer() == s.player.get()) CCharaMngForCli::SetMyPlayer(nullptr);
    s.player = std::make_unique<CCharacter>();
    s.create = values;
    s.entry = MyPlayerEntryValues{};
    CCharacter& player = *s.player;
    player.SetObjectId(values.objectId);
    player.SetCellPos(values.cellX, values.cellY);
    player.SetPosition(values.cellX * 100.0f + 50.0f, 0.0f, values.cellY * 100.0f + 50.0f);
    CCharaMngForCli::SetMyPlayer(&player);
    GetOwnPlayerInfo().base.name = values.name;
    OwnPlayerFlags flags = GetOwnPlayerFlags();
    flags.exists = true;
    SetOwnPlayerFlags(flags);
    return &player;
}

void ReleaseMyPlayer() {
    MyPlayerStore& s = Store();
    if (s.player && CCharaMngForCli::GetMyPlayer() == s.player.get()) CCharaMngForCli::SetMyPlayer(nullptr);
    s.player.reset();
    s.create = MyPlayerCreateValues{};
    s.entry = MyPlayerEntryValues{};
    OwnPlayerFlags flags = GetOwnPlayerFlags();
    flags.exists = false;
    SetOwnPlayerFlags(flags);
}

const MyPlayerCreateValues& GetMyPlayerCreateValues() { return Store().create; }
MyPlayerEntryValues& GetMyPlayerEntryValues() { return Store().entry; }
int32_t GetMyPlayerModelReloads() { return Store().modelReloads; }
void ReloadMyPlayerModel() { ++Store().modelReloads; }
