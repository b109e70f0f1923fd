/*
 * Synthesises mono float audio at kSampleRate. RenderEffect mixes ';'-separated layers of
 * key=value oscillator settings into a buffer that grows as layers and repeats reach further.
 * RenderMusic parses a line-based song text (tempo, voices, patterns, song order) and then places
 * notes through RenderNote and drum hits through RenderDrum. RenderDrum in turn builds a fixed
 * effect spec and calls RenderEffect. Every path draws samples from Wave, whose Osc state must
 * live for a whole note or layer to keep the phase continuous. ToPcm16 then turns a finished float
 * mix into 16-bit samples.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "canvas.h"

namespace {

// Phase is counted in cycles within [0,1). held and noise carry the noise level from one cycle to
// the next, and the fixed seed makes output identical on every run.
struct Osc {
  double phase = 0;
  float held = 0;
  uint32_t noise = 0x12345678u;
};

float Wave(const std::string& wave, Osc& o, double freq, float duty) {
  const double prev = o.phase;
  // The phase advances by freq/kSampleRate per sample. At 441 Hz that is 0.01, so one cycle spans
  // 100 samples.
  o.phase += freq / kSampleRate;
  o.phase -= std::floor(o.phase);
  const float p = static_cast<float>(o.phase);
  if (wave == "square") return p < duty ? 1.0f : -1.0f;
  if (wave == "saw") return 2.0f * p - 1.0f;
  // The triangle runs from -1 at p=0 up to 1 at p=0.5 and back down to -1.
  if (wave == "tri") return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
  if (wave == "sine") return std::sin(2.0f * kPi * p);
  // noise: a new random level each cycle
  if (o.phase < prev) {
    // This is a 32-bit xorshift step with shifts 13, 17 and 5.
    o.noise ^= o.noise << 13;
    o.noise ^= o.noise >> 17;
    o.noise ^= o.noise << 5;
    // The low 16 bits map 0..65535 onto roughly -1..1.
    o.held = (o.noise & 0xffff) / 32767.5f - 1.0f;
  }
  return o.held;
}

std::map<std::string, std::string> ParseLayer(const std::string& text) {
  std::map<std::string, std::string> kv;
  std::istringstream in(text);
  std::string w;
  while (in >> w) {
    const size_t eq = w.find('=');
    // Words without '=' are ignored, so a layer with no '=' parses as empty and is skipped by
    // RenderEffect.
    if (eq != std::string::npos) kv[w.substr(0, eq)] = w.substr(eq + 1);
  }
  return kv;
}

float Num(const std::map<std::string, std::string>& kv, const char* key, float fallback) {
  auto it = kv.find(key);
  // An unparsable value gives 0, not the fallback.
  return it == kv.end() ? fallback : std::strtof(it->second.c_str(), nullptr);
}

}  // namespace

bool RenderEffect(const std::string& spec, std::vector<float>& out, std::string& error) {
  out.clear();
  std::istringstream in(spec);
  std::string layerText;
  int layerIndex = 0;
  while (std::getline(in, layerText, ';')) {
    const auto kv = ParseLayer(layerText);
    if (kv.empty()) continue;
    const std::string wave = kv.count("wave") ? kv.at("wave") : "square";
    if (wave != "square" && wave != "saw" && wave != "tri" && wave != "sine" && wave != "noise") {
      error = "unknown wave " + wave;
      return false;
    }
    // "to" defaults to f, which gives a steady pitch with no sweep.
    const float f0 = Num(kv, "f", 440), f1 = Num(kv, "to", f0), dur = Num(kv, "dur", 0.1f), vol = Num(kv, "vol", 0.5f);
    const float attack = Num(kv, "a", 0.002f), shape = Num(kv, "shape", 1.5f), duty = Num(kv, "duty", 0.5f);
    const float vib = Num(kv, "vib", 0), vibf = Num(kv, "vibf", 0), start = Num(kv, "t", 0);
    // rep is truncated to an integer and raised to at least 1.
    const int reps = std::max(1, static_cast<int>(Num(kv, "rep", 1)));
    // gap defaults to dur, so repeats play back to back.
    const float gap = Num(kv, "gap", dur), step = Num(kv, "step", 0);
    // Both frequencies must be positive because the sweep takes their ratio to a power. dur must
    // be positive because samples are divided by it, and the 10 s cap bounds the length of each
    // layer.
    if (dur <= 0 || dur > 10 || f0 <= 0 || f1 <= 0) {
      error = "bad duration or frequency in: " + layerText;
      return false;
    }
    for (int r = 0; r < reps; r++) {
      Osc o;
      // Each layer and each repeat gets its own noise seed. For example, layer 1, repeat 2 adds
      // 7921.
      o.noise += static_cast<uint32_t>(layerIndex * 7919 + r);
      // For example, step=2 at r=3 gives 2^(6/12), about 1.414, a rise of six semitones.
      const double semis = std::pow(2.0, step * r / 12.0);
      // With t=0.1 and gap=0.05, repeat 2 starts at 0.2 s, which is sample 8820.
      const size_t first = static_cast<size_t>((start + r * gap) * kSampleRate);
      const size_t count = static_cast<size_t>(dur * kSampleRate);
      // The buffer only ever grows, and overlapping layers are summed.
      if (out.size() < first + count) out.resize(first + count, 0.0f);
      for (size_t i = 0; i < count; i++) {
        const float tt = static_cast<float>(i) / kSampleRate;
        const float u = tt / dur;
        // This is an exponential sweep. From 400 to 100 Hz, halfway through (u=0.5) gives
        // 400*0.25^0.5 = 200 Hz.
        double freq = f0 * std::pow(static_cast<double>(f1) / f0, u) * semis;
        if (vib > 0) freq *= std::pow(2.0, vib * std::sin(2 * kPi * vibf * tt) / 12.0);
        // A linear rise over the attack is followed by (1-progress)^shape falling to 0 at dur. For
        // example, with dur 0.1, no attack and shape 2, tt=0.05 gives 0.25. The 1e-4 floor avoids
        // dividing by zero when attack is at least dur.
        float env = tt < attack ? tt / attack : std::pow(std::max(0.0f, 1.0f - (tt - attack) / std::max(1e-4f, dur - attack)), shape);
        out[first + i] += Wave(wave, o, freq, duty) * env * vol;
      }
    }
    layerIndex++;
  }
  // This is reached when every layer was empty.
  if (out.empty()) {
    error = "no layers";
    return false;
  }
  return true;
}

std::vector<int16_t> ToPcm16(const std::vector<float>& in, float peak) {
  // Effects keep their designed loudness relative to each other; only a
  // sum that would clip is brought down.
  float top = 1e-6f;
  for (float v : in) top = std::max(top, std::fabs(v));
  // Only overloud mixes are scaled. With peak 0.9 and top 1.8 the gain is 0.5, while top 0.6 keeps
  // a gain of 1. Starting top at 1e-6 keeps silent input from dividing by zero.
  const float gain = top > peak ? peak / top : 1.0f;
  std::vector<int16_t> out(in.size());
  for (size_t i = 0; i < in.size(); i++) out[i] = static_cast<int16_t>(std::lround(std::clamp(in[i] * gain, -1.0f, 1.0f) * 32767.0f));
  // A few samples of fade at the end avoid a click.
  for (size_t i = 0; i < std::min<size_t>(64, out.size()); i++) {
    const size_t k = out.size() - 1 - i;
    out[k] = static_cast<int16_t>(out[k] * static_cast<float>(i) / 64.0f);
  }
  return out;
}

// ---------------- music ----------------

namespace {

// These defaults apply to any setting a voice line leaves out. For a drums voice, RenderDrum reads
// only vol.
struct Voice {
  std::string wave = "square";
  float vol = 0.2f, duty = 0.5f, attack = 0.005f, decay = 0.1f, sustain = 0.6f, release = 0.05f;
  float detune = 0;  // cents of a second oscillator (0 = none)
  float vib = 0;     // vibrato depth in semitones
  bool drums = false;
};

// For example, "a4" is 9+5*12 = 69, "c#4" is 61 and "eb4" is 63. The function returns -1 for
// anything malformed.
int NoteNumber(const std::string& tok) {
  // c4 = 60; sharps '#', flats 'b'.
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (tok.empty()) return -1;
  const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(tok[0])));
  if (l < 'a' || l > 'g') return -1;
  size_t i = 1;
  int n = base[l - 'a'];
  if (i < tok.size() && tok[i] == '#') n++, i++;
  else if (i < tok.size() && tok[i] == 'b' && i + 1 < tok.size()) n--, i++;
  if (i >= tok.size()) return -1;
  char* end = nullptr;
  const long octave = std::strtol(tok.c_str() + i, &end, 10);
  if (*end != '\0' || octave < 0 || octave > 8) return -1;
  return static_cast<int>((octave + 1) * 12 + n);
}

void RenderNote(std::vector<float>& mix, size_t at, double seconds, int note, const Voice& v) {
  // Note 69 is 440 Hz and note 60 is about 261.6 Hz.
  const double freq = 440.0 * std::pow(2.0, (note - 69) / 12.0);
  const size_t held = static_cast<size_t>(seconds * kSampleRate);
  // The release is added after the held time, so the sound rings into the following steps of the
  // mix.
  const size_t total = held + static_cast<size_t>(v.release * kSampleRate);
  if (mix.size() < at + total) mix.resize(at + total, 0.0f);
  Osc a, b;
  for (size_t i = 0; i < total; i++) {
    const float t = static_cast<float>(i) / kSampleRate;
    float env;
    // The envelope rises linearly over the attack, falls linearly to sustain over the decay, then
    // holds. From the held sample onward it ramps linearly to 0 by total.
    if (t < v.attack) env = t / v.attack;
    else if (t < v.attack + v.decay) env = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    else env = v.sustain;
    if (i >= held) env *= 1 - static_cast<float>(i - held) / std::max<size_t>(1, total - held);
    double f = freq;
    // Vibrato runs at a fixed 5.5 Hz and only starts after 0.15 s.
    if (v.vib > 0 && t > 0.15f) f *= std::pow(2.0, v.vib * std::sin(2 * kPi * 5.5f * t) / 12.0);
    float s = Wave(v.wave, a, f, v.duty);
    // Detune is in cents. A value of 10 multiplies the frequency by 2^(10/1200), about 1.0058, and
    // the two oscillators are averaged to keep the level.
    if (v.detune != 0) s = 0.5f * (s + Wave(v.wave, b, f * std::pow(2.0, v.detune / 1200.0), v.duty));
    mix[at + i] += s * env * v.vol;
  }
}

// Each letter selects a fixed effect spec; other characters are ignored. The hit is rendered
// separately, scaled by the voice's vol and summed into the mix at sample at.
void RenderDrum(std::vector<float>& mix, size_t at, char kind, const Voice& v) {
  std::string spec;
  switch (kind) {
    case 'k': spec = "wave=sine f=150 to=40 dur=0.18 vol=1 shape=1.2; wave=noise f=3000 dur=0.02 vol=0.3"; break;
    case 's': spec = "wave=noise f=9000 to=5000 dur=0.16 vol=0.7 shape=2; wave=tri f=220 to=120 dur=0.08 vol=0.5"; break;
    case 'h': spec = "wave=noise f=16000 dur=0.04 vol=0.35 shape=2"; break;
    case 'o': spec = "wave=noise f=15000 dur=0.18 vol=0.3 shape=1.5"; break;
    case 'x': spec = "wave=noise f=12000 to=8000 dur=0.9 vol=0.45 shape=1.8"; break;
    case 't': spec = "wave=sine f=220 to=90 dur=0.16 vol=0.8"; break;
    default: return;
  }
  std::vector<float> hit;
  std::string error;
  // A spec that fails to render simply drops the hit.
  if (!RenderEffect(spec, hit, error)) return;
  if (mix.size() < at + hit.size()) mix.resize(at + hit.size(), 0.0f);
  for (size_t i = 0; i < hit.size(); i++) mix[at + i] += hit[i] * v.vol;
}

}  // namespace

// Works in two passes. The first parses voices, patterns (per pattern, each voice's list of step
// tokens) and the song order. The second renders each song entry one after another on a shared
// step counter.
bool RenderMusic(const std::string& source, std::vector<float>& out, bool& once, std::string& error) {
  std::map<std::string, Voice> voices;
  std::map<std::string, std::map<std::string, std::vector<std::string>>> patterns;
  std::vector<std::string> song;
  float tempo = 140;
  once = false;
  float tail = 0;
  std::istringstream in(source);
  std::string line, current;
  int number = 0;
  while (std::getline(in, line)) {
    number++;
    const size_t hash = line.find('#');
    // '#' starts a comment only at the start of a line or after whitespace, so sharps such as
    // "c#4" survive.
    if (hash != std::string::npos && (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t')) line.erase(hash);
    std::istringstream words(line);
    std::string head;
    if (!(words >> head)) continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (head == "tempo") {
      words >> tempo;
      if (tempo < 30 || tempo > 400) return fail("tempo out of range");
    } else if (head == "once") {
      once = true;
      // The number after "once" is an optional tail in seconds.
      words >> tail;
    } else if (head == "voice") {
      std::string name, wave;
      words >> name >> wave;
      Voice v;
      v.wave = wave;
      v.drums = wave == "drums";
      if (!v.drums && wave != "square" && wave != "saw" && wave != "tri" && wave != "sine" && wave != "noise") return fail("unknown wave " + wave);
      std::string kv;
      while (words >> kv) {
        const size_t eq = kv.find('=');
        if (eq == std::string::npos) return fail("bad voice setting " + kv);
        const std::string k = kv.substr(0, eq);
        const float val = std::strtof(kv.c_str() + eq + 1, nullptr);
        if (k == "vol") v.vol = val;
        else if (k == "duty") v.duty = val;
        else if (k == "a") v.attack = std::max(0.001f, val);
        else if (k == "d") v.decay = std::max(0.001f, val);
        else if (k == "s") v.sustain = val;
        else if (k == "r") v.release = val;
        else if (k == "detune") v.detune = val;
        else if (k == "vib") v.vib = val;
        else return fail("unknown voice setting " + k);
      }
      voices[name] = v;
    } else if (head == "pattern") {
      words >> current;
      // This creates the entry even with no notes, so an empty pattern can still be named in the
      // song. Reopening a pattern appends to it.
      patterns[current];
    } else if (head == "end") {
      current.clear();
    } else if (head == "song") {
      std::string p;
      while (words >> p) song.push_back(p);
    } else {
      if (current.empty()) return fail("notes outside a pattern");
      // A voice must be defined before any note line that uses it.
      if (!voices.count(head)) return fail("unknown voice " + head);
      auto& steps = patterns[current][head];
      std::string tok;
      while (words >> tok)
        if (tok != "|") steps.push_back(tok);
    }
  }
  if (song.empty()) {
    error = "no song line";
    return false;
  }
  // One step is a sixteenth note, so tempo 120 gives 0.125 s.
  const double stepSeconds = 60.0 / tempo / 4.0;
  out.clear();
  size_t stepBase = 0;
  for (const std::string& entry : song) {
    std::string name = entry;
    int transpose = 0;
    // "verse+2" plays pattern "verse" two semitones up, and "bass-12" plays "bass" an octave down.
    const size_t sign = entry.find_first_of("+-");
    if (sign != std::string::npos) {
      name = entry.substr(0, sign);
      transpose = std::atoi(entry.c_str() + sign);
    }
    auto pit = patterns.find(name);
    if (pit == patterns.end()) {
      error = "song names unknown pattern " + name;
      return false;
    }
    size_t length = 0;
    // A pattern's length is its longest voice's step count; shorter voices just stop early.
    for (const auto& [voiceName, steps] : pit->second) length = std::max(length, steps.size());
    for (const auto& [voiceName, steps] : pit->second) {
      const Voice& v = voices[voiceName];
      for (size_t i = 0; i < steps.size(); i++) {
        const std::string& tok = steps[i];
        // The offset comes from the absolute step index, so no rounding drift accumulates. At
        // tempo 120, step 5 is 0.625 s, which is sample 27562.
        const size_t at = static_cast<size_t>((stepBase + i) * stepSeconds * kSampleRate);
        // "." is a rest and "-" continues the previous note.
        if (tok == "." || tok == "-") continue;
        if (v.drums) {
          // A token may hold several letters, such as "kh", which plays them all at once.
          for (char k : tok) RenderDrum(out, at, k, v);
          continue;
        }
        size_t len = 1;
        while (i + len < steps.size() && steps[i + len] == "-") len++;
        // Chords: notes joined by '/'.
        std::istringstream chord(tok);
        std::string one;
        while (std::getline(chord, one, '/')) {
          const int n = NoteNumber(one);
          if (n < 0) {
            error = "pattern " + name + ": bad note " + one;
            return false;
          }
          // Scaling by 0.95 leaves a small gap before the next note; the release then plays past
          // it.
          RenderNote(out, at, len * stepSeconds * 0.95, n + transpose, v);
        }
      }
    }
    stepBase += length;
  }
  const size_t songLength = static_cast<size_t>(stepBase * stepSeconds * kSampleRate);
  if (once) {
    out.resize(songLength + static_cast<size_t>(tail * kSampleRate), 0.0f);
    // Fade the tail out.
    const size_t fade = static_cast<size_t>(std::max(0.05f, tail) * kSampleRate);
    for (size_t i = 0; i < fade && i < out.size(); i++) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
  } else {
    // A loop: what rings past the end folds back onto the start.
    for (size_t i = songLength; i < out.size(); i++) out[i - songLength] += out[i];
    out.resize(songLength);
  }
  return true;
}
