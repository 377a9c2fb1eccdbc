#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "platform/analytics/attribution_sdk.h"

namespace platform {

// The attribution SDK's scene component: it carries the SDK's settings, starts the SDK (on Awake
// unless told not to) and drives its sink from the frame loop. Configure it before it wakes: a
// component that wakes with InitializeOnAwake set starts the SDK with whatever it holds then.
class AttributionSdkComponent final : public engine::Component {
 public:
  std::string SdkKey;
  std::string SdkSecret;
  bool InitializeOnAwake = true;
  bool EnableLogging = true;

  // Makes this component the one the SDK answers through.
  void MakeInstance(std::shared_ptr<IAttributionSdk> sdk) { sdk_ = std::move(sdk); }
  const std::shared_ptr<IAttributionSdk>& Sdk() const { return sdk_; }
  // Starts the SDK with this component's settings; false when it did not start.
  bool InitializeSdk();

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  std::shared_ptr<IAttributionSdk> sdk_;
};

}  // namespace platform
