/*
 * Builds a menu tree and searches it depth first, each item before its submenu, so the first match
 * wins when a name or shortcut occurs twice.
 */
#include "platform/ControlModels.h"

#include <algorithm>

namespace nibbet {

MenuItem& MenuItem::Add(std::string name, std::string caption, std::string shortcut) {
  auto item = std::make_unique<MenuItem>();
  item->Name = std::move(name);
  item->Caption = std::move(caption);
  item->Shortcut = std::move(shortcut);
  Items.push_back(std::move(item));
  // Items holds pointers, so this reference stays good when later additions grow the vector.
  return *Items.back();
}

MenuItem* MenuItem::FindShortcut(const std::string& shortcut) {
  if (shortcut.empty()) return nullptr;
  for (std::size_t from = 0; from <= Shortcut.size();) {
    // For "F2; Shift+F3" from goes 0, 4, 14; the last part ends at size 12, so 14 stops the loop.
    const std::size_t to = std::min(Shortcut.find("; ", from), Shortcut.size());
    if (Shortcut.compare(from, to - from, shortcut) == 0) return this;
    from = to + 2;
  }
  for (const auto& item : Items)
    if (MenuItem* found = item->FindShortcut(shortcut)) return found;
  return nullptr;
}

MenuItem* MenuItem::Find(const std::string& name) {
  if (Name == name) return this;
  for (auto& item : Items)
    if (MenuItem* found = item->Find(name)) return found;
  return nullptr;
}

bool MenuItem::Run(const std::string& name) {
  MenuItem* item = Find(name);
  if (!item) return false;
  // A disabled item or one without a command still counts as found.
  if (item->Click && item->Enabled) item->Click();
  return true;
}

}  // namespace nibbet
