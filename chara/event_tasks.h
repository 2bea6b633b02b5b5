#pragma once
// Timed character events that server event scripts ask for: a line of
// speech over a character, or a change of a character's scale, a little
// later. The event-task list task runs the list every frame; each task
// counts its own time from the frame durations, acts once when its delay
// has passed and is then removed.
#include <cstdint>
#include <list>
#include <memory>
#include <string>

class CEventTask {
public:
    virtual ~CEventTask() = default;
    // One frame of the task; seconds is the last frame's duration.
    virtual void Update(float seconds) = 0;
    virtual void Draw(int32_t /*pass*/, int32_t /*value*/) {}
    // Runs just before the task is destroyed by the runner.
    virtual void OnEnd() {}
    bool IsFinished() const { return finished_; }

protected:
    void Finish() { finished_ = true; }

private:
    bool finished_ = false;
};

// Shows a speech balloon over a character (0: the own player, as an
// announcement) once its delay has passed.
class CBlowEventTask final : public CEventTask {
public:
    CBlowEventTask(int32_t charaId, std::u16string text, int32_t delayMs, int32_t durationMs);
    void Update(float seconds) override;
    int32_t Elapsed() const { return elapsed_; }

private:
    int32_t charaId_;
    int32_t delay_;
    int32_t duration_;
    std::u16string text_;
    int32_t elapsed_ = 0;
};

// Starts a scale change (scale in thousandths) on a character once its delay
// has passed.
class CChangeScaleEventTask final : public CEventTask {
public:
    CChangeScaleEventTask(int32_t charaId, int32_t scale, int32_t delayMs, int32_t changeMs);
    void Update(float seconds) override;

private:
    int32_t charaId_;
    int32_t scale_;
    int32_t delay_;
    int32_t change_;
    int32_t elapsed_ = 0;
};

// The event-task list, in the order of adding; it owns its tasks.
using EventTaskList = std::list<std::unique_ptr<CEventTask>>;
EventTaskList& GetEventTaskList();
// One frame: every task runs, finished ones end and go.
void EventTaskExec(float seconds);
// Ends and deletes every task without running it.
void ClearEventTaskList();
// Draws every task in list order.
void EventTaskDraw(int32_t pass, int32_t value);
