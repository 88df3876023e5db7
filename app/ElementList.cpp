/*
 * Writes one line for each shown element below the engine's two roots, going depth first with a
 * parent ahead of its children, so the output reads in tree order.
 */
#include "app/ElementList.h"

#include "platform/Button.h"
#include "platform/Driver.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/InputField.h"
#include "platform/Label.h"

namespace {
void walk(const platform::Element& e, std::ostream& out) {
  // Leaving here skips the children too, so an active child of an inactive parent is not listed.
  if (!e.activeSelf()) return;
  out << e.path();
  if (e.getComponent<platform::Button>()) out << "  [button]";
  if (e.getComponent<platform::InputField>()) out << "  [field]";
  if (auto* label = e.getComponent<platform::Label>(); label && !label->text.empty())
    out << "  \"" << label->text << "\"";
  out << "\n";
  for (const auto& child : e.children()) walk(*child, out);
}
}  // namespace

void printElementPaths(const platform::Engine& engine, std::ostream& out) {
  // The roots themselves are not printed, and a null one is passed over.
  for (const platform::Element* root : {engine.screenRoot(), engine.persistentRoot()})
    if (root)
      for (const auto& child : root->children()) walk(*child, out);
}
