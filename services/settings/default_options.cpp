// The option defaults: "defaultoption.csv" of data archive 1, description
// text with the same sections and keys as the settings file.
#include <cstring>

#include "services/settings/client_settings.h"
#include "services/settings/settings_keys.h"
#include "core/archive/data_archive.h"
#include "core/fs/code_page.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "engine3d/attribute_file.h"
#include "platform/text/code_page.h"

namespace {

constexpr int32_t kDefaultsArchive = 1;
constexpr const char* kDefaultsFile = "defaultoption.csv";

std::u16string ClientText(const std::string& text) {
    return platform::MultiByteToWide(GetClientCodePage(), text).text;
}

void LoadTreeKey(ClientSettings& s, const dxAttributeFile& tree, const SettingKey& k) {
    if (k.special == SettingSpecial::UIType || k.special == SettingSpecial::KeepLogin) return;
    if (k.special == SettingSpecial::KphOnly && std::strcmp(k.key, "Login") == 0) return;
    const dxAttributeGroup* group = tree.FindGroup(k.treeSection ? k.treeSection : k.section);
    const dxAttribute* a = group ? group->FindAttribute(k.key) : nullptr;
    const int32_t value = a ? a->GetInt() : 0;  // 0 for a value of another kind
    static const std::string kNoText;
    const std::string& text = a ? a->GetString() : kNoText;  // empty unless a quoted string
    switch (k.kind) {
        case SettingKind::Int:
            if (k.special == SettingSpecial::SoftWareCursor) {
                ApplySpecialSettingOnLoad(s, k, value);
                return;
            }
            if (!a) return;  // the block was cleared: a missing key keeps 0
            WriteSettingField(s, k, value);
            if (k.special == SettingSpecial::MiniMapAlpha && value != 0) s.block.SettingsFlags |= kSettingsMiniMapAlphaSet;
            return;
        case SettingKind::Bit: {
            uint32_t bits = 0;
            if (a && k.special == SettingSpecial::BalloonDispTime) bits = BalloonBitsForText(ClientText(text));
            else if (value != 0) bits = k.mask;
            WriteSettingField(s, k, static_cast<int32_t>(static_cast<uint32_t>(ReadSettingField(s, k)) | bits));
            ApplySpecialSettingOnLoad(s, k, 0);
            return;
        }
        case SettingKind::Narrow:
            if (text.empty()) return;
            // Data texts are in the client code page; the record keeps system ANSI text.
            WideToNarrowField(NarrowSettingField(s, k), k.width, ClientText(text));
            ApplySpecialSettingOnLoad(s, k, 0);
            return;
        case SettingKind::Wide:
            if (!text.empty()) CopyWideCut(WideSettingField(s, k), k.width, ClientText(text));
            return;
    }
}

}  // namespace

bool LoadSettingsFromTree(const char* text, size_t size) {
    if (!text) return false;
    dxAttributeFile tree;
    const bool parsed = tree.Parse(text, size);
    ClientSettings& s = GetClientSettings();
    for (const SettingKey& k : GetSettingKeys()) LoadTreeKey(s, tree, k);
    MirrorWindowAlphaValues();
    tree.Clear();
    return parsed;
}

bool LoadPackedKeyTree(int32_t archive, const char* name) {
    LockKeeper_Load load;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(archive, name, &size)) return false;
    const uint8_t* buffer = GetReadBuffer();
    if (!buffer || size > GetReadBufferCapacity()) return false;
    LockKeeper_Container container;
    return LoadSettingsFromTree(reinterpret_cast<const char*>(buffer), size);
}

void LoadDefaultOptions() {
    std::memset(&GetClientSettings().block, 0, sizeof(SettingsBlock));
    if (AreArchivesOpen()) {
        LoadPackedKeyTree(kDefaultsArchive, kDefaultsFile);
        return;
    }
    // Before the archives are opened: read the table archive's index on its
    // own for this one file, then release it again.
    if (LoadArchiveIndex(kDefaultsArchive)) LoadPackedKeyTree(kDefaultsArchive, kDefaultsFile);
    if (ArchiveIndex* index = GetArchive(kDefaultsArchive)) {
        index->Clear();
        index->Release();
    }
}
