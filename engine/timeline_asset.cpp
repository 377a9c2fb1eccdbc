/*
 * Builds the content of a timeline and works out its length. Tracks are created through the asset
 * and filled through the returned references, with clips and markers kept in the order they were
 * added; nothing is sorted here. The Add calls on a track return that track, so they can be
 * chained.
 */
#include "engine/timeline_asset.h"

#include <algorithm>

namespace engine {

TimelineActivationTrack& TimelineActivationTrack::AddClip(double start, double duration) {
  // Only the start moves when it is negative, so (-1, 3) covers 0 to 3, not 0 to 2. NaN also
  // becomes 0, because std::max keeps its first argument when the comparison is false.
  clips.push_back({std::max(0.0, start), std::max(0.0, duration)});
  return *this;
}

TimelineAnimationTrack& TimelineAnimationTrack::AddTrigger(double start, std::string trigger, double duration) {
  clips.push_back({std::max(0.0, start), std::max(0.0, duration), std::move(trigger), {}});
  return *this;
}

TimelineAnimationTrack& TimelineAnimationTrack::AddState(double start, std::string state, double duration) {
  clips.push_back({std::max(0.0, start), std::max(0.0, duration), {}, std::move(state)});
  return *this;
}

TimelineMarkerTrack& TimelineMarkerTrack::AddMarker(double time, std::string markerName, nlohmann::json payload) {
  markers.push_back({std::max(0.0, time), std::move(markerName), std::move(payload)});
  return *this;
}

double TimelineAsset::Duration() const {
  // A fixed duration of 0 counts as set and wins over the contents. Otherwise each call scans the
  // tracks again, and an empty timeline gives 0.
  if (duration_ >= 0) return duration_;
  double end = 0;
  for (const auto& track : activationTracks_)
    for (const auto& clip : track.clips) end = std::max(end, clip.start + clip.duration);
  for (const auto& track : animationTracks_)
    for (const auto& clip : track.clips) end = std::max(end, clip.start + clip.duration);
  for (const auto& track : markerTracks_)
    for (const auto& marker : track.markers) end = std::max(end, marker.time);
  return end;
}

TimelineActivationTrack& TimelineAsset::AddActivationTrack(std::string name) {
  // Growing a deque at its end leaves references to earlier tracks valid; a vector could move
  // them.
  TimelineActivationTrack& track = activationTracks_.emplace_back();
  track.name = std::move(name);
  return track;
}

TimelineAnimationTrack& TimelineAsset::AddAnimationTrack(std::string name) {
  TimelineAnimationTrack& track = animationTracks_.emplace_back();
  track.name = std::move(name);
  return track;
}

TimelineMarkerTrack& TimelineAsset::AddMarkerTrack(std::string name) {
  TimelineMarkerTrack& track = markerTracks_.emplace_back();
  track.name = std::move(name);
  return track;
}

}  // namespace engine
