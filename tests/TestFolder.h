#pragma once
// A scratch folder for one test, named after the running test so parallel runs never
// share one. A parameterised case's name holds a '/' ("Case/nan"); kept as it is, the
// folder would be a child of another one and removing it would leave its parent behind,
// so the name is flattened into a single folder name.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace petri::testing {

/// `<temp>/<prefix><pid>-<test name>`, one folder level whatever the test's name holds.
inline std::filesystem::path TestFolder(std::string_view prefix) {
    std::string leaf = std::string(prefix) + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& ch : leaf)
        if (ch == '/' || ch == '\\') ch = '_';
    return std::filesystem::temp_directory_path() / leaf;
}

}  // namespace petri::testing
