#include "foundation/AtlasService.h"

#include <thread>

namespace {
TAtlasService* g_atlas = nullptr;
// The atlas's data module keeps one cursor and its database handle for the thread that
// installed it; the scoring workers of the relocation searches, which compute on places
// given whole, get no atlas at all rather than a cursor moved under the window's feet.
std::thread::id g_atlasThread;
}  // namespace

TAtlasService* AtlasService() { return std::this_thread::get_id() == g_atlasThread ? g_atlas : nullptr; }
void InstallAtlasService(TAtlasService* service) {
  g_atlas = service;
  g_atlasThread = std::this_thread::get_id();
}
