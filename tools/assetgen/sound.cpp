// The game's sounds, synthesized from square, pulse, triangle and noise voices with simple envelopes,
// in the manner of an arcade sound chip. Everything is computed from the tables below, so the same
// source gives the same samples on every run.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "shared/asset_names.h"
#include "tools/assetgen/assetgen.h"

namespace {

constexpr double PI = 3.14159265358979323846;

enum class Wave { Square, Pulse, Triangle, Noise };

// One sound event: a voice that glides from one pitch to another, shaped by its envelope.
struct Tone {
  double start, length;      // seconds
  double fromHz, toHz;       // the pitch glides between them; for noise, the rate of new random values
  Wave wave;
  double volume;             // 0..1
  double attack = 0.004;     // seconds to full volume: no click at the start
  double release = 0.012;    // seconds back to silence before the end: no click at the end
  double decay = 0.0;        // exponential fall per second after the attack
  double vibratoHz = 0.0, vibratoSemitones = 0.0;
};

using Mix = std::vector<double>;

Mix Silence(double seconds) { return Mix(size_t(std::ceil(seconds * SAMPLE_RATE)), 0.0); }

// A small fixed generator, so that noise is the same on every run and every machine.
struct Noise {
  uint32_t state = 0x2F6E2B1u;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 23) - 1.0;
  }
};

// Softens a step of the square and pulse waves over one sample, so that their overtones do not fold back
// below the sample rate as a whine (the polynomial band-limited step).
double StepCorrection(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double PulseWave(double frac, double duty, double dt) {
  double value = frac < duty ? 1.0 : -1.0;
  value += StepCorrection(frac, dt);
  value -= StepCorrection(std::fmod(frac + 1.0 - duty, 1.0), dt);
  return value;
}

void Add(Mix& mix, const Tone& t) {
  size_t first = size_t(std::llround(t.start * SAMPLE_RATE));
  size_t count = size_t(std::llround(t.length * SAMPLE_RATE));
  if (first + count > mix.size()) mix.resize(first + count, 0.0);
  Noise noise;
  double phase = 0.0, held = noise.Next();
  for (size_t i = 0; i < count; ++i) {
    double time = double(i) / SAMPLE_RATE, along = double(i) / double(count);
    double hz = t.fromHz * std::pow(t.toHz / t.fromHz, along);
    if (t.vibratoSemitones > 0) hz *= std::pow(2.0, t.vibratoSemitones / 12.0 * std::sin(2 * PI * t.vibratoHz * time));
    double before = phase;
    phase += hz / SAMPLE_RATE;
    double frac = phase - std::floor(phase);
    double value = 0.0;
    switch (t.wave) {
      case Wave::Square: value = PulseWave(frac, 0.5, hz / SAMPLE_RATE); break;
      case Wave::Pulse: value = PulseWave(frac, 0.25, hz / SAMPLE_RATE); break;
      case Wave::Triangle: value = 4.0 * std::abs(frac - 0.5) - 1.0; break;
      case Wave::Noise:
        if (std::floor(phase) != std::floor(before)) held = noise.Next();
        value = held;
        break;
    }
    double envelope = t.volume * std::exp(-t.decay * time);
    envelope *= std::min(1.0, time / t.attack);
    envelope *= std::clamp((t.length - time) / t.release, 0.0, 1.0);
    mix[first + i] += value * envelope;
  }
}

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A line of music: notes in MIDI numbers (0 a rest) with lengths in steps.
struct Note {
  int midi, steps;
};

struct Instrument {
  Wave wave;
  double volume;
  double legato;  // the part of its step that a note sounds
  double decay;
  double vibratoSemitones;
};

// Plays a line from 'start'; returns when it ends. The last note may ring on for 'ring' seconds more.
double PlayLine(Mix& mix, const std::vector<Note>& line, double start, double step, const Instrument& in,
                double ring = 0.0) {
  double time = start;
  for (size_t i = 0; i < line.size(); ++i) {
    const Note& n = line[i];
    double length = n.steps * step * in.legato + (i + 1 == line.size() ? ring : 0.0);
    if (n.midi > 0)
      Add(mix, Tone{time, length, NoteHz(n.midi), NoteHz(n.midi), in.wave, in.volume, 0.004, 0.02, in.decay,
                    5.5, in.vibratoSemitones});
    time += n.steps * step;
  }
  return time;
}

// A beat of the drum voice: a short noise burst, bright for a hat and low for a snare.
void Drum(Mix& mix, double at, bool snare) {
  Add(mix, Tone{at, snare ? 0.09 : 0.035, snare ? 6000.0 : 15000.0, snare ? 2500.0 : 15000.0, Wave::Noise,
                snare ? 0.28 : 0.12, 0.001, 0.01, snare ? 22.0 : 60.0});
}

// The modified theme's tune: bright and bouncy in F major, a pulse lead over a triangle bass.
Mix StartMusic() {
  constexpr double STEP = 0.1;  // a sixteenth note
  const std::vector<Note> lead = {{77, 2}, {81, 2}, {84, 2}, {81, 2}, {82, 2}, {86, 2}, {84, 4},
                                  {81, 2}, {77, 2}, {79, 2}, {81, 2}, {79, 2}, {76, 2}, {72, 4},
                                  {77, 1}, {79, 1}, {81, 1}, {84, 1}, {86, 1}, {88, 1}, {89, 2}};
  const std::vector<Note> bass = {{53, 2}, {60, 2}, {53, 2}, {60, 2}, {46, 2}, {53, 2}, {46, 2}, {53, 2},
                                  {53, 2}, {60, 2}, {53, 2}, {60, 2}, {48, 2}, {55, 2}, {48, 2}, {55, 2},
                                  {53, 2}, {48, 2}, {41, 4}};
  Mix mix;  // as long as its notes ring
  PlayLine(mix, lead, 0.0, STEP, Instrument{Wave::Pulse, 0.30, 0.85, 1.5, 0.15}, 0.25);
  PlayLine(mix, bass, 0.0, STEP, Instrument{Wave::Triangle, 0.45, 0.8, 2.0, 0.0}, 0.25);
  for (int eighth = 0; eighth < 18; ++eighth) Drum(mix, eighth * 2 * STEP, eighth % 4 == 2);
  return mix;
}

// The original theme's tune: a minor-key march, slower, a square lead with vibrato and a snare.
Mix StartMusicOld() {
  constexpr double STEP = 0.125;
  const std::vector<Note> lead = {{69, 2}, {72, 2}, {76, 2}, {81, 2}, {79, 3}, {76, 1}, {74, 2}, {76, 2},
                                  {77, 2}, {76, 2}, {74, 2}, {76, 1}, {80, 1}, {81, 6}};
  const std::vector<Note> bass = {{45, 4}, {40, 4}, {45, 4}, {48, 4}, {50, 4}, {52, 4}, {45, 6}};
  Mix mix;  // as long as its notes ring
  PlayLine(mix, lead, 0.0, STEP, Instrument{Wave::Square, 0.22, 0.9, 0.6, 0.3}, 0.2);
  PlayLine(mix, bass, 0.0, STEP, Instrument{Wave::Triangle, 0.5, 0.6, 1.0, 0.0}, 0.2);
  for (int beat = 0; beat < 7; ++beat) Drum(mix, (beat * 4 + 2) * STEP, beat % 2 == 0);
  return mix;
}

// A dot: one short falling blip. It is restarted at every dot, often before it ends, so all of its
// character is in its first few hundredths of a second.
Mix EatPill() {
  Mix mix = Silence(0.07);
  Add(mix, Tone{0.0, 0.07, 640.0, 220.0, Wave::Square, 0.5, 0.002, 0.015, 32.0});
  Add(mix, Tone{0.0, 0.07, 320.0, 110.0, Wave::Triangle, 0.6, 0.002, 0.015, 32.0});
  return mix;
}

// A power dot, a coin or a fruit: a quick rising arpeggio that rings out.
Mix FruitEat() {
  Mix mix = Silence(0.42);
  constexpr int NOTES[] = {84, 88, 91, 96};
  for (int k = 0; k < 4; ++k)
    Add(mix, Tone{k * 0.045, 0.045, NoteHz(NOTES[k]), NoteHz(NOTES[k]), Wave::Pulse, 0.35, 0.002, 0.006});
  Add(mix, Tone{0.18, 0.24, NoteHz(96), NoteHz(96), Wave::Pulse, 0.3, 0.002, 0.05, 8.0, 7.0, 0.2});
  Add(mix, Tone{0.18, 0.24, NoteHz(100), NoteHz(100), Wave::Triangle, 0.3, 0.002, 0.05, 8.0});
  return mix;
}

// A ghost eaten: a warbling swoop upward.
Mix GhostEat() {
  Mix mix = Silence(0.5);
  Add(mix, Tone{0.0, 0.5, 180.0, 1500.0, Wave::Triangle, 0.55, 0.004, 0.06, 0.8, 24.0, 1.0});
  Add(mix, Tone{0.0, 0.5, 360.0, 3000.0, Wave::Pulse, 0.18, 0.004, 0.06, 0.8, 24.0, 1.0});
  return mix;
}

// An extra life: a climbing chime that ends on a held, shimmering note.
Mix ExtraLife() {
  Mix mix = Silence(1.0);
  const std::vector<Note> chime = {{79, 1}, {83, 1}, {86, 1}, {91, 1}, {0, 1}, {86, 1}, {91, 1}, {95, 4}};
  PlayLine(mix, chime, 0.0, 0.08, Instrument{Wave::Pulse, 0.35, 0.9, 3.5, 0.0}, 0.3);
  PlayLine(mix, chime, 0.0, 0.08, Instrument{Wave::Triangle, 0.3, 0.9, 3.5, 0.25}, 0.3);
  return mix;
}

// Caught: a long wobbling fall, then two little pops. The game stands still until it ends.
Mix Killed() {
  Mix mix = Silence(1.6);
  Add(mix, Tone{0.0, 1.15, 900.0, 110.0, Wave::Square, 0.32, 0.01, 0.08, 0.6, 9.0, 1.5});
  Add(mix, Tone{0.0, 1.15, 450.0, 55.0, Wave::Triangle, 0.3, 0.01, 0.08, 0.6, 9.0, 1.5});
  for (double at : {1.22, 1.42}) {
    Add(mix, Tone{at, 0.13, 420.0, 60.0, Wave::Triangle, 0.6, 0.002, 0.03, 6.0});
    Add(mix, Tone{at, 0.07, 9000.0, 3000.0, Wave::Noise, 0.25, 0.001, 0.02, 30.0});
  }
  return mix;
}

// Every sound with the peak level it is scaled to: the dot, heard all the time, is kept quieter.
struct SoundRecipe {
  const char* name;
  Mix (*make)();
  double peak;
};

constexpr SoundRecipe SOUNDS[] = {
    {SOUND_START_MODIFIED, StartMusic, 0.7}, {SOUND_START_ORIGINAL, StartMusicOld, 0.7},
    {SOUND_DOT, EatPill, 0.45},              {SOUND_POWER_DOT, FruitEat, 0.6},
    {SOUND_GHOST_EATEN, GhostEat, 0.65},     {SOUND_KILLED, Killed, 0.7},
    {SOUND_EXTRA_LIFE, ExtraLife, 0.65},
};

Samples ToSamples(const Mix& mix, double peak) {
  double loudest = 0.0;
  for (double v : mix) loudest = std::max(loudest, std::abs(v));
  double gain = loudest > 0 ? peak / loudest : 0.0;
  Samples out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    out[i] = int16_t(std::lround(std::clamp(mix[i] * gain, -1.0, 1.0) * 32767.0));
  return out;
}

}  // namespace

Samples MakeSound(const std::string& name) {
  for (const SoundRecipe& s : SOUNDS)
    if (name == s.name) return ToSamples(s.make(), s.peak);
  return {};
}
