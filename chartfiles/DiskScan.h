#pragma once
// Finding every chart file of an extension on the computer or below a folder. Both scans
// name each folder they enter on the scan splash (a window of the graphical program that
// takes WM_SCANFOLDERNAME) and end with a flat list of full paths: the files of each folder
// in the order the folders were listed, a folder after its own sub-folders. Links to
// folders are never followed, so a link loop ends.
#include "platform/MessageQueue.h"

#include <QString>
#include <QStringList>
#include <functional>

// The splash of a scan while it runs: the window that takes WM_SCANFOLDERNAME; its owner
// destroys it when the object goes. The computing side shows none.
class TScanSplash {
public:
  virtual ~TScanSplash() = default;
  virtual TWindowId Window() const = 0;
  virtual void Hide() = 0;
};
using TScanSplashFactory = std::function<std::unique_ptr<TScanSplash>()>;
void InstallScanSplashFactory(TScanSplashFactory factory);

// Every normal file "*.<extension>" on the mounted local file systems, or below `folder`
// when one is given. Folders whose lower-case name is "recycled", "windows", "program
// files", "temporary internet files", "windows.old", "menu démarrer" or "windows live
// mail", folders whose name holds "{", folders beginning with "." and, on a whole-disk
// scan, the system's own folders (/proc, /sys, /usr …) are not entered. The extension may
// be given with or without its dot. Paths are appended to `out`, which is not cleared.
void ScanDrivesForFiles(QStringList& out, const QString& extension, const QString& folder);

// Every normal file "*.<extension>" below `folder`, the folder included; no folder name is
// skipped. A path already in `out` is not added again.
void ScanFolderForFiles(QStringList& out, const QString& folder, const QString& extension);
