#include "game/friend_list.h"

int32_t GetJobTier(int32_t job) {
    if (job == 120) return 3;
    switch (job % 10) {
        case 3: return 1;
        case 5: return 2;
        case 7: return 3;
        default: return 0;
    }
}

CFriendlistMng& CFriendlistMng::GetInstance() {
    static CFriendlistMng list;
    return list;
}

FriendEntry* CFriendlistMng::Entry(uint32_t character_id) {
    for (auto& e : entries_) {
        if (e && e->characterId == character_id) return &*e;
    }
    return nullptr;
}

const FriendEntry* CFriendlistMng::Find(uint32_t character_id) const {
    return const_cast<CFriendlistMng*>(this)->Entry(character_id);
}

FriendEntry* CFriendlistMng::EntryOrNew(uint32_t character_id) {
    if (FriendEntry* e = Entry(character_id)) return e;
    for (int32_t i = 0; i < kMaxFriends; ++i) {
        auto& slot = entries_[static_cast<size_t>(i)];
        if (slot) continue;
        slot.emplace();
        slot->index = i;
        slot->characterId = character_id;
        return &*slot;
    }
    return nullptr;
}

bool CFriendlistMng::AddFriend(uint32_t character_id, const std::u16string& name) {
    if (Entry(character_id) != nullptr) return false;
    FriendEntry* e = EntryOrNew(character_id);
    if (e == nullptr) return false;
    e->name = name;
    Redraw();
    return true;
}

std::optional<std::u16string> CFriendlistMng::RemoveFriend(uint32_t character_id) {
    for (auto& e : entries_) {
        if (!e || e->characterId != character_id) continue;
        std::u16string name = std::move(e->name);
        e.reset();
        Redraw();
        return name;
    }
    return std::nullopt;
}

void CFriendlistMng::SetFriendInfo(uint32_t character_id, const FriendInfo& info) {
    FriendEntry* e = EntryOrNew(character_id);
    if (e == nullptr) return;
    e->status = info.status;
    e->job = info.status == 3 ? kHiddenJob : info.job;
    e->baseLevel = info.baseLevel;
    e->jobLevels[static_cast<size_t>(GetJobTier(info.job))] = info.jobLevel;
    e->online = info.online;
    e->mapId = info.mapId;
    e->name = info.name;
    e->comment = info.comment.substr(0, kMaxCommentChars);
    Redraw();
}

void CFriendlistMng::SetFriendLevel(uint32_t character_id, int32_t job, int32_t base_level, int32_t job_level) {
    FriendEntry* e = Entry(character_id);
    if (e == nullptr) return;
    e->baseLevel = base_level;
    e->jobLevels[static_cast<size_t>(GetJobTier(job))] = job_level;
    if (e->status != 3 || (job & 0x8000) != 0) e->job = job;
    Redraw();
}

void CFriendlistMng::SetFriendMap(uint32_t character_id, uint32_t map_id) {
    if (FriendEntry* e = Entry(character_id)) {
        e->mapId = map_id;
        Redraw();
    }
}

void CFriendlistMng::SetFriendOnline(uint32_t character_id, uint8_t online) {
    FriendEntry* e = Entry(character_id);
    if (e == nullptr) return;
    e->online = online;
    if (online == 0) {
        e->baseLevel = 0;
        e->jobLevels = {};
        e->job = -1;
        e->mapId = 0;
        e->comment.clear();
    }
    Redraw();
}

void CFriendlistMng::SetFriendComment(uint32_t character_id, const std::u16string& comment) {
    if (FriendEntry* e = Entry(character_id)) {
        e->comment = comment.substr(0, kMaxCommentChars);
        Redraw();
    }
}

int32_t CFriendlistMng::Count() const {
    int32_t n = 0;
    for (const auto& e : entries_) n += e ? 1 : 0;
    return n;
}

std::vector<uint32_t> CFriendlistMng::CharacterIds() const {
    std::vector<uint32_t> ids;
    for (const auto& e : entries_) {
        if (e) ids.push_back(e->characterId);
    }
    return ids;
}

void CFriendlistMng::Clear() {
    for (auto& e : entries_) e.reset();
    ownStatus = 0;
    ownComment.clear();
    pendingRegisterKind = -1;
    Redraw();
}

void RefreshFriendlistOwnEntry() { CFriendlistMng::GetInstance().RequestOwnEntryRefresh(); }
