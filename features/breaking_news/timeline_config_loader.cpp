/*
 * Turns a cut-scene's JSON into a TimelineConfig, so that a caller gets either a finished
 * configuration or an exception. Load fetches the JSON and hands it to FromJson, which reads the
 * shots, then the timeline's markers, then its activation tracks. The shots must come first
 * because the markers are checked against their number. The reading helpers share the asset name
 * and are given each field's path, and the error messages are built from the two.
 */
#include "features/breaking_news/timeline_config_loader.h"

#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/resources.h"
#include "features/breaking_news/breaking_news_signals.h"

namespace BreakingNews {

namespace {

using Json = nlohmann::ordered_json;

// Typed access to JSON members: a mistyped value throws, and so does a missing one, except for
// arrays. Object and Array return references into the parent, which must outlive them.
class Reader {
 public:
  explicit Reader(std::string asset) : asset_(std::move(asset)) {}

  // Does not return, so the code after a failed check can rely on the condition it checked.
  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw std::runtime_error(asset_ + ": " + field + ": " + what);
  }
  const Json& Object(const Json& parent, const char* member, const std::string& field) const {
    if (!parent.contains(member)) Fail(field, "missing");
    const Json& value = parent.at(member);
    if (!value.is_object()) Fail(field, "expected an object");
    return value;
  }
  // A missing array reads as empty.
  const Json& Array(const Json& parent, const char* member, const std::string& field) const {
    // Static, because the caller gets a reference that must stay valid after this call.
    static const Json kEmpty = Json::array();
    if (!parent.contains(member)) return kEmpty;
    const Json& value = parent.at(member);
    if (!value.is_array()) Fail(field, "expected an array");
    return value;
  }
  std::string Text(const Json& parent, const char* member, const std::string& field) const {
    if (!parent.contains(member) || !parent.at(member).is_string()) Fail(field, "expected a text");
    return parent.at(member).get<std::string>();
  }
  double Seconds(const Json& parent, const char* member, const std::string& field) const {
    if (!parent.contains(member) || !parent.at(member).is_number()) Fail(field, "expected a number");
    const double value = parent.at(member).get<double>();
    // NaN compares false with 0, so the sign test alone would let it through.
    if (!std::isfinite(value) || value < 0) Fail(field, "must be a time of 0 or more, not " + parent.at(member).dump());
    return value;
  }
  int Integer(const Json& parent, const char* member, const std::string& field) const {
    // A number written as 2.0 is held as floating point and refused, while 2 passes.
    if (!parent.contains(member) || !parent.at(member).is_number_integer()) Fail(field, "expected a whole number");
    return parent.at(member).get<int>();
  }

 private:
  std::string asset_;
};

// "Configs/BreakingNews/Timelines/Intro" gives "Intro"; a path without a slash comes back whole.
std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::shared_ptr<const TimelineConfig> TimelineConfigLoader::FromJson(const Json& json, const std::string& assetPath,
                                                                     const TimelineRules& rules) {
  const Reader r(assetPath);
  if (!json.is_object()) r.Fail("(root)", "expected an object");
  auto config = std::make_shared<TimelineConfig>();
  config->Name = NameOf(assetPath);

  const Json& shots = r.Array(json, "Shots", "Shots");
  for (std::size_t s = 0; s < shots.size(); ++s) {
    const std::string shotField = "Shots[" + std::to_string(s) + "]";
    if (!shots[s].is_object()) r.Fail(shotField, "expected an object");
    const Json& lines = r.Array(shots[s], "Dialogues", shotField + ".Dialogues");
    // The controller resumes a paused timeline when a line ends, so a shot without lines would
    // leave it paused.
    if (lines.empty()) r.Fail(shotField + ".Dialogues", "a shot needs at least one line");
    DialogueConfig shot;
    for (std::size_t d = 0; d < lines.size(); ++d) {
      const std::string field = shotField + ".Dialogues[" + std::to_string(d) + "]";
      if (!lines[d].is_object()) r.Fail(field, "expected an object");
      Dialogue line;
      line.Sentence = r.Text(lines[d], "Sentence", field + ".Sentence");
      line.ActorTag = r.Text(lines[d], "ActorTag", field + ".ActorTag");
      // The delay may be left out and then counts as 0.
      line.Delay = lines[d].contains("Delay") ? r.Integer(lines[d], "Delay", field + ".Delay") : 0;
      if (line.Delay < 0) r.Fail(field + ".Delay", "negative delay " + std::to_string(line.Delay));
      if (!rules.actorTags.contains(line.ActorTag)) r.Fail(field + ".ActorTag", "unknown actor tag \"" + line.ActorTag + "\"");
      if (!rules.englishKeys.contains(line.Sentence))
        r.Fail(field + ".Sentence", "the key \"" + line.Sentence + "\" has no English text");
      shot.Dialogues.push_back(std::move(line));
    }
    config->Shots.push_back(std::move(shot));
  }

  const Json& timelineJson = r.Object(json, "Timeline", "Timeline");
  auto timeline = std::make_shared<engine::TimelineAsset>(config->Name);
  if (timelineJson.contains("Duration")) timeline->SetDuration(r.Seconds(timelineJson, "Duration", "Timeline.Duration"));

  // Which shots the signals show: pauses take the queue in order, shot signals name theirs.
  std::vector<bool> shown(config->Shots.size(), false);
  // Pauses met so far, and so the index of the shot the next one takes. A "ShowDialogueShot"
  // signal does not take its shot out of the controller's queue, so pauses count from shot 0
  // whatever other signals there are.
  std::size_t pauses = 0;
  auto& markerTrack = timeline->AddMarkerTrack();
  const Json& markers = r.Array(timelineJson, "Markers", "Timeline.Markers");
  for (std::size_t m = 0; m < markers.size(); ++m) {
    const std::string field = "Timeline.Markers[" + std::to_string(m) + "]";
    if (!markers[m].is_object()) r.Fail(field, "expected an object");
    const double time = r.Seconds(markers[m], "Time", field + ".Time");
    const std::string signal = r.Text(markers[m], "Signal", field + ".Signal");
    if (!rules.signals.contains(signal)) r.Fail(field + ".Signal", "unknown signal \"" + signal + "\"");
    // Stays an empty object except for the two signals that carry a parameter.
    nlohmann::json payload = nlohmann::json::object();
    if (signal == BreakingNewsSignals::ShowDialogueShot) {
      const int shot = r.Integer(markers[m], "Shot", field + ".Shot");
      if (shot < 0 || static_cast<std::size_t>(shot) >= config->Shots.size())
        r.Fail(field + ".Shot", "no shot " + std::to_string(shot) + " among " + std::to_string(config->Shots.size()));
      shown[static_cast<std::size_t>(shot)] = true;
      payload["Shot"] = shot;
    } else if (signal == BreakingNewsSignals::PauseTimeLine) {
      // With 2 shots, the first two pauses arrive here with 0 and 1 and mark those shots; a third
      // arrives with 2 and is refused as "pause 3".
      if (pauses >= config->Shots.size())
        r.Fail(field + ".Signal", "pause " + std::to_string(pauses + 1) + " finds no shot left (" +
                                      std::to_string(config->Shots.size()) + " shots)");
      shown[pauses++] = true;
    } else if (signal == BreakingNewsSignals::WaitForEvent) {
      const std::string event = r.Text(markers[m], "TutorialEvent", field + ".TutorialEvent");
      if (event != "SwipeEvent") r.Fail(field + ".TutorialEvent", "unknown tutorial event \"" + event + "\"");
      payload["TutorialEvent"] = event;
    }
    markerTrack.AddMarker(time, signal, std::move(payload));
  }
  // Has to wait until the markers are all read, since the last of them may be the one that shows a
  // shot. A shot shown by several signals is accepted.
  for (std::size_t s = 0; s < shown.size(); ++s)
    if (!shown[s]) r.Fail("Shots[" + std::to_string(s) + "]", "no signal of the timeline shows this shot");

  const Json& activations = r.Array(timelineJson, "Activations", "Timeline.Activations");
  for (std::size_t a = 0; a < activations.size(); ++a) {
    const std::string field = "Timeline.Activations[" + std::to_string(a) + "]";
    if (!activations[a].is_object()) r.Fail(field, "expected an object");
    const std::string name = r.Text(activations[a], "Track", field + ".Track");
    if (!rules.tracks.contains(name)) r.Fail(field + ".Track", "unknown track \"" + name + "\"");
    auto& track = timeline->AddActivationTrack(name);
    // A track without "Clips" is accepted and gets none.
    const Json& clips = r.Array(activations[a], "Clips", field + ".Clips");
    for (std::size_t c = 0; c < clips.size(); ++c) {
      const std::string clipField = field + ".Clips[" + std::to_string(c) + "]";
      if (!clips[c].is_object()) r.Fail(clipField, "expected an object");
      // C++ leaves open which of the two arguments is read first, so when both are wrong either
      // field may be the one named.
      track.AddClip(r.Seconds(clips[c], "Start", clipField + ".Start"), r.Seconds(clips[c], "Duration", clipField + ".Duration"));
    }
  }
  // Becomes a pointer to const here, so whoever receives the configuration cannot change the
  // timeline through it.
  config->Timeline = std::move(timeline);
  return config;
}

std::shared_ptr<const TimelineConfig> TimelineConfigLoader::Load(std::string_view resourcePath, const TimelineRules& rules) {
  const std::string path(resourcePath);
  std::optional<nlohmann::ordered_json> json;
  try {
    json = engine::Resources::LoadJson(resourcePath);
  } catch (const std::exception& error) {
    // Rethrown in the same "asset: field: what" form as the other errors, with "(file)" in the
    // field's place.
    throw std::runtime_error(path + ": (file): " + error.what());
  }
  if (!json) throw std::runtime_error(path + ": (file): no such timeline configuration");
  // Kept outside the try block, so messages from FromJson, which already name the asset, are not
  // prefixed a second time.
  return FromJson(*json, path, rules);
}

}  // namespace BreakingNews
