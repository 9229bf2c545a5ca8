#pragma once
// Waiting for the user: a left click or a key, as prompts that pause the screen want.

namespace platform {

// Waits until the left button is pressed (and then released) or a key arrives, and removes
// the key. Returns 1 when the key was Escape or the window is being closed, else 0.
int wait_click_or_key();

}  // namespace platform
