#include <QtTest>

#include "gui/app/main_window.h"

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void caption() {
    qv::gui::MainWindow w;
    QCOMPARE(w.windowTitle(), QString("Quorvane Beta Version 2.0j"));
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
