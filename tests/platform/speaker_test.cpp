/*
 * Installs recording functions as the speaker output and compares what a sound plays with the
 * expected steps of frequency and duration. The output outlives a single test, so a test puts back
 * the one it replaced.
 */
#include "platform/speaker.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Global because the output functions receive no context argument; it has to be cleared before a
// sound is played.
std::vector<std::pair<int, int>> g_heard;  // (hz, ms); hz 0 for silence

void record_tone(int hz, int ms) { g_heard.emplace_back(hz, ms); }
void record_silence(int ms) { g_heard.emplace_back(0, ms); }

}  // namespace

TEST(Speaker, EachSoundPlaysItsTonesInOrder) {
  using Steps = std::vector<std::pair<int, int>>;
  struct Case {
    const char* name;
    void (*sound)();
    Steps expected;
  } cases[] = {
      {"short", platform::beep_short, {{1000, 25}}},
      {"error", platform::beep_error, {{1000, 75}, {0, 75}}},
      {"tune",
       platform::beep_tune,
       {{1125, 17}, {775, 14}, {625, 10}, {725, 14}, {825, 10}, {600, 25}, {0, 45}}},
      {"click", platform::beep_click, {{50, 25}, {0, 10}}},
  };
  platform::SpeakerOutput old = platform::set_speaker_output({record_tone, record_silence});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_heard.clear();
    c.sound();
    EXPECT_EQ(g_heard, c.expected);
  }
  platform::set_speaker_output(old);
}

TEST(Speaker, WithoutAnOutputNothingHappens) {
  // With an empty output there is no function to call, and a sound must still return normally.
  platform::SpeakerOutput old = platform::set_speaker_output({});
  g_heard.clear();
  platform::beep_tune();
  EXPECT_TRUE(g_heard.empty());
  platform::set_speaker_output(old);
}
