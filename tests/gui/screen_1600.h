// Qt Test's main for a test class that needs a screen of 1600 x 1000
// pixels (the screen on which the run windows used to cover the run
// controls): the offscreen platform takes its screens from a JSON file
// named in QT_QPA_PLATFORM ("offscreen:configfile=..."), written here
// before the application starts.  Another platform (xcb under Xvfb) is
// left as it is.
#pragma once

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace qv::test {

inline void UseOffscreenScreen(const QTemporaryDir& dir, int width, int height) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && platform != "offscreen") return;
  const QString path = dir.filePath("screen.json");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(QStringLiteral(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": %1,)"
                            R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                 .arg(width)
                 .arg(height)
                 .toUtf8());
  file.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
}

}  // namespace qv::test

#define QV_TEST_MAIN_ON_1600_SCREEN(TestObject)               \
  int main(int argc, char** argv) {                           \
    QTemporaryDir screenDir;                                  \
    qv::test::UseOffscreenScreen(screenDir, 1600, 1000);      \
    QApplication app(argc, argv);                             \
    app.setAttribute(Qt::AA_Use96Dpi, true);                  \
    TestObject tc;                                            \
    QTEST_SET_MAIN_SOURCE_PATH                                \
    return QTest::qExec(&tc, argc, argv);                     \
  }
