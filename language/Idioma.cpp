#include "language/Idioma.h"

#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Text.h"

namespace text = platform::text;

// The loaded column and who listens for a change, for the engine's life.
struct Idioma::Shared {
  std::map<std::string, std::string> table;
  std::vector<Listener> listeners;
};

Idioma::Shared& Idioma::shared() { return platform::Engine::current().state().get<Shared>(); }
std::map<std::string, std::string>& Idioma::table() { return shared().table; }

const std::string* Idioma::codes() {
  static const std::string c[codeCount] = {SPANISH, ENGLISH, FRENCH, PORTUGUESE, ITALIAN,
                                            GERMAN,  CATALAN, HUNGARY, RUSSIAN,   DUTCH};
  return c;
}

void Idioma::clearTable() { table().clear(); }
size_t Idioma::tableSize() { return table().size(); }

bool Idioma::isIdioma(const std::string& code) {
  for (int i = 0; i < codeCount; ++i)
    if (codes()[i] == code) return true;
  return false;
}

std::string Idioma::getIdioma() { return platform::Engine::current().prefs().getString("IDIOMA", ENGLISH); }
bool Idioma::isSavedIdioma() { return platform::Engine::current().prefs().hasKey("IDIOMA"); }

void Idioma::saveIdioma(const std::string& idioma) {
  platform::Engine::current().prefs().setString("IDIOMA", idioma);
  updateTranslations();
}

namespace {
// The next line of s from `at` on (lines end in LF, CR LF or a lone CR);
// false at the end.
bool nextLine(std::string_view s, size_t& at, std::string_view& line) {
  if (at >= s.size()) return false;
  size_t end = at;
  while (end < s.size() && s[end] != '\n' && s[end] != '\r') ++end;
  line = s.substr(at, end - at);
  at = end;
  if (at < s.size()) at += s[at] == '\r' && at + 1 < s.size() && s[at + 1] == '\n' ? 2 : 1;
  return true;
}

// Field n of a tab-separated line; false when the line is shorter.
bool field(std::string_view line, size_t n, std::string_view& out) {
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) return false;
    start = tab + 1;
  }
  out = line.substr(start, line.find('\t', start) - start);
  return true;
}
}  // namespace

void Idioma::updateTranslations() {
  auto resource = platform::Resources::loadText(resourceName);
  if (!resource) return;
  loadTable(*resource, getIdioma());
}

void Idioma::loadTable(std::string content, const std::string& idioma) {
  // Only the tag and the language's own column of each line are read: the
  // table is loaded at every start.
  std::string_view all = content;
  if (text::startsWith(all, "\xEF\xBB\xBF")) all.remove_prefix(3);  // editors add a BOM
  size_t at = 0;
  std::string_view line, cell;
  if (!nextLine(all, at, line)) return;
  std::string lang = text::toLower(idioma);
  size_t column = 1;
  for (size_t i = 1; field(line, i, cell); ++i) {
    if (text::toLower(text::trim(cell)) == lang) {
      column = i;
      break;
    }
  }
  auto& t = table();
  std::string_view tag;
  while (nextLine(all, at, line))
    if (field(line, column, cell) && field(line, 0, tag)) t[text::trim(tag)] = std::string(cell);
}

std::string Idioma::getText(const std::string& tag) {
  if (table().empty()) updateTranslations();
  std::string result = tag;
  auto it = table().find(tag);
  if (it != table().end() && !text::trim(it->second).empty()) result = it->second;
  return text::replaceAll(result, "<br>", "\n");
}

std::string Idioma::getTextUp(const std::string& tag) { return text::toUpper(getText(tag)); }

void Idioma::changeLanguageStatic(const std::string& lang) {
  saveIdioma(lang);
  auto& all = listeners();
  std::erase_if(all, [](const Listener& l) { return !l.alive; });
  // A listener may add or remove listeners: the change goes to those of now.
  auto now = all;
  for (auto& l : now)
    if (auto* c = l.alive.get(); c && c->isActiveAndEnabled()) l.onChange();
}

std::vector<Idioma::Listener>& Idioma::listeners() { return shared().listeners; }

void Idioma::listen(platform::Component* listener, std::function<void()> onChange) {
  unlisten(listener);
  listeners().push_back({listener, listener, std::move(onChange)});
}

void Idioma::unlisten(platform::Component* listener) {
  std::erase_if(listeners(), [&](const Listener& l) { return l.key == listener || !l.alive; });
}

std::string Idioma::formatDate(const std::string& iso) {
  auto digits = [&](size_t from, size_t n) {
    for (size_t i = from; i < from + n; ++i)
      if (iso[i] < '0' || iso[i] > '9') return false;
    return true;
  };
  if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-' || !digits(0, 4) || !digits(5, 2) || !digits(8, 2)) return iso;
  // The language writes the last day of 2000 as it writes every date.
  std::string form = getText("formato_fecha");
  if (form.find("2000") == std::string::npos) form = "2000-12-31";
  std::string out;
  for (size_t i = 0; i < form.size();) {
    if (form.compare(i, 4, "2000") == 0) out += iso.substr(0, 4), i += 4;
    else if (form.compare(i, 2, "12") == 0) out += iso.substr(5, 2), i += 2;
    else if (form.compare(i, 2, "31") == 0) out += iso.substr(8, 2), i += 2;
    else out += form[i++];
  }
  return out;
}
