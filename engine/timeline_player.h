#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/timeline_asset.h"

namespace engine {

class GameObject;

enum class TimelineState { Stopped, Playing, Paused };

// What happens at the end of the timeline.
enum class TimelineExtrapolation {
  None,  // stops (Stopped is raised)
  Hold,  // stays on the last frame, still playing
};

// Plays a TimelineAsset on scaled time, in Update, while its object is active: keeps activation
// tracks' objects active inside their clips, sets triggers or plays states on bound animators,
// and delivers each marker exactly once as playback crosses it, in time order across tracks,
// all of them when one frame passes several or runs past the end. A receiver that pauses or
// stops the player ends the frame's delivery there; after a pause the player rests at that
// marker's time and the next marker follows on Resume.
class TimelinePlayer : public Component {
 public:
  explicit TimelinePlayer(std::shared_ptr<const TimelineAsset> asset = nullptr);

  // Stops first when playing.
  void SetAsset(std::shared_ptr<const TimelineAsset> asset);
  const TimelineAsset* Asset() const { return asset_.get(); }
  // Binds a track, by name, to an object (null unbinds).
  void SetBinding(const std::string& trackName, GameObject* object);
  GameObject* Binding(const std::string& trackName) const;

  TimelineExtrapolation Extrapolation() const { return extrapolation_; }
  void SetExtrapolation(TimelineExtrapolation mode) { extrapolation_ = mode; }
  // Play when the object first wakes.
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // From the start when stopped; a paused player resumes.
  void Play();
  void Pause();
  void Resume();
  // Back to the start, post-playback states applied, Stopped raised (if it was not stopped).
  void Stop();

  TimelineState State() const { return state_; }
  bool IsPlaying() const { return state_ == TimelineState::Playing; }
  double CurrentTime() const { return time_; }
  // Moves the playhead without delivering the markers it skips; a marker at exactly the new
  // time is delivered on the next frame.
  void SetTime(double seconds);
  double Duration() const { return asset_ ? asset_->Duration() : 0; }
  double Speed() const { return speed_; }
  void SetSpeed(double speed) { speed_ = speed > 0 ? speed : 0; }

  Event<>& Stopped() { return stopped_; }
  // Every marker delivered, before the receivers.
  Event<const TimelineMarker&>& MarkerReached() { return markerReached_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  // A marker or the start of an animation clip, in playback order.
  struct Cue {
    double time = 0;
    std::string track;
    bool isMarker = true;
    TimelineMarker marker;
    TimelineAnimationClip clip;
  };

  void BuildCues();
  void Advance(double to);
  void Deliver(const Cue& cue);
  void ApplyActivations(double time);
  void ApplyPostPlayback();
  std::size_t FirstCueAtOrAfter(double time) const;

  std::shared_ptr<const TimelineAsset> asset_;
  std::map<std::string, Handle<GameObject>> bindings_;
  std::map<std::string, bool> activeAtStart_;  // for ActivationPostPlayback::Revert
  std::vector<Cue> cues_;
  std::size_t nextCue_ = 0;
  double time_ = 0;
  double speed_ = 1;
  TimelineState state_ = TimelineState::Stopped;
  TimelineExtrapolation extrapolation_ = TimelineExtrapolation::None;
  bool playOnAwake_ = false;
  std::uint64_t run_ = 0;  // changes on Play, Stop and SetTime, so a delivery notices them
  Event<> stopped_;
  Event<const TimelineMarker&> markerReached_;
};

}  // namespace engine
