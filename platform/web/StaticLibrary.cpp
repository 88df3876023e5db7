/*
 * Stands in for run-time library loading with fixed tables of name and address pairs. The
 * constructor matches a file name to one table and keeps a pointer to it in the handle; address()
 * then searches that table by exact name, so a function can be bound only if it is listed here.
 */
#include <SDL_image.h>
#include <zip.h>

#include <cstring>

#include "platform/SharedLibrary.h"

// A page cannot open shared libraries: libzip and SDL2_image are linked into
// it, and "opening" one answers the addresses of the functions callers bind.
namespace platform {

namespace {
struct Symbol {
  const char* name;
  void* address;
};

// The name is the argument's own spelling, so it must equal the string that callers look up.
#define VORLA_SYMBOL(f) {#f, reinterpret_cast<void*>(&::f)}
const Symbol kLibzip[] = {
    VORLA_SYMBOL(zip_close),         VORLA_SYMBOL(zip_discard),
    VORLA_SYMBOL(zip_error_fini),    VORLA_SYMBOL(zip_error_init_with_code),
    VORLA_SYMBOL(zip_error_strerror), VORLA_SYMBOL(zip_fclose),
    VORLA_SYMBOL(zip_file_add),      VORLA_SYMBOL(zip_file_get_external_attributes),
    VORLA_SYMBOL(zip_file_set_external_attributes), VORLA_SYMBOL(zip_file_set_mtime),
    VORLA_SYMBOL(zip_file_strerror), VORLA_SYMBOL(zip_fopen_index),
    VORLA_SYMBOL(zip_fread),         VORLA_SYMBOL(zip_get_num_entries),
    VORLA_SYMBOL(zip_open),          VORLA_SYMBOL(zip_source_buffer),
    VORLA_SYMBOL(zip_source_free),   VORLA_SYMBOL(zip_stat_index),
    VORLA_SYMBOL(zip_strerror),
};
const Symbol kImage[] = {
    VORLA_SYMBOL(IMG_Load), VORLA_SYMBOL(IMG_LoadSizedSVG_RW), VORLA_SYMBOL(IMG_SavePNG), VORLA_SYMBOL(IMG_SavePNG_RW),
    VORLA_SYMBOL(IMG_Quit),
};
#undef VORLA_SYMBOL

struct Library {
  // Versions after the prefix are ignored: "libzip.so.5" matches "libzip" on its first six
  // characters.
  const char* prefix;  // of the file name
  const Symbol* begin;
  const Symbol* end;
};
const Library kLibraries[] = {
    {"libzip", std::begin(kLibzip), std::end(kLibzip)},
    {"libSDL2_image", std::begin(kImage), std::end(kImage)},
};
}  // namespace

SharedLibrary::SharedLibrary(const char* file) {
  for (const Library& l : kLibraries)
    if (*file && std::strncmp(file, l.prefix, std::strlen(l.prefix)) == 0) handle_ = const_cast<Library*>(&l);
  if (!handle_) error_ = std::string(file) + " is not part of this page";
}

void* SharedLibrary::address(const char* symbol) {
  if (!handle_) return nullptr;
  const auto* l = static_cast<const Library*>(handle_);
  for (const Symbol* s = l->begin; s != l->end; ++s)
    if (std::strcmp(s->name, symbol) == 0) return s->address;
  // Only the first missing symbol is recorded; later misses still return null but leave the
  // message alone.
  if (error_.empty()) error_ = std::string("no symbol ") + symbol;
  return nullptr;
}

}  // namespace platform
