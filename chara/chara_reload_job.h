#pragma once
// The client characters' model reload job: the load of PostCharaReloadJob
// with a step that runs after the staging load only when the job runs on a
// worker thread (the motion files are read ahead there, so the first play of
// an action on the main thread finds them cached).
#include <cstdint>
#include <functional>
#include <vector>

class CCharacter;
class CClientBaseChara;

void PostCharaReloadJob(CCharacter* chara, uint32_t mask, std::function<void()> onWorker);

// Reads the body motion files of actions 1 to 80 of the character's weapon
// table into the motion cache, and those of the parts given (the part slots
// the staging load gave a model that can play motions); the number of
// motions found. Safe on a
// worker: it reads the character's file names and weapon tables, which only
// the main thread changes before it posts the job, and the manager's action
// table, loaded before any character; the cache takes its own lock.
int32_t PreloadActionMotions(CClientBaseChara& chara, const std::vector<int32_t>& animatedParts = {});
