#include "foundation/ConfigurationPresets.h"

#include "foundation/Language.h"

#include <QSet>
#include <initializer_list>

namespace {

using K = TPresetStepKind;

bool English(int language) { return language == LangEnglish; }

// An orb set by its French name, as the edition's folder names it.
QString OrbSet(const char* french, int language) {
  static const char* const names[][2] = {
      {"Orbes radicaux selon Vaskor", "orbs radical according to vaskor"},
      {"Orbes transits selon Vaskor", "orbs transits according to vaskor"},
      {"Orbes révolutions solaires et lunaires", "orbs solar and lunar revolutions"},
      {"Orbes radicaux humanistes", "orbs radical humanist"},
      {"Orbes transits humanistes", "orbs humanist transits"},
      {"Orbes radicaux traditionnels", "orbs radical and traditional"},
      {"Orbes transits traditionnels", "orbs traditional transits"},
      {"Orbes radicaux indiens", "orbs radical indian"},
      {"Orbes transits indiens", "orbs indian transits"},
  };
  for (const auto& n : names)
    if (qstrcmp(n[0], french) == 0) return QString::fromUtf8(n[English(language) ? 1 : 0]) + QStringLiteral(".orbv2");
  return QString::fromUtf8(french) + QStringLiteral(".orbv2");
}

TPresetStep Copy(const QString& from, const QString& to = QString()) {
  return {K::Copy, from, to.isEmpty() ? from : to};
}
TPresetStep Step(K kind, const QString& a = QString()) { return {kind, a, QString()}; }

// Several files copied under their own names.
void CopySame(std::vector<TPresetStep>& steps, std::initializer_list<QString> names) {
  for (const QString& n : names) steps.push_back(Copy(n));
}

QString DefaultWordOf(int language) { return English(language) ? QStringLiteral("default") : QStringLiteral("defaut"); }

// The classical rulerships, as the traditional and the Indian astrologers use them: the
// seven visible planets rule two signs each (the lights one), with their exaltations;
// Uranus, Neptune and Pluto rule no sign. Triples per point 0..31: first domicile,
// second domicile, exaltation (signs 1..12, 0 none).
QString ClassicalRulerships() {
  const int table[7][3] = {{5, 0, 1}, {4, 0, 2}, {3, 6, 6}, {2, 7, 12}, {1, 8, 10}, {9, 12, 4}, {10, 11, 7}};
  QStringList items;
  for (int p = 0; p < 32; ++p)
    for (int k = 0; k < 3; ++k) items << QString::number(p < 7 ? table[p][k] : 0);
  return QStringLiteral("Maitrises=") + items.join(QLatin1Char(','));
}

// The points computed and drawn: the seven planets, the nodes, the angles and the house
// cusps, with the Part of Fortune when `fortune` (no planet beyond Saturn).
QString SevenPlanetPoints(bool fortune) {
  QString flags(44, QLatin1Char('0'));
  for (int p : {0, 1, 2, 3, 4, 5, 6, 10, 11, 16, 17}) flags[p] = QLatin1Char('1');
  if (fortune) flags[15] = QLatin1Char('1');
  for (int p = 32; p < 44; ++p) flags[p] = QLatin1Char('1');
  return QStringLiteral("CorpsRecherches1=") + flags;
}

}  // namespace

QString PresetHumanistName(int language) {
  return English(language) ? QStringLiteral("humanist") : QStringLiteral("humaniste");
}

QString PresetIndianConfiguration(int language, bool north) {
  if (English(language)) return north ? QStringLiteral("North India") : QStringLiteral("South India");
  return north ? QStringLiteral("indienne du nord") : QStringLiteral("indienne du sud");
}

QString PresetTraditionalConfiguration(int language) {
  return English(language) ? QStringLiteral("AngloSaxon.cfgo2") : QStringLiteral("traditionfrance.cfgo2");
}

QString PresetIndianOrbList(int language) {
  return English(language) ? QStringLiteral("indian.ocnf") : QStringLiteral("Indienne.ocnf");
}

QString PresetRestoreFolder(const QString& dataFolder, int language) {
  QString folder = dataFolder;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + QStringLiteral("Restore/") + (English(language) ? QStringLiteral("EN/") : QStringLiteral("FR/"));
}

std::vector<TConfigurationPreset> ConfigurationPresets(int language, bool northIndia) {
  const bool en = English(language);
  const QString W = DefaultWordOf(language);
  const QString H = PresetHumanistName(language);
  const QString C = PresetTraditionalConfiguration(language);
  const QString indianGconf = en ? QStringLiteral("Indian.gconf") : QStringLiteral("Indienne.gconf");
  const QString global = QStringLiteral("global.ini");
  const QString rs = OrbSet("Orbes révolutions solaires et lunaires", language);
  std::vector<TConfigurationPreset> presets;

  {
    TConfigurationPreset p{"Paramtragepardfaut1", "paramDefault", QStringLiteral("_2074"), false, false, {}, {}};
    p.activate = {Copy(QStringLiteral("IniDeg.ini")), Step(K::Reset), Step(K::Load, W + ".cfgo2"), Step(K::ReadApp),
                  Step(K::Name, W + ".cfgo2"), Step(K::OrbFallback, QStringLiteral("Vaskor.ocnf")), Step(K::Select),
                  Step(K::All), Step(K::Ask)};
    CopySame(p.restore, {W + ".cfgo2", QStringLiteral("vaskor.ocnf"), OrbSet("Orbes radicaux selon Vaskor", language),
                         OrbSet("Orbes transits selon Vaskor", language), rs, QStringLiteral("IniDeg.ini")});
    p.restore.push_back(Copy(W + ".gconf", global));
    p.restore.push_back(Copy(W + ".degree"));
    for (K k : {K::Select, K::Reset}) p.restore.push_back(Step(k));
    p.restore.push_back(Step(K::Load, W + ".cfgo2"));
    p.restore.push_back(Step(K::ReadApp));
    p.restore.push_back(Step(K::Name, W + ".cfgo2"));
    for (K k : {K::Orbs, K::Select, K::Write, K::All, K::Ask}) p.restore.push_back(Step(k));
    presets.push_back(std::move(p));
  }
  {
    TConfigurationPreset p{"ParamtrageQVV", "paramqvv", QStringLiteral("_2069"), false, false, {}, {}};
    p.activate = {Copy(QStringLiteral("IniDegZul.ini"), QStringLiteral("IniDeg.ini")),
                  Step(K::Name, QStringLiteral("vaskor.cfgo2")),
                  Step(K::EnsureParts),
                  Step(K::Load, QStringLiteral("vaskor.cfgo2")),
                  Step(K::Select),
                  Step(K::Reset),
                  Step(K::All),
                  Step(K::HelpOff),
                  Step(K::Ask)};
    p.restore = {Copy(QStringLiteral("vaskor.cfgo2")), Copy(QStringLiteral("Vaskor.Gconf"), global)};
    CopySame(p.restore, {QStringLiteral("vaskor.ocnf"), rs, OrbSet("Orbes transits selon Vaskor", language),
                         OrbSet("Orbes radicaux selon Vaskor", language)});
    p.restore.push_back(Step(K::EnsureParts));
    p.restore.push_back(Copy(QStringLiteral("IniDegZul.ini"), QStringLiteral("IniDeg.ini")));
    p.restore.push_back(Copy(QStringLiteral("tradition.degree")));
    p.restore.push_back(Step(K::Load, QStringLiteral("vaskor.cfgo2")));
    for (K k : {K::Reset, K::Select, K::ReadApp}) p.restore.push_back(Step(k));
    p.restore.push_back(Step(K::Name, QStringLiteral("vaskor.cfgo2")));
    for (K k : {K::Write, K::All, K::Write, K::HelpOff, K::Ask}) p.restore.push_back(Step(k));
    presets.push_back(std::move(p));
  }
  {
    TConfigurationPreset p{"ParamtragepardfautdelEcolehumaniste1", "paramhumanist", QStringLiteral("_2072"), true,
                           false, {}, {}};
    p.activate = {Copy(QStringLiteral("IniDegSabians.ini"), QStringLiteral("IniDeg.ini")),
                  Step(K::Reset),
                  Step(K::Load, H + ".cfgo2"),
                  Step(K::TransitDays),
                  Step(K::Texture),
                  Step(K::Select),
                  Step(K::ReadApp),
                  Step(K::Name, H + ".cfgo2"),
                  Step(K::FreeSprites),
                  Step(K::Write),
                  Step(K::All),
                  Step(K::Ask)};
    CopySame(p.restore, {H + ".cfgo2", H + ".ocnf", rs, OrbSet("Orbes transits humanistes", language),
                         OrbSet("Orbes radicaux humanistes", language)});
    p.restore.push_back(Copy(H + ".gconf", global));
    p.restore.push_back(Copy(QStringLiteral("IniDegSabians.ini"), QStringLiteral("IniDeg.ini")));
    p.restore.push_back(Copy(QStringLiteral("sabians.degree")));
    for (K k : {K::Texture, K::Select, K::Reset}) p.restore.push_back(Step(k));
    p.restore.push_back(Step(K::Name, H + ".cfgo2"));
    p.restore.push_back(Step(K::WorkingPlace));
    p.restore.push_back(Step(K::ReadApp));
    p.restore.push_back(Step(K::Load, H + ".cfgo2"));
    for (K k : {K::Write, K::All, K::Ask}) p.restore.push_back(Step(k));
    presets.push_back(std::move(p));
  }
  {
    TConfigurationPreset p{"ParamtrageEcoletraditionnelle1", "paramtrad", QStringLiteral("_2073"), false, false, {}, {}};
    p.activate = {Copy(QStringLiteral("IniDegTrad.ini"), QStringLiteral("IniDeg.ini")),
                  Copy(en ? QStringLiteral("AngloSaxon.gconf") : QStringLiteral("TradiF.gconf"), global),
                  Step(K::Reset),
                  Step(K::Load, C),
                  Step(K::Select),
                  Step(K::ReadApp),
                  Step(K::Name, C),
                  Step(K::Write),
                  Step(K::All),
                  Step(K::Ask)};
    CopySame(p.restore, {C, QStringLiteral("Traditionnelle.ocnf"), OrbSet("Orbes radicaux traditionnels", language), rs,
                         OrbSet("Orbes transits traditionnels", language)});
    p.restore.push_back(Copy(en ? QStringLiteral("Saxon.gconf") : QStringLiteral("TradiF.gconf"), global));
    p.restore.push_back(Copy(QStringLiteral("IniDegTrad.ini"), QStringLiteral("IniDeg.ini")));
    p.restore.push_back(Copy(QStringLiteral("Tradition.degree")));
    for (K k : {K::Select, K::ReadApp}) p.restore.push_back(Step(k));
    p.restore.push_back(Step(K::Name, C));
    p.restore.push_back(Step(K::Reset));
    p.restore.push_back(Step(K::Load, C));
    for (K k : {K::Write, K::All, K::Ask}) p.restore.push_back(Step(k));
    presets.push_back(std::move(p));
  }
  {
    TConfigurationPreset p{"Paramtrageindienpardfaut1", northIndia ? "confNIndia" : "confSIndia",
                           QStringLiteral("_2068"), true, true, {}, {}};
    const QString I = PresetIndianConfiguration(language, northIndia) + QStringLiteral(".cfgo2");
    p.activate = {Copy(indianGconf, global),
                  Copy(QStringLiteral("IniDegInde.ini"), QStringLiteral("IniDeg.ini")),
                  Step(K::Reset),
                  Step(K::IndianName),
                  Step(K::WorkingPlace),
                  Step(K::Load, I),
                  Step(K::ReadApp),
                  Step(K::IndianName),
                  Step(K::OrbFallback, PresetIndianOrbList(language)),
                  Step(K::Select),
                  Step(K::All),
                  Step(K::Ask)};
    CopySame(p.restore, {I, PresetIndianOrbList(language), rs, OrbSet("Orbes radicaux indiens", language),
                         OrbSet("Orbes transits indiens", language)});
    p.restore.push_back(Copy(indianGconf, global));
    p.restore.push_back(Step(K::Reset));
    p.restore.push_back(Copy(QStringLiteral("IniDegInde.ini"), QStringLiteral("IniDeg.ini")));
    p.restore.push_back(Copy(QStringLiteral("inde.degree")));
    p.restore.push_back(Step(K::Load, I));
    for (K k : {K::Select, K::Write, K::All, K::Ask}) p.restore.push_back(Step(k));
    presets.push_back(std::move(p));
  }
  {
    TConfigurationPreset p{"ParamtragedeVKChoundhry1", "paramChoudhry", QStringLiteral("choudhrycaption"), false,
                           false, {}, {}};
    const QString ch = QStringLiteral("choudhry.cfgo2");
    p.activate = {Copy(indianGconf, global),
                  Copy(QStringLiteral("IniDegInde.ini"), QStringLiteral("IniDeg.ini")),
                  Step(K::Reset),
                  Step(K::Load, ch),
                  Step(K::ReadApp),
                  Step(K::Name, ch),
                  Step(K::OrbFallback, PresetIndianOrbList(language)),
                  Step(K::Select),
                  Step(K::All),
                  Step(K::Ask)};
    p.restore = {Copy(ch), Copy(indianGconf, global)};
    CopySame(p.restore, {rs, OrbSet("Orbes transits indiens", language), OrbSet("Orbes radicaux indiens", language)});
    p.restore.push_back(Step(K::Reset));
    p.restore.push_back(Copy(QStringLiteral("IniDegInde.ini"), QStringLiteral("IniDeg.ini")));
    p.restore.push_back(Copy(QStringLiteral("inde.degree")));
    p.restore.push_back(Step(K::Load, ch));
    p.restore.push_back(Step(K::ReadApp));
    p.restore.push_back(Step(K::Name, ch));
    for (K k : {K::Select, K::Write, K::All, K::Ask}) p.restore.push_back(Step(k));
    presets.push_back(std::move(p));
  }
  return presets;
}

QStringList PresetSourceFiles(int language) {
  QStringList files;
  QSet<QString> seen;
  for (bool north : {true, false})
    for (const TConfigurationPreset& p : ConfigurationPresets(language, north))
      for (const auto* steps : {&p.activate, &p.restore})
        for (const TPresetStep& s : *steps)
          if (s.kind == TPresetStepKind::Copy && !seen.contains(s.a.toLower())) {
            seen.insert(s.a.toLower());
            files << s.a;
          }
  return files;
}

QStringList PresetConfigurationOverrides(const QString& fileName, int language) {
  const QString name = fileName.toLower();
  const QString indianOrbs = QStringLiteral("FilenameConfigOrbes=") + PresetIndianOrbList(language);
  // Sidereal zodiac with the Lahiri ayanamsa, the classical Hindu houses, Indian orbs,
  // planets in the Indian order and the Shad Bala strengths.
  const QStringList indian = {QStringLiteral("Opts=100"), QStringLiteral("SVPUsed=1"),
                              QStringLiteral("UsedDomification=11"), QStringLiteral("DefaultDomif=11"),
                              QStringLiteral("OptionsOrbes=3"), QStringLiteral("OrderToHindu=1"),
                              QStringLiteral("DominantesUsed=4"), indianOrbs, ClassicalRulerships(),
                              SevenPlanetPoints(false)};
  if (name == PresetIndianConfiguration(language, true).toLower() + QStringLiteral(".cfgo2"))
    return indian + QStringList{QStringLiteral("ChartType=6")};
  if (name == PresetIndianConfiguration(language, false).toLower() + QStringLiteral(".cfgo2"))
    return indian + QStringList{QStringLiteral("ChartType=7")};
  if (name == QStringLiteral("choudhry.cfgo2"))
    // The Systems' Approach: Krishnamurti's ayanamsa, equal houses from the Ascendant, the
    // North Indian chart and Choudhry's own dominants.
    return {QStringLiteral("Opts=100"), QStringLiteral("SVPUsed=5"), QStringLiteral("UsedDomification=2"),
            QStringLiteral("DefaultDomif=2"), QStringLiteral("ChartType=6"), QStringLiteral("OrderToHindu=1"),
            QStringLiteral("DominantesUsed=3"), indianOrbs, ClassicalRulerships(), SevenPlanetPoints(false)};
  if (name == QStringLiteral("vaskor.cfgo2"))
    return {QStringLiteral("ChartType=0"), QStringLiteral("UsedDomification=6"), QStringLiteral("DefaultDomif=6"),
            QStringLiteral("DominantesUsed=0"), QStringLiteral("FilenameConfigOrbes=Vaskor.ocnf")};
  if (name == PresetHumanistName(language) + QStringLiteral(".cfgo2"))
    // The humanist wheel, Placidus houses, its own wider orbs.
    return {QStringLiteral("ChartType=3"), QStringLiteral("UsedDomification=6"), QStringLiteral("DefaultDomif=6"),
            QStringLiteral("FilenameConfigOrbes=") + PresetHumanistName(language) + QStringLiteral(".ocnf")};
  if (name == PresetTraditionalConfiguration(language).toLower())
    // Regiomontanus houses, Ptolemaic orbs by moiety, the classical rulers and the seven
    // planets with the Part of Fortune; the Anglo-Saxon wheel in English.
    return {QStringLiteral("ChartType=") + (English(language) ? QStringLiteral("1") : QStringLiteral("0")),
            QStringLiteral("UsedDomification=8"), QStringLiteral("DefaultDomif=8"),
            QStringLiteral("FilenameConfigOrbes=Traditionnelle.ocnf"), ClassicalRulerships(), SevenPlanetPoints(true)};
  return {};
}

QString PresetDegreeSystem(const QString& iniName, int language) {
  const QString name = iniName.toLower();
  if (name == QStringLiteral("inidegzul.ini") || name == QStringLiteral("inidegtrad.ini"))
    return QStringLiteral("tradition.degree");
  if (name == QStringLiteral("inidegsabians.ini")) return QStringLiteral("sabians.degree");
  if (name == QStringLiteral("inideginde.ini")) return QStringLiteral("inde.degree");
  return DefaultWordOf(language) + QStringLiteral(".degree");
}

std::array<bool, 6> PresetDegreeFlags(const QString& degreeName, int language) {
  const QString name = degreeName.toLower();
  if (name == QStringLiteral("tradition.degree")) return {false, true, false, false, false, true};
  if (name == QStringLiteral("sabians.degree")) return {true, false, false, false, true, false};
  if (name == QStringLiteral("inde.degree")) return {false, false, false, true, false, false};
  (void)language;
  return {true, true, false, false, true, false};
}

QString ConfigurationShownName(const QString& fileName, int language) {
  QString base = fileName.section(u'/', -1);
  const qsizetype dot = base.lastIndexOf(u'.');
  if (dot > 0) base.truncate(dot);
  struct Shown {
    const char* files[2];  // the French and the English file names, lower case
    const char* names[2];  // what each edition shows
  };
  static const Shown shipped[] = {
      {{"defaut", "default"}, {"Défaut", "Default"}},
      {{"humaniste", "humanist"}, {"Humaniste", "Humanist"}},
      {{"indienne", "indian"}, {"Indienne", "Indian"}},
      {{"traditionnelle", "traditional"}, {"Traditionnelle", "Traditional"}},
      {{"vaskor", "vaskor"}, {"Vaskor", "Vaskor"}},
  };
  const QString lower = base.toLower();
  for (const Shown& s : shipped)
    if (lower == QLatin1String(s.files[0]) || lower == QLatin1String(s.files[1]))
      return QString::fromUtf8(s.names[language == LangEnglish ? 1 : 0]);
  return base;
}
