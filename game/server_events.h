#pragma once
// Server event commands: the deferred events that the game server's event
// messages queue (codes 1-61) run once per frame in posting order, each
// through its executor, and the run stops for the frame while the command
// just run waits for its completion (a fade, a window the player must
// close, a timer). The world the executors act on is an interface, so that
// the windows, the desktop and the characters can install it and tests can
// record it. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum EventCommandCode : int32_t {
    COMM_RECV_FADE = 1, COMM_RESVMESSAGE, COMM_RECV_CHOICE, COMM_INPUTSTRING, COMM_EVENTEND, COMM_EVENTSTART,
    COMM_RECV_MUSIC, COMM_RECV_SE, COMM_RECV_WAITFRAME, COMM_JINGLE, COMM_JINGLE_STOP, COMM_EFFECT, COMM_EFFECT_DEL,
    COMM_SELFSKILL, COMM_WARP, COMM_SVRCHG, COMM_CHG_NPCFIGURE, COMM_SHOP_BUY, COMM_SHOP_SELL, COMM_QUESTLIST,
    COMM_QUESTRECV, COMM_TRADEWINDOW, COMM_CHG_CHRFIGURE, COMM_CHG_CHREQUIP, COMM_THEATER_SCHEDULE,
    COMM_REINFORCEMENT_LIST, COMM_CHARGESHOP_OPEN, COMM_POINTSHOP_OPEN, COMM_NPCMOTION_ONE, COMM_NPCAPPEAR2,
    COMM_NPCAPPEAR3, COMM_NPCDISAPPEAR, COMM_NPCMOVE, COMM_CHIPSHOP_OPEN, COMM_INVISIBLE, COMM_REFORTIFY_LIST,
    COMM_POTENTIALFORCE_LIST, COMM_FUSIONRELEASE_LIST, COMM_CHG_FACE, COMM_INPUT_REQUEST, COMM_MARKER_VIEW,
    COMM_EVENT_VIEW_MODE, COMM_WEBBROWSER_OPEN, COMM_GUIDE_ON, COMM_IMAGE_SHOW, COMM_INTERFACE_OPEN,
    COMM_CAMERA_MOVE, COMM_CAMERA_MOVE_FILE, COMM_CAMERA_DEFAULT, COMM_IRISGACHA_OPEN, COMM_EX_EMOTION,
    COMM_EVENT_CHAT, COMM_CHANGE_SCALE, COMM_SV_STOP_CL_RESTART, COMM_CHG_DIR, COMM_STORY_FIELD_CAPTURE,
    COMM_DAILYDUNGEON_WND, COMM_CHOICE_ITEM, COMM_VOICE_START, COMM_VOICE_STOP, COMM_SEPIA,
};

// One line of an NPC talk (the data of a COMM_RESVMESSAGE event, 636 bytes).
struct ReservedMessage {
    static constexpr size_t kNameUnits = 49;
    static constexpr size_t kTextUnits = 256;
    static constexpr size_t kBytes = 636;
    uint32_t objectId = 0;
    int32_t index = 0;  // -1 marks the closing record
    uint32_t npcId = 0;
    uint32_t context = 0;
    uint32_t face = 0;
    uint16_t motion = 0x8000;  // top bit: none
    uint16_t loop = 0;
    uint16_t value = 0;
    std::array<char16_t, kNameUnits> name{};
    std::array<char16_t, kTextUnits> text{};

    void Encode(uint8_t* out) const;  // kBytes, little-endian
    static ReservedMessage Decode(const uint8_t* in);
};

// The warp record of COMM_WARP.
struct WarpRecord {
    uint8_t kind = 1;
    std::array<uint8_t, 7> bytes{};  // dest cell x, y, third, picture, picture cell x, y, last
    uint32_t mapId = 0;
    uint32_t returnFlag = 0;
    uint32_t warpKind = 0;
};

// What the executors change and ask outside the command run.
class EventWorld {
public:
    virtual ~EventWorld() = default;
    // Conditions of the waits.
    virtual int32_t FadeMode() { return 0; }
    virtual bool TalkWindowExists() { return false; }
    virtual bool AdventureActive() { return false; }
    virtual bool AdventureShown() { return false; }
    virtual bool ChoiceWindowExists() { return false; }
    virtual bool InputWindowExists() { return false; }
    virtual bool JingleFinished() { return false; }
    virtual int32_t MapKind() { return 0; }
    // Effects of the commands.
    virtual void StartFade(int32_t /*mode*/, float /*seconds*/, bool /*white*/, int32_t /*pattern*/) {}
    virtual void SetMapChangeHold(int32_t /*value*/) {}
    virtual void SetAdventureFace(uint32_t /*face*/) {}
    virtual void OpenTalkWindow(const std::u16string& /*speaker*/) {}
    virtual void TalkLine(const ReservedMessage& /*line*/) {}
    virtual void PlaySoundEffect(int32_t /*id*/, float /*volume*/) {}
    virtual void OpenChoiceWindow(int32_t /*timeoutMs*/) {}
    virtual void OpenInputWindow(int32_t /*kind*/, const std::u16string& /*prompt*/) {}
    virtual void Music(int32_t /*mode*/, int32_t /*value*/) {}
    // Modes 0 play (loop, buffer flag, volume %, pan), 1 stop, 2 volume and pan.
    virtual void Sound(int32_t /*mode*/, int32_t /*soundId*/, const std::array<int32_t, 4>& /*values*/) {}
    virtual void PlayJingle(int32_t /*soundId*/) {}
    virtual void StopJingle() {}
    // Owner -1 for none; cell -1 for none.
    virtual void PlayEffect(int32_t /*owner*/, int32_t /*effect*/, int32_t /*cellX*/, int32_t /*cellY*/,
                            float /*height*/, float /*scale*/, float /*speed*/, int32_t /*block*/,
                            int32_t /*ownerKey*/, bool /*eventMark*/) {}
    virtual void RemoveOwnerEffects(int32_t /*owner*/, int32_t /*effect*/) {}
    virtual void Warp(const WarpRecord& /*record*/) {}
    virtual void ServerChange(uint8_t /*kind*/, int32_t /*a*/, int32_t /*b*/) {}
    virtual void SendServerStopAck() {}
    virtual void ResetEventView() {}  // the event-end reset
    // The commands that open a window or change a character: code and the
    // data words in order (texts and lists decoded by the executor).
    virtual void Command(int32_t /*code*/, const std::vector<int64_t>& /*values*/, const std::u16string& /*text*/) {}
    // The commands that carry a whole record (14 skill result, 23 figure,
    // 24 equipment): its bytes as queued.
    virtual void CommandRecord(int32_t /*code*/, const uint8_t* /*bytes*/, size_t /*size*/) {}
};

// The Command code that AbortServerEvent hands the world (game message 1564):
// the login stamp windows and the field windows close, the player motion
// flags clear.
constexpr int32_t kEventAbortCommand = -1564;

// The world the run uses (a plain one that does nothing until the shell
// installs its own); returns the previous one.
std::unique_ptr<EventWorld> SetEventWorld(std::unique_ptr<EventWorld> world);
EventWorld& GetEventWorld();

// Runs the queue once (root task, once per frame): 1 when it stopped on a
// wait or a command that is not ready, else the last wait check's result.
int32_t ProcessDeferredEvents();
// Runs one command now (handlers that do not queue): wait sequence 0.
int32_t RunEventCommand(int32_t code, const uint8_t* data, size_t size);
// Empties the queue and its posted count (the completed count stays).
void ClearDeferredEvents();
// The shell's older name for the same reset.
inline void ResetDeferredEvents() { ClearDeferredEvents(); }
// Game message 1564: the event ends at once.
void AbortServerEvent();

// The talk lines of one NPC talk, collected until the server flushes them.
constexpr int32_t kReservedMessagesMax = 48;
void AddReservedMessage(uint32_t npcId, uint16_t motion, uint16_t loop, const std::u16string& text,
                        const std::u16string& speaker, uint32_t face, uint16_t value);
void CloseReservedMessages();
// Game message 1018: stamps the own id and posts one event per line.
void FlushReservedMessages(uint32_t ownId);
// Game message 1015.
void ClearReservedMessages();
int32_t ReservedMessageCount();
// Game message 1514 sets the talk context; the event's end clears it.
constexpr uint32_t kNoTalkContext = 0xFFFFFFFFu;  // -1: none
void SetTalkContext(uint32_t value);
// Releases the reserved lines (shutdown, logout).
void ReleaseServerEventRecords();

// ---- completion and waits ----
int32_t SetEventCommandCompletion(int32_t code, const uint32_t* values, int32_t count);
int32_t ResolveEventCommandWait();
// A talk line that is not the closing record counts itself completed.
void CountEventCommandCompleted();
bool IsEventCommandWaiting();
int32_t GetCompletedEventCount();
int32_t GetPendingCompletionCode();
// The frame time the waits count down by (seconds); the frame timer's by default.
void SetEventFrameClock(float (*seconds)());
