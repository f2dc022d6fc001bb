// What the editor windows and small dialogs show: the element editor keeps
// one layout from one opening to the next, text boxes show their text from
// the start and take typing at its end, the 3-D check box shows a tick, the
// report dialog's data-type label stands beside its list, the notice box
// has its look, and the two dialogs no command opens work as built.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "editors_app.h"
#include "editors_fixture.h"
#include "app/design_commands.h"
#include "gui/app/main_window.h"
#include "gui/app/notice_windows.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/element_editor_window.h"
#include "gui/editors/group_editor_window.h"
#include "gui/editors/problem_window.h"
#include "gui/editors/unused_dialogs.h"
#include "gui/platform/buttons_3d.h"
#include "gui/results/report_dialogs.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "screenshot.h"
#include "scripted_qt_host.h"

namespace {

using App = qv::test::EditorsApp<>;

// A design of one group: a Permalloy free layer and a Cobalt pinned layer,
// their names and materials padded with blanks as a design file holds them.
void AddPermalloyGroup() {
  qv::GroupRec g;
  qv::NewGroup(g);
  g.Title = "Valve";
  qv::ElemRec free = qv::NewElement(g);
  free.Name = "Free layer";
  free.Material = "Permalloy";
  free.Length = 300, free.Width = 100, free.Thickness = 5;
  qv::ElemRec pinned = free;
  pinned.Name = "Pinned layer";
  pinned.Material = "Cobalt";
  g.Elements = {free, pinned};
  g.NumElems = 2;
  qv::AppendGroup(qv::ProbDef, g);
  qv::FileHooks.ResetProbDef();
}

// The size of the editor window (its place follows what the area shows and
// holds) and the geometry of each of its frames.
QList<QRect> Layout(qv::gui::ElementEditorWindow& layer) {
  QList<QRect> out{QRect(QPoint(0, 0), layer.subWindow()->size())};
  for (QGroupBox* f : layer.findChildren<QGroupBox*>()) out << f->geometry();
  return out;
}

}  // namespace

class BoxesAndDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { qv::test::CleanEditorProgram(); }
  void cleanup() { qv::test::CleanEditorProgram(); }

  // The element editor of a Permalloy element opened twice, and once on a
  // Cobalt element and once in C.G.S. units: the same window and frames
  // each time; the material and the name show from their start.
  void elementEditorKeepsOneLayout() {
    App app;
    AddPermalloyGroup();
    app.prob().EditGroupAt(0, 0);
    QVERIFY(app.film().subWindow()->isVisible());
    QList<QRect> first;
    for (int opening = 0; opening < 4; ++opening) {
      if (opening == 3) {
        app.film().CancelButton->click();
        qv::CGSUnits = 1;
        app.prob().EditGroupAt(0, 0);
      }
      app.film().LayerBox->setCurrentRow(opening == 2 ? 1 : 0);
      app.film().EditButton->click();
      QVERIFY(app.layer().subWindow()->isVisible());
      QCoreApplication::processEvents();
      QLineEdit* material = app.layer().MaterialTypes->lineEdit();
      QLineEdit* name = app.layer().LayerName;
      QCOMPARE(material->text(), opening == 2 ? QString("Cobalt") : QString("Permalloy"));
      QCOMPARE(material->cursorPosition(), 0);
      QCOMPARE(name->text(), opening == 2 ? QString("Pinned layer") : QString("Free layer"));
      if (opening < 2)
        qv::test::SaveScreenshot(*app.layer().subWindow(),
                                 opening == 0 ? "Layer_permalloy_first" : "Layer_permalloy_second");
      if (opening == 0) {
        first = Layout(app.layer());
        // The area holds the editor: its frames whole, without scroll bars.
        auto* scroll = app.layer().findChild<QScrollArea*>();
        QVERIFY(scroll);
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QCOMPARE(scroll->viewport()->size(), scroll->widget()->size());
      }
      else
        QVERIFY2(Layout(app.layer()) == first, qPrintable(QString("opening %1").arg(opening)));
      app.layer().Cancel->click();
      QVERIFY(!app.layer().subWindow()->isVisible());
    }
    qv::CGSUnits = 0;
  }

  // Typing at the end of a name adds to the visible text, up to the 50
  // characters a name holds; the stored name is padded as before.
  void typingAtTheEndOfANameAddsToIt() {
    App app;
    AddPermalloyGroup();
    app.prob().EditGroupAt(0, 0);
    app.film().LayerBox->setCurrentRow(0);
    app.film().EditButton->click();
    QLineEdit* name = app.layer().LayerName;
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, " B");
    QCOMPARE(name->text(), QString("Free layer B"));
    QTest::keyClicks(name, QString(60, 'x'));
    QCOMPARE(name->text().size(), 50);
    app.layer().OK->click();
    QCOMPARE(qv::EditGroup.Elements[0].Name.str(),
             (QString("Free layer B") + QString(38, 'x')).toStdString());
    QCOMPARE(qv::EditGroup.Elements[1].Name.str(),
             std::string("Pinned layer") + std::string(38, ' '));

    // The problem window's description likewise.
    app.host.answers.push_back(qv::MsgResult::Yes);  // drop the changed copy
    app.film().CancelButton->click();
    QVERIFY(!app.film().subWindow()->isVisible());
    QLineEdit* desc = app.prob().txtDesc;
    qv::ProbDef.Desc = "Spin valve";
    app.prob().Refresh();
    QCOMPARE(desc->text(), QString("Spin valve"));
    QCOMPARE(desc->cursorPosition(), 0);
    QTest::mouseClick(desc, Qt::LeftButton);
    QTest::keyClick(desc, Qt::Key_End);
    QTest::keyClicks(desc, " 2");
    QCOMPARE(qv::ProbDef.Desc.Trimmed(), std::string("Spin valve 2"));
  }

  void checkBox3DShowsATick() {
    QWidget host;
    auto* box = new qv::gui::CheckBox3D("3-D", &host);
    box->resize(80, 24);
    host.resize(100, 40);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // The dark pixels of the box's sunken square (its border is grey).
    auto dark = [&] {
      const QImage img = host.grab(box->geometry()).toImage();
      QList<QPoint> out;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < 20 && x < img.width(); ++x)
          if (img.pixelColor(x, y).lightness() < 90) out << QPoint(x, y);
      return out;
    };
    QVERIFY(dark().isEmpty());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    qv::test::SaveScreenshot(*box, "CheckBox3D_checked");
    const QList<QPoint> tick = dark();
    QVERIFY(tick.size() >= 10);
    // A tick, not a dot: the middle of its extent is blank, and its lowest
    // point lies left of its highest one.
    QRect extent(tick.front(), QSize(1, 1));
    for (const QPoint& p : tick) extent |= QRect(p, QSize(1, 1));
    QVERIFY(!tick.contains(extent.center()));
    QPoint low = tick.front(), high = tick.front();
    for (const QPoint& p : tick) {
      if (p.y() > low.y()) low = p;
      if (p.y() < high.y()) high = p;
    }
    QVERIFY(low.x() < high.x());
  }

  void reportDialogLabelStandsBesideItsList() {
    qv::test::ScriptedQtHost host;
    qv::gui::SaveCalcDataDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto* label = d.findChild<QLabel*>("lblDataType");
    QVERIFY(label);
    QCOMPARE(label->text(), QString("Data type to save:"));
    QVERIFY(label->geometry().right() < d.cboDataType->geometry().left());
    QVERIFY(qAbs(label->geometry().center().y() - d.cboDataType->geometry().center().y()) < 6);
    QVERIFY(d.cboGroup->geometry().bottom() < d.cboDataType->geometry().top());
    qv::test::SaveScreenshot(d);
  }

  void warningNoticeHasItsLook() {
    qv::gui::WarningNotice notice;
    notice.show();
    QVERIFY(QTest::qWaitForWindowExposed(&notice));
    QCOMPARE(notice.windowTitle(), QString("WARNING!!!"));
    QCOMPARE(notice.palette().color(QPalette::Window), QColor(0, 0, 255));
    auto* label = notice.findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->text(), QString("Option is still under construction!"));
    QCOMPARE(label->font().family(), QString("Times New Roman"));
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().pointSizeF(), 14.4);
    QVERIFY(label->styleSheet().contains("255,255,0"));
    auto* ok = notice.findChild<QPushButton*>("AckButton");
    QVERIFY(ok && ok->isDefault());
    QCOMPARE(notice.minimumSize(), notice.maximumSize());  // a fixed frame
    qv::test::SaveScreenshot(notice);
    QTest::keyClick(&notice, Qt::Key_Return);
    QVERIFY(!notice.isVisible());
  }

  // frmDeleteData: Enter and Esc cancel; Proceed deletes the selected
  // element of the group being edited.  frmSaveChanges: Yes runs Save As.
  void dialogsNoCommandOpensWorkAsBuilt() {
    App app;
    AddPermalloyGroup();
    app.prob().EditGroupAt(0, 0);
    app.film().LayerBox->setCurrentRow(0);
    {
      qv::gui::DeleteDataDialog d(&app.w);
      QCOMPARE(d.windowTitle(), QString("DELETE SELECTED ITEM!!!"));
      QVERIFY(d.Label1->text().startsWith("WARNING, your current action will delete"));
      QCOMPARE(d.ProceedButon->text(), QString("&Proceed"));
      QVERIFY(d.CancelButton->isDefault());
      d.show();
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      qv::test::SaveScreenshot(d);
      QTest::keyClick(&d, Qt::Key_Escape);
      QVERIFY(!d.isVisible());
      QCOMPARE(qv::EditGroup.NumElems, int16_t(2));
      d.show();
      QTest::mouseClick(d.ProceedButon, Qt::LeftButton);
      QVERIFY(!d.isVisible());
      QCOMPARE(qv::EditGroup.NumElems, int16_t(1));
      QCOMPARE(qv::EditGroup.Elements[0].Name.Trimmed(), std::string("Pinned layer"));
    }
    {
      qv::gui::SaveChangesDialog d(&app.w);
      QCOMPARE(d.windowTitle(), QString("Save Changes"));
      QVERIFY(d.CancelButton->isDefault());
      d.show();
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      qv::test::SaveScreenshot(d);
      QTest::mouseClick(d.NoButton, Qt::LeftButton);
      QVERIFY(!d.isVisible());
      QVERIFY(app.host.saveRequests.empty());
      d.show();
      app.host.saveNames.push_back(std::nullopt);  // the Save As dialog cancelled
      QTest::mouseClick(d.YesButton, Qt::LeftButton);
      QVERIFY(!d.isVisible());
      QCOMPARE(app.host.saveRequests.size(), size_t(1));
      QCOMPARE(app.host.saveRequests[0].defaultExt, std::string("zel"));
    }
  }
};

QTEST_MAIN(BoxesAndDialogsTest)
#include "boxes_and_dialogs_test.moc"
