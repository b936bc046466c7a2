#pragma once
// The help topics the program asks for, in one table: each window, dialog or menu
// item that opens the help names its topic here and uses the constant
// (HelpTopic::MonthCalendar ...). The help folder of each edition holds a page for
// every row ("NNNN.htm", listed in "toc.txt"); a test checks it.
//
// A new window adds one row, X(Name, number), keeping the numbers in order, writes
// its page "NNNN.htm" in help/ of both language folders and lists it in both
// "toc.txt" files.
//
// The windows ask for a topic through RequestHelpTopic: the main window installs the
// one help window of the program as the handler at start.
#include <functional>
#include <vector>

#define MYREL_HELP_TOPICS(X)        \
  X(Contents, 0)                    \
  X(ChartTab, 10)                   \
  X(ChartEntry, 19)                 \
  X(PlanetaryHours, 20)             \
  X(AddModifyCity, 22)              \
  X(WorldMap, 25)                   \
  X(CityFromCoordinates, 27)        \
  X(ZoneHistory, 28)                \
  X(CityChoice, 29)                 \
  X(NewChart, 31)                   \
  X(ModifyChart, 32)                \
  X(ImportCharts, 41)               \
  X(ExportCharts, 44)               \
  X(OpenWindowsList, 46)            \
  X(MailPage, 48)                   \
  X(RecentCharts, 65)               \
  X(LocalSpace, 67)                 \
  X(AstroCartoLines, 68)            \
  X(CompareWithMany, 85)            \
  X(EventChartDate, 102)            \
  X(Datings, 118)                   \
  X(ReturnCycle, 119)               \
  X(LunarPhases, 147)               \
  X(PrimaryDirections, 151)         \
  X(ProgressionStep, 153)           \
  X(ChoosePoint, 154)               \
  X(Eclipses, 166)                  \
  X(TechniquesCompared, 172)        \
  X(RisingSetting, 175)             \
  X(CyclicIndex, 176)               \
  X(ShortTermTransits, 186)         \
  X(MonthCalendar, 187)             \
  X(HoraryChartDate, 188)           \
  X(TransitChartDate, 189)          \
  X(TransitChartDateAndPlace, 190)  \
  X(TransitList, 191)               \
  X(DatesList, 193)                 \
  X(PassageSearch, 194)             \
  X(Trutine, 221)                   \
  X(Rectification, 222)             \
  X(ChartStatistics, 230)           \
  X(InformationSearch, 266)         \
  X(ShadBala, 354)                  \
  X(CompleteEphemeris, 355)         \
  X(ArabicParts, 356)               \
  X(MidpointTrees, 357)             \
  X(SymbolicDegrees, 358)           \
  X(EphemerisBook, 359)             \
  X(EphemerisGraph, 360)            \
  X(Declinations, 361)              \
  X(AstronomicalEphemeris, 371)     \
  X(AspectTable, 372)               \
  X(InterAspectTable, 373)          \
  X(MidpointTable, 374)             \
  X(LifeDomains, 393)               \
  X(Angels, 396)                    \
  X(FixedStars, 397)                \
  X(AllFixedStars, 398)             \
  X(AstroCartography, 400)          \
  X(Biorhythms, 401)                \
  X(CompareTable, 403)              \
  X(ThreeMonths, 431)               \
  X(DerivedHouses, 516)             \
  X(EqualHousesPoint, 517)          \
  X(FontAndColour, 527)             \
  X(ChartDesigns, 541)              \
  X(ChartDesigner, 542)             \
  X(AstrologyHelp, 701)             \
  X(Questions, 702)                 \
  X(Tutorial, 704)                  \
  X(Course, 705)                    \
  X(SymbolsTable, 706)              \
  X(FamousCharts, 707)              \
  X(Welcome, 1010)                  \
  X(Horary, 1012)                   \
  X(DirectionDates, 1022)           \
  X(BestPlace, 1027)                \
  X(PlanetaryChains, 1096)          \
  X(TransitOptions, 1130)           \
  X(InsertZoneChange, 1234)         \
  X(AstroGeography, 1260)           \
  X(Bibliography, 1335)             \
  X(DistanceTable, 1374)            \
  X(ShadBalaDocument, 1410)         \
  X(Interpretations, 1430)          \
  X(ChartBackground, 1522)          \
  X(HtmlChartOptions, 1523)         \
  X(MoonCalendar, 2029)             \
  X(OrbsGrid, 2038)                 \
  X(ChartPoints, 3000)              \
  X(Sun, 3001)                      \
  X(Moon, 3002)                     \
  X(Mercury, 3003)                  \
  X(Venus, 3004)                    \
  X(Mars, 3005)                     \
  X(Jupiter, 3006)                  \
  X(Saturn, 3007)                   \
  X(Uranus, 3008)                   \
  X(Neptune, 3009)                  \
  X(Pluto, 3010)                    \
  X(LunarNodes, 3011)               \
  X(BlackMoon, 3012)                \
  X(Priapus, 3013)                  \
  X(PartOfFortune, 3014)            \
  X(Vertex, 3015)                   \
  X(EastPoint, 3016)                \
  X(PrenatalFullMoon, 3018)         \
  X(PrenatalNewMoon, 3019)          \
  X(Chiron, 3020)                   \
  X(Ceres, 3021)                    \
  X(Juno, 3022)                     \
  X(Pallas, 3023)                   \
  X(Vesta, 3024)                    \
  X(Ascendant, 3153)                \
  X(Midheaven, 3164)                \
  X(Calculator, 4029)

namespace HelpTopic {
#define MYREL_HELP_TOPIC_CONSTANT(name, number) inline constexpr int name = number;
MYREL_HELP_TOPICS(MYREL_HELP_TOPIC_CONSTANT)
#undef MYREL_HELP_TOPIC_CONSTANT
}  // namespace HelpTopic

struct THelpTopicRow {
  const char* name;
  int number;
};

// Every row of the table, in its order.
const std::vector<THelpTopicRow>& HelpTopicTable();
// Whether the table has a row of that number.
bool IsHelpTopic(int number);

// Opens the help at a topic; false (and nothing shown) when no help window is
// installed (a window tested alone).
bool RequestHelpTopic(int topic);
void InstallHelpTopicHandler(std::function<void(int)> handler);
