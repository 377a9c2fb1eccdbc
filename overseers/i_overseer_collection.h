#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "overseers/overseer_info.h"

namespace Plumvale2::OverseerService {

// Every overseer of the game by id; the set is fixed once made.
class IOverseerCollection {
 public:
  using Map = std::map<std::string, std::shared_ptr<OverseerInfo>>;

  virtual ~IOverseerCollection() = default;

  // Null for an id the collection does not hold; never throws.
  virtual std::shared_ptr<OverseerInfo> operator[](const std::string& overseerId) const = 0;
  virtual std::size_t Count() const = 0;

  // Enumeration over (id, record) in id order; lists shown to the player sort by themselves.
  virtual Map::const_iterator begin() const = 0;
  virtual Map::const_iterator end() const = 0;
};

}  // namespace Plumvale2::OverseerService
