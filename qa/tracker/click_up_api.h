#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "engine/task.h"
#include "platform/http/http_client.h"
#include "qa/tracker/custom_networking.h"
#include "qa/tracker/task_tracker_records.h"

namespace QATools {

// Where the task tracker is and who files: read from the settings at run time, never stored.
struct TaskTrackerSettings {
  static constexpr const char* kHostSetting = "task_tracker_host";
  static constexpr const char* kTokenSetting = "task_tracker_token";
  static constexpr const char* kTeamSetting = "task_tracker_team";
  static constexpr const char* kDefaultBoardSetting = "task_tracker_default_board";
  static constexpr const char* kDefaultTeam = "Korvix Games";

  // "host" or "host:port", no scheme, path or user name.
  std::string host;
  std::string token;
  std::string team = kDefaultTeam;
  std::string defaultBoard;

  static TaskTrackerSettings FromEngineSettings();
  // Why nothing may be sent with these settings (names the setting, never shows a value); none
  // when they are usable.
  std::optional<std::string> Problem() const;
};

// The task tracker's operations (its REST interface, version 2). Each yields the answer's record
// on the main thread or fails; a stop request ends it with engine::OperationCanceled and cancels
// the transfer. With unusable settings every operation fails at once and nothing is sent.
class ClickUpAPI {
 public:
  // The settings of this machine and a client of its own.
  ClickUpAPI();
  ClickUpAPI(std::shared_ptr<platform::HttpClient> http, TaskTrackerSettings settings);

  const TaskTrackerSettings& Settings() const { return settings; }
  CustomNetworking& Network() { return network; }

  engine::Task<Teams> GetAuthorizedTeams(std::stop_token token = {});
  engine::Task<Spaces> GetSpaces(std::string teamId, std::stop_token token = {});
  engine::Task<Folders> GetFolders(std::string spaceId, std::stop_token token = {});
  engine::Task<Lists> GetFolderlessLists(std::string spaceId, std::stop_token token = {});
  engine::Task<Lists> GetLists(std::string folderId, std::stop_token token = {});
  engine::Task<ClickUpTask> CreateTask(std::string listId, TaskParams params, std::stop_token token = {});
  engine::Task<AttachmentPostInfo> AttachFileToTask(std::string taskId, std::string fileName, std::string bytes,
                                                    std::stop_token token = {});

  // The team of that name; throws "no team named '<name>'" when there is none.
  static const Team& FindTeam(const Teams& teams, const std::string& name);

  // The attachment's file name as sent: [A-Za-z0-9._-] kept, anything else "_", at most 100
  // characters, "attachment" when nothing is left.
  static std::string CleanFileName(const std::string& fileName);
  // A multipart/form-data body (RFC 7578) of the two parts the tracker wants, with a boundary of
  // 32 random letters and digits that neither part contains. Returns {boundary, body}.
  // `drawBoundary` is for tests; by default 32 random letters and digits.
  static std::pair<std::string, std::string> AttachmentBody(const std::string& fileName, const std::string& bytes,
                                                            const std::function<std::string()>& drawBoundary = {});
  static std::string RandomBoundary();

 private:
  template <typename T>
  engine::Task<T> Send(platform::HttpMethod method, std::string path, std::optional<ParamList> pathParams,
                       std::optional<ParamList> query, ParamList headers, std::optional<std::string> body,
                       std::stop_token token);

  TaskTrackerSettings settings;
  CustomNetworking network;
  const ParamList defaultQueryParams{{"archived", "false"}};
};

}  // namespace QATools
