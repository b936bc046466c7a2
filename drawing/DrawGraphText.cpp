// Text, the numbered fonts and the astrological glyphs of the drawing context.
#include "drawing/DrawGraph.h"
#include "drawing/GlyphCodes.h"

#include "chart/AspectTypes.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AppSettings.h"
#include "foundation/BodyGlyphs.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/Variables.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainterPath>
#include <map>
#include <tuple>

// CreateFontHandle fills this one record for the whole program. FontOfNumber and TextWidth read
// Face from it right after a request to learn whether the font writes glyph codes, so no other
// request may come in between.
TLogFont FontDescription;

namespace {

const QString kDejaVuSans = QStringLiteral("DejaVu Sans");
const QString kDejaVuMono = QStringLiteral("DejaVu Sans Mono");
const QString kDejaVuSerif = QStringLiteral("DejaVu Serif");

// The glyph font places its symbols higher in the character cell than a text face
// places capitals: the symbol's middle stands 0.35 em below the top of a 1.164 em
// cell, so a glyph written top-aligned (the way the wheel routines anchor glyphs)
// sits in the upper part of its cell and its degree label fits below it.
constexpr double kGlyphAscent = 0.71;
// The three constants belong together: 0.71 + 0.454 gives the 1.164 em cell, and 0.71 - 0.36 the
// 0.35 em from the cell's top to the symbol's middle. Changing one of them shifts glyphs against
// their labels.
constexpr double kGlyphDescent = 0.454;
// The middle of a symbol above the baseline.
constexpr double kGlyphMiddle = 0.36;
// Width of a drawn glyph (Sun, Moon and their parts).
constexpr double kPathGlyphAdvance = 0.9;

// Cache key of QFontOfLogFont, holding the fields that function reads. Escapement is left out
// because rotation is applied to the painter, not the font. A field newly read there must be added
// here and to the comparison, or two different requests would share one font.
struct FontKey {
  int Height, Width, Weight, PitchAndFamily;
  bool Italic, Underline;
  QString Face;
  bool operator<(const FontKey& o) const {
    return std::tie(Height, Width, Weight, PitchAndFamily, Italic, Underline, Face) <
           std::tie(o.Height, o.Width, o.Weight, o.PitchAndFamily, o.Italic, o.Underline, o.Face);
  }
};

// The first matching test wins, so the order matters: glyph faces, fixed pitch, serif, sans, then
// the face itself with DejaVu Sans as fallback.
QStringList FamiliesOfFace(const QString& face, int pitchAndFamily) {
  if (IsGlyphFace(face)) return AstroFontFamilies();
  const QString lower = face.trimmed().toLower();
  // A low nibble of 1 means fixed pitch: 0x31 & 0x0F is 1. The prefix test also catches the
  // table's spelling "Courrier New".
  if ((pitchAndFamily & 0x0F) == 1 || lower.startsWith(QStringLiteral("cour")) || lower.contains(QStringLiteral("mono")))
    return {kDejaVuMono};
  // A name holding both "sans" and "serif", such as MS Sans Serif, must not become a serif face;
  // it falls through to the next test.
  if (lower.startsWith(QStringLiteral("times")) || (lower.contains(QStringLiteral("serif")) && !lower.contains(QStringLiteral("sans"))))
    return {kDejaVuSerif};
  if (lower.isEmpty() || lower == QStringLiteral("arial") || lower == QStringLiteral("verdana") ||
      lower == QStringLiteral("tahoma") || lower.startsWith(QStringLiteral("ms sans")))
    return {kDejaVuSans};
  return {face.trimmed(), kDejaVuSans};
}

// Pixel size of the em for a cell height of `cell` pixels in the family.
double EmOfCell(const QStringList& families, int cell) {
  // Cell height per pixel of em, measured once per family on a 100-pixel probe. With ascent plus
  // descent of 116.4 the ratio is 1.164, and a cell of 24 pixels gives an em of about 20.6.
  static std::map<QString, double> ratio;
  const QString& family = families.first();
  auto it = ratio.find(family);
  if (it == ratio.end()) {
    QFont probe(family);
    probe.setPixelSize(100);
    const QFontMetricsF fm(probe);
    const double r = (fm.ascent() + fm.descent()) / 100.0;
    // An implausibly small measurement is replaced by 1.164, which also keeps the division below
    // away from zero.
    it = ratio.emplace(family, r > 0.5 ? r : 1.164).first;
  }
  return cell / it->second;
}

}  // namespace

// Decides two things at once: which families FamiliesOfFace returns, and whether LayOut treats the
// text as glyph codes or as ordinary letters.
bool IsGlyphFace(const QString& face) {
  return face.compare(kAstroFontFace, Qt::CaseInsensitive) == 0 ||
         face.compare(QStringLiteral("SymbolesZulAstro"), Qt::CaseInsensitive) == 0 ||
         face.compare(QStringLiteral("Webdings"), Qt::CaseInsensitive) == 0;
}

// Turns a font record into a QFont and keeps the result. Rotation is not part of it; whoever
// paints must turn the painter.
QFont QFontOfLogFont(const TLogFont& f) {
  static std::map<FontKey, QFont> cache;
  const FontKey key{f.Height, f.Width, f.Weight, f.PitchAndFamily, f.Italic, f.Underline, f.Face};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const QStringList families = FamiliesOfFace(f.Face, f.PitchAndFamily);
  QFont font;
  font.setFamilies(families);
  // A negative height is the em itself, a positive one the whole cell, and zero means 12 pixels.
  // So -11 gives 11 pixels, while a cell of 24 at ratio 1.164 gives 20.6, rounded to 21.
  double px = f.Height < 0 ? -f.Height : f.Height > 0 ? EmOfCell(families, f.Height) : 12.0;
  // Text is never set smaller than the smallest size that still reads on a screen.
  px = std::max(px, 8.0);
  font.setPixelSize(std::max(1, RoundEven(px)));
  // The thinner weight asked on large drawings finds only the extra-light face of the
  // DejaVu family, too faint for the small labels of a wheel: the regular face serves.
  font.setWeight(QFont::Weight(std::clamp(f.Weight, 400, 1000)));
  font.setItalic(f.Italic);
  font.setUnderline(f.Underline);
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setKerning(false);
  // A requested average width becomes a horizontal stretch in percent, limited to 50 to 200: 6
  // pixels wanted from a face averaging 8 gives 75. Width 0 keeps the natural proportions.
  if (f.Width > 0) {
    const double natural = QFontMetricsF(font).averageCharWidth();
    if (natural > 0) font.setStretch(std::clamp(RoundEven(100.0 * f.Width / natural), 50, 200));
  }
  // Sizes follow the drawing scale, so resizing keeps producing new keys. Emptying the map bounds
  // its growth; fonts already handed out are values and stay valid.
  if (cache.size() > 512) cache.clear();
  cache.emplace(key, font);
  return font;
}

namespace {

// The font request of a row of the font table.
struct FontRow {
  double Height, PrintHeight;
  double Width, PrintWidth;
  int Weight;  // 0: the base weight W
  int PrintWeight;
};

}  // namespace

// Fills FontDescription with defaults, lets the row of the given number override them, and builds
// the font. Sizes are world units passed through ToDevice, so the result depends on the current
// Scale. A number without a row returns nothing and leaves FontDescription untouched.
std::optional<QFont> Tgraph::CreateFontHandle(int number) {
  if (number < 0 || number > 40 || number == 21) return std::nullopt;
  TLogFont& f = FontDescription;
  // The lighter weight is raised to 400 again in QFontOfLogFont, so both values select the same
  // face, though under separate cache keys.
  const int W = (IsPrinting || Scale <= 1.4f) ? 400 : 300;
  // These defaults are the complete request of number 8, whose row changes nothing; altering them
  // alters that font too.
  f.Height = ToDevice(-10);
  f.OutPrecision = 4;
  f.ClipPrecision = 0;
  f.Quality = 5;
  f.Face = Vars.fontchart.isEmpty() ? kDejaVuSans : Vars.fontchart;
  f.Underline = false;
  f.Weight = W;
  // Recorded in the request; the visible turn comes from PaintText, which rotates the painter by
  // TextRotation.
  f.Escapement = f.Orientation = TextRotation;
  f.Width = 0;
  f.Italic = false;
  // Height and width are in world units. The sign of the height matters: negative asks for the em
  // size, positive for the cell height, which yields smaller letters for the same number.
  auto set = [&](double height, double width, int weight) {
    f.Height = ToDevice(float(height));
    f.Width = ToDevice(float(width));
    f.Weight = weight;
  };
  // The printer's value comes first, the screen's second.
  auto byTarget = [](double print, double screen) { return IsPrinting ? print : screen; };
  // Switches to the symbol font, ignoring the chart font chosen in the settings. The height keeps
  // its sign convention: 18 is a cell of 18 units, -18 an em of 18 units and so a larger symbol.
  auto glyphFont = [&](int height, int weight) {
    f.Height = ToDevice(float(height));
    f.Width = 0;
    f.Weight = weight;
    f.Face = kAstroFontFace;
    f.OutPrecision = 7;
    f.PitchAndFamily = 2;
  };
  switch (number) {
    case 0: set(byTarget(-7, -10), 0, W); break;
    case 1: set(-11, 0, W); break;
    case 2: set(-12, 5.45, W); break;
    case 3: set(-11, 0, 700); break;
    case 4: set(-7, 0, 700); break;
    case 5: set(-5, 0, 700); break;
    case 6: set(33, 0, W); break;
    case 7: set(24, 0, 700); break;
    case 8: break;
    case 9: set(33, 0, 700); break;
    case 10: set(-6.5, 0, W); break;
    case 11: set(-11, 0, 600); break;
    case 12: set(-12, 6, 700); break;
    case 13:
      set(-14, 8, IsPrinting ? 500 : 550);
      f.Face = QStringLiteral("Courrier New");
      f.PitchAndFamily = 0x31;
      break;
    case 14: set(-14, 0, 700); break;
    case 15:
      set(-14, 0, 700);
      f.Face = QStringLiteral("Courrier New");
      f.PitchAndFamily = 0x31;
      break;
    case 16: set(byTarget(-6, -8), 0, W); break;
    case 17: set(-12, 0, W); break;
    case 18: set(-16, 9, 700); break;
    case 19: set(-9, 0, W); break;
    case 20: set(-9, 0, 700); break;
    case 22: set(byTarget(-7, -9), 0, W); break;
    case 23: set(byTarget(-6, -8), 0, 700); break;
    case 24: set(byTarget(-10.5, -11), byTarget(4.2, 0), W); break;
    // Numbers 25 and 26 are the normal and bold glyph fonts. Their size is whatever GlyphSize
    // holds at the time of the request, so callers set GlyphSize before they draw or measure.
    case 25:
      glyphFont(GlyphSize, 650);
      f.ClipPrecision = 0;
      f.Quality = std::abs(f.Height) > 18 ? 4 : 2;
      break;
    case 26:
      glyphFont(GlyphSize, 700);
      f.ClipPrecision = 0x20;
      f.Quality = std::abs(f.Height) > 18 ? 4 : 6;
      break;
    case 27: set(byTarget(-6, -7), 0, W); break;
    case 28: set(-13, 0, W); break;
    case 29:
      set(33, 0, 700);
      f.Italic = true;
      f.Face = QStringLiteral("Times New Roman");
      break;
    case 30:
      set(-11, 0, 700);
      f.Underline = true;
      break;
    // This face counts as a glyph face, so text written with it goes through GlyphShapeOfCode,
    // character by character, as with 25 and 26.
    case 31:
      set(48, 0, W);
      f.Face = QStringLiteral("SymbolesZulAstro");
      f.Quality = 2;
      break;
    case 32:
      set(13, 0, W);
      f.Face = QStringLiteral("SymbolesZulAstro");
      f.Quality = 4;
      break;
    // So small that at low scales the 8-pixel floor of QFontOfLogFont decides the size: at scale 1
    // it comes out at 8 pixels, not 3.
    case 33: set(-3, 0, 400); break;
    case 34: set(-16, 9, W); break;
    case 35: set(-5.5, 0, W); break;
    case 36:
      set(-4.5, 0, W);
      f.Face = QStringLiteral("verdana");
      break;
    case 37: set(-4, 0, W); break;
    case 38:
      set(-12, 0, W);
      f.Face = QStringLiteral("Webdings");
      break;
    // A glyph font of fixed size, independent of GlyphSize, for the small aspect and mark glyphs.
    case 39:
      glyphFont(7, 650);
      f.ClipPrecision = 0;
      f.Quality = std::abs(f.Height) > 18 ? 4 : 2;
      break;
    case 40: set(-5.3, 0, W); break;
    default: return std::nullopt;
  }
  return QFontOfLogFont(f);
}

// Works on a local record, so neither FontDescription nor the last used font changes. The rotation
// does not reach the QFont; DrawRotatedGlyphText turns the painter itself.
QFont Tgraph::CreateRotatedGlyphFont(int size, int rotation) {
  TLogFont f;
  f.Height = ToDevice(size);
  f.Width = 0;
  f.OutPrecision = 4;
  f.ClipPrecision = 16;
  f.Quality = 5;
  f.PitchAndFamily = 32;
  f.Weight = 900;
  f.Escapement = f.Orientation = rotation;
  f.Face = kAstroFontFace;
  return QFontOfLogFont(f);
}

// ---------------------------------------------------------------------------
// Laying out and painting a run of text

namespace {

// One piece of a run: either a shape drawn as a path or text in its own font. Ordinary text forms
// a single item, glyph text one item per character.
struct RunItem {
  TGlyphShape Shape;
  QFont Font;
  double Advance = 0;
  double Rise = 0;  // how far the item's baseline stands above the run's
};

// A point without a symbol is written with a short label (AS, MC, Vx ...): its
// letters are set smaller than the symbols and raised so that they stand where a
// symbol would.
constexpr double kLabelScale = 0.5;
// With an em of 20 pixels a label is set at 10 pixels and raised by 3.6.
constexpr double kLabelRise = 0.18;

// True when the text consists entirely of letters or digits up to U+024F, the Latin range. Symbols
// fail the test and keep their full size; empty text is no label.
bool IsLabelText(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (!c.isLetterOrNumber() || c.unicode() > 0x24F) return false;
  return true;
}

// Text measured and ready to paint, in device pixels. TextWidth and TextHeight read its sizes and
// PaintRun draws its items, so measuring and painting agree.
struct TextRun {
  std::vector<RunItem> Items;
  double Width = 0, Ascent = 0, Descent = 0, Em = 12;
  bool Glyph = false;
};

// The font of a text command: the numbered font, or the one last used when the number gives none.
struct CurrentFont {
  QFont Font;
  bool Glyph = false;
};
// One record shared by all contexts, set by FontOfNumber whenever a number yields a font. A
// context asking for a number without one therefore writes in the font used last, possibly by
// another context.
CurrentFont& LastFont() {
  static CurrentFont f{QFont(kDejaVuSans), false};
  return f;
}

// Measures a text and splits it into items without painting. Glyph runs take their ascent and
// descent from the fixed constants rather than from font metrics, so vertical anchoring does not
// depend on which symbol family is installed.
TextRun LayOut(const QString& text, const QFont& font, bool glyph) {
  TextRun run;
  run.Glyph = glyph;
  const QFontMetricsF fm(font);
  // pixelSize is -1 for a font sized in points; the em is then estimated from the line height.
  run.Em = font.pixelSize() > 0 ? font.pixelSize() : fm.height() / 1.164;
  if (!glyph) {
    run.Ascent = fm.ascent();
    run.Descent = fm.descent();
    RunItem item;
    item.Shape.Text = text;
    item.Font = font;
    item.Advance = fm.horizontalAdvance(text);
    run.Width = item.Advance;
    run.Items.push_back(item);
    return run;
  }
  run.Ascent = kGlyphAscent * run.Em;
  run.Descent = kGlyphDescent * run.Em;
  // Each UTF-16 unit is taken as one glyph code, so codes must fit in a single QChar.
  for (const QChar c : text) {
    RunItem item;
    item.Shape = GlyphShapeOfCode(c.unicode());
    item.Font = font;
    if (item.Shape.Path != TGlyphPath::None) {
      item.Advance = kPathGlyphAdvance * run.Em;
    } else {
      // A shape may name the family that has its symbol; putting it first keeps the usual stack as
      // fallback.
      if (!item.Shape.Family.isEmpty()) {
        QStringList families = font.families();
        families.prepend(item.Shape.Family);
        item.Font.setFamilies(families);
      }
      if (IsLabelText(item.Shape.Text)) {
        item.Font.setPixelSize(std::max(1, RoundEven(run.Em * kLabelScale)));
        item.Font.setWeight(QFont::Medium);
        item.Rise = kLabelRise * run.Em;
      }
      // Measured after the label adjustment, since the reduced letters need a narrower advance.
      item.Advance = QFontMetricsF(item.Font).horizontalAdvance(item.Shape.Text);
    }
    run.Width += item.Advance;
    run.Items.push_back(item);
  }
  return run;
}

QPainterPath Disc(QPointF c, double r) {
  QPainterPath p;
  p.addEllipse(c, r, r);
  return p;
}

QPainterPath Crescent(QPointF c, double r) {
  return Disc(c, r).subtracted(Disc(QPointF(c.x() - 0.5 * r, c.y()), 0.82 * r));
}

// The dark part of the Moon at phase 0..7 (eighths of the lunation from the new
// Moon), lit on the right while it waxes.
QPainterPath MoonShadow(QPointF c, double r, int phase) {
  // New Moon is all dark and full Moon has no shadow; these two need no terminator.
  if (phase == 0) return Disc(c, r);
  if (phase == 4) return {};
  // The terminator is half an ellipse as tall as the disc, with half-width r times |cos(45° x
  // phase)|: about 0.707 r at phases 1, 3, 5 and 7, and practically zero at the quarters.
  const double e = phase * 45.0 * M_PI / 180.0;
  const double rx = r * std::fabs(std::cos(e));
  QPainterPath disc = Disc(c, r);
  QPainterPath left, right;
  // The halves reach one unit beyond the disc, so that intersecting with them cuts along the
  // vertical middle and does not shave the rim.
  left.addRect(QRectF(c.x() - r - 1, c.y() - r - 1, r + 1, 2 * r + 2));
  right.addRect(QRectF(c.x(), c.y() - r - 1, r + 1, 2 * r + 2));
  QPainterPath ellipse;
  // At the quarters the half-width is almost zero; the minimum keeps the ellipse a proper shape
  // for the path operations.
  ellipse.addEllipse(c, std::max(rx, 0.01), r);
  const bool waxing = phase < 4;
  const QPainterPath darkHalf = disc.intersected(waxing ? left : right);
  const bool crescent = phase == 1 || phase == 7;  // less than half lit: the terminator bulges into the lit half
  // At phase 1 the left half and the ellipse's right half are dark, leaving a lit strip of about
  // 0.293 r at the right edge.
  if (crescent) return darkHalf.united(ellipse.intersected(waxing ? right : left));
  // At phase 3 the ellipse is taken out of the dark left half, leaving a dark strip of about 0.293
  // r at the left edge.
  return darkHalf.subtracted(ellipse);
}

void PaintPathGlyph(QPainter& dc, const TGlyphShape& shape, QPointF c, double em, const QColor& colour) {
  const double r = 0.36 * em, rb = 0.92 * r;
  const double pen = std::max(1.0, em * 0.07);
  dc.setRenderHint(QPainter::Antialiasing, true);
  auto fill = [&](const QPainterPath& p) {
    dc.setPen(Qt::NoPen);
    dc.setBrush(colour);
    dc.drawPath(p);
  };
  auto stroke = [&](const QPainterPath& p, double width) {
    QPen qp(colour);
    qp.setWidthF(width);
    dc.setPen(qp);
    dc.setBrush(Qt::NoBrush);
    dc.drawPath(p);
  };
  switch (shape.Path) {
    case TGlyphPath::SunDisc: fill(Disc(c, r)); break;
    case TGlyphPath::SunOutline:
      // The radius is reduced by half the pen, so that the outer edge of the stroke lies at r, as
      // with the filled disc.
      stroke(Disc(c, r - pen / 2), pen);
      fill(Disc(c, std::max(1.0, em * 0.075)));
      break;
    case TGlyphPath::MoonFill: fill(Crescent(c, r)); break;
    case TGlyphPath::MoonOutline: stroke(Crescent(c, r - pen / 2), pen); break;
    case TGlyphPath::MoonBack: fill(Disc(c, rb)); break;
    // Phase 0 is a full disc of radius r, slightly larger than the Moon's back, and covers it
    // completely. The other phases use rb so that their edge matches the back and the rim.
    case TGlyphPath::MoonShadow: fill(MoonShadow(c, shape.Phase == 0 ? r : rb, shape.Phase)); break;
    case TGlyphPath::MoonRim: stroke(Disc(c, rb), std::max(1.0, em * 0.05)); break;
    case TGlyphPath::StarBack: fill(Disc(c, 0.3 * em)); break;
    // Sits off centre, to the left and below: for an em of 20, 1.6 and 2.4 pixels away with a
    // radius of 3.2.
    case TGlyphPath::AspectRing: fill(Disc(QPointF(c.x() - 0.08 * em, c.y() + 0.12 * em), 0.16 * em)); break;
    case TGlyphPath::None: break;
  }
}

// Paints a laid-out run whose left end is at x and baseline at `baseline` (device units).
void PaintRun(QPainter& dc, const TextRun& run, double x, double baseline, const QColor& colour) {
  dc.setRenderHint(QPainter::TextAntialiasing, true);
  for (const RunItem& item : run.Items) {
    if (item.Shape.Path != TGlyphPath::None) {
      // A path shape has no baseline of its own; it is centred in its advance and lifted by 0.36
      // em to stand level with the symbols of the font.
      PaintPathGlyph(dc, item.Shape, QPointF(x + item.Advance / 2, baseline - kGlyphMiddle * run.Em), run.Em, colour);
    } else if (!item.Shape.Text.isEmpty()) {
      dc.setFont(item.Font);
      dc.setPen(colour);
      dc.drawText(QPointF(x, baseline - item.Rise), item.Shape.Text);
    }
    x += item.Advance;
  }
}

// Horizontal start and baseline of a run anchored at (x, y) by the alignment flags.
QPointF Anchor(const TextRun& run, double x, double y, int align) {
  // The flags overlap in their bits: centre (6) contains right (2), and baseline (24) contains
  // bottom (8). The masked value must therefore be compared whole, not tested bit by bit. For a
  // run 30 wide at x = 100, centre starts at 85 and right at 70.
  const int horizontal = align & 6;
  const int vertical = align & 24;
  double left = x;
  if (horizontal == TA_CENTER)
    left = x - run.Width / 2;
  else if (horizontal == TA_RIGHT)
    left = x - run.Width;
  // Top alignment is the default: the baseline lies one ascent below y, which is 14.2 pixels for a
  // glyph em of 20.
  double baseline = y + run.Ascent;
  if (vertical == TA_BASELINE)
    baseline = y;
  else if (vertical == TA_BOTTOM)
    baseline = y - run.Descent;
  return {left, baseline};
}

}  // namespace

// Makes the font of a number the last used one and notes whether it is a glyph font. When the
// number gives none, the last font stays as it was.
std::optional<QFont> FontOfNumber(Tgraph& graph, int number) {
  auto font = graph.CreateFontHandle(number);
  if (font) LastFont() = {*font, IsGlyphFace(FontDescription.Face)};
  return font;
}

void Tgraph::PaintText(QPainter& dc, const QString& text, float x, float y, TColor colour, bool opaque) {
  // The result is not needed: LastFont holds either the font just made or, failing that, the
  // previous one.
  FontOfNumber(*this, FontNumber);
  const CurrentFont current = LastFont();
  const TextRun run = LayOut(text, current.Font, current.Glyph);
  const QColor c = ToQColor(ResolveColor(colour));
  const bool rotated = TextRotation != 0;
  // The painter is moved to the anchor first, so that the text turns around that point and
  // alignment then works from (0, 0). TextRotation counts tenths of a degree counter-clockwise
  // while QPainter turns clockwise, hence the sign: 900 becomes -90.
  if (rotated) {
    dc.save();
    dc.translate(x, y);
    dc.rotate(-TextRotation / 10.0);
  }
  const QPointF origin = rotated ? QPointF(0, 0) : QPointF(x, y);
  const QPointF at = Anchor(run, origin.x(), origin.y(), TextAlign);
  // The background must be filled before the text is painted. It covers the run's full width from
  // ascent to descent.
  if (opaque) dc.fillRect(QRectF(at.x(), at.y() - run.Ascent, run.Width, run.Ascent + run.Descent), ToQColor(FillColor));
  PaintRun(dc, run, at.x(), at.y(), c);
  if (rotated) dc.restore();
}

// Height in device pixels, at least 1. For glyph fonts it is 1.164 em whatever the text: an em of
// 18 gives 21. The fixed 10 applies when there is neither a font nor a device.
int Tgraph::TextHeight(const QString& text) {
  auto font = FontOfNumber(*this, FontNumber);
  if (!font && !GetDC()) return 10;
  const CurrentFont current = LastFont();
  const TextRun run = LayOut(text, current.Font, current.Glyph);
  return std::max(1, RoundEven(run.Ascent + run.Descent));
}

// Width in device pixels, at least 1; callers working in world units must convert it. Unlike
// TextHeight, it answers a fixed 12 for a number without a font instead of measuring with the last
// one.
int Tgraph::TextWidth(const QString& text) {
  auto font = FontOfNumber(*this, FontNumber);
  if (!font) return 12;
  const TextRun run = LayOut(text, *font, IsGlyphFace(FontDescription.Face));
  return std::max(1, RoundEven(run.Width));
}

// ---------------------------------------------------------------------------
// Character cells

void Tgraph::OutCellChar(float x, float y, QChar c) {
  // FillColor is overwritten and not put back, so a caller that needs its own fill colour must set
  // it again.
  FillColor = TextBackColor;
  TextOutF(QString(c), x, y);
}

void Tgraph::OutCellText(float x, float y, const QString& text) {
  // Cells are 7 world units wide and the first character already stands one cell to the right:
  // from x = 16 the letters start at 23, 30, 37.
  for (int i = 0; i < text.size(); ++i) OutCellChar(x + 7 * i + 7, y, text.at(i));
}

// Columns count 8 units and rows 16, so column 2, row 3 starts at (16, 48); within the text the
// characters advance by 7.
void Tgraph::OutTextAtCell(int column, int row, const QString& text) { OutCellText(column * 8.0f, row * 16.0f, text); }

// ---------------------------------------------------------------------------
// Point glyphs

void Tgraph::DrawPointGlyph(int code, float x, float y) {
  // Codes 0 to 31 take a palette colour, provided they lie below PointCount; the rest are drawn in
  // colour 0.
  const bool pointColour = code >= 0 && code <= 31;
  TColor colour = 0;
  if (pointColour) {
    const TColor entry = code < PointCount ? PaletteColor(Vars.PlanesColors[code]) : 0;
    colour = GreyMode ? GreyOfColor(entry) : entry;
  }
  // Painted first, so that the Moon drawn afterwards lies on top of this coloured mark.
  if (code == 1 && Vars.UseTopocentricsPositions) {
    PenColor = GreyMode ? GreyOfColor(PaletteColor(13)) : RGBColor(51, 153, 255);
    OutTextAt(QString(QChar(GlyphCode::MoonPhase0)), x, y);
  }
  PenColor = colour;
  // The disc in the body's colour goes beneath; the pen then turns to 0 for the point's own
  // letter, which the end of the method writes over it.
  if (code == 0) {
    OutTextAt(QString(QChar(GlyphCode::SunDisc)), x, y);
    PenColor = 0;
  }
  // The Moon is built from layers whose order matters: back, shadow, rim with phases, or fill and
  // outline without. It returns here because the letter choice below does not concern it.
  if (code == 1) {
    if (Vars.PhaseLune) {
      PenColor = 7;
      OutTextAt(QString(QChar(GlyphCode::MoonBack)), x, y);
      PenColor = colour;
      // Values outside 0 to 7, including the field's initial 8, are drawn as phase 0.
      const int phase = MoonPhase >= 0 && MoonPhase <= 7 ? MoonPhase : 0;
      OutTextAt(QString(QChar(char16_t(GlyphCode::MoonPhase0 + phase))), x, y);
      PenColor = 0;
      OutTextAt(QString(QChar(GlyphCode::MoonRim)), x, y);
    } else {
      OutTextAt(QString(QChar(GlyphCode::MoonFill)), x, y);
      PenColor = 0;
      OutTextAt(QString(QChar(PointGlyphCode(1))), x, y);
    }
    return;
  }
  // Starts from the standard letter and lets the settings replace it; a later assignment wins.
  char16_t letter = PointGlyphCode(code);
  if (code == 32) letter = GlyphCode::FirstCusp;
  if (code == 26 && Language() == LangEnglish) letter = GlyphCode::EastPointEnglish;
  if (code == 7 && Vars.UranusStyle == 1) letter = GlyphCode::UranusVariant;
  if (code == 27 && Vars.VertexStyle == 1) letter = GlyphCode::VertexVariant;
  if (code >= 12 && code <= 14 && Vars.LilithStyle == 1) letter = GlyphCode::LilithVariant;
  if (code == 8 && AppSettings().SymboleNeptune) letter = GlyphCode::NeptuneSymbol;
  if (code == 9) {
    if (AppSettings().SymbolePluton) letter = GlyphCode::PlutoSymbol;
    if (Vars.PlutonStyle != 2) letter = GlyphCode::PlutoVariant;
  }
  OutTextAt(QString(QChar(letter)), x, y);
}

// Draws a chart point with its colour and, for some codes, a letter beside it. Pen colour,
// alignment, font number, scale and the global phase setting are put back at the end; PenWidth
// becomes 1 and GlyphSize keeps the value set here.
void Tgraph::DrawGlyph(int code, float x, float y) {
  const TColor keptPen = PenColor;
  const int16_t keptAlign = TextAlign;
  const int keptFont = FontNumber;
  const float keptScale = Scale;
  const bool keptPhase = Vars.PhaseLune;
  TextAlign = TA_LEFT;
  if (GlyphScaling) {
    const float old = Scale;
    // Only the glyph's size should change, not its place, so x and y are divided by the same
    // factor. With Scale 2 and PlaneScale 10 the scale becomes 1 and x = 100 becomes 200: device
    // position 200 either way.
    Scale = Scale * Vars.PlaneScale / 20.0f;
    if (Scale != 0) {
      x = x / Scale * old;
      y = y / Scale * old;
    }
  }
  // Codes 32 to 43 are houses 1 to 12, written as names. The names are ordinary text, so a glyph
  // font must give way to a text font.
  if (code >= 32 && code <= 43) {
    if (FontNumber == 25 || FontNumber == 26) FontNumber = 17;
    TextOutF(HouseName(code - 31), x + 5, y + 10);
  } else {
    float h;
    float offset;
    if (GlyphScaling) {
      FontNumber = 25;
      GlyphSize = SmallGlyph ? -14 : -26;
      // The string is arbitrary, as a glyph font's height does not depend on the text. GlyphSize
      // and FontNumber must be set before it is measured.
      h = ToWorld(TextHeight(QStringLiteral("abcdefghijkl")));
      offset = -3;
      TextAlign = TA_CENTER;
      // Without CentredGlyph, y marks the bottom of the glyph, so it is raised by its height.
      if (!CentredGlyph) y -= h;
    } else {
      if (FixedSizeGlyph) GlyphSize = -18;
      FontNumber = BoldGlyph ? 26 : 25;
      h = ToWorld(TextHeight(QStringLiteral("abcdefghijkl"))) + 4;
      offset = 6;
      // In this mode the Moon is drawn in its simple form. The setting is global, so it has to be
      // restored before the method returns.
      Vars.PhaseLune = false;
    }
    DrawPointGlyph(code, RoundEven(x), RoundEven(y));
    // These codes come in groups of three that the added letter tells apart: M, then T in English
    // or V otherwise, then C.
    if ((code >= 12 && code <= 14) || (code >= 23 && code <= 25)) {
      offset += RoundEven(ToWorld(TextWidth(QStringLiteral("U"))) / keptScale);
      FontNumber = 35;
      TextAlign = TA_LEFT;
      PenColor = 0;
      QString suffix;
      if (code == 12 || code == 23) suffix = QStringLiteral("M");
      else if (code == 13 || code == 24) suffix = Language() == LangEnglish ? QStringLiteral("T") : QStringLiteral("V");
      else suffix = QStringLiteral("C");
      TextOutF(suffix, x + offset - 3, y + h - 8.5f);
    }
  }
  Vars.PhaseLune = keptPhase;
  FontNumber = keptFont;
  TextAlign = keptAlign;
  PenColor = keptPen;
  PenWidth = 1.0f;
  Scale = keptScale;
}

// RestoreScale reads the single SavedScale, so such pairs must not be nested. DrawGlyph may run in
// between because it keeps the scale in a local variable.
void Tgraph::DrawGlyphShrunk(int percent, int code, float x, float y) {
  ShrinkScale(percent, x, y);
  DrawGlyph(code, x, y);
  RestoreScale();
}

void Tgraph::DrawGlyphScaled(int percent, int code, float x, float y) {
  DrawGlyphShrunk(percent < 0 ? 25 : percent, code, x, y);
}

// The flag takes effect in DrawGlyph when GlyphScaling is off; the other branch uses font 25
// regardless.
void Tgraph::DrawBoldGlyphShrunk(int percent, int code, float x, float y) {
  const bool kept = BoldGlyph;
  BoldGlyph = true;
  DrawGlyphShrunk(percent, code, x, y);
  BoldGlyph = kept;
}

QRect Tgraph::RectToDeviceShrunk(int percent, const QRect& world) {
  int l, t, r, b;
  world.getCoords(&l, &t, &r, &b);
  float x1 = l, y1 = t, x2 = r, y2 = b;
  // Each corner is shrunk on its own, and the scale is restored in between so that the second
  // starts from the full scale and not from the reduced one.
  ShrinkScale(percent, x1, y1);
  const QPoint a(ToDevice(x1), ToDevice(y1));
  RestoreScale();
  ShrinkScale(percent, x2, y2);
  const QPoint c(ToDevice(x2), ToDevice(y2));
  RestoreScale();
  QRect out;
  out.setCoords(a.x(), a.y(), c.x(), c.y());
  return out;
}

// ---------------------------------------------------------------------------
// Sign glyphs

void Tgraph::DrawSignGlyph(int sign, float x, float y) {
  // Numbers outside 1 to 12 draw nothing and change no state. Otherwise FontNumber and PenColor
  // stay changed; DrawSignCentered is the variant that restores them.
  if (sign < 1 || sign > 12) return;
  FontNumber = 25;
  PenColor = Vars.signeColor[sign];
  const char16_t letter = sign == 10 && Vars.Capricornestyle != 0 ? GlyphCode::CapricornVariant : SignGlyphCode(sign);
  OutTextAt(QString(QChar(letter)), x, y);
}

void Tgraph::DrawSignCentered(int sign, float x, float y) {
  const TColor keptPen = PenColor;
  const int keptFont = FontNumber;
  const int16_t keptAlign = TextAlign;
  const float keptScale = Scale;
  TextAlign = TA_CENTER;
  GlyphSize = 18;
  FontNumber = 25;
  // With centred alignment, x + 8 makes x the left edge of a symbol box 16 units wide.
  DrawSignGlyph(sign, RoundEven(x + 8), RoundEven(y));
  PenColor = keptPen;
  FontNumber = keptFont;
  TextAlign = keptAlign;
  Scale = keptScale;
  PenWidth = 1.0f;
}

void Tgraph::DrawSignGlyphShrunk(int percent, int sign, float x, float y) {
  // Checked before the scale is touched, so an invalid sign leaves SavedScale alone as well.
  if (sign < 1 || sign > 12) return;
  ShrinkScale(percent, x, y);
  DrawSignCentered(sign, x, y);
  RestoreScale();
}

// ---------------------------------------------------------------------------
// Aspect glyphs

void Tgraph::DrawAspectGlyphChar(int index, float x, float y) {
  // These indexes are written as numbers, two neighbours sharing one: 43 and 44 give 15, 45 and 46
  // give 75, 47 and 48 give 105, 49 and 50 give 165.
  if (index >= 43 && index <= 50) {
    FontNumber = 33;
    static const char* const numbers[4] = {"15", "75", "105", "165"};
    OutTextAt(QString::fromLatin1(numbers[(index - 43) / 2]), x, y);
    return;
  }
  FontNumber = 25;
  // The coloured disc goes beneath the aspect's glyph, which then follows in the caller's pen
  // colour.
  if (index == 1) {
    const TColor kept = PenColor;
    PenColor = 12;
    OutTextAt(QString(QChar(GlyphCode::ConjunctionRing)), x, y);
    PenColor = kept;
  }
  OutTextAt(QString(QChar(AspectGlyphCode(index))), x, y);
}

// Like DrawAspectGlyphChar, but with font 39, whose size ignores GlyphSize. The numbered aspects
// have no smaller form and are passed on.
void Tgraph::DrawAspectGlyphCharSmall(int index, float x, float y) {
  if (index >= 43 && index <= 50) {
    DrawAspectGlyphChar(index, x, y);
    return;
  }
  FontNumber = 39;
  if (index == 1) {
    const TColor kept = PenColor;
    PenColor = 12;
    OutTextAt(QString(QChar(GlyphCode::ConjunctionRing)), x, y);
    PenColor = kept;
  }
  OutTextAt(QString(QChar(AspectGlyphCode(index))), x, y);
}

// Takes an aspect type from 0 to 50. The colour comes from the type itself, the shape from its
// family, so types of one family can share a glyph in different colours.
void Tgraph::DrawBodyGlyph(int aspectType, float x, float y) {
  if (aspectType < 0 || aspectType > 50) return;
  const int keptFont = FontNumber;
  const int16_t keptAlign = TextAlign;
  const TColor keptPen = PenColor;
  PenColor = Vars.aspectsColor[aspectType];
  TextAlign = TA_CENTER;
  FontNumber = 25;
  DrawAspectGlyphChar(AspectFamily(aspectType), RoundEven(x + 8), RoundEven(y - 2));
  FontNumber = keptFont;
  TextAlign = keptAlign;
  PenColor = keptPen;
}

void Tgraph::DrawBodyGlyphShrunk(int percent, int aspectType, float x, float y) {
  ShrinkScale(percent, x, y);
  DrawBodyGlyph(aspectType, x, y);
  RestoreScale();
}

// Unlike DrawBodyGlyph it neither sets the alignment nor shifts the point, so the caller's
// TextAlign decides how the glyph sits at x, y.
void Tgraph::DrawAspectGlyphSmall(int aspectType, float x, float y) {
  if (aspectType < 0 || aspectType > 50) return;
  const int keptFont = FontNumber;
  const TColor keptPen = PenColor;
  PenColor = Vars.aspectsColor[aspectType];
  DrawAspectGlyphCharSmall(AspectFamily(aspectType), RoundEven(x), RoundEven(y));
  FontNumber = keptFont;
  PenColor = keptPen;
}

// ---------------------------------------------------------------------------
// Other glyph output

void Tgraph::DrawGlyphChar(QChar c, TColor colour, float x, float y, bool bold) {
  // Font, pen colour and the current GlyphSize determine the result; the first two stay set for
  // whatever the caller draws next.
  FontNumber = bold ? 26 : 25;
  PenColor = colour;
  OutTextAt(QString(c), x, y);
}

void Tgraph::DrawZulText(const QString& text, TColor colour, float x, float y) {
  FontNumber = 31;
  PenColor = colour;
  OutTextAt(text, x, y);
}

// GlyphSize is put back, but FontNumber remains 25; text that follows needs its font number set
// again.
void Tgraph::DrawSmallGlyphText(const QString& text, float x, float y) {
  const int kept = GlyphSize;
  GlyphSize = 8;
  FontNumber = 25;
  OutTextAt(text, x, y);
  GlyphSize = kept;
}

void Tgraph::DrawSmallMark(float x, float y) { DrawSmallGlyphText(QString(QChar(GlyphCode::RetrogradeMark)), x, y); }

void Tgraph::DrawMarkGlyph(float x, float y) {
  const int keptFont = FontNumber;
  const TColor keptPen = PenColor;
  const int16_t keptAlign = TextAlign;
  FontNumber = 25;
  TextAlign = TA_CENTER;
  PenColor = 15;
  // The same 8-unit shift as for the sign and aspect glyphs, so marks and glyphs given the same x,
  // y line up.
  OutTextAt(QString(QChar(GlyphCode::Mark)), x + 8, y - 2);
  FontNumber = keptFont;
  PenColor = keptPen;
  TextAlign = keptAlign;
}

void Tgraph::DrawMarkGlyphShrunk(int percent, float x, float y) {
  ShrinkScale(percent, x, y);
  DrawMarkGlyph(x, y);
  RestoreScale();
}

void Tgraph::DrawMarkGlyphSmall(float x, float y) {
  const int keptFont = FontNumber;
  const TColor keptPen = PenColor;
  const int16_t keptAlign = TextAlign;
  FontNumber = 39;
  PenColor = 15;
  OutTextAt(QString(QChar(GlyphCode::Mark)), RoundEven(x), RoundEven(y));
  FontNumber = keptFont;
  PenColor = keptPen;
  TextAlign = keptAlign;
}

// The text's symbols are centred on the point (x, y - 2); the rotation turns them
// around that point.
void Tgraph::DrawRotatedGlyphText(int rotation, int size, QPainter* dc, float x, float y, TColor colour,
                                  const QString& text) {
  // Without a painter from the caller or the context it returns before the pen colour is changed.
  if (!dc) dc = GetDC();
  if (!dc) return;
  const TColor kept = PenColor;
  PenColor = colour;
  const QFont font = CreateRotatedGlyphFont(size, rotation);
  const TextRun run = LayOut(text, font, true);
  const double cx = ToDeviceF(RoundEven(x)), cy = ToDeviceF(RoundEven(y) - 2);
  dc->save();
  dc->translate(cx, cy);
  if (rotation) dc->rotate(-rotation / 10.0);
  // Half the width to the left and a baseline 0.36 em below the origin put the middle of the
  // symbols on the pivot: 7.2 pixels down for an em of 20.
  PaintRun(*dc, run, -run.Width / 2, kGlyphMiddle * run.Em, ToQColor(GetPenColor()));
  dc->restore();
  PenColor = kept;
}

// ---------------------------------------------------------------------------
// Degree labels

void Tgraph::OutDegreeCell(float x, float y, double longitude) {
  // The text fills eight cells, so columns stay aligned: 12 degrees 5 minutes is written " 12°
  // 5'".
  const TAngleParts a = SplitLongitude(longitude, TShownTo::Minute);
  OutCellText(x, y, QString::asprintf("%3d\u00B0 %2d'", a.Degrees, a.Minutes));
}

void Tgraph::DrawLongitudeLabel(float x, float y, double longitude, bool retrograde) {
  const int keptFont = FontNumber;
  const int16_t keptAlign = TextAlign;
  const TAngleParts a = SplitLongitude(longitude, TShownTo::Second);
  TextAlign = TA_CENTER;
  DrawSignGlyphShrunk(40, a.Sign, x + 14, y);
  PenColor = 0;
  FontNumber = 8;
  // Right alignment fixes where each number ends: degrees at x + 13, minutes at x + 37, seconds at
  // x + 52, with the sign between degrees and minutes.
  TextAlign = TA_RIGHT;
  TextOutF(QString::asprintf("%.2d\u00B0", a.Degrees), x + 13, y);
  TextOutF(QString::asprintf("%.2d", a.Minutes), x + 37, y);
  TextOutF(QString::asprintf("%.2d", a.Seconds), x + 52, y);
  // Comes last because it switches FontNumber to the glyph font, which the numbers must not use.
  if (retrograde) DrawSmallMark(x + 59, y);
  FontNumber = keptFont;
  TextAlign = keptAlign;
}

void Tgraph::DrawLongitudeLabelShort(float x, float y, double longitude, TColor colour) {
  const TAngleParts a = SplitLongitude(longitude, TShownTo::Minute);
  DrawSignGlyphShrunk(38, a.Sign, x + 15.2f, y);
  // Set after the sign, which is drawn in its own colour. PenColor and FontNumber stay changed,
  // and the numbers follow the caller's alignment.
  PenColor = colour;
  FontNumber = 8;
  TextOutF(QString::asprintf("%.2d\u00B0", a.Degrees), x, y);
  TextOutF(QString::asprintf("%.2d", a.Minutes), x + 28, y);
}

QString Tgraph::DegreeText(double value) {
  const TAngleParts a = SplitAngle(value, TShownTo::Minute, 360);
  const int degrees = a.Degrees, minutes = a.Minutes;
  // Three digits are used from 100 upwards, two below: 7.5 gives "07° 30" and 123.25 gives "123°
  // 15".
  return value >= 100 ? QString::asprintf("%.3d\u00B0 %.2d", degrees, minutes)
                      : QString::asprintf("%.2d\u00B0 %.2d", degrees, minutes);
}

void Tgraph::DrawDegreeText(float x, float y, double value) { TextOutF(DegreeText(value), x, y); }
