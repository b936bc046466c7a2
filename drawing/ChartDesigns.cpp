#include "drawing/ChartDesigns.h"

#include "foundation/DataModule.h"
#include "foundation/Language.h"

#include <QFileInfo>

QString ChartDesignNameField() {
  return Language() != LangFrench ? QStringLiteral("EnName") : QStringLiteral("Name");
}

QStringList BuiltInDesignNames() {
  static const char* const french[15] = {
      "Carte Traditionnelle", "Carte anglo-saxonne",   "Carte héliocentrique",   "Carte humaniste",
      "Roue de 90",           "Carte vierge",          "Carte du Nord de l'Inde", "Carte du Sud de l'Inde",
      "Espace local",         "Dc",                    "Transits à court terme", "Carte superposée",
      "Carte super extérieure", "Carte sans heure",    "Carte super sans mais"};
  static const char* const english[15] = {
      "Traditional chart",  "Anglo-Saxon chart",          "Chart heliocentric",          "Chart humanist",
      "Wheel of 90",        "Virgin chart",               "Chart of the north of India", "Chart of the south of India",
      "Local space",        "Dc",                         "Transits in the short term",  "Chart superimposed",
      "Chart super exterior", "Chart without hour",       "Chart without houses"};
  QStringList names;
  const char* const* table = Language() == LangFrench ? french : english;
  for (int i = 0; i < 15; ++i) names << QString::fromUtf8(table[i]);
  return names;
}

bool TChartsdatas::LoadDesignNames() {
  SqlQuery query(DataModule().Connection());
  if (!query.Prepare(QStringLiteral("select * from chartsDesign;")) || !query.Open()) return false;
  const QString field = ChartDesignNameField();
  Names.clear();
  for (; !query.Eof(); query.Next()) {
    const QString name = query.FieldText(field);
    if (!Names.contains(name, Qt::CaseInsensitive)) Names.append(name);
  }
  return query.LastError().isEmpty();
}

namespace {

bool HexColour(const QString& digits, TColor& out) {
  bool ok = false;
  const uint value = digits.toUInt(&ok, 16);
  out = ok ? TColor(value) : 0;
  return ok;
}

}  // namespace

bool UnpackSignColors(TRecChart& e, int color, int bkColor, int w, int h, int r, int thick, const QString& texture) {
  QString packed = texture;
  while (packed.size() < 38) packed += QLatin1Char('0');
  auto& c = e.SignColors;
  bool ok = true;
  c[0] = TColor(color);
  c[1] = TColor(bkColor);
  ok &= HexColour(packed.mid(24, 6), c[2]);
  ok &= HexColour(packed.mid(30, 6), c[3]);
  c[4] = TColor(w);
  c[5] = TColor(h);
  c[6] = TColor(r);
  c[7] = TColor(thick);
  for (int i = 0; i < 4; ++i) ok &= HexColour(packed.mid(6 * i, 6), c[8 + i]);
  return ok;
}

QString PackSignColors(const std::array<TColor, 12>& colours) {
  QString packed;
  for (int sign : {9, 10, 11, 12, 3, 4})
    packed += QStringLiteral("%1").arg(colours[sign - 1] & 0x00FFFFFF, 6, 16, QLatin1Char('0')).toUpper();
  return packed;
}

bool TChartsdatas::LoadDesign(TArrayChart& elements) { return LoadDesignFromTable(elements, QStringLiteral("charts"), Vars.ChartType); }

bool TChartsdatas::LoadDesignFromTable(TArrayChart& elements, const QString& table, int design) {
  elements.clear();
  elementCount_ = 0;
  // The table's name goes into the statement: only the three design tables are read.
  if (table != QLatin1String("charts") && table != QLatin1String("charts_backup") &&
      table != QLatin1String("charts_shipped"))
    return false;
  SqlQuery query(DataModule().Connection());
  if (!query.Prepare(QStringLiteral("select * from %1 where indx = ?1 order by Index2").arg(table))) return false;
  query.Bind(1, design);
  if (!query.Open()) return false;
  bool ok = true;
  for (; !query.Eof(); query.Next()) {
    TRecChart e;
    e.Figure = query.Field(QStringLiteral("figure")).toInt();
    const int color = query.Field(QStringLiteral("color")).toInt();
    const int bkColor = query.Field(QStringLiteral("bkcolor")).toInt();
    const int w = query.Field(QStringLiteral("w")).toInt();
    const int h = query.Field(QStringLiteral("h")).toInt();
    const int r = query.Field(QStringLiteral("r")).toInt();
    const int thick = query.Field(QStringLiteral("thick")).toInt();
    const QString texture = query.FieldText(QStringLiteral("Texture"));
    e.X = query.Field(QStringLiteral("x")).toInt();
    e.Y = query.Field(QStringLiteral("y")).toInt();
    if (e.Figure == 49) {
      ok &= UnpackSignColors(e, color, bkColor, w, h, r, thick, texture);
    } else {
      e.Color = color;
      e.BkColor = bkColor;
      e.W = w;
      e.H = h;
      e.R = r;
      e.Thick = thick;
      e.Texture = texture;
    }
    elements.push_back(std::move(e));
  }
  elementCount_ = int(elements.size());
  return ok && query.LastError().isEmpty();
}

bool TChartsdatas::SaveDesign(int design, const TArrayChart& elements) {
  SqlDatabase& db = DataModule().Connection();
  SqlTransaction transaction(db);
  if (!transaction.Started()) return false;
  SqlQuery query(db);
  if (!query.Prepare(QStringLiteral("delete from charts where indx = ?1"))) return false;
  query.Bind(1, design);
  if (!query.Exec()) return false;
  if (!query.Prepare(QStringLiteral("insert into charts (indx, Index2, Figure, Color, BkColor, X, Y, W, H, R, Thick, "
                                    "Texture) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)")))
    return false;
  for (size_t i = 0; i < elements.size(); ++i) {
    const TRecChart& e = elements[i];
    QVariantList values;
    if (e.Figure == 49) {
      // Each colour keeps only its colour bits: a value with a top byte would
      // widen its six packed digits and shift every colour after it.
      const auto& c = e.SignColors;
      auto low = [](TColor v) { return int(v & 0x00FFFFFF); };
      values = {design, int(i), e.Figure, low(c[0]), low(c[1]), e.X, e.Y, low(c[4]), low(c[5]), low(c[6]), low(c[7]),
                PackSignColors(c)};
    } else {
      values = {design, int(i), e.Figure, e.Color, e.BkColor, e.X, e.Y, e.W, e.H, e.R, e.Thick,
                e.Texture.isEmpty() ? QString() : QFileInfo(e.Texture).fileName()};
    }
    for (int k = 0; k < values.size(); ++k) query.Bind(k + 1, values.at(k));
    if (!query.Exec()) return false;
  }
  if (!transaction.Commit()) return false;
  elementCount_ = int(elements.size());
  return true;
}

int TChartsdatas::NewDesign(const QString& name) {
  SqlDatabase& db = DataModule().Connection();
  SqlQuery query(db);
  if (!query.Prepare(QStringLiteral("select indx from chartsDesign order by indx desc")) || !query.Open()) return -1;
  const int number = query.Eof() ? 0 : query.Field(0).toInt() + 1;
  if (!query.Prepare(QStringLiteral("insert into chartsDesign (indx, Name, EnName, Portugais) values (?1, ?2, ?2, ?2)")))
    return -1;
  query.Bind(1, number);
  query.Bind(2, name);
  return query.Exec() ? number : -1;
}

bool TChartsdatas::DeleteDesign(int design) {
  SqlDatabase& db = DataModule().Connection();
  SqlTransaction transaction(db);
  SqlQuery query(db);
  for (const QString& sql : {QStringLiteral("delete from chartsDesign where indx = ?1"),
                             QStringLiteral("delete from charts where indx = ?1")}) {
    if (!query.Prepare(sql)) return false;
    query.Bind(1, design);
    if (!query.Exec()) return false;
  }
  return transaction.Commit();
}

namespace {

// Replaces every row of `to` by those of `from` (two of the fixed design tables).
bool CopyDesignTable(const char* from, const char* to) {
  SqlDatabase& db = DataModule().Connection();
  SqlTransaction transaction(db);
  if (!transaction.Started()) return false;
  SqlQuery query(db);
  for (const QString& sql : {QStringLiteral("delete from %1").arg(QLatin1String(to)),
                             QStringLiteral("insert into %1 (indx, Index2, Figure, Color, BkColor, X, Y, W, H, R, Thick, "
                                            "Texture) select indx, Index2, Figure, Color, BkColor, X, Y, W, H, R, Thick, "
                                            "Texture from %2")
                                 .arg(QLatin1String(to), QLatin1String(from))})
    if (!query.Prepare(sql) || !query.Exec()) return false;
  return transaction.Commit();
}

}  // namespace

bool TChartsdatas::BackupDesigns() { return CopyDesignTable("charts", "charts_backup"); }

bool TChartsdatas::RestoreBackupDesigns() { return CopyDesignTable("charts_backup", "charts"); }

int TChartsdatas::DesignNumberOfName(const QString& name) {
  const QString wanted = name.trimmed();
  if (wanted.isEmpty()) return -1;
  SqlQuery query(DataModule().Connection());
  if (!query.Prepare(QStringLiteral("select indx, Name, EnName from chartsDesign order by indx")) || !query.Open())
    return -1;
  for (; !query.Eof(); query.Next())
    for (int column : {1, 2})
      if (query.FieldText(column).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return query.Field(0).toInt();
  return -1;
}

QString TChartsdatas::DesignName(int design) {
  SqlQuery query(DataModule().Connection());
  if (!query.Prepare(QStringLiteral("select * from chartsDesign where indx = ?1"))) return QString();
  query.Bind(1, design);
  if (!query.Open() || query.Eof()) return QString();
  return query.FieldText(ChartDesignNameField());
}

bool TChartsdatas::SaveDesignPreview(int design, const QByteArray& png) {
  SqlQuery query(DataModule().Connection());
  if (!query.Prepare(QStringLiteral("update chartsDesign set Bitmap = ?1 where indx = ?2"))) return false;
  query.Bind(1, png);
  query.Bind(2, design);
  return query.Exec();
}

TChartsdatas& Chartsdatas() {
  static TChartsdatas store;
  return store;
}

int& DesignVersion() {
  static int version = 0;
  return version;
}
