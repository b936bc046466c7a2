#include "calculators/gui/ChooseCalc.h"

#include "analysis/OrbListKinds.h"
#include "foundation/Folders.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/PageDialogs.h"
#include "platform/gui/BrowserPage.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QUrl>

TChooseCalc::TChooseCalc(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ChooseCalc"));
  setWindowTitle(GetResText(QStringLiteral("chcalc_title")));
  resize(418, 460);
  HostRect = owner ? owner->geometry() : geometry();
  EmbeddedWB1 = AddPageBrowser(this, [this](const QUrl& url) { return HandleAddress(url); });
  // The keys act wherever the focus is, in the page too.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_Pause),
                                  QKeySequence(Qt::CTRL | Qt::Key_Cancel), QKeySequence(Qt::Key_Return),
                                  QKeySequence(Qt::Key_Enter)})
    connect(new QShortcut(key, this), &QShortcut::activated, this,
            [this, key] { HandleKey(key[0].key(), key[0].keyboardModifiers()); });
  EmbeddedWB1->Page()->LoadFile(PolicyPageCopy(LangResPath(QStringLiteral("dlgchoosechart.html"))));
}

bool TChooseCalc::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  if (key == Qt::Key_Escape || (ctrl && (key == Qt::Key_Pause || key == Qt::Key_Cancel))) {
    reject();
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // The page sends the calculation it has selected, as a click on it would.
    RunPageScript(QStringLiteral("send()"));
    return true;
  }
  return false;
}

void TChooseCalc::keyPressEvent(QKeyEvent* event) {
  if (HandleKey(event->key(), event->modifiers()))
    event->accept();
  else
    QDialog::keyPressEvent(event);
}

bool TChooseCalc::WaitLoaded(int timeoutMs) { return EmbeddedWB1->Page()->WaitLoaded(timeoutMs); }

void TChooseCalc::RunPageScript(const QString& script) { EmbeddedWB1->Page()->RunScript(script); }

void TChooseCalc::FitToPage(int pageHeight, int pageWidth) {
  if (pageHeight <= 0 || pageWidth <= 0) return;
  resize(pageWidth + 18, pageHeight + 18);
  move(HostRect.left() + (HostRect.width() - width()) / 2, HostRect.top() + (HostRect.height() - height()) / 2);
}

bool TChooseCalc::HandleAddress(const QUrl& url) {
  const QString address = PageCommandAddress(url);
  const QString lower = address.toLower();
  bool command = false;
  if (const qsizetype at = lower.indexOf(QLatin1String("selectcalc=")); at >= 0) {
    command = true;
    // Ten characters follow: a mark, then the list line in five digits.
    const QString value = address.mid(at + 11, 10);
    bool ok = false;
    const int line = value.mid(1, 5).trimmed().toInt(&ok);
    const int kind = ok ? OrbListIndexToKind(line) : 255;
    // A line that names no chart kind chooses nothing: the list stays offered.
    if (kind != 255) {
      SelectedKind = kind;
      accept();
    }
  } else if (lower.contains(QLatin1String("close"))) {
    command = true;
    reject();
  }
  if (lower.contains(QLatin1String("scroll_"))) {
    command = true;
    if (const std::optional<QSize> size = PageSizeReport(address)) FitToPage(size->height(), size->width());
  }
  return command;
}

std::optional<int> AskChartCalculation(QWidget* host) {
  QPointer<TChooseCalc> dialog = new TChooseCalc(host);
  const bool chosen = dialog->exec() == QDialog::Accepted;
  std::optional<int> kind;
  if (dialog && chosen) kind = dialog->SelectedKind;
  delete dialog;
  return kind;
}
