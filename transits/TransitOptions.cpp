#include "transits/TransitOptions.h"

#include "foundation/AppSettings.h"
#include "foundation/BodyGlyphs.h"
#include "foundation/HtmlUtils.h"
#include "foundation/LegacyPointSets.h"
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace {

// The legacy form: 43 body records of 44 bytes (5-byte point sets of the 40-point
// numbering), then a parameter block of 2050 bytes, then Stations and Eclipses.
constexpr int kLegacyBodyRecords = 43, kLegacyBodyRecordSize = 44;
constexpr int kLegacyBodySize = kLegacyBodyRecords * kLegacyBodyRecordSize;  // 1892
constexpr int kLegacyParamSize = 2050;
constexpr int kLegacyPointCount = 40;
constexpr int kBodyConfigAt = kLegacyBodySize + kLegacyParamSize + 2;  // 3944
constexpr int kParamsAt = kBodyConfigAt + TTransitSettings::kBodyConfigSize;  // 5968

const QString kFilesSection = QStringLiteral("Files");

// The current body that takes legacy body record k (k < 40); -1 for none.
int BodyOfLegacyRecord(int k) { return k < kLegacyPointCount ? GlyphBodyIndex(k) : -1; }

void CopyBytes(uint8_t* to, const uint8_t* from, int count) { std::memcpy(to, from, size_t(count)); }

QString WithPtrExtension(const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
  return (dot > slash ? name.left(dot) : name) + QStringLiteral(".ptr");
}

// The file of the language folder whose name matches without regard to case: a
// folder of the earlier version may hold "Transits.Ini" where "transits.ini" is asked.
QString FindNoCase(const QString& folder, const QString& name) {
  const QDir dir(folder);
  for (const QString& entry : dir.entryList(QDir::Files))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return {};
}

bool WriteWhole(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  TSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
  return file.commit();
}

}  // namespace

// ------------------------------------------------------------------ the record

int32_t TTransitSettings::Int32At(const uint8_t* p) { return qFromLittleEndian<int32_t>(p); }
void TTransitSettings::PutInt32(uint8_t* p, int32_t v) { qToLittleEndian<int32_t>(v, p); }

double TTransitSettings::StartJulianDay() const {
  return qFromLittleEndian<double>(Params.data() + kStartJulianDayAt);
}

void TTransitSettings::SetStartJulianDay(double jd) { qToLittleEndian<double>(jd, Params.data() + kStartJulianDayAt); }

uint64_t TTransitSettings::PointSetAt(int body, int offset) const {
  if (body < 0 || body >= kBodyCount) return 0;
  uint64_t set = 0;
  const uint8_t* p = BodyRecord(body) + offset;
  for (int i = 0; i < 6; ++i) set |= uint64_t(p[i]) << (8 * i);
  return set;
}

void TTransitSettings::SetPointSetAt(int body, int offset, uint64_t set) {
  uint8_t* p = BodyRecord(body) + offset;
  for (int i = 0; i < 6; ++i) p[i] = uint8_t(set >> (8 * i));
}

void TTransitSettings::SetAllSignIngresses() {
  for (int p = 0; p < kBodyCount; ++p)
    for (int s = 1; s <= 12; ++s) SetSignIngresses(p, s, true);
}

QByteArray TTransitSettings::PtrFileBytes() const {
  QByteArray out(kPtrSize, '\0');
  auto* o = reinterpret_cast<uint8_t*>(out.data());
  // The first two blocks repeat the starts of the current ones, where the legacy form
  // kept its blocks; readers of this form skip them.
  CopyBytes(o, BodyConfig.data(), kLegacyBodySize);
  CopyBytes(o + kLegacyBodySize, Params.data(), kLegacyParamSize);
  o[kBodyConfigAt - 2] = Stations;
  o[kBodyConfigAt - 1] = Eclipses;
  CopyBytes(o + kBodyConfigAt, BodyConfig.data(), kBodyConfigSize);
  CopyBytes(o + kParamsAt, Params.data(), kParamSize);
  return out;
}

void TTransitSettings::ConvertLegacyBlocks(const uint8_t* body, const uint8_t* params) {
  // Body records: point sets widened, records copied to their current bodies; the
  // one Black Moon of the legacy numbering also serves bodies 13 and 14, its one
  // Priapus (legacy 21) bodies 24 and 25.
  auto convertRecord = [&](int k, int target) {
    const uint8_t* r = body + k * kLegacyBodyRecordSize;
    uint8_t* n = BodyRecord(target);
    std::memset(n, 0, kBodyRecordSize);
    std::array<uint8_t, 6> natal{}, moving{};
    CopyBytes(natal.data(), r, 5);
    CopyBytes(moving.data(), r + 5, 5);
    WidenLegacyPointSet(natal);
    WidenLegacyPointSet(moving);
    CopyBytes(n, natal.data(), 6);
    CopyBytes(n + 6, moving.data(), 6);
    CopyBytes(n + 12, r + 10, 32);
    CopyBytes(n + 44, r + 42, 2);
  };
  for (int k = 0; k < kLegacyPointCount; ++k) convertRecord(k, BodyOfLegacyRecord(k));
  convertRecord(12, 13);
  convertRecord(12, 14);
  convertRecord(21, 24);
  convertRecord(21, 25);

  uint8_t* p = Params.data();
  CopyBytes(p, params, 28);
  std::array<uint8_t, PointCount> switches{};
  CopyBytes(switches.data(), params + 28, kLegacyPointCount);
  WidenLegacyPointFlags(switches);
  CopyBytes(p + kMovingBodiesAt, switches.data(), kBodyCount);
  p[kBodySourceAt] = params[71];
  CopyBytes(p + kKeptIntegersAt, params + 72, 32);
  CopyBytes(p + kText1At, params + 105, 256);
  CopyBytes(p + kText2At, params + 361, 256);
  CopyBytes(p + kColumnsAt, params + 617, kColumnCount);
  p[kKept666At] = params[665];
  CopyBytes(p + kStartJulianDayAt, params + 666, 8);
  std::memset(p + kSignIngressesAt, 0, size_t(kBodyCount * kSignSetSize));
  auto copySigns = [&](int legacy, int target) {
    for (int s = 1; s <= 12; ++s) SetSignIngresses(target, s, BitAt(params + 674 + legacy * kSignSetSize, s));
  };
  for (int k = 0; k < kLegacyPointCount; ++k) copySigns(k, BodyOfLegacyRecord(k));
  copySigns(12, 13);
  copySigns(12, 14);
  copySigns(21, 24);
  copySigns(21, 25);
  // StepCode, MovingFortune and the 32 bytes at 634 keep the values loaded before.
}

bool TTransitSettings::ReadPtrBytes(const QByteArray& bytes, bool convertLegacyFirst) {
  if (bytes.size() != kPtrSize && bytes.size() != kLegacyPtrSize) return false;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData());
  Stations = b[kBodyConfigAt - 2];
  Eclipses = b[kBodyConfigAt - 1];
  const bool full = bytes.size() - kBodyConfigAt > 4;
  if (!full || convertLegacyFirst) ConvertLegacyBlocks(b, b + kLegacyBodySize);
  if (full) {
    CopyBytes(BodyConfig.data(), b + kBodyConfigAt, kBodyConfigSize);
    CopyBytes(Params.data(), b + kParamsAt, kParamSize);
  }
  return true;
}

namespace {

// The pieces of the current-parameters file: (offset in the file, offset in the
// parameter block, size), in the file's order; the 43 switch bytes and the sign sets
// are placed apart.
struct TPtgPiece {
  int file, param, size;
};
constexpr TPtgPiece kPtgPieces[] = {
    {0, 0, 4},     {4, 4, 12},    {16, 16, 12},  {71, 72, 1},     {72, 73, 4},   {76, 77, 4},
    {80, 81, 4},   {84, 85, 4},   {88, 97, 4},   {92, 101, 4},    {96, 105, 1},  {97, 93, 4},
    {101, 89, 4},  {105, 362, 256}, {361, 630, 4}, {365, 106, 256}, {621, 634, 32}, {653, 666, 1},
};

}  // namespace

QByteArray TTransitSettings::PtgFileBytes() const {
  QByteArray out(kPtgSize, '\0');
  auto* o = reinterpret_cast<uint8_t*>(out.data());
  for (const TPtgPiece& piece : kPtgPieces) CopyBytes(o + piece.file, Params.data() + piece.param, piece.size);
  CopyBytes(o + 28, Params.data() + kMovingBodiesAt, 43);
  CopyBytes(o + 654, Params.data() + kSignIngressesAt, 43 * kSignSetSize);
  CopyBytes(o + 2030, Params.data() + kColumnsAt, kColumnCount);
  CopyBytes(o + 2042, Params.data() + kSignIngressesAt, kBodyCount * kSignSetSize);
  CopyBytes(o + 3450, Params.data() + kMovingBodiesAt, kBodyCount);
  return out;
}

bool TTransitSettings::ReadPtgBytes(const QByteArray& bytes) {
  if (bytes.size() < kPtgReadSize) return false;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData());
  for (const TPtgPiece& piece : kPtgPieces) CopyBytes(Params.data() + piece.param, b + piece.file, piece.size);
  // The switch bytes are read as the legacy numbering, as they always were; the .ptr
  // read next gives the current ones.
  std::array<uint8_t, PointCount> switches{};
  CopyBytes(switches.data(), b + 28, 43);
  WidenLegacyPointFlags(switches);
  CopyBytes(Params.data() + kMovingBodiesAt, switches.data(), kBodyCount);
  return true;
}

QByteArray TTransitSettings::CommonFileBytes() const {
  QByteArray out(kCommonSize, '\0');
  auto* o = reinterpret_cast<uint8_t*>(out.data());
  auto putDate = [&](int at, const TTransitPeriodDate& d) {
    const int32_t v[5] = {d.Day, d.Month, d.Year, d.Minutes, d.Hours};
    for (int i = 0; i < 5; ++i) PutInt32(o + at + 4 * i, v[i]);
  };
  putDate(0, PeriodStart);
  PutInt32(o + 20, ToNatalPass);
  PutInt32(o + 24, Technique);
  putDate(28, PeriodEnd);
  PutInt32(o + 48, DasaFilter);
  CopyBytes(o + 52, VazKinds.data(), 4);
  return out;
}

bool TTransitSettings::ReadCommonBytes(const QByteArray& bytes) {
  if (bytes.size() != kCommonSize && bytes.size() != kShortCommonSize) return false;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData());
  auto getDate = [&](int at, TTransitPeriodDate& d) {
    int32_t* v[5] = {&d.Day, &d.Month, &d.Year, &d.Minutes, &d.Hours};
    for (int i = 0; i < 5; ++i) *v[i] = Int32At(b + at + 4 * i);
  };
  getDate(0, PeriodStart);
  ToNatalPass = Int32At(b + 20);
  Technique = Int32At(b + 24);
  getDate(28, PeriodEnd);
  DasaFilter = Int32At(b + 48);
  if (bytes.size() == kCommonSize)
    CopyBytes(VazKinds.data(), b + 52, 4);
  else
    VazKinds = {1, 1, 1, 1};
  return true;
}

// ------------------------------------------------------------------ the files

QString TransitWritePath(const QString& fileName) { return LanguageFolder() + fileName; }

QString TOptionsTransits::TransitsIniPath() {
  const QString name = QStringLiteral("Transits.Ini");
  QString found = FindNoCase(LanguageFolder(), name);
  if (found.isEmpty())
    found = FindNoCase(DataPaths().InstalledResourcesFolder + LanguageFolderName(), name);
  return found.isEmpty() ? TransitWritePath(name) : found;
}

QString TOptionsTransits::ParametersFileName() {
  const QString name = AppSettings().FolderTrans.trimmed();
  return name.isEmpty() ? DefaultWord() + QStringLiteral(".ptg") : name;
}

QString TOptionsTransits::FactoryConfigPath() {
  return DataFolder() + QStringLiteral("Restore/toutes les plan\u00e8tes.ptr");
}

TOptionsTransits::TOptionsTransits() { LoadViewOptions(); }

TOptionsTransits::~TOptionsTransits() {
  // A record that could not load holds no user's values: it must not overwrite them.
  if (!Loaded() || !writesBack_) return;
  WriteFileNames();
  if (!commonRefused_) SaveCommonSettings();
}

bool TOptionsTransits::ReadFile(const QString& path, QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    loadError_ = FormatResText(QStringLiteral("errtransread"), path);
    return false;
  }
  bytes = file.readAll();
  return true;
}

bool TOptionsTransits::Refuse(const QString& path) {
  loadError_ = FormatResText(QStringLiteral("errtranssize"), path, int(QFileInfo(path).size()));
  return false;
}

bool TOptionsTransits::LoadViewOptions() {
  loadError_.clear();
  loaded_ = false;
  const TIniFile ini(TransitsIniPath());
  ConfigFileName = WithPtrExtension(
      ini.ReadString(kFilesSection, QStringLiteral("PrefTransitantesFilename"), DefaultWord() + QStringLiteral(".ptr")));
  ViewFileName =
      ini.ReadString(kFilesSection, QStringLiteral("PrefViewListFilename"), DefaultWord() + QStringLiteral(".pvt"));

  const QString ptg = LangResPath(ParametersFileName());
  QByteArray bytes;
  if (!ReadFile(ptg, bytes)) return false;
  if (!ReadPtgBytes(bytes)) return Refuse(ptg);
  SetAllSignIngresses();
  if (!LoadTransitConfig()) return false;
  for (int p = 26; p <= 31; ++p) SetMovingBodies(p, 0);
  LoadCommonSettings();
  SetStartJulianDay(JulDayOf(PeriodStart.Day, PeriodStart.Month, PeriodStart.Year) +
                    (PeriodStart.Hours + PeriodStart.Minutes / 60.0) / 24.0);
  loaded_ = true;
  return true;
}

bool TOptionsTransits::UseConfigInMemory(const QString& fileName) {
  writesBack_ = false;
  ConfigFileName = WithPtrExtension(fileName);
  if (!LoadTransitConfig()) return false;
  for (int p = 26; p <= 31; ++p) SetMovingBodies(p, 0);
  return true;
}

bool TOptionsTransits::WriteFileNames() const {
  QString path = TransitsIniPath();
  const QString writable = TransitWritePath(QFileInfo(path).fileName());
  if (path != writable && QFileInfo::exists(path)) CopyFileOverwrite(path, writable);
  TIniFile ini(writable);
  ini.WriteString(kFilesSection, QStringLiteral("PrefTransitantesFilename"), ConfigFileName);
  ini.WriteString(kFilesSection, QStringLiteral("PrefViewListFilename"), ViewFileName);
  return ini.UpdateFile();
}

bool TOptionsTransits::SaveViewOptions() const {
  return WriteWhole(TransitWritePath(ParametersFileName()), PtgFileBytes());
}

bool TOptionsTransits::LoadTransitConfig() {
  QString path = LangResPath(ConfigFileName);
  if (!QFileInfo::exists(path)) {
    ConfigFileName = ShippedTransitFileName(TShippedTransit::DefaultSelection);
    path = LangResPath(ConfigFileName);
    // The default is the selection every transit window falls back on: gone from the
    // user's folder, it is given back rather than leaving no window able to open.
    if (!QFileInfo::exists(TransitWritePath(ConfigFileName))) path = RestoreDefaultConfig();
  }
  QByteArray bytes;
  if (!ReadFile(path, bytes)) return false;
  return ReadPtrBytes(bytes, false) || Refuse(path);
}

QString TOptionsTransits::RestoreDefaultConfig() {
  const QString name = ShippedTransitFileName(TShippedTransit::DefaultSelection);
  const QString target = TransitWritePath(name);
  const QString installed = DataPaths().InstalledResourcesFolder + LanguageFolderName() + u'/' + name;
  const QString embedded = QStringLiteral(":/transit-defaults/") + LanguageFolderName() + u'/' + name;
  bool restored = false;
  if (installed != target && QFileInfo::exists(installed)) restored = CopyFileOverwrite(installed, target);
  QFile built(embedded);
  if (!restored && built.open(QIODevice::ReadOnly)) {
    restored = WriteWhole(target, built.readAll());
    // A folder that cannot be written still lets the search run on the program's copy.
    if (!restored) return embedded;
  }
  if (!restored) return target;  // neither exists: the reading names the file
  ShowInfoBox(FormatResText(QStringLiteral("transdefaultback"), target));
  return target;
}

bool TOptionsTransits::SaveTransitConfigFile() const {
  if (DasaFilter || ConfigFileName.isEmpty()) return false;
  return WriteWhole(TransitWritePath(QFileInfo(ConfigFileName).fileName()), PtrFileBytes());
}

bool TOptionsTransits::RestoreFactoryConfig() {
  const QString path = FactoryConfigPath();
  QByteArray bytes;
  if (!ReadFile(path, bytes)) return false;
  return ReadPtrBytes(bytes, true) || Refuse(path);
}

bool TOptionsTransits::LoadCommonSettings() {
  const QString path = LangResPath(QStringLiteral("common_transits.cfg"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return true;  // a missing file leaves the fields as they are
  if (ReadCommonBytes(file.readAll())) return true;
  // Not fatal to a search, but the user must know the file was not taken; it is not
  // written over either.
  commonRefused_ = true;
  ShowWarningBox(FormatResText(QStringLiteral("errtranssize"), path, int(file.size())));
  return false;
}

bool TOptionsTransits::SaveCommonSettings() const {
  return WriteWhole(TransitWritePath(QStringLiteral("common_transits.cfg")), CommonFileBytes());
}

bool TOptionsTransits::UpdateForPeriods() {
  if (!DasaFilter) return true;
  if (!RestoreFactoryConfig()) return false;
  return SaveViewOptions() && SaveCommonSettings();
}

bool TOptionsTransits::CanReplaceConfig(const QString& name, const QString& extension) {
  if (!IsReservedConfig(name, extension)) return true;
  QString base = name.toLower();
  const qsizetype dot = base.lastIndexOf(u'.');
  if (dot >= 0) base = base.left(dot);
  ShowErrorBox(FormatResText(QStringLiteral("errtransreserved"), base));
  return false;
}

bool TOptionsTransits::IsReservedConfig(const QString& name, const QString& extension) {
  QString base = name.toLower();
  const qsizetype dot = base.lastIndexOf(u'.');
  if (dot >= 0) base = base.left(dot);
  QString ext = extension.toLower();
  if (!ext.startsWith(u'.')) ext.prepend(u'.');
  static const QStringList always = {
      QStringLiteral("defaut"),           QStringLiteral("default"),
      QStringLiteral("carte traditionnelle"), QStringLiteral("carte anglo-saxonne"),
      QStringLiteral("carte h\u00e9liocentrique"), QStringLiteral("carte humaniste"),
      QStringLiteral("roue de 90"),       QStringLiteral("carte vierge"),
      QStringLiteral("nord de l'inde"),   QStringLiteral("sud de l'inde"),
      QStringLiteral("orbesoccidentales"), QStringLiteral("toutes les plan\u00e8tes")};
  static const QStringList cop = {QStringLiteral("orbes"), QStringLiteral("natal"), QStringLiteral("rs"),
                                  QStringLiteral("stat"), QStringLiteral("transits")};
  static const QStringList ptg = {QStringLiteral("plan\u00e8tes classiques"), QStringLiteral("transits"),
                                  QStringLiteral("lentes")};
  if (always.contains(base) || (ext == QStringLiteral(".cop") && cop.contains(base)) ||
      (ext == QStringLiteral(".ptg") && ptg.contains(base)))
    return true;
  // The transit files the program installs, under the names of both editions.
  for (const TShippedTransitFile& f : kShippedTransitFiles)
    for (const char* shipped : {f.french, f.english})
      if (QString::fromUtf8(shipped).toLower() == base + ext) return true;
  return false;
}

QString ShippedTransitFileName(TShippedTransit which) {
  const TShippedTransitFile& f = ShippedTransitFile(which);
  return QString::fromUtf8(Language() == LangEnglish ? f.english : f.french);
}
