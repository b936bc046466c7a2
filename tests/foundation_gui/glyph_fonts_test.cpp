// The glyph map's characters exist in the installed glyph font stack (Debian
// fonts-dejavu-core and fonts-noto-core), so no chart point, sign or aspect is
// drawn as an empty box.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>

#include "foundation/BodyGlyphs.h"

namespace {

TEST(GlyphFonts, EveryGlyphIsInTheFontStack) {
  const QStringList installed = QFontDatabase::families();
  std::vector<QRawFont> fonts;
  for (const QString& family : AstroFontFamilies()) {
    ASSERT_TRUE(installed.contains(family)) << family.toStdString() << " is not installed";
    QFont font(family);
    font.setPixelSize(24);
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid()) << family.toStdString();
    ASSERT_EQ(raw.familyName(), family) << "fontconfig substituted another face";
    fonts.push_back(raw);
  }
  // The labels of points and aspects without a symbol are letters, digits and the degree sign.
  const QString all = AllGlyphCharacters() + "ASCEPMVxrbQDsOUtSqN0123456789\u00B0";
  for (const QChar c : all) {
    bool found = false;
    for (const QRawFont& raw : fonts) found = found || raw.supportsCharacter(c);
    EXPECT_TRUE(found) << "U+" << QString::number(c.unicode(), 16).toUpper().toStdString();
  }
}

}  // namespace
