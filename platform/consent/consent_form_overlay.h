#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/handle.h"

namespace platform {

// What the consent platform's forms look like in the window: a full-screen overlay above every
// canvas of the game, kept across scene loads, with stable object names for tests. The consent
// form offers "Consent" and "Do not consent"; the privacy-options form also says the current
// answer and has "Close", which keeps it. Main thread only.
class ConsentFormOverlay final : public engine::Component {
 public:
  enum class Kind { ConsentForm, PrivacyOptions };
  enum class Choice { Consent, DoNotConsent, Close };
  using Chosen = std::function<void(Choice)>;

  static constexpr const char* kConsentFormName = "ConsentFormOverlay";
  static constexpr const char* kPrivacyOptionsName = "PrivacyOptionsOverlay";
  // Above the game's canvases and its popups.
  static constexpr int kSortingOrder = 1000;

  // Builds the overlay. `chosen` runs once, when the player picks an answer; the overlay is then
  // taken down at the end of the frame. `consented` is the answer the privacy options show.
  static engine::Handle<ConsentFormOverlay> Show(Kind kind, bool consented, Chosen chosen);

  explicit ConsentFormOverlay(Chosen chosen) : chosen_(std::move(chosen)) {}

  void Choose(Choice choice);

 private:
  Chosen chosen_;
};

}  // namespace platform
