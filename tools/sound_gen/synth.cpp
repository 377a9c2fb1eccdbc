/*
 * Builds mono sound in a buffer of doubles whose length is fixed at construction. The Add methods
 * sum into it, so overlapping parts may pass full scale while mixing. Notes and noise bursts are
 * shaped by Envelope, while the loop methods fill the whole buffer and rely on periodicity
 * instead. ToPcm comes last, scaling the finished mix as a whole and leaving the buffer unchanged.
 */
#include "tools/sound_gen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace SoundGen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// One-pole filter coefficient for a cut-off frequency.
double OnePole(double cutoffHz, int sampleRate) { return 1 - std::exp(-kTwoPi * cutoffHz / sampleRate); }

// Low-pass then high-pass filtering in place; with `wrap` the filters run over the buffer twice
// and keep the second pass, whose start continues its own end.
void Filter(std::vector<double>& values, double lowPassHz, double highPassHz, int sampleRate, bool wrap) {
  // A low-pass coefficient of 1 lets the input through, and a high-pass coefficient of 0 keeps
  // highState at zero, so a cut-off of 0 turns that filter off.
  const double low = lowPassHz > 0 ? OnePole(lowPassHz, sampleRate) : 1;
  const double high = highPassHz > 0 ? OnePole(highPassHz, sampleRate) : 0;
  // The second pass must read the raw input again, not the first pass's output; only the filter
  // states carry over.
  const std::vector<double> input = values;
  double lowState = 0;
  double highState = 0;
  const int passes = wrap ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t i = 0; i < input.size(); ++i) {
      lowState += low * (input[i] - lowState);
      highState += high * (lowState - highState);
      values[i] = lowState - highState;
    }
  }
}

}  // namespace

Synth::Synth(double seconds, int sampleRate)
    : sampleRate(sampleRate), samples(static_cast<std::size_t>(std::llround(seconds * sampleRate)), 0.0) {}

double Synth::Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

// Phase is in periods, not radians. The weights hold the sums near full scale: the eight Buzz
// harmonics peak at about 1.67, which 0.55 brings to 0.92.
double Synth::WaveAt(Wave wave, double phase) {
  const double x = kTwoPi * phase;
  switch (wave) {
    case Wave::Sine:
      return std::sin(x);
    case Wave::Soft:
      return 0.75 * std::sin(x) + 0.18 * std::sin(2 * x) + 0.07 * std::sin(3 * x);
    case Wave::Buzz: {
      double sum = 0;
      for (int k = 1; k <= 8; ++k) sum += std::sin(k * x) / k;
      return 0.55 * sum;
    }
    case Wave::Hollow: {
      double sum = 0;
      for (int k = 1; k <= 7; k += 2) sum += std::sin(k * x) / k;
      return 0.9 * sum;
    }
  }
  return 0;
}

// Attack, decay and release multiply, so they may overlap in a short note. With length 0.1,
// release 0.03 and no decay, t = 0.085 gives 0.015 / 0.03 = 0.5.
double Synth::Envelope(double t, double length, double attack, double release, double decay) const {
  if (t < 0 || t >= length) return 0;
  double level = attack > 0 && t < attack ? t / attack : 1;
  if (decay > 0 && t > attack) level *= std::exp(-decay * (t - attack));
  const double untilEnd = length - t;
  if (release > 0 && untilEnd < release) level *= untilEnd / release;
  return level;
}

void Synth::AddNote(const Note& note) {
  const auto first = static_cast<std::size_t>(std::max(0.0, std::round(note.start * sampleRate)));
  const auto count = static_cast<std::size_t>(std::round(note.length * sampleRate));
  // Equal times give equal ratios: a sweep from 400 to 100 Hz passes 200 Hz halfway. The start
  // frequency must be above zero.
  const double sweep = note.endFrequency > 0 ? std::log(note.endFrequency / note.frequency) : 0;
  double phase = 0;
  for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    double frequency = note.frequency * std::exp(sweep * t / note.length);
    if (note.vibratoDepth > 0) frequency *= 1 + note.vibratoDepth * std::sin(kTwoPi * note.vibratoHz * t);
    samples[first + i] +=
        note.amplitude * Envelope(t, note.length, note.attack, note.release, note.decay) * WaveAt(note.wave, phase);
    // The phase is summed step by step because t times a changing frequency would give the wrong
    // pitch during a sweep or vibrato.
    phase += frequency / sampleRate;
    phase -= std::floor(phase);
  }
}

void Synth::AddNoise(const Noise& noise) {
  const auto first = static_cast<std::size_t>(std::max(0.0, std::round(noise.start * sampleRate)));
  // The comparison comes before the unsigned subtraction, which would wrap for a burst that starts
  // past the end.
  const auto count = std::min(static_cast<std::size_t>(std::round(noise.length * sampleRate)),
                              samples.size() > first ? samples.size() - first : 0);
  std::minstd_rand random(noise.seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> values(count);
  for (double& value : values) value = uniform(random);
  Filter(values, noise.lowPassHz, noise.highPassHz, sampleRate, false);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    double level = Envelope(t, noise.length, noise.attack, noise.release, noise.decay);
    if (noise.pulseHz > 0) level *= 0.5 - 0.5 * std::cos(kTwoPi * noise.pulseHz * t);
    samples[first + i] += noise.amplitude * level * values[i];
  }
}

void Synth::AddLoopNoise(double amplitude, double lowPassHz, double highPassHz, std::uint32_t seed) {
  std::minstd_rand random(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> values(samples.size());
  for (double& value : values) value = uniform(random);
  Filter(values, lowPassHz, highPassHz, sampleRate, true);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] += amplitude * values[i];
}

// A request for 440.3 Hz over 2 seconds is 880.6 periods, rounded to 881, so 440.5 Hz sounds.
void Synth::AddLoopTone(double frequency, double amplitude, Wave wave) {
  // Whole periods: the tone is tuned by at most half a period over the buffer's length.
  const double periods = std::max(1.0, std::round(frequency * Seconds()));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double phase = periods * static_cast<double>(i) / static_cast<double>(samples.size());
    samples[i] += amplitude * WaveAt(wave, phase - std::floor(phase));
  }
}

std::vector<std::int16_t> Synth::ToPcm(double peak) const {
  double loudest = 0;
  for (double value : samples) loudest = std::max(loudest, std::abs(value));
  // The mix is only ever turned down: a loudest value of 1.6 with peak 0.8 gives 0.5. A silent
  // buffer keeps scale 1, which avoids dividing by zero.
  const double scale = loudest > peak ? peak / loudest : 1;
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i] * scale, -1.0, 1.0) * 32767));
  return pcm;
}

}  // namespace SoundGen
