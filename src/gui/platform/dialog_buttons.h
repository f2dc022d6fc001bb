// The OK, Cancel and Help buttons of a settings dialog, added to a row or
// column in that order; OK is the default button.
#pragma once

#include <QBoxLayout>
#include <QPushButton>

namespace qv::gui {

struct DialogButtons {
  QPushButton* ok;
  QPushButton* cancel;
  QPushButton* help;
};

inline DialogButtons AddDialogButtons(QBoxLayout* box, QWidget* parent) {
  DialogButtons b{new QPushButton("&OK", parent), new QPushButton("&Cancel", parent),
                  new QPushButton("&Help", parent)};
  box->addWidget(b.ok);
  box->addWidget(b.cancel);
  box->addWidget(b.help);
  b.ok->setDefault(true);
  return b;
}

}  // namespace qv::gui
