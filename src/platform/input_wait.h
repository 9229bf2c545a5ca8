#pragma once
// Waiting for the user: a left click or a key, as prompts that pause the screen want.

namespace platform {

// 1 when the window is being closed or no input can arrive any more: a wait would never end.
int input_over();

// Waits until the left button is pressed (and then released) or a key arrives, and removes
// the key. Returns 1 when the key was Escape or the window is being closed, else 0.
int wait_click_or_key();

}  // namespace platform
