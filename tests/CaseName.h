#pragma once
// Readable names for the cases of parameterised suites, so a case reads "Sphere" or
// "value_3_of_7" in test lists and failures instead of "/0" and raw bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

namespace petri::testing {

/// `text` as a test name: letters, digits and '_' kept, every other character '_'.
inline std::string CaseName(std::string_view text) {
    std::string out;
    for (char ch : text) {
        const bool keep = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                          (ch >= '0' && ch <= '9') || ch == '_';
        out.push_back(keep ? ch : '_');
    }
    return out.empty() ? std::string("empty") : out;
}

/// A number as a test name: "2", "0_5", "minus2", "inf".
inline std::string NumberName(double value) {
    if (std::isinf(value)) return value > 0 ? "inf" : "minus_inf";
    std::string text = ::testing::PrintToString(value);
    std::string out = value < 0 ? "minus" : "";
    for (char ch : text)
        if (ch != '-') out.push_back(ch == '.' ? '_' : ch);
    return out;
}

/// The name generator for cases that carry a `name` member.
struct ByName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return CaseName(info.param.name);
    }
};

}  // namespace petri::testing
