#pragma once

namespace engine {

// What a layout group asks of a child that controls its own size: its preferred width and
// height (a text's extent, a nested group's content). Children without one prefer zero.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float PreferredWidth() const = 0;
  // For the element's current width (text wraps in it).
  virtual float PreferredHeight() const = 0;
};

}  // namespace engine
