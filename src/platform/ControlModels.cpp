#include "platform/ControlModels.h"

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

bool MenuItem::Run(const std::string& name) {
  MenuItem* item = Find(name);
  if (!item) return false;
  if (item->Click && item->Enabled) item->Click();
  return true;
}

}  // namespace nibbet
