#include <gtest/gtest.h>

#include <set>

#include "language/Idioma.h"
#include "language/TextScript.h"
#include "modes/CanvasSelectTema.h"
#include "screens/Screens.h"
#include "tests/questions/Banks.h"

using namespace platform;

// Every label a screen binds to a tag has a text in each of the ten languages,
// so no screen ever shows a raw tag.
TEST(ScreenTags, EveryBoundTagIsTranslated) {
  banks::Game g("es", 2);
  registerScreens(*g.engine);
  CanvasSelectTema::tema() = "historia";
  std::set<std::string> tags;
  for (const std::string& screen : g.engine->screenNames()) {
    g.driver->open(screen);
    for (auto* t : g.engine->findComponents<TextScript>(true))
      if (!t->tagName.empty()) tags.insert(t->tagName);
    for (auto* t : g.engine->findComponents<TextScriptNew>(true))
      for (auto& tag : t->tagsName)
        if (!tag.empty()) tags.insert(tag);
  }
  ASSERT_GT(tags.size(), 5u);
  // A missing tag reads as itself in every language; "OK" reads "OK" in most
  // but not in all (the resource test checks that every row has ten texts).
  std::set<std::string> translated;
  for (int i = 0; i < Idioma::codeCount; ++i) {
    Idioma::saveIdioma(Idioma::codes()[i]);
    for (const auto& tag : tags)
      if (Idioma::getText(tag) != tag) translated.insert(tag);
  }
  for (const auto& tag : tags) EXPECT_TRUE(translated.count(tag)) << tag << " has no text";
}
