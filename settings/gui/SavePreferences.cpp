#include "settings/gui/SavePreferences.h"

#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/gui/FormTranslation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

TDlgSavePreferences::TDlgSavePreferences(QWidget* owner) : TDlgSavePreferencesListTransits(owner) {
  setObjectName(QStringLiteral("DlgSavePreferences"));
}

TDlgFiles::TDlgFiles(QWidget* owner, const QString& folder, const QString& current, const QString& extension)
    : QDialog(owner), Folder(folder) {
  setObjectName(QStringLiteral("DlgFiles"));
  setWindowTitle(Language() == 1 ? QStringLiteral("File selection") : QStringLiteral("Sélection de fichier"));
  Extension = extension.toLower();
  if (!Extension.startsWith(u'.')) Extension.prepend(u'.');
  IconKind = Extension.contains(QLatin1String("cfo")) ? 0 : Extension.contains(QLatin1String("cop")) ? 1 : 2;
  auto* image = new QLabel(this);
  image->setScaledContents(true);
  LoadFormBackground(image);
  Edit1 = new QLineEdit(QFileInfo(current).completeBaseName().toLower(), this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  const QIcon icon = style()->standardIcon(IconKind == 2 ? QStyle::SP_FileIcon : QStyle::SP_FileDialogDetailedView);
  const QString dir = Folder.isEmpty() ? LanguageFolder() : Folder;
  QStringList names;
  for (const QFileInfo& fi : QDir(dir).entryInfoList({QStringLiteral("*") + Extension}, QDir::Files, QDir::Name))
    names << fi.completeBaseName().toLower();
  names.sort();
  for (const QString& n : names) {
    auto* item = new QListWidgetItem(icon, n, ListBox1);
    if (n == Edit1->text()) ListBox1->setCurrentItem(item);
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(Language() == 1 ? QStringLiteral("Cancel") : QStringLiteral("Annuler"), this);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(Edit1, 0, 0, 1, 2);
  grid->addWidget(ListBox1, 1, 0, 1, 2);
  grid->addWidget(ok, 2, 0);
  grid->addWidget(cancel, 2, 1);
  image->lower();
  connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Edit1->setText(item->text()); });
  connect(ok, &QPushButton::clicked, this, &TDlgFiles::OkClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgFiles::OkClick() {
  const QString name = Edit1->text().trimmed();
  if (name.isEmpty()) {
    ShowErrorBox(Language() == 1 ? QStringLiteral("You have not given a file name.")
                                 : QStringLiteral("Vous n'avez pas mentionné de nom de fichier."));
    return;
  }
  // The name stays a file of the folder.
  QString safe = name;
  safe.replace(u'/', u'_').replace(u'\\', u'_');
  const QString file = safe.endsWith(Extension, Qt::CaseInsensitive) ? safe : safe + Extension;
  ChosenPath = Folder.isEmpty() ? LanguageFolder() + file : QDir(Folder).filePath(file);
  accept();
}
