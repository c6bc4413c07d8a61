#pragma once
// Shared set-up for the UI suites: an engine with input and UI systems, a scripted
// pointer, and a phone-shaped screen canvas.

#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/services/StandardSystems.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

namespace petri::engine::testing {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Random::Seed(7);
        Device::Reset();
        Device::SetScreenSize(1080, 1920);
        ui = &UiSystem::Install(engine);
        input = InputSystem::UseScripted();
    }
    void TearDown() override { Device::Reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    }
    /// Runs frames until every scripted event has been read, plus one.
    void Play() { Frames(input->PendingFrames() + 1); }

    Canvas* MakeCanvas(float match = 0.0f) { return UiFactory::ScreenCanvas("Canvas", match); }
    static RectTransform& RectOf(Component* c) {
        return static_cast<RectTransform&>(c->GetTransform());
    }
    static Vec2 CenterOf(Component* c) { return RectOf(c).ScreenRect().Center(); }

    StandardEngine engine;
    UiSystem* ui = nullptr;
    ScriptedInput* input = nullptr;
};

}  // namespace petri::engine::testing
