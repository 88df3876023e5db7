#pragma once
#include <string>

namespace platform {

// A shared library opened when it is first needed rather than before main,
// so a start pays only for what its first picture uses. It stays loaded to
// the end of the process (libraries with threads of their own do not like
// being closed).
class SharedLibrary {
 public:
  // The file name to open, such as "libcurl.so.4".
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

 private:
  void* address(const char* symbol);
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace platform
