#pragma once
// The client-side character every visible actor derives from: its base
// information and status words, equipment and weapons, the look its
// appearance codes and equipment give (model and part file names), loading
// those files through the client load parser, motions and actions, fades and
// the per-frame update.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chara/character.h"
#include "chara/chara_battle_info.h"
#include "chara/own_player_info.h"

struct CharaPartsDesc;

inline constexpr int32_t kEquipSlots = 14;

// The commands of a motion event text: spaces separate words, a word ending
// in ',' ends a command, and the text's last character ends the last word
// and command (a text ending in a space drops its last command).
std::vector<std::vector<std::string>> SplitMotionEvent(const std::string& text);

class CClientBaseChara : public CCharacter {
public:
    static constexpr uint32_t kStatusDead = 0x200;       // status word 0
    static constexpr uint32_t kStatusHidden = 0x20;      // status word 1

    CClientBaseChara();
    ~CClientBaseChara() override;

    // ---- loading ----
    bool LoadModel(dxModel* model) override;
    bool LoadPart(int32_t part, dxModel* model) override;
    bool ApplyMotion(float blendMs) override;
    bool LoadPlaceholderModel(uint32_t mask) override;
    void AddCollisionBox(dxModel* model) override;
    int32_t GetWeaponType() const override;
    bool CommitLoadedModel() override;
    // Shows the placeholder (unless loading is immediate) and posts the
    // "ReloadModel" job (chara_loader.cpp).
    void ReloadModel(uint32_t mask) override;

    // ---- state ----
    virtual void InitState();
    virtual void FrameUpdate(float seconds);
    bool IsLive() const { return live_; }
    void SetLive(bool live) { live_ = live; }
    CharaBaseInfo& GetBaseInfo() { return baseInfo_; }
    const CharaBaseInfo& GetBaseInfo() const { return baseInfo_; }
    void SetBaseInfoRaw(const CharaBaseInfo& info) { baseInfo_ = info; }
    void SetBaseInfo(const std::u16string& name, uint8_t race, uint8_t form, uint8_t sex, int16_t face,
                     int16_t hairStyle, int8_t hairColour, int16_t secondHairStyle, uint8_t secondHairColour);
    CharaStatusInfo& GetStatusInfo() { return statusInfo_; }
    CharaBattleInfo& GetBattleInfo() { return battleInfo_; }
    const CharaBattleInfo& GetBattleInfo() const { return battleInfo_; }
    // Status words 0..10 (0 and 1 live in the status record).
    uint32_t GetStatusWord(int32_t word) const;
    void SetStatusWord(int32_t word, uint32_t value);
    void SetStatusInfo(const std::array<int32_t, 10>& values, uint32_t word0, uint32_t word1);
    bool IsDead() const override { return (GetStatusWord(0) & kStatusDead) != 0; }
    void SetDead(bool dead) override;
    bool IsHiddenByState() const { return (GetStatusWord(1) & kStatusHidden) != 0; }
    bool HasAppearance() const;
    int32_t GetRunSpeed() const { return runSpeed_; }
    void SetRunSpeed(int32_t speed) { runSpeed_ = speed; }
    // Whether the character's model (the body) is shown.
    bool IsDrawReady() const;

    // ---- weapons ----
    void SetLeftWeaponType(int32_t type);
    void SetRightWeaponType(int32_t type);
    int32_t GetLeftWeaponType() const { return leftWeapon_; }
    int32_t GetRightWeaponType() const { return rightWeapon_; }
    bool UsesRightWeapon() const;
    // Graphic 0 and 1 of a hand's weapon (index 0 or 1).
    void SetLeftWeaponGraphic(int32_t index, int32_t graphic);
    void SetRightWeaponGraphic(int32_t index, int32_t graphic);
    int32_t GetLeftWeaponGraphic(int32_t index) const;
    int32_t GetRightWeaponGraphic(int32_t index) const;

    // ---- look ----
    // The default names of the base information.
    void BuildDefaultPartsDesc(CharaPartsDesc* desc) const;
    void BuildPartsDesc(CharaPartsDesc* desc) const { BuildDefaultPartsDesc(desc); }
    // Builds the look from up to 14 picture ids (full: over the default
    // look, and reloads the model); false when an id is refused.
    virtual bool ApplyEquipment(const uint32_t* ids, int32_t count, bool full, bool save, int32_t motionArgument,
                                bool keepMotion);
    virtual bool RebuildParts();
    uint32_t GetPartId(int32_t slot) const;
    bool MakeModelFileName(const std::string& name, std::string* out, bool typePrefix) const;
    bool MakePartFileName(const std::string& name, std::string* out, bool* female) const;
    static void ApplyHairColour(std::string& name, int32_t colour);
    static void ApplyBodyNumber(int32_t number, std::string& a, std::string& b, std::string& c);
    bool LoadExtraModel(const std::string& name, dxModel* target);
    // The aura effect's instance id (-1 none); on: a new one for the look.
    int32_t GetAuraEffectId() const { return auraEffectId_; }
    void RefreshAuraEffect(bool on);

    // ---- motions ----
    // 1 when started, 0 when refused.
    int32_t PlayMotion(int32_t id, bool loop, int32_t variant, bool allowSame, bool noBlend, bool preview);
    void PlayMotion(int32_t id, bool loop) override { PlayMotion(id, loop, 0, false, false, false); }
    // Plays motion file number n as motion id; always 0.
    int32_t PlayAction(int32_t number, int32_t id, bool loop, bool keepSame, bool reuseSame);
    // A character standing idle takes the idle motion its state asks for.
    void UpdateIdleMotion();
    const std::string& GetIdleOverride() const { return idleOverride_; }
    bool ApplyBodyMotion(const std::string& name, float blendMs, dxModel* model);
    bool ApplyPartMotion(int32_t part, const std::string& name, float blendMs, dxModel* model);
    // The motion name the tables give a motion id (the idle and walk files
    // without the action table).
    static std::string MotionNameOf(int32_t id);

    // ---- motion events ----
    // Pops every pending model event (body first, then parts 0..26) and
    // runs its commands.
    void ProcessMotionEvents();
    void DispatchMotionEvent(float value, const std::string& text);
    virtual void OnMotionEvent(float value, const std::vector<std::string>& words);
    // The effects "EFF" events started and "DELEFF" has not removed.
    const std::vector<int32_t>& EventEffects() const { return eventEffects_; }

    // ---- fades ----
    void StartFade(int32_t type, float seconds) override;
    float GetFadeValue() const override { return alpha_; }
    int32_t GetFadeMode() const { return fadeMode_; }
    void UpdateFade(float seconds);

protected:
    std::string MotionPrefix() const;

private:
    std::vector<int32_t> eventEffects_;
    bool live_ = false;
    std::string idleOverride_;
    int32_t moveMode_ = 0;
    std::array<uint32_t, kEquipSlots> currentEquip_{};
    std::array<uint32_t, kEquipSlots> savedEquip_{};
    int32_t pictEffectId_ = 0;
    bool substituteLook_ = false;
    int32_t walkSpeed_ = 120;
    int32_t runSpeed_ = 330;
    CharaBaseInfo baseInfo_;
    CharaStatusInfo statusInfo_;
    CharaBattleInfo battleInfo_;
    std::array<uint32_t, 9> statusWords_{};  // words 2..10
    int32_t leftWeapon_ = 0;
    int32_t rightWeapon_ = 0;
    std::array<int32_t, 2> leftGraphic_{};
    std::array<int32_t, 2> rightGraphic_{};
    int32_t auraEffectId_ = -1;
    int32_t fadeMode_ = 0;
    float fadeRate_ = 2.0f;
    int16_t bodyFormOverride_ = -1;
};
