#pragma once
// What the game shows when the platform cannot draw the player's language: the English
// texts, with a notice. Decided once the window's fonts are found, before the first scene.

#include <functional>
#include <string>

namespace petri::engine {
class Engine;
}

namespace petri {

/// Decides the player's language (the stored choice, else the system's) and, when
/// `canDraw` says its font id has no face to draw it, switches the game to English (the
/// choice stored as English, so the library starts in it) and says so on standard error
/// and in the log, naming the language and the package that holds its font. Returns
/// whether it fell back.
bool FallBackToEnglishWithoutFont(const std::function<bool(const std::string& fontId)>& canDraw);

/// Falls back at once (see above) and again whenever the player chooses another language
/// later (in the library's settings or the dish's), checked after each frame, so a
/// language without its font never reaches the labels. `canDraw` must stay valid while
/// the engine runs frames.
void WatchLanguageFonts(engine::Engine& engine,
                        std::function<bool(const std::string& fontId)> canDraw);

}  // namespace petri
