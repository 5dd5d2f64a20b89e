// Helpers shared by the tests: scratch folders, and the seed corpus the fuzzers start from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace vantrel::test {

// A fresh empty folder below the build's test-output folder, unique per call.
std::filesystem::path scratch_dir(std::string_view name);

// Stores bytes as a seed for the named fuzz target (test-output/corpus/TARGET/NAME).
void save_corpus(std::string_view target, std::string_view name, std::span<const std::uint8_t> bytes);
void save_corpus(std::string_view target, std::string_view name, std::string_view text);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vantrel::test
