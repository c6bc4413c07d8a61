// The models a canvas draws with its widgets are found either down from each canvas or up
// from each shown renderer, whichever is cheaper at the time. Both ways must find the same
// models for the same canvases: nested canvases, switched-off parents, a canvas being
// destroyed, a renderer switched off, models outside every canvas.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasModelFinder.h"

using namespace petri::engine;
using petri::engine::testing::UiTest;

namespace {

using Found = std::map<std::string, std::string>;  // renderer's object -> canvas's object

// Screen canvas "outer": card/model, hidden/inside, a nested canvas "inner" with a model
// below it and one on its own object, a switched-off renderer; "world" outside every
// canvas.
class CanvasModels : public UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        outer = MakeCanvas();
        outer->GetGameObject().SetName("outer");
        Transform& root = outer->GetTransform();
        card = Make("card", &root);
        Model("model", &card->GetTransform());
        hidden = Make("hidden", &root);
        Model("inside", &hidden->GetTransform());
        hidden->SetActive(false);
        innerObject = Make("inner", &root);
        innerObject->AddComponent<Canvas>();
        Model("deep", &innerObject->GetTransform());
        Model("inner", nullptr, innerObject);
        off = Model("off", &root);
        off->SetEnabled(false);
        Model("world", nullptr);
        Frames(2);
    }

    GameObject* Make(const char* name, Transform* parent) {
        return GameObject::Create(name, parent);
    }
    // A renderer on a new object under `parent`, or on `on` when given.
    MeshRenderer* Model(const char* name, Transform* parent, GameObject* on = nullptr) {
        GameObject* go = on ? on : Make(name, parent);
        return go->AddComponent<MeshRenderer>(MeshFactory::Sphere(), Material::Create(Color(1, 1, 1)));
    }

    Found FoundBy(CanvasModelFinder::Walk walk) {
        finder.Find(walk);
        Found found;
        for (const auto& [r, canvas] : finder.Models())
            found[r->GetGameObject().GetName()] = canvas->GetGameObject().GetName();
        return found;
    }

    Canvas* outer = nullptr;
    GameObject* card = nullptr;
    GameObject* hidden = nullptr;
    GameObject* innerObject = nullptr;
    MeshRenderer* off = nullptr;
    CanvasModelFinder finder;
};

struct Case {
    const char* name;
    std::function<void(CanvasModels&)> change;
    Found expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CanvasModelsTable : public CanvasModels, public ::testing::WithParamInterface<Case> {};

TEST_P(CanvasModelsTable, BothWalksFindTheSameModelsForTheSameCanvases) {
    GetParam().change(*this);
    Frames(1);
    const Found down = FoundBy(CanvasModelFinder::Walk::Down);
    const Found up = FoundBy(CanvasModelFinder::Walk::Up);
    EXPECT_EQ(down, GetParam().expected);
    EXPECT_EQ(up, GetParam().expected);
    // Left to choose, frame after frame (with the walks measured again now and then),
    // it finds the same each time.
    for (std::uint64_t i = 0; i < CanvasModelFinder::kRemeasureFrames + 5; ++i)
        ASSERT_EQ(FoundBy(CanvasModelFinder::Walk::Cheaper), GetParam().expected) << "call " << i;
}

const Found kAsBuilt{{"model", "outer"}, {"deep", "inner"}, {"inner", "inner"}};

INSTANTIATE_TEST_SUITE_P(
    Changes, CanvasModelsTable,
    ::testing::Values(
        Case{"AsBuilt", [](CanvasModels&) {}, kAsBuilt},
        Case{"CardSwitchedOff", [](CanvasModels& t) { t.card->SetActive(false); },
             {{"deep", "inner"}, {"inner", "inner"}}},
        Case{"HiddenShown", [](CanvasModels& t) { t.hidden->SetActive(true); },
             {{"model", "outer"}, {"inside", "outer"}, {"deep", "inner"}, {"inner", "inner"}}},
        Case{"RendererSwitchedOn", [](CanvasModels& t) { t.off->SetEnabled(true); },
             {{"model", "outer"}, {"off", "outer"}, {"deep", "inner"}, {"inner", "inner"}}},
        Case{"CardMovedIntoTheInnerCanvas",
             [](CanvasModels& t) { t.card->GetTransform().SetParent(&t.innerObject->GetTransform()); },
             {{"model", "inner"}, {"deep", "inner"}, {"inner", "inner"}}},
        Case{"InnerCanvasObjectSwitchedOff",
             [](CanvasModels& t) { t.innerObject->SetActive(false); }, {{"model", "outer"}}},
        Case{"OuterCanvasSwitchedOff",
             [](CanvasModels& t) { t.outer->GetGameObject().SetActive(false); }, {}},
        Case{"InnerCanvasDestroyed", [](CanvasModels& t) { Destroy(t.innerObject); },
             {{"model", "outer"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasModels, ALibraryOfManyCardsWithFewShownModelsIsWalkedUpwards) {
    Transform& root = outer->GetTransform();
    for (int i = 0; i < 300; ++i) {
        GameObject* c = Make("row", &root);
        for (int k = 0; k < 4; ++k) Make("part", &c->GetTransform());
        Model("spare", &c->GetTransform())->SetEnabled(false);
    }
    Frames(1);
    // The first calls measure each way once.
    for (int i = 0; i < 3; ++i) finder.Find();
    EXPECT_EQ(finder.LastWalk(), CanvasModelFinder::Walk::Up);
    EXPECT_EQ(FoundBy(CanvasModelFinder::Walk::Cheaper), kAsBuilt);
}

TEST_F(CanvasModels, ManyModelsOutsideASmallInterfaceAreFoundDownwards) {
    for (int i = 0; i < 300; ++i) Model("unit", nullptr);
    Frames(1);
    for (int i = 0; i < 3; ++i) finder.Find();
    EXPECT_EQ(finder.LastWalk(), CanvasModelFinder::Walk::Down);
    EXPECT_EQ(FoundBy(CanvasModelFinder::Walk::Cheaper), kAsBuilt);
}

}  // namespace
