#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "platform/analytics/json_lines_sink.h"

namespace platform {

// Drives the stand-ins' sinks from the frame loop: a flush is asked for once per frame (without
// waiting for the disk), and done before returning when the application loses focus, pauses or
// quits, since the process may be gone soon after. Put it on an object kept across scene loads.
class JsonLinesSinkPump final : public engine::Component {
 public:
  void Add(std::shared_ptr<JsonLinesSink> sink);

 protected:
  void LateUpdate() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void FlushAll();

  std::vector<std::shared_ptr<JsonLinesSink>> sinks_;
};

}  // namespace platform
