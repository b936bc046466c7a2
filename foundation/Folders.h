#pragma once
// The folders of the program, fixed once at start-up, and the paths of files in
// the language folder, the temporary pages and the file URLs the browser uses.
//
// The base folder (the installation) is found from the environment variable
// MYREL_BASE_DIR, then the setting "paths/BaseFolder" of the user's settings
// (~/.config/myrel/myrel2.conf), then beside the executable ("myrel2-e" for the
// English edition, else "myrel2"), then in <prefix>/share of an installed
// program. When the base folder cannot be written (an installed program), the
// files the program writes (app.ini, temporary pages, the user's own files) go to
// the user's data folder ($XDG_DATA_HOME/myrel2 or myrel2-e), and a file of the
// language folder is looked up there first, then in the installed folder.
// Folder texts end with "/".

#include <QString>
#include <QStringList>

struct TDataPaths {
  QString BaseFolder;           // the installation: database, read-only resources
  QString UserBaseFolder;       // where the program writes: BaseFolder when it is writable
  QString ResourcesFolder;      // UserBaseFolder + "Ressources/"
  QString InstalledResourcesFolder;  // BaseFolder + "Ressources/"
  QString AppIniPath;           // ResourcesFolder + "app.ini"
  QString AppName;              // section "paths", key "AppName" of app.ini
  QString ExeFolder;
  QString LanguageFolderUrl;    // set by the main window
  QString ImagesPrefix;         // set by the main window
};

// The message of a missing installation, in both languages as the program cannot know more yet.
inline constexpr const char* kBadInstallationMessage = "Bad installation. - Mauvaise installation.";
// The database file in the data folder.
inline constexpr const char* kDatabaseFileName = "myrel.db";
// The application title when app.ini gives none: the program's own name.
inline constexpr const char* kDefaultAppName = "Myrel Astro";

// Fills the paths. When no installation is found, shows the error box
// "Bad installation. - Mauvaise installation." and returns false.
bool InitDataPaths();
// The same for a given executable path (its name chooses the edition folder).
bool InitDataPathsFor(const QString& executablePath);
// As InitDataPaths, but stops the program at once (exit code 1) on a missing installation.
void InitDataPathsOrExit();
bool DataPathsReady();
// The paths; InitDataPaths runs first when it has not run yet.
const TDataPaths& DataPaths();
// Forgets the paths, so that the next use looks again (tests that change the environment).
void ResetDataPaths();

QString BaseFolder();
QString ResourcesFolder();
QString AppIniPath();
QString AppName();
QString ExeFolder();
// The data folder of the installation (BaseFolder + "astro_datas/").
QString DataFolder();
// The data folder of the user (UserBaseFolder + "astro_datas/"), created when missing.
QString UserDataFolder();
// The database file: the user's copy when there is one, else the installation's.
QString DatabasePath();
// "FR" or "EN" by the edition's language.
QString LanguageFolderName();
// The language folder where the program writes (ResourcesFolder + "FR/" or "EN/").
QString LanguageFolder();

// The folders whose pages are the program's own (they may command it): the
// language folders of both editions, installed and written; the temporary pages
// are written in the edition's one. Each ends with "/".
QStringList ProgramPageFolders();

QString LanguageFolderUrl();
void SetLanguageFolderUrl(const QString& url);
QString ImagesPrefix();
void SetImagesPrefix(const QString& prefix);
void SetAppName(const QString& name);

// The path of a file in the language folder (see the header comment for the
// installed folder). A path that already lies in a resources folder (any case)
// is first reduced to its file name; subfolders of a relative name stay.
QString LangResPath(const QString& name);
QString LangResPath2(const QString& name);
QString LangResPath3(const QString& name);
QString LangResPath4(const QString& name);
QString LangResPath5(const QString& name);
// The part of a path below a language folder of either resources folder (any
// case): "images/fond.jpg" of ".../Ressources/FR/images/fond.jpg"; empty for a
// path outside them.
QString LanguageFolderRelativePath(const QString& path);

// The prefix of the temporary pages: "html_" + the folded application title + "_".
QString TempHtmlPrefix();
// A free temporary page path in the language folder: the prefix, an eight-digit
// counter and the suffix (".htm", ".zip" …).
QString NewTempHtmlName(const QString& suffix);
// Deletes the temporary pages (named by NewTempHtmlName) older than 20 minutes.
// Returns the number of files deleted.
int DeleteOldTempHtml();
// Whether a file name is one NewTempHtmlName gives with the current title.
bool IsTempHtmlName(const QString& fileName);

// "file://" URL of a path (percent-encoded); a text that already is a file URL stays.
QString PathToFileUrl(const QString& path);
// The local path of a file URL ("file:///", "file://", "file|///" in any case).
QString FileUrlToPath(const QString& url);
// Rewrites the relative references of a page to the language folder's URL or the images prefix.
void AbsolutizeHtmlRefs(QString& page);

// Copies a file over another atomically: the target is the old file or the new
// one at every moment, never missing or cut.
bool CopyFileOverwrite(const QString& source, const QString& target);
// The lines of a text file, each followed by CR LF; the empty text when it cannot be read.
QString LoadTextFile(const QString& path);
// Whether the system has a network route to the outside.
bool IsOnline();
// The path of a special folder by its Windows folder number (5 documents,
// 35 common application data, 26 user application data …); empty when unknown.
QString GetSpecialFolder(int folderNumber);
