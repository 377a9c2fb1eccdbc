#pragma once

#include <cstdint>
#include <vector>

namespace SoundGen {

// A mono buffer that tones and noise are mixed into, then turned into 16-bit samples. Everything
// a note or a noise burst adds starts and ends at silence, so a clip made of them loops without
// a click; a tone or a noise that spans the whole buffer is made periodic for the same reason.
class Synth {
 public:
  enum class Wave {
    Sine,
    Soft,    // sine with a little of the next two harmonics
    Buzz,    // a few harmonics of a sawtooth: reedy, voice-like
    Hollow,  // odd harmonics: a soft square
  };

  struct Note {
    double start = 0;   // seconds
    double length = 0;  // seconds, release included
    double frequency = 440;
    double endFrequency = 0;  // a sweep to this frequency (exponential); 0 keeps the frequency
    double amplitude = 0.3;
    Wave wave = Wave::Soft;
    double attack = 0.005;  // seconds of linear rise
    double release = 0.03;  // seconds of linear fall at the end
    double decay = 0;       // exponential fall per second after the attack
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of the frequency
  };

  struct Noise {
    double start = 0;
    double length = 0;
    double amplitude = 0.2;
    double lowPassHz = 4000;  // 0: none
    double highPassHz = 0;    // 0: none
    double attack = 0.005;
    double release = 0.03;
    double decay = 0;
    // Amplitude pulses per second, each rising from silence (0: steady).
    double pulseHz = 0;
    std::uint32_t seed = 1;
  };

  explicit Synth(double seconds, int sampleRate = kSampleRate);

  static constexpr int kSampleRate = 22050;

  void AddNote(const Note& note);
  void AddNoise(const Noise& noise);
  // Noise over the whole buffer whose filters wrap around its end, so it repeats seamlessly.
  void AddLoopNoise(double amplitude, double lowPassHz, double highPassHz, std::uint32_t seed);
  // A steady tone over the whole buffer, tuned to a whole number of periods of it.
  void AddLoopTone(double frequency, double amplitude, Wave wave);

  // Scaled down when louder than `peak` (of full scale), then rounded to 16 bits.
  std::vector<std::int16_t> ToPcm(double peak = 0.8) const;

  std::size_t FrameCount() const { return samples.size(); }
  double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }

  // Equal-tempered pitch of a MIDI note number (69 is A4 at 440 Hz).
  static double Midi(double note);

 private:
  static double WaveAt(Wave wave, double phase);
  double Envelope(double t, double length, double attack, double release, double decay) const;

  int sampleRate;
  std::vector<double> samples;
};

}  // namespace SoundGen
