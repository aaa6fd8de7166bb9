// zampo_sound_fuzz_seeds FOLDER: writes the sound fuzzer's seed inputs, small WAV files of every kind SDL's
// loader takes (plain samples of every width, float, the two companding formats, both ADPCM kinds, the
// extensible header, extra chunks, an odd chunk padded, samples cut short), put together seven at a time in the
// sound fuzzer's input format. Each sound is loaded back with SDL first: a seed that does not load is a fault
// of this program and fails it.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/seed_files.h"

namespace {

void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A chunk: its tag, its size, its bytes and the pad byte an odd size takes.
void PutChunk(Bytes& b, const char* tag, const Bytes& body) {
  PutTag(b, tag);
  Put32(b, uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) b.push_back(0);
}

// What a WAV file says of its samples.
struct Format {
  uint16_t tag;  // 1 PCM, 2 MS ADPCM, 3 float, 6 A-law, 7 mu-law, 0x11 IMA ADPCM, 0xFFFE extensible
  uint16_t channels;
  uint32_t rate;
  uint16_t bits;
  uint16_t blockAlign = 0;  // 0: channels * bits / 8
  Bytes extra = {};         // after the 16 common bytes, led by its own size
};

Bytes FmtBody(const Format& f) {
  const uint16_t align = f.blockAlign != 0 ? f.blockAlign : uint16_t(f.channels * f.bits / 8);
  Bytes b;
  Put16(b, f.tag);
  Put16(b, f.channels);
  Put32(b, f.rate);
  // For ADPCM the byte rate is what a block of samples costs each second; SDL does not rely on it.
  Put32(b, f.rate * align);
  Put16(b, align);
  Put16(b, f.bits);
  if (!f.extra.empty()) {
    Put16(b, uint16_t(f.extra.size()));
    b.insert(b.end(), f.extra.begin(), f.extra.end());
  }
  return b;
}

// RIFF/WAVE with a format chunk, any chunks given before the samples, and the samples.
Bytes Wav(const Format& f, const Bytes& samples, const std::vector<std::pair<const char*, Bytes>>& before = {}) {
  Bytes body;
  PutTag(body, "WAVE");
  PutChunk(body, "fmt ", FmtBody(f));
  for (const auto& [tag, bytes] : before) PutChunk(body, tag, bytes);
  PutChunk(body, "data", samples);
  Bytes b;
  PutTag(b, "RIFF");
  Put32(b, uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// A short tone: frames of channels interleaved, each sample as its width and kind write it.
double Tone(int frame, int channel) { return 0.5 * std::sin(0.21 * frame + channel); }
Bytes Pcm(int frames, int channels, int bits, bool floating = false) {
  Bytes b;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      const double v = Tone(i, c);
      if (floating) {
        const float x = float(v);
        uint32_t u;
        std::memcpy(&u, &x, 4);
        Put32(b, u);
      } else if (bits == 8) {
        b.push_back(uint8_t(128 + std::lround(v * 127)));
      } else {
        const auto s = uint32_t(int32_t(std::llround(v * double((int64_t(1) << (bits - 1)) - 1))));
        for (int byte = 0; byte < bits / 8; ++byte) b.push_back(uint8_t(s >> (8 * byte)));
      }
    }
  }
  return b;
}

// Bytes of a companded or ADPCM stream: any byte is a valid code there, a pattern will do.
Bytes Codes(int n, uint8_t seed) {
  Bytes b;
  for (int i = 0; i < n; ++i) b.push_back(uint8_t(seed + 37 * i + (i >> 3)));
  return b;
}

// IMA ADPCM, mono, 256-byte blocks: per block the first sample (16 bits), the step index (8 bits) and a zero
// byte, then 252 bytes of 4-bit codes, 505 samples in all.
Format ImaFormat() {
  Bytes extra;
  Put16(extra, 505);  // samples per block
  return {0x11, 1, 22050, 4, 256, extra};
}
Bytes ImaBlocks(int blocks) {
  Bytes b;
  for (int k = 0; k < blocks; ++k) {
    Put16(b, uint32_t(1000 * k));
    b.push_back(uint8_t(10 + k));
    b.push_back(0);
    const Bytes codes = Codes(252, uint8_t(k));
    b.insert(b.end(), codes.begin(), codes.end());
  }
  return b;
}

// MS ADPCM, mono, 256-byte blocks, with the seven standard coefficient pairs: per block the predictor (8 bits),
// the delta and two samples (16 bits each), then 249 bytes of 4-bit codes, 500 samples in all.
Format MsAdpcmFormat() {
  constexpr int16_t COEFFICIENTS[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  Bytes extra;
  Put16(extra, 500);  // samples per block
  Put16(extra, 7);
  for (const auto& pair : COEFFICIENTS) {
    Put16(extra, uint16_t(pair[0]));
    Put16(extra, uint16_t(pair[1]));
  }
  return {2, 1, 22050, 4, 256, extra};
}
Bytes MsAdpcmBlocks(int blocks) {
  Bytes b;
  for (int k = 0; k < blocks; ++k) {
    b.push_back(uint8_t(k % 7));
    Put16(b, 16);
    Put16(b, uint32_t(200 * k));
    Put16(b, uint32_t(100 * k));
    const Bytes codes = Codes(249, uint8_t(3 * k));
    b.insert(b.end(), codes.begin(), codes.end());
  }
  return b;
}

// The extensible header: valid bits, the speaker mask and the sub-format's GUID (PCM's).
Format Extensible(uint16_t channels, uint16_t bits) {
  Bytes extra;
  Put16(extra, bits);
  Put32(extra, channels == 1 ? 0x4 : 0x3);
  const uint8_t pcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  extra.insert(extra.end(), pcm, pcm + 16);
  return {0xFFFE, channels, 44100, bits, 0, extra};
}

struct Sound {
  const char* name;
  Bytes bytes;
};

std::vector<Sound> Sounds() {
  Bytes cut = Wav({1, 1, 8000, 16}, Pcm(200, 1, 16));
  cut.resize(cut.size() - 151);  // the data chunk says more than the file holds, and not whole frames
  const Bytes list = {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 5, 0, 0, 0, 'z', 'a', 'm', 'p', 'o', 0};
  return {
      {"pcm16-stereo-44100", Wav({1, 2, 44100, 16}, Pcm(300, 2, 16))},  // what the generator writes
      {"pcm8-mono-11025", Wav({1, 1, 11025, 8}, Pcm(300, 1, 8))},
      {"pcm16-mono-22050", Wav({1, 1, 22050, 16}, Pcm(301, 1, 16))},
      {"pcm24-stereo-48000", Wav({1, 2, 48000, 24}, Pcm(200, 2, 24))},
      {"pcm32-mono-8000", Wav({1, 1, 8000, 32}, Pcm(100, 1, 32))},
      {"float32-stereo-44100", Wav({3, 2, 44100, 32}, Pcm(150, 2, 32, true))},
      {"alaw-mono-8000", Wav({6, 1, 8000, 8}, Codes(333, 1))},
      {"mulaw-stereo-8000", Wav({7, 2, 8000, 8}, Codes(334, 2))},
      {"ima-adpcm-mono", Wav(ImaFormat(), ImaBlocks(2))},
      {"ms-adpcm-mono", Wav(MsAdpcmFormat(), MsAdpcmBlocks(2))},
      {"extensible-16-stereo", Wav(Extensible(2, 16), Pcm(200, 2, 16))},
      {"list-and-odd-chunk", Wav({1, 1, 22050, 8}, Pcm(101, 1, 8), {{"LIST", list}, {"junk", Bytes{7, 7, 7}}})},
      {"data-cut-short", cut},
      {"six-channels", Wav({1, 6, 44100, 16}, Pcm(50, 6, 16))},
  };
}

// The fuzzer's input: each of the seven sounds as its length (32 bits, little-endian) and its bytes.
Bytes Input(const std::vector<const Bytes*>& sounds) {
  Bytes input;
  for (const Bytes* s : sounds) {
    Put32(input, uint32_t(s->size()));
    input.insert(input.end(), s->begin(), s->end());
  }
  return input;
}

bool Loads(const std::string& folder, const Sound& s) {
  const std::string path = folder + "/check.wav";
  WriteFile(path, s.bytes);
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  const bool ok = SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) != nullptr && length > 0;
  if (!ok) std::fprintf(stderr, "zampo_sound_fuzz_seeds: %s does not load: %s\n", s.name, SDL_GetError());
  SDL_FreeWAV(buffer);
  std::filesystem::remove(path);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zampo_sound_fuzz_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::filesystem::create_directories(folder);
  const std::vector<Sound> sounds = Sounds();
  bool ok = true;
  for (const Sound& s : sounds) ok = Loads(folder, s) && ok;
  if (!ok) return 1;

  // Each kind as all seven sounds; and the kinds side by side.
  std::vector<std::pair<std::string, Bytes>> seeds;
  for (const Sound& s : sounds) seeds.push_back({std::string("all-") + s.name, Input(std::vector<const Bytes*>(7, &s.bytes))});
  for (size_t first = 0; first < sounds.size(); first += 7) {
    std::vector<const Bytes*> mixed;
    for (size_t k = 0; k < 7; ++k) mixed.push_back(&sounds[(first + k) % sounds.size()].bytes);
    seeds.push_back({"mixed-" + std::to_string(first), Input(mixed)});
  }
  WriteSeeds(folder, seeds);
  return 0;
}
