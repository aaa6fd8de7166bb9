// What the two seed makers share: building files byte by byte, and writing the seeds into the corpus folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Each seed as FOLDER/NAME.bin; the count is reported.
inline void WriteSeeds(const std::string& folder, const std::vector<std::pair<std::string, Bytes>>& seeds) {
  for (const auto& [name, bytes] : seeds) WriteFile(folder + "/" + name + ".bin", bytes);
  std::printf("%zu seeds in %s\n", seeds.size(), folder.c_str());
}
