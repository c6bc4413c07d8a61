#pragma once
// Checks on JSON text made before it is parsed.
//
// The JSON library parses any depth, but printing and copying a document recurse once per
// level, so a small file of nested brackets could overflow the stack long after it was
// read. Every JSON reader of the game refuses text nested deeper than MaxDepth before
// anything is built from it.

#include <cstddef>
#include <string_view>

namespace petri::engine {

class JsonText {
public:
    /// The deepest nesting of arrays and objects a game file may have; the files
    /// themselves need two levels.
    static constexpr std::size_t MaxDepth = 16;

    /// The deepest nesting of "[" and "{" in `text`, brackets inside strings not counted.
    /// Needs no valid JSON: it only counts, in one pass, without recursion.
    static std::size_t NestingDepth(std::string_view text);

    /// Whether `text` nests no deeper than MaxDepth.
    static bool WithinDepth(std::string_view text) { return NestingDepth(text) <= MaxDepth; }
};

}  // namespace petri::engine
