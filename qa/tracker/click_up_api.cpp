/*
 * Turns the tracker's operations into HTTP exchanges whose answers come back as tasks of typed
 * records. Each operation picks a path template and its values and goes through Send, which
 * refuses unusable settings before CustomNetworking builds the URL and sends. The settings are
 * held by the object from its construction, so a later change in the engine's settings needs a new
 * object. Attachments take one step more: a multipart body whose boundary must also be named in
 * the request's Content-Type.
 */
#include "qa/tracker/click_up_api.h"

#include <random>
#include <stdexcept>
#include <utility>

#include "engine/settings.h"

namespace QATools {

namespace {

constexpr const char* kApiPrefix = "/api/v2";
constexpr std::size_t kBoundaryLength = 32;
constexpr std::size_t kMaxFileNameLength = 100;

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
// count as below 0x20. Line breaks must not pass, since the token goes into a header line.
bool HasControlCharacter(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

// Letters, digits, dots and hyphens (or a bracketed IPv6 address), then at most ":" and a port.
bool IsHostAndPort(const std::string& host) {
  std::string name = host;
  std::string port;
  bool hasPort = false;
  // An IPv6 address has colons of its own, so the port is sought only after the bracket:
  // "[::1]:8443" gives the name "[::1]" and the port "8443".
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string::npos) return false;
    name = host.substr(0, close + 1);
    const std::string rest = host.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      hasPort = true;
      port = rest.substr(1);
    }
    if (name.find_first_not_of("[]0123456789abcdefABCDEF:.") != std::string::npos) return false;
  } else {
    // The first colon splits, so "a:1:2" leaves the port "1:2", which the digit test refuses; a
    // bare "::1" leaves an empty name and fails too.
    const std::size_t colon = host.find(':');
    if (colon != std::string::npos) {
      hasPort = true;
      name = host.substr(0, colon);
      port = host.substr(colon + 1);
    }
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") != std::string::npos)
      return false;
  }
  if (name.empty()) return false;
  return !hasPort || (!port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos);
}

// An absent setting reads as empty text, so Problem reports both as not set.
std::string Setting(const char* name) { return engine::Settings::Get(name).value_or(""); }

}  // namespace

TaskTrackerSettings TaskTrackerSettings::FromEngineSettings() {
  TaskTrackerSettings settings;
  settings.host = Setting(kHostSetting);
  settings.token = Setting(kTokenSetting);
  if (auto team = engine::Settings::Get(kTeamSetting); team && !team->empty()) settings.team = *team;
  settings.defaultBoard = Setting(kDefaultBoardSetting);
  return settings;
}

std::optional<std::string> TaskTrackerSettings::Problem() const {
  const auto named = [](const char* setting) { return std::string("The setting '") + setting + "'"; };
  // The first problem found is the one returned. Control characters are looked for before the
  // host's shape, so a host ending in a line break gets the more exact message.
  if (host.empty()) return named(kHostSetting) + " is not set";
  if (HasControlCharacter(host)) return named(kHostSetting) + " holds a control character";
  if (!IsHostAndPort(host))
    return named(kHostSetting) + " must be a host name with an optional port, without a scheme, path or user name";
  if (token.empty()) return named(kTokenSetting) + " is not set";
  if (HasControlCharacter(token)) return named(kTokenSetting) + " holds a control character";
  return std::nullopt;
}

ClickUpAPI::ClickUpAPI() : ClickUpAPI(std::make_shared<platform::HttpClient>(), TaskTrackerSettings::FromEngineSettings()) {}

// The member settings is declared before network and so is initialised first; this-> is needed
// because the parameter of the same name has been moved from by then.
ClickUpAPI::ClickUpAPI(std::shared_ptr<platform::HttpClient> http, TaskTrackerSettings settings)
    : settings(std::move(settings)),
      network(std::move(http), this->settings.host + kApiPrefix,
              ParamList{{"Authorization", this->settings.token}, {"Content-Type", "application/json"}}) {}

template <typename T>
engine::Task<T> ClickUpAPI::Send(platform::HttpMethod method, std::string path, std::optional<ParamList> pathParams,
                                 std::optional<ParamList> query, ParamList headers, std::optional<std::string> body,
                                 std::stop_token token) {
  // The failure is handed back inside the task, not thrown, so callers meet it in the same place
  // as a network error.
  if (auto problem = settings.Problem())
    return engine::Task<T>::FromException(std::make_exception_ptr(std::runtime_error(*problem)));
  return network.Request<T>(method, std::move(path), std::move(pathParams), std::move(query), std::move(headers),
                            std::move(body), std::move(token));
}

engine::Task<Teams> ClickUpAPI::GetAuthorizedTeams(std::stop_token token) {
  return Send<Teams>(platform::HttpMethod::Get, "/team", std::nullopt, std::nullopt, {}, std::nullopt, token);
}

engine::Task<Spaces> ClickUpAPI::GetSpaces(std::string teamId, std::stop_token token) {
  return Send<Spaces>(platform::HttpMethod::Get, "/team/{teamId}/space", ParamList{{"teamId", std::move(teamId)}},
                      defaultQueryParams, {}, std::nullopt, token);
}

engine::Task<Folders> ClickUpAPI::GetFolders(std::string spaceId, std::stop_token token) {
  return Send<Folders>(platform::HttpMethod::Get, "/space/{spaceId}/folder", ParamList{{"spaceId", std::move(spaceId)}},
                       defaultQueryParams, {}, std::nullopt, token);
}

engine::Task<Lists> ClickUpAPI::GetFolderlessLists(std::string spaceId, std::stop_token token) {
  return Send<Lists>(platform::HttpMethod::Get, "/space/{spaceId}/list", ParamList{{"spaceId", std::move(spaceId)}},
                     defaultQueryParams, {}, std::nullopt, token);
}

engine::Task<Lists> ClickUpAPI::GetLists(std::string folderId, std::stop_token token) {
  return Send<Lists>(platform::HttpMethod::Get, "/folder/{folderId}/list", ParamList{{"folderId", std::move(folderId)}},
                     defaultQueryParams, {}, std::nullopt, token);
}

engine::Task<ClickUpTask> ClickUpAPI::CreateTask(std::string listId, TaskParams params, std::stop_token token) {
  return Send<ClickUpTask>(platform::HttpMethod::Post, "/list/{listId}/task", ParamList{{"listId", std::move(listId)}},
                           defaultQueryParams, {}, params.ToJson(), token);
}

engine::Task<AttachmentPostInfo> ClickUpAPI::AttachFileToTask(std::string taskId, std::string fileName,
                                                              std::string bytes, std::stop_token token) {
  auto [boundary, body] = AttachmentBody(fileName, bytes);
  // This Content-Type replaces the JSON one, as CreateRequest leaves out a base header that the
  // call gives again. Its boundary must be the one the body was built with.
  return Send<AttachmentPostInfo>(platform::HttpMethod::Post, "/task/{taskId}/attachment",
                                  ParamList{{"taskId", std::move(taskId)}}, std::nullopt,
                                  ParamList{{"Content-Type", "multipart/form-data; boundary=" + boundary}},
                                  std::move(body), token);
}

// Returns a reference into teams, so the list must outlive it. Of two teams with the same name the
// first wins.
const Team& ClickUpAPI::FindTeam(const Teams& teams, const std::string& name) {
  for (const auto& team : teams.teams)
    if (team.name == name) return team;
  throw std::runtime_error("no team named '" + name + "'");
}

std::string ClickUpAPI::CleanFileName(const std::string& fileName) {
  std::string clean;
  // Works on bytes: a two-byte UTF-8 letter becomes two underscores. The cut keeps the front, so a
  // very long name loses its extension.
  for (const char c : fileName) {
    if (clean.size() == kMaxFileNameLength) break;
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-';
    clean += kept ? c : '_';
  }
  return clean.empty() ? "attachment" : clean;
}

std::string ClickUpAPI::RandomBoundary() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  // sizeof counts the closing zero: 62 characters take 63 bytes, so the highest index drawn is 61.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
  std::string boundary;
  for (std::size_t i = 0; i < kBoundaryLength; ++i) boundary += kAlphabet[pick(random)];
  return boundary;
}

std::pair<std::string, std::string> ClickUpAPI::AttachmentBody(const std::string& fileName, const std::string& bytes,
                                                               const std::function<std::string()>& drawBoundary) {
  const std::string name = CleanFileName(fileName);
  std::string boundary;
  // A boundary that also occurs in the content would end the part early for the reader, so it is
  // drawn until neither the bytes nor the name holds it.
  do {
    boundary = drawBoundary ? drawBoundary() : RandomBoundary();
  } while (bytes.find(boundary) != std::string::npos || name.find(boundary) != std::string::npos);
  const bool png = name.size() >= 4 && name.ends_with(".png");
  std::string body;
  body += "--" + boundary + "\r\n";
  body += "Content-Disposition: form-data; name=\"filename\"\r\n";
  body += "Content-Type: multipart/form-data\r\n\r\n";
  // The cleaned name holds no quote or line break, so here and in the quoted filename below it
  // cannot end its line or its quotes.
  body += name + "\r\n";
  body += "--" + boundary + "\r\n";
  body += "Content-Disposition: form-data; name=\"attachment\"; filename=\"" + name + "\"\r\n";
  body += std::string("Content-Type: ") + (png ? "image/png" : "application/octet-stream") + "\r\n\r\n";
  body += bytes + "\r\n";
  body += "--" + boundary + "--\r\n";
  return {std::move(boundary), std::move(body)};
}

}  // namespace QATools
