/*
 * Opens a library with dlopen and looks up its symbols, keeping the text of the first failure in
 * error_.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(const char* file) {
  handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* e = dlerror();
    error_ = e ? e : std::string("cannot open ") + file;
  }
}

void* SharedLibrary::address(const char* symbol) {
  if (!handle_) return nullptr;
  // Clears an older error, so the dlerror below speaks of this lookup.
  dlerror();
  void* p = dlsym(handle_, symbol);
  if (!p && error_.empty()) {
    const char* e = dlerror();
    error_ = e ? e : std::string("no symbol ") + symbol;
  }
  return p;
}

}  // namespace platform
