// The main window as the subsystems' windows see it (foundation/gui/WindowService.h).
#include "mainwindow/WindowServiceHost.h"

#include "chart/AstroEvent.h"
#include "ephemerides/DocumentWindow.h"
#include "foundation/WindowObject.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/TechniqueWindowHost.h"
#include "mainwindow/ThemesList.h"

#include <QPointer>

namespace {

class TMainWindowService : public TWindowService {
public:
  explicit TMainWindowService(TMyrel_Astro_2& window) : m_window(&window) {}

  QWidget* DialogParent() override { return m_window; }

  TAstroEvent* CurrentChart() override { return m_window ? m_window->Windows().GetChartEvent(-1) : nullptr; }
  bool CurrentIsChartTab() override { return m_window && m_window->Windows().IsFormChart(-1); }
  bool IsNatalChartWindow() override { return m_window && m_window->IsNatalChartWindow(); }
  bool CheckDocumentOpening(bool needsChartMenus, bool needsTwoCharts) override {
    return m_window && m_window->CheckDocumentOpening(needsChartMenus, needsTwoCharts);
  }
  TBrowserView* CurrentBrowser() override { return m_window ? m_window->CurrentBrowser() : nullptr; }
  void ShowInfoPanel(int kind, const QString& page) override {
    if (m_window) m_window->ShowInfoPanel(kind, page);
  }
  bool ChooseTwoCharts(TEphem& first, TEphem& second) override {
    return m_window && m_window->ChooseTwoCharts(first, second);
  }

  std::vector<TOpenWindow> OpenWindows() override {
    std::vector<TOpenWindow> windows;
    if (!m_window) return windows;
    const TThemesList& list = m_window->Windows();
    for (int i = 0; i < list.Count(); ++i) {
      const TRecTheme& rec = list.Record(i);
      windows.push_back({rec.Id, rec.KindName, rec.Title, rec.Description, rec.Object, i == list.GetCurrentIndex()});
    }
    return windows;
  }
  TWindowId CurrentWindowId() override {
    if (!m_window) return 0;
    const TThemesList& list = m_window->Windows();
    return list.IsValidIndex(list.GetCurrentIndex()) ? list.Record(list.GetCurrentIndex()).Id : 0;
  }
  bool BringForward(const QString& kindName, const QString& title) override {
    return m_window && m_window->ReuseChartWindow(kindName, title);
  }
  TWindowId OpenTechniqueTab(std::unique_ptr<TWindowObject> object, const TNewTab& tab) override {
    if (!m_window) return 0;
    const int index = ShowTechniqueWindow(*m_window, std::move(object), TWindowObjectSlot(tab.Slot), tab.KindName,
                                          tab.Title, tab.PageFile, tab.Description, tab.ChartData, tab.Script);
    return index < 0 ? 0 : m_window->Windows().Record(index).Id;
  }
  TWindowId OpenDocumentTab(std::unique_ptr<TWindowObject> object, const TNewTab& tab) override {
    auto* document = dynamic_cast<TDocumentWindow*>(object.get());
    if (!m_window || !document) return 0;
    TThemesList& list = m_window->Windows();
    const int index = list.AddWindowInSlot(tab.Title, TWindowObjectSlot(tab.Slot), tab.KindName, tab.PageFile,
                                           std::move(object));
    if (!m_window->ShowDocumentWindow(index, *document, tab.Description)) return 0;
    list.Record(index).ChartData = tab.ChartData;
    return list.Record(index).Id;
  }

  void SetCaption(const QString& caption) override {
    if (m_window) m_window->setWindowTitle(caption);
  }
  void ShowHelp(int topic) override {
    if (m_window) m_window->ShowHelp(topic);
  }
  void RunPageScript(const QString& script) override {
    if (m_window) m_window->RunPageScript(script);
  }
  bool PostMessage(quint32 id, const QVariant& w, const QVariant& l) override {
    return m_window && PostWindowMessage(m_window->WindowId(), id, w, l);
  }

  bool Serves(const TMyrel_Astro_2& window) const { return m_window == &window; }

private:
  QPointer<TMyrel_Astro_2> m_window;
};

std::unique_ptr<TMainWindowService> g_service;

}  // namespace

void InstallWindowServiceHost(TMyrel_Astro_2& window) {
  g_service = std::make_unique<TMainWindowService>(window);
  InstallWindowService(g_service.get());
}

void RemoveWindowServiceHost(TMyrel_Astro_2& window) {
  if (!g_service || !g_service->Serves(window)) return;
  if (WindowService() == g_service.get()) InstallWindowService(nullptr);
  g_service.reset();
}
