// The Indian print pages of a chart: the planetary periods, and the divisional charts
// six to a sheet.
#include "printing/gui/PrintOutput.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/IndianPeriods.h"
#include "chart/IndianTables.h"
#include "platform/gui/WaitCursor.h"
#include "foundation/Names.h"
#include "chart/TimeLords.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "chart/ChartRulers.h"
#include "drawing/DrawGraph.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/ShownAngles.h"
#include "printing/ChartImages.h"
#include "printing/RulerStrips.h"
#include "texts/HtmlFragments.h"
#include "texts/AshtakavargaCharts.h"
#include "texts/ConstructInfos.h"
#include "texts/PageFrame.h"
#include "chart/IndianChart.h"

#include <QDateTime>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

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
    // Each picture is named by the code it is drawn with, whatever the page's title.
    const QString name = DivChartName2(DivisionCode(d));
    page.replace(QStringLiteral("-i%1-").arg(slot),
                 QStringLiteral("<img src=\"%1\" style=\"height: 8.1cm;\"/><br />%2")
                     .arg(PathToFileUrl(image), HtmlEscape(name)));
    if (count % 6 == 0 && i < last) StartNewSheet(page, mark, fragment);
  }
  // The empty places of the last, partial sheet.
  for (int n = 1; n <= 6; ++n) page.replace(QStringLiteral(">-i%1-<").arg(n), QStringLiteral(">&nbsp;<"));
  page.remove(mark);
  return SavePrintTempPage(QStringLiteral("__TempFile___print_"), page);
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
  return SavePrintTempPage(QStringLiteral("__TempFile___print_periodes"), page);
}

bool SmallChartDrawing = false;

void DrawSignRuler(TAstroEvent& chart, Tgraph& g, bool second, double rotation, float x0, float y0) {
  if (std::fmod(rotation, 360.0) != 0.0) {
    // Drawn flat on a picture of its own, then turned about the ruler's centre onto the target.
    Tgraph flat;
    flat.SetScale(g.GetScale());
    QImage image(std::max(1, flat.ToDevice(183)), std::max(1, flat.ToDevice(52)), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    flat.SetBitmap(&image);
    DrawSignRuler(chart, flat, second, 0, 0, 0);
    flat.EndPainting();
    flat.SetBitmap(nullptr);
    if (QPainter* dc = g.GetDC()) {
      dc->save();
      dc->translate(g.ToDeviceF(x0) + image.width() / 2.0, g.ToDeviceF(y0) + image.height() / 2.0);
      dc->rotate(-rotation);
      dc->drawImage(QPointF(-image.width() / 2.0, -image.height() / 2.0), image);
      dc->restore();
    }
    return;
  }
  const float axisY = y0 + 26;
  struct TLabel {
    int point;
    float place, left;
  };
  std::vector<TLabel> labels;
  for (int p = 0; p <= 22; ++p) {
    if (p == 11 || !IsPointActive(p)) continue;
    const double lon = second ? chart.GetLongitude2(p) : chart.GetLongitude(p);
    const float place = x0 + float(6 * std::fmod(lon, 30.0));
    labels.push_back({p, place, place - 4});
  }
  std::sort(labels.begin(), labels.end(), [](const TLabel& a, const TLabel& b) { return a.place < b.place; });
  // Labels that overlap are pushed apart, the first leftwards (never before the axis),
  // the second rightwards while the first has room before the axis end.
  for (int guard = 0; guard < 2000; ++guard) {
    bool moved = false;
    for (size_t i = 0; i + 1 < labels.size() && !moved; ++i) {
      TLabel& a = labels[i];
      TLabel& b = labels[i + 1];
      if (b.left >= a.left + 8) continue;
      if (a.left > x0 + 6) a.left -= 2;
      else a.left = std::max(a.left, x0 + 6);
      if (a.left + 8 < x0 + 180) b.left += 2;
      moved = true;
    }
    if (!moved) break;
  }
  g.SetColor(0);
  g.SetLineStyle(0, 0, 0.5f);
  g.Line(x0, axisY, x0 + 180, axisY);
  g.SetFont(10);
  for (int n = 0; n <= 30; ++n) {
    const int half = n % 10 == 0 ? 7 : n % 5 == 0 ? 5 : 3;
    const float x = x0 + 6 * n;
    g.Line(x, axisY - half, x, axisY + half);
    if (half == 3) continue;
    g.SetTextAlign(n == 0 ? TA_LEFT : n == 30 ? TA_RIGHT : TA_CENTER);
    g.OutTextAt(QString::number(n) + QChar(0x00B0), x, axisY + 8);
  }
  g.SetTextAlign(TA_LEFT);
  for (const TLabel& l : labels) {
    g.SetColor(8);
    g.Line(l.left + 4, axisY - 14, l.place, axisY);
    g.DrawGlyphScaled(20, l.point, l.left, axisY - 26);
  }
}

QSize WriteSignRulerImage(TAstroEvent& chart, int scalePercent, const QString& prefix, bool background, QString& file) {
  Tgraph g;
  g.ResetScale();
  g.SetScale(float(g.GetScale() * 2 * scalePercent / 100.0));
  QImage image(std::max(1, g.ToDevice(183)), std::max(1, g.ToDevice(52)), QImage::Format_ARGB32);
  image.fill(Qt::white);
  if (background) {
    const QImage fond(LangResPath(QStringLiteral("fond.Jpg")));
    if (!fond.isNull()) image = fond.scaled(image.size()).convertToFormat(QImage::Format_ARGB32);
  }
  g.SetBitmap(&image);
  DrawSignRuler(chart, g, false, 0, 0, 0);
  g.EndPainting();
  g.SetBitmap(nullptr);
  file = LangResPath(prefix + QStringLiteral("Reglette.Jpg"));
  image.save(file, "JPG");
  return image.size();
}

QString TPrintOutput::BuildDivisionalChartPage(QStringList* written) {
  QString page = ReadPrintTemplate(QStringLiteral("BaseChartDCHTML.htm"));
  BuildPrintHeader(page, chart_.Chart, 1, GetResTextNum(2003));
  const int counter = PrintTempCounter;
  auto keep = [written](const QString& f) {
    if (written) *written << f;
    return f;
  };
  const QString image = keep(LangResPath(QStringLiteral("__TempFile___print_%1_DC.jpg").arg(counter)));
  SaveChartImage(mainForm_, chart_, ChartRotationAngle(chart_, 0, false), Vars.Percent_Scalling_Printer, image, false);
  page.replace(QStringLiteral("fnamechrt"), PathToFileUrl(image));

  const QString decl = LangResPath(QStringLiteral("__TempFile___print_Decl%1.jpg").arg(counter));
  const bool drawn = Vars.OptionChartDrawDecl && !KindWithoutDeclStrip(chart_.Chart.Kind) &&
                     WriteDeclinationStrip(chart_, keep(decl)) > 0;
  if (drawn) {
    page.replace(QStringLiteral("-decl-"), PathToFileUrl(decl));
  } else {
    for (const char* t : {"<img src=\"-decl-\" height=\"480\"/>", "<img src=\"-decl-\" height=\"470\"/>",
                          "<img src=\"-decl-\" height=\"465\"/>", "<img src=\"-decl-\" height=\"460\"/>",
                          "<img src=\"-decl-\" height=\"600\"/>", "<img src=\"-decl-\" width=\"44\" height=\"480\"/>",
                          "<img src=\"-decl-\" width=\"43\" height=\"470\"/>", "<img src=\"-decl-\" width=\"43\" height=\"460\"/>",
                          "<img src=\"-decl-\" width=\"44\" height=\"600\"/>",
                          "<img src=\"-decl-\" width=\"43\" height=\"460\" align=\"left\" border=\"0\"/>",
                          "<img src=\"-decl1-\" width=\"43\" height=\"460\" align=\"left\"/>",
                          "<img src=\"-decl1-\" width=\"43\" height=\"465\" align=\"left\"/>"})
      page.remove(QLatin1String(t));
  }
  QString ruler;
  WriteSignRulerImage(chart_, 156, QStringLiteral("__TempFile___print%1").arg(counter), false, ruler);
  keep(ruler);
  page.replace(QStringLiteral("-reglette-"), PathToFileUrl(ruler));

  {
    TKeptValue<int32_t> division(chart_.Chart.VariantType);
    TKeptValue<int16_t> glyphScale(Vars.PlaneScale);
    TKeptValue<bool> degrees(Vars.DegresDessines);
    TKeptValue<bool> small(SmallChartDrawing);
    Vars.PlaneScale = 26;
    Vars.DegresDessines = false;
    SmallChartDrawing = true;
    static constexpr int kCodes[8] = {2, 3, 4, 6, 8, 9, 11, 14};
    for (int q = 0; q < 8; ++q) {
      chart_.Chart.VariantType = kCodes[q];
      const QString small = keep(LangResPath(QStringLiteral("__TempFile___printDc_%1_%2.jpg").arg(q).arg(counter)));
      SaveChartImage(mainForm_, chart_, ChartRotationAngle(chart_, 0, false), 80, small, false);
      page.replace(QStringLiteral("<!--D%1-->").arg(q + 1), HtmlEscape(DivChartName2(kCodes[q])));
      page.replace(QStringLiteral("\"-D%1-\"").arg(q + 1), QLatin1Char('"') + PathToFileUrl(small) + QLatin1Char('"'));
    }
  }

  {
    TConstructInfos infos;
    infos.SetChart(&chart_);
    infos.BuildAshtakavargaPage(true);
    page.replace(QStringLiteral("<!--Ashta-->"), infos.Builder.GetText());
  }

  // The positions: the active points 0 to 29, the highest numbered above 18 left out
  // first when more than 18 are active.
  std::vector<int> points;
  for (int p = 0; p <= 29; ++p)
    if (IsPointActive(p)) points.push_back(p);
  for (int p = 29; p >= 19 && points.size() > 18; --p) points.erase(std::remove(points.begin(), points.end(), p), points.end());
  QString table = QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td colspan=\"4\" "
                                 "style=\"font-size: 10pt; font-weight: bold\">%1</td></tr>")
                      .arg(GetResTextNum(2272));
  for (int i = 0; i <= 43; ++i) {
    const int p = PointAtPosition(i);
    if (std::find(points.begin(), points.end(), p) == points.end()) continue;
    const double lon = chart_.GetLongitude(p);
    const TAngleParts a = SplitLongitude(lon, TShownTo::Second);
    const QString position = QString::asprintf("%.2d", a.Degrees) + QChar(0x00B0) + LittleSignGlyphHtml(a.Sign) +
                             QString::asprintf("&nbsp;%.2d", a.Minutes) + QChar(0x2019) +
                             QString::asprintf("&nbsp;%.2d", a.Seconds) + QChar(0x201D);
    table += QStringLiteral("<tr style=\"line-height: 12pt\"><td></td><td>%1</td><td><span class=\"position\" style=\"%2\">%3"
                            "</span></td><td style=\"%4\">%5</td></tr>")
                 .arg(LittlePointGlyphHtml(p), FontSizeStyle9(), position, FontSizeStyle8(),
                      chart_.Chart.Points[size_t(p)].Speed < 0 ? QStringLiteral("&nbsp;R&nbsp;") : QStringLiteral("&nbsp;"));
  }
  table += QStringLiteral("</table>");
  page.replace(QStringLiteral("<!--Dom-->"), table);
  for (const char* t : {"<img src=\"-decl-\" height=\"480\"/>", "<img src=\"-decl-\" height=\"470\"/>",
                        "<img src=\"-decl-\" height=\"600\"/>"})
    page.remove(QLatin1String(t));
  return SavePrintTempPage(QStringLiteral("__TempFile___print__Dc"), page);
}

QString TPrintOutput::BuildAshtakavargaPage(QStringList* written) {
  const TWaitCursor wait;
  QString page = ReadPrintTemplate(QStringLiteral("BaseAshtakaHtml.htm"));
  const QString blockTemplate = ReadPrintTemplate(QStringLiteral("printashta.txt"));
  // The chart's own record names the chart; the bindus are computed sidereal whatever it holds.
  BuildPrintHeader(page, chart_.Chart, 2, QStringLiteral("Ashtakavarga"));
  const auto image = [](const QString& file, int side) {
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\"/>").arg(PathToFileUrl(file)).arg(side);
  };
  QStringList sarva;
  AshtakavargaChartImages(chart_, -1, true, 2, sarva);
  if (written) *written << sarva;
  QString block = blockTemplate;
  block.replace(QStringLiteral("-p-"), QStringLiteral("<center><span style=\"text-align: center;\" class=\"gras\">"
                                                      "Sarvashtakavarga<br /></span>"));
  block.remove(QStringLiteral("-b-"));
  block.remove(QStringLiteral("-c-"));
  block.replace(QStringLiteral("-a-"), sarva.isEmpty() ? QString() : image(sarva.first(), 180));
  block.remove(QStringLiteral("<br />-trip-"));
  block.replace(QStringLiteral("<br />-paires-"), QStringLiteral("</center>"));
  page.replace(QStringLiteral("-sarv-"), block);

  // The seven planets, then the node and the Ascendant when the settings count them.
  for (int p : {0, 1, 2, 3, 4, 5, 6, 10, 16}) {
    if ((p == 10 && !Vars.UseRahuInAshta) || (p == 16 && !Vars.UseAscInAshta)) continue;
    QStringList images;
    AshtakavargaChartImages(chart_, p, false, 2, images);
    if (written) *written << images;
    block = blockTemplate;
    block.replace(QStringLiteral("-p-"), QStringLiteral("<span class=\"gras\">") + HtmlEscape(PlanetName(p)) +
                                            QStringLiteral("</span> ") + LittlePointGlyphHtml(p));
    block.replace(QStringLiteral("-a-"), images.size() > 0 ? image(images[0], 100) : QString());
    block.replace(QStringLiteral("-b-"), images.size() > 1 ? image(images[1], 60) : QString());
    block.replace(QStringLiteral("-c-"), images.size() > 2 ? image(images[2], 60) : QString());
    block.replace(QStringLiteral("-trip-"), AccentsToHtml(GetResText(QStringLiteral("upch26"))));
    block.replace(QStringLiteral("-paires-"), AccentsToHtml(GetResText(QStringLiteral("upch27"))));
    page.replace(QStringLiteral("-%1-").arg(CompactPointIndex(p) + 1), block);
  }
  for (int n = 10; n >= 1; --n) page.remove(QStringLiteral("-%1-").arg(n));
  return SavePrintTempPage(QStringLiteral("__TempFile___print_Sarvahtakavarga"), page);
}
