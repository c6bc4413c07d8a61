// The canvas's pixels per CSS pixel within a frame's pixel budget: a phone's large screen
// is drawn at fewer pixels, never so few that text drops below one pixel per CSS pixel.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/render/PixelBudget.h"

namespace petri::engine {
namespace {

struct BudgetCase {
    const char* name;
    double cssWidth;
    double cssHeight;
    double deviceRatio;
    std::size_t budget;
    double expected;
};

class PixelBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(PixelBudget, RatioFitsTheBudgetAboveOnePixelPerCssPixel) {
    const BudgetCase& c = GetParam();
    const double ratio = PixelRatioWithin(c.cssWidth, c.cssHeight, c.deviceRatio, c.budget);
    EXPECT_NEAR(ratio, c.expected, 1e-3);
    // The canvas's whole pixels stay within the budget whenever the floor allows it, and
    // keep the page's shape.
    const PixelSize pixels = CanvasPixels(c.cssWidth, c.cssHeight, ratio);
    if (c.budget > 0 && ratio > 1.0)
        EXPECT_LE(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height),
                  c.budget);
    EXPECT_NEAR(static_cast<double>(pixels.width) / pixels.height, c.cssWidth / c.cssHeight, 0.01);
}

// A whole ratio gives exactly CSS size times the ratio, with nothing lost to rounding.
TEST(CanvasPixels, AWholeRatioGivesExactPixels) {
    const PixelSize pixels = CanvasPixels(390, 844, 3.0);
    EXPECT_EQ(pixels.width, 1170);
    EXPECT_EQ(pixels.height, 2532);
    const PixelSize tiny = CanvasPixels(0.2, 0.2, 1.0);
    EXPECT_EQ(tiny.width, 1);
    EXPECT_EQ(tiny.height, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PixelBudget,
    ::testing::Values(
        // No budget: the device's own ratio, however many pixels that makes.
        BudgetCase{"PhoneNoBudget", 390, 844, 3.0, 0, 3.0},
        // A budget the screen is within changes nothing.
        BudgetCase{"PhoneWithinBudget", 390, 844, 2.0, 1'400'000, 2.0},
        // 390 x 844 at 1.3 million pixels: sqrt(1.3e6 / 329160) = 1.987.
        BudgetCase{"PhoneOverBudget", 390, 844, 3.0, 1'300'000, 1.9873},
        // Rounded to the nearest pixel this one would come to 569 x 1231, over the budget.
        BudgetCase{"PhoneRoundsDown", 390, 844, 3.0, 700'000, 1.4583},
        // A budget under one pixel per CSS pixel stops at one.
        BudgetCase{"PhoneTinyBudget", 390, 844, 3.0, 50'000, 1.0},
        BudgetCase{"DesktopTinyBudget", 1920, 1080, 1.0, 500'000, 1.0},
        // A screen below one pixel per CSS pixel (zoomed out) keeps its own ratio.
        BudgetCase{"ZoomedOut", 1600, 900, 0.8, 100'000, 0.8},
        // Odd ratios near zero count as the lowest the page draws at.
        BudgetCase{"RatioNearZero", 390, 844, 0.01, 0, 0.5},
        // A large tablet over the budget.
        BudgetCase{"TabletOverBudget", 1024, 1366, 2.0, 2'000'000, 1.1957}),
    [](const ::testing::TestParamInfo<BudgetCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace petri::engine
