/*
 * Writes the JSON body of a new task and ties loaded spaces, folders and boards together.
 * PrepareData runs once the folders and root lists are filled; it stamps each board with its
 * position and files a copy under its path. Status and priority lookups follow those positions
 * back into the spaces, so they must still match the vectors.
 */
#include "qa/tracker/task_tracker_records.h"

namespace QATools {

std::string TaskParams::ToJson() const {
  // ordered_json keeps insertion order, so the put calls below fix the member order; plain json
  // would sort the names.
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  const auto put = [&](const char* member, const auto& value) {
    if (value) {
      body[member] = *value;
    } else {
      body[member] = nullptr;
    }
  };
  put("name", name);
  put("description", description);
  put("markdown_description", markdown_description);
  put("tags", tags);
  put("status", status);
  put("priority", priority);
  // A tester's text may hold broken UTF-8; it is sent with the replacement character.
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

std::vector<std::string> Names(const std::vector<StatusDefinition>& statuses) {
  std::vector<std::string> names;
  for (const auto& status : statuses) names.push_back(status.status);
  return names;
}

}  // namespace

void Spaces::PrepareData() {
  boardsByPath.clear();
  for (std::size_t s = 0; s < spaces.size(); ++s) {
    Space& space = spaces[s];
    for (std::size_t f = 0; f < space.Folders.size(); ++f) {
      Folder& folder = space.Folders[f];
      folder.ParentSpace = s;
      for (Board& board : folder.lists) {
        board.ParentSpace = s;
        board.ParentFolder = f;
        // The map stores a copy, so the parents have to be set before this line or the indexed
        // board would lack them.
        boardsByPath[space.name + "/" + folder.name + "/" + board.name] = board;
      }
    }
    for (Board& board : space.RootLists) {
      board.ParentSpace = s;
      // Clears any folder index left on the board, since StatusNamesOf would otherwise consult
      // that folder.
      board.ParentFolder.reset();
      boardsByPath[space.name + "/" + board.name] = board;
    }
  }
}

const Board* Spaces::GetBoardByPathId(const std::string& path) const {
  const auto found = boardsByPath.find(path);
  return found == boardsByPath.end() ? nullptr : &found->second;
}

std::vector<std::string> Spaces::GetAllBoardPathIds() const {
  std::vector<std::string> paths;
  for (const auto& [path, board] : boardsByPath) paths.push_back(path);
  return paths;
}

std::vector<std::string> Spaces::StatusNamesOf(const Board& board) const {
  if (!board.statuses.empty()) return Names(board.statuses);
  // A board that PrepareData has not placed, or whose index is past the end, gets an empty list.
  if (!board.ParentSpace || *board.ParentSpace >= spaces.size()) return {};
  const Space& space = spaces[*board.ParentSpace];
  if (board.ParentFolder && *board.ParentFolder < space.Folders.size()) {
    const Folder& folder = space.Folders[*board.ParentFolder];
    // An overriding folder with no statuses of its own still falls through to the space.
    if (folder.override_statuses && !folder.statuses.empty()) return Names(folder.statuses);
  }
  return Names(space.statuses);
}

std::vector<std::string> Spaces::PrioritiesOf(const Board& board) const {
  if (!board.ParentSpace || *board.ParentSpace >= spaces.size()) return {};
  std::vector<std::string> names;
  for (const auto& priority : spaces[*board.ParentSpace].features.priorities.priorities)
    names.push_back(priority.priority);
  return names;
}

}  // namespace QATools
