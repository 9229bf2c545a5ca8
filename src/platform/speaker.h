#pragma once
// The PC speaker's four sounds. Each tone is: speaker on at the frequency, wait, speaker off.
// The sound itself goes to the installed SpeakerOutput; without one the program is silent.

namespace platform {

// Where tones go: the window backend plays them, the headless backend advances virtual time.
struct SpeakerOutput {
  void (*tone)(int hz, int ms);  // sound hz for ms milliseconds, then stop
  void (*silence)(int ms);       // wait ms milliseconds without sound
};

// Installs out (null or unset members: silent, and nothing waits). Returns the previous one.
SpeakerOutput set_speaker_output(SpeakerOutput out);

void beep_short();  // 1000 Hz 25 ms: a refused keystroke in a text field
void beep_error();  // 1000 Hz 75 ms, 75 ms silence: an operation that cannot proceed
void beep_tune();   // six tones and 45 ms silence: an unassigned key
void beep_click();  // 50 Hz 25 ms, 10 ms silence

}  // namespace platform
