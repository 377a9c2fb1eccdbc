/*
 * Keeps the list of enabled colliders and answers ray and point queries by testing each one in
 * turn. A query filters by layer, collects the hits with their depth, then sorts them nearest
 * first; at equal depth the hierarchy or the enable order decides. Collider2D has to register and
 * unregister itself for the list to be right.
 */
#include "engine/physics_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/collider_2d.h"
#include "engine/game_object.h"

namespace engine {
namespace {

struct Registry {
  std::vector<Collider2D*> enabled;
  std::uint64_t nextOrder = 1;
};

Registry& R() {
  // Never deleted, so the list is still there for colliders that unregister during static
  // destruction.
  static Registry* registry = new Registry();
  return *registry;
}

// The layer has to be 0 to 31, as shifting a 32-bit mask further is undefined.
bool InMask(const Collider2D& c, std::uint32_t mask) { return ((mask >> c.Layer()) & 1u) != 0; }

// Sibling indices from the root down, the root's among its scene's roots.
std::vector<std::size_t> HierarchyPath(const GameObject* go) {
  std::vector<std::size_t> path;
  for (; go != nullptr; go = go->Parent()) path.push_back(go->GetSiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

void Physics2D::Register(Collider2D* collider) {
  // Registering again leaves one entry with a fresh, higher order, so a re-enabled collider counts
  // as the latest.
  Unregister(collider);
  collider->enableOrder_ = R().nextOrder++;
  R().enabled.push_back(collider);
}

void Physics2D::Unregister(Collider2D* collider) { std::erase(R().enabled, collider); }

namespace {

struct Candidate {
  Collider2D* collider;
  float depth;
  Vector2 point;
};

// Whether a is drawn after b (and so is hit first) when both lie at the same depth.
bool DrawnAfter(const Collider2D* a, const Collider2D* b, std::uint64_t orderA, std::uint64_t orderB) {
  const GameObject* ga = a->gameObject();
  const GameObject* gb = b->gameObject();
  // Colliders on one object share the same path, and sibling indices from different scenes can't
  // be compared, so both cases fall back on the enable order.
  if (ga == gb || ga->GetScene() != gb->GetScene()) return orderA > orderB;
  // Vectors compare element by element and a prefix is smaller: child {2, 0} beats its parent {2},
  // and the later root {3} beats both.
  return HierarchyPath(ga) > HierarchyPath(gb);
}

// `order` reads the enable order, which only Physics2D may see.
void SortNearestFirst(std::vector<Candidate>& found, std::uint64_t (*order)(const Collider2D*)) {
  std::stable_sort(found.begin(), found.end(), [order](const Candidate& a, const Candidate& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    return DrawnAfter(a.collider, b.collider, order(a.collider), order(b.collider));
  });
}

}  // namespace

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, std::uint32_t layerMask) {
  std::vector<Candidate> found;
  for (Collider2D* c : R().enabled) {
    if (!InMask(*c, layerMask)) continue;
    if (ray.direction.z == 0) continue;  // parallel to every collider plane
    const float z = c->gameObject()->GetTransform().Position().z;
    // Solves for the ray parameter at the collider's z: from z = -10 with direction z = 1, a
    // collider at z = -1 gives t = 9. A negative t lies behind the origin.
    const float t = (z - ray.origin.z) / ray.direction.z;
    if (t < 0 || t > distance) continue;
    const Vector2 point = ray.GetPoint(t).XY();
    if (c->OverlapPoint(point)) found.push_back({c, t, point});
  }
  if (found.empty()) return {};
  SortNearestFirst(found, [](const Collider2D* c) { return c->enableOrder_; });
  return {found.front().collider, found.front().point, found.front().depth};
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, std::uint32_t layerMask) {
  std::vector<Candidate> found;
  // The collider's own z serves as depth, so the lowest z sorts first.
  for (Collider2D* c : R().enabled)
    if (InMask(*c, layerMask) && c->OverlapPoint(point))
      found.push_back({c, c->gameObject()->GetTransform().Position().z, point});
  SortNearestFirst(found, [](const Collider2D* c) { return c->enableOrder_; });
  std::vector<Collider2D*> result;
  result.reserve(found.size());
  for (const auto& f : found) result.push_back(f.collider);
  return result;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
  // Goes through the full sorted query, so the single answer always agrees with the first entry of
  // OverlapPointAll.
  const auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
