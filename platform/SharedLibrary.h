#pragma once
#include <string>
#include <type_traits>

namespace platform {

// A shared library opened when it is first needed rather than before main,
// so a start pays only for what its first picture uses. It stays loaded to
// the end of the process (libraries with threads of their own do not like
// being closed).
class SharedLibrary {
 public:
  // The file name to open, such as VORLA_SONAME_CURL (platform/Sonames.h,
  // written by the build).
  explicit SharedLibrary(const char* file);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  // Why the library or a symbol could not be found.
  const std::string& error() const { return error_; }
  // Points fn at the symbol; false when the library or the symbol is missing.
  template <class F>
  bool bind(F& fn, const char* symbol) {
    fn = reinterpret_cast<F>(address(symbol));
    return fn != nullptr;
  }
  // The same for a function the header declares as Header: a table entry of
  // another type does not compile. VORLA_BIND names the symbol after it.
  template <class Header, class F>
  bool bindFunction(F& fn, const char* symbol) {
    static_assert(std::is_same_v<Header, F>, "a table entry has the type of the header's function");
    return bind(fn, symbol);
  }

 private:
  void* address(const char* symbol);
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace platform

// Binds a table entry to the library's `fn`, with the name and the type of
// the function as the library's header declares it.
#define VORLA_BIND(lib, entry, fn) (lib).bindFunction<decltype(&::fn)>(entry, #fn)
