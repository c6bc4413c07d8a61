/*
 * Measures bracket nesting in one pass with a depth counter and two flags that keep string
 * contents out of the count. For {"a[":[1]} the bracket in the key is skipped and the result is 2.
 */
#include "engine/core/JsonText.h"

namespace petri::engine {

std::size_t JsonText::NestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                break;
            case ']':
            case '}':
                // Unbalanced closers make the text malformed; the parser reports that.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

}  // namespace petri::engine
