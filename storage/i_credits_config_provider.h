/*
 * Abstract access to a CreditConfig, handed out by const reference, not by value.
 */
#pragma once

#include "storage/credit_config.h"

namespace KorvixGames {

class ICreditsConfigProvider {
 public:
  virtual ~ICreditsConfigProvider() = default;

  virtual const CreditConfig& GetCreditsConfig() = 0;
};

}  // namespace KorvixGames
