// The program's own pictures, drawn at build time into both language folders: the start
// panel's logo, background and choice icons, the icons of the list of open windows and the
// small chart picture of chart lists. Nothing here is copied from elsewhere.
//   myrel_draw_pictures <language folder> [<language folder> ...]
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

const QColor kInk(0x23, 0x33, 0x47);
const QColor kBlue(0x3a, 0x5f, 0x86);
const QColor kGold(0xd9, 0xa4, 0x41);

QImage Canvas(int w, int h, const QColor& fill = Qt::transparent) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(fill);
  return img;
}

// A small chart wheel: two circles, twelve sign divisions and a few planets.
void DrawWheel(QPainter& p, const QPointF& c, double r, const QColor& ring, const QColor& line) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(line, std::max(1.0, r / 14)));
  p.setBrush(ring);
  p.drawEllipse(c, r, r);
  p.setBrush(Qt::white);
  p.drawEllipse(c, r * 0.72, r * 0.72);
  for (int i = 0; i < 12; ++i) {
    const double a = qDegreesToRadians(30.0 * i + 15);
    p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * r * 0.72, c + QPointF(std::cos(a), std::sin(a)) * r);
  }
  p.setPen(QPen(kBlue, std::max(1.0, r / 20)));
  const double planets[] = {20, 95, 140, 230, 300};
  for (double d : planets) {
    const double a = qDegreesToRadians(d);
    p.drawLine(c, c + QPointF(std::cos(a), std::sin(a)) * r * 0.6);
  }
}

bool Save(const QImage& img, const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  if (img.save(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

QImage Logo() {
  QImage img = Canvas(220, 56);
  QPainter p(&img);
  DrawWheel(p, QPointF(28, 28), 24, kGold, QColor(0xff, 0xff, 0xff));
  QFont f(QStringLiteral("DejaVu Sans"), 1);
  f.setPixelSize(24);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(60, 6, 160, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Myrel Astro"));
  f.setPixelSize(10);
  f.setBold(false);
  p.setFont(f);
  p.setPen(QColor(0xd8, 0xe4, 0xee));
  p.drawText(QRectF(62, 36, 160, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("\u2609 \u263D \u263F \u2640 \u2642 \u2643 \u2644"));
  return img;
}

QImage Background() {
  QImage img = Canvas(8, 400);
  QPainter p(&img);
  QLinearGradient g(0, 0, 0, 400);
  g.setColorAt(0, QColor(0xf7, 0xf9, 0xfb));
  g.setColorAt(1, QColor(0xe1, 0xe8, 0xee));
  p.fillRect(img.rect(), g);
  return img;
}

QImage White() { return Canvas(8, 8, QColor(255, 255, 255, 200)); }

// The four choices of the start panel.
QImage ChoiceIcon(int kind) {
  QImage img = Canvas(40, 40);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kInk, 2));
  switch (kind) {
    case 0: {  // open: a folder with a chart
      p.setBrush(kGold);
      QPainterPath folder;
      folder.moveTo(4, 12);
      folder.lineTo(15, 12);
      folder.lineTo(18, 15);
      folder.lineTo(36, 15);
      folder.lineTo(36, 34);
      folder.lineTo(4, 34);
      folder.closeSubpath();
      p.drawPath(folder);
      DrawWheel(p, QPointF(20, 24), 8, QColor(0xd8, 0xe4, 0xee), kInk);
      break;
    }
    case 1:  // new: a wheel and a plus
      DrawWheel(p, QPointF(18, 20), 15, QColor(0xd8, 0xe4, 0xee), kInk);
      p.setPen(QPen(QColor(0x2e, 0x8b, 0x57), 4));
      p.drawLine(QPointF(32, 26), QPointF(32, 38));
      p.drawLine(QPointF(26, 32), QPointF(38, 32));
      break;
    case 2: {  // horary: a clock face
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(20, 20), 16, 16);
      for (int i = 0; i < 12; ++i) {
        const double a = qDegreesToRadians(30.0 * i);
        p.drawLine(QPointF(20, 20) + QPointF(std::cos(a), std::sin(a)) * 13,
                   QPointF(20, 20) + QPointF(std::cos(a), std::sin(a)) * 16);
      }
      p.setPen(QPen(kBlue, 3));
      p.drawLine(QPointF(20, 20), QPointF(20, 9));
      p.drawLine(QPointF(20, 20), QPointF(28, 24));
      break;
    }
    default: {  // help: a question mark in a circle
      p.setBrush(kBlue);
      p.drawEllipse(QPointF(20, 20), 16, 16);
      QFont f(QStringLiteral("DejaVu Sans"), 1);
      f.setPixelSize(24);
      f.setBold(true);
      p.setFont(f);
      p.setPen(Qt::white);
      p.drawText(QRectF(4, 4, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
    }
  }
  return img;
}

// The icons of the list of open windows, by the digit the list writes:
// 0 chart, 1 two-chart or derived chart, 2 document page, 3 transits, 4 ephemerides and
// tables, 5 interpretation, 6 map, 7 graph, 8 technique window, 9 any other window.
QImage WindowIcon(int kind) {
  QImage img = Canvas(20, 20);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kInk, 1.2));
  auto page = [&] {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 2, 12, 16));
  };
  switch (kind) {
    case 0: DrawWheel(p, QPointF(10, 10), 8.5, QColor(0xd8, 0xe4, 0xee), kInk); break;
    case 1:
      DrawWheel(p, QPointF(10, 10), 8.5, QColor(0xf3, 0xdc, 0xae), kInk);
      break;
    case 2:
      page();
      for (int y = 6; y <= 14; y += 3) p.drawLine(QPointF(6, y), QPointF(14, y));
      break;
    case 3:
      DrawWheel(p, QPointF(10, 10), 8.5, QColor(0xd8, 0xe4, 0xee), kInk);
      p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 2));
      p.drawArc(QRectF(1, 1, 18, 18), 30 * 16, 120 * 16);
      break;
    case 4:
      page();
      for (int y = 5; y <= 15; y += 5) p.drawLine(QPointF(4, y), QPointF(16, y));
      p.drawLine(QPointF(10, 2), QPointF(10, 18));
      break;
    case 5:
      page();
      p.setPen(QPen(kBlue, 1.2));
      for (int y = 6; y <= 14; y += 2) p.drawLine(QPointF(6, y), QPointF(y == 14 ? 10 : 14, y));
      break;
    case 6:
      p.setBrush(QColor(0xa9, 0xd1, 0xe8));
      p.drawEllipse(QPointF(10, 10), 8.5, 8.5);
      p.setBrush(QColor(0x7f, 0xb0, 0x6c));
      p.drawEllipse(QRectF(5, 6, 6, 5));
      p.drawEllipse(QRectF(10, 11, 5, 4));
      break;
    case 7:
      p.drawLine(QPointF(3, 17), QPointF(17, 17));
      p.drawLine(QPointF(3, 3), QPointF(3, 17));
      p.setPen(QPen(kBlue, 1.6));
      p.drawPolyline(QPolygonF({QPointF(3, 14), QPointF(7, 8), QPointF(11, 12), QPointF(16, 4)}));
      break;
    case 8:
      p.setBrush(kGold);
      p.drawEllipse(QPointF(10, 10), 7, 7);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(10, 10), 3, 3);
      break;
    default:
      p.setBrush(QColor(0xd8, 0xe4, 0xee));
      p.drawRoundedRect(QRectF(2, 4, 16, 12), 2, 2);
  }
  return img;
}

// The small picture of a chart in chart lists: red stands for transparent, as in the
// lists that draw it.
QImage ChartListPicture() {
  QImage img = Canvas(36, 36, QColor(255, 0, 0));
  QPainter p(&img);
  DrawWheel(p, QPointF(18, 18), 16, QColor(0xd8, 0xe4, 0xee), kInk);
  p.end();
  return img.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: myrel_draw_pictures <language folder>...\n");
    return 2;
  }
  bool ok = true;
  for (int a = 1; a < argc; ++a) {
    const QString folder = QString::fromLocal8Bit(argv[a]) + QLatin1Char('/');
    ok = Save(Logo(), folder + "images/logointro.png") && ok;
    ok = Save(Background(), folder + "images/panneau-fond.png") && ok;
    ok = Save(White(), folder + "images/tres-blanc.png") && ok;
    const char* choices[] = {"intro-ouvrir", "intro-nouveau", "intro-horaire", "intro-aide"};
    for (int i = 0; i < 4; ++i) ok = Save(ChoiceIcon(i), folder + "images/" + choices[i] + ".png") && ok;
    for (int i = 0; i < 10; ++i) ok = Save(WindowIcon(i), folder + QStringLiteral("images/listwin%1.png").arg(i)) && ok;
    ok = Save(ChartListPicture(), folder + "carte1.bmp") && ok;
  }
  return ok ? 0 : 1;
}
