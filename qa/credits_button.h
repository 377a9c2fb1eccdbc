#pragma once

#include <array>
#include <memory>
#include <stop_token>
#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/task.h"
#include "engine/text.h"
#include "qa/qa_tools_infos.h"

namespace Widgets::CreditsButton {

// A credit stepper row: four minus buttons (-1, -10, -100, -1000), four plus buttons (+1 ... +1000),
// the credit's name and its value, refreshed every UpdateFrequency seconds of game time.
class CreditsButton final : public engine::Component {
 public:
  static constexpr std::array<double, 4> kSteps{1, 10, 100, 1000};

  std::array<engine::Handle<engine::Button>, 4> minusButton;
  std::array<engine::Handle<engine::Button>, 4> plusButton;
  engine::Handle<engine::Text> creditNameText;
  engine::Handle<engine::Text> valueText;
  std::shared_ptr<const QAToolsCreditsButtonInfo> info;
  std::string creditId;

  void Setup(std::shared_ptr<const QAToolsCreditsButtonInfo> info);
  void OnButtonClick(int value);
  void UpdateTextValue(double value);

  static engine::Task<void> PropertyDrawUpdate(std::shared_ptr<const QAToolsCreditsButtonInfo> info,
                                               engine::Handle<CreditsButton> widget, std::stop_token token);
};

}  // namespace Widgets::CreditsButton
