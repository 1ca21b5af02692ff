/*
 * Builds and searches a menu tree. Each item is its own heap object, so the reference Add returns
 * stays valid while its parent's list grows.
 */
#include "game/Controls.h"

namespace nibbet {

MenuItem& MenuItem::Add(std::string name, std::string caption, std::string shortcut) {
  auto item = std::make_unique<MenuItem>();
  item->Name = std::move(name);
  item->Caption = std::move(caption);
  item->Shortcut = std::move(shortcut);
  Items.push_back(std::move(item));
  return *Items.back();
}

MenuItem* MenuItem::Find(const std::string& name) {
  if (Name == name) return this;
  for (auto& item : Items)
    if (MenuItem* found = item->Find(name)) return found;
  return nullptr;
}

}  // namespace nibbet
