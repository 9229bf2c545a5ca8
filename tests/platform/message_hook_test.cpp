/*
 * Checks how formatted messages travel from the reporting calls to a replaceable set of output
 * callbacks, or to stderr when none are set. Recording callbacks store what they receive in
 * globals, which the tests compare after each call. The installed output outlives a test, so each
 * test keeps the previous one and puts it back at the end.
 */
#include "platform/message_hook.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/dos_files.h"

namespace {

// Holds a copy of the text, so it can be checked after the callback has returned. The recorders
// share it, and each call overwrites the last.
std::string g_last;
int g_topic = 0;

void record_box(int topic, const char* text) {
  g_topic = topic;
  g_last = text;
}
// The prefix here and the bar in record_sys_error show which callback ran.
void record_error(const char* text) { g_last = std::string("error:") + text; }
void record_sys_error(const char* text, const char* system_text) {
  g_last = std::string(text) + "|" + system_text;
}

}  // namespace

TEST(MessageHook, MessagesReachTheInstalledOutput) {
  platform::MessageOutput old =
      platform::set_message_output({record_box, record_error, record_sys_error});
  EXPECT_EQ(platform::msg_box(307, "File %s does not exist", "A.VGX"), 0);
  EXPECT_EQ(g_topic, 307);
  EXPECT_EQ(g_last, "File A.VGX does not exist");

  // A box shows at most 60 characters.
  platform::msg_box(-1, "%s", std::string(100, 'x').c_str());
  EXPECT_EQ(g_last, std::string(60, 'x'));

  platform::report_error("bad %d", 7);
  EXPECT_EQ(g_last, "error:bad 7");

  // Set directly before the call, since library calls in between may change errno.
  errno = ENOENT;
  platform::report_sys_error("Unable to open file %s", "CANVORA.RES");
  EXPECT_EQ(g_last, "Unable to open file CANVORA.RES|No such file or directory");
  platform::set_message_output(old);
}

TEST(MessageHook, DefaultOutputWritesToStderr) {
  // An empty MessageOutput selects the built-in output to stderr.
  platform::MessageOutput old = platform::set_message_output({});
  testing::internal::CaptureStderr();
  platform::msg_box(321, "Not enough Memory for %s.", "Thing");
  platform::report_error("disk %s", "full");
  errno = EACCES;
  platform::report_sys_error("Unable to open %s", "X");
  // A box prints its bare text, while errors get a prefix and a system error adds a second line
  // with the text for errno.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Not enough Memory for Thing.\nERROR: disk full\n"
            "ERROR:   Unable to open X\nMESSAGE: Permission denied\n");
  platform::set_message_output(old);
}

namespace {

std::string g_detail_seen;
void record_box_and_detail(int, const char* text) {
  g_last = text;
  // The detail has to be read inside the callback, because it is empty again once msg_box_detail
  // returns.
  g_detail_seen = platform::message_detail();
}

}  // namespace

// A detail reaches the output while its box is shown, and only then.
TEST(MessageHook, DetailsAccompanyTheirBoxOnly) {
  platform::MessageOutput old = platform::set_message_output({record_box_and_detail, nullptr,
                                                              nullptr});
  platform::msg_box_detail("X.ICN: 4 bytes", 305, "Image is not a correct Icon format");
  EXPECT_EQ(g_last, "Image is not a correct Icon format");
  EXPECT_EQ(g_detail_seen, "X.ICN: 4 bytes");
  EXPECT_STREQ(platform::message_detail(), "");
  platform::msg_box(306, "Error reading file");
  // The earlier detail was still stored here, so an empty string proves the second box ran the
  // callback and carried none.
  EXPECT_EQ(g_detail_seen, "");
  platform::set_message_output({});
  testing::internal::CaptureStderr();
  platform::msg_box_detail("X.ICN: 4 bytes", 305, "Image is not a correct Icon format");
  // Without callbacks the detail is not lost: it follows the text in parentheses.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Image is not a correct Icon format (X.ICN: 4 bytes)\n");
  platform::set_message_output(old);
}

// A failure that set no error number has no system text: no "MESSAGE: Success".
TEST(MessageHook, NoSystemTextWithoutAnErrorNumber) {
  platform::MessageOutput old = platform::set_message_output({});
  testing::internal::CaptureStderr();
  errno = 0;
  platform::report_sys_error("Could not read resource \"%s\"!", "BAR");
  // This value travels through errno like a system error but has its own text, "The file ends
  // early".
  errno = platform::dos_error_ends_early;
  platform::report_sys_error("Can't read index in \"%s\"", "A.HLP");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR:   Could not read resource \"BAR\"!\n"
            "ERROR:   Can't read index in \"A.HLP\"\nMESSAGE: The file ends early\n");
  platform::set_message_output({nullptr, nullptr, record_sys_error});
  errno = 0;
  platform::report_sys_error("x");
  // With errno 0 the callback receives an empty string rather than null, so record_sys_error can
  // append it and nothing follows the bar.
  EXPECT_EQ(g_last, "x|");
  platform::set_message_output(old);
}
