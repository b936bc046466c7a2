#include "techniques/Biorythmes.h"

#include "drawing/DrawGraph.h"
#include "drawing/DrawPalette.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace {

// Palette colours of the drawing: frame and lines, texts, the three curves.
constexpr int kFrameColour = 7, kTextColour = 0;
constexpr int kEmotionalColour = 1, kIntellectualColour = 2, kPhysicalColour = 12, kNameColour = 9;

QColor Palette(int n) { return ToQColor(Tgraph::ResolveColor(TColor(n))); }

QFont DrawFont(double pointSize, bool bold = false) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(std::max(1, int(std::lround(pointSize))));
  f.setBold(bold);
  return f;
}

}  // namespace

TBioPeriods BiorhythmPeriods(bool corrected) {
  return corrected ? TBioPeriods{23.688437, 28.426125, 33.163812} : TBioPeriods{23.0, 28.0, 33.0};
}

double BiorhythmValue(double daysLived, double period) {
  return 100.0 * std::sin(2.0 * M_PI * FloatMod(daysLived, period) / period);
}

double AddMonths(double jd, int months) {
  const TSplitJulDay d = SplitJulDay(jd);
  int month = d.month - 1 + months;
  int year = d.year + int(std::floor(month / 12.0));
  month = ((month % 12) + 12) % 12 + 1;
  return JulDayOf(d.day, month, year);
}

TBiorythmes::TBiorythmes(int months, bool corrected, double birthJD)
    : BirthJD(birthJD), Months(months), Corrected(corrected), Periods(BiorhythmPeriods(corrected)) {}

QImage TBiorythmes::Draw(double startJD, bool large) const {
  if (BirthJD == 0) return {};
  const double j0 = JulDayAtMidnight(startJD);
  const double j1 = AddMonths(j0, Months);
  const double lived = j0 - BirthJD;
  const double scale = large ? 3.0 : kScreenScale;
  QImage image(int(std::lround(kWorldWidth * scale)) + 1, int(std::lround(kWorldHeight * scale)) + 1,
               QImage::Format_ARGB32);
  image.fill(QColor::fromRgb(TBiorythmes::kBackground));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  const int days = int(std::lround(j1 - j0));
  const double m = days > 0 ? double(kWorldWidth) / days : 0;
  auto pen = [&p](int colour, double width) { p.setPen(QPen(Palette(colour), width)); };

  // The days, one column each, every other one shaded.
  pen(kFrameColour, 0.5);
  for (int k = 1; k < days; k += 2) p.fillRect(QRectF(k * m, 0, m, 312), QColor(0xE4, 0xF1, 0xF8));
  for (int k = 1; k < days; k += 2) p.drawRect(QRectF(k * m, 0, m, 312));

  // The legend: a sample of each curve in its colour and its name; the kind of cycles;
  // the person at the right.
  struct TCurve {
    int colour;
    double period;
    int text;
  };
  const TCurve curves[3] = {{kEmotionalColour, Periods.Emotional, 2720},
                            {kIntellectualColour, Periods.Intellectual, 2721},
                            {kPhysicalColour, Periods.Physical, 2722}};
  p.setFont(DrawFont(7));
  for (int i = 0; i < 3; ++i) {
    pen(curves[i].colour, 2.0);
    p.drawLine(QPointF(3, 343 + 8 * i), QPointF(33, 343 + 8 * i));
    pen(kTextColour, 0.5);
    p.drawText(QPointF(40, 346 + 8 * i), GetResTextNum(curves[i].text));
  }
  p.drawText(QPointF(330, 346), GetResText(Corrected ? QStringLiteral("Bior_1") : QStringLiteral("Bior_2")));
  p.setFont(DrawFont(9, true));
  pen(kNameColour, 0.5);
  p.drawText(QRectF(340, 336, 422, 14), Qt::AlignRight | Qt::AlignTop, Name);

  // The zero line and the frame.
  pen(kFrameColour, 0.5);
  p.drawLine(QPointF(0, 156), QPointF(kWorldWidth, 156));
  p.drawRect(QRectF(0, 0, kWorldWidth, kWorldHeight));

  // The day numbers (only the odd ones beyond two months) and the month labels.
  struct TMonthLabel {
    double x;
    QString text;
  };
  std::vector<TMonthLabel> labels;
  pen(kTextColour, 0.5);
  p.setFont(DrawFont(days < 64 ? 7 : 5.5));
  for (int k = 0; k < days; ++k) {
    const TSplitJulDay d = SplitJulDay(j0 + k);
    if (d.day == 1 && labels.size() < 6)
      labels.push_back({std::round(k * m + 2), MonthNameOf(d.month) + QLatin1Char(' ') + QString::number(d.year)});
    if (days >= 64 && d.day % 2 == 0) continue;
    const double right = days >= 64 ? k * m + std::trunc(m) : k * m + m - 1;
    p.drawText(QRectF(right - 20, 316, 20, 10), Qt::AlignRight | Qt::AlignVCenter, QString::number(d.day));
  }

  // The curves, every half day, emotional first.
  for (const TCurve& c : curves) {
    QPainterPath path;
    for (int i = 0; i <= 2 * days; ++i) {
      const QPointF at(i * m / 2.0, ValueY(BiorhythmValue(lived + i / 2.0, c.period)));
      if (i == 0)
        path.moveTo(at);
      else
        path.lineTo(at);
    }
    p.setBrush(Qt::NoBrush);
    pen(c.colour, 2.0);
    if (m > 0) p.drawPath(path);
  }

  pen(kFrameColour, 1.0);
  p.drawLine(QPointF(0, 312), QPointF(kWorldWidth, 312));
  p.drawLine(QPointF(0, 336), QPointF(kWorldWidth, 336));
  pen(kTextColour, 0.5);
  p.setFont(DrawFont(8));
  for (const TMonthLabel& l : labels) p.drawText(QRectF(l.x, 324, 200, 12), Qt::AlignLeft | Qt::AlignVCenter, l.text);
  if (large) {
    pen(kFrameColour, 1.0);
    p.drawRect(QRectF(0, 0, kWorldWidth - 1, kWorldHeight));
  }
  p.end();
  return image;
}
