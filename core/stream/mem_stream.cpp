/*
 * Keeps a stream's bytes and position in one vntBuffer, reached through active_, which is null,
 * own_ or a buffer from outside. Create, OpenMemory and Attach first close the former buffer and
 * then select the new one. Reads and searches are passed straight on once active_ is known to be
 * set. Writes first make room through EnsureSize or EnsureElement and then let the buffer store
 * the data.
 */
#include "core/stream/mem_stream.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/memory/str_funcs.h"
#include "core/memory/wide_format.h"

namespace vanta {

vntMemStream::vntMemStream(uint32_t size) { Create(size); }

// An attached buffer must still exist here, since Close frees its storage through the bare
// pointer.
vntMemStream::~vntMemStream() { Close(); }

int vntMemStream::Close() {
    if (active_ != nullptr) active_->Free();
    active_ = nullptr;
    return 0;
}

// Takes no ownership of the buffer object. Attaching the buffer that is already active empties it,
// because Close runs first.
bool vntMemStream::Attach(vntBuffer& buffer) {
    Close();
    active_ = &buffer;
    return true;
}

bool vntMemStream::OpenMemory(void* memory, uint32_t size) {
    Close();
    // Tested after Close, so a refused call still drops the former buffer. Null memory with size 0
    // is accepted.
    if (memory == nullptr && size != 0) return false;
    own_.Attach(memory, size);
    active_ = &own_;
    return true;
}

bool vntMemStream::Create(uint32_t size) {
    Close();
    // active_ is set only after the allocation succeeds, so a failure leaves the stream with no
    // buffer.
    if (!own_.Alloc(size)) return false;
    active_ = &own_;
    return true;
}

// end is 64 bits wide so that a position plus a length cannot wrap: 0xFFFFFFF0 + 0x20 gives
// 0x100000010, which is refused here.
bool vntMemStream::EnsureSize(uint64_t end) {
    if (active_ == nullptr || end > UINT32_MAX) return false;
    if (end <= active_->Size()) return true;  // borrowed memory refuses any Grow
    return active_->Grow(static_cast<uint32_t>(end));
}

// Rounds the position up and asks for n bytes from there: position 5, alignment 4 and n 4 give 8 +
// 4, so at least 12 bytes. The position itself is left for the buffer's Put call to move.
// alignment must not be 0.
bool vntMemStream::EnsureElement(uint32_t alignment, uint32_t n) {
    if (active_ == nullptr) return false;
    const uint64_t position = active_->Position();
    const uint64_t aligned = (position + alignment - 1) / alignment * alignment;
    return EnsureSize(aligned + n);
}

bool vntMemStream::Read(void* destination, uint32_t n) {
    return active_ != nullptr && active_->Read(destination, n);
}

bool vntMemStream::ReadInto(vntBuffer& target) {
    if (active_ == nullptr) return false;
    // Without this test the Free below would destroy the content that is to be copied.
    if (&target == active_) return true;
    target.Free();
    // A source without storage is a success that leaves the target empty.
    if (active_->Storage() == nullptr) return true;
    target.CopyFrom(*active_);
    // Comparing the sizes is how a copy that could not be made is noticed.
    return target.Size() == active_->Size();
}

bool vntMemStream::Write(const void* source, uint32_t n) {
    // Existing bytes are overwritten and only the shortfall is added: with size 10, position 8 and
    // n 4 the buffer grows to 12. The sum is made in 64 bits so it cannot wrap.
    if (active_ == nullptr || !EnsureSize(uint64_t{active_->Position()} + n)) return false;
    return active_->Write(source, n);
}

bool vntMemStream::VPrintf(const char* format, va_list args) {
    if (active_ == nullptr || format == nullptr) return false;
    va_list measure;
    // The arguments are walked twice, once to measure and once to format, and a va_list can only
    // be walked once, so the measuring pass uses a copy.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return false;
    // One extra char for the terminator, which is not written to the stream.
    std::vector<char> text(static_cast<size_t>(length) + 1);
    const int written = VSNPrintf(text.data(), text.size(), format, args);
    // The measuring call and VSNPrintf are different functions; if they disagree on the length,
    // nothing is written.
    if (written != length) return false;
    return Write(text.data(), static_cast<uint32_t>(length));
}

bool vntMemStream::VPrintfW(const char16_t* format, va_list args) {
    if (active_ == nullptr || format == nullptr) return false;
    std::u16string text;
    va_list copy;
    // Where va_list is an array type, the parameter args is really a pointer and &args would have
    // the wrong type. The local copy gives FormatWide a true va_list to consume.
    va_copy(copy, args);
    FormatWide(text, format, &copy);
    va_end(copy);
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        // Low byte first whatever the host's byte order: U+3042 is stored as 0x42, 0x30. No
        // terminator is added.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    if (bytes.size() > UINT32_MAX) return false;
    return Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool vntMemStream::Seek(uint32_t position) { return active_ != nullptr && active_->Seek(position); }

// Without a buffer GetSize gives 0, and Seek then answers false.
bool vntMemStream::SeekEnd() { return Seek(GetSize()); }

// Stricter than the other methods, which test only active_: an active buffer without storage
// counts as not open, yet calls are still passed on to it.
bool vntMemStream::IsOpen() const { return active_ != nullptr && active_->Storage() != nullptr; }

uint32_t vntMemStream::GetSize() { return active_ != nullptr ? active_->Size() : 0; }

uint32_t vntMemStream::Tell() { return active_ != nullptr ? active_->Position() : 0; }

// ---- typed reads ----

bool vntMemStream::ReadWString(char16_t* destination, uint32_t capacityBytes) {
    // The wide text reads take their capacity in bytes, not characters: a char16_t[32] passes 64.
    return active_ != nullptr && active_->ReadWString(destination, capacityBytes);
}
bool vntMemStream::ReadString(char* destination, uint32_t capacity) {
    return active_ != nullptr && active_->ReadString(destination, capacity);
}
bool vntMemStream::ReadWLine(char16_t* destination, uint32_t capacityBytes) {
    return active_ != nullptr && active_->ReadWLine(destination, capacityBytes);
}
bool vntMemStream::ReadLine(char* destination, uint32_t capacity) {
    return active_ != nullptr && active_->ReadLine(destination, capacity);
}
bool vntMemStream::GetU8(uint8_t& out) { return active_ != nullptr && active_->GetU8(out); }
bool vntMemStream::GetU16(uint16_t& out) { return active_ != nullptr && active_->GetU16(out); }
bool vntMemStream::GetU32(uint32_t& out) { return active_ != nullptr && active_->GetU32(out); }
bool vntMemStream::GetS32(int32_t& out) { return active_ != nullptr && active_->GetS32(out); }
bool vntMemStream::GetFloat(float& out) { return active_ != nullptr && active_->GetFloat(out); }
bool vntMemStream::GetVector4i(vntInt4& out) {
    return active_ != nullptr && active_->GetVector4i(out);
}
bool vntMemStream::GetVector2(vntFloat2& out) {
    return active_ != nullptr && active_->GetVector2(out);
}
bool vntMemStream::GetVector3(vntFloat3& out) {
    return active_ != nullptr && active_->GetVector3(out);
}
bool vntMemStream::GetVector4(vntFloat4& out) {
    return active_ != nullptr && active_->GetVector4(out);
}
bool vntMemStream::GetQuat(vntFloat4& out) { return active_ != nullptr && active_->GetQuat(out); }
bool vntMemStream::GetMatrix(vntFloat4x4& out) {
    return active_ != nullptr && active_->GetMatrix(out);
}
// In the pointer getters null covers a missing buffer as well as a null from the buffer itself.
const char* vntMemStream::GetStringPtr() {
    return active_ != nullptr ? active_->GetStringPtr() : nullptr;
}
const char16_t* vntMemStream::GetWStringPtr() {
    return active_ != nullptr ? active_->GetWStringPtr() : nullptr;
}
const uint8_t* vntMemStream::GetU8Ptr() { return active_ != nullptr ? active_->GetU8Ptr() : nullptr; }
const uint16_t* vntMemStream::GetU16Ptr() {
    return active_ != nullptr ? active_->GetU16Ptr() : nullptr;
}
const uint32_t* vntMemStream::GetU32Ptr() {
    return active_ != nullptr ? active_->GetU32Ptr() : nullptr;
}
const int32_t* vntMemStream::GetS32Ptr() {
    return active_ != nullptr ? active_->GetS32Ptr() : nullptr;
}
const float* vntMemStream::GetFloatPtr() {
    return active_ != nullptr ? active_->GetFloatPtr() : nullptr;
}
const vntInt4* vntMemStream::GetVector4iPtr() {
    return active_ != nullptr ? active_->GetVector4iPtr() : nullptr;
}
const vntFloat2* vntMemStream::GetVector2Ptr() {
    return active_ != nullptr ? active_->GetVector2Ptr() : nullptr;
}
const vntFloat3* vntMemStream::GetVector3Ptr() {
    return active_ != nullptr ? active_->GetVector3Ptr() : nullptr;
}
const vntFloat4* vntMemStream::GetVector4Ptr() {
    return active_ != nullptr ? active_->GetVector4Ptr() : nullptr;
}
const vntFloat4* vntMemStream::GetQuatPtr() {
    return active_ != nullptr ? active_->GetQuatPtr() : nullptr;
}
const vntFloat4x4* vntMemStream::GetMatrixPtr() {
    return active_ != nullptr ? active_->GetMatrixPtr() : nullptr;
}

// ---- typed writes ----

bool vntMemStream::PutU8(uint8_t value) { return EnsureElement(1, 1) && active_->PutU8(value); }
// In the typed writes EnsureElement is false without an active buffer, so the right side never
// runs on a null pointer. Its alignment and size must match how the buffer places the element: a
// 16-bit value at position 3 goes to 4 and needs 6 bytes.
bool vntMemStream::PutU16(uint16_t value) {
    return EnsureElement(2, 2) && active_->PutU16(value);
}
bool vntMemStream::PutU32(uint32_t value) {
    return EnsureElement(4, 4) && active_->PutU32(value);
}
bool vntMemStream::PutS32(int32_t value) { return EnsureElement(4, 4) && active_->PutS32(value); }
bool vntMemStream::PutFloat(float value) {
    return EnsureElement(4, 4) && active_->PutFloat(value);
}
// Sixteen-byte alignment can leave a gap: from position 20 the element starts at 32 and ends at
// 48.
bool vntMemStream::PutVector4i(const vntInt4& value) {
    return EnsureElement(16, 16) && active_->PutVector4i(value);
}
bool vntMemStream::PutVector2(const vntFloat2& value) {
    return EnsureElement(4, 8) && active_->PutVector2(value);
}
// Aligned to its 4-byte components, not to its size: from position 6 it takes bytes 8 to 19.
bool vntMemStream::PutVector3(const vntFloat3& value) {
    return EnsureElement(4, 12) && active_->PutVector3(value);
}
bool vntMemStream::PutVector4(const vntFloat4& value) {
    return EnsureElement(16, 16) && active_->PutVector4(value);
}
bool vntMemStream::PutQuat(const vntFloat4& value) {
    return EnsureElement(16, 16) && active_->PutQuat(value);
}
// Alignment 16 but 64 bytes long: from position 70 it starts at 80 and needs 144 bytes.
bool vntMemStream::PutMatrix(const vntFloat4x4& value) {
    return EnsureElement(16, 64) && active_->PutMatrix(value);
}

namespace {

// Bytes of count units of the given size (count 0: the text's length, plus
// the terminator when asked); -1 when it does not fit 32 bits.
template <typename Unit>
int64_t CountedBytes(const Unit* text, uint32_t count, bool terminator) {
    // A non-zero count is used as it stands, without looking for a terminator, so the text must
    // hold that many units. With count 0, u"abc" gives 8 bytes with the terminator and 6 without.
    uint64_t units = count;
    if (count == 0) {
        units = std::char_traits<Unit>::length(text) + (terminator ? 1 : 0);
    }
    // Multiplied in 64 bits: 0x80000000 wide units make 0x100000000 bytes and so return -1 instead
    // of wrapping to 0.
    const uint64_t bytes = units * sizeof(Unit);
    return bytes > UINT32_MAX ? -1 : static_cast<int64_t>(bytes);
}

}  // namespace

bool vntMemStream::PutWString(const char16_t* text, uint32_t count) {
    if (active_ == nullptr || text == nullptr) return false;
    const int64_t bytes = CountedBytes(text, count, true);
    // The buffer is given bytes where the caller gave characters. Alignment 1 means that even wide
    // text starts right at the position, without padding.
    return bytes >= 0 && EnsureElement(1, static_cast<uint32_t>(bytes)) &&
           active_->PutWString(text, static_cast<uint32_t>(bytes));
}

bool vntMemStream::PutString(const char* text, uint32_t count) {
    if (active_ == nullptr || text == nullptr) return false;
    const int64_t bytes = CountedBytes(text, count, true);
    return bytes >= 0 && EnsureElement(1, static_cast<uint32_t>(bytes)) &&
           active_->PutString(text, static_cast<uint32_t>(bytes));
}

bool vntMemStream::PutWChars(const char16_t* text, uint32_t count) {
    if (active_ == nullptr || text == nullptr) return false;
    const int64_t bytes = CountedBytes(text, count, false);
    return bytes >= 0 && EnsureElement(1, static_cast<uint32_t>(bytes)) &&
           active_->PutWChars(text, static_cast<uint32_t>(bytes));
}

bool vntMemStream::PutChars(const char* text, uint32_t count) {
    if (active_ == nullptr || text == nullptr) return false;
    const int64_t bytes = CountedBytes(text, count, false);
    return bytes >= 0 && EnsureElement(1, static_cast<uint32_t>(bytes)) &&
           active_->PutChars(text, static_cast<uint32_t>(bytes));
}

// A missing buffer is caught by EnsureElement, as in the typed writes.
bool vntMemStream::Fill(uint8_t value, uint32_t n) {
    return EnsureElement(1, n) && active_->Fill(value, n);
}

bool vntMemStream::Align(uint32_t alignment) {
    // Zero is refused because the rounding below divides by it.
    if (active_ == nullptr || alignment == 0) return false;
    const uint64_t position = active_->Position();
    // With alignment 8, position 10 moves to 16, while 16 stays where it is.
    const uint64_t aligned = (position + alignment - 1) / alignment * alignment;
    // Growing comes first so that the seek target lies within the buffer.
    return EnsureSize(aligned) && active_->Seek(static_cast<uint32_t>(aligned));
}

const uint8_t* vntMemStream::FindW(uint16_t value) const {
    return active_ != nullptr ? active_->FindU16(value) : nullptr;
}

const uint8_t* vntMemStream::Find(uint8_t value) const {
    return active_ != nullptr ? active_->FindByte(value) : nullptr;
}

// ---- files ----

bool vntMemStream::LoadFile(const char16_t* path) {
    // Loading does not create a buffer: one must have been made active before, by Create,
    // OpenMemory or Attach.
    return active_ != nullptr && active_->LoadFile(path);
}
bool vntMemStream::LoadFile(const char* path) { return active_ != nullptr && active_->LoadFile(path); }
bool vntMemStream::SaveFile(const char16_t* path) {
    return active_ != nullptr && active_->SaveFile(path);
}
bool vntMemStream::SaveFile(const char* path) { return active_ != nullptr && active_->SaveFile(path); }

// ---- access ----

uint8_t* vntMemStream::GetCursor() { return active_ != nullptr ? active_->Cursor() : nullptr; }
const uint8_t* vntMemStream::GetCursor() const {
    return active_ != nullptr ? active_->Cursor() : nullptr;
}
// The address holds only while the buffer keeps its storage; a write that grows it, or Close, may
// end that.
uint8_t* vntMemStream::GetData() { return active_ != nullptr ? active_->Storage() : nullptr; }
const uint8_t* vntMemStream::GetData() const {
    return active_ != nullptr ? active_->Storage() : nullptr;
}

vntBuffer& vntMemStream::GetBuffer() {
    if (active_ != nullptr) return *active_;
    // One object serves all streams without a buffer, so callers must not fill it: the content
    // would show up through the others.
    static vntBuffer empty;
    return empty;
}

}  // namespace vanta
