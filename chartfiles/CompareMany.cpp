#include "chartfiles/CompareMany.h"

#include <QDir>

#include "analysis/ChartWorkers.h"
#include "analysis/Synastry.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/Statistics.h"
#include "foundation/StringUtils.h"
#include "foundation/AtlasService.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/TrueDateFormat.h"
#include "texts/PageFrame.h"

#include <algorithm>
#include <memory>

int ChartPairScore(TAstroEvent& pair) { return ComparisonScore(pair.Second, pair.Chart); }

std::vector<TComparisonResult> CompareChartWithFiles(const TEphem& base, const QStringList& files,
                                                     const std::function<bool(int)>& progress, int threads,
                                                     TWorkerMessages* messages) {
  const int n = int(files.size());
  TWorkerMessages kept;
  if (!messages) messages = &kept;
  // The second record as a new chart object holds it: each file's chart is computed over
  // it, never over the base of the previous pair (the periods of the Indian cycles follow
  // the second record, and were rebuilt for every file).
  const TEphem pristine = std::make_unique<TAstroEvent>()->Second;
  std::vector<std::unique_ptr<TEphem>> records(static_cast<size_t>(n));
  std::vector<TComparisonResult> scored(static_cast<size_t>(n));
  std::vector<TComparisonResult> results;
  // The base's clock fixed at its offset as well: the workers never ask the atlas.
  TEphem fixedBase = base;
  FixClockOfDate(fixedBase.Date);
  TChartRunReader reader;
  RunChartWorkInOrder(
      TChartThreadState::Capture(), n, threads,
      [&](int i) {
        // Read here: a file may ask for its place in the atlas, or say it cannot be read.
        const TWorkerMessageScope scope(*messages, i, files[i]);
        QString reason;
        records[size_t(i)] = ReadChartForWorkers(files[i], nullptr, &reason, &reader);
        if (!records[size_t(i)])
          messages->Add(i, files[i], reason.isEmpty() ? GetResText(QStringLiteral("run_unread")) : reason);
      },
      [&](TAstroEvent& work, int i) {
        if (!records[size_t(i)]) return;
        const TWorkerMessageScope scope(*messages, i, files[i]);
        QString reason;
        if (!ComputeStatRecord(*records[size_t(i)], work, &reason, QDir::toNativeSeparators(files[i]))) {
          // Left out, with its file named: scored, a chart at 0° Aries could come first.
          messages->Add(i, files[i], reason);
          records[size_t(i)].reset();
          return;
        }
        // The base's planet states ride with its record into the second place unchanged.
        CopyEphem(&fixedBase, &work.Second);
        scored[size_t(i)] = {work.Chart.Date.TrueJulDay, work.Chart.Names[D_nom], ChartPairScore(work)};
        work.Second = pristine;
      },
      [&](int i) {
        if (records[size_t(i)]) results.push_back(std::move(scored[size_t(i)]));
        records[size_t(i)].reset();
      },
      progress);
  ShiftNegativeScores(results);
  SortComparisonResults(results, 3);
  return results;
}

void ShiftNegativeScores(std::vector<TComparisonResult>& results) {
  if (results.empty()) return;
  const int lowest =
      std::min_element(results.begin(), results.end(), [](auto& a, auto& b) { return a.Score < b.Score; })->Score;
  if (lowest >= 0) return;
  for (TComparisonResult& r : results) r.Score += 1 - lowest;
}

void SortComparisonResults(std::vector<TComparisonResult>& results, int column) {
  // Stable: equal keys keep the order they had, as the exchanges of the shell sort did.
  std::stable_sort(results.begin(), results.end(), [column](const TComparisonResult& a, const TComparisonResult& b) {
    switch (column) {
      case 1: return a.Name.compare(b.Name, Qt::CaseSensitive) < 0;
      case 2: return a.JulDay > b.JulDay;
      default: return a.Score > b.Score;
    }
  });
}

QString WriteComparisonPage(const QString& caption, const TEphem& base, const std::vector<TComparisonResult>& results) {
  static int counter = 0;
  QString head = HtmlPageHeader(HtmlEscape(caption), QString(), true, QString());
  head.replace(QStringLiteral("<!--tools-->"), QString());
  const int body = head.lastIndexOf(QStringLiteral("<body"), -1, Qt::CaseInsensitive);
  if (body >= 0) {
    const int end = head.indexOf(u'>', body);
    head.replace(body, end - body + 1, QStringLiteral("<body style=\"height: 100%;\">"));
  }
  QStringList lines{head};
  lines << QStringLiteral("<div style=\"padding: 4mm;\">")
        << QStringLiteral(
               "<style>td { background-image: url(css/img/blanc-trans.png); padding: 1px; margin: 0; white-space: "
               "nowrap; } td p { margin: 0; padding: 0 2mm; } .ri { width: 7mm; text-align: right; }</style>");
  lines << QStringLiteral("<h1>%1</h1>").arg(HtmlEscape(caption));
  TTrueDate date = base.Date;
  const tcity& place = base.Date.City();
  QStringList where;
  if (!place.CityName.trimmed().isEmpty()) where << place.CityName.trimmed();
  const QString country = AtlasService() ? AtlasService()->CountryName(place.CountryNumber).trimmed() : QString();
  if (!country.isEmpty()) where << country;
  lines << QStringLiteral("<p>%1<b>%2</b><br>%3<br>%4</p>")
               .arg(HtmlEscape(LeadForName(GetResTextNum(17), base.Names[D_nom])), HtmlEscape(base.Names[D_nom]),
                    HtmlEscape(FormatTrueDateJulDay(date, 2, base.Date.TrueJulDay)), HtmlEscape(where.join(QStringLiteral(", "))));
  lines << QStringLiteral(
               "<center><table border=\"1\" cellspacing=\"0\" class=\"tablestyleborder\" style=\"padding: 2px; spacing: "
               "0px; border-color: #A69775; width: auto;\">")
        << QStringLiteral(
               "<thead style=\"background-color: #B8DDEF;\"><tr valign=\"top\"><td class=\"ri\"><a href=\"col3\">%1</a></td>"
               "<td><a href=\"col1\">%2</a></td><td><a href=\"col2\">%3</a></td></tr></thead>")
               .arg(HtmlEscape(GetResText(QStringLiteral("dcmptnote"))), HtmlEscape(GetResText(QStringLiteral("dcmptname"))),
                    HtmlEscape(GetResText(QStringLiteral("dcmptdate"))));
  for (const TComparisonResult& r : results)
    lines << QStringLiteral("<tr valign=\"top\"><td class=\"ri\"><p>%1</p></td><td><p>%2</p></td><td><p>%3</p></td></tr>")
                 .arg(r.Score)
                 .arg(HtmlEscape(r.Name), HtmlEscape(FormatTrueDateJulDay(date, 1, r.JulDay)));
  lines << QStringLiteral("</table>") << QStringLiteral("</center></div>") << QStringLiteral("</body>")
        << QStringLiteral("</html>");
  const QString path = LangResPath(QStringLiteral("__TempFile___compt_%1.htm").arg(counter++));
  SaveStrToFile(path, lines.join(u'\n'));
  return path;
}
