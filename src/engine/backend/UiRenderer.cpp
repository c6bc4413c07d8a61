/*
 * Draws a list of UI items as textured or solid quads, in list order. Draw turns the items into
 * quads, HideCovered marks those that a later opaque quad covers, and Flush uploads the vertices
 * at once and issues one draw call per visible quad. The arrays vertices, looks and bounds run in
 * parallel: entry i of each, four vertices in the first, describes the same quad. Text goes
 * through a cache of line textures stamped with the frame of last use, which Trim and DropTexts
 * empty. Init must succeed before Draw, and the GL context must still be current at destruction.
 */
#include "engine/backend/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/backend/GpuResources.h"

namespace petri::engine::backend {

namespace {

/// Behind the selected text of a focused field.
constexpr Color kSelectionColor{0.3f, 0.55f, 0.95f, 0.55f};

/// An opaque quad hides the quads under it when it covers at least this share of the
/// target (smaller ones would only cost the test).
constexpr float kLeastCoverShare = 0.05f;

// Positions are target pixels from the lower left, mapped to clip space: in a target 800 wide, x =
// 200 becomes 200 / 800 × 2 - 1 = -0.5. The attribute locations 0 and 2 must match those set up in
// Init.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
uniform vec2 uTargetSize;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Modes: 0 solid shape, 1 colour texture (render textures), 2 alpha texture (text). Mode,
// shape and fill are the program's switches: each kind of quad draws with a variant that
// keeps only its own branch (see GlProgramFamily), so a plain panel does not pay for the
// texture reads, the rounded corner and the radial fill.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uColor;
#ifdef SWITCH_uMode
const int uMode = SWITCH_uMode;
#else
uniform int uMode;
#endif
uniform vec2 uSize;
#ifdef SWITCH_uShape
const int uShape = SWITCH_uShape;
#else
uniform int uShape;
#endif
uniform float uRadius;
#ifdef SWITCH_uFill
const int uFill = SWITCH_uFill;
#else
uniform int uFill;
#endif
uniform float uFillAmount;
uniform vec4 uUvRect;
uniform sampler2D uTexture;
void main() {
    if (uMode == 1) {
        fragColor = texture(uTexture, uUvRect.xy + vUv * uUvRect.zw) * uColor;
        return;
    }
    if (uMode == 2) {
        float a = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)).a;
        fragColor = vec4(uColor.rgb, uColor.a * a);
        return;
    }
    if (uFill == 1 && vUv.x > uFillAmount) discard;
    if (uFill == 2 && vUv.y > uFillAmount) discard;
    if (uFill == 3) {
        vec2 d = vUv - 0.5;
        float angle = atan(d.x, d.y);
        if (angle < 0.0) angle += 6.2831853;
        if (angle / 6.2831853 > uFillAmount) discard;
    }
    vec2 p = vUv * uSize;
    vec2 h = uSize * 0.5;
    float alpha = 1.0;
    if (uShape == 1) {
        float r = min(uRadius, min(h.x, h.y));
        vec2 q = abs(p - h) - (h - r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        alpha = clamp(0.5 - d, 0.0, 1.0);
    } else if (uShape == 2) {
        float d = length(p - h) - min(h.x, h.y);
        alpha = clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = vec4(uColor.rgb, uColor.a * alpha);
}
)";

}  // namespace

UiRenderer::UiRenderer(FontLibrary& fonts, GpuResources& resources)
    : fonts(fonts), resources(resources) {}

UiRenderer::~UiRenderer() {
    // With the highest frame number and no grace frames, each cached text counts as stale, so this
    // frees all line textures.
    Trim(~0ull, 0);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
}

bool UiRenderer::Init() {
    // The numbers are how many values each switch takes in the shader: modes 0 to 2, shapes 0 to 2
    // and fills 0 to 3. A new branch in the shader needs its count raised here.
    if (!program.Build("ui", kVertex, kFragment, {{"uMode", 3}, {"uShape", 3}, {"uFill", 4}}))
        return false;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Room for a single quad, four vertices of x, y, u, v. Flush replaces the storage with one
    // that fits the frame.
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 16, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4, nullptr);
    glEnableVertexAttribArray(2);
    // The texture coordinates start after the two position floats of each vertex.
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4,
                          reinterpret_cast<const void*>(sizeof(float) * 2));
    glBindVertexArray(0);
    return true;
}

// Appends one quad to the three parallel arrays; nothing reaches GL until Flush. The bounds
// recorded here are what HideCovered works on.
void UiRenderer::Quad(const std::array<Vec2, 4>& c, const QuadLook& look) {
    // Corners come lower-left, upper-left, upper-right, lower-right; drawn as a strip.
    const float data[16] = {c[0].x, c[0].y, 0, 0, c[3].x, c[3].y, 1, 0,
                            c[1].x, c[1].y, 0, 1, c[2].x, c[2].y, 1, 1};
    // The strip needs the order lower-left, lower-right, upper-left, upper-right, hence corners 0,
    // 3, 1, 2.
    vertices.insert(vertices.end(), std::begin(data), std::end(data));
    looks.push_back(look);
    QuadBounds b;
    b.x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    b.x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    b.y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    b.y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // True only when the sides run exactly along the axes. A rotated quad leaves parts of its
    // bounding box empty, so it must not count as a cover.
    b.exact = c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y;
    // The bounds shrink to the part the scissor lets through. A clipped panel therefore hides only
    // what lies under its visible part, and a clipped quad can be hidden although its cut-off part
    // reaches beyond the cover.
    if (look.clipped) {
        const auto& s = look.scissor;
        b.x0 = std::max(b.x0, static_cast<float>(s[0]));
        b.y0 = std::max(b.y0, static_cast<float>(s[1]));
        b.x1 = std::min(b.x1, static_cast<float>(s[0] + s[2]));
        b.y1 = std::min(b.y1, static_cast<float>(s[1] + s[3]));
    }
    bounds.push_back(b);
}

void UiRenderer::Quad(float x0, float y0, float x1, float y1, const QuadLook& look) {
    Quad({Vec2(x0, y0), Vec2(x0, y1), Vec2(x1, y1), Vec2(x1, y0)}, look);
}

// Sets neither framebuffer nor viewport, so the caller has to have the target bound with a
// viewport of width × height. An empty list returns before any GL state is touched.
void UiRenderer::Draw(const UiDrawItem* begin, const UiDrawItem* end, int width, int height,
                      std::uint64_t frame) {
    if (begin >= end) return;
    vertices.clear();
    looks.clear();
    bounds.clear();
    // Text met for the first time gets its line textures here, on the unit drawing uses.
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawItem* it = begin; it != end; ++it) {
        const UiDrawItem& item = *it;
        // Fully transparent items would leave no mark, so they cost no quad and no text layout.
        if (item.color.a <= 0.0f) continue;
        QuadLook look;
        if (item.clipped) {
            look.clipped = true;
            // GL scissors count from the lower left, as the engine does, so no flip is needed.
            // Sizes are held at zero or more because glScissor rejects negative ones.
            look.scissor = {static_cast<GLint>(std::floor(item.clip.x)),
                            static_cast<GLint>(std::floor(item.clip.y)),
                            static_cast<GLint>(std::max(0.0f, std::ceil(item.clip.width))),
                            static_cast<GLint>(std::max(0.0f, std::ceil(item.clip.height)))};
        }
        switch (item.kind) {
            case UiDrawItem::Kind::Image:
                DrawImage(item, look);
                break;
            case UiDrawItem::Kind::RawImage:
                DrawRawImage(item, look);
                break;
            case UiDrawItem::Kind::Text:
                DrawText(item, look, frame);
                break;
        }
    }
    // Runs once all quads are known, since a quad can only be hidden by one that comes after it.
    HideCovered(width, height);
    Flush(width, height);
}

// First gathers the large opaque axis-aligned quads, then marks each quad that lies wholly within
// a later one of them. Covers are not combined: a quad hidden only by two panels side by side is
// still drawn.
void UiRenderer::HideCovered(int width, int height) {
    if (!layerCuts) return;
    // Only quads of some size are worth testing as covers: a screen's backgrounds and
    // panels, which the views and panels drawn over them hide.
    const float least = static_cast<float>(width) * static_cast<float>(height) * kLeastCoverShare;
    // Filled in drawing order, so the indices ascend; the search below depends on that.
    covers.clear();
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const QuadBounds& b = bounds[i];
        if (looks[i].opaque && b.exact && (b.x1 - b.x0) * (b.y1 - b.y0) >= least) covers.push_back(i);
    }
    if (covers.empty()) return;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        QuadBounds& b = bounds[i];
        // Walks the covers from the last drawn backwards and stops at the first that is not above
        // quad i. A cover that is hidden itself still counts, because whatever hides it also
        // contains everything it hides.
        for (auto c = covers.rbegin(); c != covers.rend() && *c > i; ++c) {
            const QuadBounds& o = bounds[*c];
            if (o.x0 <= b.x0 && o.y0 <= b.y0 && o.x1 >= b.x1 && o.y1 >= b.y1) {
                b.hidden = true;
                break;
            }
        }
    }
}

void UiRenderer::Flush(int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage adds up properly. A source of alpha
    // 0.5 over an opaque target leaves 0.5 + 1 × 0.5 = 1; with the colour factors it would be 0.25
    // + 0.5 = 0.75, making the target see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program.Set("uTargetSize", Vec2(static_cast<float>(width), static_cast<float>(height)));
    program.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    if (looks.empty()) return;
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // New storage for the whole range: nothing drawn before has to finish first.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
    // The look of the last quad really drawn. State is set only where it differs from that look,
    // and the first quad, with nothing to compare to, sets everything.
    const QuadLook* last = nullptr;
    bool blending = true;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const QuadLook& q = looks[i];
        // Must skip before `last` is updated: a hidden quad sets no state, so comparing the next
        // one with it would leave wrong uniforms in place.
        if (bounds[i].hidden) continue;
        const bool opaque = q.opaque && layerCuts;
        // The two being equal means the current blend state is the wrong one for this quad. Opaque
        // quads are drawn without blending, but only while layerCuts is on.
        if (opaque == blending) {
            blending = !opaque;
            if (blending)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
        }
        if (!last || q.mode != last->mode) program.Set("uMode", q.mode);
        if (!last || q.color != last->color) program.Set("uColor", q.color);
        if (!last || q.size != last->size) program.Set("uSize", q.size);
        if (!last || q.shape != last->shape) program.Set("uShape", q.shape);
        if (!last || q.radius != last->radius) program.Set("uRadius", q.radius);
        if (!last || q.fill != last->fill) program.Set("uFill", q.fill);
        if (!last || q.fillAmount != last->fillAmount) program.Set("uFillAmount", q.fillAmount);
        if (!last || q.uvRect != last->uvRect) program.Set("uUvRect", q.uvRect);
        if (!last || q.texture != last->texture) glBindTexture(GL_TEXTURE_2D, q.texture);
        // The scissor rectangles are compared only for clipped quads, as an unclipped one does not
        // use its rectangle.
        if (!last || q.clipped != last->clipped || (q.clipped && q.scissor != last->scissor)) {
            if (q.clipped) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(q.scissor[0], q.scissor[1], q.scissor[2], q.scissor[3]);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
        }
        program.Apply();
        // Hidden quads keep their vertices in the buffer, so quad i begins at vertex 4 × i
        // whatever was skipped.
        glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(i * 4), 4);
        last = &q;
    }
    // Leaves scissoring off and blending on, however the last quad was drawn.
    glDisable(GL_SCISSOR_TEST);
    if (!blending) glEnable(GL_BLEND);
    glBindVertexArray(0);
}

void UiRenderer::DrawImage(const UiDrawItem& item, QuadLook look) {
    look.mode = 0;
    look.color = item.color;
    // Sizes are measured along the quad's own sides, so a rotated image keeps its true width and
    // height for the shader's corner and circle maths.
    float w = glm::length(item.corners[3] - item.corners[0]);
    float h = glm::length(item.corners[1] - item.corners[0]);
    look.size = Vec2(w, h);
    look.shape = item.shape == Image::Shape::RoundedRectangle ? 1
                 : item.shape == Image::Shape::Circle         ? 2
                                                              : 0;
    // The shader works in pixels, so the radius is scaled to match the corners.
    look.radius = item.cornerRadius * item.scale;
    if (item.imageType == Image::Type::Filled) {
        // Fill 1 grows from the left, 2 from the bottom, and 3 sweeps clockwise from the top: an
        // amount of 0.25 leaves the upper right quarter.
        look.fill = item.fillMethod == Image::FillMethod::Horizontal ? 1
                    : item.fillMethod == Image::FillMethod::Vertical ? 2
                                                                     : 3;
        if (item.fillAmount <= 0.0f) return;
    }
    look.fillAmount = item.fillAmount;
    // Rounded shapes and fills leave part of the quad uncovered, so only a plain rectangle of full
    // alpha may hide what is under it or skip blending.
    look.opaque = look.shape == 0 && look.fill == 0 && look.color.a >= 1.0f;
    Quad(item.corners, look);
}

void UiRenderer::DrawRawImage(const UiDrawItem& item, QuadLook look) {
    const RenderTexture* texture = item.texture.Get();
    if (!texture) return;
    GLuint tex = resources.ColorOf(*texture);
    if (!tex) return;  // never drawn into yet
    look.mode = 1;
    look.color = item.color;
    look.uvRect = Vec4(item.uvRect.x, item.uvRect.y, item.uvRect.width, item.uvRect.height);
    look.texture = tex;
    // Full tint alpha is not enough: the texture must be opaque as well, or the quads below would
    // show through it.
    look.opaque = look.color.a >= 1.0f && resources.IsOpaque(*texture);
    Quad(item.corners, look);
}

// Finds or builds the layout and line textures of a text. The reference points into the cache, so
// it must not be held across Trim or DropTexts.
UiRenderer::CachedText& UiRenderer::TextFor(const UiDrawItem& item, int pixelSize, float maxWidth,
                                            std::uint64_t frame) {
    // The separator character keeps neighbouring parts from running together, such as a size of 1
    // with width 20 and a size of 12 with width 0. The colour is left out on purpose, because one
    // texture serves any colour.
    std::string key = item.font + '\x1f' + std::to_string(pixelSize) + '\x1f' +
                      std::to_string(static_cast<int>(maxWidth)) + '\x1f' + item.text;
    auto it = texts.find(key);
    if (it != texts.end()) {
        // Refreshing the stamp on each use is what keeps a text on screen from being trimmed.
        it->second.lastUsedFrame = frame;
        return it->second;
    }
    CachedText entry;
    entry.lastUsedFrame = frame;
    TextLayout layout = fonts.Layout(item.text, item.font, pixelSize, maxWidth);
    entry.font = layout.font;
    entry.lineSkip = layout.lineSkip;
    entry.lineText = layout.lines;
    for (const std::string& line : layout.lines) {
        LineTexture lt;
        // An empty line, or one that cannot be rendered, still gets an entry without a texture, so
        // that lines and lineText keep the same indices.
        if (layout.font && !line.empty()) {
            SDL_Surface* s =
                TTF_RenderUTF8_Blended(layout.font, line.c_str(), SDL_Color{255, 255, 255, 255});
            // The conversion fixes the byte order to R, G, B, A, which is what the GL upload below
            // reads on any platform.
            SDL_Surface* rgba =
                s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (rgba) {
                glGenTextures(1, &lt.texture);
                glBindTexture(GL_TEXTURE_2D, lt.texture);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
                // Surface rows may be padded, so GL is told the row length in pixels: the pitch in
                // bytes divided by 4. It is set back to 0 afterwards, as the setting would
                // otherwise affect later uploads.
                glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, rgba->pixels);
                glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                lt.width = rgba->w;
                lt.height = rgba->h;
            }
            if (rgba) SDL_FreeSurface(rgba);
            if (s) SDL_FreeSurface(s);
        }
        entry.lines.push_back(lt);
    }
    return texts.emplace(std::move(key), std::move(entry)).first->second;
}

// Lays out the text, places its lines by the alignment, then adds the highlight, glyphs, caret and
// underline line by line. An empty text is still handled when it has a caret, so that an empty
// field shows one.
void UiRenderer::DrawText(const UiDrawItem& source, QuadLook look, std::uint64_t frame) {
    if (source.text.empty() && source.caret < 0) return;
    // The input method's uncommitted text shows at the caret, underlined, with the caret
    // after it.
    UiDrawItem composed;
    int compositionLength = 0;
    if (source.caret >= 0 && !source.composition.empty()) {
        composed = source;
        std::vector<char32_t> cps = DecodeUtf8(source.text);
        std::vector<char32_t> extra = DecodeUtf8(source.composition);
        // The caret counts code points, not bytes, hence the decoding. Text "ab" with the caret at
        // 1 and a composition "xy" becomes "axyb" with the caret at 3; a caret past the end is
        // pulled back to it.
        auto at = std::min(static_cast<std::size_t>(source.caret), cps.size());
        cps.insert(cps.begin() + static_cast<long>(at), extra.begin(), extra.end());
        composed.text = EncodeUtf8(cps, cps.size());
        compositionLength = static_cast<int>(extra.size());
        composed.caret = static_cast<int>(at) + compositionLength;
    }
    const UiDrawItem& item = compositionLength > 0 ? composed : source;
    // Rounded to a whole pixel size, which also serves as part of the cache key, and kept at 1 or
    // more.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(item.fontSize * item.scale)));
    const UiRect& r = item.rect;
    // Zero stands for no wrapping.
    const float maxWidth = item.wrap ? r.width : 0.0f;
    CachedText& t = TextFor(item, pixelSize, maxWidth, frame);
    const float total = static_cast<float>(t.lineSkip * static_cast<int>(t.lines.size()));
    // Alignments are numbered row by row, three to a row: 5 gives column 2 and row 1, that is
    // middle right.
    const int column = static_cast<int>(item.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(item.alignment) / 3;     // upper, middle, lower
    // The y of the block's upper edge, with y pointing up. In a rectangle 100 high, a block of 40
    // that is centred starts at 70 and ends at 30, leaving 30 on both sides.
    float top = row == 0   ? r.y + r.height
                : row == 1 ? r.y + (r.height + total) * 0.5f
                           : r.y + total;
    // Text lines draw the line's texture in the text's colour; the selection highlight,
    // the caret and the composition's underline are solid quads.
    QuadLook textLook = look;
    textLook.mode = 2;
    textLook.color = item.color;
    QuadLook solid = look;
    solid.mode = 0;
    solid.color = item.color;
    int caretLeft = item.caret;
    for (std::size_t i = 0; i < t.lines.size(); ++i) {
        const LineTexture& line = t.lines[i];
        // Whole pixel positions keep the line's texels on the screen's pixels; in between, linear
        // filtering would blur the glyphs.
        float lineTop = std::round(top - static_cast<float>(t.lineSkip) * static_cast<float>(i));
        float w = static_cast<float>(line.width);
        float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
        x = std::round(x);
        if (item.selected && line.width > 0) {
            // A selected text sits on a highlight, as in any text field.
            QuadLook highlight = solid;
            // Queued before the glyphs, since quads are drawn in the order they are added.
            highlight.color = kSelectionColor;
            highlight.size = Vec2(w, static_cast<float>(t.lineSkip));
            Quad(x, lineTop - static_cast<float>(t.lineSkip), x + w, lineTop, highlight);
        }
        if (line.texture) {
            textLook.texture = line.texture;
            Quad(x, lineTop - static_cast<float>(line.height), x + w, lineTop, textLook);
        }
        // The caret sits after `caret` code points, counted across lines (a wrapped
        // line's dropped space or newline counts as one).
        if (caretLeft >= 0 && t.font) {
            std::vector<char32_t> cps = DecodeUtf8(t.lineText[i]);
            // With lines "hello" and "world", a caret of 7 is past the first line's 5, so 5 + 1 is
            // taken off and it lands after the "w". A caret of exactly 5 stays at the end of
            // "hello". The last line accepts any remainder, cut to its own length.
            if (caretLeft <= static_cast<int>(cps.size()) || i + 1 == t.lines.size()) {
                auto n = std::min(static_cast<std::size_t>(caretLeft), cps.size());
                std::string head = EncodeUtf8(cps, n);
                int cw = 0;
                int ch = 0;
                // The caret's x is the rendered width of the text before it; at a line's start
                // there is nothing to measure and it stays 0.
                if (!head.empty()) TTF_SizeUTF8(t.font, head.c_str(), &cw, &ch);
                float cx = x + static_cast<float>(cw);
                QuadLook caret = solid;
                caret.size = Vec2(2.0f, static_cast<float>(t.lineSkip));
                Quad(cx, lineTop - static_cast<float>(t.lineSkip), cx + 2.0f, lineTop, caret);
                if (compositionLength > 0) {
                    // The composed text ends at the caret, so it starts its own length before it:
                    // in "axyb" with the caret at 3 and a length of 2 the underline starts after
                    // the "a". The test keeps the unsigned subtraction from wrapping below zero.
                    auto start = n > static_cast<std::size_t>(compositionLength)
                                     ? n - static_cast<std::size_t>(compositionLength)
                                     : 0;
                    std::string before = EncodeUtf8(cps, start);
                    int bw = 0;
                    if (!before.empty()) TTF_SizeUTF8(t.font, before.c_str(), &bw, &ch);
                    float ux = x + static_cast<float>(bw);
                    float uy = lineTop - static_cast<float>(t.lineSkip) + 2.0f;
                    QuadLook underline = solid;
                    underline.size = Vec2(cx - ux, 2.0f);
                    Quad(ux, uy, cx, uy + 2.0f, underline);
                }
                // Marks the caret as placed, so that no later line draws a second one.
                caretLeft = -1;
            } else {
                caretLeft -= static_cast<int>(cps.size()) + 1;
            }
        }
    }
}

// Entries also keep the font pointer that DrawText measures the caret with, so the cache has to be
// dropped before those fonts are closed. Texts still in use are laid out again on the next Draw.
void UiRenderer::DropTexts() {
    for (auto& [key, text] : texts)
        for (LineTexture& l : text.lines)
            if (l.texture) glDeleteTextures(1, &l.texture);
    texts.clear();
}

// Frees the texts that went unused for more than `frames` frames. At frame 100 with 60 frames
// allowed, a text last used in frame 39 goes and one from frame 40 stays.
void UiRenderer::Trim(std::uint64_t frame, std::uint64_t frames) {
    for (auto it = texts.begin(); it != texts.end();) {
        // Written as a sum because the values are unsigned: early on, frame - frames would wrap
        // round to a huge number and everything would look stale.
        if (it->second.lastUsedFrame + frames < frame) {
            for (LineTexture& l : it->second.lines)
                if (l.texture) glDeleteTextures(1, &l.texture);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace petri::engine::backend
