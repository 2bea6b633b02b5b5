// Measuring and drawing text with a texture font. Every walk steps with
// NextChar, and measuring counts each character with the width its glyph
// draws with, so measured and drawn text agree.
#include <algorithm>
#include <cmath>

#include "ui/toolkit/ui_command_list.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"

using platform::Rect;
using vanta::DrawQuad2D;

namespace {

constexpr uint32_t kRenderStateAlphaBlend = 27;

bool IsNewline(const char16_t* p) { return *p == u'\n'; }

}  // namespace

namespace vanta {

void AddNoShadowColor(uint32_t colour) { GetUIState().noShadowColours.push_back(colour); }

int32_t IsShadowColor(uint32_t colour) {
    const auto& list = GetUIState().noShadowColours;
    return std::find(list.begin(), list.end(), colour) == list.end() ? 1 : 0;
}

}  // namespace vanta

int32_t CdxTexFont::GetCharLength(const char16_t* text) {
    int32_t length = 0;
    NextChar(text, &length);
    return length;
}

int32_t CdxTexFont::GetCharWidth(const char16_t* text) {
    return GlyphOrFallback(text, GetCharLength(text)).width;
}

platform::Size CdxTexFont::GetTextExtent(const char16_t* text) { return GetWrappedExtent(text, -1); }

platform::Size CdxTexFont::GetWrappedExtent(const char16_t* text, int32_t width) {
    if (!face_) return platform::Size{};
    int32_t lines = 1, line = 0, widest = 0;
    for (const char16_t* p = text; p && *p;) {
        int32_t length = 0;
        const char16_t* next = NextChar(p, &length);
        if (IsNewline(p)) {
            ++lines;
            line = 0;
        } else {
            int32_t w = GlyphOrFallback(p, length).width;
            if (width >= 0 && line + w > width) {
                ++lines;
                line = 0;
            }
            line += w;
            widest = std::max(widest, line);
        }
        p = next;
    }
    return platform::Size{widest, lines * size_};
}

platform::Size CdxTexFont::GetWrappedSize(const char16_t* text, int32_t wrapWidth) {
    if (!face_) return platform::Size{};
    int32_t height = size_, line = 0, widest = 0;
    for (const char16_t* p = text; p && *p;) {
        int32_t length = 0;
        const char16_t* next = NextChar(p, &length);
        if (IsNewline(p)) {
            height += size_;
            line = 0;
        } else {
            int32_t w = GlyphOrFallback(p, length).width;
            if (wrapWidth > 0 && line + w > wrapWidth) {
                // The character that breaks the line is counted on neither line.
                height += size_;
                line = 0;
            } else {
                line += w;
                widest = std::max(widest, line);
            }
        }
        p = next;
    }
    return platform::Size{widest, height};
}

int32_t CdxTexFont::FitText(const char16_t* text, int32_t width, int32_t height, Rect* out) {
    int32_t count = 0, c = 0, x = 0, widest = 0;
    const char16_t* p = text;
    bool walkedToEnd = false;
    while (height >= size_ + c || c == 0 || out) {
        if (!p || !*p) {
            walkedToEnd = true;
            break;
        }
        int32_t length = 0;
        const char16_t* next = NextChar(p, &length);
        bool counted = true;
        if (IsNewline(p)) {
            x = 0;
            c += size_;
        } else {
            int32_t w = GlyphOrFallback(p, length).width;
            x += w;
            if (x > width) {
                x = w;
                c += size_;
                if (size_ + c > height) counted = false;
            }
            widest = std::max(widest, x);
        }
        if (counted) count += length;
        p = next;
    }
    if (walkedToEnd) c += size_;
    if (out) *out = Rect{0, 0, widest, c};
    return count;
}

int32_t CdxTexFont::CopyFittingText(char16_t* buffer, int32_t length, int32_t width, int32_t height,
                                    const char16_t* text) {
    if (!buffer || length <= 0) return 0;
    int32_t count = std::min(FitText(text, width, height, nullptr), length - 1);
    std::copy(text, text + count, buffer);
    buffer[count] = 0;
    return count;
}

int32_t CdxTexFont::HitTestText(const char16_t* text, int32_t* index, int32_t limit) {
    if ((index && *index == 0) || limit == 0) return 0;
    int32_t total = 0, pos = 0;
    for (const char16_t* p = text; p && *p;) {
        int32_t length = 0;
        const char16_t* next = NextChar(p, &length);
        if (index && *index >= 0 && *index < pos + length) {
            *index = pos;
            return total;
        }
        int32_t w = GlyphOrFallback(p, length).width;
        if (limit >= 0 && total + w > limit) break;
        total += w;
        pos += length;
        p = next;
    }
    if (index) *index = pos;
    return total;
}

int32_t CdxTexFont::CopyTextPrefix(char16_t* buffer, int32_t length, int32_t limit, const char16_t* text) {
    int32_t index = length - 1;
    if (HitTestText(text, &index, limit) == 0) return 0;
    std::copy(text, text + index, buffer);
    buffer[index] = 0;
    return index;
}

void CdxTexFont::TextToGlyphCodes(const char16_t* text, std::vector<int32_t>* out) {
    out->clear();
    for (const char16_t* p = text; p && *p;) {
        int32_t length = 0;
        const char16_t* next = NextChar(p, &length);
        out->push_back(IsNewline(p) ? 10 : GlyphOrFallback(p, length).code);
        p = next;
    }
    out->push_back(0);
}

int32_t CdxTexFont::CountFittingChars(const char16_t* text, int32_t width) {
    if (width < 0 || !text || !*text || !face_) return 0;
    int32_t previous = GetCharLength(text);
    int32_t running = MeasureKey(text, previous);
    int32_t answer = 0;
    const char16_t* p = text;
    while (running < width) {
        const char16_t* next = p + previous;
        if (!*next) break;
        answer += previous;
        int32_t available = 0;
        while (available < previous && next[available]) ++available;
        running += MeasureKey(next, available);
        p = next;
        previous = GetCharLength(p);
    }
    return answer;
}

struct CdxTexFont::DrawJob {
    float x = 0, y = 0;
    const Rect* rect = nullptr;
    float factor = 1.0f;
    uint32_t colour = 0;
    const char16_t* text = nullptr;
    const int32_t* attributes = nullptr;
    uint32_t flags = 0;
    bool substitute = false;
    bool stopAtBottom = false;  // stop before a line that would end below the rectangle
};

int32_t CdxTexFont::Draw(const DrawJob& job) {
    if (!face_ || !job.text) return kFail;
    const vanta::UIState& ui = vanta::GetUIState();
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    uint32_t colour = job.colour;
    if (job.substitute && ui.colourSubstitution &&
        (colour == ui.substitutionColours[0] || colour == ui.substitutionColours[1])) {
        colour = ui.substitutionColours[2];
    }
    float x = job.x, y = job.y;
    if (job.rect) {
        const Rect& r = *job.rect;
        platform::Size measured = GetWrappedExtent(job.text, r.Width());
        Rect box{r.left, r.top, r.left + measured.cx, r.top + measured.cy};
        Rect clipped{std::max(box.left, r.left), std::max(box.top, r.top), std::min(box.right, r.right),
                     std::min(box.bottom, r.bottom)};
        if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) return kFail;
        x = static_cast<float>(r.left);
        y = static_cast<float>(r.top);
        if (job.flags & vanta::kTextCentred) {
            x = static_cast<float>(r.left + (r.Width() - clipped.Width()) / 2);
            y = static_cast<float>(r.top + (r.Height() - measured.cy) / 2);
        }
    }
    if (meiryoAdjust_) y -= 1;
    const float x0 = x;
    const uint32_t alpha = colour >> 24;
    const uint32_t shadow = ((job.flags & vanta::kTextHalfShadow) ? alpha / 2 : alpha) << 24;
    const bool wantsShadow = (job.flags & (vanta::kTextShadow | vanta::kTextHalfShadow)) != 0;
    const float h = static_cast<float>(cellHeight_);
    if (job.flags & vanta::kTextNoBlend) list.AddRenderState(kRenderStateAlphaBlend, 0);
    for (const char16_t* p = job.text; *p;) {
        int32_t length = 0;
        const char16_t* next = NextChar(p, &length);
        if (IsNewline(p)) {
            x = x0;
            y += lineAdvance_ + ((job.flags & vanta::kTextExtraSpacing) ? static_cast<float>(ui.extraLineSpacing) : 0);
            p = next;
            continue;
        }
        uint32_t flags = job.flags;
        if (job.attributes) flags |= static_cast<uint32_t>(job.attributes[(p - job.text) + length]);
        GlyphRef glyph = GlyphOrFallback(p, length);
        const float w = glyph.width;
        const int32_t cell = glyph.code & 0xFFFF;
        DrawQuad2D quad{x, y, w, h, job.factor,
                        static_cast<float>(kCellSize * (cell % kCellsPerRow)),
                        static_cast<float>(kCellSize * (cell / kCellsPerRow) + meiryoAdjust_), w, h, colour, 0};
        if (job.rect) {
            if ((x - x0) + w > static_cast<float>(job.rect->Width())) {
                y += lineAdvance_;
                x = x0;
            }
            if (y - static_cast<float>(job.rect->top) >= static_cast<float>(job.rect->Height())) break;
            if (job.stopAtBottom &&
                y + lineAdvance_ - static_cast<float>(job.rect->top) > static_cast<float>(job.rect->Height())) {
                break;
            }
            quad.x = x;
            quad.y = y;
        }
        const bool highlight = (flags & vanta::kTextHighlight) != 0;
        if (highlight) {
            list.AddTexture(vanta::UiTexture{});
            list.AddQuad(DrawQuad2D{x, y, w, h, job.factor, 0, 0, w, h, colour, 0});
        }
        list.AddTexture(vanta::UiTexture{glyph.texture, nullptr});
        if (!highlight && wantsShadow && vanta::IsShadowColor(colour)) {
            DrawQuad2D shadowQuad = quad;
            shadowQuad.x += 1;
            shadowQuad.y += 1;
            shadowQuad.colour = shadow;
            list.AddQuad(shadowQuad);
        }
        quad.colour = highlight ? (~colour | 0xFF000000) : colour;
        list.AddQuad(quad);
        if (flags & vanta::kTextUnderline) {
            list.AddTexture(vanta::UiTexture{});
            list.AddQuad(DrawQuad2D{x, y + h - 1, w, 1, job.factor, 0, 0, w, 1, quad.colour, 0});
        }
        x += w;
        p = next;
    }
    if (job.flags & vanta::kTextNoBlend) list.AddRenderState(kRenderStateAlphaBlend, 1);
    list.CloseQuadRun();
    return 0;
}

int32_t CdxTexFont::DrawText(float x, float y, float factor, uint32_t colour, const char16_t* text, uint32_t flags) {
    DrawJob job{x, y, nullptr, factor, colour, text, nullptr, flags, true, false};
    return Draw(job);
}

int32_t CdxTexFont::DrawTextRight(float x, float y, float factor, uint32_t colour, const char16_t* text,
                                  uint32_t flags) {
    int32_t total = 0;
    for (const char16_t* p = text; p && *p;) {
        int32_t length = 0;
        const char16_t* next = NextChar(p, &length);
        total += GlyphOrFallback(p, length).width;
        p = next;
    }
    return DrawText(x - static_cast<float>(total), y, factor, colour, text, flags);
}

int32_t CdxTexFont::DrawTextRect(const Rect* rect, float factor, uint32_t colour, const char16_t* text,
                                 uint32_t flags) {
    if (!rect) return kFail;
    return Draw(DrawJob{0, 0, rect, factor, colour, text, nullptr, flags, true, false});
}

int32_t CdxTexFont::DrawTextRectPlain(const Rect* rect, float factor, uint32_t colour, const char16_t* text,
                                      uint32_t flags) {
    if (!rect) return kFail;
    return Draw(DrawJob{0, 0, rect, factor, colour, text, nullptr, flags, false, true});
}

int32_t CdxTexFont::DrawTextAttr(float x, float y, float factor, uint32_t colour, const char16_t* text,
                                 const int32_t* attributes, uint32_t flags) {
    return Draw(DrawJob{x, y, nullptr, factor, colour, text, attributes, flags, false, false});
}
