#include "chart/OrbSets.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "chart/AspectTypes.h"
#include "chart/ChartPaths.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "platform/SaveFile.h"

namespace {

struct NamePair {
  const char *french;
  const char *english;
};

// Default orb sets by language, file base names compared in lower case.
const NamePair kDefaultNames[] = {
    {"orbes radicaux selon vaskor", "orbs radical according to vaskor"},
    {"orbes radicaux humanistes", "orbs radical humanist"},
    {"orbes radicaux indiens", "orbs radical indian"},
    {"orbes radicaux traditionnels", "orbs radical and traditional"},
    {"orbes r\xc3\xa9volutions solaires et lunaires", "orbs solar and lunar revolutions"},
    {"orbes transits selon vaskor", "orbs transits according to vaskor"},
    {"orbes transits humanistes", "orbs humanist transits"},
    {"orbes transits indiens", "orbs indian transits"},
    {"orbes transits traditionnels", "orbs traditional transits"},
    {"orbes transits rose-croix", "orbs transits rosicrucian"},
    {"orbes transits classiques", "orbs classical transits"},
    {"orbes radicaux rosicruciens", "orbs radical and rosicrucian"},
    {"orbes radicaux classiques", "orbs radical classical"},
    {"orbes astrologie horaire", "orbs horary astrology"},
};

// The English-to-French list lacks the classical transits row.
bool InEnglishToFrenchList(const NamePair &p)
{
  return std::strcmp(p.french, "orbes transits classiques") != 0;
}

QString BaseName(const QString &name)
{
  return QFileInfo(name).completeBaseName();
}

QString FileNamePart(const QString &name)
{
  return QFileInfo(name).fileName();
}

QString WithExtension(const QString &name, const QString &ext)
{
  return BaseName(name) + ext;
}

// Every cell an orb in arc-minutes, from none to half the circle.
bool IsSoundOrbSet(const QByteArray &data)
{
  if (data.size() != TOrbes::kOrbSetBytes) return false;
  for (int i = 0; i < TOrbes::kOrbSetBytes / 2; ++i) {
    int16_t v;
    std::memcpy(&v, data.constData() + 2 * i, 2);
    if (v < 0 || v > 180 * 60) return false;
  }
  return true;
}

// All 21 slots, each name ending within its 41 bytes.
bool IsSoundOrbConfiguration(const QByteArray &data)
{
  if (data.size() != TOrbes::kConfigBytes) return false;
  for (int s = 0; s < TOrbes::kSlotCount; ++s)
    if (strnlen(data.constData() + s * TOrbes::kSlotSize, TOrbes::kSlotNameSize) == size_t(TOrbes::kSlotNameSize))
      return false;
  return true;
}

bool ReadWhole(const QString &path, QByteArray &data, qint64 size)
{
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  data = f.read(size);
  return true;
}

}  // namespace

namespace {
// Bumped by every write of an orb set: a set read before is read again even when the
// new file has the same size and time stamp.
std::atomic<int> g_orbSetWrites{0};

TOrbFileRead ReadExactly(const QString &path, qint64 size, QByteArray &data)
{
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return TOrbFileRead::Unreadable;
  if (f.size() != size) return TOrbFileRead::WrongSize;
  data = f.read(size);
  if (f.error() != QFileDevice::NoError || data.size() != size) return TOrbFileRead::Unreadable;
  return TOrbFileRead::Ok;
}

bool WriteWhole(const QString &path, const char *bytes, qint64 size)
{
  TSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(bytes, size) != size) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}
}  // namespace

namespace {
// A file of one layout read whole into `out`, when its size is the layout's and `sound` takes it.
TOrbFileRead ReadLayoutFile(const QString &path, qint64 size, bool (*sound)(const QByteArray &), void *out)
{
  QByteArray data;
  const TOrbFileRead r = ReadExactly(path, size, data);
  if (r != TOrbFileRead::Ok) return r;
  if (!sound(data)) return TOrbFileRead::OutOfRange;
  std::memcpy(out, data.constData(), size_t(size));
  return TOrbFileRead::Ok;
}
}  // namespace

TOrbFileRead ReadOrbSetFile(const QString &path, int16_t *cells)
{
  return ReadLayoutFile(path, TOrbes::kOrbSetBytes, IsSoundOrbSet, cells);
}

bool WriteOrbSetFile(const QString &path, const int16_t *cells)
{
  ++g_orbSetWrites;
  return WriteWhole(path, reinterpret_cast<const char *>(cells), TOrbes::kOrbSetBytes);
}

TOrbFileRead ReadOrbConfigFile(const QString &path, uint8_t *slotBytes)
{
  return ReadLayoutFile(path, TOrbes::kConfigBytes, IsSoundOrbConfiguration, slotBytes);
}

bool WriteOrbConfigFile(const QString &path, const uint8_t *slotBytes)
{
  return WriteWhole(path, reinterpret_cast<const char *>(slotBytes), TOrbes::kConfigBytes);
}

QString OrbResourcePath(const QString &fileName)
{
  return LanguageFolderFile(fileName);
}

QString DefaultOrbConfigName()
{
  return DefaultFileWord() + ".ocnf";
}

int LegacyPointIndex(int oldPoint)
{
  if (oldPoint <= 12) return oldPoint;
  if (oldPoint <= 21) return oldPoint + 2;
  return oldPoint + 4;
}

TOrbes &Orbes()
{
  thread_local TOrbes instance;
  return instance;
}

TOrbes::TOrbes()
{
  std::memset(Slots, 0, sizeof(Slots));
  std::memset(Table, 0, sizeof(Table));
  SetSlotName(0, Language() == LangEnglish ? "orbs radical classical.orbv2" : "Orbes radicaux classiques.orbv2");
  Slots[0][kSlotNameSize] = 107;
  CurrentSlot = 0;
  if (QFileInfo::exists(OrbResourcePath(WithExtension(SlotName(0), ".orbv2")))) LoadOrbSet(0);
}

QString TOrbes::SlotName(int slot) const
{
  const char *p = reinterpret_cast<const char *>(Slots[slot]);
  return QString::fromLatin1(p, static_cast<int>(strnlen(p, kSlotNameSize)));
}

namespace {

// What a slot keeps of a name: 40 characters and a NUL, in the files' 8-bit code page; a
// name too long with its extension is kept bare, since every reader forces the extension.
// A name that CheckOrbSetName takes is kept whole.
QByteArray SlotNameBytes(const QString &name)
{
  QByteArray bytes = name.toLatin1();
  if (bytes.size() > TOrbes::kSlotNameSize - 1) bytes = BaseName(name).toLatin1();
  return bytes.left(TOrbes::kSlotNameSize - 1);
}

}  // namespace

void TOrbes::SetSlotName(int slot, const QString &name)
{
  std::memset(Slots[slot], 0, kSlotNameSize);
  const QByteArray bytes = SlotNameBytes(name);
  std::memcpy(Slots[slot], bytes.constData(), bytes.size());
}

QString OrbSetFileNameFor(const QString &typed)
{
  QString base = typed.trimmed();
  if (base.endsWith(QLatin1String(".orbv2"), Qt::CaseInsensitive)) base.chop(6);
  return base + QStringLiteral(".orbv2");
}

TOrbSetNameCheck CheckOrbSetName(const QString &typed)
{
  const QString file = OrbSetFileNameFor(typed);
  for (QChar c : file) {
    const char16_t u = c.unicode();
    if (u == u'/' || u == u'\\' || u < 0x20 || (u >= 0x7F && u < 0xA0)) return TOrbSetNameCheck::Forbidden;
    if (u > 0xFF) return TOrbSetNameCheck::NotLatin1;
  }
  // No name, or one a folder listing hides.
  if (file.size() == 6 || file.startsWith(u'.')) return TOrbSetNameCheck::Empty;
  // Kept when the name the slot holds leads every reader back to this very file.
  const QString stored = QString::fromLatin1(SlotNameBytes(file));
  if (WithExtension(stored, ".orbv2") != file) return TOrbSetNameCheck::TooLong;
  return TOrbSetNameCheck::Ok;
}

QString OrbSetFileOfSlotName(const QString &storedName, const QString &folder)
{
  const QString dir = folder.isEmpty() ? OrbResourcePath(QString()) : QDir(folder).absolutePath() + u'/';
  if (BaseName(storedName).isEmpty()) return {};
  const QString exact = dir + WithExtension(storedName, ".orbv2");
  if (QFileInfo::exists(exact)) return exact;
  // A slot written before names were checked kept the first 40 bytes of the name, or a "?"
  // for each letter beyond its code page: the one set whose name it would keep so is its set.
  const QString wanted = WithExtension(storedName, ".orbv2");
  QString found;
  for (const QFileInfo &fi : QDir(dir).entryInfoList({QStringLiteral("*.orbv2")}, QDir::Files, QDir::Name)) {
    if (WithExtension(QString::fromLatin1(SlotNameBytes(fi.fileName())), ".orbv2") != wanted) continue;
    if (!found.isEmpty()) return {};  // two sets would answer: neither is taken
    found = fi.absoluteFilePath();
  }
  return found;
}

bool TOrbes::SlotListsKind(int slot, int kind) const
{
  if (Slots[slot][0] == 0) return false;
  for (int i = 0; i < kSlotKindCount; ++i)
    if (Slots[slot][kSlotNameSize + i] == kind) return true;
  return false;
}

void TOrbes::LoadConfig(const QString &configName)
{
  QString name = configName.isEmpty() ? DefaultOrbConfigName() : configName;
  QString path = OrbResourcePath(WithExtension(FileNamePart(name), ".ocnf"));
  if (!QFileInfo::exists(path)) path = OrbResourcePath("vaskor.ocnf");
  // A configuration of another size, or whose slot names run past their place, is
  // refused whole: the configuration in use stays. A missing one is passed over.
  uint8_t read[kSlotCount][kSlotSize];
  const TOrbFileRead r = ReadOrbConfigFile(path, &read[0][0]);
  if (r == TOrbFileRead::Unreadable) return;
  if (r != TOrbFileRead::Ok) {
    ShowWarningBox(FormatResText(QStringLiteral("orbconf_refused"), QFileInfo(path).fileName()));
    return;
  }
  std::memcpy(Slots, read, kConfigBytes);
  if (Language() != LangEnglish) return;
  bool changed = false;
  for (int s = 0; s < kSlotCount; ++s) {
    if (Slots[s][0] == 0) continue;
    const QString slotName = SlotName(s);
    QString translated;
    TranslateOrbSetName(slotName, translated);
    if (!translated.contains(".orbv2")) translated += ".orbv2";
    const QString translatedPath = OrbResourcePath(translated);
    if (translatedPath != OrbResourcePath(WithExtension(slotName, ".orbv2"))) {
      SetSlotName(s, FileNamePart(translatedPath));
      changed = true;
    }
  }
  if (changed) {
    // The English edition stores the translated slot names back, replacing the file whole.
    WriteOrbConfigFile(path, &Slots[0][0]);
  }
}

namespace {

// The sets a worker of a run has read, by slot name, with the count of the program's
// writes they were read after.
struct TRunOrbSets {
  bool on = false;
  int writes = -1;
  QHash<QString, QByteArray> sets;
};
thread_local TRunOrbSets t_runSets;

}  // namespace

void ReadOrbSetsOncePerRun()
{
  if (IsWindowThread()) return;
  t_runSets = TRunOrbSets();
  t_runSets.on = true;
}

bool TOrbes::LoadOrbSet(int slot)
{
  const QString name = SlotName(slot);
  // Every chart selects its set again. A worker of a run takes each set as it read it first
  // (the whole run with the orbs of its start): the file is not looked at again for each
  // chart, whose look at its date takes locks that all the workers share.
  if (t_runSets.on) {
    if (t_runSets.writes != g_orbSetWrites) {
      t_runSets.sets.clear();
      t_runSets.writes = g_orbSetWrites;
    }
    const auto kept = t_runSets.sets.constFind(name);
    if (kept != t_runSets.sets.constEnd()) {
      std::memcpy(Table, kept->constData(), kOrbSetBytes);
      CurrentSlot = slot;
      return true;
    }
  }
  // The set's file is looked for once; only a set known by its older file alone, converted
  // now, is looked for again.
  QString path = OrbSetFileOfSlotName(name);
  if (path.isEmpty()) {
    const QString legacy = OrbResourcePath(WithExtension(name, ".orb"));
    if (QFileInfo::exists(legacy)) {
      QString converted;
      ConvertOrbFileToV2(legacy, converted);
      path = OrbSetFileOfSlotName(name);
    }
  }
  if (path.isEmpty()) {
    path = OrbResourcePath(WithExtension(name, ".orbv2"));
    if (!QFileInfo::exists(path)) {
      if (!path.toLower().contains("orbes astrologie horaire")) return false;
      path = OrbResourcePath("Tradition horaire.orbv2");
    }
  }
  // Every chart selects its set again: the bytes of a file that has not changed since it
  // was last read are taken from memory (the orb editor may change a file at any time).
  thread_local struct {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    int writes = -1;
    QByteArray data;
  } lastRead;
  const QFileInfo info(path);
  QByteArray data;
  if (info.absoluteFilePath() == lastRead.path && info.lastModified() == lastRead.modified &&
      info.size() == lastRead.size && g_orbSetWrites == lastRead.writes) {
    data = lastRead.data;
  } else {
    data.resize(kOrbSetBytes);
    switch (ReadOrbSetFile(path, reinterpret_cast<int16_t *>(data.data()))) {
      case TOrbFileRead::Ok:
        break;
      case TOrbFileRead::Unreadable:
        ShowWarningBox(FormatResText(QStringLiteral("errorbr"), name));
        return false;
      default:
        // A set of another size, or holding an orb that is no orb, is refused: the set in use stays.
        ShowWarningBox(FormatResText(QStringLiteral("orbset_refused"), info.fileName()));
        return false;
    }
    lastRead = {info.absoluteFilePath(), info.lastModified(), info.size(), g_orbSetWrites, data};
  }
  std::memcpy(Table, data.constData(), kOrbSetBytes);
  CurrentSlot = slot;
  if (t_runSets.on) t_runSets.sets.insert(name, data);
  return true;
}

void TOrbes::SelectForKind(int kind, bool force)
{
  if (!force) {
    const int k = kind == 105 ? 106 : kind;
    if (CurrentSlot >= 0 && CurrentSlot < kSlotCount && SlotListsKind(CurrentSlot, k)) return;
  }
  for (int s = 0; s < kSlotCount; ++s) {
    if (SlotListsKind(s, kind)) {
      LoadOrbSet(s);
      return;
    }
  }
}

int TOrbes::MatchAspectType(double orb, double separation, int lastType) const
{
  const double folded = separation > 180.0 ? 360.0 - separation : separation;
  for (int t = 1; t <= lastType; ++t) {
    const double a = AspectAngle(t);
    if (a - orb < folded && folded < a + orb) return t;
  }
  return kNoAspect;
}

namespace {

bool IsOldestOrbFileSize(qint64 size) { return size > 100000 && size < 138000; }

// The oldest table (40 points) in the cells of the second layout (44 points, 43 rows): each
// point moved to its place now; the Black Moon's values also go to its two other forms and
// Priapus's to its two others, as first and as second point.
std::vector<int16_t> WidenOldestOrbCells(const QByteArray &oldest)
{
  const auto *old = reinterpret_cast<const int16_t *>(oldest.constData());
  std::vector<int16_t> cells(TOrbes::kLegacyOrbBytes / 2, 0);
  auto put = [&](int a, int t, int b, int16_t v) {
    cells[size_t((a * TOrbes::kLegacyRowCount + t) * TOrbes::kPointCount + b)] = v;
  };
  auto copies = [](int newPoint) -> std::vector<int> {
    if (newPoint == 12) return {12, 13, 14};
    if (newPoint == 23) return {23, 24, 25};
    return {newPoint};
  };
  for (int a = 0; a < TOrbes::kOldestPointCount; ++a)
    for (int t = 0; t < TOrbes::kLegacyRowCount; ++t)
      for (int b = 0; b < TOrbes::kOldestPointCount; ++b) {
        const int16_t v = old[(a * TOrbes::kLegacyRowCount + t) * TOrbes::kOldestPointCount + b];
        for (int na : copies(LegacyPointIndex(a)))
          for (int nb : copies(LegacyPointIndex(b))) put(na, t, nb, v);
      }
  return cells;
}

// The cells of a legacy file in the second layout: as they are, or widened from the oldest
// layout. With `exactSize` only the two sizes of those layouts are read, else a file that is
// no oldest one reads as the second layout, zeros beyond its end.
std::optional<std::vector<int16_t>> ReadLegacyOrbCells(const QString &legacy, bool exactSize)
{
  const qint64 size = QFileInfo(legacy).size();
  QByteArray data;
  if (size == TOrbes::kOldestOrbBytes || (!exactSize && IsOldestOrbFileSize(size))) {
    if (!ReadWhole(legacy, data, TOrbes::kOldestOrbBytes)) return std::nullopt;
    data.resize(TOrbes::kOldestOrbBytes, '\0');
    return WidenOldestOrbCells(data);
  }
  if (exactSize && size != TOrbes::kLegacyOrbBytes) return std::nullopt;
  if (!ReadWhole(legacy, data, TOrbes::kLegacyOrbBytes)) return std::nullopt;
  data.resize(TOrbes::kLegacyOrbBytes, '\0');
  const auto *cells = reinterpret_cast<const int16_t *>(data.constData());
  return std::vector<int16_t>(cells, cells + TOrbes::kLegacyOrbBytes / 2);
}

// The legacy set (43 aspect rows) widened to 61 rows, written into `folder` under the first
// free name; with `exactSize` a file of any other size than the two layouts' is refused,
// else a short file reads as zeros beyond its end. A set holding an orb beyond half the
// circle (10,800') is no orb set and is refused. The new file's name is one a
// configuration's slot keeps whole.
TOrbFileRead ConvertLegacyInto(const QString &legacy, const QString &folder, bool exactSize, QString &newName)
{
  if (!QFileInfo::exists(legacy)) return TOrbFileRead::Unreadable;
  const std::optional<std::vector<int16_t>> read = ReadLegacyOrbCells(legacy, exactSize);
  if (!read) return exactSize && QFileInfo(legacy).isFile() && QFileInfo(legacy).isReadable() ? TOrbFileRead::WrongSize
                                                                                               : TOrbFileRead::Unreadable;
  const std::vector<int16_t> &old = *read;
  for (int16_t v : old)
    if (v < 0 || v > 180 * 60) return TOrbFileRead::OutOfRange;
  std::vector<int16_t> cells(TOrbes::kOrbSetBytes / 2, 0);
  for (int a = 0; a < TOrbes::kPointCount; ++a)
    for (int t = 0; t < TOrbes::kRowCount; ++t)
      for (int b = 0; b < TOrbes::kPointCount; ++b) {
        int16_t v = 0;
        if (t < TOrbes::kLegacyRowCount)
          v = old[size_t(a * TOrbes::kLegacyRowCount * TOrbes::kPointCount + t * TOrbes::kPointCount + b)];
        else if (t <= 50)
          v = 60;
        cells[size_t((a * TOrbes::kRowCount + t) * TOrbes::kPointCount + b)] = v;
      }
  const QString dir = QDir(folder).absolutePath() + '/';
  // Letters the slots' code page lacks, and path or control characters, become "_".
  QString stem = QFileInfo(legacy).completeBaseName();
  for (QChar &c : stem) {
    const char16_t u = c.unicode();
    if (u == u'/' || u == u'\\' || u < 0x20 || (u >= 0x7F && u < 0xA0) || u > 0xFF) c = u'_';
  }
  stem = stem.trimmed();
  if (stem.isEmpty() || stem.startsWith(u'.')) stem.prepend(QStringLiteral("Orbes"));
  // The first free name, cut where a slot could not keep it whole.
  auto keepable = [](QString name) {
    while (name.size() > 1 && CheckOrbSetName(name) != TOrbSetNameCheck::Ok) name.chop(1);
    return name;
  };
  QString candidate = keepable(stem);
  for (int n = 1; QFileInfo::exists(dir + candidate + ".orbv2"); ++n) {
    stem += QString::number(n);
    const QString number = QString::number(n);
    candidate = keepable(stem);
    if (!candidate.endsWith(number)) candidate = keepable(candidate.left(candidate.size() - number.size()) + number);
    if (n > 9999) return TOrbFileRead::Unreadable;
  }
  if (!WriteOrbSetFile(dir + candidate + ".orbv2", cells.data())) return TOrbFileRead::Unreadable;
  newName = dir + candidate + ".orbv2";
  return TOrbFileRead::Ok;
}

}  // namespace

void ConvertOrbFileToV2(const QString &legacyName, QString &newName)
{
  const QString legacy = QFileInfo(legacyName).isAbsolute() ? legacyName : OrbResourcePath(legacyName);
  ConvertLegacyInto(legacy, QFileInfo(legacy).absolutePath(), false, newName);
}

TOrbFileRead ConvertOrbFileToV2In(const QString &legacyName, const QString &folder, QString &newName)
{
  return ConvertLegacyInto(legacyName, folder, true, newName);
}

void ConvertAllOrbFilesToV2()
{
  const QDir dir(OrbResourcePath(QString()));
  for (const QFileInfo &fi : dir.entryInfoList({"*.orb"}, QDir::Files)) {
    if (QFileInfo::exists(dir.filePath(fi.completeBaseName() + ".orbv2"))) continue;
    QString out;
    ConvertOrbFileToV2(fi.absoluteFilePath(), out);
  }
}

void ConvertLegacyOrbFiles()
{
  const QDir dir(OrbResourcePath(QString()));
  for (const QFileInfo &fi : dir.entryInfoList({"*.orb"}, QDir::Files)) {
    if (!IsOldestOrbFileSize(fi.size()) || fi.fileName().toLower().contains(".orb1")) continue;
    QByteArray data;
    if (!ReadWhole(fi.absoluteFilePath(), data, TOrbes::kOldestOrbBytes)) continue;
    data.resize(TOrbes::kOldestOrbBytes, '\0');
    // Widened into the second layout (43 rows), the one the .orb reader expects.
    const std::vector<int16_t> cells = WidenOldestOrbCells(data);
    const QString path = fi.absoluteFilePath();
    QFile::remove(path + "1");
    if (!QFile::rename(path, path + "1")) continue;
    TSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) continue;
    out.write(reinterpret_cast<const char *>(cells.data()), TOrbes::kLegacyOrbBytes);
    out.commit();
  }
}

void TranslateOrbSetName(const QString &name, QString &out)
{
  out = name;
  if (Language() != LangEnglish) return;
  const QString base = BaseName(name).toLower();
  for (const NamePair &p : kDefaultNames)
    if (base == QString::fromUtf8(p.french)) {
      out = QString::fromUtf8(p.english);
      return;
    }
}

void OrbSetFileName(const QString &name, QString &out)
{
  out = name;
  if (Language() != LangEnglish) return;
  const QString base = BaseName(name).toLower();
  for (const NamePair &p : kDefaultNames)
    if (InEnglishToFrenchList(p) && base == QString::fromUtf8(p.english)) {
      out = QString::fromUtf8(p.french);
      return;
    }
  out = OrbResourcePath(base + ".orbv2");
}
