// frmResults: the text window of the element report.  A child of the main
// window with a fixed single border and no minimise or maximise button,
// holding the read-only text box txtResults (both scroll bars, light grey,
// purple Times New Roman 8.4 pt) that fills it.  The device window places
// it, captions it and fills the text; showing it brings it to the front.
#pragma once

#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <string>
class QMdiSubWindow;

namespace qv::gui {

class ResultsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ResultsWindow(QWidget* parent = nullptr);
  QPlainTextEdit* txtResults = nullptr;
};

// The one results window of the main window's MDI area, created on first use.
class ResultsWindowHost {
 public:
  explicit ResultsWindowHost(QMdiArea* area) : area_(area) {}
  ~ResultsWindowHost();
  // Loads the window when needed, sets caption and text, shows it in front.
  void Show(const std::string& caption, const std::string& text);
  // Left and top in the MDI area, pixels; the size stays.
  void Place(int left, int top);
  // Its size (loaded first when needed).
  QSize Size();
  void Close();
  ResultsWindow* window() const { return window_; }
  QMdiSubWindow* subWindow() const { return sub_; }

 private:
  void EnsureLoaded();
  QPointer<QMdiArea> area_;
  QPointer<QMdiSubWindow> sub_;
  QPointer<ResultsWindow> window_;
};

}  // namespace qv::gui
