/*
 * Passes frame and application callbacks on to the added sinks, one after another in the order
 * they were added.
 */
#include "platform/analytics/json_lines_sink_pump.h"

#include <utility>

namespace platform {

void JsonLinesSinkPump::Add(std::shared_ptr<JsonLinesSink> sink) {
  // A null sink is left out, so the loops can dereference every entry.
  if (sink) sinks_.push_back(std::move(sink));
}

void JsonLinesSinkPump::LateUpdate() {
  for (const auto& sink : sinks_) sink->RequestFlush();
}

void JsonLinesSinkPump::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) FlushAll();
}

void JsonLinesSinkPump::OnApplicationPause(bool paused) {
  if (paused) FlushAll();
}

void JsonLinesSinkPump::OnApplicationQuit() { FlushAll(); }

void JsonLinesSinkPump::FlushAll() {
  for (const auto& sink : sinks_) sink->Flush();
}

}  // namespace platform
