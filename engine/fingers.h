#pragma once

#include <functional>
#include <vector>

#include "engine/event.h"
#include "engine/finger.h"

namespace engine {

// The touch-gesture layer: turns the raw pointers of Input into fingers once per frame, in the
// Input phase, and reports them. Per frame, every finger is brought up to date first; then, finger
// by finger in the order they went down: OnFingerDown (the frame it went down), OnFingerUpdate
// (every frame it is touching, that one included), OnFingerUp and OnFingerTap (the frame it went
// up). Main thread only.
//
// A tap is a release no later than TapThreshold() seconds (unscaled) after the press and within
// TapRadiusPixels() of where it went down. A press that starts within TapThreshold() seconds of
// the last tap and within TapRadiusPixels() of it continues that tap's count; a release that is
// not a tap sets the count to 0.
class Fingers {
 public:
  static inline Event<const Finger&> OnFingerDown;
  static inline Event<const Finger&> OnFingerUpdate;
  static inline Event<const Finger&> OnFingerUp;
  static inline Event<const Finger&> OnFingerTap;

  // The listed fingers (touching, or gone up this frame) in the order they went down, without
  // those that started over the interface or are over it now, when asked.
  static std::vector<const Finger*> GetFingers(bool ignoreStartedOverGui = false, bool ignoreIsOverGui = false);

  // Answers "is this screen point over the interface" for StartedOverGui and IsOverGui; the UI's
  // raycast is wired here. Null (the default) means never.
  static void SetOverUIPredicate(std::function<bool(Vector2)> predicate);

  // Settings; they survive the end of a runtime. ResetSettings restores the defaults.
  static double TapThreshold() { return tapThreshold_; }  // seconds; default 0.2
  static void SetTapThreshold(double seconds) { tapThreshold_ = seconds; }
  // Tap radius at the reference density, in pixels; default 100 at 200 dpi.
  static float SwipeThreshold() { return swipeThreshold_; }
  static void SetSwipeThreshold(float pixels) { swipeThreshold_ = pixels; }
  static float ReferenceDpi() { return referenceDpi_; }
  static void SetReferenceDpi(float dpi) { referenceDpi_ = dpi; }
  // The screen's density as the backend reports it; 0 (the default, and headless) is unknown.
  static float ScreenDpi() { return screenDpi_; }
  static void SetScreenDpi(float dpi) { screenDpi_ = dpi; }
  // With scaling on (the default) and a known density, the radius is the same physical length on
  // every screen: SwipeThreshold() * ScreenDpi() / ReferenceDpi(). Otherwise SwipeThreshold().
  static bool ScaleByDpi() { return scaleByDpi_; }
  static void SetScaleByDpi(bool scale) { scaleByDpi_ = scale; }
  static float TapRadiusPixels();
  static void ResetSettings();

 private:
  friend class Input;

  // Called by Input after the frame's reports are applied.
  static void Update();
  // Forgets fingers and recent taps; called when the runtime the input ran in ends.
  static void ResetState();

  static inline double tapThreshold_ = 0.2;
  static inline float swipeThreshold_ = 100;
  static inline float referenceDpi_ = 200;
  static inline float screenDpi_ = 0;
  static inline bool scaleByDpi_ = true;
};

}  // namespace engine
