// Runs the built vgx program and checks its argument handling from the outside.

#include <gtest/gtest.h>

#include "support/run_process.h"

using test_support::ProcessResult;
using test_support::run_program;

TEST(VgxCli, HelpListsTheVerbs) {
  // Each spelling runs in a process of its own and must give the same help text with exit code 0.
  for (const char* form : {"--help", "help", "-h"}) {
    SCOPED_TRACE(form);
    ProcessResult r = run_program("vgx", form);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find("Verbs:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("vgx help"), std::string::npos) << r.out;
  }
}

TEST(VgxCli, BadInvocationsExitTwoWithAMessage) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"frobnicate", "vgx: unknown verb 'frobnicate'"},
      {"", "vgx: no verb given"},
      {"help extra", "vgx: not a topic number: 'extra'"},
  };
  // The empty args string stands for a call without arguments. The specific message and the usage
  // text are searched for separately, so neither their order nor other output around them matters.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ProcessResult r = run_program("vgx", c.args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("usage: vgx"), std::string::npos) << r.out;
  }
}
