#pragma once
// What the foundation uses of the data module: the database connection, the
// query over the texts by key (`Ressources`), the current row of the angels
// table, the current interpretation file name and the folding of search texts.
// The atlas's TDataModule2 derives from TDataModuleBase and installs itself at
// start-up; until then the first use opens the database of the data folder.
#include <QHash>
#include <QString>
#include <memory>
#include <utility>

#include "foundation/DatabaseCheck.h"
#include "platform/SqlDatabase.h"

#include <optional>

class TDataModuleBase {
public:
  TDataModuleBase();
  virtual ~TDataModuleBase();
  TDataModuleBase(const TDataModuleBase&) = delete;
  TDataModuleBase& operator=(const TDataModuleBase&) = delete;

  // Opens the database file (DatabasePath() when empty): for writing when the
  // file can be written, else for reading only. The user's own texts are laid over
  // its interpretation texts (foundation/UserTexts.h): from the user's data folder
  // for the program's database, from beside the file for a given one.
  bool OpenDatabase(const QString& path = QString());
  // The user's texts database in use, and the choice of another one (false, said in
  // the connection's last error, when it cannot be attached).
  QString UserTextsPath() const { return userTextsPath_; }
  // A file there that is not the user's texts database as the program writes it (damaged,
  // empty, of another shape, another program's) is neither laid over the texts nor written:
  // it is kept as it is, and said once (OfferFreshUserTexts).
  bool UseUserTexts(const QString& path);
  // The user's texts database found unusable when it was to be used, with why.
  struct TUserTextsProblem {
    QString Path;
    TDatabaseCheck Check;
  };
  const std::optional<TUserTextsProblem>& UserTextsProblem() const { return userTextsProblem_; }
  void ForgetUserTextsProblem() { userTextsProblem_.reset(); }
  // Puts the unusable file at `unusablePath` aside (renamed beside itself, its bytes untouched; its new path
  // in `asidePath`) and lays a fresh texts database over the texts. False, said in the
  // connection's last error, when it cannot be moved or the fresh one made.
  bool StartFreshUserTexts(const QString& unusablePath, QString* asidePath = nullptr);
  SqlDatabase& Connection() { return connection_; }
  SqlQuery& Ressources() { return ressources_; }
  // The texts read so far by key, French and English (a key the table lacks as two
  // empty texts): the states of every computed chart name themselves, and the table is
  // never written while the program runs. Emptied when another database or user texts
  // file is opened; the caller of GetResText guards it.
  QHash<QString, std::pair<QString, QString>>& ResTextCache() { return resTextCache_; }
  SqlQuery& TableAngels() { return angels_; }
  // The query over the interpretation texts; every look-up prepares it anew
  // with its values bound.
  SqlQuery& TableInterpretations() { return interpretations_; }
  // The column of an interpretation text in the interface language: variant 0 the
  // feminine text, 1 the masculine ("TextF", "TextM"; "TextFE", "TextME" in English).
  static QString InterpretationTextField(int variant);

  // The source of interpretation texts read when a look-up names none.
  QString InterpFileName;

private:
  SqlDatabase connection_;
  QString userTextsPath_;
  std::optional<TUserTextsProblem> userTextsProblem_;
  SqlQuery ressources_;
  QHash<QString, std::pair<QString, QString>> resTextCache_;
  SqlQuery angels_;
  SqlQuery interpretations_;
};

// The program's data module; the first call creates and opens the default one.
TDataModuleBase& DataModule();
// The installed data module, or nullptr when none was made yet (creates nothing).
TDataModuleBase* InstalledDataModule();
// Makes `module` the program's data module (the previous one is freed).
void InstallDataModule(std::unique_ptr<TDataModuleBase> module);

// When the user's texts database was found unusable: says so once (which file, why, that
// the user's texts are not shown) and asks whether to put it aside and start a fresh one;
// does that on yes. Nothing when there was no problem. True when a question was asked.
bool OfferFreshUserTexts();

// Whether a page command opens a window of the main window: it holds one of
// "openfname:", "openaspectarian:", "openaspects:", "openbookephem:",
// "opentrutine:", "openeclipses:", "openphaselunaison:", "opendocument:".
bool IsOpenWindowCommand(const QString& text);

// The upper-case search form of a text: ligatures and ß spelled out, every
// letter with a diacritic (or look-alike of another script) to its plain capital.
QString FoldCityName(const QString& text);
