/*
 * Replays recorded pointer and key input from a JSON file. Load reads the file and passes the text
 * to Parse, which checks every event strictly, throws on the first bad one with its source and
 * index, and sorts the rest by frame. Apply is then called with rising frame numbers and injects
 * the events that have come due, keeping its place between calls. Pointer positions stay fractions
 * of the screen until they are injected, so one script fits any screen size.
 */
#include "app/input_script.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/json_text.h"
#include "engine/key_code.h"
#include "engine/screen.h"

namespace app {

namespace {

using Json = nlohmann::json;

// The type names a script may use; the error text in Parse lists the same five and has to be kept
// in step.
const std::map<std::string, InputScript::Event::Kind> kKinds = {
    {"pointer_down", InputScript::Event::Kind::PointerDown}, {"pointer_move", InputScript::Event::Kind::PointerMove},
    {"pointer_up", InputScript::Event::Kind::PointerUp},     {"key_down", InputScript::Event::Kind::KeyDown},
    {"key_up", InputScript::Event::Kind::KeyUp}};

// The engine's own key names, so a script can press every key the game reads; "None" is no key.
std::optional<engine::KeyCode> KeyNamed(const Json& value) {
  // Tested first because get would throw a JSON error of its own for a value that is not a string,
  // without the event's index.
  if (!value.is_string()) return std::nullopt;
  const auto key = engine::KeyCodeFromName(value.get<std::string>());
  if (!key || *key == engine::KeyCode::None) return std::nullopt;
  return key;
}

bool IsPointer(InputScript::Event::Kind kind) {
  return kind == InputScript::Event::Kind::PointerDown || kind == InputScript::Event::Kind::PointerMove ||
         kind == InputScript::Event::Kind::PointerUp;
}

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file) {
  // Binary mode hands the bytes to the parser unchanged on every platform.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(text, file.string());
}

InputScript InputScript::Parse(const std::string& text, const std::string& source) {
  Json json;
  try {
    json = engine::JsonText::Parse<Json>(text);
  } catch (const std::exception& e) {
    throw std::runtime_error(source + ": not JSON: " + e.what());
  }
  if (!json.is_object() || !json.contains("events") || !json["events"].is_array())
    throw std::runtime_error(source + ": needs an object with the array \"events\"");
  InputScript script;
  // Counts events from 0 in the order they are written, before sorting, so an error points to the
  // right place in the file.
  std::size_t index = 0;
  for (const auto& item : json["events"]) {
    // Never returns: the conversions after each check rely on the throw to keep bad values away
    // from them.
    const auto fail = [&](const std::string& what) {
      throw std::runtime_error(source + ": event " + std::to_string(index) + ": " + what);
    };
    if (!item.is_object()) fail("is not an object");
    for (const auto& [member, value] : item.items()) {
      static const std::set<std::string> kMembers = {"frame", "type", "pointer", "x", "y", "key"};
      // Refusing unknown members turns a misspelling such as "pointr" into an error, where
      // ignoring it would quietly use the default pointer.
      if (!kMembers.count(member)) fail("unknown member \"" + member + "\"");
    }
    Event event;
    // The tests run left to right, so the value is converted only once it is known to be an
    // integer; 3 passes, while 3.0 and "3" are refused.
    if (!item.contains("frame") || !item["frame"].is_number_integer() || item["frame"].get<long long>() < 0)
      fail("\"frame\" must be a whole number from 0");
    event.frame = static_cast<long>(item["frame"].get<long long>());
    if (!item.contains("type") || !item["type"].is_string() || !kKinds.count(item["type"].get<std::string>()))
      fail("\"type\" must be one of pointer_down, pointer_move, pointer_up, key_down, key_up");
    event.kind = kKinds.at(item["type"].get<std::string>());
    if (IsPointer(event.kind)) {
      if (item.contains("key")) fail("a pointer event has no \"key\"");
      // Optional: without it the event keeps the pointer number a new Event starts with.
      if (item.contains("pointer")) {
        if (!item["pointer"].is_number_integer() || item["pointer"].get<long long>() < 0 ||
            item["pointer"].get<long long>() > 15)
          fail("\"pointer\" must be a whole number from 0 to 15");
        event.pointer = static_cast<int>(item["pointer"].get<long long>());
      }
      for (const char* axis : {"x", "y"}) {
        if (!item.contains(axis) || !item[axis].is_number() || item[axis].get<double>() < 0 || item[axis].get<double>() > 1)
          fail(std::string("\"") + axis + "\" must be a number from 0 to 1 (a fraction of the screen)");
      }
      event.position = {item["x"].get<float>(), item["y"].get<float>()};
    } else {
      if (item.contains("pointer") || item.contains("x") || item.contains("y")) fail("a key event has no position");
      // A missing "key" and an unknown name both end up empty here and share one message.
      const auto key = item.contains("key") ? KeyNamed(item["key"]) : std::nullopt;
      if (!key)
        fail("\"key\" must name a key: Escape, Return, Space, Backspace, Tab, LeftArrow, RightArrow, UpArrow, "
             "DownArrow, A to Z, Alpha0 to Alpha9 (digits), F1 to F12");
      event.key = *key;
    }
    script.events.push_back(event);
    ++index;
  }
  // Stable, so events of the same frame keep their written order: a press and release both on
  // frame 10 must not be swapped.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return script;
}

void InputScript::Apply(long frame) {
  // Events up to and including this frame are due, so skipped frames are caught up: with events on
  // 3 and 5, a call for 4 injects the first and a call for 6 the second. The position only moves
  // forward, so no event is injected twice.
  while (next < events.size() && events[next].frame <= frame) {
    const Event& e = events[next++];
    // The screen size is read at injection, so a resize during the run is followed: 0.5, 0.25 on
    // an 800 by 600 screen lands at 400, 150.
    const engine::Vector2 at{e.position.x * static_cast<float>(engine::Screen::Width()),
                             e.position.y * static_cast<float>(engine::Screen::Height())};
    switch (e.kind) {
      case Event::Kind::PointerDown: engine::Input::InjectPointerDown(e.pointer, at); break;
      case Event::Kind::PointerMove: engine::Input::InjectPointerMove(e.pointer, at); break;
      case Event::Kind::PointerUp: engine::Input::InjectPointerUp(e.pointer, at); break;
      case Event::Kind::KeyDown: engine::Input::InjectKeyDown(e.key); break;
      case Event::Kind::KeyUp: engine::Input::InjectKeyUp(e.key); break;
    }
  }
}

}  // namespace app
