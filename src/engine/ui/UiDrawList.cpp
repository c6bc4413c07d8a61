/*
 * Flattens the active canvases into lists of self-contained draw items. Build refreshes each
 * canvas, walks its graphics, drops those that cannot show, and copies what the rest need for
 * their kind into an item. ScreenItems then gives a flat view of the screen canvases, pointing
 * into the lists that Build filled.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiWalker.h"

namespace petri::engine {
namespace {

// Scissor rectangles are widened to whole pixels, and a quad's edge pixels may blend:
// an item counts as outside only this far beyond a rectangle.
constexpr float kCullMargin = 2.0f;

// True when a gap wider than the margin separates the rectangles on either axis. If a ends at x =
// 10, b starting at 12 still counts as touching, while b starting at 13 is apart.
bool Apart(const UiRect& a, const UiRect& b) {
    return a.x > b.x + b.width + kCullMargin || a.x + a.width < b.x - kCullMargin ||
           a.y > b.y + b.height + kCullMargin || a.y + a.height < b.y - kCullMargin;
}

}  // namespace

void UiDrawList::Build() {
    ++buildCount;
    canvases.clear();
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        // Done before the scale and pixel size are read below, since both feed the items and the
        // culling.
        canvas->Refresh();
        UiCanvasDraw draw;
        draw.canvas = canvas;
        draw.screen = canvas->GetRenderMode() == Canvas::RenderMode::ScreenOverlay;
        // Screen canvases leave the target handle unset.
        if (!draw.screen) draw.target = canvas->TargetTexture();
        draw.sortingOrder = canvas->SortingOrder();
        const float scale = canvas->ScaleFactor();
        const Vec2 pixels = canvas->PixelSize();
        const UiRect target{0.0f, 0.0f, pixels.x, pixels.y};
        WalkCanvas(*canvas, [&](Graphic& g, const UiWalkState& s) {
            // Zero group opacity would multiply the item's alpha to zero anyway, so the work is
            // skipped.
            if (s.alpha <= 0.0f) return;
            UiDrawItem item;
            item.corners = s.Corners();
            Vec2 lo = item.corners[0];
            Vec2 hi = item.corners[0];
            // A rotated widget's extremes can be at any corner, so all four count: (0,5), (5,10),
            // (10,5), (5,0) give a 10 by 10 rectangle at the origin.
            for (const Vec2& p : item.corners) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            item.rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            // Outside its masks nothing of it shows. Text may run past its rectangle, so
            // only the masks' scissor rules it out; an image never leaves its corners.
            if (s.clipped && Apart(item.rect, s.clip)) return;
            if (!dynamic_cast<Text*>(&g) && Apart(item.rect, target)) return;
            item.owner = &g.GetGameObject();
            item.clip = s.clip;
            item.clipped = s.clipped;
            Color c = g.GetColor();
            Color t = g.Tint();
            // Alphas multiply: a colour at 0.8, a tint at 0.5 and a group at 0.5 draw at 0.2.
            item.color = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * s.alpha};
            item.scale = scale;
            if (auto* image = dynamic_cast<Image*>(&g)) {
                item.kind = UiDrawItem::Kind::Image;
                item.shape = image->GetShape();
                item.cornerRadius = image->CornerRadius();
                item.imageType = image->GetType();
                item.fillMethod = image->GetFillMethod();
                item.fillAmount = image->FillAmount();
                item.sprite = image->SpriteName();
            } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
                item.kind = UiDrawItem::Kind::RawImage;
                item.texture = raw->Texture();
                item.uvRect = raw->UvRect();
            } else if (auto* text = dynamic_cast<Text*>(&g)) {
                item.kind = UiDrawItem::Kind::Text;
                item.text = text->GetText();
                item.font = text->Font();
                item.fontSize = text->FontSize();
                item.alignment = text->Alignment();
                item.wrap = text->Wrap();
                // Only the text component of the focused field gets editing state; other texts
                // keep the defaults, with caret -1.
                if (InputField* field = InputField::Focused();
                    field && field->TextComponent() == text) {
                    // While the caret is hidden it stays -1, but the selection and composition are
                    // still filled in.
                    if (field->CaretVisible()) item.caret = field->CaretPosition();
                    item.selected = field->AllSelected();
                    item.composition = Input::CompositionString();
                }
            } else {
                // Returning before push_back leaves no half-filled item in the list.
                return;  // an unknown graphic kind has nothing to draw
            }
            draw.items.push_back(std::move(item));
        });
        // A canvas with no visible items still gets an entry, so a reader sees its target.
        canvases.push_back(std::move(draw));
    }
}

std::vector<const UiDrawItem*> UiDrawList::ScreenItems() const {
    std::vector<const UiDrawItem*> out;
    for (const UiCanvasDraw& c : canvases) {
        if (!c.screen) continue;
        // The pointers refer to items stored in canvases, so they are valid only until the next
        // Build clears it or this list is destroyed.
        for (const UiDrawItem& item : c.items) out.push_back(&item);
    }
    return out;
}

}  // namespace petri::engine
