#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/application.h"

namespace KorvixGames::Firebase {

// A data folder of the test's own for remote defaults and schemas; the shipped one comes back
// when it goes.
class RemoteDataFolder {
 public:
  explicit RemoteDataFolder(const std::filesystem::path& root) : root_(root / "assets"), old_(engine::Application::DataPath()) {
    std::filesystem::create_directories(root_ / "RemoteConfig");
    std::filesystem::create_directories(root_ / "RemoteConfigSchema");
    engine::Application::SetDataPath(root_);
  }
  ~RemoteDataFolder() { engine::Application::SetDataPath(old_); }

  void Default(const std::string& asset, const std::string& json) { Write("RemoteConfig/" + asset, json); }
  void Schema(const std::string& key, const std::string& json) { Write("RemoteConfigSchema/" + key, json); }

 private:
  void Write(const std::string& path, const std::string& json) { std::ofstream(root_ / (path + ".json")) << json; }

  std::filesystem::path root_;
  std::filesystem::path old_;
};

}  // namespace KorvixGames::Firebase
