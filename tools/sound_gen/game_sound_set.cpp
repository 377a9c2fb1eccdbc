/*
 * Composes the game's sound clips in code instead of loading recordings. Recipes maps each sound
 * key to a function that layers notes and noise on a Synth, mostly through the small helpers above
 * it. GameSoundSet::Make walks the keys of SoundNames, expands each into clip names with
 * ClipNames, runs the recipe once per name and stores the result as PCM. Keys ending in an
 * underscore stand for numbered variants, and the recipe gets the variant's index to vary pitch,
 * filter or seed. Noise seeds are constants or derived from that index, so nothing here depends on
 * a random source.
 */
#include "tools/sound_gen/game_sound_set.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

#include "audio/sound_names.h"
#include "tools/sound_gen/synth.h"

namespace SoundGen {
namespace {

using Plumvale2::Audio::SoundNames;
using Wave = Synth::Wave;

// Makes one clip; `variant` is 0 for a key without variants.
using Recipe = std::function<Synth(int variant)>;

// One entry of a melody, timed in beats so that the tempo is applied in a single place, AddMelody.
struct Step {
  double note;   // MIDI note number; negative is a rest
  double beats;
};

// Plays the steps one after another from `start`; each note ends (released) within its steps.
void AddMelody(Synth& synth, double start, double bpm, const std::vector<Step>& steps, double amplitude, Wave wave,
               double legato = 0.9, double decay = 0) {
  // Seconds per beat: 0.5 at 120 bpm, 0.75 at 80.
  const double beat = 60.0 / bpm;
  double t = start;
  for (const Step& step : steps) {
    const double length = step.beats * beat;
    // A rest adds no note but still moves the time on below. A sounding note fills the legato
    // share of its step: one beat at 120 bpm with 0.9 sounds for 0.45 s and leaves a 0.05 s gap.
    // The release is capped at 40% of the sounding time, so a 0.15 s pluck gets 0.06 s and not
    // 0.08 s.
    if (step.note >= 0) {
      synth.AddNote({.start = t,
                     .length = length * legato,
                     .frequency = Synth::Midi(step.note),
                     .amplitude = amplitude,
                     .wave = wave,
                     .attack = 0.01,
                     .release = std::min(0.08, length * legato * 0.4),
                     .decay = decay});
    }
    // Advances by the full step, not the shortened note, which keeps several melodies added to the
    // same synth in time with one another.
    t += length;
  }
}

// A single note gliding over the whole clip; it falls when `from` is above `to`. The release
// scales with the length, 0.075 s for a 0.25 s clip.
Synth Chirp(double seconds, double from, double to, double amplitude, Wave wave = Wave::Sine, double decay = 0) {
  Synth synth(seconds);
  synth.AddNote({.length = seconds,
                 .frequency = from,
                 .endFrequency = to,
                 .amplitude = amplitude,
                 .wave = wave,
                 .attack = 0.004,
                 .release = seconds * 0.3,
                 .decay = decay});
  return synth;
}

// Quick notes, `spacing` seconds apart, each ringing for `ring` seconds.
Synth Arpeggio(const std::vector<double>& notes, double spacing, double ring, double amplitude, Wave wave,
               double decay) {
  // The last note's start plus its ring: three notes 0.08 s apart ringing for 0.2 s give 0.36 s.
  // The list must not be empty, since size() is unsigned and 0 - 1 would wrap to a huge length. A
  // ring longer than the spacing makes neighbouring notes overlap.
  Synth synth(spacing * static_cast<double>(notes.size() - 1) + ring);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    synth.AddNote({.start = spacing * static_cast<double>(i),
                   .length = ring,
                   .frequency = Synth::Midi(notes[i]),
                   .amplitude = amplitude,
                   .wave = wave,
                   .attack = 0.004,
                   .release = ring * 0.3,
                   .decay = decay});
  }
  return synth;
}

// A syllable-like babble: a buzzing voice whose loudness rises and falls per syllable.
Synth Voice(double pitch, int syllables, std::uint32_t seed) {
  // Seconds per syllable. The voice sounds for 85% of it, 0.136 s, and the rest is the gap before
  // the next one.
  const double syllable = 0.16;
  Synth synth(syllable * syllables + 0.05);
  for (int i = 0; i < syllables; ++i) {
    // Syllables alternate between rising 8% and falling 6%, and the seed's parity picks which
    // comes first: an even seed starts with a rise. At 110 Hz the ends are 118.8 and 103.4 Hz.
    const double glide = (i + seed) % 2 == 0 ? 1.08 : 0.94;
    synth.AddNote({.start = syllable * i,
                   .length = syllable * 0.85,
                   .frequency = pitch,
                   .endFrequency = pitch * glide,
                   .amplitude = 0.35,
                   .wave = Wave::Buzz,
                   .attack = 0.02,
                   .release = 0.05,
                   .vibratoHz = 6,
                   .vibratoDepth = 0.01});
    // A short noise burst at the syllable's start, like a consonant. Multiplying by 31 keeps
    // neighbouring seeds from sharing burst seeds while a voice has at most 31 syllables: seed 40
    // starts at 1240, seed 41 at 1271.
    synth.AddNoise({.start = syllable * i, .length = 0.03, .amplitude = 0.06, .lowPassHz = 6000, .highPassHz = 2000,
                    .attack = 0.002, .release = 0.01, .seed = seed * 31 + static_cast<std::uint32_t>(i)});
  }
  return synth;
}

// The upper limit of the noise band is passed before the lower one. The noise swells for 30% of
// the time and fades for 60%, so 0.15 s splits into 0.045 s up, 0.015 s held and 0.09 s down.
Synth Whoosh(double seconds, double lowPassHz, double highPassHz, std::uint32_t seed, double amplitude) {
  Synth synth(seconds);
  synth.AddNoise({.length = seconds, .amplitude = amplitude, .lowPassHz = lowPassHz, .highPassHz = highPassHz,
                  .attack = seconds * 0.3, .release = seconds * 0.6, .seed = seed});
  return synth;
}

Synth BirdsLoop() {
  // Loop length in seconds. The last chirp below ends at 3.41 s, so no note runs across the loop
  // point.
  Synth synth(4.0);
  synth.AddLoopNoise(0.03, 500, 80, 7);  // a breeze under the birds
  const std::vector<std::pair<double, double>> chirps = {{0.30, 2900}, {0.42, 3300}, {1.50, 3100}, {1.62, 3500},
                                                         {1.74, 3200}, {2.70, 2700}, {3.20, 3400}, {3.32, 3000}};
  // Pairs are start time in seconds and pitch in hertz; each chirp rises by a quarter, for example
  // from 2900 to 3625 Hz.
  for (const auto& [start, pitch] : chirps) {
    synth.AddNote({.start = start, .length = 0.09, .frequency = pitch, .endFrequency = pitch * 1.25, .amplitude = 0.22,
                   .wave = Wave::Sine, .attack = 0.01, .release = 0.04});
  }
  return synth;
}

Synth RainLoop() {
  Synth synth(3.0);
  synth.AddLoopNoise(0.35, 3500, 300, 11);
  std::uint32_t seed = 5;
  for (int i = 0; i < 24; ++i) {
    // A fixed generator in 32-bit unsigned arithmetic, whose overflow wraps by definition, so the
    // drops fall in the same places on every run and platform.
    seed = seed * 1103515245u + 12345u;
    // The shift drops the lowest bits, which repeat quickly in this kind of generator. Starts
    // range from 0.02 to about 2.917 s, so a 0.03 s drop ends before the 3 s loop point.
    const double start = 0.02 + 2.9 * ((seed >> 8) % 1000) / 1000.0;
    // Between 1400 and 2299 Hz; the drop then falls to 70% of that.
    const double pitch = 1400 + (seed >> 4) % 900;
    synth.AddNote({.start = std::min(start, 2.95), .length = 0.03, .frequency = pitch, .endFrequency = pitch * 0.7,
                   .amplitude = 0.08, .wave = Wave::Sine, .attack = 0.002, .release = 0.02});
  }
  return synth;
}

Synth GameplayMusic() {
  const double bpm = 120;  // 16 beats: 8 seconds
  // The length follows from the tempo, so a new bpm keeps the loop whole. Melody, bass and plucks
  // must each add up to these 16 beats, or a part ends early or runs past the clip.
  Synth synth(16 * 60.0 / bpm);
  AddMelody(synth, 0, bpm,
            {{76, 1}, {79, 1}, {81, 1}, {79, 1}, {76, 1}, {74, 1}, {72, 2},
             {74, 1}, {76, 1}, {79, 1}, {76, 1}, {74, 1}, {72, 1}, {74, 2}},
            0.28, Wave::Soft);
  AddMelody(synth, 0, bpm, {{48, 2}, {43, 2}, {45, 2}, {40, 2}, {41, 2}, {48, 2}, {43, 2}, {43, 2}}, 0.3, Wave::Sine,
            0.95);
  // Off-beat plucks of the chord tones.
  std::vector<Step> plucks;
  // These roots are the bass notes an octave up, and + 12 adds another, so a change to the bass
  // line has to be repeated here. The half-beat rest in front puts each pluck off the beat; two
  // per root fill its 2 beats, 16 in total.
  for (double root : {60.0, 55.0, 57.0, 52.0, 53.0, 60.0, 55.0, 55.0})
    for (int i = 0; i < 2; ++i) plucks.insert(plucks.end(), {{-1, 0.5}, {root + 12, 0.5}});
  AddMelody(synth, 0, bpm, plucks, 0.08, Wave::Hollow, 0.6, 6);
  return synth;
}

Synth RainMusic() {
  const double bpm = 80;  // 8 beats: 6 seconds
  Synth synth(8 * 60.0 / bpm);
  // Note 45 is 110 Hz in standard tuning, which makes 660 whole cycles in the 6 seconds of the
  // loop.
  synth.AddLoopTone(Synth::Midi(45), 0.08, Wave::Sine);  // a drone on A
  // Both parts add up to 8 beats. The high legato leaves only short gaps: a 2-beat note lasts
  // 1.425 of its 1.5 s.
  AddMelody(synth, 0, bpm, {{69, 2}, {72, 1}, {76, 1}, {74, 2}, {72, 1}, {71, 1}}, 0.22, Wave::Soft, 0.95, 0.6);
  AddMelody(synth, 0, bpm, {{57, 4}, {53, 2}, {52, 2}}, 0.16, Wave::Sine, 0.97);
  return synth;
}

Synth NewsMusic() {
  const double bpm = 120;  // 8 beats: 4 seconds
  Synth synth(8 * 60.0 / bpm);
  // Both lines fill the 8 beats. The lower legato makes them clipped: a half-beat note here sounds
  // for 0.175 of its 0.25 s.
  AddMelody(synth, 0, bpm, {{74, 0.5}, {74, 0.5}, {81, 1}, {77, 0.5}, {76, 0.5}, {74, 1},
                            {72, 0.5}, {74, 0.5}, {76, 1}, {69, 2}},
            0.25, Wave::Hollow, 0.7, 2);
  AddMelody(synth, 0, bpm, {{50, 1}, {50, 1}, {45, 1}, {45, 1}, {48, 1}, {48, 1}, {45, 1}, {45, 1}}, 0.28, Wave::Sine,
            0.6, 3);
  return synth;
}

// A rising call, then a chord that rings out; played once, not looped.
Synth NewsIntro() {
  Synth synth(2.0);
  const std::vector<double> rise = {62, 69, 74, 77, 81};
  for (std::size_t i = 0; i < rise.size(); ++i)
    synth.AddNote({.start = 0.12 * static_cast<double>(i), .length = 0.35, .frequency = Synth::Midi(rise[i]),
                   .amplitude = 0.22, .wave = Wave::Hollow, .attack = 0.004, .release = 0.1, .decay = 3});
  // Enters at 0.65 s while the last two notes of the rise still ring, the final one until 0.83 s,
  // so there is no hole between them. The chord ends at 1.95 s, inside the 2 s clip.
  for (double note : {74.0, 78.0, 81.0, 86.0})
    synth.AddNote({.start = 0.65, .length = 1.3, .frequency = Synth::Midi(note), .amplitude = 0.16, .wave = Wave::Soft,
                   .attack = 0.02, .release = 0.5, .decay = 1.2});
  return synth;
}

// std::less<> lets Make look up a string_view without building a string for it.
std::map<std::string, Recipe, std::less<>> Recipes() {
  std::map<std::string, Recipe, std::less<>> recipes;
  // emplace keeps the first entry, so adding a key a second time changes nothing and gives no
  // error.
  auto add = [&recipes](const char* key, Recipe recipe) { recipes.emplace(key, std::move(recipe)); };

  add(SoundNames::SFX_AMBIENCE_BIRDS_LOOP, [](int) { return BirdsLoop(); });
  add(SoundNames::SFX_AMBIENCE_RAIN_LOOP, [](int) { return RainLoop(); });
  add(SoundNames::SFX_CLICK_GENERIC_, [](int v) {
    Synth synth(0.07);
    // Variants differ in pitch alone: index 0 clicks at 1200 Hz, index 1 at 1400 Hz.
    synth.AddNote({.length = 0.07, .frequency = 1200.0 + 200 * v, .amplitude = 0.4, .wave = Wave::Sine,
                   .attack = 0.001, .release = 0.02, .decay = 60});
    return synth;
  });
  add(SoundNames::SFX_COLLECT_FRUIT, [](int) { return Chirp(0.25, 600, 1300, 0.35, Wave::Soft, 4); });
  add(SoundNames::SFX_CURRENCY_TO_HUD, [](int) { return Arpeggio({88, 93}, 0.07, 0.22, 0.3, Wave::Sine, 12); });
  add(SoundNames::SFX_GACHA_BALLON_INTRO, [](int) { return Chirp(0.6, 300, 900, 0.3, Wave::Soft); });
  add(SoundNames::SFX_GACHA_FLASH, [](int) {
    Synth synth(0.4);
    synth.AddNoise({.length = 0.4, .amplitude = 0.5, .lowPassHz = 9000, .highPassHz = 1500, .attack = 0.003,
                    .release = 0.1, .decay = 9, .seed = 3});
    return synth;
  });
  add(SoundNames::SFX_GACHA_NEWTAG_INTRO, [](int) { return Arpeggio({79, 84, 88}, 0.08, 0.2, 0.28, Wave::Soft, 8); });
  add(SoundNames::SFX_GACHA_PHONE_INTRO, [](int) {
    Synth synth(0.5);
    synth.AddNote({.length = 0.2, .frequency = 880, .amplitude = 0.3, .wave = Wave::Hollow});
    synth.AddNote({.start = 0.25, .length = 0.2, .frequency = 1100, .amplitude = 0.3, .wave = Wave::Hollow});
    return synth;
  });
  add(SoundNames::SFX_GACHA_PHONE_VIBRATION_MODERN_CUT, [](int) {
    Synth synth(1.0);
    // Two buzzes of 0.4 s, each followed by 0.1 s of silence.
    for (double start : {0.0, 0.5})
      synth.AddNote({.start = start, .length = 0.4, .frequency = 150, .amplitude = 0.35, .wave = Wave::Buzz,
                     .attack = 0.01, .release = 0.03, .vibratoHz = 30, .vibratoDepth = 0.05});
    return synth;
  });
  add(SoundNames::SFX_GACHA_PHONE_VIBRATION_VINTAGE_CUT, [](int) {
    Synth synth(1.2);
    // Two pitches alternate every 0.05 s like a bell's clapper. The 20 strokes fill 1.0 s and
    // leave 0.2 s of silence at the end.
    for (int i = 0; i < 20; ++i)
      synth.AddNote({.start = 0.05 * i, .length = 0.05, .frequency = i % 2 == 0 ? 1000.0 : 1250.0, .amplitude = 0.25,
                     .wave = Wave::Soft, .attack = 0.003, .release = 0.01});
    return synth;
  });
  add(SoundNames::SFX_GACHA_SHINE, [](int) {
    Synth synth(0.6);
    for (double pitch : {2093.0, 2637.0, 3136.0})
      synth.AddNote({.length = 0.6, .frequency = pitch, .amplitude = 0.12, .wave = Wave::Sine, .attack = 0.02,
                     .release = 0.2, .decay = 4, .vibratoHz = 9, .vibratoDepth = 0.01});
    return synth;
  });
  add(SoundNames::SFX_GACHA_SPARKLES, [](int) {
    Synth synth(0.7);
    const std::vector<double> notes = {96, 100, 93, 98, 103, 95, 101};
    // Notes start 0.08 s apart but last 0.12 s, so each overlaps the next; the last ends at 0.6 s.
    for (std::size_t i = 0; i < notes.size(); ++i)
      synth.AddNote({.start = 0.08 * static_cast<double>(i), .length = 0.12, .frequency = Synth::Midi(notes[i]),
                     .amplitude = 0.16, .wave = Wave::Sine, .attack = 0.002, .release = 0.05, .decay = 20});
    return synth;
  });
  add(SoundNames::SFX_GROW_BRANCH, [](int) {
    // The chirp helper returns a whole synth, and the pulsed noise is layered over it for the same
    // 0.5 s.
    Synth synth = Chirp(0.5, 200, 500, 0.3, Wave::Soft, 2);
    synth.AddNoise({.length = 0.5, .amplitude = 0.1, .lowPassHz = 3000, .highPassHz = 800, .attack = 0.05,
                    .release = 0.2, .pulseHz = 14, .seed = 21});
    return synth;
  });
  add(SoundNames::SFX_GROW_TREE_STAGE, [](int) { return Arpeggio({60, 64, 67, 72}, 0.12, 0.6, 0.25, Wave::Soft, 3); });
  add(SoundNames::SFX_INCREASE_TREE_RANK_POPUP,
      [](int) { return Arpeggio({67, 72, 76, 79}, 0.1, 0.5, 0.25, Wave::Hollow, 3); });
  add(SoundNames::SFX_INTRO_VIDEO, [](int) {
    Synth synth(1.5);
    // A chord whose notes start together: 0.6 s of swell, 0.3 s held and 0.6 s of fade fill the
    // clip exactly.
    for (double note : {60.0, 64.0, 67.0, 71.0})
      synth.AddNote({.length = 1.5, .frequency = Synth::Midi(note), .amplitude = 0.12, .wave = Wave::Soft,
                     .attack = 0.6, .release = 0.6});
    return synth;
  });
  add(SoundNames::SFX_LILBIRD_ENTER, [](int) {
    Synth synth(0.4);
    // Three rising calls, each 300 Hz above the one before: 2500 to 3400, 2800 to 3700, 3100 to
    // 4000.
    for (int i = 0; i < 3; ++i)
      synth.AddNote({.start = 0.12 * i, .length = 0.08, .frequency = 2500.0 + 300 * i, .endFrequency = 3400.0 + 300 * i,
                     .amplitude = 0.25, .wave = Wave::Sine, .attack = 0.005, .release = 0.03});
    return synth;
  });
  add(SoundNames::SFX_LILBIRD_EXIT, [](int) {
    Synth synth(0.4);
    // The reverse of the entrance: each call falls by 900 Hz and starts 300 Hz below the one
    // before, the last going from 2800 to 1900.
    for (int i = 0; i < 3; ++i)
      synth.AddNote({.start = 0.12 * i, .length = 0.08, .frequency = 3400.0 - 300 * i, .endFrequency = 2500.0 - 300 * i,
                     .amplitude = 0.25, .wave = Wave::Sine, .attack = 0.005, .release = 0.03});
    return synth;
  });
  add(SoundNames::SFX_LILBIRD_FLYING, [](int) {
    Synth synth(0.8);
    synth.AddNoise({.length = 0.8, .amplitude = 0.3, .lowPassHz = 900, .highPassHz = 120, .attack = 0.05,
                    .release = 0.2, .pulseHz = 8, .seed = 17});
    return synth;
  });
  // The index raises the pitch by 10 Hz and also shifts the seed, which swaps the rising and
  // falling syllables from one variant to the next.
  add(SoundNames::SFX_NEWS_ANCHOR_VOICE_, [](int v) { return Voice(110.0 + 10 * v, 5, 40 + v); });
  add(SoundNames::SFX_NEWS_REPORTER_VOICE_, [](int v) { return Voice(200.0 + 15 * v, 4, 50 + v); });
  add(SoundNames::SFX_POPUP_CLOSE, [](int) { return Chirp(0.15, 900, 500, 0.3, Wave::Soft); });
  add(SoundNames::SFX_POPUP_OPEN, [](int) { return Chirp(0.15, 500, 900, 0.3, Wave::Soft); });
  add(SoundNames::SFX_QUEST_COMPLETED, [](int) { return Arpeggio({84, 91}, 0.12, 0.5, 0.25, Wave::Sine, 5); });
  add(SoundNames::SFX_TOUCH_SWIPE_BRANCH_EMPTY_,
      [](int v) { return Whoosh(0.15, 1800.0 + 400 * v, 300, 60 + static_cast<std::uint32_t>(v), 0.35); });
  add(SoundNames::SFX_TOUCH_SWIPE_BRANCH_STUFFED_, [](int v) {
    // The swipe is the base layer, and the two notes on top end at 0.22 and 0.24 s, inside its
    // 0.25 s. Both move up 2 semitones per variant, so the interval between them stays at 5.
    Synth synth = Whoosh(0.25, 2500, 400, 70 + static_cast<std::uint32_t>(v), 0.3);
    synth.AddNote({.start = 0.04, .length = 0.18, .frequency = Synth::Midi(86 + 2 * v), .amplitude = 0.2,
                   .wave = Wave::Sine, .attack = 0.002, .release = 0.06, .decay = 14});
    synth.AddNote({.start = 0.09, .length = 0.15, .frequency = Synth::Midi(91 + 2 * v), .amplitude = 0.16,
                   .wave = Wave::Sine, .attack = 0.002, .release = 0.06, .decay = 14});
    return synth;
  });
  add(SoundNames::SFX_UPGRADE_BUTTON, [](int) { return Arpeggio({76, 83}, 0.06, 0.14, 0.3, Wave::Soft, 10); });
  add(SoundNames::SFX_UPGRADE_MILESTONE,
      [](int) { return Arpeggio({72, 76, 79, 84, 88}, 0.07, 0.3, 0.22, Wave::Soft, 5); });
  add(SoundNames::BGM_GAMEPLAY_LOOP, [](int) { return GameplayMusic(); });
  add(SoundNames::BGM_NEWS_INTRO, [](int) { return NewsIntro(); });
  add(SoundNames::BGM_NEWS_LOOP, [](int) { return NewsMusic(); });
  add(SoundNames::BGM_RAIN_LOOP, [](int) { return RainMusic(); });
  return recipes;
}

}  // namespace

std::vector<std::string> GameSoundSet::ClipNames(std::string_view key) {
  // The emptiness test must come first, since back() is undefined on an empty view. A key without
  // the trailing underscore is its own clip name.
  if (key.empty() || key.back() != '_') return {std::string(key)};
  std::vector<std::string> names;
  // Names count from 1, although the recipes count from 0.
  for (int variant = 1; variant <= kVariants; ++variant) names.push_back(std::string(key) + std::to_string(variant));
  return names;
}

std::vector<GameSoundSet::Clip> GameSoundSet::Make() {
  const auto recipes = Recipes();
  std::vector<Clip> clips;
  // Clips come out in the order of this list, and a recipe whose key is not in it is never run.
  for (std::string_view key : SoundNames::All()) {
    const auto recipe = recipes.find(key);
    // A key without a recipe stops the whole run, so the caller gets either the complete set or an
    // exception.
    if (recipe == recipes.end()) throw std::logic_error("no sound is made for the key " + std::string(key));
    const std::vector<std::string> names = ClipNames(key);
    for (std::size_t variant = 0; variant < names.size(); ++variant) {
      // The zero-based position goes to the recipe: the clip whose name ends in _1 is made with 0.
      // A plain key has one name and so runs once, also with 0.
      const Synth synth = recipe->second(static_cast<int>(variant));
      clips.push_back({names[variant], synth.ToPcm(), Synth::kSampleRate});
    }
  }
  return clips;
}

}  // namespace SoundGen
