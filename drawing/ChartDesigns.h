#pragma once
// The store of chart designs. A wheel is drawn from a design: an ordered list of
// drawing elements kept in the database, one row per element in table "charts"
// (the rows of one design share its number, `indx`, and are ordered by `Index2`),
// one row per design in table "chartsDesign" with its names. This unit reads and
// writes designs and keeps the design names in the edition's language, in table
// order; a name's position in that list is its design number.
#include "foundation/ChartRecords.h"
#include "foundation/Variables.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class TspriteImage;

// One element of a design in memory.
struct TRecChart {
  int32_t Figure = 0;   // element kind 0..65
  int32_t Color = 0;    // pen colour: a colour value or a palette index
  int32_t BkColor = 0;  // fill colour, same encoding
  int32_t X = 0, Y = 0, W = 0, H = 0, R = 0;  // world units; their meaning depends on the kind
  int32_t Thick = 0;    // pen width
  std::shared_ptr<TspriteImage> Sprite;  // the picture of Texture, loaded by the renderer
  QString Texture;      // picture file name (without folder)
  std::array<TColor, 12> SignColors{};  // kind 49: the colours of signs 1..12
};
using TArrayChart = std::vector<TRecChart>;

// The column of a design's display name: "Name" in the French edition, "EnName" otherwise.
QString ChartDesignNameField();
// Raised whenever a chart design changes, so that every wheel's files get new names.
int& DesignVersion();

// The names of the built-in designs 0..14 in the edition's language.
QStringList BuiltInDesignNames();

class TChartsdatas {
public:
  // Reloads the distinct design names (the first of names equal without regard to
  // case) in table order. False when the table cannot be read; the list then stays.
  bool LoadDesignNames();
  // The number of elements of the design last loaded or saved.
  int ElementCount() const { return elementCount_; }
  // The elements of the current design (the setting ChartType), in Index2 order. A
  // design without rows gives an empty array. False when the table cannot be read or
  // a kind-49 row holds a colour that is not hexadecimal (that colour reads black).
  bool LoadDesign(TArrayChart& elements);
  // The same from `table` ("charts", "charts_backup" or "charts_shipped", the rows as
  // shipped) for design `design`.
  bool LoadDesignFromTable(TArrayChart& elements, const QString& table, int design);
  // Replaces the rows of design `design` in "charts" by the array, Index2 running from
  // 0 in array order, in one transaction. False (and the table unchanged) on a failure.
  bool SaveDesign(int design, const TArrayChart& elements);
  // A new design named `name` in every language column, numbered one above the
  // highest design; its number, or -1 on a failure.
  int NewDesign(const QString& name);
  // Removes a design's row and its elements.
  bool DeleteDesign(int design);
  // The chart designer's way back: every design's elements copied from "charts" into
  // "charts_backup" (replacing it), or back, each in one transaction; false (and the
  // target unchanged) on a failure.
  bool BackupDesigns();
  bool RestoreBackupDesigns();
  // The design whose display name (either language's column) is `name`, compared
  // trimmed and without regard to case; -1 when none.
  int DesignNumberOfName(const QString& name);
  // The display name of design `design` in the edition's language; empty when none.
  QString DesignName(int design);
  // Stores a design's preview picture (PNG bytes) in chartsDesign.Bitmap.
  bool SaveDesignPreview(int design, const QByteArray& png);

  TstringListA Names;

private:
  int elementCount_ = 0;
};

// The program's one design store.
TChartsdatas& Chartsdatas();

// The twelve sign colours of a kind-49 row, as packed in its columns: signs 1 and 2
// in Color and BkColor, 5 to 8 in W, H, R and Thick, and 9, 10, 11, 12, 3, 4 as six
// upper-case hexadecimal digits each in Texture. False when a packed colour is not
// hexadecimal (it then reads 0).
bool UnpackSignColors(TRecChart& e, int color, int bkColor, int w, int h, int r, int thick, const QString& texture);
// The Texture column of a kind-49 element; each colour is kept to its 24 colour bits.
QString PackSignColors(const std::array<TColor, 12>& colours);
