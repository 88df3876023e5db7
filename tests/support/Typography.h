#pragma once
#include <string>

namespace testing_support {

// French sets "?", "!", ":" and ";" apart from their word and spaces the
// inside of « »; that space must not break, or a wrapped line starts with
// the mark. The first breakable space found there, shown with the text
// around it ("… capitale ?"), or "" when there is none.
std::string frenchBreakableSpace(const std::string& text);

}  // namespace testing_support
