// mainshot: starts the main window offscreen, as the program does, on a private copy
// of the build's base folder, waits until the chart of the moment is shown with its
// wheel, and writes a picture of the whole window (built with the tests, not installed).
//
//   mainshot [--english] [--out FILE] [--width W] [--height H] [--natal] [--action NAME]
//            [--list] [--infokind K]
// --list prints the menu commands (object name, caption, enabled) and writes no picture.
// --natal reads the chart of the moment as a birth chart; --action triggers the menu
// command of that object name once the wheel is drawn, and the picture shows its tab, or
// the dialog it opens (the dialog is then closed as by Escape);
// --infokind shows the information panel beside the wheel with the page of kind K.
// --menus prints the menu tree instead (object name, caption, enabled, checked), each
// submenu as the user opens it, for reading what the window offers.
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/Variables.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"
#include "private_base.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <memory>

namespace {

void PrintMenu(QMenu* menu, int depth) {
  // The menu's own opening rules run as when the user opens it.
  emit menu->aboutToShow();
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
    std::printf("%*s%s\t%s\t%s%s%s\n", depth * 2, "", qPrintable(name), qPrintable(a->text()),
                a->isEnabled() ? "on" : "off", a->isVisible() ? "" : " hidden", a->isChecked() ? " checked" : "");
    if (a->menu()) PrintMenu(a->menu(), depth + 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  PrepareBrowserEngine();
  QApplication app(argc, argv);
  bool english = false;
  QString out = QStringLiteral("mainwindow.png");
  int width = 1400, height = 860;
  bool natal = false, menus = false;
  QString actionName;
  bool list = false;
  int infoKind = -1;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--english")) english = true;
    else if (args[i] == QLatin1String("--out") && i + 1 < args.size()) out = args[++i];
    else if (args[i] == QLatin1String("--width") && i + 1 < args.size()) width = args[++i].toInt();
    else if (args[i] == QLatin1String("--height") && i + 1 < args.size()) height = args[++i].toInt();
    else if (args[i] == QLatin1String("--natal")) natal = true;
    else if (args[i] == QLatin1String("--menus")) menus = true;
    else if (args[i] == QLatin1String("--action") && i + 1 < args.size()) actionName = args[++i];
    else if (args[i] == QLatin1String("--list")) list = true;
    else if (args[i] == QLatin1String("--infokind") && i + 1 < args.size()) infoKind = args[++i].toInt();
  }
  PrivateBase base;
  if (!InitDataPaths() || !StartProgram(english, false)) {
    std::fprintf(stderr, "mainshot: the base folder cannot be opened\n");
    return 1;
  }
  if (infoKind >= 0) {
    Vars.ShowPanelInfos = true;
    Vars.Infos_En_Cours = infoKind;
  }
  auto window = std::make_unique<TMyrel_Astro_2>(QStringList{});
  InstallMainWindowServices(*window);
  QSignalSpy started(window.get(), &TMyrel_Astro_2::startupFinished);
  if (!started.wait(60000)) {
    std::fprintf(stderr, "mainshot: the main window did not start\n");
    return 1;
  }
  window->setWindowState(Qt::WindowNoState);
  window->resize(width, height);
  TBrowserPage* page = window->CurrentBrowser()->Page();
  const bool drawn = QTest::qWaitFor(
      [&] {
        const auto v = page->RunScriptAndWait(
            QStringLiteral("(function(){var i=document.getElementById('imgChart0');"
                           "return !!i && i.complete && i.naturalWidth > 0;})()"),
            2000);
        return v && v->toBool();
      },
      60000);
  if (!drawn) std::fprintf(stderr, "mainshot: the wheel did not load\n");
  if (natal) window->Windows().GetChartEvent(0)->SetChartKind(107);
  if (menus) {
    for (QAction* top : window->menuBar()->actions())
      if (top->menu()) {
        std::printf("%s\t%s\t%s\n", qPrintable(top->menu()->objectName()), qPrintable(top->text()),
                    top->isVisible() ? "shown" : "hidden");
        PrintMenu(top->menu(), 1);
      }
    // Commands the window holds outside its menu bar (reached by pages, keys or pop-ups).
    for (QAction* a : window->findChildren<QAction*>())
      if (!a->objectName().isEmpty() && a->associatedObjects().size() <= 1 && !a->menu())
        std::printf("(outside)\t%s\t%s\n", qPrintable(a->objectName()), qPrintable(a->text()));
    RemoveMainWindowServices();
    window.reset();
    return 0;
  }
  if (list) {
    for (QAction* a : window->findChildren<QAction*>())
      if (!a->objectName().isEmpty() && !a->menu())
        std::printf("%s\t%s\t%d\n", qPrintable(a->objectName()), qPrintable(a->text()), int(a->isEnabled()));
    RemoveMainWindowServices();
    window.reset();
    return 0;
  }
  if (infoKind >= 0) window->ShowInfoPanel(infoKind);
  if (!actionName.isEmpty()) {
    QAction* action = window->findChild<QAction*>(actionName);
    if (!action) {
      std::fprintf(stderr, "mainshot: no menu command %s\n", qPrintable(actionName));
      return 1;
    }
    // A modal dialog holds the trigger until it closes: its picture is taken once it is
    // painted, and it is closed.
    bool dialogShown = false;
    QTimer watch;
    watch.setInterval(200);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || dialogShown) return;
      dialogShown = true;
      QTest::qWait(1500);
      const QImage picture = modal->grab().toImage();
      picture.save(out);
      std::printf("%s dialog %s %dx%d\n", qPrintable(out), modal->metaObject()->className(), picture.width(),
                  picture.height());
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      else modal->close();
    });
    watch.start();
    action->trigger();
    watch.stop();
    // A dialog shown without holding the program is pictured alone too.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(w);
      if (dialogShown || !dialog || !dialog->isVisible()) continue;
      dialogShown = true;
      QTest::qWait(1500);
      const QImage picture = dialog->grab().toImage();
      picture.save(out);
      std::printf("%s dialog %s %dx%d\n", qPrintable(out), dialog->metaObject()->className(), picture.width(),
                  picture.height());
      dialog->reject();
    }
    if (dialogShown) {
      RemoveMainWindowServices();
      window.reset();
      return drawn ? 0 : 1;
    }
    TBrowserPage* shown = window->CurrentBrowser()->Page();
    const bool loaded = QTest::qWaitFor(
        [&] {
          const auto v = shown->RunScriptAndWait(QStringLiteral("document.readyState === 'complete'"), 2000);
          return v && v->toBool();
        },
        60000);
    if (!loaded) std::fprintf(stderr, "mainshot: the page of %s did not finish loading\n", qPrintable(actionName));
  }
  // The page lays itself out again at the new size and the compositor paints it.
  QTest::qWait(1500);
  const QImage picture = window->grab().toImage();
  const bool saved = picture.save(out);
  std::printf("%s %dx%d\n", qPrintable(out), picture.width(), picture.height());
  RemoveMainWindowServices();
  window.reset();
  return saved && drawn ? 0 : 1;
}
