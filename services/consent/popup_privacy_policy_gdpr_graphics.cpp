/*
 * Runs the consent popup from opening to close. Awake hooks up the buttons and the back key, picks
 * the background or the overlay, and starts a task that reads the stored answer before the texts
 * are filled in. An answer goes through UserAnswered to a second task, which stores it and then
 * calls ClosePopup; the other ways out call ClosePopup directly. Two flags keep these paths apart:
 * answering blocks a close while a store is running, and closed lets the closing event go out
 * once. Both tasks hold a handle to the popup and check it after waiting, since the popup may be
 * destroyed meanwhile.
 */
#include "services/consent/popup_privacy_policy_gdpr_graphics.h"

#include <exception>
#include <utility>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/spawn.h"
#include "foundation/events/answer_gdpr_event.h"
#include "foundation/game_services.h"
#include "foundation/i_event_manager.h"
#include "platform/url_opener.h"
#include "services/consent/i_privacy_policy_gdpr.h"
#include "startup/back_key_action.h"
#include "startup/i_back_key_service.h"

namespace KorvixGames {

namespace {

constexpr const char* kTag = "PopupPrivacyPolicyGDPRGraphics: ";

void SetActive(engine::Image* image, bool active) {
  if (image != nullptr) image->gameObject()->SetActive(active);
}

}  // namespace

// The raw pointers become handles here, which is why every later use goes through Get and checks
// for null: an element may be destroyed before this component is.
PopupPrivacyPolicyGDPRGraphics::PopupPrivacyPolicyGDPRGraphics(const Wiring& wiring,
                                                               std::shared_ptr<platform::UrlOpener> urlOpener,
                                                               bool isPopup)
    : BackgroundButton(wiring.BackgroundButton),
      RefuseButton(wiring.RefuseButton),
      AcceptButton(wiring.AcceptButton),
      PrivacyPolicyButton(wiring.PrivacyPolicyButton),
      TermsOfServiceButton(wiring.TermsOfServiceButton),
      PopupOverlay(wiring.PopupOverlay),
      BackgroundImage(wiring.BackgroundImage),
      popupTitleLabel(wiring.popupTitleLabel),
      popupBodyLabel(wiring.popupBodyLabel),
      acceptButtonLabel(wiring.acceptButtonLabel),
      refuseButtonLabel(wiring.refuseButtonLabel),
      privacyPolicyLabel(wiring.privacyPolicyLabel),
      termsOfServiceLabel(wiring.termsOfServiceLabel),
      urlOpener(std::move(urlOpener)),
      isPopup(isPopup) {}

void PopupPrivacyPolicyGDPRGraphics::Awake() {
  gdprService = ServiceLocator::GameServices::GetService<IPrivacyPolicyGDPR>();
  // The popup still works without the service: the labels keep their built text, the links do
  // nothing, and either answer just closes it.
  if (!gdprService) engine::Log::Error(std::string(kTag) + "no IPrivacyPolicyGDPR is registered; answers cannot be stored");
  // Each listener added here is taken off again in OnDestroy. The background button is left out
  // because its listener depends on the stored answer, which is not known yet.
  if (auto* b = TermsOfServiceButton.Get()) b->onClick.Add(this, &PopupPrivacyPolicyGDPRGraphics::OpenTermsOfService);
  if (auto* b = PrivacyPolicyButton.Get()) b->onClick.Add(this, &PopupPrivacyPolicyGDPRGraphics::OpenPrivacyPolicy);
  if (auto* b = AcceptButton.Get()) b->onClick.Add(this, &PopupPrivacyPolicyGDPRGraphics::OnAccept);
  if (auto* b = RefuseButton.Get()) b->onClick.Add(this, &PopupPrivacyPolicyGDPRGraphics::OnRefuse);
  // Also on the first launch: the key then closes this popup instead of opening the quit
  // confirmation over it.
  backKeyService = ServiceLocator::GameServices::GetService<Plumvale2::IBackKeyService>();
  if (backKeyService)
    backKeyService->RegisterEvent(Plumvale2::BackKeyAction::Bind(this, &PopupPrivacyPolicyGDPRGraphics::ClosePopup),
                                  kBackKeyDelay);
  // At once rather than with the texts, so nothing flashes while the answer is read.
  SetActive(PopupOverlay.Get(), isPopup);
  SetActive(BackgroundImage.Get(), !isPopup);
  engine::Spawn(ShowAnswer(this, gdprService), "opening the consent popup");
}

// Static, with the handle and the service passed by value, so that the coroutine owns what it
// needs across the wait and never touches a destroyed popup through this.
engine::Task<void> PopupPrivacyPolicyGDPRGraphics::ShowAnswer(engine::Handle<PopupPrivacyPolicyGDPRGraphics> self,
                                                              std::shared_ptr<IPrivacyPolicyGDPR> service) {
  bool answered = false;
  if (service) {
    try {
      // The await binds tighter than the comparison, so the awaited status is what is compared.
      // Agreed and Refused both count as answered.
      answered = co_await service->GetConsent() != ConsentStatus::NotAnswered;
    } catch (const std::exception& e) {
      // Shown as unanswered, so the player can still answer or go on.
      engine::Log::Error(std::string(kTag) + "the stored answer cannot be read: " + e.what());
    }
  }
  if (auto* view = self.Get()) view->ShowTexts(answered);
}

void PopupPrivacyPolicyGDPRGraphics::ShowTexts(bool answered) {
  // Without a stored answer the background stays dead, so a stray tap on the first launch does not
  // dismiss the question.
  if (answered) {
    if (auto* b = BackgroundButton.Get()) b->onClick.Add(this, &PopupPrivacyPolicyGDPRGraphics::ClosePopup);
  }
  if (gdprService) {
    const auto set = [](const engine::Handle<engine::Text>& label, std::string text) {
      if (auto* t = label.Get()) t->SetText(std::move(text));
    };
    set(popupTitleLabel, gdprService->LocalizedPopupTitle());
    set(popupBodyLabel, gdprService->LocalizedPopupBody());
    set(acceptButtonLabel, gdprService->LocalizedAgreeButtonLabel());
    set(refuseButtonLabel, gdprService->LocalizedRefuseButtonLabel());
    set(privacyPolicyLabel, gdprService->LocalizedPrivacyPolicyLabel());
    set(termsOfServiceLabel, gdprService->LocalizedTermsOfServiceLabel());
  }
}

void PopupPrivacyPolicyGDPRGraphics::UserAnswered(bool agreed) {
  // Drops a second tap while the first answer is being stored, and any answer after the close, so
  // at most one store runs at a time.
  if (closed || answering) return;
  if (!gdprService) {
    ClosePopup();
    return;
  }
  // Set before the task starts. If the task ran to its end inside Spawn, setting the flag
  // afterwards would leave it on for good and block every later close.
  answering = true;
  SetAnswerButtonsInteractable(false);
  engine::Spawn(StoreAnswer(this, gdprService, agreed), "storing the consent popup's answer");
}

engine::Task<void> PopupPrivacyPolicyGDPRGraphics::StoreAnswer(engine::Handle<PopupPrivacyPolicyGDPRGraphics> self,
                                                               std::shared_ptr<IPrivacyPolicyGDPR> service, bool agreed) {
  bool stored = true;
  try {
    co_await service->SetConsent(agreed);
  } catch (const std::exception& e) {
    // The buttons stay off; the back key still closes the popup.
    engine::Log::Error(std::string(kTag) + "the answer could not be stored: " + e.what());
    stored = false;
  }
  auto* view = self.Get();
  if (view == nullptr) co_return;
  // Cleared before ClosePopup, which returns at once while the flag is on. It is cleared after a
  // failed store too; otherwise the back key could not close the popup either.
  view->answering = false;
  if (stored) view->ClosePopup();
}

void PopupPrivacyPolicyGDPRGraphics::ClosePopup() {
  // An answer on its way closes the popup itself once it is stored, so whoever hears the close
  // reads it.
  if (closed || answering) return;
  // Set before the event goes out, so a listener that leads back here finds the popup closed and
  // no second event follows.
  closed = true;
  SetAnswerButtonsInteractable(false);
  if (backKeyService)
    backKeyService->UnregisterEvent(Plumvale2::BackKeyAction::Bind(this, &PopupPrivacyPolicyGDPRGraphics::ClosePopup));
  auto events = ServiceLocator::GameServices::GetService<KXUnity::Events::IEventManager>();
  if (!events) {
    engine::Log::Error(std::string(kTag) + "no IEventManager is registered; nobody hears that the popup closed");
    return;
  }
  // Comes last, after the back-key entry is gone: a listener may start unloading this scene, and
  // no member is used after the call.
  events->DispatchEvent(Plumvale2::AnswerGDPREvent());
}

void PopupPrivacyPolicyGDPRGraphics::Update() {
  // With a back-key service the key reaches this popup through its entry there; closing here as
  // well would take the entry away first and let the same press run the one below it.
  if (!backKeyService && engine::Input::GetKeyDown(engine::KeyCode::Escape)) ClosePopup();
}

void PopupPrivacyPolicyGDPRGraphics::OnDestroy() {
  // ClosePopup has already removed the entry of a closed popup. This covers a popup unloaded while
  // still open, whose entry would otherwise point at a destroyed component.
  if (backKeyService && !closed)
    backKeyService->UnregisterEvent(Plumvale2::BackKeyAction::Bind(this, &PopupPrivacyPolicyGDPRGraphics::ClosePopup));
  if (auto* b = BackgroundButton.Get()) b->onClick.Remove(this, &PopupPrivacyPolicyGDPRGraphics::ClosePopup);
  if (auto* b = RefuseButton.Get()) b->onClick.Remove(this, &PopupPrivacyPolicyGDPRGraphics::OnRefuse);
  if (auto* b = AcceptButton.Get()) b->onClick.Remove(this, &PopupPrivacyPolicyGDPRGraphics::OnAccept);
  if (auto* b = PrivacyPolicyButton.Get()) b->onClick.Remove(this, &PopupPrivacyPolicyGDPRGraphics::OpenPrivacyPolicy);
  if (auto* b = TermsOfServiceButton.Get()) b->onClick.Remove(this, &PopupPrivacyPolicyGDPRGraphics::OpenTermsOfService);
}

void PopupPrivacyPolicyGDPRGraphics::OpenPrivacyPolicy() {
  // The link is asked for at each click rather than kept from Awake, so a setting changed while
  // the popup is open takes effect.
  if (gdprService) Open(gdprService->PrivacyPolicyLink(), "privacy policy");
}

void PopupPrivacyPolicyGDPRGraphics::OpenTermsOfService() {
  if (gdprService) Open(gdprService->TermsOfServiceLink(), "terms of service");
}

void PopupPrivacyPolicyGDPRGraphics::Open(const std::string& link, const char* what) {
  if (link.empty()) return;  // the service said why
  if (!urlOpener) {
    engine::Log::Warning(std::string(kTag) + "nothing opens web pages here; the " + what + " stays closed");
    return;
  }
  urlOpener->Open(link);
}

void PopupPrivacyPolicyGDPRGraphics::SetAnswerButtonsInteractable(bool interactable) {
  // Both buttons switch together, so that while one answer is being stored the other cannot be
  // chosen.
  if (auto* b = AcceptButton.Get()) b->SetInteractable(interactable);
  if (auto* b = RefuseButton.Get()) b->SetInteractable(interactable);
}

}  // namespace KorvixGames
