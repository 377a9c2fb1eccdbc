#pragma once

namespace KorvixGames::Database {

// What a database provider does with the versions recorded in its file when it opens it.
enum class DataMigrationOptions {
  Ignore = 0,               // nothing
  OnlyRegisterVersion = 1,  // record the current versions when the application was updated
  Update = 2,               // run the data fixes newer than the recorded versions, then record
};

}  // namespace KorvixGames::Database
