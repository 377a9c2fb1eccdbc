#pragma once

namespace engine {

// What an animation's alpha track writes into: a component (a canvas group, an image, a text)
// on the animated object.
class IAlphaTarget {
 public:
  virtual ~IAlphaTarget() = default;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
