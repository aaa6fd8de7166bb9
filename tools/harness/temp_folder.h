// A folder of the test's own under a temporary folder, on every system: mkdtemp is POSIX's alone.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace zampo_test {

// A new, empty folder under `under` whose name starts with prefix; empty when none can be made. Two
// programs never get the same one: a folder that exists already is never taken.
inline std::filesystem::path MakeTempFolder(const std::filesystem::path& under, const std::string& prefix) {
  static std::random_device seed;
  static std::mt19937_64 draw(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path path = under / (prefix + std::to_string(draw() % 1'000'000'000));
    std::error_code error;
    if (std::filesystem::create_directory(path, error)) return path;
    if (error) return {};  // no folder to make it in
  }
  return {};
}

}  // namespace zampo_test
