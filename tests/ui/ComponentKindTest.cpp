// Components are told apart by kind bits rather than by the type hierarchy on the hot
// paths. A lookup must still find exactly what a type test would: a subclass of a kind
// is found as that kind and as itself, a sibling of the same kind is not taken for it,
// and a component that is no kind at all is still found by its own type.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace petri::engine;

namespace {

class PlainTag : public Component {};
class GroupBelow : public CanvasGroup {};

class ComponentKindTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    Engine engine;
};

TEST_F(ComponentKindTest, LookupsFindWhatATypeTestFinds) {
    GameObject* ui = GameObject::Create<RectTransform>("ui");
    Image* image = ui->AddComponent<Image>();
    GroupBelow* group = ui->AddComponent<GroupBelow>();
    PlainTag* tag = ui->AddComponent<PlainTag>();
    GameObject* plain = GameObject::Create("plain");

    // Kinds and their subclasses.
    EXPECT_EQ(ui->GetComponent<Graphic>(), image);
    EXPECT_EQ(ui->GetComponent<Image>(), image);
    EXPECT_EQ(ui->GetComponent<Text>(), nullptr) << "another Graphic is not a Text";
    EXPECT_EQ(ui->GetComponent<CanvasGroup>(), group);
    EXPECT_EQ(ui->GetComponent<GroupBelow>(), group);
    EXPECT_EQ(ui->GetComponent<RectMask2D>(), nullptr);
    // No kind at all: found by its type.
    EXPECT_EQ(ui->GetComponent<PlainTag>(), tag);
    EXPECT_EQ(plain->GetComponent<PlainTag>(), nullptr);
    // Transforms: a UI object's transform is both; a plain one is no RectTransform.
    EXPECT_EQ(ui->GetComponent<Transform>(), &ui->GetTransform());
    EXPECT_NE(KindCast<RectTransform>(&ui->GetTransform()), nullptr);
    EXPECT_EQ(KindCast<RectTransform>(&plain->GetTransform()), nullptr);
    const Component* constImage = image;
    EXPECT_EQ(KindCast<Graphic>(constImage), image);
    EXPECT_EQ(KindCast<CanvasGroup>(constImage), nullptr);
    EXPECT_EQ(KindCast<Graphic>(static_cast<Component*>(nullptr)), nullptr);
    // Every lookup by kind counts the same components as the type test does.
    EXPECT_EQ(ui->GetComponents<Component>().size(), 4u);
    EXPECT_EQ(ui->GetComponents<Graphic>().size(), 1u);
}

}  // namespace
