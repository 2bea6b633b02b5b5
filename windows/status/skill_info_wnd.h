#pragma once
// The skill information windows: a right click on any skill icon shows one
// skill record (icon, name, up to five numbers, its target, the weapons it
// needs, restrictions, war conditions, the own player's level requirements
// and a scrolling description). Skills of the another-world table open the
// wider window with the icons of the skills that come with it. Only one of
// the two is open; each opens where the other was. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

struct AnotherSkillInfoRecord;
struct SkillEffectRecord;

constexpr int32_t kSkillInfoWndId = 3800;
constexpr int32_t kAnotherSkillInfoWndId = 3850;
constexpr int32_t kSkillInfoStatics = 14;
constexpr int32_t kSkillInfoDescPage = 5;

// The texts of the statics as the record gives them ("" hides a static and
// its label picture); the window sets them on its controls.
struct SkillInfoTexts {
    std::array<std::u16string, kSkillInfoStatics> statics;
    std::array<bool, kSkillInfoStatics> shown{};
};
// The statics of a record for the own player (requirements from its learned
// skills); another: the another-world window's two restriction lines.
SkillInfoTexts BuildSkillInfoTexts(const SkillEffectRecord& record, bool another);

class CSkillInfoWnd : public CCtrlDialog {
public:
    static CSkillInfoWnd& Instance();
    ~CSkillInfoWnd() override;

    int32_t OnCreate() override;
    void Draw() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    virtual void SetSkill(const SkillEffectRecord* record);

    const std::u16string& Name() const { return name_; }
    const std::vector<std::u16string>& DescLines() const { return descLines_; }
    const vanta::CStatic& Static(int32_t i) const { return statics_[static_cast<size_t>(i)]; }
    const CSkillIcon& Icon() const { return icon_; }
    int32_t DescTop() const { return descTop_; }
    vanta::Rect DescBox() const { return descBox_; }
    void RefreshIcon();

protected:
    explicit CSkillInfoWnd(bool another);
    void CreateBody();

    bool isAnother_ = false;
    CSkillIcon icon_;
    std::array<vanta::CStatic, kSkillInfoStatics> statics_;
    std::array<vanta::CPicBox, 8> labels_;
    vanta::CScrollBar scroll_;
    std::u16string name_;
    std::u16string weaponTip_;
    std::vector<std::u16string> descLines_;
    int32_t descTop_ = 0;
    vanta::Rect descBox_{};
    const SkillEffectRecord* record_ = nullptr;
};

class CAnotherSkillInfoWnd : public CSkillInfoWnd {
public:
    // One skill that comes with the another-world skill, with its tooltip.
    class CAddSkillIcon : public CSkillIcon {
    public:
        int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
        int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
        std::u16string tip;
    };

    static CAnotherSkillInfoWnd& Instance();
    CAnotherSkillInfoWnd();
    ~CAnotherSkillInfoWnd() override;
    int32_t OnCreate() override;
    void Draw() override;
    void SetAnotherSkill(const AnotherSkillInfoRecord* row, int32_t level);
    const CAddSkillIcon& AddedIcon(int32_t i) const { return added_[static_cast<size_t>(i)]; }

private:
    vanta::CStatic caption_;
    std::array<CAddSkillIcon, 5> added_;
};

// The matching window for a record at a screen point (null: nothing).
void OpenSkillInfoForRecord(int32_t x, int32_t y, const SkillEffectRecord* record);
void OpenSkillInfoWnd(int32_t x, int32_t y, const SkillEffectRecord* record);
void OpenAnotherSkillInfoWnd(int32_t x, int32_t y, const AnotherSkillInfoRecord* row, int32_t level);
void CloseSkillInfoWnd();
void CloseAnotherSkillInfoWnd();
bool IsSkillInfoWndOpen();
bool IsAnotherSkillInfoWndOpen();
// The open window's icon again (the partner skills changed).
void RefreshSkillInfoIcon();

// Registers the opener of the icons and the windows' close entries.
void RegisterSkillInfoWnd();
