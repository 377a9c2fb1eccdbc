#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A point of a timeline that is delivered once when playback crosses it: a signal name, and
// whatever the receiver needs in the payload.
struct TimelineMarker {
  double time = 0;
  std::string name;
  nlohmann::json payload;
};

// What an activation track does to its object when the player stops.
enum class ActivationPostPlayback {
  LeaveAsIs,
  Active,
  Inactive,
  Revert,  // back to its state when playback started
};

struct TimelineActivationClip {
  double start = 0;
  double duration = 0;
};

// Sets a trigger, or plays a state, on the animator of the bound object when playback reaches
// `start`.
struct TimelineAnimationClip {
  double start = 0;
  double duration = 0;
  std::string trigger;
  std::string state;  // takes precedence over the trigger
};

// Each track is bound by its name to an object of the scene (TimelinePlayer::SetBinding).
// An activation track keeps its object active inside its clips and inactive outside them.
struct TimelineActivationTrack {
  std::string name;
  ActivationPostPlayback postPlayback = ActivationPostPlayback::LeaveAsIs;
  std::vector<TimelineActivationClip> clips;
  TimelineActivationTrack& AddClip(double start, double duration);
};

struct TimelineAnimationTrack {
  std::string name;
  std::vector<TimelineAnimationClip> clips;
  TimelineAnimationTrack& AddTrigger(double start, std::string trigger, double duration = 0);
  TimelineAnimationTrack& AddState(double start, std::string state, double duration = 0);
};

// Markers go to the receivers on the bound object, or on the player's own object when the track
// is unnamed or unbound.
struct TimelineMarkerTrack {
  std::string name;
  std::vector<TimelineMarker> markers;
  TimelineMarkerTrack& AddMarker(double time, std::string markerName, nlohmann::json payload = {});
};

// A timeline: tracks of clips and markers over a duration. Build it, then share it with the
// players that play it (they copy what they need when they start).
class TimelineAsset {
 public:
  explicit TimelineAsset(std::string name = "Timeline") : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  // A fixed duration; without one, the end of the last clip or marker.
  void SetDuration(double seconds) { duration_ = seconds > 0 ? seconds : 0; }
  double Duration() const;

  // References stay valid as tracks are added.
  TimelineActivationTrack& AddActivationTrack(std::string name);
  TimelineAnimationTrack& AddAnimationTrack(std::string name);
  TimelineMarkerTrack& AddMarkerTrack(std::string name = {});

  const std::deque<TimelineActivationTrack>& ActivationTracks() const { return activationTracks_; }
  const std::deque<TimelineAnimationTrack>& AnimationTracks() const { return animationTracks_; }
  const std::deque<TimelineMarkerTrack>& MarkerTracks() const { return markerTracks_; }

 private:
  std::string name_;
  double duration_ = -1;  // below 0: from the contents
  std::deque<TimelineActivationTrack> activationTracks_;
  std::deque<TimelineAnimationTrack> animationTracks_;
  std::deque<TimelineMarkerTrack> markerTracks_;
};

}  // namespace engine
