// The identity block of a chart in its several forms (page builder, list, text,
// short HTML, plain lines), the loading of chart records into the object, the
// names of extra points, the title and the dominant element.
#include <QRegularExpression>

#include "chart/AstroEvent.h"
#include "chart/ChartDataText.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartLabels.h"
#include "chart/ChartStars.h"
#include "foundation/DatedPlace.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/StringsBuilder.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"

namespace {

// Kinds computed with the natal place and houses: their place line says so.
bool HasPlaceNote(int kind) {
  switch (kind) {
    case 122: case 131: case 145: case 151: case 152: case 161: case 163: case 169: case 172: case 173:
    case 212: case 214:
      return true;
    default:
      return kind >= 135 && kind <= 142;
  }
}

// Returns over the birth chart are drawn with it but are single charts of a computed place.
bool IsComputedPlaceKind(int kind) { return kind == 79 || kind == 80 || kind == 144; }

bool IsSingleChartKind(int kind) { return !IsInKindSet(kind) || IsComputedPlaceKind(kind); }

// The comparisons built from two charts are named with the whole-sign houses.
int ComparisonHouseSystem(int kind, int own) {
  return (kind == 68 || kind == 69 || (kind >= 136 && kind <= 138)) ? 11 : own;
}

// How one form of the block writes its lines.
struct BlockStyle {
  QString separator;        // after each line
  bool html = false;        // names, places and labels (outside text) HTML-escaped
  bool accents = false;     // accented letters as character references (HTML pages)
  QString note;             // after the place of the kinds with the natal-houses note
  bool identity = false;    // date, label of the kind, place, coordinates only
  int comparisonText = 2313;
  int houseText = 2310;
  QString afterPairLabel;   // replaces the separator after the pair label
  QString afterZodiac;      // added after the zodiac line of a comparison
  bool emptyLine = false;   // an empty line closes a comparison
};

// Keeps a date's computed moment across the formatting of its civil moment.
class KeepJulDay {
 public:
  explicit KeepJulDay(TTrueDate& date) : date_(date), jd_(date.Jjulien()) {}
  ~KeepJulDay() { date_.SetJjulien(jd_); }

 private:
  TTrueDate& date_;
  double jd_;
};

// A text from outside the program (a name, a place, a label made from names):
// HTML-escaped when it goes into a page.
QString Field(const QString& text, bool html) { return html ? HtmlEscape(text) : text; }

QString PlaceLine(TTrueDate& date, const QString& note, bool html) {
  return Format(QStringLiteral("%s, %s "), Field(GetPlaceStr(date, 0), html), Field(GetPlaceStr(date, 3), html)) +
         note;
}

QString CoordinatesLine(TTrueDate& date, bool html) {
  return Field(GetPlaceStr(date, 1) + u' ' + GetPlaceStr(date, 2), html) + u' ' + GetResTextNum(20139) +
         Field(GetPlaceStr(date, 4), html);
}

}  // namespace

// ------------------------------------------------------------------ the block

namespace {

// The lines after the name line, each ending with its separator.
QStringList BlockLines(TAstroEvent& ev, TEphem& r, bool shortForm, const BlockStyle& st) {
  auto acc = [&](const QString& s) { return st.accents ? AccentsToHtml(s) : s; };
  const int kind = ev.GetChartKind();
  QStringList out;
  if (IsSingleChartKind(kind)) {
    out << acc(FormatIn(r.Date, 0, 5)) + st.separator;
    if (st.identity) out << Field(ChartKindLabel(&ev.Chart), st.html) + st.separator;
    if (IsComputedPlaceKind(kind))
      out << acc(GetResTextNum(2349)) + st.separator;
    else
      out << acc(PlaceLine(r.Date, HasPlaceNote(kind) ? st.note : QString(), st.html)) + st.separator;
    out << acc(CoordinatesLine(r.Date, st.html)) + st.separator;
    if (shortForm || st.identity) return out;
    out << acc(ZodiacNameText(Vars.SVPUsed)) + st.separator;
    out << acc(FormatResTextNum(st.houseText, HouseSystemName(GetHouseSystem(ev), false))) + st.separator;
    out << acc(GetResTextNum(2350) + u' ' + r.Names[Tp_sideral]) + st.separator;
    return out;
  }
  out << acc(Field(ev.Chart.Label, st.html)) + st.separator;
  out << acc(GetResTextNum(st.comparisonText)) + st.separator;
  out << acc(Field(r.PairLabel, st.html)) + (st.afterPairLabel.isNull() ? st.separator : st.afterPairLabel);
  out << FormatResTextNum(st.houseText, HouseSystemName(ComparisonHouseSystem(kind, GetHouseSystem(ev)), false)) +
             u' ' + st.separator;
  out << acc(ZodiacNameText(Vars.SVPUsed)) + st.separator + st.afterZodiac;
  if (st.emptyLine) out << QString();
  return out;
}

// The chart's name in bold, HTML-escaped (the name is the user's text), its
// accented letters as references when asked.
QString BoldName(const QString& name, bool accents = false) {
  const QString escaped = accents ? AccentsToHtml(HtmlEscape(name)) : HtmlEscape(name);
  return QStringLiteral("<span style=\"font-weight: bold\">") + escaped + QStringLiteral("</span><br />");
}

QString StyledParagraph() { return QStringLiteral("<p style=\"") + TextFontSizeStyle() + QStringLiteral("\">"); }

}  // namespace

void TAstroEvent::WriteChartData(bool html, TStringsBuilder& out, bool second, bool shortForm) {
  TEphem& r = second ? Second : Chart;
  KeepJulDay keepChart(Chart.Date), keepRecord(r.Date);
  BlockStyle st;
  st.separator = html ? QStringLiteral("<br />") : QString();
  st.html = html;
  st.accents = html;
  st.note = GetResTextNum(16603);
  st.emptyLine = true;
  out.AddLine(html ? QStringLiteral("<p>") + BoldName(r.Names[D_nom], true) : r.Names[D_nom]);
  for (const QString& line : BlockLines(*this, r, shortForm, st)) out.AddLine(line);
  if (html) out.AddLine(QStringLiteral("</p>"));
}

void TAstroEvent::ChartHeaderHtml(bool html, TstringListA& lines, bool second, bool shortForm) {
  TEphem& r = second ? Second : Chart;
  KeepJulDay keepChart(Chart.Date), keepRecord(r.Date);
  BlockStyle st;
  st.separator = html ? QStringLiteral("<br />") : QString();
  st.html = html;
  st.note = GetResTextNum(16603);
  st.emptyLine = true;
  lines.append(html ? StyledParagraph() + BoldName(r.Names[D_nom]) : r.Names[D_nom]);
  lines.append(BlockLines(*this, r, shortForm, st));
  if (html) lines.append(QStringLiteral("</p>"));
}

namespace {
BlockStyle TextBlockStyle(const QString& separator, bool html) {
  BlockStyle st;
  st.separator = separator;
  st.html = html;
  st.note = u' ' + GetResTextNum(16603);
  st.afterPairLabel = QStringLiteral("\r\n");
  st.afterZodiac = QStringLiteral("\r\n");
  return st;
}
}  // namespace

void TAstroEvent::ChartDataHtml(TEphem& record, bool html, bool shortForm, QString& text) {
  KeepJulDay keepChart(Chart.Date), keepRecord(record.Date);
  const BlockStyle st = TextBlockStyle(html ? QStringLiteral("<br />\r\n") : QStringLiteral("\r\n"), html);
  // The name stands on the line of the date in plain text: a blank keeps them apart.
  text += html ? QStringLiteral("<p>") + BoldName(record.Names[D_nom]) : record.Names[D_nom] + u' ';
  text += BlockLines(*this, record, shortForm, st).join(QString());
  if (html) text += QStringLiteral("</p>");
}

void TAstroEvent::AppendChartData(bool html, const QString& text, QString& result, bool shortForm) {
  KeepJulDay keepChart(Chart.Date);
  const BlockStyle st = TextBlockStyle(html ? QStringLiteral("\r\n<br />\r\n") : QStringLiteral("\r\n"), html);
  QString block = text;
  block += html ? StyledParagraph() + BoldName(Chart.Names[D_nom]) + QStringLiteral("\r\n")
                : Chart.Names[D_nom] + QStringLiteral("\r\n");
  block += BlockLines(*this, Chart, shortForm, st).join(QString());
  if (html) block += QStringLiteral("</p>");
  result = block;
}

void TAstroEvent::ChartIdentityHtml(QString& result) {
  KeepJulDay keepChart(Chart.Date);
  BlockStyle st = TextBlockStyle(QStringLiteral("\r\n<br />\r\n"), true);
  st.identity = true;
  st.comparisonText = 2213;
  st.houseText = 2210;
  result = StyledParagraph() + BoldName(Chart.Names[D_nom]) + QStringLiteral("\r\n");
  result += BlockLines(*this, Chart, false, st).join(QString());
  result += QStringLiteral("</p>");
}

void TAstroEvent::ChartDataLines(TstringListA& lines) {
  KeepJulDay keepChart(Chart.Date);
  const int kind = GetChartKind();
  lines.append(Chart.Names[D_nom]);
  if (IsSingleChartKind(kind)) {
    lines.append(FormatIn(Chart.Date, 0, 5));
    if (IsComputedPlaceKind(kind)) {
      lines.append(GetResTextNum(2349));
    } else {
      lines.append(Format(QStringLiteral("%s, %s "), ShortenAtWord(GetPlaceStr(Chart.Date, 0), 20),
                          ShortenAtWord(GetPlaceStr(Chart.Date, 3), 20)) +
                   (HasPlaceNote(kind) ? GetResTextNum(16603) : QString()));
    }
    lines.append(GetPlaceStr(Chart.Date, 6) + u' ' + GetPlaceStr(Chart.Date, 7));
    lines.append(GetResTextNum(20139) + u' ' + GetPlaceStr(Chart.Date, 4) + u' ' + ZodiacNameText(Vars.SVPUsed));
    lines.append(FormatResTextNum(2310, HouseSystemName(GetHouseSystem(*this), false)));
    lines.append(GetResTextNum(2350) + u' ' + Chart.Names[Tp_sideral]);
    return;
  }
  BlockStyle st;
  st.note = GetResTextNum(16603);
  lines.append(BlockLines(*this, Chart, false, st));
}

void EphemIdentityLines(TEphem& record, TstringListA& lines) {
  KeepJulDay keep(record.Date);
  lines.append(record.Names[D_nom]);
  lines.append(FormatIn(record.Date, 0, 5));
  lines.append(PlaceLine(record.Date, QString(), false));
  lines.append(CoordinatesLine(record.Date, false));
  lines.append(ZodiacNameText(Vars.SVPUsed));
}

void EphemIdentityHtml(TEphem& record, QString& text) {
  KeepJulDay keep(record.Date);
  const QStringList items = {FormatIn(record.Date, 0, 5), PlaceLine(record.Date, QString(), true),
                             HtmlEscape(GetPlaceStr(record.Date, 1) + u' ' + GetPlaceStr(record.Date, 2)),
                             GetResTextNum(20139) + HtmlEscape(GetPlaceStr(record.Date, 4)),
                             ZodiacNameText(Vars.SVPUsed)};
  text = QStringLiteral("<span style=\"font-weight:bold\">") + HtmlEscape(record.Names[D_nom]) +
         QStringLiteral("</span><br />") +
         items.join(QStringLiteral("<br />"));
}

QString ShortenAtWord(const QString& text, int limit) {
  if (limit >= text.size()) return text;
  int a = limit;
  // Step back over the letters of the word that reaches the limit (position a - 1 counted from 1).
  while (a - 1 > 12 && a - 2 < text.size()) {
    const QChar c = text.at(a - 2).toUpper();
    if (c < u'A' || c > u'Z') break;
    --a;
  }
  return text.left(std::max(0, a - 2)) + QStringLiteral("...");
}

// ------------------------------------------------------------------ records, names, title

void TAstroEvent::LoadEphems(const TEphem* chart, const TEphem* second, const TEphem* wheel3, const TEphem* wheel4,
                             const TEphem* wheel5) {
  auto plain = [](TEphem& e) {
    e.LocalSpace = false;
    e.HelioView = false;
    e.VariantType = 0;
  };
  if (chart) {
    CopyEphem(chart, &Chart);
    plain(Chart);
  }
  if (second) {
    CopyEphem(second, &Second);
    plain(Second);
  }
  auto load = [](const TEphem* source, TEphem*& wheel) {
    if (wheel)
      CopyEphem(source, wheel);
    else
      NewEphemCopy(source, wheel);
  };
  if (wheel3) {
    load(wheel3, Wheel3);
    plain(*Wheel3);
  }
  if (wheel4) {
    load(wheel4, Wheel4);
    plain(*Wheel4);
  }
  if (wheel5) load(wheel5, Wheel5);
}

namespace {
// The name lists of the special-star files are ordered Uranian bodies (0), special stars (1),
// planetary nodes (2), focal points (3), while a chart's special stars carry list code 0 and its
// Uranian bodies code 1: each point is named from its own list.
int NameListOfCode(int code) { return code == 0 ? 1 : code == 1 ? 0 : code; }
}  // namespace

void TAstroEvent::ExtraPointName(const TEphem& record, int code, QString& name, int index) {
  if (code >= 0 && code <= 3) {
    name = SpecialStarListName(NameListOfCode(code), index, false);
  } else if (code == 4) {
    if (index < 0 || index >= int(record.RisingStarIndexes.size())) return;
    const int star = record.RisingStarIndexes[size_t(index)];
    if (star >= 0 && star < StarComputation.StarCount()) name = StarComputation.GetStarName(star);
  }
}

void TAstroEvent::ExtraPointAbbrev(const TEphem& record, int code, QString& name, int index) {
  if (code >= 0 && code <= 3) {
    name = SpecialStarListName(NameListOfCode(code), index, true);
  } else if (code == 4) {
    QString full;
    ExtraPointName(record, 4, full, index);
    if (!full.isEmpty()) name = full.left(4);
  }
}

void TAstroEvent::GetTitle(QString& text) { text = ChartTitle(Chart); }

void TAstroEvent::DominantElementText(QString& text) { text = GetResTextNum(88 + Chart.DominantElement); }
