#pragma once

#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/task.h"
#include "engine/text.h"

namespace platform {
class UrlOpener;
}
namespace Plumvale2 {
class IBackKeyService;
}

namespace KorvixGames {

class IPrivacyPolicyGDPR;

// View of the consent popup "PopupPrivacyPoliceGDPR": title, body, agree and refuse, and the two
// document links. Agree or refuse stores the answer, then the popup closes; Escape and the back
// key close it without an answer, and so does the background once an answer is stored (opened
// from the settings). Closing dispatches AnswerGDPREvent exactly once, whatever mix of those
// comes, and never while an answer is still being stored; the popup does not unload itself (its
// opener does). Opened over other scenes it dims them (isPopup); alone it shows its background.
class PopupPrivacyPolicyGDPRGraphics final : public engine::Component {
 public:
  static constexpr float kBackKeyDelay = 0.5f;

  struct Wiring {
    engine::Button* BackgroundButton = nullptr;
    engine::Button* RefuseButton = nullptr;
    engine::Button* AcceptButton = nullptr;
    engine::Button* PrivacyPolicyButton = nullptr;
    engine::Button* TermsOfServiceButton = nullptr;
    engine::Image* PopupOverlay = nullptr;
    engine::Image* BackgroundImage = nullptr;
    engine::Text* popupTitleLabel = nullptr;
    engine::Text* popupBodyLabel = nullptr;
    engine::Text* acceptButtonLabel = nullptr;
    engine::Text* refuseButtonLabel = nullptr;
    engine::Text* privacyPolicyLabel = nullptr;
    engine::Text* termsOfServiceLabel = nullptr;
  };

  // `urlOpener` opens the links; without one they are only logged.
  PopupPrivacyPolicyGDPRGraphics(const Wiring& wiring, std::shared_ptr<platform::UrlOpener> urlOpener, bool isPopup);

  void UserAnswered(bool agreed);
  void ClosePopup();

  bool IsPopup() const { return isPopup; }
  bool IsClosed() const { return closed; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> ShowAnswer(engine::Handle<PopupPrivacyPolicyGDPRGraphics> self,
                                       std::shared_ptr<IPrivacyPolicyGDPR> service);
  static engine::Task<void> StoreAnswer(engine::Handle<PopupPrivacyPolicyGDPRGraphics> self,
                                        std::shared_ptr<IPrivacyPolicyGDPR> service, bool agreed);
  void OnAccept() { UserAnswered(true); }
  void OnRefuse() { UserAnswered(false); }
  void OpenPrivacyPolicy();
  void OpenTermsOfService();
  void Open(const std::string& link, const char* what);
  void ShowTexts(bool answered);
  void SetAnswerButtonsInteractable(bool interactable);

  engine::Handle<engine::Button> BackgroundButton, RefuseButton, AcceptButton, PrivacyPolicyButton, TermsOfServiceButton;
  engine::Handle<engine::Image> PopupOverlay, BackgroundImage;
  engine::Handle<engine::Text> popupTitleLabel, popupBodyLabel, acceptButtonLabel, refuseButtonLabel, privacyPolicyLabel,
      termsOfServiceLabel;
  std::shared_ptr<IPrivacyPolicyGDPR> gdprService;
  std::shared_ptr<platform::UrlOpener> urlOpener;
  std::shared_ptr<Plumvale2::IBackKeyService> backKeyService;
  const bool isPopup;
  bool answering = false;
  bool closed = false;
};

}  // namespace KorvixGames
