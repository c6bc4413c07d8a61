/*
 * Gives each storage test an empty folder and points the process-wide app folders at it, then
 * undoes both. The order matters to derived fixtures: dir is unset until SetUp here has run, so an
 * override calls it first, and TearDown here deletes the folder, so an override calls it last.
 * Path, Read and Write take names relative to dir.
 */
#pragma once
// A scratch folder per test, used as both the private and the installation data folder,
// so index, config and log files never touch a real profile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/AppFolders.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace petri::testing {

class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps apart test processes that run at the same time.
        std::string leaf = std::string("petri_storage_") + info->test_suite_name() + "_" +
                           info->name() + "_" + std::to_string(::getpid());
        for (char& c : leaf) {
            // Names of parameterized tests contain slashes, which would turn the leaf into nested
            // folders.
            if (c == '/') c = '_';
        }
        dir = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::AppFolders::SetInstallDataFolder(dir.string());
        engine::AppFolders::SetPrivateDataFolder(dir.string());
    }
    void TearDown() override {
        engine::AppFolders::Reset();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(dir, ec);
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string Read(const std::string& name) const { return engine::TextFile::ReadAllBytes(Path(name)); }
    void Write(const std::string& name, const std::string& bytes) const {
        engine::TextFile::WriteAllBytesAtomic(Path(name), bytes);
    }
    bool LeftoverTemporaries() const {
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (e.path().extension() == ".tmp") return true;
        }
        return false;
    }

    std::filesystem::path dir;
};

}  // namespace petri::testing
