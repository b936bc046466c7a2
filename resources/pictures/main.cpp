// Draws the program's own pictures (buttons of the chart page, the close cross of
// the tab row, the logo, the paper background, the waiting ring, the Moon phases,
// the textures of the chart designs and the white the wheels blend)
// into both language folders. No outside artwork: everything is painted here.
#include "chartfiles_pictures.h"
#include "china_pictures.h"
#include "decl_pictures.h"
#include "designer_pictures.h"
#include "period_pictures.h"
#include "rating_pictures.h"
#include "timeline_pictures.h"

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
#include <vector>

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

// The ground of the welcome page: a quiet grain on night blue, under the light card.
QImage NightGrain() {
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

// Value noise on a torus: a lattice of random values, periodic in both directions,
// smoothly interpolated, so that a texture tiles without seams.
class SeamlessNoise {
public:
  SeamlessNoise(int period, unsigned seed) : period_(period), values_(size_t(period * period)) {
    unsigned state = seed;
    for (double& v : values_) {
      state = state * 1664525u + 1013904223u;
      v = (state >> 8) / double(1u << 24);
    }
  }
  double At(double x, double y) const {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = Smooth(x - x0), fy = Smooth(y - y0);
    const double a = Value(x0, y0), b = Value(x0 + 1, y0), c = Value(x0, y0 + 1), d = Value(x0 + 1, y0 + 1);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
  }

private:
  static double Smooth(double t) { return t * t * (3 - 2 * t); }
  double Value(int x, int y) const {
    x = ((x % period_) + period_) % period_;
    y = ((y % period_) + period_) % period_;
    return values_[size_t(y * period_ + x)];
  }
  int period_;
  std::vector<double> values_;
};

// Fractal noise 0..1 over an image of `size` pixels that tiles.
double Fractal(const std::vector<SeamlessNoise>& octaves, int size, int x, int y) {
  double sum = 0, weight = 0, amplitude = 1;
  for (size_t o = 0; o < octaves.size(); ++o) {
    const double cells = double(4 << o);
    sum += amplitude * octaves[o].At(x * cells / size, y * cells / size);
    weight += amplitude;
    amplitude *= 0.55;
  }
  return sum / weight;
}

std::vector<SeamlessNoise> Octaves(int count, unsigned seed) {
  std::vector<SeamlessNoise> octaves;
  for (int o = 0; o < count; ++o) octaves.emplace_back(4 << o, seed + 7919u * unsigned(o));
  return octaves;
}

QColor Mix(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// A texture of fractal noise between two colours, with an optional fibre pattern.
QImage NoiseTexture(int size, unsigned seed, const QColor& low, const QColor& high, double contrast,
                    const std::function<double(int, int)>& extra = nullptr) {
  const auto octaves = Octaves(5, seed);
  QImage image(size, size, QImage::Format_RGB32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double t = 0.5 + (Fractal(octaves, size, x, y) - 0.5) * contrast;
      if (extra) t += extra(x, y);
      image.setPixelColor(x, y, Mix(low, high, t));
    }
  return image;
}

// The textures of the chart designs: seamless noise between two colours.
struct Texture {
  const char* file;
  unsigned seed;
  QColor low, high;
  double contrast;
  std::function<double(int, int)> extra;
};

std::vector<Texture> Textures() {
  constexpr int kTile = 256;
  return {
      {"text_0001.jpg", 11u, QColor(236, 224, 196), QColor(252, 246, 230), 2.2, nullptr},  // parchment
      {"text_0002.jpg", 23u, QColor(196, 216, 238), QColor(246, 250, 255), 2.6, nullptr},  // pale sky
      {"text_0003.jpg", 37u, QColor(204, 218, 204), QColor(244, 248, 242), 2.0,            // sage marble
       [](int x, int y) { return 0.08 * std::sin((x + y) * 2 * M_PI / kTile * 3 + 4 * std::sin(y * 2 * M_PI / kTile)); }},
      {"text_0004.jpg", 41u, QColor(222, 220, 214), QColor(248, 247, 243), 1.4,            // linen
       [](int x, int y) { return 0.05 * (std::sin(x * 2 * M_PI / 4) + std::sin(y * 2 * M_PI / 4)); }},
      {"text_0005.jpg", 53u, QColor(22, 38, 78), QColor(52, 78, 128), 2.4, nullptr},     // night
      {"text_0006.jpg", 67u, QColor(230, 214, 180), QColor(248, 238, 214), 2.0, nullptr},  // sand
  };
}

// The mark of the month calendar beside a transit of a lord of a running Indian period:
// a gold five-pointed star on a dark ring.
QImage ImportantPlane() {
  QImage image(18, 18, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(120, 80, 10), 1.2));
  p.setBrush(QColor(255, 246, 214));
  p.drawEllipse(QRectF(1, 1, 16, 16));
  QPolygonF star;
  for (int k = 0; k < 10; ++k) {
    const double r = k % 2 ? 3.0 : 7.0, a = -M_PI / 2 + k * M_PI / 5;
    star << QPointF(9 + r * std::cos(a), 9 + r * std::sin(a));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(214, 150, 20));
  p.drawPolygon(star);
  return image;
}

// The blank chart form printed 190 mm square: the outer rim of twelve signs with their
// degree marks, an inner ring for the houses and the centre left empty for the hand.
QImage BlankChartForm() {
  const int side = 2244;  // 190 mm at 300 dots per inch
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(side / 2.0, side / 2.0);
  const double rOuter = side * 0.48, rSigns = side * 0.41, rDegrees = side * 0.395, rHouses = side * 0.30,
               rInner = side * 0.12;
  const QColor ink(40, 40, 40);
  p.setPen(QPen(ink, 5));
  for (double r : {rOuter, rSigns, rHouses}) p.drawEllipse(c, r, r);
  p.setPen(QPen(ink, 3));
  p.drawEllipse(c, rInner, rInner);
  auto at = [&c](double r, double degrees) {
    const double a = degrees * M_PI / 180.0;
    return QPointF(c.x() - r * std::cos(a), c.y() + r * std::sin(a));
  };
  for (int d = 0; d < 360; ++d) {
    const double len = d % 30 == 0 ? rOuter : d % 10 == 0 ? rSigns - side * 0.03 : d % 5 == 0 ? rDegrees - side * 0.01 : rDegrees;
    p.setPen(QPen(ink, d % 30 == 0 ? 5 : 2));
    p.drawLine(at(rSigns, d), at(d % 30 == 0 ? rOuter : len, d));
  }
  p.setPen(QPen(QColor(150, 150, 150), 2, Qt::DashLine));
  for (int h = 0; h < 12; ++h) p.drawLine(at(rInner, h * 30.0), at(rHouses, h * 30.0));
  return image;
}

// The button of a listed event that opens its chart: a small wheel with its cross of angles.
QImage ChartLinkButton() {
  QImage image = Canvas(18, 18);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(QColor(250, 247, 240));
  p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
  p.drawEllipse(QRectF(5, 5, 8, 8));
  p.drawLine(QPointF(1.5, 9), QPointF(16.5, 9));
  p.drawLine(QPointF(9, 1.5), QPointF(9, 16.5));
  return image;
}

// The button of a listed place that shows it on the world map: a globe with its meridians
// and parallels.
QImage GlobeButton() {
  QImage image = Canvas(18, 18);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kInk, 1.1));
  p.setBrush(QColor(200, 224, 244));
  p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(5.5, 1.5, 7, 15));
  p.drawLine(QPointF(9, 1.5), QPointF(9, 16.5));
  p.drawLine(QPointF(1.5, 9), QPointF(16.5, 9));
  p.drawLine(QPointF(3, 5.2), QPointF(15, 5.2));
  p.drawLine(QPointF(3, 12.8), QPointF(15, 12.8));
  return image;
}

bool Save(const QImage& image, const QString& path, const char* format, int quality = -1) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (image.save(path, format, quality)) return true;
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
    // The paper of the program's pages and the chart pages' default background: a
    // light warm grain, close to the pages' own ground so that panels and text keep
    // their contrast on it.
    ok = Save(NoiseTexture(256, 53u, QColor(234, 228, 214), QColor(251, 249, 243), 1.3),
              folder + QStringLiteral("images/paper.jpg"), "JPG", 90) && ok;
    // The full ephemeris names its ground beside the page: the paper on screen, plain
    // white when printed.
    ok = Save(NoiseTexture(256, 53u, QColor(234, 228, 214), QColor(251, 249, 243), 1.3),
              folder + QStringLiteral("paper.jpg"), "JPG", 90) && ok;
    {
      QImage white(16, 16, QImage::Format_RGB32);
      white.fill(Qt::white);
      ok = Save(white, folder + QStringLiteral("fblanc.jpg"), "JPG", 90) && ok;
    }
    ok = Save(NightGrain(), folder + QStringLiteral("images/fond_accueil.jpg"), "JPG") && ok;
    ok = Save(WaitRing(), folder + QStringLiteral("images/wait-buzy64.png"), "PNG") && ok;
    ok = Save(Logo(), folder + QStringLiteral("images/logo.png"), "PNG") && ok;
    ok = Save(ImportantPlane(), folder + QStringLiteral("images/importantplane.png"), "PNG") && ok;
    for (int k = 1; k <= 8; ++k)
      ok = Save(MoonPhase(k), folder + QStringLiteral("images/moonphases_%1.png").arg(k), "PNG") && ok;
    for (const Texture& t : Textures())
      ok = Save(NoiseTexture(256, t.seed, t.low, t.high, t.contrast, t.extra),
                folder + QStringLiteral("images/") + QLatin1String(t.file), "JPG", 90) && ok;
    // The quiet grey-blue ground behind the program's dialogs.
    ok = Save(NoiseTexture(256, 97u, QColor(212, 219, 231), QColor(242, 245, 250), 1.4),
              folder + QStringLiteral("images/fond_6b.jpg"), "JPG", 90) && ok;
    ok = Save(BlankChartForm(), folder + QStringLiteral("images/vierge.jpg"), "JPG", 90) && ok;
    // The pale blue ground of the tips dialog.
    ok = Save(NoiseTexture(256, 89u, QColor(222, 232, 244), QColor(250, 252, 255), 1.6),
              folder + QStringLiteral("fondastuces.jpg"), "JPG", 90) && ok;
    // The white that the wheels blend, translucent, behind house numbers and sign marks.
    QImage white(32, 32, QImage::Format_ARGB32);
    white.fill(Qt::white);
    ok = Save(white, folder + QStringLiteral("css/img/blanc-trans-max.png"), "PNG") && ok;
    // The lighter white of the dignity tables' plain cells.
    QImage lightWhite(32, 32, QImage::Format_ARGB32);
    lightWhite.fill(QColor(255, 255, 255, 150));
    ok = Save(lightWhite, folder + QStringLiteral("css/img/blanc-trans.png"), "PNG") && ok;
    // The previous and next arrows of the Ashtakavarga charts' page, and its ground.
    for (const bool left : {true, false}) {
      QImage arrow = Canvas(32, 32);
      QPainter painter(&arrow);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(QPen(kInk, 1.5));
      painter.setBrush(kGold);
      const double d = left ? -1 : 1;
      const QPointF tri[3] = {QPointF(16 + 9 * d, 16), QPointF(16 - 7 * d, 6), QPointF(16 - 7 * d, 26)};
      painter.drawPolygon(tri, 3);
      painter.end();
      ok = Save(arrow, folder + (left ? QStringLiteral("images/fll_n.png") : QStringLiteral("images/flr_n.png")), "PNG") &&
           ok;
    }
    ok = Save(NoiseTexture(256, 61u, QColor(238, 234, 222), QColor(252, 250, 245), 1.2), folder + QStringLiteral("Fond.jpg"),
              "JPG", 90) && ok;
    ok = Save(ChartLinkButton(), folder + QStringLiteral("css/img/btncarte.png"), "PNG") && ok;
    // The two links of a row of the best places: its return chart, the place on the map.
    ok = Save(ChartLinkButton(), folder + QStringLiteral("images/carte3.png"), "PNG") && ok;
    ok = Save(GlobeButton(), folder + QStringLiteral("css/img/earth-2.png"), "PNG") && ok;
    // The dark blue behind the white headings of the star lists.
    QImage darkBlue(8, 8, QImage::Format_RGB32);
    darkBlue.fill(QColor(29, 63, 110));
    ok = Save(darkBlue, folder + QStringLiteral("css/img/bleu-fonce.png"), "PNG") && ok;
    ok = DrawChartFilePictures(folder) && ok;
    ok = DrawRatingPictures(folder) && ok;
    ok = DrawTimelinePictures(folder) && ok;
    ok = DrawTransitListPictures(folder) && ok;
    ok = DrawPeriodPictures(folder) && ok;
    ok = DrawDesignerPictures(folder) && ok;
    ok = DrawDeclinationPictures(folder) && ok;
    ok = DrawChinaPictures(folder) && ok;
  }
  if (ok && argc > 2) {
    QFile stamp(QString::fromLocal8Bit(argv[2]));
    ok = stamp.open(QIODevice::WriteOnly | QIODevice::Truncate) && stamp.write("pictures\n") == 9;
  }
  return ok ? 0 : 1;
}
