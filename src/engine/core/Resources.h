#pragma once
// Packaged text resources, under "<install data folder>/Resources".

#include <optional>
#include <string>
#include <vector>

namespace petri::engine {

struct TextResource {
    std::string name;  // file name without extension
    std::string text;  // contents, bytes as stored
};

class Resources {
public:
    /// The text of "Resources/<name>.*" (e.g. "LanguagesData/English" finds
    /// LanguagesData/English.txt), or nullopt when there is none. With several extensions
    /// the first in name order wins. Names that would leave the resource folder (absolute,
    /// or with a ".." part) are refused and logged.
    static std::optional<std::string> LoadText(const std::string& name);
    /// Every file directly in "Resources/<folder>" (hidden files left out), ordered by
    /// name without extension; empty when the folder does not exist.
    static std::vector<TextResource> LoadAllText(const std::string& folder);
};

}  // namespace petri::engine
