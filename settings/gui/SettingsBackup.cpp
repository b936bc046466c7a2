#include "settings/gui/SettingsBackup.h"
#include "foundation/gui/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryFile>
#include <QUrl>

#include "foundation/AppSettings.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/PageDialogs.h"
#include "platform/gui/BrowserPage.h"
#include "settings/SettingsRestore.h"

namespace {


QString Slash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// A folder the program may write in, made when missing.
bool WritableFolder(const QString& folder) {
  if (folder.trimmed().isEmpty() || !QDir().mkpath(folder)) return false;
  QTemporaryFile probe(Slash(folder) + QStringLiteral("probe-XXXXXX"));
  return probe.open();
}

}  // namespace

// ---- TSaveParams ----

TSaveParams::TSaveParams(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("SaveParams"));
  setWindowTitle(GetResText(QStringLiteral("prm_caption")));
  resize(520, 320);
  HostRect = owner ? owner->geometry() : geometry();
  ChooseFolder = [this](bool forBackup) {
    QFileDialog::Options options = QFileDialog::ShowDirsOnly;
    if (!forBackup) options |= QFileDialog::ReadOnly;
    const QString chosen = AskExistingDirectory(this, GetResText(QStringLiteral("locrep")), LastFolder, options);
    return chosen;
  };
  EmbeddedWB1 = AddPageBrowser(this, [this](const QUrl& url) { return HandleAddress(url); });
  EmbeddedWB1->Page()->LoadFile(PolicyPageCopy(LangResPath(QStringLiteral("parametres.htm"))));
}

bool TSaveParams::WaitLoaded(int timeoutMs) { return EmbeddedWB1->Page()->WaitLoaded(timeoutMs); }

bool TSaveParams::HandleAddress(const QUrl& url) {
  const QString address = PageCommandAddress(url);
  const QString lower = address.toLower();
  if (lower.contains(QLatin1String("scroll_"))) {
    if (const std::optional<QSize> size = PageSizeReport(address)) {
      resize(size->width() + 18, size->height());
      move(HostRect.left() + (HostRect.width() - width()) / 2, HostRect.top() + (HostRect.height() - height()) / 2);
    }
    return true;
  }
  if (lower.contains(QLatin1String("close"))) {
    reject();
    return true;
  }
  const bool open = lower.contains(QLatin1String("open"));
  const bool save = !open && lower.contains(QLatin1String("save"));
  if (!open && !save) return false;
  const QString folder = ChooseFolder(save);
  if (folder.isEmpty()) return true;
  LastFolder = folder;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QStringList failed = save ? Backup(folder) : Restore(folder);
  QApplication::restoreOverrideCursor();
  if (!failed.isEmpty() && save) {
    ShowErrorBox(FormatResText(QStringLiteral("prm_savefailed"), failed.join(QStringLiteral(", "))));
  } else if (!failed.isEmpty()) {
    // Each file left out on a line of its own, with its reason.
    ShowErrorBox(GetResText(QStringLiteral("prm_openrefused")) + u'\n' + failed.join(u'\n'));
  } else {
    ShowTimedInfoBox(GetResText(save ? QStringLiteral("prm_saved") : QStringLiteral("prm_opened")));
  }
  return true;
}

QStringList TSaveParams::Backup(const QString& folder) { return BackupSettingsTo(folder, ProgramRestoreTargets()); }

QStringList TSaveParams::Restore(const QString& folder) {
  // Staged whole, then swapped as one step: a restore cut short leaves the settings of before
  // or those of the backup (finished at the next start), never a mix of the two.
  const TRestoreOutcome outcome = RestoreSettingsFrom(folder, ProgramRestoreTargets());
  QStringList failed = outcome.Failed;
  QStringList refused;
  for (const TRestoreRefusal& r : outcome.Refused) {
    failed << FormatResText(QStringLiteral("prm_refused"), r.Name, r.Reason);
    refused << r.Name;
  }
  QFile manifest(QDir(folder).filePath(QLatin1String(kBackupManifest)));
  if (manifest.open(QIODevice::ReadOnly))
    for (const QString& name : QString::fromUtf8(manifest.readAll()).split(u'\n', Qt::SkipEmptyParts))
      if (!outcome.Restored.contains(name) && !outcome.Failed.contains(name) && !refused.contains(name))
        failed << FormatResText(QStringLiteral("prm_absent"), name);
  Restored = Restored || !outcome.Restored.isEmpty();
  return failed;
}

// ---- TDlgFolderChoice ----

TDlgFolderChoice::TDlgFolderChoice(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgFolderChoice"));
  setWindowTitle(GetResText(QStringLiteral("hmn3")));
  QString& path = AppSettings().PathDocuments;
  if (path.isEmpty()) path = Slash(GetMyDocumentsFolder()) + GetResTextNum(2561);
  auto* lay = new QGridLayout(this);
  lay->addWidget(new QLabel(GetResText(QStringLiteral("fc_current")), this), 0, 0, 1, 2);
  Edit1 = new QLineEdit(path, this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMinimumWidth(360);
  lay->addWidget(Edit1, 1, 0);
  auto* browse = new QPushButton(GetResText(QStringLiteral("_2899")), this);
  browse->setObjectName(QStringLiteral("ButtonFolder"));
  lay->addWidget(browse, 1, 1);
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton(GetResText(QStringLiteral("_30057")), this);
  ok->setObjectName(QStringLiteral("ButtonOk"));
  auto* cancel = new QPushButton(GetResText(QStringLiteral("_30056")), this);
  cancel->setObjectName(QStringLiteral("ButtonCancel"));
  ok->setDefault(true);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  lay->addLayout(row, 2, 0, 1, 2);
  ChooseFolder = [this](const QString& start) {
    return AskExistingDirectory(this, GetResText(QStringLiteral("hmn3")), start, QFileDialog::ShowDirsOnly);
  };
  connect(browse, &QPushButton::clicked, this, &TDlgFolderChoice::Browse);
  connect(ok, &QPushButton::clicked, this, &TDlgFolderChoice::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgFolderChoice::Browse() {
  const QString chosen = ChooseFolder(Edit1->text());
  if (!chosen.isEmpty()) Edit1->setText(QDir::toNativeSeparators(chosen));
}

void TDlgFolderChoice::Confirm() {
  const QString folder = Edit1->text().trimmed();
  // Charts are saved there: a folder that cannot be written would lose them.
  if (!WritableFolder(folder)) {
    ShowErrorBox(FormatResText(QStringLiteral("fc_notwritable"), folder));
    return;
  }
  AppSettings().PathDocuments = folder;
  accept();
}
