#pragma once
// The tasks the shell keeps at the top of the task tree and the interface's
// sound-effect control; the shell's game start-up (app/game_init.h) fills
// them, every game folder reads them.
struct TaskNode;
class CCtrl_SndSE;

// The three tasks kept by the shell (null before InitGameTasks and after
// KillRootTask; the game task also between its kill and its replacement).
TaskNode* GetRootTask();
TaskNode* GetSceneRootTask();
TaskNode* GetGameTask();

// The UI sound-effect control created by InitGameTasks (null before).
CCtrl_SndSE* GetUiSoundControl();

// The slots the shell fills.
TaskNode*& RootTaskSlot();
TaskNode*& SceneRootTaskSlot();
TaskNode*& GameTaskSlot();
CCtrl_SndSE*& UiSoundControlSlot();
