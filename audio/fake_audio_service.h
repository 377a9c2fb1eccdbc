#pragma once

// Test double (header only, so it stays out of the library).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/i_audio_service.h"

namespace plumtest {

// Sounds are noted, not played: "sound <key>[ additively][ looped]" for each, in a journal that
// other fakes may share, so a test sees the sounds in order with the other calls.
class FakeAudioService final : public KxAudioService::IAudioService {
 public:
  explicit FakeAudioService(
      std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>())
      : journal(std::move(journal)) {}

  void PlayAudio(const std::string& audioName, bool additively, bool loop) override {
    journal->push_back("sound " + audioName + (additively ? " additively" : "") + (loop ? " looped" : ""));
  }

  std::shared_ptr<std::vector<std::string>> journal;
};

}  // namespace plumtest
