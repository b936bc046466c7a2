#pragma once
// The example model of the order tool copied into a tool folder of the test's own, with an
// output folder beside it, and the colours and seed points of the model read as the test's
// own table (from the model's files, not through the tool).
#include "ordertool/OrderSettings.h"
#include "foundation/IniFile.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ordertool_test {

// The example's squares: fill n of the mug is the 140-pixel square at column n % 5 and
// row n / 5 (see ordertool/example/make_model.py); its centre.
inline QPoint SquareCentre(int fill) { return QPoint(100 + (fill % 5) * 220 + 70, 250 + (fill / 5) * 220 + 70); }

// The example's colour of a sign (1 Aries .. 12 Pisces), as make_model.py wrote it.
inline QColor ExampleSignColour(int sign) {
  static const int rgb[12][3] = {{224, 48, 32}, {64, 160, 64}, {240, 200, 40}, {80, 200, 220},
                                 {200, 200, 230}, {160, 110, 50}, {230, 120, 170}, {120, 20, 40},
                                 {130, 60, 200}, {70, 70, 90}, {40, 110, 230}, {20, 170, 150}};
  return QColor(rgb[sign - 1][0], rgb[sign - 1][1], rgb[sign - 1][2]);
}

// JPEG keeps colours within a few units in a flat area.
inline bool NearColour(const QColor& a, const QColor& b, int tolerance = 12) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

class TToolFolder {
public:
  TToolFolder() {
    EXPECT_TRUE(dir.isValid());
    QDir().mkpath(Tool());
    QDir().mkpath(Output());
    const QDir example(QStringLiteral(ORDERTOOL_EXAMPLE_DIR));
    for (const QString& name : example.entryList(QDir::Files)) QFile::copy(example.filePath(name), Tool() + name);
  }
  QString Tool() const { return dir.path() + QStringLiteral("/Devedizuvur/"); }
  QString Output() const { return dir.path() + QStringLiteral("/sortie/"); }
  // Sets keys of the settings file.
  void Set(const QString& section, const QString& key, const QString& value) const {
    ASSERT_TRUE(WriteIniValue(Tool() + QStringLiteral("devedizuvur.ini"), section, key, value));
  }
  QTemporaryDir dir;
};

}  // namespace ordertool_test
