/*
 * Paints the texts of an order's picture: the captions with name, birth date and place on a
 * QImage, and the sign texts on an already encoded JPEG. The captions word themselves from the
 * order's language, sex and print flags, then place each piece through TextAt, which turns a cell
 * corner into a baseline. For the sign texts, SignTextFile picks a text file by model,
 * LayoutOfModel gives the rectangles, and AddSignTexts takes one line per planet according to its
 * sign and lays it out there. SignTextFile and LayoutOfModel both switch on the model number, so a
 * new model needs an entry in each.
 */
#include "ordertool/ArtworkText.h"

#include "foundation/AngleArithmetic.h"
#include "foundation/StringUtils.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QStringDecoder>
#include <QTextLayout>

#include <cmath>

// A point absent from the map reads as 0.0, which callers cannot tell from a point that really
// stands at 0 degrees.
double TArtworkChart::Longitude(int point) const {
  const auto it = longitudes.find(point);
  return it == longitudes.end() ? 0.0 : it->second;
}

// Months count from 1; a number outside 1 to 12 gives an empty string instead of reading past the
// table.
QString EnglishMonthName(int month) {
  static const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
  return month >= 1 && month <= 12 ? QLatin1String(names[month - 1]) : QString();
}

QString FrenchMonthName(int month) {
  // UTF-16 literals, because the accented letters would not survive QLatin1String if the compiler
  // stores narrow literals as UTF-8.
  static const char16_t* names[] = {u"janvier", u"février", u"mars",      u"avril",   u"mai",      u"juin",
                                    u"juillet", u"août",    u"septembre", u"octobre", u"novembre", u"décembre"};
  return month >= 1 && month <= 12 ? QString::fromUtf16(names[month - 1]) : QString();
}

namespace {
// Julian days begin at noon: the added half moves the change of day to midnight, the added 1 makes
// Sunday 0. For 2451545.0 (1 January 2000, noon) floor gives 2451546, and the remainder by 7 is 6,
// Saturday. The argument must be at least -1.5, since fmod keeps the sign and the result indexes
// the weekday tables.
int WeekdayOf(double jd) { return int(std::fmod(std::floor(jd + 1.5), 7.0)); }  // 0 Sunday
}  // namespace

QString FrenchWeekdayName(double jd) {
  static const char* names[] = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
  return QLatin1String(names[WeekdayOf(jd)]);
}

QString EnglishWeekdayName(double jd) {
  static const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  return QLatin1String(names[WeekdayOf(jd)]);
}

QFont ArtFont(const QString& family, int points) {
  QFont f(family);
  // Converts points to pixels at 96 dots per inch, so the size on the picture does not depend on
  // the resolution the image reports: 50 points give 66.67, rounded to 67 pixels. Qt refuses a
  // pixel size of zero or less, hence the lower bound of 1.
  f.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
  return f;
}

namespace {

enum class TAlign { Left, Centre, Right };

// A line of text whose cell's top (or bottom, when `bottom`) is at y, as the canvas draws it.
void TextAt(QPainter& p, const QFont& font, int x, int y, const QString& text, TAlign align = TAlign::Left,
            bool bottom = false) {
  p.setFont(font);
  const QFontMetrics fm(font);
  const int w = fm.horizontalAdvance(text);
  // x is the left edge, the middle or the right edge of the text, depending on the alignment.
  const int left = align == TAlign::Left ? x : align == TAlign::Centre ? x - w / 2 : x - w;
  const int top = bottom ? y - fm.height() : y;
  // drawText expects the baseline, so the ascent is added to the top of the cell.
  p.drawText(QPoint(left, top + fm.ascent()), text);
}

int Width(const QFont& f, const QString& t) { return QFontMetrics(f).horizontalAdvance(t); }

// Wraps the text to the width of the rectangle. Its height is never consulted and nothing is
// clipped, so a text that is too long runs on below the rectangle.
void DrawLaidOut(QImage& bitmap, const QString& text, const QFont& font, const QColor& colour, const QRect& rect,
                 bool justify) {
  QPainter p(&bitmap);
  p.setPen(colour);
  p.setFont(font);
  const QFontMetrics fm(font);
  QTextLayout layout(text.trimmed(), font, &bitmap);
  QTextOption option;
  // A word wider than the rectangle is broken inside the word rather than left to stick out.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setAlignment(justify ? Qt::AlignJustify : Qt::AlignLeft);
  layout.setTextOption(option);
  layout.beginLayout();
  int y = 0;
  const int width = std::max(1, rect.width());
  // The width has to be set on each line before the next is created, because it decides how many
  // characters the line takes and so where the next one starts. An invalid line marks the end of
  // the text.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += fm.height();
  }
  layout.endLayout();
  // The line positions count from 0, so the corner of the rectangle is added only here.
  layout.draw(&p, rect.topLeft());
}

}  // namespace

void DrawJustifiedText(QImage& bitmap, const QString& text, const QFont& font, const QColor& colour,
                       const QRect& rect) {
  DrawLaidOut(bitmap, text, font, colour, rect, true);
}

void DrawWrappedText(QImage& bitmap, const QString& text, const QFont& font, const QColor& colour,
                     const QRect& rect) {
  DrawLaidOut(bitmap, text, font, colour, rect, false);
}

// The point (x, y) becomes the origin and the top left corner of the text cell. Qt turns clockwise
// for positive angles, so the minus sign makes `angle` counter-clockwise. The font is the one
// already set on the painter, and save and restore keep the rotation from adding up over several
// calls.
void DrawRotatedText(QPainter& p, double angle, int x, const QString& text, int y) {
  p.save();
  p.translate(x, y);
  p.rotate(-angle);
  p.drawText(QPoint(0, QFontMetrics(p.font()).ascent()), text);
  p.restore();
}

QString TArtworkTexts::MonthName() const {
  return order_.English() ? EnglishMonthName(chart_.month) : FrenchMonthName(chart_.month);
}

void TArtworkTexts::DrawOrderLabel(int x, int y, QImage& bitmap) const {
  QPainter p(&bitmap);
  p.setPen(Qt::black);
  const QFont f = ArtFont(s_.textFont, 50);
  const int h = QFontMetrics(f).height();
  const QStringList lines = OrderLabelLines(order_);
  for (int k = 0; k < lines.size(); ++k) TextAt(p, f, x, y + k * h, lines[k]);
}

// At 270 degrees the text runs down the picture and its cell extends to the left of x, so each
// further line is placed one font height further left.
void TArtworkTexts::DrawOrderLabelRotated(int x, int y, QImage& bitmap) const {
  QPainter p(&bitmap);
  p.setPen(Qt::black);
  // Set on the painter itself, because DrawRotatedText takes its font and metrics from there.
  p.setFont(ArtFont(s_.textFont, 50));
  const int h = QFontMetrics(p.font()).height();
  const QStringList lines = OrderLabelLines(order_);
  for (int k = 0; k < lines.size(); ++k) DrawRotatedText(p, 270, x - k * h, lines[k], y);
}

void TArtworkTexts::DrawBornCaption(QImage& bitmap, int y, int x) const {
  QPainter p(&bitmap);
  p.setPen(Qt::black);
  TextAt(p, ArtFont(s_.titleFont, 110), x, y - 25, chart_.name, TAlign::Centre);
  const QString date = QString::number(chart_.day) + u' ' + MonthName() + u' ' + QString::number(chart_.year);
  const QString line = order_.English()
                           ? QStringLiteral("Born in ") + chart_.city + QStringLiteral(", ") + date
                           : (order_.IsWoman() ? QStringLiteral("Née à ") : QStringLiteral("Né à ")) + chart_.city +
                                 QStringLiteral(", ") + date;
  TextAt(p, ArtFont(s_.titleFont, 80), x, y + 50, line, TAlign::Centre);
}

void TArtworkTexts::DrawBirthCaption(QImage& bitmap, int lineY, int nameY, int centreX) const {
  // Must run before the flags are read below: a month is not printed without its day, so flag 3
  // switches flag 2 on. The change stays in the order even though the method is const.
  if (order_.PrintFlag(3)) order_.SetPrintFlag(2, true);
  const bool mug = order_.Model == 28 || order_.Model == 29;
  const bool name = order_.PrintFlag(1), dayOn = order_.PrintFlag(2), monthOn = order_.PrintFlag(3),
             yearOn = order_.PrintFlag(4), place = order_.PrintFlag(5);
  const QFont nameFont = ArtFont(s_.titleFont, mug ? 40 : 100);
  const QFont lineFont = ArtFont(s_.titleFont, mug ? 30 : 70);
  const QFont suffixFont = ArtFont(s_.titleFont, mug ? 24 : 40);
  QPainter p(&bitmap);
  p.setPen(Qt::black);
  const bool dayOrMonth = dayOn || monthOn;
  // The ordinal suffix has a smaller font, so the English line is drawn in three pieces: `a` up to
  // the day, the suffix, then `b`. Since a month implies a day here, `a` holds text exactly when
  // dayOn is set.
  if (order_.English()) {
    QString a, b;
    if (dayOrMonth) {
      a = QStringLiteral("Born on the ") + QString::number(chart_.day);
      b = MonthName();
    } else if (yearOn) {
      b = QStringLiteral(" born in ") + QString::number(chart_.year);
    }
    if (dayOrMonth && yearOn) b += u' ' + QString::number(chart_.year);
    if (name) TextAt(p, nameFont, centreX, nameY, chart_.name, TAlign::Centre);
    const QString suffix = EnglishOrdinalSuffix(chart_.day);
    const int sw = dayOn ? Width(suffixFont, suffix + u' ') : 0;
    const int aw = dayOn ? Width(lineFont, a) : 0;
    // Centres the three pieces as one. With widths of 600 for `a`, 60 for the suffix and 340 for
    // `b`, and a centre of 2000, x0 is 1500, the suffix starts at 2100 and `b` at 2160.
    const int x0 = centreX - (Width(lineFont, b) + sw + aw) / 2;
    TextAt(p, lineFont, x0, lineY, a);
    if (dayOn) TextAt(p, suffixFont, x0 + aw, lineY, suffix);
    TextAt(p, lineFont, x0 + aw + sw, lineY, b);
  } else {
    const QString born = order_.IsWoman() ? QStringLiteral("Née") : QStringLiteral("Né");
    QString text;
    if (dayOrMonth)
      text = born + QStringLiteral(" le ") + QString::number(chart_.day) + u' ' + MonthName();
    else if (yearOn)
      text = born + QStringLiteral(" en");
    // Each part brings its own leading space: "Né", " en" and " 1980" join up for a year alone.
    // With only the place flag the text starts with a space, which the trim at drawing removes so
    // that it does not shift the centring.
    if (yearOn) text += u' ' + QString::number(chart_.year);
    if (place) text += QStringLiteral(" à ") + chart_.city;
    if (name) TextAt(p, nameFont, centreX, nameY + 10, chart_.name, TAlign::Centre);
    TextAt(p, lineFont, centreX, lineY, text.trimmed(), TAlign::Centre);
  }
}

// Date and place stand on separate lines, all right-aligned at x 2165, so a longer name or city
// grows to the left.
void TArtworkTexts::DrawPouchCaption(QImage& bitmap) const {
  const bool dayOrMonth = order_.PrintFlag(2) || order_.PrintFlag(3), yearOn = order_.PrintFlag(4),
             place = order_.PrintFlag(5);
  QString dateLine, placeLine;
  if (order_.English()) {
    if (dayOrMonth) dateLine = QStringLiteral("Born on the ") + MonthName() + u' ' + QString::number(chart_.day);
    if (yearOn)
      dateLine = dateLine.isEmpty() ? QStringLiteral("Born on ") + QString::number(chart_.year)
                                    : dateLine + u' ' + QString::number(chart_.year);
    if (place) placeLine = QStringLiteral("in ") + chart_.city;
  } else {
    const QString born = order_.IsWoman() ? QStringLiteral("Née") : QStringLiteral("Né");
    if (dayOrMonth) dateLine = born + QStringLiteral(" le ") + QString::number(chart_.day) + u' ' + MonthName();
    if (yearOn)
      dateLine = dateLine.isEmpty() ? born + QStringLiteral(" en ") + QString::number(chart_.year)
                                    : dateLine + u' ' + QString::number(chart_.year);
    // The word for "born" moves to the place line when there is no date line: year and place give
    // "Né en 1980" and "à Lyon", the place alone gives "Né à Lyon".
    if (place)
      placeLine = dateLine.isEmpty() ? born + QStringLiteral(" à ") + chart_.city : QStringLiteral("à ") + chart_.city;
  }
  QPainter p(&bitmap);
  p.setPen(Qt::black);
  if (order_.PrintFlag(1)) TextAt(p, ArtFont(s_.scriptFont, 76), 2165, 599, chart_.name, TAlign::Right);
  const QFont small = ArtFont(s_.scriptFont, 38);
  TextAt(p, small, 2165, 860, placeLine, TAlign::Right);
  TextAt(p, small, 2165, 769, dateLine, TAlign::Right);
}

void TArtworkTexts::DrawDateLines(QImage& bitmap, int lineStep, int firstY, int x) const {
  QStringList lines;
  // In this caption flag 5 adds the weekday, not the place.
  if (order_.PrintFlag(5))
    lines << (order_.English() ? EnglishWeekdayName(chart_.trueJulDay) : FrenchWeekdayName(chart_.trueJulDay));
  // The year appears only when flag 4 is joined by flag 2 or 3; in every other case day and month
  // are printed, whatever the flags say.
  if ((order_.PrintFlag(2) || order_.PrintFlag(3)) && order_.PrintFlag(4))
    lines << QStringLiteral("%1 %2 %3").arg(QString::number(chart_.day), MonthName(), QString::number(chart_.year));
  else
    lines << QStringLiteral("%1 %2").arg(QString::number(chart_.day), MonthName());
  QPainter p(&bitmap);
  p.setPen(Qt::black);
  const QFont f = ArtFont(s_.titleFont, 50);
  // A single line goes to the fixed height 167; firstY counts only when the weekday line is there
  // too.
  const int y0 = lines.size() == 1 ? 167 : firstY;
  for (int k = 0; k < lines.size(); ++k) TextAt(p, f, x, y0 + k * lineStep, lines[k], TAlign::Centre);
}

// Sets the name and the birth text side by side. y is the bottom of the text cells, so that pieces
// in different font sizes line up along their lower edge.
void TArtworkTexts::DrawNameAndBirthLine(QImage& bitmap, int y, int x) const {
  const bool name = order_.PrintFlag(1), dayOrMonth = order_.PrintFlag(2) || order_.PrintFlag(3),
             yearOn = order_.PrintFlag(4), place = order_.PrintFlag(5);
  const QFont big = ArtFont(s_.titleFont, 100), line = ArtFont(s_.titleFont, 70), suffixFont = ArtFont(s_.titleFont, 40);
  QPainter p(&bitmap);
  p.setPen(Qt::black);
  if (order_.English()) {
    QString a, b;
    if (dayOrMonth) {
      a = QStringLiteral("Born on the ") + QString::number(chart_.day);
      b = MonthName();
      if (yearOn) b += u' ' + QString::number(chart_.year);
    } else if (yearOn) {
      b = QStringLiteral("Born in ") + QString::number(chart_.year);
    }
    if (place) b += QStringLiteral(" in ") + chart_.city;
    if (name) TextAt(p, big, x - 110, y + 4, chart_.name, TAlign::Left, true);
    // With x 1000 and a name that measures 600 with its three spaces, x0 is 1650 and the date
    // starts at 1700. Without a name x0 is 950 and the date starts at 1000; a text without day or
    // month then starts at 890, the place where the name would have begun.
    const int x0 = name ? x + Width(big, chart_.name + QStringLiteral("   ")) + 50 : x - 50;
    const QString suffix = EnglishOrdinalSuffix(chart_.day);
    const int sw = dayOrMonth ? Width(suffixFont, suffix + u' ') : 0;
    if (!a.isEmpty()) {
      TextAt(p, line, x0 + 50, y - 5, a, TAlign::Left, true);
      TextAt(p, line, x0 + 50 + Width(line, a) + sw, y - 5, b, TAlign::Left, true);
      // The bottom of the suffix lies 40 pixels above that of the line, which raises it like a
      // superscript; `sw` has kept the gap for it between `a` and `b`.
      TextAt(p, suffixFont, x0 + 50 + Width(line, a), y - 45, suffix, TAlign::Left, true);
    } else {
      TextAt(p, line, name ? x0 + 50 : x0 - 60, y - 5, b, TAlign::Left, true);
    }
  } else {
    const QString born = order_.IsWoman() ? QStringLiteral("Née") : QStringLiteral("Né");
    QString text;
    if (dayOrMonth) text = born + QStringLiteral(" le ") + QString::number(chart_.day) + u' ' + MonthName();
    if (yearOn) text += u' ' + QString::number(chart_.year);
    if (place) text += QStringLiteral(" à ") + chart_.city;
    text = text.trimmed();
    // A name that stands alone moves 50 pixels to the left.
    if (name) TextAt(p, big, text.isEmpty() ? x - 50 : x, y, chart_.name, TAlign::Left, true);
    TextAt(p, line, x + Width(big, chart_.name + QStringLiteral("   ")), y, text, TAlign::Left, true);
  }
}

// ---- Sign texts ----

namespace {

// One text on the picture: the chart point whose sign selects the text, the block of twelve lines
// that belongs to that point in the text file, and the rectangle to draw in.
struct TSignRow {
  int point;
  int block;
  QRect rect;
};

enum class TRoutine { Justified, JustifiedSmall, Wrapped };

// The defaults are justified black text; without rows nothing is drawn.
struct TSignLayout {
  std::vector<TSignRow> rows;
  TRoutine routine = TRoutine::Justified;
  QColor colour = Qt::black;
};

// The order of the blocks in the text files, which differs from the order of the rows on some
// pictures. Any point not listed falls into block 7, and Saturn relies on that.
int BlockOf(int point) {
  switch (point) {
    case kArtSun: return 0;
    case kArtAsc: return 1;
    case kArtMoon: return 2;
    case kArtMercury: return 3;
    case kArtVenus: return 4;
    case kArtMars: return 5;
    case kArtJupiter: return 6;
    default: return 7;
  }
}

// Right and bottom are exclusive here, while a QRect made of two points includes both, hence the
// two subtractions. Ltrb(1422, 3680, 3996, 3975) is 2574 wide and 295 high.
QRect Ltrb(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

// The place on the picture follows the position in the list, the block follows the point, so
// reordering the list moves the texts without mixing them up.
std::vector<TSignRow> Rows(std::initializer_list<int> points, auto rectOfRow) {
  std::vector<TSignRow> rows;
  int r = 0;
  for (int p : points) rows.push_back({p, BlockOf(p), rectOfRow(r++)});
  return rows;
}

// The coordinates are pixels of the finished picture. Models with seven rows leave out the
// ascendant, but the other points keep their block numbers, so both kinds can read files of the
// same structure.
TSignLayout LayoutOfModel(int model) {
  TSignLayout l;
  const auto eight = {kArtSun, kArtAsc, kArtMoon, kArtMercury, kArtVenus, kArtMars, kArtJupiter, kArtSaturn};
  const auto seven = {kArtSun, kArtMoon, kArtMercury, kArtVenus, kArtMars, kArtJupiter, kArtSaturn};
  auto stack = [](int left, int top, int right, int bottom, int step) {
    // Each row repeats the first rectangle `step` pixels lower: for model 0, row 2 runs from 3680
    // + 710 = 4390 to 4685.
    return [=](int r) { return Ltrb(left, top + step * r, right, bottom + step * r); };
  };
  // Pairs points and top edges by position. `t` needs at least as many entries as `points`,
  // because its iterator advances without a check.
  auto tops = [](std::initializer_list<int> points, std::initializer_list<int> t, int left, int right, int h) {
    std::vector<TSignRow> rows;
    auto ti = t.begin();
    for (int p : points) {
      rows.push_back({p, BlockOf(p), Ltrb(left, *ti, right, *ti + h)});
      ++ti;
    }
    return rows;
  };
  switch (model) {
    case 0: l.rows = Rows(eight, stack(1422, 3680, 3996, 3975, 355)); break;
    case 1: l.rows = Rows(seven, stack(1422, 3680, 3996, 3975, 355)); break;
    case 2: l.rows = Rows(eight, stack(1426, 5086, 3996, 5381, 350)); break;
    case 3: l.rows = Rows(seven, stack(1426, 5086, 3996, 5381, 350)); break;
    case 4: l.rows = Rows(eight, stack(1426, 4981, 3992, 5276, 350)); break;
    case 5: l.rows = Rows(seven, stack(1426, 4981, 3992, 5276, 350)); break;
    case 6: case 8: case 10: case 12: case 14: case 24:
      // The blocks are written out by hand here and must agree with BlockOf.
      l.rows = {{kArtSun, 0, Ltrb(2354, 2251, 3122, 2469)},    {kArtMoon, 2, Ltrb(1784, 2681, 2556, 2878)},
                {kArtVenus, 4, Ltrb(1714, 3223, 2446, 3415)},  {kArtMercury, 3, Ltrb(3024, 3390, 3794, 3577)},
                {kArtAsc, 1, Ltrb(2962, 2825, 3786, 3031)},    {kArtMars, 5, Ltrb(1756, 3675, 2530, 3881)},
                {kArtJupiter, 6, Ltrb(2870, 4000, 3618, 4205)}, {kArtSaturn, 7, Ltrb(2406, 4413, 3172, 4599)}};
      l.routine = TRoutine::Wrapped;
      l.colour = model == 6 || model == 12 ? ColourOfValue(10242101)
                 : model == 8 || model == 14 ? ColourOfValue(4145034)
                                             : QColor(Qt::black);
      break;
    case 7: case 9: case 11: case 13: case 15: case 25:
      l.rows = {{kArtSun, 0, Ltrb(2354, 2251, 3122, 2469)},    {kArtMoon, 2, Ltrb(1784, 2681, 2556, 2878)},
                {kArtVenus, 4, Ltrb(2952, 2943, 3684, 3145)},  {kArtMercury, 3, Ltrb(1686, 3285, 2444, 3947)},
                {kArtMars, 5, Ltrb(2936, 3579, 3712, 3779)},   {kArtJupiter, 6, Ltrb(2102, 3987, 2838, 4105)},
                {kArtSaturn, 7, Ltrb(2520, 4450, 3286, 4643)}};
      l.routine = TRoutine::Wrapped;
      l.colour = model == 7 || model == 13 ? ColourOfValue(10242101)
                 : model == 9 || model == 15 ? ColourOfValue(4276660)
                                             : QColor(Qt::black);
      break;
    case 16: case 26: l.rows = tops(eight, {821, 1186, 1550, 1896, 2246, 2616, 2976, 3320}, 4113, 5063, 264); break;
    case 17: case 27: l.rows = tops(seven, {1062, 1420, 1770, 2120, 2490, 2848, 3190}, 4113, 5063, 264); break;
    case 28: case 29:
      // The tops are not ascending, because they follow the order of `seven`: Jupiter at 423 and
      // Mars at 567 are printed between the Moon at 259 and Mercury at 731.
      l.rows = tops(seven, {71, 259, 731, 897, 567, 423, 1052}, 1280, 2332, 128);
      l.routine = TRoutine::JustifiedSmall;
      break;
    case 30:
      // Here the points are listed from top to bottom instead, and BlockOf still finds the right
      // text for each.
      l.rows = tops({kArtSun, kArtMoon, kArtJupiter, kArtMars, kArtMercury, kArtVenus, kArtSaturn},
                    {462, 1050, 1402, 1765, 2195, 2685, 3049}, 4270, 6970, 360);
      break;
    default: break;
  }
  return l;
}

QStringList ReadTextLines(const QString& path, bool* ok) {
  QString text;
  *ok = ReadToolText(path, &text);
  // Without this, files with Windows line ends would keep a carriage return on each line. A line
  // end at the close of the file yields one more, empty entry, which counts in the size of the
  // list.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text.split(u'\n');
}

}  // namespace

// An empty name means that the model carries no sign texts. For a woman, model 0 gives
// "quendal-f.txt" in French and "en-quendal-f.txt" in English.
QString TArtworkTexts::SignTextFile() const {
  const int m = order_.Model;
  const bool en = order_.English();
  const QString sex = order_.IsWoman() ? QStringLiteral("-f.txt") : QStringLiteral("-m.txt");
  auto named = [&](const char* base, bool enPrefix, bool enFendral) {
    const QString french = QLatin1String(base) + sex;
    if (!en) return french;
    // Takes precedence over the prefix; this English file is shared by both sexes.
    if (enFendral) return QStringLiteral("en-fendral.txt");
    return enPrefix ? QStringLiteral("en-") + french : french;
  };
  if (m == 0 || m == 1 || m == 4 || m == 5) return named("quendal", true, false);
  if (m == 2 || m == 3) return named("brundelle", true, false);
  if (m >= 6 && m <= 9) return named("fendral", true, false);
  if (m >= 10 && m <= 15) return named("pirouel", false, false);
  if (m == 24 || m == 25) return named("fendral", false, true);
  if (m == 16 || m == 17 || m == 28) return named("brundelle", false, true);
  if (m == 26 || m == 27) return named("pirouel", false, true);
  if (m == 29) return named("fendral", false, true);
  if (m == 30) return named("textecourt", true, false);
  return QString();
}

// Decodes the JPEG, draws the texts and encodes it again. `jpeg` is assigned only after everything
// has succeeded, so a failure leaves the caller's picture as it was; `error` may be null.
bool TArtworkTexts::AddSignTexts(QByteArray& jpeg, QString* error) const {
  const QString file = SignTextFile();
  // No text file for the model counts as success and spares the picture a second lossy encoding.
  if (file.isEmpty()) return true;
  bool ok = false;
  const QStringList lines = ReadTextLines(s_.folder + file, &ok);
  if (!ok) {
    if (error) *error = QStringLiteral("%1: missing").arg(file);
    return false;
  }
  QImage bitmap;
  if (!bitmap.loadFromData(jpeg, "JPEG")) {
    if (error) *error = QStringLiteral("JPEG: unreadable");
    return false;
  }
  // A grey JPEG may load in an 8-bit format, on which QPainter cannot draw or which has no
  // colours.
  bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
  const TSignLayout layout = LayoutOfModel(order_.Model);
  for (const TSignRow& row : layout.rows) {
    const int sign = SignOfLongitude(chart_.Longitude(row.point));
    // Each block holds one line per sign, with signs counted from 1. The Moon (block 2) in sign 5
    // gives 24 + 5 - 1 = 28, counted from 0, so the 29th line of the file.
    const int line = 12 * row.block + sign - 1;
    // A file that is too short stops the whole job; rows already drawn are lost with the local
    // bitmap. The message counts lines from 1, as an editor does.
    if (line >= lines.size()) {
      if (error) *error = QStringLiteral("%1: %2 lines, line %3 wanted")
                             .arg(file, QString::number(lines.size()), QString::number(line + 1));
      return false;
    }
    const QString text = lines[line].trimmed();
    switch (layout.routine) {
      case TRoutine::Wrapped: DrawWrappedText(bitmap, text, ArtFont(s_.textFont, 40), layout.colour, row.rect); break;
      case TRoutine::JustifiedSmall:
      case TRoutine::Justified: {
        // The two justified routines differ only in font family and size; model 30 overrides the
        // size with 70.
        const bool small = layout.routine == TRoutine::JustifiedSmall;
        const int size = order_.Model == 30 ? 70 : small ? 30 : 40;
        DrawJustifiedText(bitmap, text, ArtFont(small ? s_.smallFont : s_.textFont, size), layout.colour, row.rect);
        break;
      }
    }
  }
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(90);
  // JPEG has no transparency, so the alpha channel is dropped before encoding.
  if (!writer.write(bitmap.convertToFormat(QImage::Format_RGB32))) {
    if (error) *error = writer.errorString();
    return false;
  }
  jpeg = buffer.data();
  return true;
}
