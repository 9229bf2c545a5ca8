#include "platform/speaker.h"

#include <span>

namespace platform {

namespace {

// One step of a sound: a tone of hz for ms, or silence (hz 0) for ms.
struct ToneStep {
  int hz;
  int ms;
};

constexpr ToneStep k_short[] = {{1000, 25}};
constexpr ToneStep k_error[] = {{1000, 75}, {0, 75}};
constexpr ToneStep k_tune[] = {{1125, 17}, {775, 14}, {625, 10}, {725, 14},
                               {825, 10},  {600, 25}, {0, 45}};
constexpr ToneStep k_click[] = {{50, 25}, {0, 10}};

SpeakerOutput g_output{};

void play(std::span<const ToneStep> steps) {
  for (const ToneStep& s : steps) {
    if (s.hz > 0 && g_output.tone) g_output.tone(s.hz, s.ms);
    if (s.hz == 0 && g_output.silence) g_output.silence(s.ms);
  }
}

}  // namespace

SpeakerOutput set_speaker_output(SpeakerOutput out) {
  SpeakerOutput old = g_output;
  g_output = out;
  return old;
}

void beep_short() { play(k_short); }
void beep_error() { play(k_error); }
void beep_tune() { play(k_tune); }
void beep_click() { play(k_click); }

}  // namespace platform
