/*
 * Plays a timeline by turning its markers and animation clips into one list of cues sorted by
 * time. Each Update moves the playhead, and Advance hands over the cues it passes, with nextCue_
 * marking the first one still to come. Activation tracks are not cues: they are read from the
 * asset and evaluated for the current time. Callbacks may pause, stop, restart or seek the player
 * in mid-delivery, which Advance detects through run_ and state_.
 */
#include "engine/timeline_player.h"

#include <algorithm>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/timeline_marker_receiver.h"

namespace engine {

TimelinePlayer::TimelinePlayer(std::shared_ptr<const TimelineAsset> asset) : asset_(std::move(asset)) {}

void TimelinePlayer::SetAsset(std::shared_ptr<const TimelineAsset> asset) {
  // Stopping has to come first, since the post-playback states are read from the tracks of the old
  // asset.
  if (state_ != TimelineState::Stopped) Stop();
  asset_ = std::move(asset);
}

void TimelinePlayer::SetBinding(const std::string& trackName, GameObject* object) {
  if (object)
    bindings_[trackName] = Handle<GameObject>(object);
  else
    bindings_.erase(trackName);
}

GameObject* TimelinePlayer::Binding(const std::string& trackName) const {
  auto it = bindings_.find(trackName);
  return it != bindings_.end() ? it->second.Get() : nullptr;
}

void TimelinePlayer::Awake() {
  if (playOnAwake_) Play();
}

void TimelinePlayer::Play() {
  if (state_ == TimelineState::Paused) {
    Resume();
    return;
  }
  if (state_ == TimelineState::Playing) return;
  if (!asset_) {
    Log::Warning("TimelinePlayer.Play: no timeline on " + gameObject()->Name());
    return;
  }
  // The cues are a snapshot, so markers and animation clips added to the asset later take effect
  // on the next start from stopped.
  BuildCues();
  time_ = 0;
  nextCue_ = 0;
  ++run_;
  activeAtStart_.clear();
  // Recorded before the first frame changes any object. A track bound only after this point has no
  // entry, and Revert leaves its object alone.
  for (const auto& track : asset_->ActivationTracks())
    if (GameObject* object = Binding(track.name)) activeAtStart_[track.name] = object->ActiveSelf();
  // Nothing is delivered yet; a cue at time 0 fires in the first Update.
  state_ = TimelineState::Playing;
}

void TimelinePlayer::Pause() {
  if (state_ == TimelineState::Playing) state_ = TimelineState::Paused;
}

void TimelinePlayer::Resume() {
  if (state_ == TimelineState::Paused) state_ = TimelineState::Playing;
}

void TimelinePlayer::Stop() {
  if (state_ == TimelineState::Stopped) return;
  ApplyPostPlayback();
  state_ = TimelineState::Stopped;
  time_ = 0;
  nextCue_ = 0;
  ++run_;
  // Raised last, so a handler that calls Play finds a stopped player and starts a fresh run.
  detail::RunGuarded([this] { stopped_.Invoke(); });
}

void TimelinePlayer::SetTime(double seconds) {
  time_ = std::clamp(seconds, 0.0, Duration());
  // The index must follow the playhead, or skipped cues would still fire and cues behind a
  // backward jump would not fire again. Activations catch up on the next advance.
  nextCue_ = FirstCueAtOrAfter(time_);
  ++run_;
}

void TimelinePlayer::BuildCues() {
  cues_.clear();
  for (const auto& track : asset_->MarkerTracks())
    for (const auto& marker : track.markers) cues_.push_back(Cue{marker.time, track.name, true, marker, {}});
  for (const auto& track : asset_->AnimationTracks())
    for (const auto& clip : track.clips) cues_.push_back(Cue{clip.start, track.name, false, {}, clip});
  // Stability settles ties: at equal times markers come before animation clips, and tracks keep
  // their order in the asset.
  std::stable_sort(cues_.begin(), cues_.end(), [](const Cue& a, const Cue& b) { return a.time < b.time; });
}

std::size_t TimelinePlayer::FirstCueAtOrAfter(double time) const {
  // With cues at 0.1, 0.2 and 0.3, a time of 0.2 gives index 1, so the cue at exactly that time is
  // still ahead.
  auto it = std::lower_bound(cues_.begin(), cues_.end(), time, [](const Cue& c, double t) { return c.time < t; });
  return static_cast<std::size_t>(it - cues_.begin());
}

void TimelinePlayer::Update() {
  if (state_ != TimelineState::Playing || !asset_) return;
  Advance(time_ + engine::Time::DeltaTime() * speed_);
}

void TimelinePlayer::Advance(double to) {
  const double duration = Duration();
  const bool pastEnd = to >= duration;
  const double end = std::min(to, duration);
  const std::uint64_t run = run_;
  // Cues beyond a fixed duration are never reached: with a duration of 0.5, a marker at 0.6 stays
  // silent.
  while (nextCue_ < cues_.size() && cues_[nextCue_].time <= end) {
    // The index moves on before delivery, so a cue that pauses the player is not repeated on
    // Resume.
    const Cue cue = cues_[nextCue_++];  // a copy: a receiver may rebuild the cues
    time_ = cue.time;
    // Objects are brought to their state at the cue's time first, so receivers see the scene as it
    // is at that moment.
    ApplyActivations(time_);
    Deliver(cue);
    // The state alone would miss a Stop followed by Play inside a callback, and run_ alone would
    // miss a Pause. Returning here keeps the time the callback has set.
    if (run_ != run || state_ != TimelineState::Playing) return;
  }
  time_ = end;
  ApplyActivations(time_);
  if (pastEnd && extrapolation_ == TimelineExtrapolation::None) Stop();
}

void TimelinePlayer::Deliver(const Cue& cue) {
  if (!cue.isMarker) {
    GameObject* target = Binding(cue.track);
    Animator* animator = target ? target->GetComponent<Animator>() : nullptr;
    if (!animator) {
      Log::Warning("TimelinePlayer: animation track '" + cue.track + "' has no bound animator");
      return;
    }
    if (!cue.clip.state.empty())
      animator->Play(cue.clip.state);
    else
      animator->SetTrigger(cue.clip.trigger);
    return;
  }
  detail::RunGuarded([&] { markerReached_.Invoke(cue.marker); });
  GameObject* target = gameObject();
  // Looked up directly because Binding returns null both for no binding and for an object that is
  // gone. The lookup follows MarkerReached, so a handler can still rebind the track for this
  // marker.
  if (auto it = bindings_.find(cue.track); it != bindings_.end()) {
    target = it->second.Get();
    if (!target) return;  // bound to an object that is gone
  }
  // A receiver that stops the player holds back later cues, not the remaining receivers of this
  // marker.
  for (ITimelineMarkerReceiver* receiver : target->GetComponents<ITimelineMarkerReceiver>())
    detail::RunGuarded([&] { receiver->OnMarker(cue.marker); });
}

void TimelinePlayer::ApplyActivations(double time) {
  if (!asset_) return;
  const double duration = Duration();
  for (const auto& track : asset_->ActivationTracks()) {
    GameObject* object = Binding(track.name);
    if (!object) continue;
    bool active = false;
    for (const auto& clip : track.clips) {
      // The end is exclusive: a clip from 0.5 to 1.5 is on at 0.5 and off at 1.5, unless the
      // timeline itself ends there.
      const double end = clip.start + clip.duration;
      // Held on the last frame, a clip that runs to the end stays on.
      if (clip.start <= time && (time < end || (time >= duration && end >= duration))) active = true;
    }
    if (object->ActiveSelf() != active) object->SetActive(active);
  }
}

void TimelinePlayer::ApplyPostPlayback() {
  if (!asset_) return;
  for (const auto& track : asset_->ActivationTracks()) {
    GameObject* object = Binding(track.name);
    if (!object) continue;
    switch (track.postPlayback) {
      case ActivationPostPlayback::LeaveAsIs:
        break;
      case ActivationPostPlayback::Active:
        object->SetActive(true);
        break;
      case ActivationPostPlayback::Inactive:
        object->SetActive(false);
        break;
      case ActivationPostPlayback::Revert:
        if (auto it = activeAtStart_.find(track.name); it != activeAtStart_.end()) object->SetActive(it->second);
        break;
    }
  }
}

}  // namespace engine
