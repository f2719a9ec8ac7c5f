// Sound synthesis: instruments, the two music loops, effects and the WAV writer.
//
//   helpers · instruments (bass, pad, lead, drums) · music · effects · catalogue · WAV

#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "canvas.h"

namespace assetgen {

namespace {

// Builds mono sample buffers by adding instrument notes, noise and sine partials into a Track,
// whose wrap flag decides whether a tail folds round to the start or is cut off. Once its parts
// are summed, a generator scales the result with normalise; the two music loops pass through
// softClip first. allSounds pairs each generator with a name and a rate but renders nothing
// itself: samples appear when an entry's make is called. fadeTail and writeWav then work on the
// finished buffer. Random parts use generators seeded with fixed numbers inside each function, so
// the order of draws is part of the sound.
constexpr double kTau = 6.283185307179586;

// Equal temperament around note 69 = 440 Hz: 12 steps double the frequency, so 81 gives 880 Hz and
// 57 gives 220 Hz.
double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A buffer that wraps: notes running past the end continue at the start, so a loop
// rendered into it repeats without a seam.
struct Track {
  std::vector<float> s;
  bool wrap;
  void add(long i, double v) {
    long n = long(s.size());
    // The second modulo handles negative positions, since % keeps the sign in C++: with n = 100, i
    // = -1 becomes 99. A wrapping track must hold at least one sample, because n is the divisor.
    if (wrap) i = ((i % n) + n) % n;
    // Without wrap, samples outside the buffer are dropped, so callers may let a note ring past
    // the end.
    if (i >= 0 && i < n) s[size_t(i)] += float(v);
  }
};

// Scales by one gain so that the largest absolute sample equals peak: a maximum of 1.6 with peak
// 0.8 halves everything. A silent or empty buffer is left as it is, which avoids dividing by zero.
void normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

// tanh bends any sum of overlapping notes into -1..1, rounding off peaks instead of cutting them
// flat. A higher drive pushes more of the signal into the bend.
void softClip(std::vector<float>& s, float drive) {
  for (float& v : s) v = float(std::tanh(double(v) * drive));
}

// ---- instruments ----

void bassNote(Track& t, int rate, long start, double len, int note, double amp) {
  double f = midiHz(note);
  long n = long(len * rate);
  for (long i = 0; i < n; ++i) {
    double tt = double(i) / rate;
    // A 5 ms attack, an exponential decay and a release over the last 20 ms; the release reaches
    // zero at len, so the note stops without a step.
    double env = std::min(1.0, tt / 0.005) * std::exp(-tt * 3.0) * std::min(1.0, (len - tt) / 0.02);
    double v = 0;
    // Odd harmonics 1, 3, 5 and 7 at strength 1/k are the start of a square wave's series, which
    // gives the bass its hollow edge.
    for (int k = 1; k <= 7; k += 2) v += std::sin(kTau * f * k * tt) / k;
    t.add(start + i, amp * env * v);
  }
}

// Notes are summed at full amp each, so a chord of four is louder than one of three at the same
// amp.
void padChord(Track& t, int rate, long start, double len, std::initializer_list<int> notes, double amp) {
  long n = long(len * rate);
  for (int note : notes) {
    double f = midiHz(note);
    for (long i = 0; i < n; ++i) {
      double tt = double(i) / rate;
      // 40 ms in, 80 ms out; between them the level sinks from 1.0 towards 0.75, so the chord
      // stays held rather than dying away like the bass.
      double env =
          std::min(1.0, tt / 0.04) * std::min(1.0, (len - tt) / 0.08) * (0.75 + 0.25 * std::exp(-tt * 2));
      double v = std::sin(kTau * f * tt) + 0.3 * std::sin(kTau * 2 * f * tt + 0.3) +
                 0.12 * std::sin(kTau * 3 * f * tt);
      t.add(start + i, amp * env * v);
    }
  }
}

void leadNote(Track& t, int rate, long start, double len, int note, double amp) {
  double f = midiHz(note);
  // The extra 0.15 s is a ring-out after len, so a lead note takes up more of the track than its
  // nominal length.
  long n = long((len + 0.15) * rate);
  double phase = 0;
  for (long i = 0; i < n; ++i) {
    double tt = double(i) / rate;
    // Vibrato of 0.4 % at 5.5 Hz, faded in over the first 150 ms so that the attack is on pitch.
    double vib = 1.0 + 0.004 * std::sin(kTau * 5.5 * tt) * std::min(1.0, tt / 0.15);
    // The phase is accumulated because the frequency changes from sample to sample; multiplying
    // the current frequency by the elapsed time would distort the pitch more and more as the note
    // goes on.
    phase += kTau * f * vib / rate;
    // Past len the added decay shrinks the tail to about 1 % by the end of the ring-out
    // (exp(-4.5)).
    double env =
        std::min(1.0, tt / 0.008) * std::exp(-tt * 4.0) * (tt < len ? 1.0 : std::exp(-(tt - len) * 30));
    double v = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase);
    t.add(start + i, amp * env * v);
  }
}

void kick(Track& t, int rate, long start, double amp) {
  double phase = 0;
  for (long i = 0; i < long(0.3 * rate); ++i) {
    double tt = double(i) / rate;
    // The pitch drops from 155 Hz towards 45 Hz and is near 50 Hz after 0.1 s; this fast fall
    // makes the punch.
    double f = 45 + 110 * std::exp(-tt * 30);
    phase += kTau * f / rate;
    t.add(start + i, amp * std::exp(-tt * 9) * std::sin(phase));
  }
}

// The generator is passed by reference and moves on by one draw per sample, so successive hits get
// different noise, and adding or removing a hit changes the noise of those after it.
void snare(Track& t, int rate, long start, double amp, Rng& rng) {
  for (long i = 0; i < long(0.2 * rate); ++i) {
    double tt = double(i) / rate;
    double noise = rng.range(-1, 1);
    t.add(start + i,
          amp * (std::exp(-tt * 22) * noise * 0.8 + std::exp(-tt * 30) * std::sin(kTau * 185 * tt) * 0.6));
  }
}

void hat(Track& t, int rate, long start, double amp, Rng& rng) {
  double prev = 0;
  for (long i = 0; i < long(0.05 * rate); ++i) {
    double tt = double(i) / rate;
    double noise = rng.range(-1, 1);
    // Subtracting the previous noise value is a simple high-pass filter: slow changes cancel and
    // the hiss remains.
    t.add(start + i, amp * std::exp(-tt * 80) * (noise - prev));
    prev = noise;
  }
}

// ---- music ----

struct Chord {
  int root;                // bass note
  std::vector<int> tones;  // pad notes
};

// Cheerful loop: I–V–vi–IV in C, three rounds, bass, pad, lead and a drum kit.
std::vector<float> levelMusic(int rate) {
  // Rounded to whole samples once, then multiplied, so beats and bar lines cannot drift apart. At
  // 22050 Hz, 2756.25 becomes 2756.
  const long step = long(std::lround(rate * 0.125));  // a sixteenth at 120 beats a minute
  const int bars = 12;
  // The buffer is exactly 12 bars long and wraps. A lead note on the last eighth lasts about 0.36
  // s with its ring-out but has only 0.25 s left, so its end sounds over the first bar.
  Track t{std::vector<float>(size_t(step * 16 * bars), 0.0f), true};
  const Chord prog[4] = {{36, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}};
  const int scale[] = {72, 74, 76, 79, 81, 84};
  // Separate generators for melody and drum noise: changing the drum pattern leaves the tune as it
  // was.
  Rng rng(7), noise(8);
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& c = prog[bar % 4];
    long b0 = step * 16 * bar;
    padChord(t, rate, b0, double(step * 16) / rate * 0.98, {c.tones[0], c.tones[1], c.tones[2]}, 0.05);
    // Semitones above the chord root: 12 is the octave and 7 the fifth. Each entry lasts an
    // eighth, two steps.
    const int bassPattern[8] = {0, 0, 12, 0, 7, 0, 12, 7};
    for (int e = 0; e < 8; ++e)
      bassNote(t, rate, b0 + step * 2 * e, double(step * 2) / rate * 0.9, c.root + bassPattern[e], 0.22);
    for (int s = 0; s < 16; ++s) {
      long at = b0 + step * s;
      // Kicks fall on steps 0, 8 and 10, snares on 4 and 12, and hats on even steps, louder on the
      // offbeats 2, 6, 10 and 14.
      if (s % 8 == 0 || s == 10) kick(t, rate, at, 0.55);
      if (s % 8 == 4) snare(t, rate, at, 0.3, noise);
      if (s % 2 == 0) hat(t, rate, at, s % 4 == 2 ? 0.16 : 0.1, noise);
    }
    if (bar >= 4) {  // the lead comes in on the second round
      for (int e = 0; e < 8; ++e) {
        // Draws below 0.25 leave a rest. A rest skips the note draw below, so changing this
        // threshold also changes the notes chosen later.
        if (rng.uniform() < 0.25f) continue;
        // On the beat the lead takes a chord tone an octave up, such as 72, 76 or 79 over the
        // first chord; off the beat it picks freely from a pentatonic scale, which has no semitone
        // clashes of its own.
        int note = (e % 2 == 0) ? c.tones[size_t(rng.next() % 3)] + 12 : scale[rng.next() % 6];
        leadNote(t, rate, b0 + step * 2 * e, double(step * 2) / rate * 0.85, note, 0.1);
      }
    }
  }
  // Clip first, then scale: the curve shapes the raw mix, and normalise afterwards fixes the final
  // peak. Swapped, the peak would depend on the drive.
  softClip(t.s, 1.4f);
  normalise(t.s, 0.8f);
  return t.s;
}

// Menu loop: a gentler I–vi–IV–V with arpeggios, soft kick and hats.
std::vector<float> menuMusic(int rate) {
  const long step = long(std::lround(rate * 0.15));  // a sixteenth at 100 beats a minute
  const int bars = 8;
  Track t{std::vector<float>(size_t(step * 16 * bars), 0.0f), true};
  const Chord prog[4] = {{43, {62, 67, 71}}, {40, {64, 67, 71}}, {36, {60, 64, 67}}, {38, {62, 66, 69}}};
  Rng noise(12);
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& c = prog[bar % 4];
    long b0 = step * 16 * bar;
    padChord(t, rate, b0, double(step * 16) / rate * 0.98, {c.tones[0], c.tones[1], c.tones[2]}, 0.06);
    bassNote(t, rate, b0, double(step * 6) / rate, c.root, 0.22);
    // The second bass note is the fifth above the root, half a bar later. Each lasts six of its
    // eight steps, leaving a gap.
    bassNote(t, rate, b0 + step * 8, double(step * 6) / rate, c.root + 7, 0.18);
    const int arp[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    // One step plus the lead's 0.15 s ring-out is about 0.3 s, just the spacing between arpeggio
    // notes, so they barely overlap.
    for (int e = 0; e < 8; ++e)
      leadNote(t, rate, b0 + step * 2 * e, double(step) / rate, c.tones[size_t(arp[e])] + 12, 0.06);
    for (int s = 0; s < 16; s += 2) {
      long at = b0 + step * s;
      if (s == 0 || s == 8) kick(t, rate, at, 0.4);
      hat(t, rate, at, s % 4 == 2 ? 0.1 : 0.06, noise);
    }
  }
  softClip(t.s, 1.2f);
  normalise(t.s, 0.75f);
  return t.s;
}

// ---- effects ----

std::vector<float> engineHum(int rate) {
  // One second; every partial is a whole number of hertz, so the end meets the start.
  Track t{std::vector<float>(size_t(rate), 0.0f), true};
  Rng rng(31);
  std::vector<float> raw(static_cast<size_t>(rate)), rumble(static_cast<size_t>(rate));
  for (float& v : raw) v = rng.range(-1, 1);
  float lp = 0;
  // The first pass only brings lp to the value it has at the end of the noise; the second
  // overwrites rumble from there. A single pass starting at zero would leave a jump at the seam.
  for (int pass = 0; pass < 2; ++pass)  // the kept pass starts from the loop's own tail
    for (size_t i = 0; i < raw.size(); ++i) rumble[i] = lp = lp + (raw[i] - lp) * 0.04f;
  for (int i = 0; i < rate; ++i) {
    double tt = double(i) / rate;
    // The loudness pulses between 0.6 and 1.0, 36 times a second; the cube narrows the peaks so
    // they feel like separate strokes.
    double firing = 0.6 + 0.4 * std::pow(0.5 + 0.5 * std::sin(kTau * 36 * tt), 3);
    double v = 0;
    // Pairs of frequency and level, each frequency a multiple of 36. A fractional frequency here
    // would break the loop.
    const double partials[][2] = {{36, 1.0}, {72, 0.7}, {108, 0.45}, {144, 0.3}, {216, 0.15}, {288, 0.08}};
    for (auto& p : partials) v += p[1] * std::sin(kTau * p[0] * tt);
    t.add(i, firing * v * 0.5 + rumble[size_t(i)] * 1.5);
  }
  normalise(t.s, 0.7f);
  return t.s;
}

std::vector<float> click(int rate) {
  Track t{std::vector<float>(size_t(rate * 0.05), 0.0f), false};
  Rng rng(41);
  for (long i = 0; i < long(t.s.size()); ++i) {
    double tt = double(i) / rate;
    t.add(i, std::exp(-tt * 180) * std::sin(kTau * 1800 * tt) + 0.3 * std::exp(-tt * 400) * rng.range(-1, 1));
  }
  normalise(t.s, 0.7f);
  return t.s;
}

std::vector<float> bikeSelect(int rate) {
  Track t{std::vector<float>(size_t(rate * 0.22), 0.0f), false};
  Rng rng(42);
  for (long i = 0; i < long(t.s.size()); ++i) {
    double tt = double(i) / rate;
    double f = tt < 0.06 ? 660 : 990;
    // fmod restarts the decay every 60 ms, so the first pulse sounds at 660 Hz and the later ones
    // at 990 Hz; after 0.18 s a faster fade is laid on top.
    double env = std::exp(-std::fmod(tt, 0.06) * 25) * (tt < 0.18 ? 1.0 : std::exp(-(tt - 0.18) * 60));
    double whoosh = std::sin(kTau * 0.5 * tt / 0.22 * 0.5) * rng.range(-1, 1) * 0.25;
    t.add(i, env * std::sin(kTau * f * tt) * 0.8 + whoosh);
  }
  normalise(t.s, 0.7f);
  return t.s;
}

std::vector<float> pageTurn(int rate) {
  Track t{std::vector<float>(size_t(rate * 0.25), 0.0f), false};
  Rng rng(43);
  double lp = 0;
  for (long i = 0; i < long(t.s.size()); ++i) {
    double tt = double(i) / rate;
    double env = std::sin(std::min(1.0, tt / 0.25) * 3.14159);
    // The filter coefficient climbs from 0.05 to 0.35 over the clip, letting through more high
    // frequencies, so the swish brightens as it moves.
    double cut = 0.05 + 0.3 * tt / 0.25;
    lp += (rng.range(-1, 1) - lp) * cut;
    t.add(i, env * env * lp);
  }
  normalise(t.s, 0.6f);
  return t.s;
}

// Plays pairs of note and length in seconds one after another, then leaves tail seconds for the
// last one to ring. The sad flag switches to a held, wobbling tone with stronger overtones;
// otherwise notes are plucked and decay.
std::vector<float> jingle(int rate, std::initializer_list<std::pair<int, double>> notes, double tail,
                          bool sad) {
  double total = tail;
  for (auto& n : notes) total += n.second;
  Track t{std::vector<float>(size_t(rate * total), 0.0f), false};
  long at = 0;
  for (auto& [note, len] : notes) {
    double f = midiHz(note);
    // Notes sound longer than their slot, while the start position advances by len alone, so
    // neighbours overlap: a plucked 0.12 s note rings for 0.52 s.
    long n = long((len + (sad ? 0.05 : 0.4)) * rate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
      double tt = double(i) / rate;
      double wob = sad ? 1.0 + 0.02 * std::sin(kTau * 6 * tt) * std::min(1.0, tt / 0.2) : 1.0;
      phase += kTau * f * wob / rate;
      double env =
          std::min(1.0, tt / 0.01) *
          (sad ? std::min(1.0, (len + 0.05 - tt) / 0.05) * (0.9 - 0.3 * tt / len) : std::exp(-tt * 2.5));
      double v = sad ? (std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.33 * std::sin(3 * phase) +
                        0.2 * std::sin(4 * phase))
                     : (std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.1 * std::sin(4 * phase));
      // The sad envelope's sloping factor could go below zero for notes shorter than 0.025 s; the
      // clamp keeps that from flipping the wave.
      t.add(at + i, std::max(0.0, env) * v * 0.4);
    }
    at += long(len * rate);
  }
  normalise(t.s, 0.8f);
  return t.s;
}

std::vector<float> levelComplete(int rate) {
  std::vector<float> s =
      jingle(rate, {{72, 0.12}, {76, 0.12}, {79, 0.12}, {84, 0.36}, {79, 0.12}, {84, 0.9}}, 0.8, false);
  // A closing major chord under the last note.
  Track t{std::move(s), false};
  // The last note starts at 0.84 s, so the chord enters 0.12 s into it and ends at 2.36 s, inside
  // the 2.54 s buffer. The jingle is already at peak 0.8, which fixes the balance with amp 0.12;
  // the sum then has to be scaled again.
  padChord(t, rate, long(rate * 0.96), 1.4, {60, 64, 67, 72}, 0.12);
  normalise(t.s, 0.8f);
  return t.s;
}

std::vector<float> starDing(int rate) {
  Track t{std::vector<float>(size_t(rate * 0.9), 0.0f), false};
  // Rows of frequency, level and decay rate. The ratios 2.76 and 5.4 are not whole numbers, which
  // makes the tone bell-like, and those high partials die sooner than the base.
  const double partials[][3] = {
      {1320, 1.0, 4.0}, {1320 * 2.76, 0.4, 7.0}, {1320 * 5.4, 0.2, 11.0}, {2640, 0.3, 5.0}};
  for (long i = 0; i < long(t.s.size()); ++i) {
    double tt = double(i) / rate, v = 0;
    for (auto& p : partials) v += p[1] * std::exp(-tt * p[2]) * std::sin(kTau * p[0] * tt);
    t.add(i, v * std::min(1.0, tt / 0.002));
  }
  normalise(t.s, 0.7f);
  return t.s;
}

std::vector<float> crash(int rate) {
  Track t{std::vector<float>(size_t(rate * 1.2), 0.0f), false};
  Rng rng(51);
  double phase = 0, lp = 0;
  for (long i = 0; i < long(t.s.size()); ++i) {
    double tt = double(i) / rate;
    // The thud falls from 120 Hz towards 40 Hz.
    phase += kTau * (40 + 80 * std::exp(-tt * 12)) / rate;
    lp += (rng.range(-1, 1) - lp) * 0.25;
    t.add(i, std::exp(-tt * 6) * std::sin(phase) * 0.9 + std::exp(-tt * 9) * lp * 0.9);
  }
  for (int k = 0; k < 6; ++k) {  // rattling metal bits after the hit
    long at = long(rate * rng.range(0.05f, 0.6f));
    double f = rng.range(900, 2600);
    for (long i = 0; i < long(rate * 0.12); ++i) {
      double tt = double(i) / rate;
      t.add(at + i, 0.18 * std::exp(-tt * 40) * std::sin(kTau * f * tt));
    }
  }
  normalise(t.s, 0.85f);
  return t.s;
}

std::vector<float> stunt(int rate) {
  Track t{std::vector<float>(size_t(rate * 0.9), 0.0f), false};
  Rng rng(61);
  double lp = 0;
  for (long i = 0; i < long(t.s.size()); ++i) {
    double tt = double(i) / rate;
    // The whoosh is a half sine that is back near zero at 0.6 s, so switching it off there makes
    // no click.
    double env = std::sin(std::min(1.0, tt / 0.6) * 3.14159) * (tt < 0.6 ? 1.0 : 0.0);
    lp += (rng.range(-1, 1) - lp) * (0.03 + 0.25 * tt);
    t.add(i, env * lp * 0.9);
  }
  const int notes[] = {79, 84, 88, 91};
  // Starts are 70 ms apart from 0.35 s; the last note, ring-out included, ends at 0.79 s, before
  // the buffer does.
  for (int k = 0; k < 4; ++k) leadNote(t, rate, long(rate * (0.35 + 0.07 * k)), 0.08, notes[k], 0.25);
  normalise(t.s, 0.75f);
  return t.s;
}

std::vector<float> checkpoint(int rate) {
  Track t{std::vector<float>(size_t(rate * 0.7), 0.0f), false};
  leadNote(t, rate, 0, 0.1, 88, 0.4);
  // The second note starts as the first enters its release, so the two join without a gap.
  leadNote(t, rate, long(rate * 0.1), 0.3, 95, 0.4);
  normalise(t.s, 0.7f);
  return t.s;
}

// A landing: a low, short thump of the tyres and the suspension bottoming out, with a little grit.
std::vector<float> landThud(int rate) {
  Track t{std::vector<float>(size_t(rate * 0.35), 0.0f), false};
  Rng rng(71);
  double phase = 0, lp = 0;
  for (long i = 0; i < long(t.s.size()); ++i) {
    double tt = double(i) / rate;
    phase += kTau * (55 + 70 * std::exp(-tt * 25)) / rate;
    lp += (rng.range(-1, 1) - lp) * 0.12;
    double attack = std::min(1.0, tt / 0.003);
    t.add(i, attack * (std::exp(-tt * 14) * std::sin(phase) + std::exp(-tt * 30) * lp * 0.8));
  }
  normalise(t.s, 0.85f);
  return t.s;
}

// A flip: three quick rising bell notes, brighter than the save point's chime.
std::vector<float> flipChime(int rate) {
  Track t{std::vector<float>(size_t(rate * 0.8), 0.0f), false};
  const int notes[] = {84, 88, 91};
  for (int k = 0; k < 3; ++k) {
    double f = midiHz(notes[k]);
    long at = long(rate * 0.07 * k);
    // Each bell rings to the end of the buffer, so the bound includes its start offset.
    for (long i = 0; at + i < long(t.s.size()); ++i) {
      double tt = double(i) / rate;
      double v = std::sin(kTau * f * tt) + 0.3 * std::exp(-tt * 6) * std::sin(kTau * 2.76 * f * tt);
      t.add(at + i, 0.4 * std::min(1.0, tt / 0.002) * std::exp(-tt * 5) * v);
    }
  }
  normalise(t.s, 0.7f);
  return t.s;
}

// A block landing: a hollow wooden knock.
std::vector<float> blockKnock(int rate) {
  Track t{std::vector<float>(size_t(rate * 0.3), 0.0f), false};
  Rng rng(81);
  double lp = 0;
  const double modes[][2] = {{180, 1.0}, {410, 0.5}, {730, 0.25}};
  for (long i = 0; i < long(t.s.size()); ++i) {
    double tt = double(i) / rate, v = 0;
    // Higher modes fade faster: the decay rate is 22.5 at 180 Hz and 36.25 at 730 Hz, as in struck
    // wood.
    for (auto& m : modes) v += m[1] * std::sin(kTau * m[0] * tt) * std::exp(-tt * (18 + m[0] / 40));
    lp += (rng.range(-1, 1) - lp) * 0.3;
    t.add(i, std::min(1.0, tt / 0.001) * (v + std::exp(-tt * 80) * lp * 0.7));
  }
  normalise(t.s, 0.8f);
  return t.s;
}

// A bouncer: a metal spring's "boing", a tone sliding up with a fast wobble.
std::vector<float> springBoing(int rate) {
  Track t{std::vector<float>(size_t(rate * 0.5), 0.0f), false};
  double phase = 0;
  for (long i = 0; i < long(t.s.size()); ++i) {
    double tt = double(i) / rate;
    // The base slides from 220 Hz towards 480 Hz, while a 6 % wobble at 28 Hz dies away on top of
    // it.
    double f =
        (220 + 260 * (1 - std::exp(-tt * 9))) * (1 + 0.06 * std::sin(kTau * 28 * tt) * std::exp(-tt * 4));
    phase += kTau * f / rate;
    double v = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase);
    t.add(i, std::min(1.0, tt / 0.004) * std::exp(-tt * 6) * v);
  }
  normalise(t.s, 0.7f);
  return t.s;
}

// A bridge giving way: a creak of timber, then a rumble of falling planks.
std::vector<float> bridgeCollapse(int rate) {
  Track t{std::vector<float>(size_t(rate * 1.1), 0.0f), false};
  Rng rng(91);
  double phase = 0, lp = 0;
  for (long i = 0; i < long(t.s.size()); ++i) {
    double tt = double(i) / rate;
    if (tt < 0.35) {  // the creak: a rough, wavering low tone
      phase += kTau * (95 + 25 * std::sin(kTau * 3 * tt)) / rate;
      double rough = 0.5 + 0.5 * std::pow(0.5 + 0.5 * std::sin(kTau * 31 * tt), 4);
      t.add(i, std::sin(std::min(1.0, tt / 0.35) * 3.14159) * rough *
                   (std::sin(phase) + 0.4 * std::sin(3 * phase)));
    }
    // The filter runs from the first sample although the rumble stays silent until 0.25 s, so it
    // has settled by then. Creak and rumble overlap until 0.35 s.
    lp += (rng.range(-1, 1) - lp) * 0.08;
    double rumble = tt < 0.25 ? 0.0 : std::min(1.0, (tt - 0.25) / 0.05) * std::exp(-(tt - 0.25) * 4);
    t.add(i, rumble * lp * 2.2);
  }
  for (int k = 0; k < 5; ++k) {  // planks knocking as they fall
    long at = long(rate * rng.range(0.3f, 0.9f));
    double f = rng.range(150, 320);
    for (long i = 0; at + i < long(t.s.size()) && i < long(rate * 0.1); ++i) {
      double tt = double(i) / rate;
      t.add(at + i, 0.35 * std::exp(-tt * 35) * std::sin(kTau * f * tt));
    }
  }
  normalise(t.s, 0.8f);
  return t.s;
}

}  // namespace

// ---- catalogue ----

std::vector<Sound> allSounds() {
  const int r = 22050;
  return {
      {"music/level", r, true, "cheerful 24 s loop at 120 bpm: C–G–Am–F, bass, pads, drums, lead from bar 5",
       "`camer.playAreaSound`", levelMusic},
      {"music/menu", r, true, "gentle 19.2 s loop at 100 bpm: G–Em–C–D arpeggios",
       "`sounds.SoundClip` (menu music source)", menuMusic},
      {"sfx/engine", r, true, "1 s engine hum at 36 Hz firing, seamless loop",
       "`RideSounds.engineClip` (pitch follows the rear wheel)", engineHum},
      {"sfx/click", r, false, "short tick", "button taps", click},
      {"sfx/bike_select", r, false, "two-note blip with a whoosh", "`bikeSelSound.nextBikeSound`",
       bikeSelect},
      {"sfx/level_page", r, false, "soft swish", "`bikeSelSound.nextLevelSound`", pageTurn},
      {"sfx/fail", r, false, "sad descending 'wah wah wah waaah'", "`camer.levelFailSound`",
       [](int rate) {
         // Four falling semitones, the last one held; the 0.1 s tail leaves room for its 0.05 s
         // release.
         return jingle(rate, {{67, 0.35}, {66, 0.35}, {65, 0.35}, {64, 1.1}}, 0.1, true);
       }},
      {"sfx/complete", r, false, "rising fanfare with a closing chord", "`ResultSounds.completeClip`",
       levelComplete},
      {"sfx/star", r, false, "bright bell ding", "`ResultSounds.starClip` (one per star)", starDing},
      {"sfx/crash", r, false, "heavy thud with rattling metal", "`RideSounds.crashClip`", crash},
      {"sfx/stunt", r, false, "whoosh with a four-note sparkle", "`justSound.stuntSound` (flips)", stunt},
      {"sfx/checkpoint", r, false, "two-note chime", "`RideSounds.savePointClip`", checkpoint},
      {"sfx/land", r, false, "short low thump with grit", "`RideSounds.landClip`", landThud},
      {"sfx/flip", r, false, "three quick rising bell notes",
       "`RideSounds.flipClip` (front flip a third higher)", flipChime},
      {"sfx/block", r, false, "hollow wooden knock", "`RideSounds.blockClip`", blockKnock},
      {"sfx/spring", r, false, "metal spring boing", "`RideSounds.springClip`", springBoing},
      {"sfx/bridge", r, false, "timber creak, then falling planks", "`RideSounds.bridgeClip`",
       bridgeCollapse},
  };
}

// ---- WAV ----

void fadeTail(std::vector<float>& samples, int rate) {
  // About 10 ms: 220 samples at 22050 Hz, or the whole buffer if it is shorter. With an empty
  // buffer the loop does not run, so nothing is divided by zero.
  size_t n = std::min(samples.size(), size_t(rate / 100));
  // Counts back from the end: the last sample is multiplied by 0, the one before by 1/220. On a
  // looping sound this would cut a dip into the seam.
  for (size_t i = 0; i < n; ++i) samples[samples.size() - 1 - i] *= float(i) / float(n);
}

bool writeWav(const std::string& path, const std::vector<float>& samples, int rate, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = "cannot write " + path;
    return false;
  }
  // Writes the bytes low to high by hand, as WAV requires, whatever the byte order of the host.
  auto u32 = [&](uint32_t v) {
    unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](uint16_t v) {
    unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  uint32_t dataBytes = uint32_t(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of format chunk and 8
  // of data header make 36, plus the samples.
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(uint32_t(rate));
  u32(uint32_t(rate) * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  // Clamping comes first because a value beyond 16 bits would wrap round to the opposite sign. 1.0
  // becomes 32767 and -1.0 becomes -32767.
  for (float s : samples) u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
  // The single writes are not checked one by one, since the stream remembers an error. fclose can
  // still fail while flushing, so it stands first in the next line and runs even after an earlier
  // error.
  bool ok = std::ferror(f) == 0;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) *error = "write failed: " + path;
  return ok;
}

}  // namespace assetgen
