// picturegen: draws the program's pictures (the textures of the chart designs and
// the small pictures the pages and wheels blend in) into the language folders of a
// base folder. No outside artwork: every picture is computed here, the textures from
// seamless value noise, so a build makes the same files every time.
//
//   picturegen <Ressources folder>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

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

struct Picture {
  QString Path;  // relative to a language folder
  std::function<QImage()> Make;
};

std::vector<Picture> Pictures() {
  constexpr int kTile = 256;
  return {
      // Parchment: warm and light, for the centre discs of the traditional wheels.
      {QStringLiteral("images/text_0001.jpg"),
       [] { return NoiseTexture(kTile, 11u, QColor(236, 224, 196), QColor(252, 246, 230), 2.2); }},
      // Sky: pale blue with soft clouds.
      {QStringLiteral("images/text_0002.jpg"),
       [] { return NoiseTexture(kTile, 23u, QColor(196, 216, 238), QColor(246, 250, 255), 2.6); }},
      // Sage marble: green-grey with faint veins.
      {QStringLiteral("images/text_0003.jpg"),
       [] {
         return NoiseTexture(kTile, 37u, QColor(204, 218, 204), QColor(244, 248, 242), 2.0, [](int x, int y) {
           return 0.08 * std::sin((x + y) * 2 * M_PI / kTile * 3 + 4 * std::sin(y * 2 * M_PI / kTile));
         });
       }},
      // Linen: light grey with a woven cross pattern.
      {QStringLiteral("images/text_0004.jpg"),
       [] {
         return NoiseTexture(kTile, 41u, QColor(222, 220, 214), QColor(248, 247, 243), 1.4, [](int x, int y) {
           return 0.05 * (std::sin(x * 2 * M_PI / 4) + std::sin(y * 2 * M_PI / 4));
         });
       }},
      // Night: deep blue for the dial's centre.
      {QStringLiteral("images/text_0005.jpg"),
       [] { return NoiseTexture(kTile, 53u, QColor(22, 38, 78), QColor(52, 78, 128), 2.4); }},
      // Sand: the humanist wheel's border.
      {QStringLiteral("images/text_0006.jpg"),
       [] { return NoiseTexture(kTile, 67u, QColor(230, 214, 180), QColor(248, 238, 214), 2.0); }},
      // The white blended behind house numbers and sign marks.
      {QStringLiteral("css/img/blanc-trans-max.png"),
       [] {
         QImage image(32, 32, QImage::Format_ARGB32);
         image.fill(Qt::white);
         return image;
       }},
  };
}

bool Write(const QImage& image, const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImageWriter writer(path);
  if (path.endsWith(QLatin1String(".jpg"))) writer.setQuality(90);
  if (!writer.write(image)) {
    std::fprintf(stderr, "picturegen: cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: picturegen <Ressources folder>\n");
    return 2;
  }
  const QDir root(QString::fromLocal8Bit(argv[1]));
  bool ok = true;
  for (const Picture& picture : Pictures()) {
    const QImage image = picture.Make();
    for (const char* language : {"FR", "EN"}) ok &= Write(image, root.filePath(QString::fromLatin1(language) + u'/' + picture.Path));
  }
  return ok ? 0 : 1;
}
