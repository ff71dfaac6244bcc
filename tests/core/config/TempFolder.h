#pragma once

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A fixture with a fresh folder per test, removed afterwards.
class TempFolder : public ::testing::Test {
protected:
    static std::string readAll(const std::filesystem::path& path) { return TempDir::Read(path); }
    static void writeAll(const std::filesystem::path& path, const std::string& text) {
        TempDir::Write(path, text);
    }

    TempDir dir_;
    std::filesystem::path folder_ = dir_.path();
};
