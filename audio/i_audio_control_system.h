#pragma once

namespace KorvixGames::MaxMediator {

// How the ad mediator silences the game while an ad is on screen: TurnMusicOff when an ad starts
// and TurnMusicOn when it is over, after every ad, whatever IsMusicEnabled answered. (Resuming
// only when music was on would leave the ambient effects paused after an ad whenever the music
// is switched off, or there is no ambience music.) IsMusicEnabled is what the mediator records.
class IAudioControlSystem {
 public:
  virtual ~IAudioControlSystem() = default;

  // Resumes what TurnMusicOff paused.
  virtual void TurnMusicOn() = 0;
  // Pauses every sound of the game, music and effects.
  virtual void TurnMusicOff() = 0;
  // Music is switched on and the current ambience has music.
  virtual bool IsMusicEnabled() = 0;
};

}  // namespace KorvixGames::MaxMediator
