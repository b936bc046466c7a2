#pragma once
// The interpretation texts the user rewrote. They are kept in a database of the user's own
// ("userinterps.db" in the user's data folder), attached to the texts database and laid over
// table `Interpretations` by a view of the same name, so that every reader takes the user's
// wording and a rebuilt or updated program database loses none of it. A user row holds only
// the columns that differ from the shipped text (the others stay NULL); removing the row
// gives the original text back.
#include "foundation/DatabaseCheck.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class SqlDatabase;

// The columns of a text that the user may rewrite.
const QStringList& UserTextColumns();
// "userinterps.db".
QString UserTextsFileName();
// The statement that makes the user's texts database: its one table, as the program declares it.
const QString& UserTextsSchemaScript();
// The schema that statement makes: the only one a user's texts database may have.
const TDatabaseShape& UserTextsShape();
// Whether the user's texts database at `path` can be laid over the shipped texts: whole,
// of its own shape, and nothing else in it (see foundation/DatabaseCheck.h). A missing file
// says Missing (a fresh one is then made).
TDatabaseCheck CheckUserTextsDatabase(const QString& path);

// Creates the user's database at `path` when missing, attaches it to `db` and lays it over
// table `Interpretations` (a temporary view of that name; the shipped table is then written
// as "main.Interpretations"). `check` is CheckUserTextsDatabase's answer for the file, asked
// once by the caller: a file it does not find sound (missing aside) is neither attached nor
// written into. False, with `error`, when the file is refused or cannot be made or attached.
bool AttachUserTexts(SqlDatabase& db, const QString& path, const TDatabaseCheck& check, QString* error = nullptr);
// Takes the view and the user's database away again (nothing when none is attached).
void DetachUserTexts(SqlDatabase& db);

// The text (filename, compteur) as shipped: the value of each rewritable column.
QVariantMap ShippedText(SqlDatabase& db, const QString& filename, int compteur);
// Writes the user's wording of a text: each given column that differs from the shipped
// text is kept, one equal to it is dropped, the row goes when none is left. False, with
// `error`, when the text does not exist or the write fails (nothing is then changed).
bool WriteUserText(SqlDatabase& db, const QString& filename, int compteur, const QVariantMap& values,
                   QString* error = nullptr);
// Gives the shipped text back: removes the user's row. False, with `error`, on a failure.
bool RestoreShippedText(SqlDatabase& db, const QString& filename, int compteur, QString* error = nullptr);
// Whether the user rewrote any column of the text.
bool HasUserText(SqlDatabase& db, const QString& filename, int compteur);

// Passes every text of the user's texts database at `path` through the markup filter
// (foundation/UserMarkup.h), in place: a database of texts from elsewhere (a restored
// backup) then carries only the markup a text may. False, with `error`, on a failure
// (nothing is then changed).
bool FilterUserTextsFile(const QString& path, QString* error = nullptr);
