#include "foundation/DocumentPageActions.h"

namespace {
TDocumentPageActions* g_actions = nullptr;
}

TDocumentPageActions* DocumentPageActions() { return g_actions; }
void InstallDocumentPageActions(TDocumentPageActions* actions) { g_actions = actions; }
