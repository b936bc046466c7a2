#include "ephemerides/gui/CompleteEphemWindow.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "ephemerides/FullEphemeris.h"
#include "foundation/FileUtils.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ScriptBridge.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/HtmlUtils.h"
#include "foundation/PagePrintMailService.h"

#include <QApplication>

namespace {
constexpr int kFullEphemHelpContext = 355;
int g_fullEphemPageCounter = 0;
}  // namespace

TEphemeridesCompletes::TEphemeridesCompletes(const TAstroEvent& chart, const QString& title)
    : TDocumentWindow(chart, title, kFullEphemHelpContext) {}

std::unique_ptr<TEphemeridesCompletes> TEphemeridesCompletes::Create(const TAstroEvent& chart, const QString& title) {
  std::unique_ptr<TEphemeridesCompletes> w(new TEphemeridesCompletes(chart, title));
  w->Event->Chart.VariantType = 0;
  w->Description = QStringLiteral("%1; %2; %3")
                       .arg(w->Event->Chart.Names[D_nom], title + QStringLiteral(" - ") + ChartTitle(w->Event->Chart),
                            FormatTrueDateJulDay(w->Event->Chart.Date, 7, w->Event->Chart.Date.GetTrueJulDay()));
  if (!w->BuildPage(false)) return nullptr;
  w->Creating = false;
  return w;
}

bool TEphemeridesCompletes::BuildPage(bool forPrint) {
  TEphemeridesCompletes* self = this;
  const std::optional<QString> file = WritePage(
      QStringLiteral("BaseEphem.htm"), {}, QStringLiteral("EphemCompletes"), g_fullEphemPageCounter,
      [self, forPrint](QString& page) { page = BuildFullEphemerisPage(*self->Event, page, forPrint); });
  if (!file) return false;
  if (!forPrint) {
    ShowPage();
    return true;
  }
  QString page = LoadFileToStr(*file);
  page.replace(QStringLiteral("/*--*/"), QStringLiteral("/*"));
  page.replace(QStringLiteral("/*-e-*/"), QStringLiteral("*/"));
  const std::optional<QString> print = WritePageText(page, QStringLiteral("EphemCompletes"), g_fullEphemPageCounter);
  if (!print) return false;
  PrintFile = *print;
  if (TPagePrintMailService* service = PagePrintMailService())
    service->PrintPageFile(QApplication::activeWindow(), PrintFile, Description + QStringLiteral(" &b-&p-"),
                           PrintFooterLine(), QStringLiteral("yes"));
  return true;
}

bool TEphemeridesCompletes::HandleCommand(const QString& url) {
  const QString c = url.toLower();
  if (c.contains(QLatin1String("print"))) {
    BuildPage(true);
    return true;
  }
  if (c.contains(QLatin1String("call_help")) || c.contains(QLatin1String("saveas")) ||
      c.contains(QLatin1String("clipboard")) || c.contains(QLatin1String("close")))
    return HandleCommonCommand(url);
  return IsResourceFolderUrl(url);
}
