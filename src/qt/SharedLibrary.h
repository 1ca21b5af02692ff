#pragma once
// A library opened at run time, so the game starts without it (no sound
// card, no controller) and loads it only when it is needed.

#include <dlfcn.h>

#include <type_traits>

namespace nibbet {

class SharedLibrary {
 public:
  explicit SharedLibrary(const char* name) : handle_(dlopen(name, RTLD_NOW | RTLD_LOCAL)) {}

  // Points `function` at `symbol`; any symbol missing leaves Complete() false.
  template <typename Function>
  void Find(Function& function, const char* symbol) {
    function = handle_ ? reinterpret_cast<std::remove_reference_t<Function>>(dlsym(handle_, symbol)) : nullptr;
    complete_ = complete_ && function;
  }

  bool Complete() const { return handle_ && complete_; }

 private:
  void* handle_;
  bool complete_ = true;
};

}  // namespace nibbet
