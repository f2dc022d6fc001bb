// Qt Test's main for a test class run once on each of the small screens a
// user meets the program on, 800 x 600 and 1024 x 768: a platform's
// screens are fixed as the application starts, so the test runs itself once
// per size, each in a process of its own (QV_TEST_SCREEN=WIDTHxHEIGHT), on
// the offscreen platform with a screen of that size.  Run with
// QV_TEST_SCREEN set, it runs once on that size; on another platform (xcb
// under Xvfb and a window manager) on whatever screen that platform has.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstdlib>

#include "screen_1600.h"

namespace qv::test {

// The screen size this run is on, from QV_TEST_SCREEN ("800x600").
inline QSize TestScreenSize() {
  const QList<QByteArray> parts = qgetenv("QV_TEST_SCREEN").split('x');
  return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

// Runs this program again for each size; the exit code counts the runs
// that failed.
inline int RunOnEachScreen(char** argv) {
  int failed = 0;
  for (const char* size : {"800x600", "1024x768"}) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      setenv("QV_TEST_SCREEN", size, 1);
      execv("/proc/self/exe", argv);
      _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
      ++failed;
  }
  return failed;
}

}  // namespace qv::test

#define QV_TEST_MAIN_ON_SMALL_SCREENS(TestObject)                                      \
  int main(int argc, char** argv) {                                                  \
    const QSize size = qv::test::TestScreenSize();                                   \
    if (size.isEmpty()) return qv::test::RunOnEachScreen(argv);                      \
    QTemporaryDir screenDir;                                                         \
    qv::test::UseOffscreenScreen(screenDir, size.width(), size.height());            \
    QApplication app(argc, argv);                                                    \
    app.setAttribute(Qt::AA_Use96Dpi, true);                                         \
    TestObject tc;                                                                   \
    QTEST_SET_MAIN_SOURCE_PATH                                                       \
    return QTest::qExec(&tc, argc, argv);                                            \
  }
