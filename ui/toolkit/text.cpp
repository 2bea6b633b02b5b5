// Measuring and drawing text with a texture font. Every walk steps with
// NextChar, and measuring counts each character with the width its glyph
// draws with, so measured and drawn text agree.
#include <algorithm>
#include <cmath>

#include "platform/gfx/d3d_constants.h"
#include "ui/toolkit/ui_command_list.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"

using platform::Rect;
using vanta::DrawQuad2D;

namespace {


// Reads the unit at p, so p must point at a character or the terminator, never null.
bool IsNewline(const char16_t* p) { return *p == u'\n'; }

}  // namespace

namespace vanta {

// The search before the insertion keeps each colour in the list once, however often a caller
// registers it.
void AddNoShadowColor(uint32_t colour) {
    std::vector<uint32_t>& colours = GetUIState().noShadowColours;
    if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
}

// Returns 1 for any colour that was not registered. The whole 32-bit value is compared, alpha
// included, so registering 0xFFFFFFFF does not exempt 0x80FFFFFF.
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

// Asking for a width goes through the glyph cache, so measuring a character can add it there just
// as drawing it would.
int32_t CdxTexFont::GetCharWidth(const char16_t* text) {
    return GlyphOrFallback(text, GetCharLength(text)).width;
}

// A width of -1 switches wrapping off, which leaves newlines as the only line breaks.
platform::Size CdxTexFont::GetTextExtent(const char16_t* text) { return GetWrappedExtent(text, -1); }

// Null or empty text still measures one line high and zero wide, but a font without a face gives
// an empty size. The height is counted in steps of size_, not lineAdvance_.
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
            // DrawGlyphs wraps by the same test, so change both together. With width 25 and four
            // glyphs 10 wide, the third would reach 30 and starts line two, giving a widest line
            // of 20 and two lines. A glyph wider than the limit breaks the line even when it
            // stands first on it.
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

// Here a wrapWidth of 0 means no wrapping, whereas GetWrappedExtent would break before every glyph
// that has a width.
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
                // With wrapWidth 25 and five glyphs 10 wide, the third opens line two but adds
                // nothing to it, so the fourth and fifth still fit there: two lines, where
                // GetWrappedExtent counts three.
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

// Returns how many code units fit, and optionally the box of the text. c is the top of the current
// line. With size_ 16, width 30, height 40 and glyphs 10 wide, three go on each line; the seventh
// moves c to 32, and as 16 + 32 exceeds 40 it is not counted, so the result is 6.
int32_t CdxTexFont::FitText(const char16_t* text, int32_t width, int32_t height, Rect* out) {
    int32_t count = 0, c = 0, x = 0, widest = 0;
    const char16_t* p = text;
    bool walkedToEnd = false;
    // The c == 0 case lets the first line be walked even when height is less than one line.
    // Passing out keeps the walk going to the end of the text, because the box has to cover all of
    // it.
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
                // The glyph that opens a line ending below height is left out of the count.
                // Without out, the loop condition then ends the walk.
                if (size_ + c > height) counted = false;
            }
            widest = std::max(widest, x);
        }
        if (counted) count += length;
        p = next;
    }
    // c holds the top of the last line at this point, so that line's own height is still to be
    // added.
    if (walkedToEnd) c += size_;
    if (out) *out = Rect{0, 0, widest, c};
    return count;
}

int32_t CdxTexFont::CopyFittingText(char16_t* buffer, int32_t length, int32_t width, int32_t height,
                                    const char16_t* text) {
    if (!buffer || length <= 0) return 0;
    // One unit of the buffer is kept back for the terminator. Passing no box lets FitText stop as
    // soon as the height is used up.
    int32_t count = std::min(FitText(text, width, height, nullptr), length - 1);
    std::copy(text, text + count, buffer);
    buffer[count] = 0;
    return count;
}

// Returns the width of the text before a stopping point set by *index, by limit, or by the end of
// the text, and writes that point's offset back to *index. A null or negative index and a negative
// limit each mean no such bound. With glyphs 10 wide, *index 9 and limit 25, the third glyph would
// reach 30, so the result is 20 and *index becomes 2.
int32_t CdxTexFont::HitTestText(const char16_t* text, int32_t* index, int32_t limit) {
    if ((index && *index == 0) || limit == 0) return 0;
    int32_t total = 0, pos = 0;
    for (const char16_t* p = text; p && *p;) {
        int32_t length = 0;
        const char16_t* next = NextChar(p, &length);
        // Tested before this character's width is added. An index inside a multi-unit character is
        // moved back to its start, so a surrogate pair or cluster is never split.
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

// The starting index of length - 1 reserves room for the terminator, and HitTestText lowers it to
// the character boundary that also respects limit. When the measured width is 0 the function
// returns before touching the buffer.
int32_t CdxTexFont::CopyTextPrefix(char16_t* buffer, int32_t length, int32_t limit, const char16_t* text) {
    int32_t index = length - 1;
    if (HitTestText(text, &index, limit) == 0) return 0;
    std::copy(text, text + index, buffer);
    buffer[index] = 0;
    return index;
}

// The output is replaced, not appended to, and null or empty text yields just the closing 0.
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

// The count trails the running width by one character: a character is added to the answer only
// once another follows it. With advances of 10 and width 25, running goes 10, 20, 30 while the
// answer goes 0, 1, 2, and 2 is returned. Widths come from MeasureKey, so this walk does not go
// through the glyph cache.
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
        // Stops at the terminator, so MeasureKey is not handed units beyond the end of the text.
        int32_t available = 0;
        while (available < previous && next[available]) ++available;
        running += MeasureKey(next, available);
        p = next;
        previous = GetCharLength(p);
    }
    return answer;
}

// The drawing members fill this by position, so the order of the fields matters; a new field
// belongs at the end, where its default leaves the existing initialisers valid.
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
    bool edged = false;         // outline every glyph
    float wrapWidth = -1;       // without a rectangle: wrap past this width (runs in a rectangle)
};

// Where the next glyph goes; x0 is where a line starts.
struct CdxTexFont::Pen {
    // DrawGlyphs updates the pen in place, which lets one run of a run list continue where the
    // previous one ended.
    float x = 0, y = 0, x0 = 0;
    bool stopped = false;
};

// Common path of the single-text drawing members: settle the colour, place the text, queue the
// quads, then upload the pages. A null rectangle means drawing from (x, y) without wrapping.
int32_t CdxTexFont::Draw(const DrawJob& job) {
    if (!face_ || !job.text) return kFail;
    const vanta::UIState& ui = vanta::GetUIState();
    uint32_t colour = job.colour;
    // The comparison includes alpha, and the replacement brings its own alpha with it.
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
        // Text with no width, such as an empty string, fails here when there is a rectangle;
        // without one it draws nothing and returns 0.
        if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) return kFail;
        x = static_cast<float>(r.left);
        y = static_cast<float>(r.top);
        // The block is centred as a whole, so all its lines share one left edge. Using the clipped
        // width keeps a glyph wider than the rectangle at the left edge, while the full measured
        // height lets tall text start above the top: height 20 with 32 measured gives an offset of
        // -6.
        if (job.flags & vanta::kTextCentred) {
            x = static_cast<float>(r.left + (r.Width() - clipped.Width()) / 2);
            y = static_cast<float>(r.top + (r.Height() - measured.cy) / 2);
        }
    }
    if (meiryoAdjust_) y -= 1;
    Pen pen{x, y, x, false};
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    // The state change is queued among the quads, so it has to come before DrawGlyphs and its
    // counterpart after it. Blending is switched back on regardless of its earlier state.
    if (job.flags & vanta::kTextNoBlend) list.AddRenderState(platform::gfx::D3DRS_ALPHABLENDENABLE, 0);
    DrawGlyphs(job, colour, pen);
    if (job.flags & vanta::kTextNoBlend) list.AddRenderState(platform::gfx::D3DRS_ALPHABLENDENABLE, 1);
    list.CloseQuadRun();
    // A character met for the first time was just rasterised into its page:
    // the page goes to the device before the quads that show it are drawn.
    UploadPages();
    return 0;
}

// Queues the quads of each glyph back to front: highlight box, outline or shadow, the glyph, then
// the underline. job.text must not be null, since it is read at once.
void CdxTexFont::DrawGlyphs(const DrawJob& job, uint32_t colour, Pen& pen) {
    const vanta::UIState& ui = vanta::GetUIState();
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    const uint32_t alpha = colour >> 24;
    // Shadows are black with the text's alpha: 0x80FFFFFF gives 0x80000000, or 0x40000000 with the
    // half flag.
    const uint32_t shadow = ((job.flags & vanta::kTextHalfShadow) ? alpha / 2 : alpha) << 24;
    const bool wantsShadow = (job.flags & (vanta::kTextShadow | vanta::kTextHalfShadow)) != 0;
    const float h = static_cast<float>(cellHeight_);
    for (const char16_t* p = job.text; *p && !pen.stopped;) {
        int32_t length = 0;
        const char16_t* next = NextChar(p, &length);
        if (IsNewline(p)) {
            pen.x = pen.x0;
            // The extra spacing applies to newlines only; a wrapped line moves down by
            // lineAdvance_ alone.
            pen.y += lineAdvance_ +
                     ((job.flags & vanta::kTextExtraSpacing) ? static_cast<float>(ui.extraLineSpacing) : 0);
            p = next;
            continue;
        }
        uint32_t flags = job.flags;
        // The word is taken from the index just past the character, so a one-unit character at
        // offset 0 uses attributes[1], and the array needs an entry at the terminator's offset
        // too.
        if (job.attributes) flags |= static_cast<uint32_t>(job.attributes[(p - job.text) + length]);
        GlyphRef glyph = GlyphOrFallback(p, length);
        const float w = glyph.width;
        // The low 16 bits of a code are the cell within its page. Cell 37, for example, is column
        // 5 of row 2, so its texels start at (160, 64).
        const int32_t cell = glyph.code & 0xFFFF;
        const float wrapAt = job.rect ? static_cast<float>(job.rect->Width()) : job.wrapWidth;
        if (wrapAt >= 0 && (pen.x - pen.x0) + w > wrapAt) {
            pen.y += lineAdvance_;
            pen.x = pen.x0;
        }
        if (job.rect) {
            const float top = static_cast<float>(job.rect->top);
            const float height = static_cast<float>(job.rect->Height());
            // By default a line is drawn if its top lies above the bottom edge, even if it is cut
            // off; stopAtBottom demands room for the whole line. With height 40 and lineAdvance_
            // 16, the third line at 32 is drawn by default but stops the loop under stopAtBottom,
            // as 48 exceeds 40.
            if (pen.y - top >= height || (job.stopAtBottom && pen.y + lineAdvance_ - top > height)) {
                pen.stopped = true;
                break;
            }
        }
        const float x = pen.x, y = pen.y;
        DrawQuad2D quad{x, y, w, h, job.factor,
                        static_cast<float>(kCellSize * (cell % kCellsPerRow)),
                        static_cast<float>(kCellSize * (cell / kCellsPerRow) + meiryoAdjust_), w, h, colour, 0};
        const bool highlight = (flags & vanta::kTextHighlight) != 0;
        if (highlight) {
            // An empty texture makes the box a plain fill in the text colour.
            list.AddTexture(vanta::UiTexture{});
            list.AddQuad(DrawQuad2D{x, y, w, h, job.factor, 0, 0, w, h, colour, 0});
        }
        // Set again for each glyph, because glyphs can lie on different pages and the highlight
        // and underline quads switch to the empty texture.
        list.AddTexture(vanta::UiTexture{glyph.texture, nullptr});
        // A highlighted glyph gets neither outline nor shadow, and an outlined one gets no shadow.
        if (job.edged && !highlight) {
            static constexpr float kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                   {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
            for (const auto& offset : kAround) {
                DrawQuad2D edge = quad;
                edge.x += offset[0];
                edge.y += offset[1];
                edge.colour = alpha << 24;
                list.AddQuad(edge);
            }
        } else if (!highlight && wantsShadow && vanta::IsShadowColor(colour)) {
            DrawQuad2D shadowQuad = quad;
            shadowQuad.x += 1;
            shadowQuad.y += 1;
            shadowQuad.colour = shadow;
            list.AddQuad(shadowQuad);
        }
        // Inverting the colour keeps the glyph readable on its box, and the alpha is forced to
        // opaque: 0xFF2040C0 becomes 0xFFDFBF3F.
        quad.colour = highlight ? (~colour | 0xFF000000) : colour;
        list.AddQuad(quad);
        if (flags & vanta::kTextUnderline) {
            list.AddTexture(vanta::UiTexture{});
            // One pixel high on the bottom row of the cell, in the glyph's final colour, so it is
            // inverted along with a highlighted glyph.
            list.AddQuad(DrawQuad2D{x, y + h - 1, w, 1, job.factor, 0, 0, w, 1, quad.colour, 0});
        }
        pen.x += w;
        p = next;
    }
}

int32_t CdxTexFont::DrawText(float x, float y, float factor, uint32_t colour, const char16_t* text, uint32_t flags) {
    DrawJob job{x, y, nullptr, factor, colour, text, nullptr, flags, true, false};
    return Draw(job);
}

// x is the right edge. The widths of the whole text are summed as a single line and the start is
// moved left by that total.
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
    // Checked here because Draw would take a null rectangle as a request for unbounded drawing at
    // (0, 0).
    if (!rect) return kFail;
    return Draw(DrawJob{0, 0, rect, factor, colour, text, nullptr, flags, true, false});
}

// Unlike DrawTextRect, this keeps the colour as given and draws no line that would end below the
// rectangle.
int32_t CdxTexFont::DrawTextRectPlain(const Rect* rect, float factor, uint32_t colour, const char16_t* text,
                                      uint32_t flags) {
    if (!rect) return kFail;
    return Draw(DrawJob{0, 0, rect, factor, colour, text, nullptr, flags, false, true});
}

int32_t CdxTexFont::DrawTextAttr(float x, float y, float factor, uint32_t colour, const char16_t* text,
                                 const int32_t* attributes, uint32_t flags) {
    return Draw(DrawJob{x, y, nullptr, factor, colour, text, attributes, flags, false, false});
}

int32_t CdxTexFont::DrawTextRectAttr(const Rect* rect, float factor, uint32_t colour, const char16_t* text,
                                     const int32_t* attributes, uint32_t flags) {
    if (!rect) return kFail;
    return Draw(DrawJob{0, 0, rect, factor, colour, text, attributes, flags, false, false});
}

int32_t CdxTexFont::DrawTextRectEdged(const Rect* rect, float factor, uint32_t colour, const char16_t* text,
                                      uint32_t flags) {
    if (!rect) return kFail;
    DrawJob job{0, 0, rect, factor, colour, text, nullptr, flags, true, false};
    job.edged = true;
    return Draw(job);
}

// Calls DrawGlyphs directly, so Draw's substitution, centring and bottom check do not apply. The
// shared pen keeps x0 across runs, so a wrap counts the width already used on the line by earlier
// runs. Null entries are skipped.
void CdxTexFont::DrawRuns(Pen& pen, std::span<const TextRun* const> runs, uint32_t flags, float factor,
                          float wrapWidth) {
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    for (const TextRun* run : runs) {
        if (!run) continue;
        DrawJob job{0, 0, nullptr, factor, run->colour, run->text.c_str(), nullptr, flags | run->flags, false, false};
        job.wrapWidth = wrapWidth;
        // Switched per run, since a run's own flags can turn blending off for that run alone.
        if (job.flags & vanta::kTextNoBlend) list.AddRenderState(platform::gfx::D3DRS_ALPHABLENDENABLE, 0);
        DrawGlyphs(job, run->colour, pen);
        if (job.flags & vanta::kTextNoBlend) list.AddRenderState(platform::gfx::D3DRS_ALPHABLENDENABLE, 1);
    }
    list.CloseQuadRun();
    // One upload after the last run covers any glyph that the runs added to the cache.
    UploadPages();
}

int32_t CdxTexFont::DrawTextRuns(float x, float y, std::span<const TextRun* const> runs, uint32_t flags) {
    if (!face_) return kFail;
    // Draw is bypassed, so its one-pixel upward shift is repeated here.
    Pen pen{x, meiryoAdjust_ ? y - 1 : y, x, false};
    DrawRuns(pen, runs, flags, 0.0f, -1.0f);
    return 0;
}

int32_t CdxTexFont::DrawTextRunsRect(const Rect* rect, std::span<const TextRun* const> runs, uint32_t flags) {
    if (!face_ || !rect) return kFail;
    const auto left = static_cast<float>(rect->left);
    Pen pen{left, static_cast<float>(rect->top) - (meiryoAdjust_ ? 1.0f : 0.0f), left, false};
    // Only the rectangle's width is passed on; its height does not stop the text.
    DrawRuns(pen, runs, flags, 1.0f, static_cast<float>(rect->Width()));
    return 0;
}
