#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/tween.h"
#include "engine/vector.h"

namespace engine {

namespace detail {
// Unclamped, so eases that overshoot (Back, Elastic) carry the value past its ends.
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 TweenLerp(Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); }
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float t) { return Vector3::Lerp(a, b, t); }
inline Color TweenLerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
}  // namespace detail

// A tween of one value from where it is when the tween starts (after its delay) to an end value,
// read through a getter and written through a setter. Made by Tweens::To and the helpers.
// The default ease is OutQuad.
class Tweener final : public Tween {
 public:
  // Not registered with the manager: use Tweens::To.
  template <typename T>
  static std::shared_ptr<Tweener> Make(std::function<T()> getter, std::function<void(T)> setter, T end, double duration) {
    struct Values {
      std::function<T()> getter;
      std::function<void(T)> setter;
      T start{};
      T end{};
    };
    auto values = std::make_shared<Values>(Values{std::move(getter), std::move(setter), T{}, end});
    std::shared_ptr<Tweener> tweener(new Tweener(duration));
    tweener->capture_ = [values] {
      if (values->getter) values->start = values->getter();
    };
    tweener->apply_ = [values](float t) {
      if (values->setter) values->setter(detail::TweenLerp(values->start, values->end, t));
    };
    return tweener;
  }

 private:
  explicit Tweener(double duration) : Tween(Ease::OutQuad), duration_(duration > 0 ? duration : 0) {}

  double LoopDuration() const override { return duration_; }
  void OnStartup() override { capture_(); }
  void Render(double time, float fraction, bool rewind) override;

  double duration_;
  std::function<void()> capture_;
  std::function<void(float)> apply_;
};

}  // namespace engine
