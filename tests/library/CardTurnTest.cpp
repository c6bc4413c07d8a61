// A card's model turns with the time: a card in view turns at its speed and draws its
// model; a card scrolled out of view is left alone and draws nothing (no work while
// unseen), and once scrolled back into view its model shows again, turned as it would be
// had it never stopped. The same holds for the UI of the cards: the draw list of the
// grid's view holds the cards the player sees and no others.

#include <glm/gtc/quaternion.hpp>

#include "LibrarySceneFixture.h"
#include "engine/core/TextFile.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiDrawList.h"
#include "organism/UnitItem.h"

namespace petri::testing {
namespace {

constexpr int kDesigns = 40;
constexpr int kFirstId = 3000000;

class CardTurn : public LibrarySceneTest {
protected:
    void SetUp() override {
        LibrarySceneTest::SetUp();
        // Enough designs that the grid runs well past the view.
        const std::string sample = engine::TextFile::ReadAllText(
            engine::AppFolders::InstallDataFolder() + "/Resources/DefaultUnitData/unit_1001.json");
        std::string index = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Config>\n";
        for (int i = 0; i < kDesigns; ++i) {
            const std::string id = std::to_string(kFirstId + i);
            std::string json = sample;
            json.replace(json.find("\"1001\""), 6, "\"" + id + "\"");
            engine::TextFile::WriteAllBytesAtomic(Path("unit_" + id + ".json"), json);
            index += "  <unit_" + id + ">" + id + "</unit_" + id + ">\n";
        }
        engine::TextFile::WriteAllBytesAtomic(Path("MicroDataFile.xml"), index + "</Config>\n");
    }

    // Where the player sees the library's view of the grid.
    engine::UiRect View() { return lm().rawImage_lib->GetRectTransform()->ScreenRect(); }
    // True when some of the card is shown inside the view.
    bool Seen(LibraryItem& item) {
        auto shown = engine::EventSystem::ShownRect(
            static_cast<engine::RectTransform&>(item.GetTransform()));
        const engine::UiRect v = View();
        return shown && shown->x < v.x + v.width && shown->x + shown->width > v.x &&
               shown->y < v.y + v.height && shown->y + shown->height > v.y;
    }
    // The parts of the card's model that are drawn.
    int DrawnParts(LibraryItem& item) {
        int n = 0;
        if (engine::GameObject* model = item.itemModel.Get())
            for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>(true))
                n += r->IsActiveAndEnabled() ? 1 : 0;
        return n;
    }
    // The model's own turn (its view spins it about its up axis) as it stands now.
    engine::Quat ModelSpin(LibraryItem& item) {
        return item.itemModel ? item.itemModel->GetTransform().LocalRotation() : engine::Quat();
    }
    bool ModelSpins(LibraryItem& item) {
        const UnitItem* view = item.itemModel ? item.itemModel->GetComponent<UnitItem>() : nullptr;
        return view && view->IsActiveAndEnabled();
    }
    // True when the grid's draw list holds the card's background.
    bool Drawn(LibraryItem& item) {
        engine::UiSystem* ui = engine::UiSystem::Get();
        for (const engine::UiCanvasDraw& canvas : ui->DrawList().Canvases())
            if (canvas.canvas.Get() == lm().canvas_lib_render.Get())
                for (const engine::UiDrawItem& drawn : canvas.items)
                    if (drawn.owner.Get() == &item.background->GetGameObject()) return true;
        return false;
    }
    std::vector<LibraryItem*> Cards() {
        std::vector<LibraryItem*> out;
        for (const auto& go : lm().currentUnitList)
            if (go) out.push_back(go->GetComponent<LibraryItem>());
        return out;
    }
};

// How far two model poses differ, in degrees about any axis.
float DegreesBetween(const engine::Quat& a, const engine::Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

TEST_F(CardTurn, ModelsTurnInViewRestOutOfViewAndCatchUpWhenScrolledBack) {
    Load();
    // The cards start in the library's second frame, which Load runs.
    const double started = engine::Time::CurrentTime();
    Step(60);
    LibraryItem* seen = nullptr;
    LibraryItem* unseen = nullptr;
    for (LibraryItem* card : Cards()) {
        if (!seen && Seen(*card)) seen = card;
        if (Seen(*card)) continue;
        unseen = card;  // the last card: far below the view
    }
    ASSERT_NE(seen, nullptr);
    ASSERT_NE(unseen, nullptr);
    const engine::Quat seen0 = seen->modelRoot->LocalRotation();
    const engine::Quat unseen0 = unseen->modelRoot->LocalRotation();
    const engine::Quat unseenSpin0 = ModelSpin(*unseen);
    Step(60);
    EXPECT_NEAR(DegreesBetween(seen0, seen->modelRoot->LocalRotation()),
                static_cast<float>(seen->rotateSpeed), 0.5f);
    EXPECT_EQ(unseen->modelRoot->LocalRotation(), unseen0) << "an unseen model is left alone";
    EXPECT_GT(DrawnParts(*seen), 0);
    EXPECT_EQ(DrawnParts(*unseen), 0) << "a card out of view draws no model";
    EXPECT_EQ(ModelSpin(*unseen), unseenSpin0) << "an unseen model does not spin itself";
    EXPECT_TRUE(ModelSpins(*seen));
    EXPECT_FALSE(ModelSpins(*unseen));
    // Every design was shown in the same frame with the same model, so the first card's
    // own spin now is where the last card's must be once it comes back, plus the time
    // between.
    const engine::Quat seenSpin = ModelSpin(*seen);
    const double seenSpinAt = engine::Time::CurrentTime();
    for (LibraryItem* card : Cards())
        EXPECT_EQ(Drawn(*card), Seen(*card)) << "card " << card->GetUnitID() << " at the top";

    // The last card has stood still since it started, out of view. Drag the grid up
    // until it shows. until the last card shows.
    const engine::UiRect v = View();
    const engine::Vec2 from(v.x + v.width * 0.5f, v.y + v.height * 0.2f);
    for (int drag = 0; drag < 20 && !Seen(*unseen); ++drag) {
        Step(input->Drag(from, from + engine::Vec2(0, v.height * 0.6f), 10) + 1);
        Step(40);
    }
    ASSERT_TRUE(Seen(*unseen)) << "the drags never brought the last card into view";
    Step(1);
    const double turned =
        std::fmod(static_cast<double>(unseen->rotateSpeed) * (engine::Time::CurrentTime() - started), 360.0);
    const engine::Quat expected =
        unseen0 * glm::angleAxis(glm::radians(static_cast<float>(turned)), engine::Vec3(0, 1, 0));
    EXPECT_LT(DegreesBetween(expected, unseen->modelRoot->LocalRotation()), 1.0f)
        << "turned " << turned << " degrees while away";
    EXPECT_GT(turned, 60.0) << "the card was away long enough for the catch-up to show";
    EXPECT_GT(DrawnParts(*unseen), 0) << "back in view, the card draws its model again";
    EXPECT_EQ(DrawnParts(*seen), 0) << "the first card, scrolled away, no longer draws";
    const int spinSpeed = unseen->itemModel->GetComponent<UnitItem>()->rotateSpeed;
    ASSERT_NE(spinSpeed, 0);
    const float spun = static_cast<float>(
        std::fmod(spinSpeed * (engine::Time::CurrentTime() - seenSpinAt), 360.0));
    const engine::Quat expectedSpin =
        seenSpin * glm::angleAxis(glm::radians(spun), engine::Vec3(0, 1, 0));
    EXPECT_LT(DegreesBetween(expectedSpin, ModelSpin(*unseen)), 1.5f)
        << "the model's own spin did not catch up";
    EXPECT_TRUE(ModelSpins(*unseen));
    int drawn = 0;
    for (LibraryItem* card : Cards()) {
        EXPECT_EQ(Drawn(*card), Seen(*card)) << "card " << card->GetUnitID() << " after the drags";
        drawn += Drawn(*card) ? 1 : 0;
    }
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, kDesigns / 2) << "most of the grid is out of view";
}

}  // namespace
}  // namespace petri::testing
