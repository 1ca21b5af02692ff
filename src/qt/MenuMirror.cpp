/*
 * Builds Qt menus recursively from a tree of menu items, then keeps each action in step through
 * the item's OnChanged hook. Clicks travel the other way, from the action to the item's Click.
 * Hooks and click handlers hold plain references, so the items must outlive the mirror and its
 * actions, and the mirror must go before the actions do.
 */
#include "qt/MenuMirror.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "qt/QtText.h"

namespace nibbet {

namespace {

void Sync(const MenuItem& item, QAction& action) {
  if (item.Separator) {
    action.setSeparator(true);
  } else {
    action.setText(ToQt(item.Caption));
    // "Ctrl+Y; Ctrl+Shift+Z": one command, two keys.
    action.setShortcuts(QKeySequence::listFromString(ToQt(item.Shortcut), QKeySequence::PortableText));
    // Only a ticked item shows a check mark; an unticked one shows nothing
    // at all, not an empty box.
    if (!action.menu()) {
      // Actions that open a menu skip this, as they carry no check mark of their own.
      action.setCheckable(item.Checked);
      action.setChecked(item.Checked);
    }
  }
  action.setEnabled(item.Enabled);
  action.setVisible(item.Visible);
}

}  // namespace

MenuMirror::MenuMirror(MenuItem& bar, QMenuBar& menuBar) { AddItems(bar, menuBar); }

MenuMirror::~MenuMirror() {
  // A hook left behind would call into an action that may already be deleted.
  for (MenuItem* item : hooked_) item->OnChanged = nullptr;
}

void MenuMirror::AddItems(MenuItem& parent, QWidget& container) {
  const bool isBar = qobject_cast<QMenuBar*>(&container) != nullptr;
  for (auto& child : parent.Items) {
    MenuItem& item = *child;
    QAction* action = nullptr;
    // A top-level item becomes a menu even when it is empty; deeper down, only an item with
    // children does.
    if (isBar || !item.Items.empty()) {
      auto* menu = new QMenu(&container);
      menus_[item.Name] = menu;
      AddItems(item, *menu);
      action = menu->menuAction();
    } else {
      action = new QAction(&container);
      QObject::connect(action, &QAction::triggered, action, [&item, action] {
        // Qt has already flipped a checkable action; the model decides.
        action->setChecked(item.Checked);
        if (item.Click && item.Enabled) item.Click();
      });
    }
    action->setObjectName(ToQt(item.Name));
    container.addAction(action);
    // Items sharing a name overwrite each other here, so a lookup finds the one stored last.
    actions_[item.Name] = action;
    Hook(item, *action);
  }
}

void MenuMirror::Hook(MenuItem& item, QAction& action) {
  // This replaces whatever hook the item had, so an item can feed only one mirror at a time.
  item.OnChanged = [&item, &action] { Sync(item, action); };
  hooked_.push_back(&item);
  Sync(item, action);
}

QAction* MenuMirror::Action(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* MenuMirror::Menu(const std::string& name) const {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

}  // namespace nibbet
