#pragma once
// The editor's one loop. Each pass handles at most one waiting key, then the mouse: a right
// press opens the menubar, a left press on the toolbox goes to the toolbox, anything else to
// the current tool. A pass in which nothing happens waits on the backend instead of spinning.

namespace shell {

// Runs passes until the Exit command ends the program. Returns only when no input can ever
// arrive again (a headless run whose input is used up), so that nothing waits forever.
void main_loop();

// One pass of the loop. Returns 0 when no input can ever arrive again, else 1.
int main_loop_pass();

}  // namespace shell
