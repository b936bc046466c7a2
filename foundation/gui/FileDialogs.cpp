#include "foundation/gui/FileDialogs.h"

#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

enum TColumn { ColName, ColSize, ColKind, ColDate };

// The dialog's file list as Qt's model holds it, with the size, kind and date columns
// and the column names in the edition's words.
class TFileListWords : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || index.column() == ColName) return QIdentityProxyModel::data(index, role);
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!files) return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QFileInfo info = files->fileInfo(source);
    const bool folder = files->isDir(source);
    switch (index.column()) {
      case ColSize: return folder ? QString() : FileSizeText(info.size());
      case ColKind: return FileKindText(folder, info.suffix());
      case ColDate: return FileDateText(info.lastModified());
      default: return QIdentityProxyModel::data(index, role);
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
      return QIdentityProxyModel::headerData(section, orientation, role);
    static const char* const keys[] = {"fdlgname", "fdlgsize", "fdlgkind", "fdlgdate"};
    if (section < 0 || section > ColDate) return QIdentityProxyModel::headerData(section, orientation, role);
    return GetResText(QLatin1String(keys[section]));
  }
};

}  // namespace

QString FileSizeText(qint64 bytes) {
  if (bytes < 1024) return FormatResText(QLatin1String(bytes == 1 ? "fdlgbyte" : "fdlgbytes"), QString::number(bytes));
  static const char* const units[] = {"fdlgkb", "fdlgmb", "fdlggb", "fdlgtb"};
  double value = double(bytes) / 1024.0;
  int unit = 0;
  while (value >= 1024.0 && unit < 3) {
    value /= 1024.0;
    ++unit;
  }
  // One decimal below ten units, none above, with the edition's decimal mark.
  const QString number = QLocale().toString(value, 'f', value < 10.0 ? 1 : 0);
  return FormatResText(QLatin1String(units[unit]), number);
}

QString FileKindText(bool folder, const QString& suffix) {
  if (folder) return GetResText(QStringLiteral("fdlgfolder"));
  if (suffix.isEmpty()) return GetResText(QStringLiteral("fdlgfile"));
  return FormatResText(QStringLiteral("fdlgfileof"), suffix.toUpper());
}

QString FileDateText(const QDateTime& when) {
  if (!when.isValid()) return QString();
  // The order of day and month the user chose for every date of the program.
  return when.toString(Vars.FormatCalendar == 1 ? QStringLiteral("MM/dd/yyyy HH:mm") : QStringLiteral("dd/MM/yyyy HH:mm"));
}

TFileDialog::TFileDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
    : QFileDialog(parent, caption, directory, filter) {
  setOption(QFileDialog::DontUseNativeDialog, true);
  setProxyModel(new TFileListWords(this));
}

namespace {

// One modal showing: the filter asked for chosen first, the one the user took given back.
QStringList Ask(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                QString* selectedFilter, QFileDialog::Options options, QFileDialog::FileMode mode,
                QFileDialog::AcceptMode accept) {
  TFileDialog dialog(parent, caption, directory, filter);
  dialog.setOptions(options | QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(mode);
  dialog.setAcceptMode(accept);
  if (selectedFilter && !selectedFilter->isEmpty()) dialog.selectNameFilter(*selectedFilter);
  if (dialog.exec() != QDialog::Accepted) return {};
  if (selectedFilter) *selectedFilter = dialog.selectedNameFilter();
  return dialog.selectedFiles();
}

}  // namespace

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                        QString* selectedFilter, QFileDialog::Options options) {
  return Ask(parent, caption, directory, filter, selectedFilter, options, QFileDialog::ExistingFile,
             QFileDialog::AcceptOpen)
      .value(0);
}

QStringList AskOpenFileNames(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                             QString* selectedFilter, QFileDialog::Options options) {
  return Ask(parent, caption, directory, filter, selectedFilter, options, QFileDialog::ExistingFiles,
             QFileDialog::AcceptOpen);
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                        QString* selectedFilter, QFileDialog::Options options) {
  return Ask(parent, caption, directory, filter, selectedFilter, options, QFileDialog::AnyFile, QFileDialog::AcceptSave)
      .value(0);
}

QString AskExistingDirectory(QWidget* parent, const QString& caption, const QString& directory,
                             QFileDialog::Options options) {
  return Ask(parent, caption, directory, QString(), nullptr, options, QFileDialog::Directory, QFileDialog::AcceptOpen)
      .value(0);
}
