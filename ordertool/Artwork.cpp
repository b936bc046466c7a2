/*
 * Composes the picture of an order and writes it as a JPEG. TComposer turns the model number into
 * a TPlan, a plain description of layers, regions to colour and captions; Run carries it out by
 * flooding black regions of each layer with the colour of a point's sign and stacking the layers
 * on the bitmap. ComposeArtwork then draws the captions, encodes, adds the sign texts and the
 * density to the encoded bytes, and saves. The regions are found through seed keys built from
 * model and step, so plans and seed table must agree. A missing layer or seed travels as TFailure
 * up to ComposeArtwork.
 */
#include "ordertool/Artwork.h"

#include "foundation/AngleArithmetic.h"
#include "platform/SaveFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QTextStream>

#include <functional>
#include <stdexcept>
#include <vector>

// Scanline flood fill. Painting a pixel makes it no longer black, which also marks it as visited,
// so no separate map is needed. A seed outside the image or on a pixel that is not black changes
// nothing.
void FillBlackRegion(QImage& layer, QPoint seed, const QColor& colour) {
  if (!layer.rect().contains(seed)) return;
  // The rows are read and written as QRgb below, which is right only for 32-bit pixels. The
  // caller's image itself is replaced by the converted one.
  if (layer.format() != QImage::Format_ARGB32) layer = layer.convertToFormat(QImage::Format_ARGB32);
  auto black = [&layer](int x, int y) {
    const QRgb c = reinterpret_cast<const QRgb*>(layer.constScanLine(y))[x];
    // Only pure black that is at least half opaque belongs to a region; a pixel of 1,1,1 already
    // counts as border.
    return qAlpha(c) >= 128 && qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0;
  };
  if (!black(seed.x(), seed.y())) return;
  const QRgb paint = qRgba(colour.red(), colour.green(), colour.blue(), 255);
  // Without this return the loop would not end on a region of several rows: painted pixels would
  // still test as black and neighbouring rows would push each other for ever.
  if (paint == qRgba(0, 0, 0, 255)) return;  // black on black changes nothing
  std::vector<QPoint> stack{seed};
  const int w = layer.width(), h = layer.height();
  while (!stack.empty()) {
    const QPoint p = stack.back();
    stack.pop_back();
    const int y = p.y();
    // Several runs can push the same stretch, and it may have been painted since this point was
    // put on the stack.
    if (!black(p.x(), y)) continue;
    int left = p.x(), right = p.x();
    while (left > 0 && black(left - 1, y)) --left;
    while (right + 1 < w && black(right + 1, y)) ++right;
    QRgb* row = reinterpret_cast<QRgb*>(layer.scanLine(y));
    for (int x = left; x <= right; ++x) row[x] = paint;
    // Only the columns of the run just painted are searched in the rows above and below, so
    // regions that touch merely at a corner stay separate.
    for (int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool inRun = false;
      for (int x = left; x <= right; ++x) {
        const bool b = black(x, ny);
        // One point for each black stretch is enough, as the fill widens it both ways later. With
        // black at columns 3, 4 and 7, only 3 and 7 are pushed.
        if (b && !inRun) stack.push_back(QPoint(x, ny));
        inRun = b;
      }
    }
  }
}

// Writes the density into the JFIF header of an encoded JPEG without encoding it again. Returns
// false, with the bytes unchanged, when there is no such header near the start.
bool SetJpegDensity(QByteArray& jpeg, int horizontal, int vertical) {
  // The length 5 is given so that the closing zero byte belongs to the search. The last byte
  // written is at + 11, hence the test for at + 12 bytes.
  const qsizetype at = jpeg.left(50).indexOf(QByteArray("JFIF\0", 5));
  if (at < 0 || jpeg.size() < at + 12) return false;
  // The five identifier bytes and two version bytes come first, then the unit, where 1 means dots
  // per inch.
  jpeg[at + 7] = 1;
  // Each density takes two bytes, the high one first: 300 is 0x012C and is stored as 1 and 44.
  // Only the low 16 bits of a value are kept.
  jpeg[at + 8] = char((horizontal >> 8) & 0xFF);
  jpeg[at + 9] = char(horizontal & 0xFF);
  jpeg[at + 10] = char((vertical >> 8) & 0xFF);
  jpeg[at + 11] = char(vertical & 0xFF);
  return true;
}

namespace {
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
  // A temporary file beside it, renamed over it once complete: a write stopped at any moment
  // leaves the previous file or the new one, never a part.
  TSaveFile f(path);
  // The tests run in this order, so a failed or short write is never committed over the existing
  // file.
  if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit()) return true;
  if (error) *error = QStringLiteral("%1: %2").arg(path, f.errorString());
  return false;
}
}  // namespace

bool SetJpegDensity(const QString& file, int horizontal, int vertical) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray bytes = f.readAll();
  // Closed before WriteWholeFile replaces the file at the same path.
  f.close();
  return SetJpegDensity(bytes, horizontal, vertical) && WriteWholeFile(file, bytes, nullptr);
}

// Reads the table of fill points, one "key x y" on a line. Lines of another shape are skipped, a
// repeated key keeps its last point, and a file that cannot be opened leaves just the built-in
// points.
TSeedTable TSeedTable::Read(const QString& path) {
  TSeedTable t;
  QFile f(path);
  if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream in(&f);
    while (!in.atEnd()) {
      // What follows a # is dropped and spaces are reduced: "mug.3 120 450 # left" gives the key
      // mug.3 and the point 120, 450.
      const QString line = in.readLine().section(u'#', 0, 0).simplified();
      const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
      if (parts.size() != 3) continue;
      bool okX = false, okY = false;
      const int x = parts[1].toInt(&okX), y = parts[2].toInt(&okY);
      if (okX && okY) t.seeds_[parts[0]] = QPoint(x, y);
    }
  }
  // Model 0's table is fixed: its templates are drawn to it.
  static const int model0[22][2] = {{1536, 2174}, {3535, 2424}, {3434, 3434}, {1500, 3400}, {2450, 2800},
                                    {1150, 6300}, {2000, 2700}, {1184, 3800}, {1216, 4572}, {3300, 3000},
                                    {2640, 2540}, {1160, 4172}, {1224, 3133}, {1208, 3365}, {1228, 5009},
                                    {1200, 4956}, {3760, 3317}, {1184, 5252}, {1080, 5563}, {1160, 2200},
                                    {3680, 2334}, {1150, 6000}};
  // Entered after the file, so these points replace any steps0 lines in it. The keys count from 1
  // like those StepTable builds: the first pair becomes steps0.1, and the 22 pairs match model 0's
  // 22 steps.
  for (int n = 0; n < 22; ++n) t.seeds_[QStringLiteral("steps0.%1").arg(n + 1)] = QPoint(model0[n][0], model0[n][1]);
  t.seeds_[QStringLiteral("twelve.105.mars")] = QPoint(1830, 2412);
  return t;
}

// An unknown key gives no value instead of a default point, which lets Run stop and name the key
// rather than colour the wrong place.
std::optional<QPoint> TSeedTable::Find(const QString& key) const {
  const auto it = seeds_.find(key);
  if (it == seeds_.end()) return std::nullopt;
  return it->second;
}

// StepTable builds layer file names from these strings for the models without a list of their own,
// 0 and 4 among them; changing one there changes which files are looked for.
QString ModelFilePrefix(int model) {
  switch (model) {
    case 0: return QStringLiteral("QUENDAL_ASCENDENT");
    case 1: return QStringLiteral("QUENDAL_SANS_ASCENDENT");
    case 2: return QStringLiteral("BRUNDELLE_asc_");
    case 3: return QStringLiteral("Brundelle_");
    case 4: return QStringLiteral("OSTREVAL_asc_4lignes");
    case 5: return QStringLiteral("OSTREVAL_SANS_ASC_4lignes");
    case 6: return QStringLiteral("Fendral bleue avec Asc");
    case 7: return QStringLiteral("Fendral bleue sans Asc");
    case 8: return QStringLiteral("Fendral rouge avec Asc");
    case 9: return QStringLiteral("Fendral rouge sans Asc");
    case 10: return QStringLiteral("Pirouel gris avec Asc");
    case 11: return QStringLiteral("Pirouel gris sans Asc");
    case 12: return QStringLiteral("Pirouel bleue avec Asc");
    case 13: return QStringLiteral("Pirouel bleue sans Asc");
    case 14: return QStringLiteral("Pirouel rouge avec Asc");
    case 15: return QStringLiteral("Pirouel rouge sans Asc");
    case 16: case 26: return QStringLiteral("Marvesse_Asc");
    case 17: case 27: return QStringLiteral("Marvesse_sans_Asc");
    case 18: return QStringLiteral("Sulka sans Asc");
    case 19: return QStringLiteral("Sulka avec Asc");
    case 20: return QStringLiteral("YRM_ASC");
    case 21: return QStringLiteral("YRM_noasc");
    case 22: return QStringLiteral("zvk_asc");
    case 23: return QStringLiteral("zvk_noasc");
    case 28: case 29: return QStringLiteral("mug");
    case 30: return QStringLiteral("pillow");
    default: return model >= 31 && model <= 36 ? QStringLiteral("pochette") : QStringLiteral("Quendal avec Asc ");
  }
}

namespace {

// One region to colour: the point whose sign gives the colour, and the key of the place where the
// fill starts.
struct TFill {
  int point;
  QString seedKey;
};

// A step with no layer name goes on colouring the layer opened before it. With drawAfter the layer
// is put on the bitmap once the step's fills are done.
struct TStep {
  QString layer;  // the layer this step opens, or empty
  std::vector<TFill> fills;
  bool drawAfter = false;
};

// Where the canvas comes from: a white one the size of the first step's layer, a template loaded
// for its size and then whitened, or a background picture kept as it is.
enum class TBase { FirstLayer, TemplateWhite, Background };

// All that distinguishes one model from another, held as data so that a single Run serves every
// model. With saveOnFailure, ComposeArtwork still saves the unfinished picture when a layer or
// seed is missing.
struct TPlan {
  TBase base = TBase::FirstLayer;
  QString baseFile;
  std::vector<TStep> steps;
  QString overlay;
  bool englishFallback = false;  // "en-" files missing fall back to the French ones
  bool signTexts = true;
  bool saveOnFailure = false;
  std::function<void(QImage&, const TArtworkTexts&)> texts;
};

struct TFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Holds references to the settings, colours, order and chart, so it must not outlive them;
// ComposeArtwork makes one for each order, which also reads seeds.txt afresh each time.
class TComposer {
public:
  TComposer(const TOrderToolSettings& s, const TSignColours& colours, TCommande& order, const TArtworkChart& chart)
      : s_(s), colours_(colours), order_(order), chart_(chart), seeds_(TSeedTable::Read(s.folder + "seeds.txt")) {}

  QString En(const QString& name) const { return order_.English() ? QStringLiteral("en-") + name : name; }

  TPlan PlanOf(int model) const;
  void Run(const TPlan& plan, QImage& bitmap) const;

private:
  // With the fallback on, a missing "en-X_black.png" becomes "X_black.png". File names are joined
  // to the folder directly, so settings.folder has to end with a separator.
  QString LayerPath(const QString& name, bool fallback) const {
    QString path = s_.folder + name;
    if (fallback && name.contains(QStringLiteral("en-")) && !QFileInfo::exists(path))
      path = s_.folder + name.mid(3);
    return path;
  }
  QImage Load(const QString& name, bool fallback) const {
    QImage img(LayerPath(name, fallback));
    if (img.isNull()) throw TFailure(QStringLiteral("%1: missing").arg(name).toStdString());
    // A known 32-bit format with alpha: the fill needs the pixel layout, and the transparent parts
    // let the layers below show through.
    return img.convertToFormat(QImage::Format_ARGB32);
  }
  QColor ColourOf(int point) const { return colours_.Of(SignOfLongitude(chart_.Longitude(point))); }

  TPlan StepTable(int model) const;
  TPlan TwelveStep() const;
  TPlan MugLike(int model) const;
  TPlan Pouch(int model) const;
  TPlan TwoImage(int model) const;

  const TOrderToolSettings& s_;
  const TSignColours& colours_;
  TCommande& order_;
  const TArtworkChart& chart_;
  TSeedTable seeds_;
};

constexpr int Su = kArtSun, Mo = kArtMoon, Me = kArtMercury, Ve = kArtVenus, Ma = kArtMars, Ju = kArtJupiter,
              Sa = kArtSaturn, As = kArtAsc;
constexpr int kNone = -1;  // a step without an entry

// The points of steps 6 on of a step-table model (the five layers' Mars, Jupiter, Venus,
// Mercury and Saturn come first); the glow layer opens at the step given.
struct TStepModel {
  // The position in this list is part of the seed key: its first entry is step 6, its second step
  // 7. Inserting or moving an entry shifts the keys of all that follow.
  std::vector<int> rest;
  int glowStep;  // 1-based step that opens the glow layer
};

TStepModel StepPoints(int model) {
  switch (model) {
    case 0: case 16: case 26:
      return {{Sa, Su, Su, Mo, Mo, As, As, Me, Me, Me, Me, Ve, Ve, Ma, Ma, Ju, Ju}, 7};
    // The two kNone entries fall on steps 20 and 21. They colour nothing but keep the numbering,
    // so the last Jupiter still uses steps1.22.
    case 1: return {{Sa, Su, Su, Mo, Mo, Me, Me, Me, Me, Ve, Ve, Ma, Ma, Ju, kNone, kNone, Ju}, 7};
    case 3: return {{Sa, Su, Su, Mo, Mo, Me, Me, Me, Me, Me, Me, Me, Me, Ve, Ve, Ju, Ju, Ma, Ma}, 7};
    case 4: return {{Sa, Su, Su, Mo, Mo, As, As, Me, Me, Me, Me, Me, Me, Ve, Ve, Ma, Ma, Ju, Ju}, 7};
    case 5: return {{Sa, Su, Su, Mo, Mo, Me, Me, Me, Me, Me, Ve, Ve, Ma, Ma, Ju, Ju}, 7};
    case 17: case 27: return {{Sa, Su, Su, Mo, Mo, Me, Me, Me, Me, Ve, Ve, Ma, Ma, Ju, Ju}, 7};
    case 18: case 19: return {{Su, Mo, Me, Me, Me, Me, Ve, Ju, Ma, As}, 6};
    case 20: return {{Su, Mo, Me, Me, Me, Ve, Ma, Ju, As}, 6};
    case 21: return {{Su, Mo, Me, Me, Me, Ve, Ma, Ju}, 6};
    case 22: return {{As, Su, Mo, Me, Me, Me, Me, Ve, Ju, Ma}, 6};
    case 23: return {{Su, Mo, Me, Me, Me, Me, Ve, Ju, Ma}, 6};
    default: return {{}, 0};
  }
}

// Builds the plan of the models coloured one region at a time: five layers opened by the first
// five steps, then a glow layer that takes the remaining fills, and the black drawing on top.
TPlan TComposer::StepTable(int model) const {
  const QString p = ModelFilePrefix(model);
  QStringList layers;
  QString glow, overlay;
  if (model == 3) {
    layers = {"BRUNDELLE_noasc_4_bg.png", "BRUNDELLE_noasc_5_bg.png", "BRUNDELLE_noasc_3_bg.png",
              "BRUNDELLE_noasc_2_bg.png", "BRUNDELLE_noasc_6.png"};
    glow = En("BRUNDELLE_noasc_bgglow.png");
    overlay = En("BRUNDELLE_noasc_black.png");
  } else if (model == 18 || model == 19) {
    layers = {"SULKA_noasc_4_bg.png", "SULKA_noasc_5_bg.png", "SULKA_noasc_3_bg.png", "SULKA_noasc_2_bg.png",
              "SULKA_noasc_6.png"};
    glow = En(model == 18 ? "SULKA_noasc_bgglow.png" : "SULKA_asc_bgglow.png");
    overlay = En(model == 18 ? "SULKA_noasc_black.png" : "SULKA_asc_black.png");
  } else if (model == 22 || model == 23) {
    layers = {"ZVK_4_bg.png", "ZVK_5_bg.png", "ZVK_3_bg.png", "ZVK_2_bg.png", "ZVK_6.png"};
    glow = En(model == 22 ? "ZVK_asc_bgglow.png" : "ZVK_noasc_bgglow.png");
    // Unlike the other overlays in this method, this one has no English variant; only the glow
    // layer above is chosen by language.
    overlay = model == 22 ? QStringLiteral("ZVK_asc_black.png") : QStringLiteral("ZVK_noasc_black.png");
  } else {
    layers = {p + "_4_bg.png", p + "_5_bg.png", p + "_3_bg.png", p + "_2_bg.png", p + "_6.png"};
    glow = En(p + "_bgglow.png");
    overlay = En(p + "_black.png");
  }
  const TStepModel sm = StepPoints(model);
  std::vector<int> points = {Ma, Ju, Ve, Me, Sa};
  points.insert(points.end(), sm.rest.begin(), sm.rest.end());
  TPlan plan;
  plan.base = TBase::FirstLayer;
  // For the remaining step-table models an absent English file is a failure, not a reason to take
  // the French one.
  plan.englishFallback = model == 0 || model == 18;
  plan.overlay = overlay;
  for (size_t n = 0; n < points.size(); ++n) {
    TStep step;
    if (n < 5) step.layer = layers[int(n)];
    if (int(n) + 1 == sm.glowStep) step.layer = glow;
    // The step number in the key counts from 1, and a kNone step is still added, only without a
    // fill.
    if (points[n] != kNone) step.fills.push_back({points[n], QStringLiteral("steps%1.%2").arg(model).arg(n + 1)});
    plan.steps.push_back(step);
  }
  // A layer is drawn when the next step opens another or no step follows, so all its fills are on
  // it by then. For model 0, steps 1 to 4 draw at once, step 5 waits for Saturn's second region in
  // step 6, and the glow layer opened in step 7 is drawn after step 22.
  for (size_t n = 0; n < plan.steps.size(); ++n)
    plan.steps[n].drawAfter = n + 1 == plan.steps.size() || !plan.steps[n + 1].layer.isEmpty();
  plan.signTexts = !(model >= 18 && model <= 23);
  // The model is captured by value because the function is called from ComposeArtwork, after this
  // method has returned.
  plan.texts = [model](QImage& b, const TArtworkTexts& t) {
    switch (model) {
      case 0: case 1: t.DrawOrderLabel(1128, 231, b); t.DrawBirthCaption(b, 1844, 1658, 2520); break;
      case 3: t.DrawOrderLabel(1114, 107, b); t.DrawBirthCaption(b, 1728, 1544, 2520); break;
      case 4: case 5: t.DrawOrderLabel(1114, 120, b); t.DrawBirthCaption(b, 1728, 1544, 2509); break;
      case 16: case 17: case 26: case 27: t.DrawOrderLabelRotated(6600, 755, b); t.DrawNameAndBirthLine(b, 707, 707); break;
      case 20: case 21: t.DrawOrderLabel(599, 221, b); t.DrawBirthCaption(b, 1823, 1650, 2000); break;
      case 18: case 19: t.DrawOrderLabel(1100, 101, b); t.DrawBirthCaption(b, 1728, 1544, 2510); break;
      case 22: case 23: t.DrawDateLines(b, 57, 143, 1650); break;
      default: break;
    }
  };
  return plan;
}

TPlan TComposer::TwelveStep() const {
  const QString p = QStringLiteral("BRUNDELLE_asc_");
  TPlan plan;
  plan.base = TBase::TemplateWhite;
  // The same black drawing is used twice: here only for its size, since Run paints it white, and
  // as the overlay for its lines.
  plan.baseFile = En(p + "black.png");
  plan.overlay = En(p + "black.png");
  const QStringList layers = {p + "4_bg.png", p + "5_bg.png", p + "3_bg.png", p + "2_bg.png", p + "6.png",
                              En(p + "bgglow.png")};
  const int points[12] = {Ma, Ju, Ve, Me, Sa, Mo, Su, As, Me, Ve, Ju, Ma};
  for (int s = 0; s < 12; ++s) {
    TStep step;
    if (s < 6) step.layer = layers[s];
    const int code = 100 + s;
    // Step 5, for example, has the code 105, and its third extra region the key twelve.105.3.
    auto key = [code](int region) { return QStringLiteral("twelve.%1.%2").arg(code).arg(region); };
    step.fills.push_back({points[s], key(0)});
    int region = 1;
    // The region counter runs on from call to call, so the order of the calls fixes the keys: in
    // step 5 the Moon takes region 1, Mercury 2 to 9, Venus 10 and Jupiter 11.
    auto extra = [&](int point, int count) {
      for (int k = 0; k < count; ++k) step.fills.push_back({point, key(region++)});
    };
    if (s == 4) extra(Sa, 1);
    if (s == 5) {
      extra(Mo, 1);
      extra(Me, 8);
      extra(Ve, 1);
      extra(Ju, 1);
      step.fills.push_back({Ma, QStringLiteral("twelve.105.mars")});
    }
    if (s == 6) extra(Su, 1);
    if (s == 7) extra(As, 1);
    if (s == 8) extra(Me, 2);
    // The first five layers are complete after one step each. Steps 5 to 11 all colour the glow
    // layer, which is drawn once, after the last of them.
    step.drawAfter = s <= 4 || s == 11;
    plan.steps.push_back(step);
  }
  plan.texts = [](QImage& b, const TArtworkTexts& t) {
    t.DrawOrderLabel(1128, 231, b);
    t.DrawBirthCaption(b, 1728, 1544, 2520);
  };
  return plan;
}

// The mug and the pillow case: the same road with their own files and points.
TPlan TComposer::MugLike(int model) const {
  const bool mug = model != 30;
  const QString stem = mug ? QStringLiteral("mug-") : QStringLiteral("pillow-case-");
  TPlan plan;
  plan.base = TBase::TemplateWhite;
  plan.baseFile = En(stem + "black.png");
  plan.overlay = plan.baseFile;
  const QStringList layers = {stem + "4.png", stem + "5.png", stem + "3.png", stem + "2.png", stem + "6.png",
                              En(mug ? QStringLiteral("mug-bgglow.png") : QStringLiteral("pillow-bgglow.png"))};
  // Both lists have 20 entries but differ in order after the first five, and the index is the seed
  // key, counted from 0 here: mug.5 is the Sun and pillow.5 is Mercury.
  const std::vector<int> points =
      mug ? std::vector<int>{Ma, Ju, Ve, Me, Sa, Su, Su, Mo, Mo, Me, Me, Me, Me, Ve, Ve, Ma, Ma, Ju, Ju, Sa}
          : std::vector<int>{Ma, Ju, Ve, Me, Sa, Me, Me, Me, Me, Ve, Ve, Ma, Ma, Ju, Ju, Sa, Su, Su, Mo, Mo};
  const QString table = mug ? QStringLiteral("mug") : QStringLiteral("pillow");
  for (int s = 0; s < int(points.size()); ++s) {
    TStep step;
    if (s < 6) step.layer = layers[s];
    step.fills.push_back({points[s], QStringLiteral("%1.%2").arg(table).arg(s)});
    step.drawAfter = s <= 4 || s + 1 == int(points.size());
    plan.steps.push_back(step);
  }
  if (mug)
    plan.texts = [](QImage& b, const TArtworkTexts& t) { t.DrawBirthCaption(b, 80, 21, 511); };
  else
    plan.texts = [](QImage& b, const TArtworkTexts& t) { t.DrawBornCaption(b, 230, 5500); };
  return plan;
}

TPlan TComposer::Pouch(int model) const {
  static const char* backgrounds[] = {"pochette-grayblue.jpg", "pochette-bg-violet.jpg", "pochette-blue.jpg",
                                      "pochette-marron.jpg",   "pochette-vert.jpg",      "pochette-rouge.jpg"};
  TPlan plan;
  plan.base = TBase::Background;
  // Valid only for models 31 to 36, which PlanOf ensures; model 33 takes entry 2,
  // pochette-blue.jpg.
  plan.baseFile = QLatin1String(backgrounds[model - 31]);
  plan.overlay = En("pochette-black.png");
  plan.signTexts = false;
  const QStringList layers = {"pochette-4.png", "pochette-5.png", "pochette-3.png", "pochette-2.png",
                              "pochette-6.png", "pochette-bgglow.png"};
  const int points[12] = {Ma, Ju, Ve, Me, Sa, Su, Mo, Me, Me, Ve, Ma, Ju};
  for (int s = 0; s < 12; ++s) {
    TStep step;
    if (s < 6) step.layer = layers[s];
    step.fills.push_back({points[s], QStringLiteral("pouch.%1").arg(s)});
    step.drawAfter = s <= 4 || s == 11;
    plan.steps.push_back(step);
  }
  plan.texts = [](QImage& b, const TArtworkTexts& t) { t.DrawPouchCaption(b); };
  return plan;
}

// Plan of the models made from two pictures: one colour layer that receives every fill, and the
// line drawing laid over it. The drawing also gives the canvas its size.
TPlan TComposer::TwoImage(int model) const {
  struct TPair {
    const char* base;
    const char* colour;
  };
  auto pair = [model]() -> TPair {
    switch (model) {
      case 6: return {"FENDRAL_BLUE_ASCENDENT.png", "FENDRAL_COLOR_ASCENDENT.png"};
      case 7: return {"FENDRAL_BLUE_SANS_ASCENDENT.png", "FENDRAL_COLOR_SANS_ASCENDENT.png"};
      case 8: return {"FENDRAL_RED_ASCENDENT.png", "FENDRAL_COLOR_ASCENDENT.png"};
      case 9: return {"FENDRAL_RED_SANS_ASCENDENT.png", "FENDRAL_COLOR_SANS_ASCENDENT.png"};
      case 10: return {"PIROUEL_NOIR_ASCENDENT.png", "PIROUEL_color_asc.png"};
      case 11: return {"PIROUEL_NOIR_SANS_ASCENDENT.png", "PIROUEL_COLOR_SANS_ASCENDENT.png"};
      case 12: return {"PIROUEL_BLUE_ASCENDENT.png", "PIROUEL_color_asc.png"};
      case 13: return {"PIROUEL_BLUE_SANS_ASCENDENT.png", "PIROUEL_COLOR_SANS_ASCENDENT.png"};
      case 14: return {"PIROUEL_RED_ASCENDENT.png", "PIROUEL_color_asc.png"};
      case 15: return {"PIROUEL_RED_SANS_ASCENDENT.png", "PIROUEL_COLOR_SANS_ASCENDENT.png"};
      case 24: return {"FENDRAL_NOIR_ASCENDENT.png", "FENDRAL_COLOR_ASCENDENT.png"};
      default: return {"FENDRAL_NOIR_SANS_ASCENDENT.png", "FENDRAL_COLOR_SANS_ASCENDENT.png"};
    }
  }();
  // Models that share a colour picture share its seeds too, whatever the colour of their line
  // drawing: 6, 8 and 24 all read the two0 keys.
  const int group = (model == 6 || model == 8 || model == 24)    ? 0
                    : (model == 7 || model == 9 || model == 25)  ? 1
                    : (model == 10 || model == 12 || model == 14) ? 2
                                                                  : 3;
  const bool withAsc = group == 0 || group == 2;
  TPlan plan;
  plan.base = TBase::TemplateWhite;
  plan.baseFile = QLatin1String(pair.base);
  plan.saveOnFailure = true;
  TStep colour;
  colour.layer = QLatin1String(pair.colour);
  auto key = [group](int point, int region) { return QStringLiteral("two%1.%2.%3").arg(group).arg(point).arg(region); };
  // Counts through the point constants, so those from the Sun to Saturn must stay consecutive,
  // with Mercury among them. Mercury alone has a second region.
  for (int p = Su; p <= Sa; ++p) {
    colour.fills.push_back({p, key(p, 0)});
    if (p == Me) colour.fills.push_back({p, key(p, 1)});
  }
  if (withAsc) colour.fills.push_back({As, key(As, 0)});
  colour.drawAfter = true;
  TStep base;
  base.layer = plan.baseFile;
  base.drawAfter = true;
  // The order matters: the drawing has to cover the colours. As it is already a step, the plan
  // needs no overlay.
  plan.steps = {colour, base};
  plan.texts = [](QImage& b, const TArtworkTexts& t) {
    t.DrawOrderLabel(1105, 107, b);
    t.DrawBirthCaption(b, 1725, 1550, 2504);
  };
  return plan;
}

TPlan TComposer::PlanOf(int model) const {
  if (model == 2) return TwelveStep();
  if ((model >= 6 && model <= 15) || model == 24 || model == 25) return TwoImage(model);
  if (model == 28 || model == 29 || model == 30) return MugLike(model);
  if (model >= 31 && model <= 36) return Pouch(model);
  // Takes every remaining model number; ComposeArtwork has already refused those outside 0 to 36.
  return StepTable(model);
}

// Carries out a plan on `bitmap`. It throws TFailure at the first missing file or seed and leaves
// in the bitmap what was drawn until then, which ComposeArtwork may still save.
void TComposer::Run(const TPlan& plan, QImage& bitmap) const {
  if (plan.base != TBase::FirstLayer) {
    bitmap = Load(plan.baseFile, plan.englishFallback);
    if (plan.base == TBase::TemplateWhite) bitmap.fill(Qt::white);
  }
  // Declared outside the loop because its colours build up over several steps until a step draws
  // it.
  QImage layer;
  for (size_t n = 0; n < plan.steps.size(); ++n) {
    const TStep& step = plan.steps[n];
    if (!step.layer.isEmpty()) layer = Load(step.layer, plan.englishFallback);
    // Only now is the size known, from the layer just loaded; the canvas has to exist before the
    // first drawAfter.
    if (n == 0 && plan.base == TBase::FirstLayer) {
      bitmap = QImage(layer.size(), QImage::Format_ARGB32);
      bitmap.fill(Qt::white);
    }
    for (const TFill& fill : step.fills) {
      const auto seed = seeds_.Find(fill.seedKey);
      if (!seed) throw TFailure(QStringLiteral("seeds.txt: no %1").arg(fill.seedKey).toStdString());
      FillBlackRegion(layer, *seed, ColourOf(fill.point));
    }
    // The painter lives only in this block, so that it has finished with the bitmap before another
    // one is opened on it.
    if (step.drawAfter) {
      QPainter p(&bitmap);
      p.drawImage(QPoint(0, 0), layer);
    }
  }
  if (!plan.overlay.isEmpty()) {
    const QImage overlay = Load(plan.overlay, plan.englishFallback);
    QPainter p(&bitmap);
    p.drawImage(QPoint(0, 0), overlay);
  }
}

bool EncodeJpeg(const QImage& bitmap, QByteArray* out, QString* error) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(90);
  writer.setProgressiveScanWrite(true);
  // JPEG has no transparency, so the alpha channel is dropped before writing. `out` is set only on
  // success.
  if (writer.write(bitmap.convertToFormat(QImage::Format_RGB32))) {
    *out = buffer.data();
    return true;
  }
  if (error) *error = QStringLiteral("JPEG: %1").arg(writer.errorString());
  return false;
}

}  // namespace

// In the result, `made` means that a file was written and `complete` that nothing stopped the work
// on the way; a picture saved after a failure has the first without the second. `bitmap` also
// serves the caller, who receives the picture drawn so far.
TArtworkOutcome ComposeArtwork(const TOrderToolSettings& settings, const TSignColours& colours, TCommande& order,
                               const TArtworkChart& chart, const QString& outputFolder, QImage& bitmap) {
  TArtworkOutcome out;
  if (order.Model < 0 || order.Model > 36) {
    out.error = QStringLiteral("model %1: no artwork").arg(order.Model);
    return out;
  }
  const TComposer composer(settings, colours, order, chart);
  const TArtworkTexts texts(settings, order, chart);
  const TPlan plan = composer.PlanOf(order.Model);
  // Set before the first step that can fail, so a failed outcome names its file as well.
  out.jpegPath = QDir(outputFolder).filePath(OrderBaseName(order) + QStringLiteral(".jpg"));
  // The picture is made whole in memory and written once.
  QByteArray jpeg;
  try {
    composer.Run(plan, bitmap);
    if (plan.texts) plan.texts(bitmap, texts);
  } catch (const TFailure& e) {
    out.error = QString::fromStdString(e.what());
    // The bitmap is null when the base picture itself could not be loaded, and then there is
    // nothing to save.
    if (plan.saveOnFailure && !bitmap.isNull() && EncodeJpeg(bitmap, &jpeg, nullptr))
      out.made = WriteWholeFile(out.jpegPath, jpeg, nullptr);
    return out;
  }
  // Nothing is written in this case, and the encoder's message is already in out.error.
  if (!EncodeJpeg(bitmap, &jpeg, &out.error)) return out;
  QString textError;
  if (plan.signTexts && !texts.AddSignTexts(jpeg, &textError)) {
    // The two-image pictures keep their stamp without the texts; the others stop here,
    // their picture saved without texts or stamp.
    if (!plan.saveOnFailure) {
      out.error = textError;
      out.made = WriteWholeFile(out.jpegPath, jpeg, nullptr);
      return out;
    }
  }
  // Done on the bytes in memory after the sign texts, so the file is written with both already in
  // it.
  if (!SetJpegDensity(jpeg, 300, 300)) {
    out.error = QStringLiteral("%1: no JFIF header").arg(out.jpegPath);
    out.made = WriteWholeFile(out.jpegPath, jpeg, nullptr);
    return out;
  }
  if (!WriteWholeFile(out.jpegPath, jpeg, &out.error)) return out;
  out.made = true;
  out.complete = true;
  return out;
}
