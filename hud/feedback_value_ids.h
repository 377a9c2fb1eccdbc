#pragma once

namespace FeedbackValueEffect {

// The currency values that start-up registers at 0 and that notifiers and bound displays name.
inline constexpr const char* kSoftCurrency = "SoftCurrency";
inline constexpr const char* kHardCurrency = "HardCurrency";
inline constexpr const char* kFamePoints = "FamePoints";

}  // namespace FeedbackValueEffect
