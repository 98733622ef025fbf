// Synthesises the app's sound effects into 16-bit mono WAV files:
//   sfx_synth OUT_DIR [NAME...]   (all effects when no name is given)
// Every effect is made from oscillators, noise and filters with a fixed seed, so the files are
// the same on every build.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// xorshift64*: small, fast and the same everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : _s(seed ? seed : 1) {}
  uint64_t next() {
    _s ^= _s >> 12;
    _s ^= _s << 25;
    _s ^= _s >> 27;
    return _s * 2685821657736338717ULL;
  }
  double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double a, double b) { return a + (b - a) * uniform(); }
  float noise() { return float(uniform() * 2.0 - 1.0); }

 private:
  uint64_t _s;
};

int frames(double seconds) {
  return int(std::lround(seconds * kRate));
}

Buffer make(double seconds) {
  return Buffer(size_t(frames(seconds)), 0.0f);
}

// Adds `src` into `dst` starting at `at` seconds, scaled.
void add(Buffer& dst, const Buffer& src, double at, float gain = 1.0f) {
  size_t off = size_t(frames(at));
  if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i] * gain;
}

// Topology-preserving state-variable filter: stays stable when its cutoff moves every sample.
class Svf {
 public:
  enum Mode { kLow, kBand, kHigh };
  Svf(Mode mode, double q) : _mode(mode), _k(1.0 / q) {}
  float process(float x, double cutoff) {
    cutoff = std::clamp(cutoff, 20.0, kRate * 0.45);
    double g = std::tan(kPi * cutoff / kRate);
    double a1 = 1.0 / (1.0 + g * (g + _k));
    double a2 = g * a1, a3 = g * a2;
    double v3 = x - _ic2;
    double v1 = a1 * _ic1 + a2 * v3;
    double v2 = _ic2 + a2 * _ic1 + a3 * v3;
    _ic1 = 2 * v1 - _ic1;
    _ic2 = 2 * v2 - _ic2;
    switch (_mode) {
      case kLow:
        return float(v2);
      case kBand:
        return float(v1);
      default:
        return float(x - _k * v1 - v2);
    }
  }

 private:
  Mode _mode;
  double _k;
  double _ic1 = 0, _ic2 = 0;
};

double expdecay(double t, double tau) {
  return std::exp(-t / tau);
}
// Rises over `attack` seconds, then falls as an exponential with time constant `tau`.
double perc(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return expdecay(t - attack, tau);
}
double smoothstep(double a, double b, double x) {
  double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Additive tone with a frequency curve; partials above the audible band are left out.
struct Partial {
  double ratio, gain, tau;  // tau 0: no extra decay
};
Buffer tone(double seconds, const std::function<double(double)>& freq,
            const std::vector<Partial>& partials, const std::function<double(double)>& env) {
  Buffer out = make(seconds);
  std::vector<double> phase(partials.size(), 0.0);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    double f = freq(t);
    double s = 0;
    for (size_t p = 0; p < partials.size(); ++p) {
      double fp = f * partials[p].ratio;
      phase[p] += 2 * kPi * fp / kRate;
      if (fp > kRate * 0.45) continue;
      double g = partials[p].gain;
      if (partials[p].tau > 0) g *= expdecay(t, partials[p].tau);
      s += g * std::sin(phase[p]);
    }
    // A short release so that no tone stops on a click.
    double release = 1.0 - smoothstep(seconds - 0.015, seconds, t);
    out[i] = float(s * env(t) * release);
  }
  return out;
}

// --- the effects -------------------------------------------------------------------------------

// A crisp, short tick for buttons.
Buffer click() {
  Rng rng(11);
  Buffer out = make(0.04);
  Svf hp(Svf::kHigh, 0.7);
  double ph = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    ph += 2 * kPi * 1900 / kRate;
    double body =
        std::sin(ph) * perc(t, 0.0005, 0.004) + 0.35 * std::sin(2.7 * ph) * perc(t, 0.0005, 0.002);
    double tick = hp.process(rng.noise(), 3000) * perc(t, 0.0002, 0.0012);
    out[i] = float(0.8 * body + 0.6 * tick);
  }
  return out;
}

// A playing card flicked down: a papery swish ending on a soft tap.
Buffer card() {
  Rng rng(23);
  Buffer out = make(0.16);
  Svf bp(Svf::kBand, 1.4);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    double env = smoothstep(0.0, 0.012, t) * (1 - smoothstep(0.05, 0.085, t));
    double fc = 4200 - 2400 * std::min(1.0, t / 0.085);
    out[i] = float(bp.process(rng.noise(), fc) * env * 1.6);
  }
  Svf lp(Svf::kLow, 0.8);
  Buffer tap = make(0.07);
  for (size_t i = 0; i < tap.size(); ++i) {
    double t = double(i) / kRate;
    double n = lp.process(rng.noise(), 1800) * perc(t, 0.0008, 0.008);
    tap[i] = float(n * 1.5 + 0.5 * std::sin(2 * kPi * 180 * t) * perc(t, 0.001, 0.012));
  }
  add(out, tap, 0.075);
  return out;
}

// Something brittle crushed: a quick burst of crackles over a dull body.
Buffer crunch() {
  Rng rng(37);
  Buffer out = make(0.42);
  double at = 0;
  while (at < 0.3) {
    double len = rng.range(0.004, 0.022);
    double cutoff = rng.range(1500, 6000);
    float gain = float(rng.range(0.3, 1.0) * (1.0 - at / 0.4));
    Svf lp(Svf::kLow, 0.9);
    Buffer grain = make(len);
    for (size_t i = 0; i < grain.size(); ++i) {
      double t = double(i) / kRate;
      grain[i] = lp.process(rng.noise(), cutoff) * float(perc(t, 0.0005, len / 3));
    }
    add(out, grain, at, gain);
    at += rng.range(0.004, 0.018);
  }
  Svf body(Svf::kLow, 0.7);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    out[i] += body.process(rng.noise(), 400) * float(perc(t, 0.003, 0.07) * 1.2);
  }
  return out;
}

// A container filling with liquid: bubbles that climb in pitch over a soft pour.
Buffer fill() {
  Rng rng(41);
  const double length = 0.75;
  Buffer out = make(length);
  Svf pour(Svf::kBand, 0.9);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    double env = smoothstep(0, 0.05, t) * (1 - smoothstep(0.55, length, t));
    out[i] = pour.process(rng.noise(), 900 + 1600 * t / length) * float(0.25 * env);
  }
  for (double at = 0.02; at < 0.62; at += rng.range(0.035, 0.06)) {
    double f0 = 380 + 700 * (at / 0.62) + rng.range(-30, 30);
    Buffer bubble = tone(
        0.06, [f0](double t) { return f0 * (1 + 0.6 * std::min(1.0, t / 0.03)); }, {{1, 1, 0}},
        [](double t) { return perc(t, 0.002, 0.014); });
    add(out, bubble, at, float(rng.range(0.35, 0.6)));
  }
  return out;
}

// A gun: a sharp crack, a low thump and a short echoing tail.
Buffer gunshot() {
  Rng rng(53);
  const double length = 0.8;
  Buffer out = make(length);
  Svf crack(Svf::kHigh, 0.7), body(Svf::kLow, 0.8), tail(Svf::kLow, 0.7);
  double ph = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    float n = rng.noise();
    double s = crack.process(n, 1500) * perc(t, 0.0003, 0.018) * 1.2;
    s += body.process(n, 1200 - 800 * std::min(1.0, t / 0.2)) * perc(t, 0.0008, 0.07) * 1.6;
    ph += 2 * kPi * (85 - 40 * std::min(1.0, t / 0.15)) / kRate;
    s += std::sin(ph) * perc(t, 0.001, 0.06) * 0.9;
    s += tail.process(n, 700) * perc(t - 0.03, 0.02, 0.22) * 0.5;
    out[i] = float(s);
  }
  return out;
}

// A bubble popping: a fast upward blip.
Buffer pop() {
  Buffer out = tone(
      0.11, [](double t) { return 320 * std::pow(4.0, std::min(1.0, t / 0.04)); },
      {{1, 1, 0}, {2, 0.15, 0.01}}, [](double t) { return perc(t, 0.001, 0.022); });
  return out;
}

// Glass breaking: a bright smash, then shards tinkling down.
Buffer shatter() {
  Rng rng(67);
  const double length = 1.3;
  Buffer out = make(length);
  Svf hp(Svf::kHigh, 0.7), mid(Svf::kBand, 0.8);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    float n = rng.noise();
    double s = hp.process(n, 2500) * perc(t, 0.0005, 0.05) * 1.3;
    s += mid.process(n, 1800) * perc(t, 0.001, 0.12) * 0.9;
    out[i] = float(s);
  }
  for (int k = 0; k < 70; ++k) {
    double u = rng.uniform();
    double at = 0.9 * u * u;  // dense at first, thinning out
    double f = rng.range(2600, 9000);
    double tau = rng.range(0.015, 0.09);
    double detune = rng.range(1.45, 1.75);
    Buffer shard = tone(
        0.35, [f](double) { return f; }, {{1, 1, 0}, {detune, 0.4, tau / 2}},
        [tau](double t) { return perc(t, 0.0005, tau); });
    add(out, shard, at, float(rng.range(0.1, 0.35) * (1.0 - 0.7 * at / 0.9)));
  }
  return out;
}

Buffer glide(double f_from, double f_to, double seconds) {
  double ratio = f_to / f_from;
  return tone(
      seconds, [=](double t) { return f_from * std::pow(ratio, std::min(1.0, t / seconds)); },
      {{1, 1, 0}, {2, 0.25, 0}, {3, 0.1, 0}},
      [=](double t) { return std::pow(std::sin(kPi * std::min(1.0, t / seconds)), 0.6); });
}

// A rising and a falling slide.
Buffer slide_up() {
  return glide(280, 1000, 0.28);
}
Buffer slide_down() {
  return glide(1000, 280, 0.28);
}

// Air rushing past: band-passed noise that swells and sweeps.
Buffer whoosh() {
  Rng rng(79);
  const double length = 0.55;
  Buffer out = make(length);
  Svf bp(Svf::kBand, 1.8), lp(Svf::kLow, 0.7);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    double x = t / length;
    double env = std::pow(std::sin(kPi * x), 2.0) * (x < 0.6 ? 1.0 : 1.0 - (x - 0.6) * 0.5);
    double fc = 350 + 2600 * std::sin(kPi * std::pow(x, 0.8));
    float n = rng.noise();
    out[i] = float((bp.process(n, fc) * 1.8 + lp.process(n, 500) * 0.3) * env);
  }
  return out;
}

// A bell-like note (marimba and glockenspiel partials) at `f` Hz.
Buffer bell(double f, double seconds, double tau) {
  return tone(
      seconds, [f](double) { return f; },
      {{1, 1, 0}, {2, 0.35, tau * 0.5}, {3.01, 0.18, tau * 0.25}, {4.2, 0.08, tau * 0.15}},
      [tau](double t) { return perc(t, 0.003, tau); });
}

double note_hz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Winning: a bright rising arpeggio that rings out on a chord.
Buffer won() {
  Buffer out = make(1.5);
  const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) add(out, bell(note_hz(notes[i]), 0.5, 0.16), 0.1 * i, 0.5f);
  for (int n : {84, 88, 91}) add(out, bell(note_hz(n), 1.05, 0.35), 0.4, 0.32f);
  return out;
}

// Losing: a sad trombone going down, the last note wobbling.
Buffer lost() {
  Buffer out = make(1.75);
  const int notes[] = {67, 66, 65, 64};  // G4 F#4 F4 E4
  const double starts[] = {0.0, 0.3, 0.6, 0.9};
  for (int i = 0; i < 4; ++i) {
    double len = i < 3 ? 0.3 : 0.8;
    double f0 = note_hz(notes[i]) / 2;  // brass register
    bool last = i == 3;
    Buffer raw = tone(
        len,
        [=](double t) {
          double vib = last ? 1 + 0.02 * std::sin(2 * kPi * 5.5 * t) * smoothstep(0.1, 0.3, t) : 1;
          return f0 * vib * (last ? 1 - 0.03 * smoothstep(0.3, len, t) : 1);
        },
        {{1, 1, 0},
         {2, 0.6, 0},
         {3, 0.45, 0},
         {4, 0.3, 0},
         {5, 0.2, 0},
         {6, 0.12, 0},
         {7, 0.08, 0}},
        [=](double t) { return smoothstep(0, 0.03, t) * (1 - smoothstep(len - 0.08, len, t)); });
    // The "wah": a low-pass that opens as each note speaks.
    Svf lp(Svf::kLow, 1.6);
    for (size_t k = 0; k < raw.size(); ++k) {
      double t = double(k) / kRate;
      raw[k] = lp.process(raw[k], 400 + 1400 * smoothstep(0.0, 0.12, t) *
                                            (last ? 1.0 - 0.5 * smoothstep(0.2, len, t) : 1.0));
    }
    add(out, raw, starts[i], 0.45f);
  }
  return out;
}

// A draw: two calm, even tones, neither rising nor falling.
Buffer tied() {
  Buffer out = make(0.95);
  add(out, bell(note_hz(67), 0.45, 0.18), 0.0, 0.5f);
  add(out, bell(note_hz(67), 0.6, 0.22), 0.25, 0.5f);
  add(out, bell(note_hz(74), 0.6, 0.22), 0.25, 0.3f);
  return out;
}

// The eight keys of Memory Key: a major scale from C4 to C5, one bell note each.
template <int kDegree>
Buffer mk_note() {
  constexpr int kScale[] = {60, 62, 64, 65, 67, 69, 71, 72};
  return bell(note_hz(kScale[kDegree]), 0.5, 0.2);
}

// --- output ----------------------------------------------------------------------------------

// Peak-normalises, removes DC, fades the last milliseconds and writes 16-bit mono PCM.
bool write_wav(const std::string& path, Buffer b, float peak) {
  double mean = 0;
  for (float s : b) mean += s;
  mean /= std::max<size_t>(1, b.size());
  float max_abs = 0;
  for (float& s : b) {
    s = float(s - mean);
    max_abs = std::max(max_abs, std::abs(s));
  }
  float gain = max_abs > 0 ? peak / max_abs : 0;
  size_t fade = std::min(b.size(), size_t(frames(0.004)));
  for (size_t i = 0; i < b.size(); ++i) {
    b[i] *= gain;
    size_t left = b.size() - i;
    if (left <= fade) b[i] *= float(left) / float(fade + 1);
  }
  std::vector<uint8_t> bytes;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(t[i]));
  };
  uint32_t data = uint32_t(b.size() * 2);
  tag("RIFF");
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(data);
  for (float s : b) u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// Horse's notes: one short plucked bell per pitch of its tune, quick enough for fast presses.
Buffer horse_note(int midi) {
  return bell(note_hz(midi), 0.35, 0.09);
}
Buffer horse_c5() {
  return horse_note(72);
}
Buffer horse_d5() {
  return horse_note(74);
}
Buffer horse_e5() {
  return horse_note(76);
}
Buffer horse_g5() {
  return horse_note(79);
}
Buffer horse_a5() {
  return horse_note(81);
}
Buffer horse_c6() {
  return horse_note(84);
}

// A wall switch's snap: a short thump under a band-passed tick.
Buffer snap(double body_hz, double tick_hz, uint64_t seed) {
  Rng rng(seed);
  Buffer out = make(0.08);
  Svf bp(Svf::kBand, 3.0);
  double ph = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / kRate;
    ph += 2 * kPi * body_hz * (1.0 - 0.3 * t / 0.08) / kRate;
    double body = std::sin(ph) * perc(t, 0.0008, 0.014);
    double tick = bp.process(rng.noise(), tick_hz) * perc(t, 0.0003, 0.005);
    out[i] = float(0.55 * body + 1.2 * tick);
  }
  return out;
}

// The lamp switched on: the brighter of the two snaps.
Buffer switch_on() {
  return snap(190, 3400, 31);
}

// Switched off: a lower, duller snap.
Buffer switch_off() {
  return snap(140, 2100, 37);
}

// A freebie collected: two quick bell notes going up.
Buffer chime() {
  Buffer out = make(0.9);
  add(out, bell(note_hz(88), 0.45, 0.14), 0.0, 0.5f);   // E6
  add(out, bell(note_hz(95), 0.85, 0.3), 0.09, 0.45f);  // B6
  return out;
}

// The rhythm game's calibration metronome: exactly four beats at 60 bpm, the first accented;
// the stream's length is four beat lengths, so a looped play keeps the beat.
Buffer zivazid_metronome() {
  Buffer out = make(4.0);
  for (int beat = 0; beat < 4; ++beat) {
    const Buffer tick = beat == 0 ? bell(note_hz(84), 0.12, 0.03) : bell(note_hz(79), 0.1, 0.025);
    add(out, tick, double(beat), beat == 0 ? 0.9f : 0.55f);
  }
  out.resize(size_t(frames(4.0)), 0.0f);
  return out;
}

struct Effect {
  const char* name;
  Buffer (*make)();
  float peak;
};

// clang-format off: one effect a line, so each game adds its own lines.
const Effect kEffects[] = {
    {"click", click, 0.6f},
    {"card", card, 0.7f},
    {"crunch", crunch, 0.75f},
    {"fill", fill, 0.7f},
    {"gunshot", gunshot, 0.85f},
    {"pop", pop, 0.7f},
    {"shatter", shatter, 0.8f},
    {"slide_up", slide_up, 0.6f},
    {"slide_down", slide_down, 0.6f},
    {"whoosh", whoosh, 0.7f},
    {"won", won, 0.75f},
    {"lost", lost, 0.75f},
    {"tied", tied, 0.7f},
    {"switch_on", switch_on, 0.6f},
    {"switch_off", switch_off, 0.6f},
    {"chime", chime, 0.7f},
    {"horse_c5", horse_c5, 0.6f},
    {"horse_d5", horse_d5, 0.6f},
    {"horse_e5", horse_e5, 0.6f},
    {"horse_g5", horse_g5, 0.6f},
    {"horse_a5", horse_a5, 0.6f},
    {"horse_c6", horse_c6, 0.6f},
    {"mk_note_1", mk_note<0>, 0.6f},
    {"mk_note_2", mk_note<1>, 0.6f},
    {"mk_note_3", mk_note<2>, 0.6f},
    {"mk_note_4", mk_note<3>, 0.6f},
    {"mk_note_5", mk_note<4>, 0.6f},
    {"mk_note_6", mk_note<5>, 0.6f},
    {"mk_note_7", mk_note<6>, 0.6f},
    {"mk_note_8", mk_note<7>, 0.6f},
    {"zivazid_metronome", zivazid_metronome, 0.6f},
};
// clang-format on

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR [NAME...]\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  std::vector<std::string> wanted(argv + 2, argv + argc);
  int written = 0;
  for (const Effect& e : kEffects) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), e.name) == wanted.end())
      continue;
    std::string path = dir + "/" + e.name + ".wav";
    if (!write_wav(path, e.make(), e.peak)) {
      std::fprintf(stderr, "sfx_synth: cannot write %s\n", path.c_str());
      return 1;
    }
    ++written;
  }
  if (written == 0) {
    std::fprintf(stderr, "sfx_synth: no such effect\n");
    return 1;
  }
  return 0;
}
