#pragma once
// What a settings restore takes from a backup folder: each file read by the reader the
// program reads it with, each database checked whole and of the kind of the file it
// replaces. A file that fails is refused with its reason, in the edition's language.
#include <QString>

// The reason a settings file of the language folder (a configuration, an orb set, a transit
// selection …) cannot be used; empty when its reader takes it.
QString SettingsFileRefusal(const QString& path, const QString& name);

// The reason a database cannot replace the user's database `name` of `dataFolder`; empty
// when it can. Its shape must be that of the file it replaces, or (that one missing or
// broken) of the program's own copy in `installedDataFolder`; the user's texts must be of
// their own shape. A database the program has no copy of is refused.
QString DatabaseRefusal(const QString& path, const QString& name, const QString& dataFolder,
                        const QString& installedDataFolder);
