/*
 * Shows the start page in an embedded browser and turns its navigations into a result for the
 * caller. The constructor writes the page built by BuildPage to a temporary file and loads it;
 * HandleAddress then receives the addresses and resizes the dialog, flips a flag or closes it
 * through Finish. Ticked boxes reach ApplyCheckBoxes by number, so the labels must stand in the
 * same order as the files in RecentFiles. That list belongs to the caller and has to outlive the
 * dialog.
 */
#include "chartfiles/gui/ChooseOpenChart.h"

#include "foundation/FileUtils.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "foundation/gui/PageDialogs.h"
#include "platform/gui/BrowserPage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cmath>

namespace {


// Builds one table row holding the form of recent charts. Without labels it returns nothing, so
// the template's marker simply disappears from the page.
QString ListBlock(const QStringList& labels) {
  if (labels.isEmpty()) return QString();
  QStringList l;
  l << QStringLiteral("<tr style=\"padding:0\">") << QStringLiteral("   <td colspan=4>")
    << QStringLiteral("<form name=\"form2\" method=\"get\" action=\"\"><div style=\"background-image: "
                      "url(images/tres-blanc.png); padding: 1mm; padding-bottom: 2mm; \">")
    // Sent with the boxes, so that a form with no box ticked still names the form.
    << QStringLiteral("<input type=\"hidden\" name=\"checkboxform\" value=\"1\">")
    << QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" >");
  for (qsizetype i = 0; i < labels.size(); ++i) {
    // The number counts from 0 and is the only link between a box and its file: ApplyCheckBoxes
    // looks for "checkbox" plus this same index.
    const QString n = QString::number(i);
    l << QStringLiteral("<tr>");
    l << QStringLiteral("    <td><input id=\"cb") + n +
             QStringLiteral("\" style=\"cursor: pointer\" type=\"checkbox\" name=\"checkbox") + n +
             QStringLiteral("\" value=\"checkbox\"></td>");
    // The label is cut to 50 characters before it is escaped; the other way round, the cut could
    // fall inside an entity such as &amp;.
    l << QStringLiteral("    <td nowrap data-check=\"cb") + n + QStringLiteral("\" style=\"cursor: pointer\">") +
             HtmlEscape(labels[i].left(50)) + QStringLiteral("</td>");
    // The button's cell is written in the first row only and spans them all: three labels give a
    // rowspan of 3.
    if (i == 0) {
      l << QStringLiteral("    <td width=\"90%\" rowspan=\"") + QString::number(labels.size()) +
               QStringLiteral("\" valign=\"middle\" align=\"right\" nowrap>") +
               QStringLiteral("<div style=\"padding: 2mm; float: right; text-align: center;\">") +
               QStringLiteral("<div align=\"center\" data-submit=\"form2\" style=\" cursor: "
                              "pointer; text-align: center; font-size:28pt;\" title=\"") +
               HtmlEscape(GetResText(QStringLiteral("clicopen"))) + QStringLiteral("\">&#x279C;") +
               QStringLiteral("<div style=\"font-size:8pt; line-height:12pt; white-space: normal; text-align: center;\" >") +
               HtmlEscape(GetResText(QStringLiteral("opensel"))) + QStringLiteral("</div></div></div></td>");
    }
    l << QStringLiteral("</tr>");
  }
  l << QStringLiteral("</table></div></form>") << QStringLiteral("</td>") << QStringLiteral("</tr>");
  return l.join(QStringLiteral("\r\n"));
}

}  // namespace

// Works by plain text replacement on the template, so a marker that the template lacks is passed
// over without an error.
QString TChooseOpenChart::BuildPage(bool hideSwitchOff, const QStringList& labels) {
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("PanneauIntro.htm")));
  if (hideSwitchOff) {
    const QString button = QStringLiteral("data-command=\"ClicBtnShowWindow\"");
    page.replace(button, button + QStringLiteral(" style=\"display: none;\""));
    page.remove(HtmlEscape(GetResText(QStringLiteral("intro_hide"))));
  }
  page.replace(QStringLiteral("images/logointro.jpg"), QStringLiteral("images/logointro.png"));
  const QString now = QDateTime::currentDateTime().toString(Vars.FormatCalendar == 1 ? QStringLiteral("MM/dd/yyyy hh:mm")
                                                                                     : QStringLiteral("dd/MM/yyyy hh:mm"));
  // The replacement brings its own quotation marks, and the time is that of the page's building,
  // not a running clock.
  page.replace(QStringLiteral("_getTime_()"),
               QLatin1Char('"') + HtmlEscape(GetResText(QStringLiteral("hopens"))) + QLatin1Char(' ') + now +
                   QStringLiteral("\" "));
  page.replace(QStringLiteral("<sizepx>"), TextFontSizeStyle());
  // The list goes in last, so that none of the replacements above can alter text coming from the
  // chart labels.
  page.replace(QStringLiteral("<!--ListThms-->"), ListBlock(labels));
  return page;
}

TChooseOpenChart::TChooseOpenChart(QWidget* owner, bool hideSwitchOff, const QStringList& labels, QStringList* files)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), RecentFiles(files) {
  setObjectName(QStringLiteral("ChooseOpenChart"));
  // ApplyCheckBoxes keeps this minimum length too, so the first 41 places can be read however
  // short the list is.
  Checked.assign(41, false);
  EmbeddedWB1 = AddPageBrowser(this, [this](const QUrl& url) { return HandleAddress(url); });

  // One page per running program (tests run several at once); the temporary-page sweeps
  // remove it.
  pagePath_ = LanguageFolder() + QStringLiteral("__TempFile__firstchartfirstdlg_%1.htm").arg(QCoreApplication::applicationPid());
  WriteTextFile(pagePath_, BuildPage(hideSwitchOff, labels));
  // 111 mm and 3.4 mm per listed chart, at the screen's resolution.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double perMm = (screen ? screen->logicalDotsPerInchY() : 96.0) / 25.4;
  // A first estimate until the page reports its size. At 96 dots per inch a millimetre is about
  // 3.78 pixels, so five files give 128 mm, or 484 pixels.
  const int height = int(std::lround(111 * perMm + 3.4 * perMm * double(files ? files->size() : 0)));
  resize(560, height);
  EmbeddedWB1->Page()->LoadFile(pagePath_);
  // Once loaded, the page's size sets the dialog's (as its "scroll_" command would).
  connect(EmbeddedWB1->Page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (!ok) return;
    // The script's answer comes later, when the dialog may already be gone; the guarded pointer is
    // then null and the answer is dropped.
    QPointer<TChooseOpenChart> self(this);
    EmbeddedWB1->Page()->runJavaScript(QStringLiteral("typeof pageSize === 'function' ? pageSize() : null"),
                                       [self](const QVariant& v) {
                                         // A page without pageSize() answers null, which becomes
                                         // an empty list and fails the size test, leaving the
                                         // estimated height. The order is height, then width.
                                         const QVariantList size = v.toList();
                                         if (self && size.size() == 2) self->FitToPage(size[0].toInt(), size[1].toInt());
                                       });
  });
}

// Resizes first, because the centring uses the new width and height. A page 600 wide and 400 high
// gives a dialog of 615 by 436; over a host 1000 wide starting at 100, its left edge lands at 292.
// Without a valid HostRect the dialog is not moved.
void TChooseOpenChart::FitToPage(int pageHeight, int pageWidth) {
  if (pageHeight <= 0 || pageWidth <= 0) return;
  resize(pageWidth + 15, pageHeight + 36);
  if (HostRect.isValid())
    move((HostRect.width() - width()) / 2 + HostRect.left(), (HostRect.height() - height()) / 2 + HostRect.top());
}

bool TChooseOpenChart::WaitLoaded(int timeoutMs) { return EmbeddedWB1->Page()->WaitLoaded(timeoutMs); }

// Every command closes the dialog as accepted, even "closewin", so the caller must read ResultCode
// to tell them apart. A dialog dismissed without a command keeps -1.
void TChooseOpenChart::Finish(int code) {
  ResultCode = code;
  accept();
}

// Words are sought in a lower-case copy of the address, so the page may write them in any case.
bool TChooseOpenChart::HandleAddress(const QUrl& url) {
  const QString address = PageCommandAddress(url);
  const QString lower = address.toLower();
  if (lower.startsWith(QLatin1String("scroll_"))) {
    const std::optional<QSize> size = PageSizeReport(address);
    if (size) FitToPage(size->height(), size->width());
    // A size report is swallowed even when no size can be read from it, as it is never a page to
    // load.
    return true;
  }
  bool command = false;
  if (lower.contains(QLatin1String("clicbtnshowwindow"))) {
    // The toggle alone does not close the dialog, and a second click undoes the first. The search
    // for command words still follows.
    NoShowToggle = !NoShowToggle;
    command = true;
  }
  struct Word {
    const char* text;
    int code;
  };
  static const Word words[] = {{"openfile", 0}, {"opennew", 1},  {"convert", 2},   {"openhelp", 3}, {"openchart--", 4},
                               {"closewin", 5}, {"newhorary", 7}, {"noshow", 6}, {"checkbox", -2}};
  // The table's order decides, not the position in the address: the first listed word found is
  // acted on and ends the search.
  for (const Word& w : words) {
    const qsizetype at = lower.indexOf(QLatin1String(w.text));
    if (at < 0) continue;
    if (w.code == 4) {
      // Taken from the address as it came, since the lower-case copy would lose the case of the
      // file name.
      ChosenFile = address.mid(at + qsizetype(qstrlen(w.text)));
      Finish(4);
    } else if (w.code == -2) {
      QStringList boxes;
      // Boxes are recognised by their value. From "checkboxform=1&checkbox2=checkbox" only
      // "checkbox2" is kept, as the hidden field has the value 1.
      for (const auto& item : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        if (item.second.compare(QLatin1String("checkbox"), Qt::CaseInsensitive) == 0) boxes << item.first.toLower();
      ApplyCheckBoxes(boxes);
    } else {
      Finish(w.code);
    }
    return true;
  }
  return command;
}

// Rewrites the caller's list in place and closes the dialog. With no list it works on an empty
// local one and ends with code 0.
void TChooseOpenChart::ApplyCheckBoxes(const QStringList& boxes) {
  QStringList none;
  QStringList& files = RecentFiles ? *RecentFiles : none;
  // Each box belongs to the entry the page listed; a later copy of a file gives its tick to
  // the first copy before it is removed.
  std::vector<std::pair<QString, bool>> entries;
  for (qsizetype i = 0; i < files.size(); ++i)
    entries.emplace_back(files[i], boxes.contains(QStringLiteral("checkbox") + QString::number(i)));
  // Runs from the end, so an erased entry shifts only places already visited. For A, B and a
  // ticked A, the result is a ticked A, then B.
  for (size_t i = entries.size(); i-- > 1;) {
    for (size_t j = 0; j < i; ++j)
      if (entries[j].first == entries[i].first) {
        entries[j].second = entries[j].second || entries[i].second;
        entries.erase(entries.begin() + qsizetype(i));
        break;
      }
  }
  // A history length of zero or less still keeps one entry.
  const size_t maximum = size_t(std::max(1, Vars.HistoryListCount));
  if (entries.size() > maximum) entries.resize(maximum);
  // From the last entry up to the second, a ticked entry found at k moves to the top.
  for (size_t k = entries.size(); k-- > 1;)
    if (entries[k].second) std::rotate(entries.begin(), entries.begin() + qsizetype(k), entries.begin() + qsizetype(k) + 1);
  files.clear();
  Checked.assign(std::max<size_t>(41, entries.size()), false);
  bool any = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    files << entries[i].first;
    // Checked is filled after the reordering, so each flag belongs to the file now at the same
    // index, not to the row the page showed.
    Checked[i] = entries[i].second;
    any = any || entries[i].second;
  }
  // With no box ticked the result is the same as for "openfile": the dialog for opening a chart.
  Finish(any ? 4 : 0);
}
