#pragma once
// A silent 16-bit mono WAV file for tests that need a playable stream of a known length.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// `seconds` of silence at `rate` frames a second.
inline void write_silent_wav(const std::string& path, double seconds, uint32_t rate = 1000) {
  const uint32_t frames = uint32_t(seconds * rate), bytes = frames * 2;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&f](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&f](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  std::vector<char> zeros(bytes, 0);
  f.write(zeros.data(), std::streamsize(zeros.size()));
}

}  // namespace testsupport
