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
// Lines end in LF, CR LF or a lone CR.
std::vector<std::string> splitLines(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\r' || c == '\n') {
      out.push_back(std::move(cur));
      cur.clear();
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}
}  // namespace

void Idioma::updateTranslations() {
  auto resource = platform::Resources::loadText(resourceName);
  if (!resource) return;
  loadTable(*resource, getIdioma());
}

void Idioma::loadTable(std::string content, const std::string& idioma) {
  if (text::startsWith(content, "\xEF\xBB\xBF")) content.erase(0, 3);  // editors add a BOM
  auto lines = splitLines(content);
  if (lines.empty()) return;
  std::string lang = text::toLower(idioma);
  auto header = text::split(lines[0], '\t');
  size_t column = 1;
  for (size_t i = 1; i < header.size(); ++i) {
    if (text::toLower(text::trim(header[i])) == lang) {
      column = i;
      break;
    }
  }
  auto& t = table();
  for (size_t l = 1; l < lines.size(); ++l) {
    auto fields = text::split(lines[l], '\t');
    if (column >= fields.size()) continue;
    t[text::trim(fields[0])] = fields[column];
  }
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
