#include "cli/cli_run.h"

#include <sstream>

#include <gtest/gtest.h>

namespace {

// Standard output on a full disk or a closed pipe: what was asked for never arrived.
TEST(RunCli, AnOutputThatCannotBeWrittenIsAFailure) {
  std::ostream broken(nullptr);
  std::ostringstream err;
  EXPECT_EQ(run_cli({"--version"}, broken, err), kExitFailure);
  EXPECT_EQ(err.str(), "pelkor-xml-cli: a kimenet írása nem sikerült.\n");
}

}  // namespace
