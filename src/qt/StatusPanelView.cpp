#include "qt/StatusPanelView.h"

#include <QPalette>

#include "gfx/StatusPanel.h"
#include "qt/LabelView.h"
#include "qt/QtText.h"

namespace nibbet {

StatusPanelView::StatusPanelView(StatusPanel& panel, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("panel"));
  QPalette colours = palette();
  colours.setColor(QPalette::Window, ToQtColor(MakeRgb(192, 192, 192)));
  setPalette(colours);
  setAutoFillBackground(true);
  // Creation order is stacking order: the red message lies on its white
  // shadow.
  for (Label* label : {&panel.sbomb, &panel.skey, &panel.labMagic, &panel.sRoom, &panel.sNibbetPos,
                       &panel.labShadow, &panel.labText})
    new LabelView(*label, this);
  FitTo(StatusPanel::WindowHeight);
}

void StatusPanelView::FitTo(int clientHeight) { setGeometry(Left, Top, Width, std::max(0, clientHeight - Top)); }

}  // namespace nibbet
