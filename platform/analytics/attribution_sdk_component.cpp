/*
 * Passes the scene's frame and application callbacks on to the attribution SDK given through
 * MakeInstance: a flush request each frame, a Flush on focus loss, pause and quit. Without an SDK
 * these do nothing, and InitializeSdk only warns.
 */
#include "platform/analytics/attribution_sdk_component.h"

#include "engine/log.h"

namespace platform {

bool AttributionSdkComponent::InitializeSdk() {
  if (!sdk_) {
    engine::Log::Warning("attribution: the SDK component has no SDK to start");
    return false;
  }
  return sdk_->Start({SdkKey, SdkSecret, EnableLogging});
}

void AttributionSdkComponent::Awake() {
  if (InitializeOnAwake) InitializeSdk();
}

void AttributionSdkComponent::LateUpdate() {
  if (sdk_) sdk_->RequestFlush();
}

void AttributionSdkComponent::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus && sdk_) sdk_->Flush();
}

void AttributionSdkComponent::OnApplicationPause(bool paused) {
  if (paused && sdk_) sdk_->Flush();
}

void AttributionSdkComponent::OnApplicationQuit() {
  if (sdk_) sdk_->Flush();
}

}  // namespace platform
