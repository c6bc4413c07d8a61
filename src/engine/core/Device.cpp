/*
 * Holds the process-wide device facts in one static state that the Device accessors read and
 * write, so a backend, a script or a test that sets a value changes it for the whole program. The
 * language is the exception: unless overridden, it is worked out from the environment on each call
 * and mapped to an English name. Haptic impacts go into a separate capped record, then on to the
 * rumble handler if one is set. Nothing here takes a lock.
 */
#include "engine/core/Device.h"

#include <cmath>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"

namespace petri::engine {
namespace {

// These initialisers are the defaults that Reset restores, so a new field needs its default here.
struct DeviceState {
    int width = 1080;
    int height = 1920;
    float dpi = 160.0f;
    int sleepTimeout = Device::kSystemSleep;
    // Empty means the locale decides; a value overrides it.
    std::optional<std::string> language;
    Vec3 gyroGravity{0.0f, 0.0f, -1.0f};
    Vec3 gyroRate{0.0f};
    Vec2 simulatedTilt{0.0f};
    bool gyroEnabled = false;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
DeviceState& State() {
    static DeviceState s;
    return s;
}

// ISO 639-1 codes of common languages and their English names. Chinese, which needs the
// region to tell the scripts apart, is handled before this table.
struct LanguageName {
    std::string_view code;
    std::string_view name;
};
constexpr LanguageName kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},
    {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},    {"et", "Estonian"},
    {"eu", "Basque"},     {"fa", "Persian"},    {"fi", "Finnish"},    {"fo", "Faroese"},
    {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},
    {"hu", "Hungarian"},  {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},
    {"ja", "Japanese"},   {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},
    {"ms", "Malay"},      {"nb", "Norwegian"},  {"nl", "Dutch"},      {"nn", "Norwegian"},
    {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sr", "Serbian"},
    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The first non-empty locale variable, as the C library would pick it.
std::string LocaleFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable set to an empty string counts as unset: with LC_ALL="" and LANG="fr_FR", LANG
        // is used.
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return {};
}

std::function<void(HapticImpact)> rumbleHandler;
std::vector<HapticImpact>& Record() {
    static std::vector<HapticImpact> record;
    return record;
}

}  // namespace

int Device::ScreenWidth() { return State().width; }
int Device::ScreenHeight() { return State().height; }

void Device::SetScreenSize(int width, int height) {
    // One bad side refuses both: (0, 1920) leaves the width and the height as they were.
    if (width <= 0 || height <= 0) {
        Log::Debug("Device: screen size must be positive; kept the old one");
        return;
    }
    State().width = width;
    State().height = height;
}

float Device::Dpi() { return State().dpi; }
void Device::SetDpi(float dpi) {
    // Zero, negative and NaN values all fail this test and leave the old value, without a log
    // line.
    if (dpi > 0) State().dpi = dpi;
}

int Device::SleepTimeout() { return State().sleepTimeout; }
void Device::SetSleepTimeout(int seconds) { State().sleepTimeout = seconds; }

std::string Device::SystemLanguage() {
    // The override is returned as given; it is not checked against the table.
    if (State().language) return *State().language;
    return LanguageFromLocale(LocaleFromEnvironment());
}

void Device::SetSystemLanguage(const std::string& name) {
    if (name.empty()) {
        State().language.reset();  // back to the locale
    } else {
        State().language = name;
    }
}

std::string Device::LanguageFromLocale(const std::string& locale) {
    // "language[_TERRITORY][.codeset][@modifier]"; some systems write a '-' instead of '_'.
    std::string_view s(locale);
    // Codeset and modifier go first: "zh_TW.UTF-8" becomes "zh_TW", then splits into "zh" and
    // "tw". With no separator, substr keeps the whole string.
    s = s.substr(0, s.find_first_of(".@"));
    std::size_t sep = s.find_first_of("_-");
    std::string language = Lower(s.substr(0, sep));
    std::string territory = sep == std::string_view::npos ? "" : Lower(s.substr(sep + 1));
    // An unset locale ends here, and so does "C.UTF-8", which has been cut down to "c".
    if (language.empty() || language == "c" || language == "posix") return "Unknown";
    if (language == "zh") {
        // Script subtags win over regions ("zh-Hant", "zh_Hans_HK").
        if (territory.find("hant") != std::string::npos) return "ChineseTraditional";
        if (territory.find("hans") != std::string::npos) return "ChineseSimplified";
        if (territory == "tw" || territory == "hk" || territory == "mo")
            return "ChineseTraditional";
        // Plain "zh" and other regions such as "zh_CN" fall through to here.
        return "ChineseSimplified";
    }
    for (const LanguageName& l : kLanguages)
        if (l.code == language) return std::string(l.name);
    return "Unknown";
}

Vec3 Device::GyroGravity() { return State().gyroGravity; }
void Device::SetGyroGravity(const Vec3& g) { State().gyroGravity = g; }
Vec3 Device::GyroRotationRate() { return State().gyroRate; }
void Device::SetGyroRotationRate(const Vec3& r) { State().gyroRate = r; }
bool Device::GyroEnabled() { return State().gyroEnabled; }
void Device::SetGyroEnabled(bool on) { State().gyroEnabled = on; }

Vec2 Device::SimulatedTilt() { return State().simulatedTilt; }
void Device::SetSimulatedTilt(Vec2 degrees) { State().simulatedTilt = degrees; }

Vec3 Device::TiltedGravity(Vec2 tilt) {
    // The raw vector is longer than 1 when both axes tilt: at 45 degrees each, its squared length
    // is 0.5 + 0.5 + 0.25 = 1.25. That is why it is normalised.
    const Vec2 r = glm::radians(tilt);
    // Flat on a table gravity points out of the back of the screen: (0, 0, -1).
    return SafeNormalize(Vec3(std::sin(r.y), std::sin(r.x), -std::cos(r.x) * std::cos(r.y)));
}

// Haptics state lives outside DeviceState, so the impact record and the rumble handler survive
// this.
void Device::Reset() { State() = DeviceState{}; }

void Haptics::Impact(HapticImpact strength) {
    constexpr std::size_t kRecordCap = 10000;
    auto& record = Record();
    // Dropping half at once keeps the costly shift rare: at 10,000 entries the oldest 5,000 go,
    // and the next shift is 5,000 impacts away.
    if (record.size() >= kRecordCap)
        record.erase(record.begin(), record.begin() + static_cast<long>(kRecordCap / 2));
    record.push_back(strength);
    if (rumbleHandler) rumbleHandler(strength);
}

// This refers to the live record, so a later Impact or ClearRecord changes what the caller sees
// and can invalidate its iterators.
const std::vector<HapticImpact>& Haptics::Recorded() { return Record(); }
void Haptics::ClearRecord() { Record().clear(); }
void Haptics::SetRumbleHandler(std::function<void(HapticImpact)> handler) {
    rumbleHandler = std::move(handler);
}

}  // namespace petri::engine
