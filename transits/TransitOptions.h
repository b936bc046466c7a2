#pragma once
// The transit settings record: which bodies move, which natal and moving points each may
// aspect and with which aspects, which house cusps and signs it reports entering, the
// list's columns, the technique, the period and the special events; and its files in
// the language folder: "Transits.Ini" [Files], the transit configuration ".ptr", the
// current-parameters file (".ptg", named by app.ini [ASTRO] FolderTrans) and
// "common_transits.cfg". The byte layouts are those the files have always had
// (little-endian, sets as bit n of byte n div 8).
#include "transits/ShippedTransitFiles.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// A date of the period: day, month, year, minutes, hours (stored in this order).
struct TTransitPeriodDate {
  int32_t Day = 1, Month = 1, Year = 2000, Minutes = 0, Hours = 0;
  bool operator==(const TTransitPeriodDate&) const = default;
};

// The record's data, without files (the generator of the shipped files fills it too).
class TTransitSettings {
 public:
  static constexpr int kBodyCount = 44;
  static constexpr int kBodyRecordSize = 46;
  static constexpr int kBodyConfigSize = kBodyCount * kBodyRecordSize;  // 2024
  static constexpr int kParamSize = 2083;
  // Offsets in the parameter block.
  static constexpr int kMovingBodiesAt = 28, kBodySourceAt = 72, kKeptIntegersAt = 73, kStepCodeAt = 105,
                       kText1At = 106, kText2At = 362, kColumnsAt = 618, kMovingFortuneAt = 630,
                       kKept634At = 634, kKept666At = 666, kStartJulianDayAt = 667, kSignIngressesAt = 675;
  static constexpr int kSignSetSize = 32;
  static constexpr int kColumnCount = 12;

  // Per moving point: NatalTargets (6 bytes), TransitTargets (6), Aspects (32), Houses (2).
  std::array<uint8_t, kBodyConfigSize> BodyConfig{};
  QString ConfigFileName;  // the current .ptr
  QString ViewFileName;    // kept under PrefViewListFilename
  std::array<uint8_t, kParamSize> Params{};
  TTransitPeriodDate PeriodStart, PeriodEnd;
  int32_t DasaFilter = 0;   // non-zero: only aspects of the lords of the running Indian periods
  int32_t ToNatalPass = 0;  // set by the engine before each pass
  int32_t Technique = 0;    // 0 transits, 1 secondary progressions, 2 primary, 3 solar-arc, 4 Naibod, 5 symbolic
  uint8_t Stations = 0;
  uint8_t Eclipses = 0;
  std::array<uint8_t, 4> VazKinds{1, 1, 1, 1};  // rows of kinds 91..94 shown

  // ---- the body records ----
  // The 48-point set (bit n for point n) the body may aspect in the natal chart.
  uint64_t NatalTargets(int body) const { return PointSetAt(body, 0); }
  void SetNatalTargets(int body, uint64_t set) { SetPointSetAt(body, 0, set); }
  // ... among the moving bodies.
  uint64_t TransitTargets(int body) const { return PointSetAt(body, 6); }
  void SetTransitTargets(int body, uint64_t set) { SetPointSetAt(body, 6, set); }
  // Aspect type 0..255 in the body's set.
  bool Aspects(int body, int type) const { return BitAt(BodyRecord(body) + 12, type); }
  void SetAspect(int body, int type, bool on) { SetBitAt(BodyRecord(body) + 12, type, on); }
  // Natal house 1..12 whose cusp crossing the body reports.
  bool Houses(int body, int house) const { return BitAt(BodyRecord(body) + 44, house, 16); }
  void SetHouse(int body, int house, bool on) { SetBitAt(BodyRecord(body) + 44, house, on, 16); }

  // ---- the parameter block ----
  uint8_t MovingBodies(int point) const { return point >= 0 && point < kBodyCount ? Params[kMovingBodiesAt + point] : 0; }
  void SetMovingBodies(int point, uint8_t on) { Params[kMovingBodiesAt + point] = on; }
  // 1: the moving bodies are those of MovingBodies; 0: the lords of the running Indian periods.
  uint8_t BodySource() const { return Params[kBodySourceAt]; }
  void SetBodySource(uint8_t v) { Params[kBodySourceAt] = v; }
  // Arc offset of the symbolic technique: 0 one minute, 1 a quarter, 2 one hour, 3 one unit.
  uint8_t StepCode() const { return Params[kStepCodeAt]; }
  void SetStepCode(uint8_t v) { Params[kStepCodeAt] = v; }
  // The twelve optional columns of the transit list.
  uint8_t Columns(int column) const { return Params[kColumnsAt + column]; }
  void SetColumns(int column, uint8_t on) { Params[kColumnsAt + column] = on; }
  // Non-zero: the Part of Fortune of each step comes from the moving Ascendant, Moon and Sun.
  int32_t MovingFortune() const { return Int32At(Params.data() + kMovingFortuneAt); }
  void SetMovingFortune(int32_t v) { PutInt32(Params.data() + kMovingFortuneAt, v); }
  double StartJulianDay() const;
  void SetStartJulianDay(double jd);
  // Sign 1..12 whose entry the point reports.
  bool SignIngresses(int point, int sign) const { return BitAt(Params.data() + kSignIngressesAt + point * kSignSetSize, sign); }
  void SetSignIngresses(int point, int sign, bool on) {
    SetBitAt(Params.data() + kSignIngressesAt + point * kSignSetSize, sign, on);
  }
  void SetAllSignIngresses();

  // ---- file images ----
  // The 8051-byte .ptr.
  QByteArray PtrFileBytes() const;
  // Reads a .ptr image of 8051 bytes or of the 3944-byte legacy form (converted); false,
  // the record unchanged, for any other size. `convertLegacyFirst`: the factory file's
  // reading, which converts the legacy blocks of either form before the full blocks.
  bool ReadPtrBytes(const QByteArray& bytes, bool convertLegacyFirst);
  // The 3494-byte current-parameters file, and the reading of its first 654 bytes
  // (false, the record unchanged, when it holds fewer).
  QByteArray PtgFileBytes() const;
  bool ReadPtgBytes(const QByteArray& bytes);
  // common_transits.cfg: 56 bytes; a file of 52 bytes shows all the symbolic kinds.
  QByteArray CommonFileBytes() const;
  bool ReadCommonBytes(const QByteArray& bytes);

  static constexpr int kPtrSize = 8051, kLegacyPtrSize = 3944, kPtgSize = 3494, kPtgReadSize = 654;
  static constexpr int kCommonSize = 56, kShortCommonSize = 52;

 protected:
  const uint8_t* BodyRecord(int body) const { return BodyConfig.data() + body * kBodyRecordSize; }
  uint8_t* BodyRecord(int body) { return BodyConfig.data() + body * kBodyRecordSize; }
  uint64_t PointSetAt(int body, int offset) const;
  void SetPointSetAt(int body, int offset, uint64_t set);
  static bool BitAt(const uint8_t* bytes, int n, int bits = 256) {
    return n >= 0 && n < bits && ((bytes[n / 8] >> (n % 8)) & 1u);
  }
  static void SetBitAt(uint8_t* bytes, int n, bool on, int bits = 256) {
    if (n < 0 || n >= bits) return;
    if (on)
      bytes[n / 8] |= uint8_t(1u << (n % 8));
    else
      bytes[n / 8] &= uint8_t(~(1u << (n % 8)));
  }
  static int32_t Int32At(const uint8_t* p);
  static void PutInt32(uint8_t* p, int32_t v);

 private:
  void ConvertLegacyBlocks(const uint8_t* body, const uint8_t* params);
};

// The record with its files. The constructor loads it (LoadViewOptions); when a file it
// needs is missing or malformed, the error box names the file and Loaded() is false: such
// a record writes nothing back.
class TOptionsTransits : public TTransitSettings {
 public:
  TOptionsTransits();
  ~TOptionsTransits();
  TOptionsTransits(const TOptionsTransits&) = delete;
  TOptionsTransits& operator=(const TOptionsTransits&) = delete;

  bool Loaded() const { return loaded_; }
  // Why the last reading failed, naming the file (empty when none did).
  const QString& LoadError() const { return loadError_; }

  bool LoadViewOptions();
  // Reads the transit configuration `fileName` for this record alone (a page's search):
  // the record then writes none of its files back, so Transits.Ini keeps the user's names.
  bool UseConfigInMemory(const QString& fileName);
  bool WritesBack() const { return writesBack_; }
  bool WriteFileNames() const;
  bool SaveViewOptions() const;
  // Reads the .ptr ConfigFileName names; when it is found nowhere, the edition's default,
  // given back to the user's folder first when it is missing there (RestoreDefaultConfig).
  bool LoadTransitConfig();
  bool SaveTransitConfigFile() const;
  bool RestoreFactoryConfig();
  bool LoadCommonSettings();
  bool SaveCommonSettings() const;
  // With the period filter on: the factory configuration, saved as the current parameters.
  bool UpdateForPeriods();
  // False, after an error box, for the names the program's own configurations carry.
  static bool CanReplaceConfig(const QString& name, const QString& extension);
  // The same rule without the box: true for a name that comes with the program.
  static bool IsReservedConfig(const QString& name, const QString& extension);

  // The files, by their paths for reading (the user's folder, then the installation).
  static QString TransitsIniPath();
  static QString ParametersFileName();
  static QString FactoryConfigPath();

 private:
  // Reads a whole settings file; an error box naming it when it cannot be read.
  bool ReadFile(const QString& path, QByteArray& bytes);
  bool Refuse(const QString& path);
  // Writes the edition's default selection into the user's language folder, from the
  // installation's copy or else from the program's own, and tells the user; returns the
  // path to read (the written file, the program's copy when the folder cannot be
  // written, or the missing file when there is no copy to give back).
  QString RestoreDefaultConfig();
  QString loadError_;
  bool loaded_ = false;
  bool commonRefused_ = false;
  bool writesBack_ = true;
};

// The edition's name of a transit file the program installs.
QString ShippedTransitFileName(TShippedTransit which);

// The path where the program writes a file of the language folder.
QString TransitWritePath(const QString& fileName);
