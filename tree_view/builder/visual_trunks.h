#pragma once

#include <map>

#include "engine/handle.h"

namespace Plumvale2::Tree {

class Trunk;
class VisualTrunk;

// The pieces built for one tier's trunks, by the model's trunk.
struct VisualTrunks {
  std::map<const Trunk*, engine::Handle<VisualTrunk>> visualTrunks;
};

}  // namespace Plumvale2::Tree
