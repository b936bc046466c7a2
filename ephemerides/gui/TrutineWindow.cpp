#include "ephemerides/gui/TrutineWindow.h"

#include "atlas/gui/SelectCityDlg.h"
#include "chart/AstroEvent.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/ShownAngles.h"
#include "foundation/StringUtils.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"
#include "platform/WindowMessages.h"
#include "texts/HtmlFragments.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include <cmath>

namespace {
constexpr int kTrutineHelpContext = 221;
int g_trutinePageCounter = 0;

QString PlaceName(const tcity& place) {
  return HtmlEscape(CapitalizeWords(place.CityName));
}
}  // namespace

TTrutine::TTrutine(const TAstroEvent& chart, const QString& title) : TDocumentWindow(chart, title, kTrutineHelpContext) {
  Place = Event->Chart.Date.Place;
}

std::unique_ptr<TTrutine> TTrutine::Create(const TAstroEvent& chart, const QString& title) {
  std::unique_ptr<TTrutine> w(new TTrutine(chart, title));
  if (!w->Compute()) return nullptr;
  return w;
}

bool TTrutine::Compute() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool topo = Vars.UseTopocentricsPositions, truePositions = Vars.TruePositions;
  Vars.UseTopocentricsPositions = false;
  Vars.TruePositions = false;
  Candidates = ComputeTrutine(*Event, Place);
  Vars.UseTopocentricsPositions = topo;
  Vars.TruePositions = truePositions;
  TEphem& birth = Event->Chart;
  WindowTitle = QStringLiteral("%1; %2; %3")
                    .arg(birth.Names[D_nom], GetResText(QStringLiteral("Trutine1")),
                         FormatTrueDateJulDay(birth.Date, 0, birth.Date.GetTrueJulDay()));
  QStringList lines;
  lines << HtmlH1(GetResText(QStringLiteral("Trutine1")))
        << QStringLiteral("<p><span style=\"font-weight: bold\">") + HtmlEscape(birth.Names[D_nom]) + QStringLiteral("</span><br />")
        << FormatTrueDateJulDay(birth.Date, 2, birth.Date.GetTrueJulDay()) + QStringLiteral("<br />")
        << PlaceName(birth.Date.Place) + QStringLiteral(", ") + HtmlEscape(GetPlaceStr(birth.Date, 3)) + QStringLiteral("</p>")
        << QStringLiteral("<p>%1 %2</p>").arg(GetResText(QStringLiteral("trutcity")), PlaceName(Place))
        << GetResText(QStringLiteral("Trutinfo1"));
  // Each computation starts afresh: a first candidate equal to one of an earlier list is shown.
  QString lastCorrected;
  const QString button = QStringLiteral("<div class=\"btnchart\" title=\"%1\">&nbsp;</div>")
                             .arg(HtmlEscape(GetResText(QStringLiteral("openthischart"))));
  for (size_t i = 0; i < Candidates.size(); ++i) {
    const TrutineCandidate& c = Candidates[i];
    if (!GestationInRange(c.Gestation, RangeSelection)) continue;
    const QString corrected = FormatTrueDateJulDay(birth.Date, 2, c.CorrectedBirth);
    if (corrected == lastCorrected) continue;
    lastCorrected = corrected;
    const double ascendant =
        AscendantAt(UtOfClockJulDay(birth.Date, c.CorrectedBirth), birth.Date.Place.Latitude,
                    birth.Date.Place.Longitude);
    const double shown = Vars.Opts[0] ? Event->ToChartZodiac(ascendant) : ascendant;
    const TAngleParts a = SplitAngle(c.Correction, TShownTo::Second);
    lines << QStringLiteral("<div class=\"tabletrutine\"><table width=\"99%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")
          << QStringLiteral("  <tr style=\"background-image:url(css/img/blanc-trans.png)\">")
          << QStringLiteral("    <td colspan=\"3\" valign=\"middle\">")
          << QStringLiteral("        ") +
                 FormatResText(QStringLiteral("formTrut1"), int(c.Gestation), c.Gestation / 30.4375) + QStringLiteral("</td>")
          << QStringLiteral("  </tr>")
          << QStringLiteral("  <tr style=\"background-image:url(css/img/blanc-trans-max.png)\">")
          << QStringLiteral("    <td width=\"5%\"><a href=\"OpenConcept_%1\">%2</a></td>").arg(i).arg(button)
          << QStringLiteral("    <td nowrap width=\"8cm\">%1 %2</td>")
                 .arg(GetResText(QStringLiteral("DateConcept")), FormatTrueDateJulDay(birth.Date, 2, c.Conception))
          << QStringLiteral("    <td valign=\"middle\" nowrap style=\"padding-left: 4mm\">%1 %2</td>")
                 .arg(GetResText(QStringLiteral("PositionAs")), LongitudeGlyphSpan(shown))
          << QStringLiteral("      </tr>")
          << QStringLiteral("      <tr style=\"background-image:url(css/img/blanc-trans-max.png)\" >")
          << QStringLiteral("    <td width=\"5%\"><a href=\"OpenCorrect_%1\">%2</a></td>").arg(i).arg(button)
          << QStringLiteral("    <td nowrap width=\"8cm\">%1 <span style=\"font-weight: bold\">%2</span></td>")
                 .arg(GetResText(QStringLiteral("DateCorr")), corrected)
          << QStringLiteral("    <td nowrap style=\"padding-left: 4mm\">") +
                 FormatResText(a.Negative ? QStringLiteral("trut_7") : QStringLiteral("trut_6"), a.Degrees, a.Minutes,
                               a.Seconds) +
                 QStringLiteral("</td>")
          << QStringLiteral("      </tr>") << QStringLiteral("    </table></div>");
  }
  PageText = lines.join(QStringLiteral("\r\n"));
  const bool first = RegisteredPage().isEmpty();
  const std::optional<QString> file =
      WritePage(QStringLiteral("base_trutine.html"), {{QStringLiteral("<!--trutine-->"), PageText}}, QString(),
                g_trutinePageCounter, {}, QStringLiteral("Trutine"));
  QGuiApplication::restoreOverrideCursor();
  if (!file) return false;
  ShowPage();
  if (!first) RunScriptInMain(QStringLiteral("selectCb(%1);").arg(RangeSelection));
  return true;
}

TEphem TTrutine::CandidateChart(int index, bool conception) const {
  TEphem chart = Event->Chart;
  if (index < 0 || index >= int(Candidates.size())) return chart;
  const TrutineCandidate& c = Candidates[size_t(index)];
  if (conception) {
    chart.Names[D_nom] = chart.Names[D_nom] + QLatin1Char(' ') + GetResText(QStringLiteral("prenat"));
    chart.Date.SetCity(Place);
  }
  const double local = conception ? c.Conception : c.CorrectedBirth;
  chart.Date.SetTrueJulDay(local);
  chart.Date.SetJjulien(UtOfClockJulDay(chart.Date, local));
  chart.Kind = 107;
  return chart;
}

bool TTrutine::HandleCommand(const QString& url) {
  const QString c = QUrl::fromPercentEncoding(url.toUtf8()).toLower();
  const QString name = QFileInfo(FileUrlToPath(url)).fileName().toLower();
  if (name.isEmpty() || name == QLatin1String("aides") || name == QLatin1String("ressources")) return true;
  if (name.contains(QLatin1String("closetrutine_")) || c.contains(QLatin1String("close"))) {
    PostClose();
    return true;
  }
  if (c.contains(QLatin1String("trutine_change_city"))) {
    tcity city = Place;
    if (ChooseCity(QApplication::activeWindow(), city)) {
      Place = city;
      Compute();
    }
    return true;
  }
  if (c.contains(QLatin1String("call_help"))) {
    HandleCommonCommand(QStringLiteral("help"));
    return true;
  }
  if (const int k = int(c.indexOf(QLatin1String("combotrutine"))); k >= 0) {
    // A selection that is no number changes nothing.
    bool ok = false;
    const int selection = c.mid(k + 13).trimmed().toInt(&ok);
    if (ok && selection >= 0) {
      RangeSelection = selection;
      Compute();
    }
    return true;
  }
  if (c.contains(QLatin1String("save"))) {
    HandleCommonCommand(QStringLiteral("saveas"));
    return true;
  }
  if (c.contains(QLatin1String("print"))) {
    if (TPagePrintMailService* service = PagePrintMailService())
      service->PrintPageFile(QApplication::activeWindow(), PageFile, HtmlToAccents(WindowTitle) + QStringLiteral(" &b-&p-"),
                             PrintFooterLine(), QStringLiteral("yes"));
    return true;
  }
  for (const char* key : {"openconcept_", "opencorrect_"}) {
    const int k = int(c.indexOf(QLatin1String(key)));
    if (k < 0) continue;
    bool ok = false;
    const int d = c.mid(k + 12).toInt(&ok);
    if (ok && d >= 0 && d < int(Candidates.size())) {
      const bool conception = QByteArray(key) == "openconcept_";
      PostToMain(WM_TRUTINERESULT, conception ? 0 : 1, QVariant::fromValue(CandidateChart(d, conception)));
    }
    return true;
  }
  return false;
}
