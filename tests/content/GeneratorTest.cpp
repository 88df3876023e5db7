// Runs the generator's own tests (Python, standard library only) so that
// ctest covers them with the rest.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(QuestionGenerator, PassesItsTestsOnMadeUpWorlds) {
  std::string command = "python3 -B " VORLA_TEST_SOURCE_DIR "/tests/content/test_generator.py 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  int status = pclose(pipe);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("OK"), std::string::npos) << output;
}
