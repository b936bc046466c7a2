// The Indian print pages of a chart: the planetary periods, and the divisional charts
// six to a sheet.
#include "printing/gui/PrintOutput.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/IndianPeriods.h"
#include "chart/TimeLords.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "printing/ChartImages.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace {

QString ReadPrintTemplate(const QString& name) {
  const QString path = LangResPath(name);
  if (!QFileInfo(path).isFile()) throw std::runtime_error(("template missing: " + name).toStdString());
  return LoadFileToStr(path);
}

// What follows the first body tag, without the page-break marks and the page's end:
// the start of every further sheet.
QString BodyFragment(const QString& page) {
  static const QRegularExpression body(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = body.match(page);
  QString f = m.hasMatch() ? page.mid(m.capturedEnd()) : page;
  for (const char* gone : {"<! pagebreak>", "<!--pagebreak-->", "</body>", "</html>"})
    f.remove(QLatin1String(gone), Qt::CaseInsensitive);
  return f;
}

// A new sheet at the page-break mark, which moves to the end of the new sheet.
void StartNewSheet(QString& page, const QString& mark, const QString& fragment) {
  page.replace(mark, PageBreakParagraph() + QStringLiteral("</p>") + fragment + mark);
}

// The list index of the divisional charts page and its chart code.
int DivisionCode(int index) { return index < 20 ? index : 100 + index - 20; }

QString SaveTempPage(const QString& prefix, const QString& page) {
  const QString path = LangResPath(prefix + QString::number(PrintTempCounter++) + QStringLiteral(".htm"));
  if (!SaveStrToFile(path, page)) throw std::runtime_error(("cannot write " + path).toStdString());
  return path;
}

}  // namespace

QString TPrintOutput::BuildAllDivisionalChartsPage(int first, int last, const QString& title, QStringList* written) {
  const QString base = ReadPrintTemplate(QStringLiteral("BaseChartAllDc.htm"));
  const QString fragment = BodyFragment(base);
  QString page = base;
  const QString mark = QStringLiteral("<! pagebreak>");
  if (!page.contains(mark)) page.replace(QStringLiteral("</body>"), mark + QStringLiteral("</body>"), Qt::CaseInsensitive);
  TKeptValue<int32_t> division(chart_.Chart.VariantType);
  TKeptValue<int16_t> glyphScale(Vars.PlaneScale);
  // This page carries no header: it is prepared and not inserted.
  HeaderOnly = true;
  BuildPrintHeader(page, chart_.Chart, 1, QString());
  const bool harmonics = title == QLatin1String("Harmoniques");
  const int offset = harmonics ? 100 - first : title == QLatin1String("Projections") ? 119 - first : 0;
  int count = 0;
  for (int i = first; i <= last; ++i) {
    ++count;
    const bool birthChart = count == 1 && !harmonics;
    const int d = birthChart ? 0 : i;
    chart_.Chart.VariantType = DivisionCode(d);
    const QString image =
        LangResPath(QStringLiteral("__TempFile___print%1_DC_%2.jpg").arg(PrintTempCounter).arg(i));
    if (written) *written << image;
    SaveChartImage(mainForm_, chart_, ChartRotationAngle(chart_, 0, false), 110, image, false);
    const int slot = count % 6 == 0 ? 6 : count % 6;
    const QString name = DivChartName2(birthChart && offset != 0 ? DivisionCode(d) : DivisionCode(d) + offset);
    page.replace(QStringLiteral("-i%1-").arg(slot),
                 QStringLiteral("<img src=\"%1\" style=\"height: 8.1cm;\"/><br />%2")
                     .arg(PathToFileUrl(image), HtmlEscape(name)));
    if (count % 6 == 0 && i < last) StartNewSheet(page, mark, fragment);
  }
  // The empty places of the last, partial sheet.
  for (int n = 1; n <= 6; ++n) page.replace(QStringLiteral(">-i%1-<").arg(n), QStringLiteral(">&nbsp;<"));
  page.remove(mark);
  return SaveTempPage(QStringLiteral("__TempFile___print_"), page);
}

QString TPrintOutput::BuildPeriodsPage() {
  QString page = ReadPrintTemplate(QStringLiteral("BasePeriodes.htm"));
  const QString blockTemplate = ReadPrintTemplate(QStringLiteral("baseperiode-include.txt"));
  page.replace(QStringLiteral(".w32{font-size: 3mm;"), QStringLiteral(".w32{font-size: 2.9mm; font-family: arial;"),
               Qt::CaseInsensitive);
  page.replace(QStringLiteral(".w168{font-size: 3mm;"), QStringLiteral(".w168{font-size: 2.9mm; font-family: arial;"),
               Qt::CaseInsensitive);
  const QString fragment = BodyFragment(page);
  const QString mark = QStringLiteral("<!--pagebreak-->");
  if (!page.contains(mark)) page.replace(QStringLiteral("</body>"), mark + QStringLiteral("</body>"), Qt::CaseInsensitive);

  TcyclesHindous cycles(chart_);
  cycles.CreateDasaExpert();
  TGenericNakshatraDasaExpert* expert = cycles.Expert();
  if (!expert || expert->Periods().empty()) throw std::runtime_error("no planetary periods");
  const std::vector<TKPEvent>& list = expert->Periods();
  const bool kalachakra = Vars.iPeriodes == 1;
  const double birth = expert->GetBirthJulianDay();
  const double cycle = expert->GetCycleYears() * CycleYearLength(birth);
  const double now = 2440587.5 + double(QDateTime::currentSecsSinceEpoch()) / 86400.0;
  // Whole cycles added so that the periods reach the present for people older than one cycle.
  const double shift = cycle > 0 ? std::max(0.0, std::ceil((now - cycle - birth) / cycle)) * cycle : 0.0;
  auto date = [shift](double jd) { return FormatJulDay(false, jd + shift); };
  auto glyph = [&](int lord, bool small) {
    if (kalachakra) return small ? LittleSignGlyphHtml(lord + 1) : SignGlyphHtml(lord + 1);
    const int point = expert->LordPoint(lord);
    return small ? LittlePointGlyphHtml(point) : CachedPointGlyphHtml(point);
  };

  static const QRegularExpression body(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = body.match(page);
  if (m.hasMatch())
    page.insert(m.capturedEnd(), QStringLiteral("<p style=\"%1\">%2</p>")
                                     .arg(TextFontSizeStyle(), HtmlEscape(ChartSummaryText(chart_.Chart))));
  const QString years = QString::number(Vars.DureeAnneeCycleIndien, 'g', 7);
  page.replace(QStringLiteral("-duree-"), years, Qt::CaseInsensitive);

  QString block;
  int k = 0;
  QChar row = u'a';
  int number = 0;
  bool rowOpen = false;
  auto place = [&] {
    if (k > 0) page.replace(QStringLiteral("-t%1-").arg(k), block);
  };
  for (size_t i = 0; i < list.size(); ++i) {
    const TKPEvent& e = list[i];
    auto fill = [&](int lord) {
      block.replace(QStringLiteral("$%1%2$").arg(row).arg(number), glyph(lord, true));
      block.replace(QStringLiteral("$%1d%2$").arg(row).arg(number), date(e.Start));
    };
    // The list may open inside the main period of the birth: its first entry opens it.
    if (e.Level == 0 || i == 0) {
      place();
      ++k;
      if (k > 5) {
        StartNewSheet(page, mark, fragment);
        page.replace(QStringLiteral("-duree-"), years, Qt::CaseInsensitive);
        k = 1;
      }
      block = blockTemplate;
      // The end: the day before the next main period, or one cycle after the first start.
      double end = 0;
      for (size_t j = i + 1; j + 1 < list.size() && end == 0; ++j)
        if (list[j].Level == 0) end = list[j].Start - 1;
      if (end <= e.Start) end = list.front().Start + expert->GetCycleYears() * 365.2422;
      page.replace(QStringLiteral("-pla%1-").arg(k), glyph(e.Lords[0], false));
      page.replace(QStringLiteral("-date%1-").arg(k), QStringLiteral("<span class=\"gras\">") +
                                                        FormatResTextNum(2288, date(e.Start), date(end)) +
                                                        QStringLiteral("</span>"));
      row = u'a';
      number = 1;
      rowOpen = i == 0 || (i + 1 < list.size() && list[i + 1].Level == 2);
      if (rowOpen) fill(e.Lords[1]);
    } else if (e.Level == 1) {
      if (rowOpen) row = QChar(row.unicode() + 1);
      rowOpen = true;
      number = 1;
      fill(e.Lords[1]);
    } else if (e.Level == 2) {
      rowOpen = true;
      ++number;
      fill(e.Lords[2]);
    }
  }
  place();
  for (QChar r = u'a'; r <= u'i'; r = QChar(r.unicode() + 1))
    for (int n = 1; n <= 9; ++n) {
      page.replace(QStringLiteral("$%1d%2$").arg(r).arg(n), QStringLiteral("&nbsp;"));
      page.replace(QStringLiteral("$%1%2$").arg(r).arg(n), QStringLiteral("&nbsp;"));
    }
  // The places of the last sheet that no main period filled.
  for (int n = 1; n <= 5; ++n)
    for (const QString& gone : {QStringLiteral("-pla%1-"), QStringLiteral("-date%1-"), QStringLiteral("-t%1-")})
      page.remove(gone.arg(n));
  page.replace(QStringLiteral("<td class=\"w32\">&nbsp;</td>"), QStringLiteral("<td class=\"w32\"> </td>"));
  page.replace(QStringLiteral("<td class=\"w168\">&nbsp;</td>"),
               QStringLiteral("<td class=\"w168\" style=\"color: white\">12/12/1912</td>"));
  page.remove(mark);
  return SaveTempPage(QStringLiteral("__TempFile___print_periodes"), page);
}
