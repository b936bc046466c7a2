#pragma once
// The temporary pages and pictures the main window and its windows write into the
// language folders, and their sweeps at start and exit. A sweep only ever touches
// files the program made there: a user's file of the same pattern in a chart
// folder, the data folder or anywhere else stays.
#include <QString>
#include <QStringList>

// Whether a path names a temporary file of the program: it lies in one of the two
// language folders and its name is one the program gives to its temporary pages
// and pictures ("__tempfile__…", "__tempfile_base_transits_…", the numbered
// "html_…" pages, "…filetosend…", "…charttosend…", "_chartWin_…").
bool IsProgramTemporaryFile(const QString& path);

// The long sweep: in both language folders, old temporary pages (older than 64
// days, aspect tables always), the information and export leftovers, the pages of
// the interpretation and ephemeris documents. Returns the files deleted.
QStringList DeleteTemporaryFiles();
// At exit: every "*_tempfile_*" file and the hot-spot maps of the language folder.
QStringList SweepTempFiles();
// The title pages of an earlier run: "html_" + the application title, "_chartWin_".
QStringList DeleteTitleTempPages();
// The pages of the transit windows: "__TempFile__Transits*", "__TempFile_base_Transits*".
QStringList DeleteTransitTempPages();

// The files of `folder` whose names match the wildcard pattern (any case).
QStringList MatchingFiles(const QString& folder, const QString& pattern);
