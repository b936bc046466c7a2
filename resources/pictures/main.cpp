// Draws the program's own pictures (buttons of the chart page, the close cross of
// the tab row, the logo, the paper background, the waiting ring, the Moon phases)
// into both language folders. No outside artwork: everything is painted here.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const QColor kInk(32, 55, 77);
const QColor kGold(201, 164, 84);
const QColor kPaper(244, 241, 234);

QImage Canvas(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// A round button with a drawing inside; `over` is the picture shown under the mouse.
QImage Button(bool over, const std::function<void(QPainter&)>& inside) {
  QImage image = Canvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(QPointF(12, 10), 22);
  g.setColorAt(0, over ? QColor(255, 248, 224) : QColor(250, 247, 240));
  g.setColorAt(1, over ? QColor(226, 196, 128) : QColor(214, 205, 188));
  p.setBrush(g);
  p.setPen(QPen(over ? QColor(150, 112, 40) : QColor(138, 126, 104), 1.2));
  p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
  p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  inside(p);
  return image;
}

void Wheel(QPainter& p) {
  p.drawEllipse(QPointF(16, 16), 8.5, 8.5);
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6;
    p.drawLine(QPointF(16 + 5 * std::cos(a), 16 + 5 * std::sin(a)), QPointF(16 + 8.5 * std::cos(a), 16 + 8.5 * std::sin(a)));
  }
  p.drawLine(QPointF(16, 16), QPointF(22, 10));
}

void SaveIcon(QPainter& p) {
  p.drawRoundedRect(QRectF(9, 9, 14, 14), 2, 2);
  p.drawRect(QRectF(12, 9, 8, 4.5));
  p.drawLine(QPointF(12, 18), QPointF(20, 18));
}

void Divisions(QPainter& p) {
  p.drawRect(QRectF(9, 9, 14, 14));
  p.drawLine(QPointF(9, 16), QPointF(23, 16));
  p.drawLine(QPointF(16, 9), QPointF(16, 23));
  p.drawLine(QPointF(9, 9), QPointF(23, 23));
  p.drawLine(QPointF(23, 9), QPointF(9, 23));
}

void Book(QPainter& p) {
  p.drawLine(QPointF(16, 11), QPointF(16, 23));
  p.drawPolyline(QPolygonF({QPointF(16, 11), QPointF(9, 9.5), QPointF(9, 21.5), QPointF(16, 23)}));
  p.drawPolyline(QPolygonF({QPointF(16, 11), QPointF(23, 9.5), QPointF(23, 21.5), QPointF(16, 23)}));
}

void Info(QPainter& p) {
  p.setBrush(kInk);
  p.drawEllipse(QPointF(16, 10.5), 1.2, 1.2);
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(16, 14.5), QPointF(16, 22.5));
  p.drawLine(QPointF(13.5, 22.5), QPointF(18.5, 22.5));
}

QImage CloseCross() {
  QImage image = Canvas(12, 12);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(196, 74, 58));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(0.5, 0.5, 11, 11));
  p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(3.8, 3.8), QPointF(8.2, 8.2));
  p.drawLine(QPointF(8.2, 3.8), QPointF(3.8, 8.2));
  return image;
}

QImage Back() {
  QImage image = Canvas(20, 20);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(11, 4), QPointF(5, 10), QPointF(11, 16)}));
  p.drawLine(QPointF(5, 10), QPointF(16, 10));
  return image;
}

// The paper of the pages: a quiet grain on a warm ground.
QImage Paper() {
  QImage image(256, 256, QImage::Format_RGB32);
  QRandomGenerator random(20240521);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const int d = int(random.bounded(9)) - 4;
      image.setPixel(x, y, qRgb(28 + d, 48 + d, 70 + d));
    }
  return image;
}

QImage WaitRing() {
  QImage image = Canvas(64, 64);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6;
    QColor c = kGold;
    c.setAlpha(40 + k * 18);
    p.setPen(QPen(c, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32 + 16 * std::cos(a), 32 + 16 * std::sin(a)), QPointF(32 + 26 * std::cos(a), 32 + 26 * std::sin(a)));
  }
  return image;
}

// The logo: a wheel of twelve sectors under a star.
QImage Logo() {
  QImage image = Canvas(320, 320);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(160, 160);
  p.setBrush(QColor(24, 44, 64));
  p.setPen(QPen(kGold, 5));
  p.drawEllipse(c, 150, 150);
  p.setPen(QPen(kGold, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, 118, 118);
  p.drawEllipse(c, 62, 62);
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6 + M_PI / 12;
    p.drawLine(c + QPointF(62 * std::cos(a), 62 * std::sin(a)), c + QPointF(150 * std::cos(a), 150 * std::sin(a)));
    const double m = k * M_PI / 6;
    p.setBrush(k % 2 ? QColor(238, 226, 196) : kGold);
    p.drawEllipse(c + QPointF(134 * std::cos(m), 134 * std::sin(m)), 6, 6);
    p.setBrush(Qt::NoBrush);
  }
  QPainterPath star;
  for (int k = 0; k < 16; ++k) {
    const double a = -M_PI / 2 + k * M_PI / 8;
    const double r = k % 2 ? 18 : 52;
    const QPointF q = c + QPointF(r * std::cos(a), r * std::sin(a));
    if (k == 0) star.moveTo(q); else star.lineTo(q);
  }
  star.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(246, 232, 190));
  p.drawPath(star);
  return image;
}

// Phase k of 8 (1 new Moon): the lit part of the disc.
QImage MoonPhase(int k) {
  QImage image = Canvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF disc(3, 3, 26, 26);
  p.setPen(QPen(QColor(90, 90, 100), 1));
  p.setBrush(QColor(60, 62, 74));
  p.drawEllipse(disc);
  const double phase = (k - 1) / 8.0 * 2 * M_PI + M_PI / 8;  // middle of the octant
  const double lit = (1 - std::cos(phase)) / 2;
  QPainterPath half;
  const bool waxing = phase < M_PI;
  half.moveTo(16, 3);
  half.arcTo(disc, 90, waxing ? -180 : 180);
  const double w = 13 * std::fabs(1 - 2 * lit);
  QPainterPath terminator;
  terminator.addEllipse(QPointF(16, 16), w, 13);
  QPainterPath litPath;
  if (lit >= 0.5)
    litPath = half.united(terminator);
  else
    litPath = half.subtracted(terminator);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(246, 240, 214));
  p.drawPath(litPath);
  return image;
}

bool Save(const QImage& image, const QString& path, const char* format) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (image.save(path, format)) return true;
  std::fprintf(stderr, "myrel_pictures: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: myrel_pictures <Ressources folder> [stamp]\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  struct ButtonPicture {
    const char* prefix;
    std::function<void(QPainter&)> draw;
  };
  const ButtonPicture buttons[] = {{"btn_menu_somme_", Wheel}, {"btn_menu_s_", SaveIcon}, {"btn_menu_div_", Divisions},
                                   {"btn_menu_int_", Book},    {"btn_menu_i_", Info}};
  bool ok = true;
  for (const char* lang : {"FR", "EN"}) {
    const QString folder = root + u'/' + QLatin1String(lang) + u'/';
    for (const ButtonPicture& b : buttons)
      for (int over = 0; over <= 1; ++over)
        ok = Save(Button(over == 1, b.draw), folder + QStringLiteral("img/%1%2.png").arg(QLatin1String(b.prefix)).arg(over),
                  "PNG") && ok;
    ok = Save(CloseCross(), folder + QStringLiteral("css/img/closewin.png"), "PNG") && ok;
    ok = Save(Back(), folder + QStringLiteral("css/img/btn-ret.png"), "PNG") && ok;
    ok = Save(Paper(), folder + QStringLiteral("images/paper.jpg"), "JPG") && ok;
    ok = Save(WaitRing(), folder + QStringLiteral("images/wait-buzy64.png"), "PNG") && ok;
    ok = Save(Logo(), folder + QStringLiteral("images/logo.png"), "PNG") && ok;
    for (int k = 1; k <= 8; ++k)
      ok = Save(MoonPhase(k), folder + QStringLiteral("images/moonphases_%1.png").arg(k), "PNG") && ok;
  }
  if (ok && argc > 2) {
    QFile stamp(QString::fromLocal8Bit(argv[2]));
    ok = stamp.open(QIODevice::WriteOnly | QIODevice::Truncate) && stamp.write("pictures\n") == 9;
  }
  return ok ? 0 : 1;
}
