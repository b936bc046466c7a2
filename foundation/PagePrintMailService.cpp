/*
 * Holds the installed print and mail service as a plain pointer, null until installation.
 */
#include "foundation/PagePrintMailService.h"

namespace {
TPagePrintMailService* g_pagePrintMail = nullptr;
}

TPagePrintMailService* PagePrintMailService() { return g_pagePrintMail; }
void InstallPagePrintMailService(TPagePrintMailService* service) { g_pagePrintMail = service; }
