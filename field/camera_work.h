#pragma once
// Camera works: short camera choreographies the server starts in event
// scripts. The keys come from a camera-work file or from one key of a game
// message; while a work is active the camera task takes the player's state
// every frame.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "core/math/vector_types.h"

// One camera key (the evaluated camera state has the same form).
struct CameraWorkKey {
    enum Type : int32_t { kFixedTarget = 0, kFixedEye = 1, kFollow = 2 };
    static constexpr int32_t kFlagSubstitute = 0x1;
    static constexpr int32_t kFlagAddFacing = 0x2;

    Vector3 eye;
    float eyePitch = 0.0f;
    float eyeYaw = 0.0f;
    Vector3 target;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float zoom = 0.0f;
    int32_t charaId = 0;
    int32_t durationMs = 1000;
    int32_t flags = 0;
    int32_t type = 0;

    // The eye from the target, angles and zoom (a scratch camera in the
    // camera-work mode); the eye's own angles follow.
    void ComputeEye();
    // The angles and the target from the eye and its angles.
    void ComputeTarget();
};

using CameraWorkKeys = std::deque<CameraWorkKey>;

// The single key of the server's camera move command.
struct CameraMoveCommand {
    int32_t type = 0;
    int32_t value1 = 0, value2 = 0, value3 = 0, value4 = 0, value5 = 0, value6 = 0;
    uint8_t collisionOff = 0;
    int32_t durationMs = 0;
    int32_t charaId = 0;
    int32_t flags = 0;
};

// Reads the keys of a camera-work text (UTF-16LE, the first unit a byte-order
// mark, one key per line) as stored: angles in radians, zoom as a fraction,
// no eye or target completed. Lines too short for their type are dropped.
CameraWorkKeys ParseCameraWorkText(const uint8_t* data, size_t size);
// Reads the file and completes each key (the character of a follow key, the
// eye or the target); 0 when it cannot be opened (keys untouched), else 1.
int32_t ReadCameraWorkFile(const std::string& path, CameraWorkKeys* keys);
// The path of camera-work file n in the base directory.
std::string CameraWorkFilePath(int32_t number);

class CameraWorkPlayer {
public:
    static constexpr int32_t kCameraWorkMode = 26;

    // Whether a camera work owns the camera (from Start to Stop).
    static bool IsActive();
    static bool IsRunning();
    static int32_t GetIndex();
    // Takes the keys; with addCurrent the camera's state goes in front.
    static void Load(const CameraWorkKeys& keys, bool addCurrent);
    static void PlayCameraMove(const CameraMoveCommand& command, bool addCurrent);
    static void Start(int32_t startIndex);
    // Steps the key index by time.
    static void Advance();
    // The current state, or null when there is none (one record, reused).
    static const CameraWorkKey* Evaluate();
    // Restores the camera and ends the work.
    static void Stop();
    // Forgets everything (tests, client shutdown).
    static void Reset();
};

// The camera-work active flag read outside the camera work.
inline bool IsCameraWorkActive() { return CameraWorkPlayer::IsActive(); }
