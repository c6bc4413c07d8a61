// The designer panel, laid out in canvas units on the 1080 x 1920 reference. Phones match
// the width; tall phones and tablets match the height, so a tall phone's panel is only
// about 890 units wide and a tablet's about 1440. From the top: the header (back, name,
// create or done), the model strip between its two arrows, and the scrolling rows.

#include "scenes/DesignerPanelBuilder.h"

#include <array>
#include <memory>
#include <string>

#include "designer/ItemDetail.h"
#include "designer/ScrollController.h"
#include "designer/UnitCreatingPanel.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "localisation/LGKey.h"

namespace petri {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::UiFactory;
using engine::UiPlace;
using engine::Vec2;
using engine::Vec3;

namespace {

// ==== scene values ======================================================================

struct DesignerValues {
    // ---- layout per screen shape: header top inset, bottom inset ----
    struct Shape {
        float topInset;     // below the status bar or the notch
        float bottomInset;  // above the home bar
    };
    static constexpr Shape phone{0.0f, 0.0f};
    // With these insets the header covers 110 to 366 units from the top, the strip 366 to 1000,
    // and the rows run from 1000 down to 70 units above the bottom edge.
    static constexpr Shape tallPhone{110.0f, 70.0f};
    static constexpr Shape tablet{40.0f, 30.0f};
    /// Header height; the strip starts below it and the rows 890 below the header's top.
    static constexpr float headHeight = 256.0f;
    // The strip gets what lies between the header and this line: 890 - 256 = 634 units. Raising
    // headHeight alone therefore shrinks the strip and leaves the rows where they are.
    static constexpr float rowsTop = 890.0f;
    static constexpr float arrowWidth = 120.0f;
    static constexpr float rowHeight = 120.0f;
    static constexpr float titleHeight = 96.0f;
    // Added after each row, so a 120-unit row moves the next one down by 128 and a 96-unit section
    // title by 104.
    static constexpr float rowGap = 8.0f;
    /// Width the rows are built at; the panel fits them to the list when it first opens.
    static constexpr float buildRowWidth = 1000.0f;
    static constexpr int fontSize = 40;
    /// The share row: the button and its hint on the left, the code's field on the right.
    static constexpr float shareRowHeight = 200.0f;
    static constexpr int shareCodeFontSize = 26;
    static constexpr int shareHintFontSize = 24;

    // ---- colours ----
    static constexpr Color panel{0.06f, 0.09f, 0.13f, 1.0f};
    static constexpr Color header{0.1f, 0.15f, 0.21f, 1.0f};
    static constexpr Color strip{0.03f, 0.05f, 0.08f, 1.0f};
    static constexpr Color row{0.12f, 0.17f, 0.23f, 1.0f};
    static constexpr Color title{0.18f, 0.3f, 0.42f, 1.0f};
    static constexpr Color button{0.85f, 0.9f, 0.95f, 1.0f};
    static constexpr Color create{0.35f, 0.8f, 0.5f, 1.0f};
    static constexpr Color danger{0.9f, 0.3f, 0.25f, 1.0f};
    static constexpr Color track{0.22f, 0.27f, 0.33f, 1.0f};
    static constexpr Color bar{0.45f, 0.85f, 0.95f, 1.0f};
    static constexpr Color text{0.95f, 0.97f, 1.0f, 1.0f};
    static constexpr Color message{1.0f, 0.55f, 0.45f, 1.0f};
    static constexpr Color trigger{1.0f, 1.0f, 1.0f, 0.0f};  // fades to 0.3 while armed
    static constexpr Color shade{0.02f, 0.04f, 0.07f, 1.0f};  // help overlay, alpha faded
    static constexpr Color helpBox{0.14f, 0.2f, 0.28f, 1.0f};

    // ---- gestures (per screen pixel of sideways drag; negative grows the value to the
    // right) ----
    static constexpr float slideSize = -0.004f;
    // Speed reacts more strongly than size: over 100 pixels this factor gives 3.0 in magnitude,
    // where the size factor gives 0.4.
    static constexpr float slideSpeed = -0.03f;
    /// Strip units per pixel: a drag of 200 pixels reaches the next model's snap point.
    static constexpr float slideUnitSpeed = 0.01f;

    // ---- the carousels' stage, far from anything the library's cameras see ----
    static constexpr Vec3 stagePosition{-1000.0f, 0.0f, 0.0f};
    // Local to the stage, so the camera stands 3.2 units from the stage's origin along z and moves
    // with the stage if stagePosition changes.
    static constexpr Vec3 cameraOffset{0.0f, 0.0f, -3.2f};
    static constexpr float cameraFieldOfView = 16.0f;
    // The same values as the strip colour, so the picture's background blends into the margin
    // around it. Change both together.
    static constexpr Color stageBackground{0.03f, 0.05f, 0.08f, 1.0f};
};
using V = DesignerValues;

// Allowed attacks and reproduction per unit type, in cycling order. A virus multiplies
// only through the hosts it infects, so it attacks by DNA damage and replicates.
const std::array<UnitInteraction, 4> kAttacks = {{
    {UnitType::Bacteria,
     {Interaction::Destruction, Interaction::Toxin, Interaction::Opsonin, Interaction::None}},
    {UnitType::Fungus, {Interaction::Toxin, Interaction::Destruction}},
    {UnitType::Virus, {Interaction::DNADamage}},
    {UnitType::Cell,
     {Interaction::Phagocytosis, Interaction::Destruction, Interaction::Opsonin,
      Interaction::Toxin, Interaction::None}},
}};
// The virus entry holds a single choice, which leaves nothing to cycle through. BuildRows
// therefore swaps the reproduction button for a note when the type is Virus.
const std::array<UnitReproduction, 4> kReproduction = {{
    {UnitType::Bacteria,
     {Reproduction::BinaryFission, Reproduction::Recombination, Reproduction::Stanieria}},
    {UnitType::Fungus,
     {Reproduction::Meiosis, Reproduction::BinaryFission, Reproduction::Recombination}},
    {UnitType::Virus, {Reproduction::ViralReplication}},
    {UnitType::Cell,
     {Reproduction::BinaryFission, Reproduction::Meiosis, Reproduction::Recombination,
      Reproduction::Stanieria}},
}};

// The nine trait rows: object name, title key, help key.
struct TraitRow {
    const char* name;
    const char* titleKey;
    const char* helpKey;
};
// The order is a contract with BuildRows, which assigns the resulting value labels to the panel's
// fields by index 0 to 8. Moving an entry here without moving its assignment there shows one
// trait's value under another's title. The energy trait uses the "energyPoint" keys because
// "trait_energy" and "help_energy" belong to the nutrition choice row.
const std::array<TraitRow, 9> kTraitRows = {{
    {"item_healthPoint", "trait_healthPoint", "help_healthPoint"},
    {"item_energy", "trait_energyPoint", "help_energyPoint"},
    {"item_attackPoint", "trait_attackPoint", "help_attackPoint"},
    {"item_poisoningPoint", "trait_poisoningPoint", "help_poisoningPoint"},
    {"item_poisoningTime", "trait_poisoningTime", "help_poisoningTime"},
    {"item_immunity", "trait_immunity", "help_immunity"},
    {"item_metabolism", "trait_metabolism", "help_metabolism"},
    {"item_weakness", "trait_weakness", "help_weakness"},
    {"item_maturityAge", "trait_maturityAge", "help_maturityAge"},
}};

// ==== helpers ===========================================================================

V::Shape ShapeFor(DeviceType device) {
    // Device types without a case of their own fall to the plain phone shape with zero insets, so
    // a new type with a notch needs its own case here.
    switch (device) {
        case DeviceType::iphonex:
            return V::tallPhone;
        case DeviceType::ipad:
            return V::tablet;
        default:
            return V::phone;
    }
}

// The cast is unchecked. It holds for objects made with a RectTransform, such as UI panels, and
// must not be used on components of plain scene objects like the stage or its camera.
RectTransform& RectOf(engine::Component* c) { return static_cast<RectTransform&>(c->GetTransform()); }

// A band across the parent, `top` below its top edge, `height` tall.
UiPlace TopBand(float top, float height) {
    // Both anchors lie on the parent's top edge and the pivot is the band's own top, so a negative
    // y moves it down. The anchors already span the width, so size.x is 0 and means no extra
    // width. TopBand(110, 256) covers the units from 110 to 366 below the top.
    UiPlace p;
    p.anchorMin = {0.0f, 1.0f};
    p.anchorMax = {1.0f, 1.0f};
    p.pivot = {0.5f, 1.0f};
    p.position = {0.0f, -top};
    p.size = {0.0f, height};
    return p;
}

// A part of a row between the fractions from..to of its width and bottom..top of its
// height.
UiPlace Span(float from, float to, float bottom = 0.0f, float top = 1.0f) {
    // Fractions keep a row's parts in proportion when the panel later changes the row's width. On
    // a row 1000 wide and 120 tall, Span(0.45, 0.97, 0.12, 0.88) gives a part 520 wide and about
    // 91 tall.
    UiPlace p = UiPlace::Fill();
    p.anchorMin = {from, bottom};
    p.anchorMax = {to, top};
    return p;
}

// The labels that carry a language key, collected for the panel's list.
struct Labels {
    // Filled while the sections are built and copied to the panel at the end of
    // BuildDesignerPanel. A label bound after that copy would not reach the panel's list.
    std::vector<engine::Handle<engine::Text>> list;
    // Sets the light text colour before returning the label, so a caller that wants another
    // colour, such as black on a pale button, has to set it on the returned pointer afterwards.
    engine::Text* Bind(engine::Text* label, const std::string& key) {
        label->SetColor(V::text);
        label->GetGameObject().AddComponent<LGKey>(key);
        list.emplace_back(label);
        return label;
    }
};

// Wraps the factory's button to give it rounded corners. The Image is looked up on the button's
// own object and used without a null check, so this relies on the factory placing it there.
engine::Button* MakeButton(engine::Transform& parent, const std::string& name,
                           const std::string& caption, const UiPlace& place, Color colour) {
    engine::Button* b = UiFactory::Button(parent, name, caption, place, colour);
    b->GetGameObject().GetComponent<engine::Image>()->SetShape(engine::Image::Shape::RoundedRectangle);
    b->GetGameObject().GetComponent<engine::Image>()->SetCornerRadius(18.0f);
    return b;
}

// Depends on the caption being the button's first child. Putting an icon or another child ahead of
// it would make this return that child's text or null, and the callers use the result unchecked.
engine::Text* Caption(engine::Button* b) {
    return b->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::Text>();
}

// The rows of the list, stacked from the top.
class RowStack {
public:
    // Keeps a reference to the content and not a copy, so the stack must not outlive it. BuildRows
    // uses it as a local for the length of one build.
    RowStack(RectTransform& content, engine::Handle<ScrollController> scroll)
        : content(content), scroll(std::move(scroll)) {}

    // Places a row at the current offset and then moves the offset past it, so the order of calls
    // is the order on screen. Rows are children of the content and are positioned one by one, with
    // no layout component added here.
    RectTransform* Row(const std::string& name, float height, Color colour) {
        UiPlace p;
        // Both anchors share one point, the top centre, so size is the row's full size and not an
        // addition to the parent's. This is why the rows start at the fixed build width.
        p.anchorMin = p.anchorMax = {0.5f, 1.0f};
        p.pivot = {0.5f, 1.0f};
        p.position = {0.0f, -y};
        p.size = {V::buildRowWidth, height};
        engine::Image* image = UiFactory::Panel(content, name, p, colour);
        image->SetShape(engine::Image::Shape::RoundedRectangle);
        image->SetCornerRadius(12.0f);
        y += height + V::rowGap;
        return &RectOf(image);
    }
    /// The same place again (a row shown instead of another for some unit types).
    void Back(float height) { y -= height + V::rowGap; }

    // The target is the object that answers to a hold. Choice and trait rows pass the whole row,
    // while slider rows pass just the title, which leaves their bar free for sliding. The scroll
    // controller goes along so that the help detail can work with the list.
    void Help(engine::GameObject& target, const std::string& key) {
        auto* detail = target.AddComponent<ItemDetail>();
        detail->LGKey = key;
        detail->scroll = scroll;
    }
    // Includes the gap after the last row, and also rows that are built but switched off.
    float Height() const { return y; }

private:
    RectTransform& content;
    engine::Handle<ScrollController> scroll;
    float y = 0.0f;
};

// ==== sections ==========================================================================

void BuildHeader(UnitCreatingPanel& p, engine::Transform& panel, V::Shape shape, Labels& labels) {
    engine::Image* head = UiFactory::Panel(panel, "HeadArea", TopBand(shape.topInset, V::headHeight),
                                           V::header);
    RectTransform& h = RectOf(head);
    p.HeadArea = &h;
    p.BTN_Library = MakeButton(h, "BTN_Library", "back", Span(0.02f, 0.2f, 0.3f, 0.8f), V::button);
    // Bind has just made the caption light, so black must come after it to stay readable on the
    // pale button.
    labels.Bind(Caption(p.BTN_Library.Get()), "designer_back")->SetColor(Color::Black());
    p.Input_Name = UiFactory::InputField(h, "Input_Name", Span(0.23f, 0.77f, 0.3f, 0.8f), "name");
    p.Input_Name->SetCharacterLimit(24);
    p.BTN_Create = MakeButton(h, "BTN_Create", "create", Span(0.8f, 0.98f, 0.3f, 0.8f), V::create);
    labels.Bind(Caption(p.BTN_Create.Get()), "designer_create")->SetColor(Color::Black());
    // Takes exactly the same place as the create button, so one of the two has to be hidden at a
    // time. Create is the one visible after building.
    p.BTN_Done = MakeButton(h, "BTN_Done", "done", Span(0.8f, 0.98f, 0.3f, 0.8f), V::create);
    labels.Bind(Caption(p.BTN_Done.Get()), "designer_done")->SetColor(Color::Black());
    p.BTN_Done->GetGameObject().SetActive(false);
    // The message line uses the header's lowest 28 percent. The buttons and the name field start
    // at 30 percent, so the text stays clear of them.
    p.Text_Message = UiFactory::Label(h, "Text_Message", "", Span(0.02f, 0.98f, 0.02f, 0.28f), 32);
    p.Text_Message->SetColor(V::message);
    p.Text_Message->GetGameObject().SetActive(false);
}

void BuildModelStrip(UnitCreatingPanel& p, engine::Transform& panel, V::Shape shape,
                     std::shared_ptr<engine::RenderTexture> picture) {
    const float height = V::rowsTop - V::headHeight;
    engine::Image* area = UiFactory::Panel(
        panel, "ModelArea", TopBand(shape.topInset + V::headHeight, height), V::strip);
    RectTransform& m = RectOf(area);
    p.ModelArea = &m;
    UiPlace left = UiPlace::Fill();
    left.anchorMin = {0.0f, 0.0f};
    left.anchorMax = {0.0f, 1.0f};
    left.pivot = {0.0f, 0.5f};
    // The anchors stretch the arrow over the strip's height, so the negative height is a
    // reduction: 634 - 40 = 594 units, with 20 free above and below. The width is absolute because
    // both x anchors coincide.
    left.size = {V::arrowWidth, -40.0f};
    // Copies the size and vertical anchors, then mirrors the horizontal anchors and pivot to the
    // right edge, so both arrows change together.
    UiPlace right = left;
    right.anchorMin = {1.0f, 0.0f};
    right.anchorMax = {1.0f, 1.0f};
    right.pivot = {1.0f, 0.5f};
    // Left goes to the next model, which comes in from the right.
    p.BTN_ArrowLeft = MakeButton(m, "BTN_ArrowLeft", "<", left, V::track);
    Caption(p.BTN_ArrowLeft.Get())->SetColor(V::text);
    Caption(p.BTN_ArrowLeft.Get())->SetFontSize(64);
    GameObject* slide = GameObject::Create<RectTransform>("TriggerSlide", &m);
    // Leaves the arrow's width plus 10 units at each side and 10 above and below.
    // BuildDesignerPanel subtracts the same margins to size the picture, so a change here needs
    // the same change there.
    UiPlace::Fill(V::arrowWidth + 10.0f, 10.0f, V::arrowWidth + 10.0f, 10.0f)
        .ApplyTo(static_cast<RectTransform&>(slide->GetTransform()));
    auto* raw = slide->AddComponent<engine::RawImage>();
    // The image receives a plain pointer and takes no share in ownership. The texture stays alive
    // through the shared pointer that BuildStage hands to the model camera.
    raw->SetTexture(picture.get());
    p.TriggerSlide = slide;
    p.BTN_ArrowRight = MakeButton(m, "BTN_ArrowRight", ">", right, V::track);
    Caption(p.BTN_ArrowRight.Get())->SetColor(V::text);
    Caption(p.BTN_ArrowRight.Get())->SetFontSize(64);
}

// Builds a title as a button filling its row and appends it to BTN_Titles. The order in that list
// follows the order of the calls in BuildRows: body, behaviour, traits.
engine::Button* SectionTitle(UnitCreatingPanel& p, RowStack& rows, const std::string& name,
                             const std::string& caption, const std::string& key, Labels& labels) {
    RectTransform* row = rows.Row(name, V::titleHeight, V::panel);
    engine::Button* b = MakeButton(*row, "BTN_" + name, caption, UiPlace::Fill(), V::title);
    labels.Bind(Caption(b), key);
    p.BTN_Titles.emplace_back(b);
    return b;
}

// Builds a titled row whose button shows the current choice. The title gets a language key, but
// the button's caption does not: "-" is a placeholder for a value, so it stays out of the label
// list.
engine::Button* ChoiceRow(RowStack& rows, const std::string& name, const std::string& button,
                          const std::string& title, const std::string& titleKey,
                          const std::string& helpKey, Labels& labels) {
    RectTransform* row = rows.Row(name, V::rowHeight, V::row);
    labels.Bind(UiFactory::Label(*row, "Title", title, Span(0.04f, 0.42f), V::fontSize,
                                 engine::TextAnchor::MiddleLeft),
                titleKey);
    engine::Button* b = MakeButton(*row, button, "-", Span(0.45f, 0.97f, 0.12f, 0.88f), V::button);
    Caption(b)->SetFontSize(V::fontSize);
    // Help sits on the row's object and not on the button, so the press that changes the choice
    // and the hold that explains it belong to different objects.
    rows.Help(row->GetGameObject(), helpKey);
    return b;
}

// A size or speed row: 0 title, 1 track, 2 value (also the field to type it), 3 fill bar,
// 4 the press area over the bar.
engine::Text* SlideRow(RowStack& rows, const std::string& name, const std::string& trigger,
                       const std::string& valueName, const std::string& title, const std::string& titleKey,
                       const std::string& helpKey, Labels& labels,
                       engine::Handle<engine::InputField>& field) {
    // The order in which the parts are created below fixes their child indexes. A part inserted
    // between them shifts the later ones and breaks code that finds them by index, so new parts
    // belong at the end.
    RectTransform* row = rows.Row(name, V::rowHeight, V::row);
    engine::Text* t = UiFactory::Label(*row, "Title", title, Span(0.04f, 0.3f), V::fontSize,
                                       engine::TextAnchor::MiddleLeft);
    labels.Bind(t, titleKey);
    // Holding the title explains the row; holding the bar slides the value.
    t->SetRaycastTarget(true);
    rows.Help(t->GetGameObject(), helpKey);
    // The track is decoration. With raycasts off it does not catch presses in the area it shares
    // with the trigger.
    UiFactory::Panel(*row, "Track", Span(0.5f, 0.97f, 0.3f, 0.7f), V::track)->SetRaycastTarget(false);
    engine::Text* value = UiFactory::Label(*row, valueName, "0.00", Span(0.31f, 0.47f), V::fontSize,
                                           engine::TextAnchor::MiddleCenter);
    value->SetColor(V::text);
    value->SetRaycastTarget(true);
    // The field is added to the value label's own object and edits that same text. The returned
    // label and the field handed back through the reference thus belong to one object, and hiding
    // it hides both.
    auto* input = value->GetGameObject().AddComponent<engine::InputField>();
    input->SetTextComponent(value);
    input->SetContentType(engine::InputField::ContentType::DecimalNumber);
    input->SetCharacterLimit(6);
    // Written through the caller's reference because the return value is already used for the
    // label. BuildRows passes the panel's own Input_Size or Input_Speed here.
    field = input;
    UiFactory::Bar(*row, "Bar", Span(0.5f, 0.97f, 0.3f, 0.7f), V::bar, 0.0f);
    // Covers the full row height, 120 units, while the visible bar has the middle 40 percent, 48
    // units, which makes it easier to hit with a finger. Created last, it lies over the bar and is
    // transparent at first.
    UiFactory::Panel(*row, trigger, Span(0.5f, 0.97f, 0.0f, 1.0f), V::trigger);
    return value;
}

// Builds a display row: unlike SlideRow it has no input field and no press area, so the value
// cannot be edited here. The title shows its raw key until a translation is applied.
engine::Text* TraitRowOf(RowStack& rows, const TraitRow& trait, Labels& labels) {
    RectTransform* row = rows.Row(trait.name, V::rowHeight, V::row);
    labels.Bind(UiFactory::Label(*row, "Title", trait.titleKey, Span(0.04f, 0.42f), V::fontSize,
                                 engine::TextAnchor::MiddleLeft),
                trait.titleKey);
    engine::Text* value = UiFactory::Label(*row, "Value", "0.00", Span(0.42f, 0.6f), V::fontSize,
                                           engine::TextAnchor::MiddleRight);
    value->SetColor(V::text);
    UiFactory::Bar(*row, "Bar", Span(0.64f, 0.97f, 0.3f, 0.7f), V::bar, 0.0f);
    rows.Help(row->GetGameObject(), trait.helpKey);
    return value;
}

// Creates the scrolling area, stacks the rows in screen order and stores the parts the panel works
// with. Rows that depend on the unit type or on the panel's state are built once and switched on
// or off later, not created on demand. The content height is set last because it is known after
// the final row.
void BuildRows(UnitCreatingPanel& p, engine::Transform& panel, V::Shape shape, Labels& labels) {
    GameObject* scrollObject = GameObject::Create<RectTransform>("TriggerScroll", &panel);
    auto& scrollRect = static_cast<RectTransform&>(scrollObject->GetTransform());
    // The margins run left, bottom, right, top. The top one adds the shape's inset to rowsTop, so
    // the list begins exactly where the strip ends.
    UiPlace::Fill(0.0f, shape.bottomInset, 0.0f, shape.topInset + V::rowsTop).ApplyTo(scrollRect);
    // Fully transparent, this gives the scroll area a graphic that covers the gaps between rows as
    // well.
    scrollObject->AddComponent<engine::Image>()->SetColor(Color::Clear());
    // Cuts off rows that scroll past the area's edges, which would otherwise be drawn over the
    // strip.
    scrollObject->AddComponent<engine::RectMask2D>();
    // The height of 100 is provisional and is replaced once the rows have been stacked.
    RectTransform* content = UiFactory::Rect(scrollRect, "Content", UiPlace::TopRow(0, 100.0f));
    auto* scroll = scrollObject->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content);
    auto* controller = scrollObject->AddComponent<ScrollController>();
    p.propertyScroll = scroll;
    p.ScrollContent = content;

    // The controller has to exist before the first row, since the stack hands it to each help
    // detail it adds.
    RowStack rows(*content, controller);
    SectionTitle(p, rows, "Title_Body", "body", "designer_title_body", labels);
    p.BTN_Type = ChoiceRow(rows, "item_type", "BTN_Type", "type", "trait_type", "help_type", labels);
    p.Text_Size = SlideRow(rows, "item_size", "TriggerSize", "Text_Size", "size", "trait_size", "help_size",
                           labels, p.Input_Size);
    p.Text_Speed = SlideRow(rows, "item_speed", "TriggerMaxSpeed", "Text_Speed", "speed", "trait_speed",
                            "help_speed", labels, p.Input_Speed);

    SectionTitle(p, rows, "Title_Behaviour", "behaviour", "designer_title_behaviour", labels);
    p.BTN_MoveType = ChoiceRow(rows, "item_moveType", "BTN_MoveType", "movement", "trait_movement",
                               "help_movement", labels);
    p.BTN_SmellType = ChoiceRow(rows, "item_smellType", "BTN_SmellType", "signal", "trait_smell",
                                "help_smell", labels);
    p.BTN_HuntType = ChoiceRow(rows, "item_huntType", "BTN_HuntType", "hunts", "trait_hunt",
                               "help_hunt", labels);
    p.BTN_AttackType = ChoiceRow(rows, "item_attackType", "BTN_AttackType", "attack",
                                 "trait_attack", "help_attack", labels);
    p.BTN_MessageType = ChoiceRow(rows, "item_messageType", "BTN_MessageType", "message",
                                  "trait_message", "help_message", labels);
    p.BTN_EnergyType = ChoiceRow(rows, "item_energyType", "BTN_EnergyType", "nutrition",
                                 "trait_energy", "help_energy", labels);
    p.BTN_SplitType = ChoiceRow(rows, "item_splitType", "BTN_SplitType", "reproduction",
                                "trait_split", "help_split", labels);
    // The button's parent is the row itself. The row is what has to be hidden, as hiding the
    // button alone would leave its title and background standing.
    GameObject* splitRow = p.BTN_SplitType->GetTransform().Parent() ?
                               &p.BTN_SplitType->GetTransform().Parent()->GetGameObject() : nullptr;
    // A virus has one way to multiply; its row says how, in the reproduction row's place.
    rows.Back(V::rowHeight);
    // Lands exactly on the reproduction row. That row began at 1360, which moved the offset to
    // 1488; stepping back 128 returns it to 1360, and this row of equal height brings it to 1488
    // again. The traits title therefore follows at the same place for every unit type.
    RectTransform* virusRow = rows.Row("item_virusNote", V::rowHeight, V::row);
    labels.Bind(UiFactory::Label(*virusRow, "Note", "virus", Span(0.04f, 0.97f), 34,
                                 engine::TextAnchor::MiddleLeft),
                "designer_virus_note");
    // Shares the reproduction row's help text, so a hold at this spot explains the same topic
    // whichever row is showing.
    rows.Help(virusRow->GetGameObject(), "help_split");
    // Starts hidden so that the two overlapping rows are not both visible before a unit type has
    // been applied.
    virusRow->GetGameObject().SetActive(false);

    SectionTitle(p, rows, "Title_Traits", "traits", "designer_title_traits", labels);
    std::array<engine::Text*, 9> traits{};
    // Each value label is kept at the index of its table entry, and the assignments below rely on
    // that order. A tenth trait needs a longer array here, a new table entry and a field on the
    // panel.
    for (std::size_t i = 0; i < kTraitRows.size(); ++i) traits[i] = TraitRowOf(rows, kTraitRows[i], labels);
    p.text_healthPoint = traits[0];
    p.text_energy = traits[1];
    p.text_attackPoint = traits[2];
    p.text_poisoningPoint = traits[3];
    p.text_poisoningTime = traits[4];
    p.text_immunity = traits[5];
    p.text_metabolism = traits[6];
    p.text_weakness = traits[7];
    p.text_maturityAge = traits[8];

    // The share and delete rows are stacked like the others but start switched off. Their space
    // stays reserved, 208 and 128 units with the gaps.
    RectTransform* shareRow = rows.Row("item_property_share", V::shareRowHeight, V::row);
    p.item_property_share = &shareRow->GetGameObject();
    p.BTN_Share = MakeButton(*shareRow, "BTN_Share", "share", Span(0.02f, 0.3f, 0.45f, 0.92f), V::button);
    labels.Bind(Caption(p.BTN_Share.Get()), "designer_share")->SetColor(Color::Black());
    // The hint sits under the share button, from 4 to 42 percent of the row's height, while the
    // button starts at 45 percent. It gets its language key now although it starts hidden, so it
    // is already in the label list when shown.
    p.Text_ShareHint = UiFactory::Label(*shareRow, "Text_ShareHint", "", Span(0.02f, 0.3f, 0.04f, 0.42f),
                                        V::shareHintFontSize);
    labels.Bind(p.Text_ShareHint.Get(), "designer_share_copied");
    p.Text_ShareHint->GetGameObject().SetActive(false);
    p.Input_ShareCode = UiFactory::InputField(*shareRow, "Input_ShareCode", Span(0.32f, 0.98f, 0.06f, 0.94f));
    // The field may have no text component, in which case the smaller font and left alignment are
    // skipped and the field keeps its defaults.
    if (engine::Text* code = p.Input_ShareCode->TextComponent()) {
        code->SetFontSize(V::shareCodeFontSize);
        code->SetAlignment(engine::TextAnchor::MiddleLeft);
    }
    p.Input_ShareCode->GetGameObject().SetActive(false);
    shareRow->GetGameObject().SetActive(false);

    RectTransform* deleteRow = rows.Row("item_property_delete", V::rowHeight, V::panel);
    p.item_property_delete = &deleteRow->GetGameObject();
    p.BTN_Delete = MakeButton(*deleteRow, "BTN_Delete", "delete", Span(0.25f, 0.75f, 0.1f, 0.9f),
                              V::danger);
    labels.Bind(Caption(p.BTN_Delete.Get()), "ui_delete");
    // Lies exactly on the delete button and starts hidden, so deleting takes two different buttons
    // in the same spot. The two must not be shown together.
    p.BTN_Delete_Confirm = MakeButton(*deleteRow, "BTN_Delete_Confirm", "confirm delete",
                                      Span(0.25f, 0.75f, 0.1f, 0.9f), V::danger);
    labels.Bind(Caption(p.BTN_Delete_Confirm.Get()), "ui_delete_confirm");
    p.BTN_Delete_Confirm->GetGameObject().SetActive(false);
    rows.Help(deleteRow->GetGameObject(), "help_delete");
    deleteRow->GetGameObject().SetActive(false);

    // The rows add up to 3080 units: 488 for the body section, 1000 for behaviour, 1256 for
    // traits, 208 for sharing and 128 for deleting. With 40 units of free space below, the content
    // is 3120 tall. The zero width means that it follows its parent's width.
    content->SetSizeDelta({0.0f, rows.Height() + 40.0f});

    // Rows shown and hidden per unit type.
    for (UnitType t : {UnitType::Bacteria, UnitType::Fungus, UnitType::Virus, UnitType::Cell}) {
        // Each type names both the row to show and the row to hide, so applying one entry gives
        // the right result whichever type was open before. A type without an entry would keep the
        // rows of the previous one.
        UnitTypePropertyUI ui;
        ui.unitType = t;
        if (t == UnitType::Virus) {
            ui.showPropertyUIList = {&virusRow->GetGameObject()};
            ui.hidePropertyUIList = {splitRow};
        } else {
            ui.showPropertyUIList = {splitRow};
            ui.hidePropertyUIList = {&virusRow->GetGameObject()};
        }
        p.unitTypePropertyUIStruct.push_back(ui);
    }
}

// Builds the overlay that explains a row: a full-size shade, a text box and a back button under
// one parent, so a single switch shows or hides them all. It is built after the header, strip and
// rows, which places it over them.
void BuildHelpOverlay(UnitCreatingPanel& p, engine::Transform& panel, Labels& labels) {
    engine::Image* shade = nullptr;
    GameObject* detail = GameObject::Create<RectTransform>("DetailPanel", &panel);
    UiPlace::Fill().ApplyTo(static_cast<RectTransform&>(detail->GetTransform()));
    // Created before the box so that the box and its text are drawn on top of it.
    shade = UiFactory::Panel(detail->GetTransform(), "Shade", UiPlace::Fill(), V::shade);
    engine::Image* box = UiFactory::Panel(detail->GetTransform(), "Box",
                                          UiPlace::At(0.0f, 120.0f, 780.0f, 480.0f), V::helpBox);
    box->SetShape(engine::Image::Shape::RoundedRectangle);
    box->SetCornerRadius(28.0f);
    engine::Text* help = UiFactory::Label(box->GetTransform(), "HelpText", "",
                                          UiPlace::Fill(40.0f, 40.0f, 40.0f, 40.0f), 40,
                                          engine::TextAnchor::UpperLeft);
    help->SetWrap(true);
    help->SetColor(V::text);
    // Added without a key, since the text depends on which row is being explained. It also
    // bypasses Bind, so this label is not part of the panel's language list.
    help->GetGameObject().AddComponent<LGKey>();
    p.BTN_DetailBack = MakeButton(detail->GetTransform(), "BTN_DetailBack", "back",
                                  UiPlace::At(0.0f, -260.0f, 360.0f, 120.0f), V::button);
    labels.Bind(Caption(p.BTN_DetailBack.Get()), "designer_help_back")->SetColor(Color::Black());
    p.DetailPanel = detail;
    (void)shade;
    detail->SetActive(false);
}

// The carousels stand on a stage of their own; one camera draws the open type's strip into
// the picture of the panel's model area.
std::vector<UnitTypeModelStruct> BuildStage(UnitCreatingPanel& p,
                                            std::shared_ptr<engine::RenderTexture> picture) {
    // Created without a parent, so the stage does not belong to the canvas or the panel, and
    // switching the panel off does not switch the stage off.
    GameObject* stage = GameObject::Create("DesignerStage");
    stage->GetTransform().SetLocalPosition(V::stagePosition);
    std::vector<UnitTypeModelStruct> carousels;
    for (UnitType t : {UnitType::Bacteria, UnitType::Fungus, UnitType::Virus, UnitType::Cell}) {
        GameObject* root = GameObject::Create("UnitModelRoot_" + EnumName(t), &stage->GetTransform());
        // All four roots start hidden. They share the stage's origin, so showing two at once would
        // put their models into the same picture.
        root->SetActive(false);
        // The model list is left empty, so whoever receives the carousels has to fill it. The
        // order matches the type loop: Bacteria, Fungus, Virus, Cell.
        carousels.push_back({t, root, {}});
    }
    GameObject* camObject = GameObject::Create("DesignerModelCamera", &stage->GetTransform());
    camObject->GetTransform().SetLocalPosition(V::cameraOffset);
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->fieldOfView = V::cameraFieldOfView;
    camera->backgroundColor = V::stageBackground;
    camera->targetTexture = std::move(picture);
    camera->depth = -1.0f;
    // Starts disabled, so no picture is drawn while the designer is closed. Whoever opens the
    // panel has to enable the camera through modelCamera.
    camera->SetEnabled(false);
    p.modelCamera = camera;
    return carousels;
}

}  // namespace

// Builds the whole designer under the library's canvas and returns it hidden. The picture is
// created first because the strip displays it and the stage camera draws into it. The sections
// follow in the order in which they lie over each other, then the settings and the finished label
// list are handed to the panel.
DesignerSceneParts BuildDesignerPanel(engine::Scene& scene, engine::Transform& libraryCanvasRoot,
                                      DeviceType device) {
    (void)scene;
    const V::Shape shape = ShapeFor(device);
    engine::Image* background =
        UiFactory::Panel(libraryCanvasRoot, "CreatingPanel", UiPlace::Fill(), V::panel);
    GameObject& panelObject = background->GetGameObject();
    engine::Transform& panel = panelObject.GetTransform();
    auto* p = panelObject.AddComponent<UnitCreatingPanel>();
    Labels labels;

    // The strip's picture matches the strip's own shape.
    const float stripHeight = V::rowsTop - V::headHeight - 20.0f;
    // Uses the reference width and the strip's margins: 1080 - 2 * 130 = 820 wide, and 634 - 20 =
    // 614 tall. On screens whose canvas is narrower or wider than 1080 the image area differs from
    // this, while the texture keeps its size.
    const float stripWidth = 1080.0f - 2.0f * (V::arrowWidth + 10.0f);
    auto picture = engine::RenderTexture::Create(static_cast<int>(stripWidth),
                                                 static_cast<int>(stripHeight));

    BuildHeader(*p, panel, shape, labels);
    BuildModelStrip(*p, panel, shape, picture);
    BuildRows(*p, panel, shape, labels);
    BuildHelpOverlay(*p, panel, labels);

    p->unitInteractionStruct.assign(kAttacks.begin(), kAttacks.end());
    p->unitReproductionStruct.assign(kReproduction.begin(), kReproduction.end());
    p->slideSize = V::slideSize;
    p->slideSpeed = V::slideSpeed;
    p->slideUnitSpeed = V::slideUnitSpeed;
    // Looked up from the canvas root upwards, so the panel uses the raycaster that the library's
    // canvas already has, and no second one is added.
    p->m_Raycaster = libraryCanvasRoot.GetGameObject().GetComponentInParent<engine::GraphicRaycaster>();
    auto* click = panelObject.AddComponent<engine::AudioSource>();
    click->SetClip(engine::SynthClips::Click());
    p->audio_btn = click;
    // Must come after the last Bind call, because the list is copied here.
    p->LanguageText = labels.list;

    DesignerSceneParts parts;
    // The carousels go back to the caller instead of being stored on the panel, because their
    // models still have to be added.
    parts.carousels = BuildStage(*p, picture);
    parts.creatingPanel = &panelObject;
    // Done last, when all sections and settings are in place, so that the library appears first
    // and the designer waits until it is opened.
    panelObject.SetActive(false);
    return parts;
}

}  // namespace petri
