#pragma once
// The program in the desktop's menus: desktop entries after the freedesktop.org
// specifications (Desktop Entry 1.4, the XDG base directories), filled from the template
// the program ships, and the user's own menu entry written once where none is installed.
#include <QString>
#include <QStringList>

// A path as one argument of an entry's Exec key: quoted when it holds a blank or a
// character the key reserves, with the escapes that quoting and the key's own string
// escapes ask for.
QString DesktopExecArgument(const QString& path);

// The template's "@EXEC@" replaced by the quoted program path and "@ICON@" by `icon` (an
// icon name of the theme, or a file path). A program that runs on a base folder named by
// MYREL_BASE_DIR (one run from its build tree) finds it only so: given `baseFolder`, the
// entry starts it through env(1) with that variable set.
QString FillDesktopEntry(const QString& templateText, const QString& program, const QString& icon,
                         const QString& baseFolder = {});

// The folders whose "applications" entries the menus show, the user's first
// ($XDG_DATA_HOME, then $XDG_DATA_DIRS), then `extraDataFolders` (an installed program's
// own "share" folder, which the system's list may not name).
QStringList DesktopApplicationFolders(const QStringList& extraDataFolders = {});

enum class TMenuEntryResult { Written, AlreadyThere, Failed };
// Writes `text` as "$XDG_DATA_HOME/applications/`fileName`" unless an entry of that name is
// already in one of `folders` (installed, or the user's own): the menu never shows the
// program twice. The file is replaced atomically.
TMenuEntryResult WriteUserMenuEntry(const QString& fileName, const QString& text, const QStringList& folders);
