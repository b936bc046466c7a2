#include "foundation/ConfigurationFile.h"

#include "foundation/ConfigurationKeys.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/FrameDates.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/LegacyConfiguration.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "platform/SaveFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <swephexp.h>

#include <cmath>
#include <limits>
#include <type_traits>




QString FaceNameText(const TFaceName& face) {
  qsizetype n = 0;
  while (n < qsizetype(face.size()) && face[size_t(n)] != 0) ++n;
  return QString(reinterpret_cast<const QChar*>(face.data()), n);
}

void SetFaceName(TFaceName& face, const QString& text) {
  face.fill(0);
  const qsizetype n = std::min<qsizetype>(text.size(), qsizetype(face.size()) - 1);
  for (qsizetype i = 0; i < n; ++i) face[size_t(i)] = text[i].unicode();
}

const char* PrintOptionName(TprintOptions member) {
  static const char* const names[] = {"Prt_Chart", "Prt_Periodes",   "Prt_Dc",        "Prt_ana_planes",
                                      "Prt_Harmo", "Prt_CheckEvent", "as_P_M_mc_P_M_"};
  return member < PrintOptionCount ? names[member] : "";
}

TConfigurationEnvironment& ConfigurationEnvironment() {
  static TConfigurationEnvironment environment;
  return environment;
}

QString ConfigResPath(const QString& name) {
  QString folder = ConfigurationEnvironment().languageFolder;
  if (folder.isEmpty()) return LangResPath(name);
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + name;
}

QString ConfigWritePath(const QString& name) {
  QString folder = ConfigurationEnvironment().languageFolder;
  if (folder.isEmpty()) folder = LanguageFolder();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + name;
}

QString ConfigResourcesPath(const QString& name) {
  QString folder = ConfigurationEnvironment().resourcesFolder;
  if (folder.isEmpty()) folder = ResourcesFolder();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + name;
}

QString ConfigAppIniPath() {
  const QString path = ConfigurationEnvironment().appIniPath;
  return path.isEmpty() ? AppIniPath() : path;
}

namespace {

std::function<bool(const QString&)>& SaveHook() {
  static std::function<bool(const QString&)> hook;
  return hook;
}

double CurrentJulDayNow() {
  const auto& env = ConfigurationEnvironment();
  if (env.currentJulDay) return env.currentJulDay();
  return UniversalJulDayNow();
}

// Keys that have their own value when absent or empty, so an empty value is not an error.
bool HasOwnDefaultWhenEmpty(const char* key) {
  static const QStringList keys = {"villePredefine.index", "horaryDomification", "showDlgOptionsTransits",
                                   "FormatHour",           "iPeriodes",          "RadixWithNavamsa",
                                   "HoraryChartDesign",    "PrintDrawTable",     "DontUseDeclHorary",
                                   "DignitiesMethod",      "LectureHoras",       "LectureD3",
                                   "LectureD11",           "EndPeriodesDate",    "StartPeriodesDate"};
  return keys.contains(QLatin1String(key));
}

template <typename T>
std::optional<T> ParseIntegerAs(const QString& text) {
  bool ok = false;
  const qlonglong v = text.trimmed().toLongLong(&ok, 10);
  if (!ok || v < qlonglong(std::numeric_limits<T>::min()) || v > qlonglong(std::numeric_limits<T>::max()))
    return std::nullopt;
  return T(v);
}

std::optional<uint32_t> ParseColour(const QString& text) {
  static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
  const QString t = text.trimmed();
  if (!hex.match(t).hasMatch()) return std::nullopt;
  bool ok = false;
  const uint v = t.toUInt(&ok, 16);
  if (!ok) return std::nullopt;
  return uint32_t(v);
}

QString FormatColour(uint32_t c) { return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0')).toUpper(); }

template <typename T>
QString JoinNumbers(std::span<T> values) {
  QStringList items;
  items.reserve(qsizetype(values.size()));
  for (T v : values) items << QString::number(v);
  return items.join(QLatin1Char(','));
}

// Fills elements of a list from the items of a text; an item that is empty,
// not a number or out of range leaves its element as it was.
template <typename T>
void ReadNumberItems(const QString& text, std::span<T> target) {
  const QStringList items = text.split(QLatin1Char(','));
  for (qsizetype i = 0; i < items.size() && size_t(i) < target.size(); ++i)
    if (auto v = ParseIntegerAs<T>(items[i])) target[size_t(i)] = *v;
}

// Writes the text form of a key's value. Returns false when the key is not written (empty text).
bool FormatValue(const TConfigKey& key, TVariables& v, QString& out) {
  const TConfigFieldRef ref = key.field(v);
  switch (key.form) {
    case TConfigForm::Flag:
      out = *std::get<bool*>(ref) ? QStringLiteral("1") : QStringLiteral("0");
      return true;
    case TConfigForm::Integer:
      std::visit(
          [&](auto p) {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, uint8_t*> || std::is_same_v<P, int16_t*> ||
                          std::is_same_v<P, uint16_t*> || std::is_same_v<P, int32_t*>)
              out = QString::number(*p);
          },
          ref);
      return true;
    case TConfigForm::Real:
      if (auto p = std::get_if<double*>(&ref)) out = FormatConfigReal(**p);
      else out = FormatConfigReal(double(*std::get<int32_t*>(ref)));
      return true;
    case TConfigForm::Colour:
      out = FormatColour(*std::get<uint32_t*>(ref));
      return true;
    case TConfigForm::Text:
      out = *std::get<QString*>(ref);
      return !out.isEmpty();
    case TConfigForm::FaceName:
      out = FaceNameText(*std::get<TFaceName*>(ref));
      return true;
    case TConfigForm::FlagString: {
      out.clear();
      for (bool b : std::get<std::span<bool>>(ref)) out += b ? QLatin1Char('1') : QLatin1Char('0');
      return true;
    }
    case TConfigForm::NumberList:
      std::visit(
          [&](auto s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, std::span<uint8_t>> || std::is_same_v<S, std::span<uint16_t>> ||
                          std::is_same_v<S, std::span<int32_t>>)
              out = JoinNumbers(s);
          },
          ref);
      return true;
    case TConfigForm::ColourList: {
      QStringList items;
      for (uint32_t c : std::get<std::span<uint32_t>>(ref)) items << FormatColour(c);
      out = items.join(QLatin1Char(','));
      return true;
    }
    case TConfigForm::AscendantTable: {
      QStringList items;
      for (const auto& row : *std::get<TAscendantTable*>(ref))
        for (uint8_t b : row) items << QString::number(b);
      out = items.join(QLatin1Char(','));
      return true;
    }
    case TConfigForm::RulerTriples: {
      // Points 0 to 31 only; entry 32 stays in the record.
      QStringList items;
      const TRulerTable& t = *std::get<TRulerTable*>(ref);
      for (size_t p = 0; p < 32; ++p)
        for (uint8_t b : t[p]) items << QString::number(b);
      out = items.join(QLatin1Char(','));
      return true;
    }
    case TConfigForm::OptionNames: {
      QStringList names;
      const TprintOptionSet& set = *std::get<TprintOptionSet*>(ref);
      for (int m = 0; m < PrintOptionCount; ++m)
        if (set.Contains(TprintOptions(m))) names << QLatin1String(PrintOptionName(TprintOptions(m)));
      out = names.join(QLatin1Char(','));
      return true;
    }
  }
  return false;
}

// Applies the text of a value to the key's field. Returns false for a value that
// a scalar field cannot take (a conversion error); lists skip their bad items.
bool ApplyValue(const TConfigKey& key, const QString& text, TVariables& v) {
  const TConfigFieldRef ref = key.field(v);
  switch (key.form) {
    case TConfigForm::Flag:
      *std::get<bool*>(ref) = text == QLatin1String("1");
      return true;
    case TConfigForm::Integer:
      return std::visit(
          [&](auto p) -> bool {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, uint8_t*> || std::is_same_v<P, int16_t*> ||
                          std::is_same_v<P, uint16_t*> || std::is_same_v<P, int32_t*>) {
              auto value = ParseIntegerAs<std::remove_pointer_t<P>>(text);
              if (!value) return false;
              *p = *value;
              return true;
            }
            return false;
          },
          ref);
    case TConfigForm::Real: {
      const double value = ParseConfigReal(text).value_or(0.0);
      if (auto p = std::get_if<double*>(&ref)) {
        **p = value;
      } else {
        const double rounded = std::nearbyint(value);
        *std::get<int32_t*>(ref) =
            std::fabs(rounded) < 2147483647.0 ? int32_t(rounded) : 0;
      }
      return true;
    }
    case TConfigForm::Colour: {
      auto c = ParseColour(text);
      if (!c) return false;
      *std::get<uint32_t*>(ref) = *c;
      return true;
    }
    case TConfigForm::Text:
      *std::get<QString*>(ref) = text;
      return true;
    case TConfigForm::FaceName:
      SetFaceName(*std::get<TFaceName*>(ref), text);
      return true;
    case TConfigForm::FlagString: {
      QString t = text.trimmed();
      if (t.isEmpty()) t = QStringLiteral("0");
      auto flags = std::get<std::span<bool>>(ref);
      for (qsizetype i = 0; i < t.size() && size_t(i) < flags.size(); ++i) flags[size_t(i)] = t[i] == QLatin1Char('1');
      return true;
    }
    case TConfigForm::NumberList:
      std::visit(
          [&](auto s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, std::span<uint8_t>> || std::is_same_v<S, std::span<uint16_t>> ||
                          std::is_same_v<S, std::span<int32_t>>)
              ReadNumberItems(text, s);
          },
          ref);
      return true;
    case TConfigForm::ColourList: {
      auto colours = std::get<std::span<uint32_t>>(ref);
      const QStringList items = text.split(QLatin1Char(','));
      for (qsizetype i = 0; i < items.size() && size_t(i) < colours.size(); ++i)
        if (auto c = ParseColour(items[i])) colours[size_t(i)] = *c;
      return true;
    }
    case TConfigForm::AscendantTable: {
      TAscendantTable& t = *std::get<TAscendantTable*>(ref);
      const QStringList items = text.split(QLatin1Char(','));
      for (qsizetype i = 0; i < items.size() && i < 12 * 44; ++i)
        if (auto b = ParseIntegerAs<uint8_t>(items[i])) t[size_t(i / 44)][size_t(i % 44)] = *b;
      return true;
    }
    case TConfigForm::RulerTriples: {
      TRulerTable& t = *std::get<TRulerTable*>(ref);
      const QStringList items = text.split(QLatin1Char(','));
      for (qsizetype i = 0; i < items.size() && i < 33 * 3; ++i)
        if (auto b = ParseIntegerAs<uint8_t>(items[i])) t[size_t(i / 3)][size_t(i % 3)] = *b;
      return true;
    }
    case TConfigForm::OptionNames: {
      TprintOptionSet& set = *std::get<TprintOptionSet*>(ref);
      set = {};
      for (int m = 0; m < PrintOptionCount; ++m)
        if (text.contains(QLatin1String(PrintOptionName(TprintOptions(m))))) set.Include(TprintOptions(m));
      return true;
    }
  }
  return false;
}

// Copies one key's field from `from` to `to`.
void CopyField(const TConfigKey& key, TVariables& from, TVariables& to) {
  const TConfigFieldRef src = key.field(from);
  const TConfigFieldRef dst = key.field(to);
  std::visit(
      [&](auto s) {
        using S = std::decay_t<decltype(s)>;
        auto d = std::get<S>(dst);
        if constexpr (std::is_pointer_v<S>) *d = *s;
        else std::copy(s.begin(), s.end(), d.begin());
      },
      src);
}

// The five lines of "AdjPlanes.txt" of the language folder (fewer when the file is shorter).
QStringList AdjectiveLines() {
  QFile f(ConfigResPath(QStringLiteral("AdjPlanes.txt")));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList lines = DecodeSettingsText(f.readAll()).split(QLatin1Char('\n'));
  for (QString& l : lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  return lines.mid(0, 5);
}

// Empty adjective lists take the lines of "AdjPlanes.txt" when the first one is empty.
void FillAdjectivesWhenEmpty(TVariables& v) {
  if (!v.AdjectifsPlanetes[0].isEmpty()) return;
  const QStringList lines = AdjectiveLines();
  for (qsizetype i = 0; i < lines.size(); ++i)
    if (v.AdjectifsPlanetes[size_t(i)].isEmpty()) v.AdjectifsPlanetes[size_t(i)] = lines[i];
}

// A value is one line of the file. One that holds a line break (a text the user typed over
// several lines), or that begins with a double quote, is written between double quotes with
// its breaks and backslashes escaped; any other value is written as it stands, so that
// files of the earlier version (Windows paths with backslashes among them) read unchanged.
QString LineValue(const QString& value) {
  if (!value.contains(u'\n') && !value.contains(u'\r') && !value.startsWith(u'"')) return value;
  QString out;
  out.reserve(value.size() + 8);
  out += u'"';
  for (QChar c : value) {
    if (c == u'\\') out += QLatin1String("\\\\");
    else if (c == u'\n') out += QLatin1String("\\n");
    else if (c == u'\r') out += QLatin1String("\\r");
    else out += c;
  }
  out += u'"';
  return out;
}

QString ValueOfLine(const QString& text) {
  if (text.size() < 2 || !text.startsWith(u'"') || !text.endsWith(u'"')) return text;
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 1; i < text.size() - 1; ++i) {
    const QChar c = text.at(i);
    if (c == u'\\' && i + 1 < text.size() - 1) {
      const QChar next = text.at(i + 1);
      if (next == u'n' || next == u'r' || next == u'\\') {
        out += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : QChar(u'\\');
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

const TConfigKey& KeyNamed(const char* name) {
  const TConfigKey* k = FindConfigurationKey(QLatin1String(name));
  Q_ASSERT(k);
  return *k;
}

}  // namespace

QString DecodeSettingsText(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return decoder.decode(bytes.mid(2));
  }
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return DecodeWindows1252(bytes);
}

QString FormatConfigReal(double value) {
  // The general number format of the files: fixed notation while it needs no
  // more than 15 digits before the point and the value is at least 0.00001,
  // else "d.dddE±x"; at most 15 significant digits, no trailing zeros.
  if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
  const double a = std::fabs(value);
  if (a >= 1e-5 && a < 1e15) {
    const double r = QString::number(value, 'g', 15).toDouble();
    const int integerDigits = int(std::floor(std::log10(std::fabs(r)))) + 1;
    QString s = QString::number(r, 'f', std::max(0, 15 - integerDigits));
    if (s.contains(QLatin1Char('.'))) {
      while (s.endsWith(QLatin1Char('0'))) s.chop(1);
      if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
  }
  QString s = QString::number(value, 'E', 14);  // d.ddddddddddddddE+xx
  const qsizetype e = s.indexOf(QLatin1Char('E'));
  QString mantissa = s.left(e);
  int exponent = s.mid(e + 1).toInt();
  while (mantissa.endsWith(QLatin1Char('0'))) mantissa.chop(1);
  if (mantissa.endsWith(QLatin1Char('.'))) mantissa.chop(1);
  return mantissa + QLatin1Char('E') + QString::number(exponent);
}

std::optional<double> ParseConfigReal(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  const QString t = text.trimmed();
  if (!number.match(t).hasMatch()) return std::nullopt;
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

TVariables DefaultVariables(int language) {
  TVariables v;
  for (const TConfigKey& key : ConfigurationKeys()) {
    const QString text = QString::fromUtf8(key.defaultText);
    ApplyValue(key, text, v);
  }
  // The planetary-period window follows the day the record is made.
  const double now = CurrentJulDayNow();
  v.EndPeriodesDate = now + 300;
  v.StartPeriodesDate = now - 65;
  v.PlanesOnAscWork = v.PlanesOnAsc;
  // What differs between the editions.
  if (language == LangEnglish) {
    v.HoraryChartDesign = 0;
    v.VillePredefine.namecity = QStringLiteral("London");
    v.VillePredefine.lat = 51.50853;
    v.VillePredefine.lon = -0.12574;
    v.VillePredefine.elev = 25;
    v.VillePredefine.timezone = QStringLiteral("Europe/London");
    v.VillePredefine.pays = 44;
    v.FilenameConfigOrbes = QStringLiteral("default.ocnf");
  } else {
    // As in English: the horary chart is read by its houses, which design 14 does not draw.
    v.HoraryChartDesign = 0;
    v.VillePredefine.namecity = QStringLiteral("Paris");
    v.VillePredefine.lat = 48.85341;
    v.VillePredefine.lon = 2.3488;
    v.VillePredefine.elev = 35;
    v.VillePredefine.timezone = QStringLiteral("Europe/Paris");
    v.VillePredefine.pays = 33;
    v.FilenameConfigOrbes = QStringLiteral("defaut.ocnf");
  }
  // A new installation opens on the chart of the moment.
  v.ouvrirthmjour = true;
  // Settings that only the global settings file holds.
  v.Percent_Scalling_Printer = 180;
  v.LineCopyright = QStringLiteral("&b&d");
  v.RecTransitsChart.config = QStringLiteral("Default.trcfg");
  v.jdTSU = now;
  v.jdTSG = now;
  v.RecTransChart.delay = 500;
  return v;
}

QStringList BuildConfigurationLines(TVariables& v, int32_t chartsLayoutKind) {
  // Corrections the file never carries.
  if (v.TextInterpOptions_fs == 0) v.TextInterpOptions_fs = 10;
  if (v.OrbeGenerale == 0) v.OrbeGenerale = 0.00001;
  if (v.FontSize == 0) v.FontSize = 10;
  if (v.StarsOrbInMn > 60) v.StarsOrbInMn = 5;
  FillAdjectivesWhenEmpty(v);
  v.UseParallaxInRL = v.UseTopocentricsPositions;
  v.Charts_kind = chartsLayoutKind;
  v.PlanesOnAscWork = v.PlanesOnAsc;

  QStringList lines;
  QString value;
  for (const TConfigKey& key : ConfigurationKeys())
    if (FormatValue(key, v, value)) lines << QLatin1String(key.key) + QLatin1Char('=') + LineValue(value);
  return lines;
}

QStringList DefaultConfigurationLines(int language) {
  TVariables v = DefaultVariables(language);
  QStringList lines;
  QString value;
  for (const TConfigKey& key : ConfigurationKeys()) {
    const QString name = QLatin1String(key.key);
    if (name == QLatin1String("EndPeriodesDate") || name == QLatin1String("StartPeriodesDate")) {
      lines << name + QLatin1Char('=');
      continue;
    }
    FormatValue(key, v, value);
    lines << name + QLatin1Char('=') + LineValue(value);
  }
  return lines;
}

namespace {

// The values of a configuration text: lower-case key -> the value of its first line. Lines
// without "=" are passed over.
QHash<QString, QString> ConfigurationValues(const QString& text) {
  QHash<QString, QString> values;
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    const QString name = line.left(eq).toLower();
    if (!values.contains(name)) values.insert(name, ValueOfLine(line.mid(eq + 1)));
  }
  return values;
}

}  // namespace

const QStringList& KeysEveryConfigurationHolds() {
  static const QStringList keys = [] {
    QStringList list;
    for (const TConfigKey* key : ConfigurationKeysInReadOrder())
      if ((key->form == TConfigForm::Integer || key->form == TConfigForm::Colour) && !HasOwnDefaultWhenEmpty(key->key))
        list << QLatin1String(key->key);
    return list;
  }();
  return keys;
}

QString FirstAbsentKeyEveryConfigurationHolds(const QString& text) {
  const QHash<QString, QString> values = ConfigurationValues(text);
  for (const QString& key : KeysEveryConfigurationHolds())
    if (!values.contains(key.toLower())) return key;
  return {};
}

QString ConfigReadFailureText(const TConfigReadResult& r) {
  switch (r.failure) {
    case TConfigReadResult::Failure::None: return {};
    case TConfigReadResult::Failure::Unreadable: return GetResText(QStringLiteral("cfgr_unreadable"));
    case TConfigReadResult::Failure::Truncated: return GetResText(QStringLiteral("cfgr_truncated"));
    case TConfigReadResult::Failure::NoKey: return GetResText(QStringLiteral("cfgr_nokey"));
    case TConfigReadResult::Failure::InvalidValue: return FormatResText(QStringLiteral("cfgr_invalid"), r.value, r.key);
  }
  return {};
}

TConfigReadResult ParseConfigurationText(const QString& text, TVariables& target, int32_t* chartsLayoutKind) {
  TConfigReadResult result;
  // Every line the program writes ends with CR LF; a file whose last line has
  // none was cut short and would mix its keys with starting values.
  if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) {
    result.failure = TConfigReadResult::Failure::Truncated;
    result.reason = QStringLiteral("truncated");
    return result;
  }
  const QHash<QString, QString> values = ConfigurationValues(text);
  bool anyKey = false;
  for (auto it = values.cbegin(); it != values.cend() && !anyKey; ++it) anyKey = FindConfigurationKey(it.key());
  if (!anyKey) {
    result.failure = TConfigReadResult::Failure::NoKey;
    result.reason = QStringLiteral("no configuration key");
    return result;
  }

  TVariables defaults = DefaultVariables(Language());
  const double now = CurrentJulDayNow();
  auto valueOf = [&](const TConfigKey& key) -> std::optional<QString> {
    auto it = values.constFind(QString::fromLatin1(key.key).toLower());
    if (it == values.constEnd()) return std::nullopt;
    return *it;
  };

  for (const TConfigKey* keyPtr : ConfigurationKeysInReadOrder()) {
    const TConfigKey& key = *keyPtr;
    const QLatin1String name(key.key);
    // The divisional-chart reading methods are read together: LectureHoras and
    // LectureD3 only from a text of one or two characters, LectureD11 as 0 when
    // empty; a value that is not a number gives all three their usual methods.
    if (name == QLatin1String("LectureD3") || name == QLatin1String("LectureD11")) continue;
    if (name == QLatin1String("LectureHoras")) {
      target.LectureHoras = 2;
      target.LectureD3 = 1;
      target.LectureD11 = 0;
      bool ok = true;
      const auto horas = valueOf(key);
      if (horas && (horas->size() == 1 || horas->size() == 2)) {
        auto v = ParseIntegerAs<uint8_t>(*horas);
        ok = v.has_value();
        if (ok) target.LectureHoras = *v;
      }
      const auto d3 = valueOf(KeyNamed("LectureD3"));
      if (ok && d3 && (d3->size() == 1 || d3->size() == 2)) {
        auto v = ParseIntegerAs<int32_t>(*d3);
        ok = v.has_value();
        if (ok) target.LectureD3 = *v;
      }
      const auto d11 = valueOf(KeyNamed("LectureD11"));
      if (ok && d11 && !d11->isEmpty()) {
        auto v = ParseIntegerAs<int32_t>(*d11);
        ok = v.has_value();
        if (ok) target.LectureD11 = *v;
      }
      if (!ok) {
        target.LectureHoras = 2;
        target.LectureD3 = 1;
        target.LectureD11 = 1;
      }
      continue;
    }

    CopyField(key, defaults, target);
    std::optional<QString> value = valueOf(key);
    if (name == QLatin1String("EndPeriodesDate") && (!value || value->isEmpty()))
      value = FormatConfigReal(now + 300);
    if (name == QLatin1String("StartPeriodesDate") && (!value || value->isEmpty()))
      value = FormatConfigReal(now - 65);
    if (!value) continue;  // absent: the starting value stays
    if (value->isEmpty() && HasOwnDefaultWhenEmpty(key.key)) continue;
    if (!ApplyValue(key, *value, target)) {
      result.failure = TConfigReadResult::Failure::InvalidValue;
      result.key = name;
      result.value = value->left(40);
      result.reason = QStringLiteral("invalid value \"%1\"").arg(result.value);
      return result;
    }
    if (name == QLatin1String("villePredefine.index")) {
      const auto& locate = ConfigurationEnvironment().locateCity;
      if (locate)
        if (auto city = locate(target.VillePredefine)) target.VillePredefine = *city;
    }
  }

  // Rules that tie keys together or bound a value.
  if (YearOfJulDay(target.StartPeriodesDate) < 1960) {
    target.StartPeriodesDate = swe_julday(2011, 1, 1, 0.0, SE_GREG_CAL);
    target.EndPeriodesDate = target.StartPeriodesDate + 365.25;
  }
  FillAdjectivesWhenEmpty(target);
  target.UseParallaxInRL = target.UseTopocentricsPositions;
  // A bare picture name means a picture of the language folder. An empty name
  // stays empty: it means no picture, not the folder itself.
  if (!target.FondImageChart.isEmpty() && !target.FondImageChart.contains(ConfigResPath(QString())))
    target.FondImageChart = ConfigResPath(target.FondImageChart);
  if (target.FormatCalendar > 1) target.FormatCalendar = 0;
  if (target.FormatHour > 1) target.FormatHour = 0;
  if (target.StarsOrbInMn > 60) target.StarsOrbInMn = 5;
  target.PlanesOnAscWork = target.PlanesOnAsc;
  if (chartsLayoutKind) *chartsLayoutKind = target.Charts_kind;
  result.ok = true;
  return result;
}

TConfigReadResult ReadConfigurationText(const QString& path) {
  TConfigReadResult result;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    result.failure = TConfigReadResult::Failure::Unreadable;
    result.reason = f.errorString();
    return result;
  }
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    result.failure = TConfigReadResult::Failure::Unreadable;
    result.reason = f.errorString();
    return result;
  }
  TVariables next = Vars;
  int32_t layoutKind = ChartsLayoutKind;
  result = ParseConfigurationText(DecodeSettingsText(bytes), next, &layoutKind);
  if (result.ok) {
    Vars = std::move(next);
    ChartsLayoutKind = layoutKind;
  }
  return result;
}

bool WriteConfigurationLines(const QString& path, const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
  TSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  if (SaveHook() && !SaveHook()(path)) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

QString ConfigurationPath(const QString& nameOrPath) {
  QFileInfo info(nameOrPath);
  QString path = nameOrPath;
  if (!info.suffix().isEmpty() && !info.completeBaseName().isEmpty())
    path.chop(info.suffix().size() + 1);
  path += QStringLiteral(".cfgo2");
  if (QFileInfo(path).isRelative()) path = ConfigWritePath(path);
  return path;
}

QString ConfigurationBackupPath(const QString& path) {
  const QFileInfo info(path);
  return info.dir().filePath(info.completeBaseName() + QStringLiteral(".bak"));
}

bool IsProtectedDefaultConfiguration(const QString& path) {
  return FoldLowerForSearch(QFileInfo(path).fileName()).contains(DefaultWord() + QLatin1Char('.'));
}

bool LoadConfiguration(const QString& path) {
  // The marker of text configurations, in lower case exactly; any other file is
  // a configuration of the earlier version.
  if (!QFileInfo(path).fileName().contains(QLatin1String("cfgo2"))) return ConvertLegacyConfiguration(path);
  const TConfigReadResult r = ReadConfigurationText(path);
  if (r.ok) return true;
  ShowErrorBox(FormatResText(QStringLiteral("errcfgr"), QDir::toNativeSeparators(path), ConfigReadFailureText(r)));
  return false;
}

bool SaveConfiguration(const QString& nameOrPath) {
  const QString path = ConfigurationPath(nameOrPath);
  if (IsProtectedDefaultConfiguration(path)) {
    ShowErrorBox(GetResText(QStringLiteral("_2043")));
    return false;
  }
  QStringList lines;
  try {
    lines = BuildConfigurationLines(Vars, ChartsLayoutKind);
  } catch (const std::exception&) {
    // Nothing has been touched yet: the file on disk is the previous one.
    ShowErrorBox(GetResText(QStringLiteral("errcfgw")));
    return false;
  }
  // The safety copy stays until the new file is complete and in place.
  const QString backup = ConfigurationBackupPath(path);
  if (QFile::exists(path)) {
    QFile::remove(backup);
    QFile::copy(path, backup);
  }
  if (!WriteConfigurationLines(path, lines)) {
    ShowErrorBox(FormatResText(QStringLiteral("errorconf"), QDir::toNativeSeparators(path)));
    return false;
  }
  QFile::remove(backup);
  return true;
}

void SetConfigurationSaveHookForTest(std::function<bool(const QString& path)> hook) { SaveHook() = std::move(hook); }
