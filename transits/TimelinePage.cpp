#include "transits/TimelinePage.h"

#include "analysis/SignificatorHierarchy.h"
#include "chart/AspectSentences.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "foundation/StringUtils.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/StringsBuilder.h"
#include "foundation/Variables.h"
#include "analysis/AspectTexts.h"
#include "texts/HtmlFragments.h"
#include "texts/InterpBase.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <cmath>

namespace {

// Colours of the pictures.
const QColor kGridGround(0xF2, 0xD7, 0xA3);
const QColor kGridLine(0xCC, 0xCC, 0xCC);
const QColor kRulerGround(0xF2, 0xED, 0xE4);

int ScaledPx(double value, double scale) { return int(std::lround(value * scale)); }

bool IsFirstOfMonth(double jd) { return DayOfJulDay(jd) == 1; }
bool IsSunday(double jd) { return SplitJulDay(jd).weekDay == 0; }

// The room a month name has from day `jd` to its month's last day.
double MonthRoom(double jd, double dayWidthPx) {
  int32_t d, m, y;
  JulDayToDMYInt(jd, d, m, y);
  return (MonthLength(m, y) - d) * dayWidthPx;
}

QString UnderlinedHtml(const QString& html) {
  return QStringLiteral("<span style=\"text-decoration: underline\">") + html + QStringLiteral("</span>");
}

QString TimelineDateText(double jd) { return FormatJulDayText(0, jd); }

// A list row's orb date: day and month, month first in the American calendar.
QString OrbDayMonth(double jd) {
  int32_t d, m, y;
  JulDayToDMYInt(jd, d, m, y);
  if (Vars.FormatCalendar == 1) std::swap(d, m);
  return QStringLiteral("&nbsp;%1/%2").arg(d, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
}

QString AspectKeyLower(int type) {
  QString key;
  AspectKey(type, key);
  return key.toLower();
}

QString PositionHtml(double lon, bool retrograde) {
  return LongitudeWithSignGlyph(lon, 0) + (retrograde ? u' ' + RetrogradeMarkHtml() : QString());
}

QString PeriodLinesHtml(TAstroEvent& chart, double viewStartJD, double lastDayJD, bool boldName) {
  const QString name = HtmlEscape(chart.Second.Names[D_nom]);
  return QStringLiteral("<p>") + LeadForName(GetResTextNum(17), name) +
         (boldName ? QStringLiteral("<span class=\"bold\">") + name + QStringLiteral("</span>") : name) +
         QStringLiteral("<br />\r\n") +
         FormatResText(QStringLiteral("DateFromTo"), TimelineDateText(viewStartJD), TimelineDateText(lastDayJD)) +
         QStringLiteral("<br />\r\n</p>\r\n");
}

}  // namespace

// ------------------------------------------------------------------ pictures

QFont TimelineRulerFont(double scale) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(std::max(6, ScaledPx(7, scale)));
  return font;
}

QString FitMonthName(const QString& name, double maxWidth, const QFontMetricsF& metrics) {
  QString text = name;
  while (!text.isEmpty() && metrics.horizontalAdvance(text) > maxWidth) text.chop(1);
  return text;
}

bool TimelineDayNumberShown(double jd, double dayWidthPx, const QFontMetricsF& metrics) {
  // The room of the widest number and a pixel on each side.
  const double room = metrics.horizontalAdvance(QStringLiteral("30")) + 2;
  const int day = DayFromJulDay(jd);
  if (dayWidthPx >= room) return true;
  // Every second day: the odd ones, but for a month's last (the 1st follows it).
  if (2 * dayWidthPx >= room) return day % 2 == 1 && !IsFirstOfMonth(jd + 1);
  // Every fifth day: 5, 10 ... 30; the 30th and the next 5th lie five days apart or more.
  return day % 5 == 0;
}

TTimelineRulerImages DrawTimelineRulers(double periodStartJD, double periodEndJD, double dayWidthPx, double scale) {
  TTimelineRulerImages out;
  const int days = int(std::lround(std::fabs(periodEndJD - periodStartJD))) + 1;
  const double dpx = std::max(8.0, std::round(dayWidthPx));
  out.dayWidthPx = dpx;
  const int side = std::max(1, int(std::lround(dpx)));
  out.grid = QImage(side, side, QImage::Format_ARGB32);
  out.grid.fill(kGridGround);
  {
    QPainter p(&out.grid);
    p.setPen(kGridLine);
    p.drawLine(0, 0, side - 1, 0);
    p.drawLine(0, 0, 0, side - 1);
  }
  const int width = std::max(1, int(std::lround(days * dpx)));
  const int height = ScaledPx(38, scale);
  const QFont font = TimelineRulerFont(scale);
  const QFontMetricsF metrics(font);
  auto text = [&](QPainter& p, double x, int y, bool centred, const QString& s) {
    if (centred) x -= metrics.horizontalAdvance(s) / 2;
    p.drawText(QPointF(x, ScaledPx(y, scale) + metrics.ascent()), s);
  };

  out.top = QImage(width, height, QImage::Format_ARGB32);
  out.top.fill(kRulerGround);
  {
    QPainter p(&out.top);
    p.setPen(Qt::black);
    p.setFont(font);
    p.drawLine(0, height - 1, width, height - 1);
    for (int s = 0; s < days; ++s) {
      const double jd = periodStartJD + s;
      const bool first = s == 0 || IsFirstOfMonth(jd);
      const int t = first ? 0 : IsSunday(jd) ? 29 : 35;
      const int x = int(std::lround(s * dpx));
      p.drawLine(x, ScaledPx(t, scale), x, s == 0 ? height - 2 : height - 1);
      if (first) text(p, s == 0 ? 5 : x + 5, 5, false, FitMonthName(MonthNameOfJulDay(jd), MonthRoom(jd, dpx), metrics));
      if (TimelineDayNumberShown(jd, dpx, metrics)) text(p, x, t - 10, true, QString::number(DayFromJulDay(jd)));
    }
  }

  out.bottom = QImage(width, height, QImage::Format_ARGB32);
  out.bottom.fill(kRulerGround);
  {
    QPainter p(&out.bottom);
    p.setPen(Qt::black);
    p.setFont(font);
    p.drawLine(0, 0, width, 0);
    for (int s = 0; s <= days; ++s) {
      const double jd = periodStartJD + s;
      const bool first = s == 0 || IsFirstOfMonth(jd);
      const int t = first ? 38 : IsSunday(jd) ? 20 : 8;
      const int x = int(std::lround(s * dpx));
      p.drawLine(x, 0, x, s == 0 ? height - 2 : ScaledPx(t, scale) - 1);
      // The day after the period closes the ruler with its tick only.
      if (s == days) continue;
      if (t == 38) text(p, s == 0 ? 5 : x + 5, 29, false, FitMonthName(MonthNameOfJulDay(jd), MonthRoom(jd, dpx), metrics));
      if (t != 38 && TimelineDayNumberShown(jd, dpx, metrics)) text(p, x, t + 1, true, QString::number(DayFromJulDay(jd)));
    }
  }
  return out;
}

// ------------------------------------------------------------------ bars and layout

double TimelineLocalTime(TAstroEvent& chart, double jd) { return ClockJulDayOfUt(chart.Second.Date, jd); }

std::vector<TTimelineBar> TimelineBars(const TTransitList& events, double periodStartJD, double periodEndJD,
                                       const TTimelineFrame& frame) {
  std::vector<TTimelineBar> bars(size_t(events.Count()));
  for (int i = 0; i < events.Count(); ++i) {
    const TTransinfos& e = events[i];
    const double local = e.ExactJD - e.ZoneOffset;
    if (local < periodStartJD || local >= periodEndJD + 1) continue;
    bars[size_t(i)] = EventBar(e, frame);
  }
  return bars;
}

QString TimelineEventHint(TAstroEvent& chart, const TTransinfos& e) {
  const QString T = FormatJulDayText(2, TimelineLocalTime(chart, e.ExactJD));
  const QString from = TimelineDateText(TimelineLocalTime(chart, std::min(e.StartJD, e.EndJD)));
  const QString to = TimelineDateText(TimelineLocalTime(chart, std::max(e.StartJD, e.EndJD)));
  const QString prefix =
      e.House1 > 1 ? FormatResText(QStringLiteral("plainmais"), PlanetName(e.Body1), HouseName(e.House1)) : QString();
  switch (e.EventKind) {
    case TransitStationDirect: return prefix + GetResText(QStringLiteral("bedirect")) + u' ' + T;
    case TransitStationRetrograde: return prefix + GetResText(QStringLiteral("beretr")) + u' ' + T;
    case TransitAspect:
      return FormatResText(QStringLiteral("aspinlist"), PlanetName(e.Body1), AspectKeyLower(e.AspectType),
                           PlanetName(e.Body2), T, from, to);
    case TransitHouseIngress:
      return FormatResText(QStringLiteral("aspinh2"), PlanetName(e.Body1), HouseName(e.HouseNumber), T, from, to);
    case TransitSignIngress:
      return FormatResText(QStringLiteral("ingresplane"), PlanetName(e.Body1),
                           ZodiacSignName(SignOfLongitude(e.Lon1 + 0.0000001)), HouseName(e.House1));
    case TransitEclipse: return GetResText(QStringLiteral("dateeclip")) + u' ' + T;
    default: return QString();
  }
}

QString TimelineEventLabel(const TTransinfos& e) {
  switch (e.EventKind) {
    case TransitStationDirect:
    case TransitStationRetrograde:
      return LittlePointGlyphHtml(e.Body1) + QStringLiteral(" <span style=\"font-size:6pt; color: ") +
             (e.EventKind == TransitStationRetrograde ? QStringLiteral("red\">") + RetrogradeMarkHtml()
                                                      : QStringLiteral("blue\">D")) +
             QStringLiteral("</span>");
    case TransitAspect:
      return TinyPointGlyphHtml(e.Body1) + TinyAspectGlyphHtml(e.AspectType) + TinyPointGlyphHtml(e.Body2);
    case TransitHouseIngress:
      return TinyPointGlyphHtml(e.Body1) + QStringLiteral("<span style=\"font-size: 6pt\">") +
             HtmlEscape(GetResText(QStringLiteral("inh")) + HouseName(e.HouseNumber)) + QStringLiteral("</span>");
    case TransitSignIngress: return TinyPointGlyphHtml(e.Body1) + SmallSignGlyphHtml(SignOfLongitude(e.Lon1 + 0.0000001));
    case TransitEclipse:
      return QStringLiteral("<span style=\"font-size: 6pt\">") + HtmlEscape(GetResText(QStringLiteral("Eclip"))) +
             QStringLiteral("</span>");
    default: return QString();
  }
}

QByteArray TimelineLayoutJson(TAstroEvent& chart, const TTransitList& events, const std::vector<TTimelineBar>& bars) {
  QJsonArray positions;
  for (int i = 0; i < events.Count() && i < int(bars.size()); ++i) {
    const TTransinfos& e = events[i];
    const TTimelineBar& b = bars[size_t(i)];
    QJsonObject o;
    o.insert(QStringLiteral("id"), QStringLiteral("trans_%1").arg(i));
    o.insert(QStringLiteral("hint"), TimelineEventHint(chart, e));
    o.insert(QStringLiteral("left"), b.left);
    o.insert(QStringLiteral("top"), b.top);
    o.insert(QStringLiteral("larg"), b.right - b.left);
    o.insert(QStringLiteral("haut"), b.bottom - b.top);
    o.insert(QStringLiteral("p1"), e.Body1);
    o.insert(QStringLiteral("p2"), e.Body2);
    o.insert(QStringLiteral("asp"), e.AspectType);
    o.insert(QStringLiteral("index"), i);
    o.insert(QStringLiteral("addtext"), TimelineEventLabel(e));
    o.insert(QStringLiteral("class_name"), TimelineClassName(e.EventKind));
    positions.append(o);
  }
  QJsonObject root;
  root.insert(QStringLiteral("position"), positions);
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

int NextTimelineListCounter(int current) { return current < 5 ? current + 1 : 0; }

// ------------------------------------------------------------------ frames

namespace {

QString ListPointCell(int point, bool underlined, bool retro, int house) {
  const QString glyph = underlined ? UnderlinedHtml(CachedPointGlyphHtml(point)) : CachedPointGlyphHtml(point);
  return QStringLiteral("    <td nowrap>") + glyph + u' ' + (retro ? RetrogradeMarkHtml() : QString()) + u' ' +
         (house > 0 ? HouseName(house) : QString()) + QStringLiteral("</td>\r\n");
}

void AddEventListRow(TStringsBuilder& b, TAstroEvent& chart, const TTransinfos& e, int i) {
  const QString alt = HtmlEscape(GetResText(QStringLiteral("openthischart")));
  const QString chartLink = QStringLiteral("    <td><a href =\"open-chart%1\"> <img src=\"css/img/btncarte.png\" width=\"16\" "
                                           "height=\"16\" alt=\"%2\" border=\"0\"></a></td>\r\n")
                                .arg(i)
                                .arg(alt);
  const QString time = FormatJulDayText(2, TimelineLocalTime(chart, e.ExactJD));
  const QString empty = QStringLiteral("    <td>&nbsp;</td>\r\n");
  switch (e.EventKind) {
    case TransitStationDirect:
    case TransitStationRetrograde:
      b.Add(QStringLiteral("<tr>\r\n") + empty + chartLink + QStringLiteral("    <td >") + CachedPointGlyphHtml(e.Body1) +
            QStringLiteral("</td>\r\n    <td >") +
            (e.EventKind == TransitStationDirect ? QStringLiteral("D") : RetrogradeMarkHtml()) +
            QStringLiteral("</td>\r\n") + empty + QStringLiteral("    <td>") + time + QStringLiteral("</td>\r\n") + empty +
            empty + QStringLiteral("</tr>\r\n"));
      return;
    case TransitAspect:
    case TransitHouseIngress: {
      if (e.Body2 == 31 && e.AspectType == 51) return;
      const double a = TimelineLocalTime(chart, std::min(e.StartJD, e.EndJD));
      const double z = TimelineLocalTime(chart, std::max(e.StartJD, e.EndJD));
      const bool house = e.EventKind == TransitHouseIngress;
      b.Add(QStringLiteral("<tr>\r\n    <td><a href =\"open-i%1\"> <img alt=\"%2\" border=\"0\" src=\"css/img/doc.png\" "
                           "/></a></td>\r\n")
                .arg(i)
                .arg(HtmlEscape(GetResText(QStringLiteral("_19019")))));
      b.Add(QStringLiteral("    <td><a href =\"open-chart%1\"> <img src=\"css/img/btncarte.png\"  alt=\"%2\" border=\"0\" "
                           "/></a></td>\r\n")
                .arg(i)
                .arg(alt));
      b.Add(ListPointCell(e.Body1, e.NatalFlagB != 0, e.Retro1 != 0, e.House1));
      b.Add(QStringLiteral("    <td nowrap>") + (house ? QStringLiteral("&nbsp;") : AspectGlyphHtml(e.AspectType)) +
            QStringLiteral("</td>\r\n"));
      if (house)
        b.Add(QStringLiteral("    <td nowrap>") + CachedPointGlyphHtml(e.HouseNumber + 31) + QStringLiteral("</td>\r\n"));
      else
        b.Add(ListPointCell(e.Body2, e.ToNatal != 0 && e.NatalFlagB == 0, e.Retro2 != 0, e.House2));
      b.Add(QStringLiteral("    <td nowrap>") + time + QStringLiteral("</td>\r\n    <td nowrap>") + OrbDayMonth(a) +
            QStringLiteral("</td>\r\n    <td nowrap>") + OrbDayMonth(z) + QStringLiteral("</td>\r\n</tr>\r\n"));
      return;
    }
    case TransitSignIngress:
    case TransitEclipse:
      b.Add(QStringLiteral("<tr><td>&nbsp;</td>\r\n") + chartLink + QStringLiteral("    <td>") +
            CachedPointGlyphHtml(e.Body1) + QStringLiteral("</td>\r\n"));
      b.Add(e.EventKind == TransitEclipse ? empty
                                          : QStringLiteral("    <td>") + SignGlyphHtml(SignOfLongitude(e.Lon1 + 0.0000001)) +
                                                QStringLiteral("</td>\r\n"));
      b.Add(QStringLiteral("    <td>") +
            (e.EventKind == TransitEclipse ? HtmlEscape(GetResText(QStringLiteral("Eclip")))
                                           : HtmlEscape(GetResText(QStringLiteral("atsb1")))) +
            QStringLiteral("</td>\r\n    <td>") + time + QStringLiteral("</td>\r\n") + empty + empty +
            QStringLiteral("</tr>\r\n"));
      return;
    default: return;  // lunar phases and the rest have no row
  }
}

}  // namespace

QString TimelineEventListHtml(TAstroEvent& chart, const TTransitList& events, double viewStartJD, double viewEndJD,
                              double lastDayJD) {
  TStringsBuilder b(4000000);
  b.AddLine(HtmlH1(QStringLiteral("Transits")));
  b.Add(PeriodLinesHtml(chart, viewStartJD, lastDayJD, true));
  b.AddLine(QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"1\" cellpadding=\"0\">"));
  b.Add(QStringLiteral("  <tr>\r\n    <th class=\"headertablep\" style=\"font-size:2px\">&nbsp;</th>\r\n    <th "
                       "class=\"headertablep\">&nbsp;</th>\r\n"));
  for (const char* key : {"aspectante", "tiaspect", "transitee", "tiexact", "beg", "Ended"})
    b.Add(QStringLiteral("    <th class=\"headertablep\">") + HtmlEscape(GetResText(QLatin1String(key))) +
          QStringLiteral("</th>\r\n"));
  b.Add(QStringLiteral("  </tr>\r\n"));
  for (int i = 0; i < events.Count(); ++i) {
    const TTransinfos& e = events[i];
    const double local = e.ExactJD - e.ZoneOffset;
    if (local < viewStartJD || local >= viewEndJD + 1) continue;
    AddEventListRow(b, chart, e, i);
  }
  b.AddLine(QStringLiteral("</table>"));
  return b.GetText();
}

void AddSignificatorTexts(TAstroEvent& chart, int point, QString& significations, QString& houses) {
  THierarchieSignificateurs h(false, chart);
  for (int i = 0; i < h.RuleCount(); ++i) {
    h.ParseRule(i);
    if (h.Planets[0] == point) {
      const QString label = h.RuleName(i).toLower();
      if (!label.isEmpty() && !significations.contains(label)) significations += label + QStringLiteral(", ");
    }
    for (int j = 1; j <= 12; ++j) {
      if (point < 0 || point >= 48 || !h.PointsByHouse[size_t(j - 1)].test(size_t(point))) continue;
      QString meaning = HouseMeaningText(j).trimmed();
      if (meaning.endsWith(u'.')) meaning.chop(1);
      if (!meaning.isEmpty() && !houses.toLower().contains(meaning.toLower())) houses += meaning + QStringLiteral(", ");
    }
  }
}

QString TimelineEventDetailHtml(TAstroEvent& chart, const TTransitList& events, int index, double viewStartJD,
                                double lastDayJD) {
  TStringsBuilder b(500000);
  b.AddLine(HtmlH1(GetResText(QStringLiteral("_2258"))));
  b.Add(PeriodLinesHtml(chart, viewStartJD, lastDayJD, false));
  if (index < 0 || index >= events.Count()) return b.GetText();
  const TTransinfos& e = events[index];
  const double local = TimelineLocalTime(chart, e.ExactJD);
  b.AddLine(HtmlH3(WeekdayNameOfJulDay(local) + u' ' + QString::number(DayOfJulDay(local)) + u' ' +
                   MonthNameOfJulDay(local).toLower()));
  const bool withOrb = e.EventKind == TransitAspect || e.EventKind == TransitHouseIngress;
  QString S;
  if (withOrb)
    S = QStringLiteral("<span style=\"color:#000\">&nbsp;") +
        FormatResText(QStringLiteral("aspdetails"), TimeStrOfJulDay(local), PositionHtml(e.Lon1, e.Retro1 != 0),
                      TimelineDateText(TimelineLocalTime(chart, std::min(e.StartJD, e.EndJD))),
                      TimelineDateText(TimelineLocalTime(chart, std::max(e.StartJD, e.EndJD)))) +
        QStringLiteral("</span>");
  else
    S = FormatResText(QStringLiteral("detailsnoasp"), TimeStrOfJulDay(local));
  const QString glyph = CachedPointGlyphHtml(e.Body1);
  const QString name = PlanetName(e.Body1);
  auto line = [&](const QString& html) { b.AddLine(QStringLiteral("<td width=\"15%\"><p>") + html + QStringLiteral("</p></td>")); };
  QString significations, houses;
  switch (e.EventKind) {
    case TransitStationDirect:
      line(glyph + QStringLiteral("&nbsp;D ") + S + u' ' + PositionHtml(e.Lon1, false));
      b.AddLine(FormatResTextPara(QStringLiteral("isrett"), name));
      b.AddLine(FormatResTextPara(QStringLiteral("isdirt"), name));
      break;
    case TransitStationRetrograde:
      line(glyph + QStringLiteral("&nbsp;R ") + S + u' ' + PositionHtml(e.Lon1, true));
      b.AddLine(QStringLiteral("<p></p>"));
      break;
    case TransitAspect: {
      const QString aspect = AspectGlyphHtml(e.AspectType);
      QString sentence;
      if (e.NatalFlagB) {
        line(UnderlinedHtml(glyph) + aspect + u' ' + CachedPointGlyphHtml(e.Body2) + S);
        FormatAspectSentence(e.Body1, e.Body2, e.AspectType, sentence, 4, 1);
      } else if (e.ToNatal) {
        line(glyph + u' ' + aspect + u' ' + UnderlinedHtml(CachedPointGlyphHtml(e.Body2)) + S);
        FormatAspectSentence(e.Body1, e.Body2, e.AspectType, sentence, 2, 4);
      } else {
        line(glyph + u' ' + aspect + u' ' + CachedPointGlyphHtml(e.Body2) + S);
        FormatAspectSentence(e.Body1, e.Body2, e.AspectType, sentence, 3, 4);
      }
      b.AddLine(sentence);
      line(glyph + u' ' + PositionHtml(e.Lon1, e.Retro1 != 0) + QStringLiteral(" &#8212; ") +
           CachedPointGlyphHtml(e.Body2) + u' ' + PositionHtml(e.Lon2, e.Retro2 != 0));
      if (e.Body2 < 15 || e.Body2 == 16) {
        const int a = std::min(e.Body1, e.Body2), z = std::max(e.Body1, e.Body2);
        const QString sign = IsAspectHarmonious(chart, a, z) ? QStringLiteral("+") : QStringLiteral("-");
        b.AddLine(TransitInterpretationText(chart.Second.Sex, chart.Second.Names[D_nom], QStringLiteral("Aspects"),
                                            InterpPlanetKey(a), DerivedAspectPrefix(chart) + sign, InterpPlanetKey(z), -1, true,
                                            false));
      }
      AddSignificatorTexts(chart, e.Body1, significations, houses);
      break;
    }
    case TransitHouseIngress:
      line(glyph + CachedPointGlyphHtml(e.HouseNumber + 31) + u' ' + S);
      b.AddLine(FormatResTextPara(QStringLiteral("aspH34"), name, HouseName(e.HouseNumber)));
      b.AddLine(TransitInterpretationText(chart.Second.Sex, chart.Second.Names[D_nom], QStringLiteral("interps"),
                                          InterpPlanetKey(e.Body1), QStringLiteral("InHouse"),
                                          HouseRomanNumeral(e.HouseNumber > 12 ? e.HouseNumber - 31 : e.HouseNumber),
                                          -1, true, false));
      AddSignificatorTexts(chart, e.Body1, significations, houses);
      break;
    case TransitSignIngress: line(glyph + SignGlyphHtml(SignOfLongitude(e.Lon2 + 0.0000001)) + u' ' + S); break;
    case TransitEclipse:
      line(GetResTextNum(2108) + u' ' + HtmlEscape(e.Text) + S);
      b.AddLine(GetResTextPara(QStringLiteral("aspecli")));
      break;
    default: b.AddLine(QStringLiteral("<td width=\"15%\">&nbsp;</td>")); break;
  }
  if (!significations.isEmpty()) {
    significations.chop(2);
    const QString para = FormatResTextPara(QStringLiteral("trinf"), significations);
    if (!b.Contains(para)) b.AddLine(para);
  }
  if (!houses.isEmpty()) {
    houses.chop(2);
    const QString para = FormatResTextPara(QStringLiteral("trinfs"), name, houses);
    if (!b.Contains(para)) b.AddLine(para);
  }
  return b.GetText();
}
