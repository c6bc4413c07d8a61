/*
 * Exercises the desktop backend against real libraries: OpenAL sound, PNG writing and the tilt
 * maths behind the arrow keys. The sound tests open a device in one of two ways, either expecting
 * failure with a single log line, or through OpenAL's null driver, where voices are started and
 * steered by id. The picture tests write into a scratch directory and read the result back with
 * stb_image, so the writer is judged by an independent decoder. The tilt tests call static
 * functions and need no window. Log settings and the ALSOFT_DRIVERS variable belong to the whole
 * process and outlive the test that sets them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/backend/OpenAlAudio.h"
#include "engine/backend/Screenshot.h"
#include "engine/backend/SdlPlatform.h"
#include "engine/core/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

using namespace petri::engine;
using namespace petri::engine::backend;
namespace fs = std::filesystem;

namespace {

// ---- a machine without a sound card ----

// Run in a process of its own (PETRI_NO_SOUND_CARD=1, OpenAL limited to ALSA, which finds
// no card): opening sound says nothing on the terminal, and the log says once that the
// game plays silently.
TEST(NoSoundCard, SoundOpensQuietlyAndTheLogSaysOnceThatTheGameIsSilent) {
    // The null check comes first because building a std::string from a null pointer is undefined.
    const char* asked = std::getenv("PETRI_NO_SOUND_CARD");
    if (!asked || std::string(asked) != "1") GTEST_SKIP() << "runs in its own process";
    if (fs::exists("/dev/snd")) GTEST_SKIP() << "this machine has a sound device";
    Log::SetEcho(false);
    // Earlier lines are dropped so that the count below covers this one opening.
    Log::Clear();
    ::testing::internal::CaptureStderr();
    bool opened = true;
    {
        // The inner scope destroys the audio object before the capture ends, so anything printed
        // while closing counts too.
        OpenAlAudio audio;
        opened = audio.Open();
    }
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(opened);
    EXPECT_EQ(printed, "");
    int said = 0;
    for (const std::string& line : Log::Lines())
        if (line.find("plays silently") != std::string::npos) ++said;
    EXPECT_EQ(said, 1);
}

// ---- sound device (OpenAL's null driver: a real device path without hardware) ----

class OpenAlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Has to precede Open, since OpenAL Soft reads the variable when it initialises; the 1
        // replaces a value already set.
        setenv("ALSOFT_DRIVERS", "null", 1);
        if (!audio.Open()) GTEST_SKIP() << "OpenAL cannot open its null device";
        clip = AudioClip::Create("tone", std::vector<float>(AudioClip::kSampleRate, 0.25f));
    }
    OpenAlAudio audio;
    std::shared_ptr<const AudioClip> clip;
};

TEST_F(OpenAlTest, VoicesStartPauseSeekAndStop) {
    VoiceId v = audio.StartVoice(clip, 0.0f, {0.5f, 1.0f, false});
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(audio.IsVoiceAlive(v));
    audio.PauseVoice(v, true);
    EXPECT_TRUE(audio.IsVoicePaused(v));
    EXPECT_TRUE(audio.IsVoiceAlive(v)) << "a paused voice still has sound left";
    audio.SeekVoice(v, 0.5f);
    EXPECT_NEAR(audio.VoiceTime(v), 0.5f, 0.01f);
    // 30 seconds lies far past the clip's end; the reported time may not exceed the clip's length.
    audio.SeekVoice(v, 30.0f);
    EXPECT_LE(audio.VoiceTime(v), clip->Length());
    audio.PauseVoice(v, false);
    EXPECT_FALSE(audio.IsVoicePaused(v));
    audio.StopVoice(v);
    EXPECT_FALSE(audio.IsVoiceAlive(v));
    EXPECT_EQ(audio.VoiceTime(v), 0.0f);
    audio.Update(1.0f / 60);
}

// Both starts return 0, the id that means no voice, so 1234 names nothing here. The calls without
// an expectation pass simply by returning.
TEST_F(OpenAlTest, UnknownVoicesAndEmptyClipsAreHarmless) {
    EXPECT_EQ(audio.StartVoice(nullptr, 0.0f, {}), 0u);
    EXPECT_EQ(audio.StartVoice(AudioClip::Create("empty", {}), 0.0f, {}), 0u);
    audio.UpdateVoice(1234, {});
    audio.PauseVoice(1234, true);
    audio.SeekVoice(1234, 1.0f);
    audio.StopVoice(1234);
    EXPECT_FALSE(audio.IsVoiceAlive(1234));
    EXPECT_FALSE(audio.IsVoicePaused(1234));
}

TEST_F(OpenAlTest, ManyVoicesOfOneClipEachGetTheirOwnId) {
    VoiceId a = audio.StartVoice(clip, 0.0f, {1.0f, 1.0f, true});
    VoiceId b = audio.StartVoice(clip, 0.2f, {1.0f, 2.0f, false});
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    audio.StopVoice(a);
    EXPECT_FALSE(audio.IsVoiceAlive(a));
    EXPECT_TRUE(audio.IsVoiceAlive(b));
}

// ---- screenshots ----

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The process id keeps test programs running at the same time out of each other's
        // directory; leftovers under a reused id are removed first.
        dir = fs::temp_directory_path() / ("petri-shot-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ScreenshotTest, WritesTheRowsTopFirstAndLeavesNoTemporaryFile) {
    // 2 x 2: red, green / blue, white.
    std::vector<std::uint8_t> rgba = {255, 0, 0,   255, 0,   255, 0,   255,
                                      0,   0, 255, 255, 255, 255, 255, 255};
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(Screenshot::WritePng(path, rgba, 2, 2));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes the decoder return RGBA whatever the file stores, so 2 x 2 x 4 =
    // 16 bytes can be compared. Rows written bottom first would put blue and white at the front
    // and fail.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(data, data + 16), rgba);
    stbi_image_free(data);
}

TEST_F(ScreenshotTest, FailuresReportFalseAndKeepAnOldPicture) {
    const std::string path = (dir / "keep.png").string();
    { std::ofstream(path) << "old"; }
    // A 2 x 2 picture needs 16 bytes and this holds 4. The next calls try an empty size and a
    // directory that does not exist.
    std::vector<std::uint8_t> tooSmall(4);
    EXPECT_FALSE(Screenshot::WritePng(path, tooSmall, 2, 2));
    EXPECT_FALSE(Screenshot::WritePng(path, tooSmall, 0, 0));
    EXPECT_FALSE(Screenshot::WritePng((dir / "missing" / "x.png").string(),
                                      std::vector<std::uint8_t>(16), 2, 2));
    std::ifstream in(path);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
}

}  // namespace

namespace {

// ---- the arrow keys' simulated tilt ----

struct ArrowCase {
    const char* key;
    bool up, down, left, right;
    Vec3 pull;  // the way gravity leans, in the world
    // GoogleTest finds this by argument-dependent lookup and prints the key's name in place of the
    // struct's raw bytes.
    friend void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.key; }
};

class ArrowKeys : public ::testing::TestWithParam<ArrowCase> {};

// The dish's camera shows world +Y up and world -X to the right (checked with the scene).
TEST_P(ArrowKeys, HoldingAKeyLeansGravityThatWay) {
    const ArrowCase& c = GetParam();
    Vec2 tilt(0.0f);
    // Each step starts from the previous tilt, so 30 steps of 1/60 s amount to holding the key for
    // half a second.
    for (int i = 0; i < 30; ++i) tilt = SdlPlatform::TiltStep(tilt, c.up, c.down, c.left, c.right, 1.0f / 60);
    const Vec3 g = SdlPlatform::TiltedGravity(tilt);
    // Z is zeroed and pull is a unit axis, so the dot product is the lean towards the key: g.x for
    // Left, -g.x for Right. The length check then shows that tilting turns gravity without
    // changing its strength.
    EXPECT_GT(glm::dot(Vec3(g.x, g.y, 0.0f), c.pull), 0.1f);
    EXPECT_NEAR(glm::length(g), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Keys, ArrowKeys,
                         ::testing::Values(ArrowCase{"Up", true, false, false, false, {0, 1, 0}},
                                           ArrowCase{"Down", false, true, false, false, {0, -1, 0}},
                                           ArrowCase{"Left", false, false, true, false, {1, 0, 0}},
                                           ArrowCase{"Right", false, false, false, true, {-1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.key); });

}  // namespace
