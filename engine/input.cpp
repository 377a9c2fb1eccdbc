/*
 * Collects injected key and pointer reports in a queue and applies them in one go when the
 * runtime's Input phase calls BeginFrame. All state sits in a single State object: the queue, the
 * key sets, the pointer list, the sink and the runtime that carries the hook. Applying a report
 * first updates that state and then tells the sink, so the sink sees pointers as they are after
 * the report. Reports that have to wait go back to the front of the queue for the next frame.
 */
#include "engine/input.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/fingers.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"

namespace engine {
namespace {

struct Report {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
  Kind kind;
  int id;  // pointer id, or the key's value
  Vector2 position;

  bool IsKey() const { return kind == Kind::KeyDown || kind == Kind::KeyUp; }
  bool IsTransition() const { return kind != Kind::PointerMove; }
};

// `held` lasts across frames, while `down` and `up` are emptied at the start of each one.
// `installedOn` is compared with the current runtime and not owned.
struct State {
  std::deque<Report> queue;
  std::set<KeyCode> held;
  std::set<KeyCode> down;
  std::set<KeyCode> up;
  std::vector<PointerState> pointers;
  Input::PointerSink sink;
  Runtime* installedOn = nullptr;
};

// Never destroyed: a runtime torn down during static destruction may still reach it.
State& S() {
  static State* state = new State();
  return *state;
}

// Without a current runtime the report simply stays queued; a later Install adds the hook that
// applies it.
void Queue(Report report) {
  S().queue.push_back(report);
  Input::Install();
}

// The result points into the pointer vector, so it is good only until an entry is added or erased.
PointerState* FindPointer(int id) {
  auto& pointers = S().pointers;
  auto it = std::find_if(pointers.begin(), pointers.end(), [id](const PointerState& p) { return p.id == id; });
  return it == pointers.end() ? nullptr : &*it;
}

void Forward(PointerEvent::Kind kind, int id, Vector2 position) {
  if (!S().sink) return;
  const PointerEvent event{kind, id, position};
  detail::RunGuarded([&] { S().sink(event); });
}

void ApplyPointer(const Report& r) {
  PointerState* p = FindPointer(r.id);
  switch (r.kind) {
    case Report::Kind::PointerDown:
      // A second press keeps the original press position and adds no entry, so an id appears in
      // the list only once.
      if (p != nullptr && p->pressed) {
        Log::Warning("Input: pointer " + std::to_string(r.id) + " pressed twice; taken as a move");
        p->position = r.position;
        Forward(PointerEvent::Kind::Move, r.id, r.position);
        return;
      }
      S().pointers.push_back({r.id, true, true, false, r.position, r.position});
      Forward(PointerEvent::Kind::Down, r.id, r.position);
      return;
    case Report::Kind::PointerMove:
      // A hovering pointer has no entry to update, but its move is still forwarded.
      if (p != nullptr && p->pressed) p->position = r.position;
      Forward(PointerEvent::Kind::Move, r.id, r.position);
      return;
    case Report::Kind::PointerUp:
      if (p == nullptr || !p->pressed) return;
      p->pressed = false;
      // The entry stays in the list for the rest of this frame so the release can be seen; the
      // next BeginFrame erases it.
      p->releasedThisFrame = true;
      p->position = r.position;
      Forward(PointerEvent::Kind::Up, r.id, r.position);
      return;
    default:
      return;
  }
}

void ApplyKey(const Report& r) {
  State& s = S();
  const auto key = static_cast<KeyCode>(r.id);
  if (r.kind == Report::Kind::KeyDown) {
    if (s.held.insert(key).second) s.down.insert(key);  // a held key's repeats are not presses
  } else if (s.held.erase(key) > 0) {
    s.up.insert(key);
  }
}

}  // namespace

void Input::InjectPointerDown(int id, Vector2 p) { Queue({Report::Kind::PointerDown, id, p}); }
void Input::InjectPointerMove(int id, Vector2 p) { Queue({Report::Kind::PointerMove, id, p}); }
void Input::InjectPointerUp(int id, Vector2 p) { Queue({Report::Kind::PointerUp, id, p}); }
void Input::InjectKeyDown(KeyCode key) { Queue({Report::Kind::KeyDown, static_cast<int>(key), {}}); }
void Input::InjectKeyUp(KeyCode key) { Queue({Report::Kind::KeyUp, static_cast<int>(key), {}}); }

bool Input::GetKey(KeyCode key) { return S().held.contains(key); }
bool Input::GetKeyDown(KeyCode key) { return S().down.contains(key); }
bool Input::GetKeyUp(KeyCode key) { return S().up.contains(key); }

const std::vector<PointerState>& Input::Pointers() { return S().pointers; }

void Input::SetPointerSink(PointerSink sink) { S().sink = std::move(sink); }

void Input::Install() {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr || S().installedOn == runtime) return;
  // Set before the hook is added, so further calls for the same runtime return above.
  S().installedOn = runtime;
  // Lives in the hook; the runtime frees its hooks when it ends, which forgets the frame state.
  struct Guard {
    Guard() = default;
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { ResetState(); }
  };
  // Shared, so copies of the hook refer to one guard and the reset runs once, when the last copy
  // is gone.
  auto guard = std::make_shared<Guard>();
  runtime->AddPhaseHook(Runtime::Phase::Input, [guard] { BeginFrame(); });
}

void Input::ResetState() {
  State& s = S();
  // Without this, a later runtime created at the same address would look as if it already had the
  // hook.
  s.installedOn = nullptr;
  s.queue.clear();
  s.held.clear();
  s.down.clear();
  s.up.clear();
  s.pointers.clear();
  Fingers::ResetState();
}

void Input::BeginFrame() {
  State& s = S();
  s.down.clear();
  s.up.clear();
  // Drops the pointers released last frame. This must come before the new reports, so that a fresh
  // press of the same id starts a new entry.
  std::erase_if(s.pointers, [](const PointerState& p) { return !p.pressed; });
  for (auto& p : s.pointers) p.pressedThisFrame = false;

  // Reports injected by the sink while this frame's are applied belong to the next frame.
  std::deque<Report> reports = std::exchange(s.queue, {});
  std::set<std::pair<bool, int>> changed;  // (is key, id) that went up or down this frame
  std::set<std::pair<bool, int>> held;     // (is key, id) whose later reports wait
  std::deque<Report> deferred;
  for (const Report& r : reports) {
    // The flag keeps a key and a pointer with the same number apart.
    const std::pair<bool, int> source{r.IsKey(), r.id};
    // Down, up, down of one pointer in a single poll takes three frames: the first applies the
    // down and defers the rest, the second applies the up, the third the last down. Once a source
    // is held, its moves wait too, which keeps its reports in order.
    if (held.contains(source) || (r.IsTransition() && changed.contains(source))) {
      held.insert(source);
      deferred.push_back(r);
      continue;
    }
    if (r.IsTransition()) changed.insert(source);
    if (r.IsKey())
      ApplyKey(r);
    else
      ApplyPointer(r);
  }
  // Deferred reports go first: they were injected before anything the sink added.
  s.queue.insert(s.queue.begin(), deferred.begin(), deferred.end());

  Fingers::Update();
}

}  // namespace engine
