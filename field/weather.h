#pragma once
// The field's two weather managers, each owned by its weather task.
#include <cstdint>
#include <string>
#include <vector>

class CWeatherManager {
public:
    // Advances the weather by the frame time.
    void Update(float seconds) { elapsed_ += seconds; }
    // Draws the weather (render pass 7).
    void Draw() { ++draws_; }
    // Ends the weather before the manager goes.
    void Shutdown() { shutDown_ = true; }
    // Resets the weather state for a new map.
    void ResetForMapChange() { elapsed_ = 0; }

    // Starts a weather description (".wcd") following the own player; the
    // descriptions are kept by name until the weather itself is built.
    void StartWeather(const std::string& name) { running_.push_back(name); }
    // Stops every running weather.
    void StopAll() { running_.clear(); }
    const std::vector<std::string>& GetRunning() const { return running_; }

    float GetElapsed() const { return elapsed_; }
    int32_t GetDraws() const { return draws_; }

private:
    float elapsed_ = 0;
    int32_t draws_ = 0;
    bool shutDown_ = false;
    std::vector<std::string> running_;
};

// Creates manager A (index 0) or B (index 1) when absent; false when it
// cannot be made.
bool CreateWeatherManager(int32_t index);
// Shuts the manager down and deletes it.
void DestroyWeatherManager(int32_t index);
// Manager A or null; manager B or null.
CWeatherManager* GetWeatherManager();
CWeatherManager* GetWeatherManager2();
// Makes the next creations fail (a manager that cannot be made; tests).
void SetWeatherCreationFails(bool fails);
