/*
 * Describes the tracker's answers as plain structs that JsonRecordReader fills, plus the body sent
 * to create a task. Parsing starts at an outer record and descends through ReadMembers, each
 * nested record being parsed by the same rules. Folders and boards arrive in records of their own
 * and are placed into a Space afterwards; then Spaces::PrepareData builds the path index the
 * lookups need. The structs own their data by value and refer to parents by index, so copying a
 * Spaces keeps those links valid.
 */
#pragma once

// The task tracker's JSON records, as its answers carry them. Each reads its listed members
// through JsonRecordReader; the members marked "not from JSON" are filled by the bug-report form.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "qa/tracker/json_record_reader.h"

namespace QATools {

// Supplies the kRecordName that Parse requires, made from the struct's own name. Errors inside a
// nested record start from that record's name, not the outer path: a bad username within a team
// reads "TeamUser.username: ...".
#define PLUM_RECORD(Name) static constexpr const char* kRecordName = #Name

struct TeamUser {
  PLUM_RECORD(TeamUser);
  std::string id, username, email, color, profilePicture, initials;
  int role = 0;
  // The comma operator runs the reads from left to right, and each one is independent. The first
  // wrong type throws, so a caller of Parse never receives a half-filled record.
  void ReadMembers(const JsonRecordReader& r) {
    r.Read("id", id), r.Read("username", username), r.Read("email", email), r.Read("color", color);
    r.Read("profilePicture", profilePicture), r.Read("initials", initials), r.Read("role", role);
  }
};

struct TeamMember {
  PLUM_RECORD(TeamMember);
  TeamUser user;
  void ReadMembers(const JsonRecordReader& r) { r.Read("user", user); }
};

struct TeamRole {
  PLUM_RECORD(TeamRole);
  // An int member accepts 3, 3.0 or the text "3", but a value outside the int range fails the
  // parse.
  int id = 0;
  std::string name;
  bool custom = false;
  int inherited_role = 0;
  void ReadMembers(const JsonRecordReader& r) {
    r.Read("id", id), r.Read("name", name), r.Read("custom", custom), r.Read("inherited_role", inherited_role);
  }
};

struct Team {
  PLUM_RECORD(Team);
  std::string id, name, color;
  // Raw JSON accepts a value of any shape. It starts as null, so a missing avatar and a null one
  // look the same.
  nlohmann::json avatar;
  // A null array entry becomes a default TeamMember instead of being dropped, so positions match
  // the answer. An entry of the wrong type is reported with its index, such as "Team.members[2]".
  std::vector<TeamMember> members;
  std::vector<TeamRole> roles;
  void ReadMembers(const JsonRecordReader& r) {
    r.Read("id", id), r.Read("name", name), r.Read("color", color), r.Read("avatar", avatar);
    r.Read("members", members), r.Read("roles", roles);
  }
};

// Parse takes only an object at the top, so an answer that wraps its array in one member needs a
// record like this one.
struct Teams {
  PLUM_RECORD(Teams);
  std::vector<Team> teams;
  void ReadMembers(const JsonRecordReader& r) { r.Read("teams", teams); }
};

// Shared by spaces, folders, boards and created tasks. The status text is what StatusNamesOf hands
// out; the names keep the array's order, and orderindex is not used to sort them.
struct StatusDefinition {
  PLUM_RECORD(StatusDefinition);
  std::string status, type;
  int orderindex = 0;
  std::string color;
  void ReadMembers(const JsonRecordReader& r) {
    r.Read("status", status), r.Read("type", type), r.Read("orderindex", orderindex), r.Read("color", color);
  }
};

struct DueDateFeature {
  PLUM_RECORD(DueDateFeature);
  bool enabled = false, start_date = false, remap_due_dates = false, remap_closed_due_date = false;
  void ReadMembers(const JsonRecordReader& r) {
    r.Read("enabled", enabled), r.Read("start_date", start_date), r.Read("remap_due_dates", remap_due_dates);
    r.Read("remap_closed_due_date", remap_closed_due_date);
  }
};

// One type serves the eight space features of which only the enabled flag is read; any further
// settings in the answer are ignored.
struct FlagFeature {
  PLUM_RECORD(FlagFeature);
  bool enabled = false;
  void ReadMembers(const JsonRecordReader& r) { r.Read("enabled", enabled); }
};

// PrioritiesOf returns the priority text of each entry, in the order of the array.
struct PriorityDefinition {
  PLUM_RECORD(PriorityDefinition);
  std::string priority, color, id;
  int orderindex = 0;
  void ReadMembers(const JsonRecordReader& r) {
    r.Read("priority", priority), r.Read("color", color), r.Read("id", id), r.Read("orderindex", orderindex);
  }
};

struct PriorityFeature {
  PLUM_RECORD(PriorityFeature);
  bool enabled = false;
  std::vector<PriorityDefinition> priorities;
  void ReadMembers(const JsonRecordReader& r) { r.Read("enabled", enabled), r.Read("priorities", priorities); }
};

struct SpaceFeatures {
  PLUM_RECORD(SpaceFeatures);
  DueDateFeature due_dates;
  FlagFeature time_tracking, tags, time_estimates, checklists, custom_fields, remap_dependencies, dependency_warning,
      portfolios;
  PriorityFeature priorities;
  void ReadMembers(const JsonRecordReader& r) {
    r.Read("due_dates", due_dates), r.Read("time_tracking", time_tracking), r.Read("tags", tags);
    r.Read("time_estimates", time_estimates), r.Read("checklists", checklists), r.Read("custom_fields", custom_fields);
    r.Read("remap_dependencies", remap_dependencies), r.Read("dependency_warning", dependency_warning);
    r.Read("portfolios", portfolios), r.Read("priorities", priorities);
  }
};

// The tracker's own reference to a space, as sent inside a board or folder. Lookups in Spaces do
// not use it; they go by the ParentSpace index.
struct ParentSpaceInfo {
  PLUM_RECORD(ParentSpaceInfo);
  std::string id, name;
  bool access = false;
  void ReadMembers(const JsonRecordReader& r) { r.Read("id", id), r.Read("name", name), r.Read("access", access); }
};

struct ParentFolderInfo {
  PLUM_RECORD(ParentFolderInfo);
  std::string id, name;
  bool access = false, hidden = false;
  void ReadMembers(const JsonRecordReader& r) {
    r.Read("id", id), r.Read("name", name), r.Read("access", access), r.Read("hidden", hidden);
  }
};

struct Space;
struct Folder;

// One list of tasks.
struct Board {
  PLUM_RECORD(Board);
  std::string id, name;
  int orderindex = 0, task_count = 0;
  ParentFolderInfo folder;
  ParentSpaceInfo space;
  // When empty, StatusNamesOf falls back to the folder or the space, so an empty list here means
  // inherited statuses.
  std::vector<StatusDefinition> statuses;
  bool archived = false;
  std::string permission_level;
  // Not from JSON: where the form found the board (indexes into its own lists; none when absent).
  std::optional<std::size_t> ParentSpace, ParentFolder;
  // ParentSpace and ParentFolder are left out on purpose: they stay empty after parsing until
  // PrepareData sets them.
  void ReadMembers(const JsonRecordReader& r) {
    r.Read("id", id), r.Read("name", name), r.Read("orderindex", orderindex), r.Read("task_count", task_count);
    r.Read("folder", folder), r.Read("space", space), r.Read("statuses", statuses), r.Read("archived", archived);
    r.Read("permission_level", permission_level);
  }
};

struct Folder {
  PLUM_RECORD(Folder);
  std::string id, name;
  int orderindex = 0;
  // StatusNamesOf uses the folder's statuses only while override_statuses is true; otherwise they
  // are skipped even when present.
  bool override_statuses = false, hidden = false;
  ParentSpaceInfo space;
  int task_count = 0;
  // These boards are parsed together with the folder. PrepareData indexes them under three-part
  // paths.
  std::vector<Board> lists;
  std::vector<StatusDefinition> statuses;
  // Not from JSON: the index of the space the form loaded it from.
  std::optional<std::size_t> ParentSpace;
  void ReadMembers(const JsonRecordReader& r) {
    r.Read("id", id), r.Read("name", name), r.Read("orderindex", orderindex);
    r.Read("override_statuses", override_statuses), r.Read("hidden", hidden), r.Read("space", space);
    r.Read("task_count", task_count), r.Read("lists", lists), r.Read("statuses", statuses);
  }
};

struct Space {
  PLUM_RECORD(Space);
  std::string id, name;
  std::vector<StatusDefinition> statuses;
  bool multiple_assignees = false;
  SpaceFeatures features;
  // Not from JSON: filled after loading.
  std::vector<Folder> Folders;
  // Boards that sit directly in the space, without a folder, and so get two-part paths. Parsing
  // leaves both this list and Folders empty, so they must be filled before PrepareData runs.
  std::vector<Board> RootLists;
  void ReadMembers(const JsonRecordReader& r) {
    r.Read("id", id), r.Read("name", name), r.Read("statuses", statuses);
    r.Read("multiple_assignees", multiple_assignees), r.Read("features", features);
  }
};

struct Spaces {
  PLUM_RECORD(Spaces);
  std::vector<Space> spaces;
  // Not from JSON: each board by its path ("Space/Folder/Board" or "Space/Board"); a path that
  // occurs twice leads to the board indexed last.
  std::map<std::string, Board> boardsByPath;
  // Reads the spaces alone; boardsByPath is empty after a parse, and path lookups find nothing
  // until PrepareData has run.
  void ReadMembers(const JsonRecordReader& r) { r.Read("spaces", spaces); }

  // Builds the board index from the spaces' Folders and RootLists, setting the parents.
  void PrepareData();
  // Gives null for an unknown path. The pointer leads into boardsByPath, so it dangles once
  // PrepareData runs again or this object is destroyed. It points at a copy: later edits to a
  // board in Folders or RootLists do not show through it.
  const Board* GetBoardByPathId(const std::string& path) const;
  // Every path, in ascending text order.
  std::vector<std::string> GetAllBoardPathIds() const;
  // The board's own statuses, else its folder's (only when the folder overrides them), else its
  // space's.
  std::vector<std::string> StatusNamesOf(const Board& board) const;
  // Its space's priorities; none when the space has none.
  std::vector<std::string> PrioritiesOf(const Board& board) const;
};

// Its vector has the same type as Space::Folders, so a parsed result can be assigned there
// directly.
struct Folders {
  PLUM_RECORD(Folders);
  std::vector<Folder> folders;
  void ReadMembers(const JsonRecordReader& r) { r.Read("folders", folders); }
};

// Holds the same element type as Space::RootLists and Folder::lists.
struct Lists {
  PLUM_RECORD(Lists);
  std::vector<Board> lists;
  void ReadMembers(const JsonRecordReader& r) { r.Read("lists", lists); }
};

struct StatusInfo {
  PLUM_RECORD(StatusInfo);
  std::string status, color;
  // Booleans are read strictly: only JSON true or false will do, and the text "true" fails the
  // parse, unlike numbers sent as text.
  bool hide_label = false;
  void ReadMembers(const JsonRecordReader& r) { r.Read("status", status), r.Read("color", color), r.Read("hide_label", hide_label); }
};

struct PriorityInfo {
  PLUM_RECORD(PriorityInfo);
  std::string priority, color;
  void ReadMembers(const JsonRecordReader& r) { r.Read("priority", priority), r.Read("color", color); }
};

struct TaskUser {
  PLUM_RECORD(TaskUser);
  std::string id, username, color, profilePicture;
  void ReadMembers(const JsonRecordReader& r) {
    r.Read("id", id), r.Read("username", username), r.Read("color", color), r.Read("profilePicture", profilePicture);
  }
};

// Keeps only the id of a task's list, folder or space; other members of that object are ignored.
struct SimpleParentInfo {
  PLUM_RECORD(SimpleParentInfo);
  std::string id;
  void ReadMembers(const JsonRecordReader& r) { r.Read("id", id); }
};

// A created task.
struct ClickUpTask {
  PLUM_RECORD(ClickUpTask);
  std::string id, name;
  StatusDefinition status;
  // Text members are not converted: these keep the exact string that was sent, and a JSON number
  // here fails the parse.
  std::string orderindex, date_created, date_updated;
  nlohmann::json date_closed;
  TaskUser creator;
  // Each must be an array, but its items may be any JSON, so a change in their shape does not
  // break reading a created task.
  std::vector<nlohmann::json> assignees, checklists, tags;
  nlohmann::json parent, priority, due_date, start_date, time_estimate, time_spent;
  SimpleParentInfo list, folder, space;
  std::string url;
  void ReadMembers(const JsonRecordReader& r) {
    r.Read("id", id), r.Read("name", name), r.Read("status", status), r.Read("orderindex", orderindex);
    r.Read("date_created", date_created), r.Read("date_updated", date_updated), r.Read("date_closed", date_closed);
    r.Read("creator", creator), r.Read("assignees", assignees), r.Read("checklists", checklists), r.Read("tags", tags);
    r.Read("parent", parent), r.Read("priority", priority), r.Read("due_date", due_date);
    r.Read("start_date", start_date), r.Read("time_estimate", time_estimate), r.Read("time_spent", time_spent);
    r.Read("list", list), r.Read("folder", folder), r.Read("space", space), r.Read("url", url);
  }
};

struct AttachmentPostInfo {
  PLUM_RECORD(AttachmentPostInfo);
  std::string id, version;
  // Held in 64 bits, so values above 2147483647 fit.
  std::int64_t date = 0;
  std::string title, extension, thumbnail_small, thumbnail_large, url;
  void ReadMembers(const JsonRecordReader& r) {
    r.Read("id", id), r.Read("version", version), r.Read("date", date), r.Read("title", title);
    r.Read("extension", extension), r.Read("thumbnail_small", thumbnail_small);
    r.Read("thumbnail_large", thumbnail_large), r.Read("url", url);
  }
};

#undef PLUM_RECORD

// The body of a new task: one compact JSON object, its six members in this order, a member
// without a value written as null.
struct TaskParams {
  // An unset member and an empty one differ: unset tags are written as null, while an empty vector
  // is written as [].
  std::optional<std::string> name, description, markdown_description;
  std::optional<std::vector<std::string>> tags;
  std::optional<std::string> status;
  std::optional<int> priority;

  // With only the name "Crash" set, the result is
  // {"name":"Crash","description":null,"markdown_description":null,"tags":null,"status":null,"priority":null}.
  std::string ToJson() const;
};

}  // namespace QATools
