#pragma once
// The program's file dialog, for every file or folder the user chooses: Qt's own widget
// dialog (never the desktop's, whose words and looks the program does not choose), its
// list of files in the edition's words. Qt's words for a folder, a size and a date are
// those of the system's locale ("Folder", "449 bytes", "17 Dec 2026") whatever the
// edition: the list shows the program's own, from its text table ("Dossier",
// "449 octets", "17/12/2026 14:05").
#include <QFileDialog>
#include <QString>
#include <QStringList>

class TFileDialog : public QFileDialog {
  Q_OBJECT
public:
  explicit TFileDialog(QWidget* parent = nullptr, const QString& caption = QString(), const QString& directory = QString(),
                       const QString& filter = QString());
};

// The texts of the file list's columns, in the edition's words (the dialog's list and
// the tests read them).
QString FileSizeText(qint64 bytes);
QString FileKindText(bool folder, const QString& suffix);
QString FileDateText(const QDateTime& when);

// The dialog shown modally, as QFileDialog's functions of the same purpose and
// arguments; an empty result (or list) when the user cancels.
QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& directory = QString(),
                        const QString& filter = QString(), QString* selectedFilter = nullptr,
                        QFileDialog::Options options = {});
QStringList AskOpenFileNames(QWidget* parent, const QString& caption, const QString& directory = QString(),
                             const QString& filter = QString(), QString* selectedFilter = nullptr,
                             QFileDialog::Options options = {});
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& directory = QString(),
                        const QString& filter = QString(), QString* selectedFilter = nullptr,
                        QFileDialog::Options options = {});
QString AskExistingDirectory(QWidget* parent, const QString& caption, const QString& directory = QString(),
                             QFileDialog::Options options = QFileDialog::ShowDirsOnly);
