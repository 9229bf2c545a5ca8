#pragma once
// Waiting for the user: a left click or a key, as prompts that pause the screen want, and the
// waits of polling loops that must neither spin a core nor hang once input has ended.

namespace platform {

// Waits until the left button is pressed (and then released) or a key arrives, and removes
// the key. Returns 1 when the key was Escape or the window is being closed, else 0.
int wait_click_or_key();

// 1 when the window is being closed or no input can arrive any more: a wait would never end.
int input_over();
int input_wait_over();  // the same

// Waits until the left button is up, or until input_over.
void wait_left_release();

// Called by a polling loop in a pass where nothing happened: lets up to k_idle_wait_ms pass on
// the backend, a millisecond at a time with input flowing, and returns as soon as a key waits,
// the pointer moves or the buttons change. An idle loop thus sleeps on the backend instead of
// spinning, and still reacts at once.
inline constexpr int k_idle_wait_ms = 10;
void wait_idle();

}  // namespace platform
