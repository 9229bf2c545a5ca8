#include "platform/message_hook.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

std::string g_last;
int g_topic = 0;

void record_box(int topic, const char* text) {
  g_topic = topic;
  g_last = text;
}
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

  errno = ENOENT;
  platform::report_sys_error("Unable to open file %s", "CANVORA.RES");
  EXPECT_EQ(g_last, "Unable to open file CANVORA.RES|No such file or directory");
  platform::set_message_output(old);
}

TEST(MessageHook, DefaultOutputWritesToStderr) {
  platform::MessageOutput old = platform::set_message_output({});
  testing::internal::CaptureStderr();
  platform::msg_box(321, "Not enough Memory for %s.", "Thing");
  platform::report_error("disk %s", "full");
  errno = EACCES;
  platform::report_sys_error("Unable to open %s", "X");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Not enough Memory for Thing.\nERROR: disk full\n"
            "ERROR:   Unable to open X\nMESSAGE: Permission denied\n");
  platform::set_message_output(old);
}
