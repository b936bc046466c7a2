#include "foundation/AtlasService.h"

namespace {
TAtlasService* g_atlas = nullptr;
}

TAtlasService* AtlasService() { return g_atlas; }
void InstallAtlasService(TAtlasService* service) { g_atlas = service; }
