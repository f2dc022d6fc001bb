// Saves a grab of a widget as NAME.png in $QV_SCREENSHOT_DIR (the folder is
// made when missing); nothing when the variable is not set.
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>
#include <QtTest>

namespace qv::test {

inline void SaveScreenshot(QWidget& w, const QString& name) {
  const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  QVERIFY(w.grab().save(dir + "/" + name + ".png"));
}

// Named after the widget's object name (its window class).
inline void SaveScreenshot(QWidget& w) { SaveScreenshot(w, w.objectName()); }

}  // namespace qv::test
