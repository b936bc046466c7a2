#include "texts/InfoPageKinds.h"

#include <map>

namespace {
std::map<int, TInfoPageBuilder>& Builders() {
  static std::map<int, TInfoPageBuilder> builders;
  return builders;
}
}  // namespace

void RegisterInfoPageBuilder(std::initializer_list<int> kinds, const TInfoPageBuilder& builder) {
  for (int kind : kinds) Builders()[kind] = builder;
}

void UnregisterInfoPageBuilder(int kind) { Builders().erase(kind); }

bool HasInfoPageBuilder(int kind) { return Builders().count(kind) != 0; }

bool BuildInfoPageOfKind(TConstructInfos& builder, int kind, int offset) {
  const auto found = Builders().find(kind);
  if (found == Builders().end()) return false;
  // A copy: a builder may register or unregister kinds while it runs.
  const TInfoPageBuilder build = found->second;
  return build(builder, kind, offset);
}

std::vector<int> RegisteredInfoKinds() {
  std::vector<int> kinds;
  for (const auto& entry : Builders()) kinds.push_back(entry.first);
  return kinds;
}
