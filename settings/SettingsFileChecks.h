#pragma once
// What a settings restore takes from a backup folder: each file read by the reader the
// program reads it with, each database checked whole and of the schema the program gives
// it. A file that fails is refused with its reason, in the edition's language.
#include "platform/SaveFile.h"
#include "platform/SqlSnapshot.h"

#include <QString>
#include <optional>

// A refusal is its reason; no refusal, the file is taken. (The reason's text is never what
// decides: a file is not taken because a text is missing.)
using TRefusal = std::optional<QString>;

// No settings file of any version comes near this size: the largest the program writes, an
// orb set, holds 236,192 bytes. A larger file is refused before a byte of it is read.
inline constexpr qint64 kMaxSettingsFileBytes = qint64(1) << 20;  // 1 MiB
// Nor any database: the largest, the atlas, holds about 30 MB.
inline constexpr qint64 kMaxDatabaseFileBytes = qint64(128) << 20;  // 128 MiB

// The reason a file from outside that is not a plain file of at most `maxBytes` is refused.
QString PlainFileRefusal(TPlainFileRead read, qint64 maxBytes);

// The reason a settings file of the language folder (a configuration, an orb set, a transit
// selection …) cannot be used; none when its reader takes it and it holds what every file
// of its kind holds.
TRefusal SettingsFileRefusal(const QString& path, const QString& name);

// The schema the program gives the user's own database `name` (the user's texts, the
// user's places); nullptr for any other name.
const TDatabaseShape* DeclaredDatabaseShape(const QString& name);

// The reason a database cannot replace the user's database `name`; none when it can. The
// user's own databases must have the schema the program gives them, nothing more; any
// other must be the program's own copy in `installedDataFolder`, the same schema and the
// same data (it carries the program's texts and places, never another's). A database the
// program has no copy of is refused.
TRefusal DatabaseRefusal(const QString& path, const QString& name, const QString& installedDataFolder);
