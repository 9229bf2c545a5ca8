#pragma once
// Keys as the toolkit tests type them on the headless backend, the tones they hear and the help
// topics they see requested.

#include <vector>

#include "platform/headless.h"

namespace toolkit_test {

struct Key {
  int scan, ch;
};

inline constexpr Key k_backspace{14, 8};
inline constexpr Key k_tab{15, 9};
inline constexpr Key k_enter{28, 13};
inline constexpr Key k_escape{1, 27};
inline constexpr Key k_f1{59, 0};
inline constexpr Key k_home{71, 0};
inline constexpr Key k_left{75, 0};
inline constexpr Key k_right{77, 0};
inline constexpr Key k_end{79, 0};
inline constexpr Key k_insert{82, 0};
inline constexpr Key k_delete{83, 0};

// A letter, digit or other character with the scan code of its key on a PC keyboard (digits
// and punctuation share one code here: only letters are told apart by scan code).
inline Key typed(char c) {
  static const int letter_scans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                       49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (c >= 'a' && c <= 'z') return {letter_scans[c - 'a'], c};
  if (c >= 'A' && c <= 'Z') return {letter_scans[c - 'A'], c};
  return {2, c};
}

inline void queue(const std::vector<Key>& keys) {
  for (const Key& k : keys) platform::headless_key(k.scan, k.ch);
}

inline int count_tones(int hz, int ms) {
  int n = 0;
  for (const platform::ToneRecord& t : platform::headless_tones())
    if (t.hz == hz && t.ms == ms) ++n;
  return n;
}
inline int short_beeps() { return count_tones(1000, 25); }
inline int error_beeps() { return count_tones(1000, 75); }

// The topics a help hook was asked for, in order.
inline std::vector<int>& help_topics() {
  static std::vector<int> topics;
  return topics;
}
inline void record_help(int topic) { help_topics().push_back(topic); }

}  // namespace toolkit_test
