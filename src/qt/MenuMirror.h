#pragma once
// The menu bar as Qt menus and actions mirroring the game's menu model:
// captions, shortcuts, check marks, visibility, separators. The model owns
// every check mark; choosing an item runs the model's command.

#include <map>
#include <string>
#include <vector>

#include "platform/ControlModels.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace nibbet {

class MenuMirror {
 public:
  // Fills menuBar from the top-level menus of bar.
  MenuMirror(MenuItem& bar, QMenuBar& menuBar);
  ~MenuMirror();
  MenuMirror(const MenuMirror&) = delete;
  MenuMirror& operator=(const MenuMirror&) = delete;

  // The action of the item with this control name (a submenu's menu action
  // for a menu), or nullptr.
  QAction* Action(const std::string& name) const;
  // The menu of a menu item that has items (e.g. "RCLICK" for a pop-up), or nullptr.
  QMenu* Menu(const std::string& name) const;

 private:
  void AddItems(MenuItem& parent, QWidget& container);
  void Hook(MenuItem& item, QAction& action);

  std::vector<MenuItem*> hooked_;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QMenu*> menus_;
};

}  // namespace nibbet
