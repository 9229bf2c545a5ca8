#pragma once
// The commands that create text variables: a "1D" defining one (name, length, question and
// initial value) and a "1" Escape asking the terminal to process a query; and the dialog that
// builds a host text variable marker for the text being typed.

#include <string>

// 1 when name is empty, or shorter than 20 characters, starts with a letter and holds letters,
// digits and "_" only.
int valid_variable_name(const char* name);

// The "1D" text "%s%s:%s%s%s": name, ",length" for 1-60, "?" when there is a question, the
// question, the initial value.
void variable_text(char* out, int size, const char* name, int length, const char* question,
                   const char* initial);

// Define Text Variable: asks the name, length, question, initial value and the three flags, then
// appends the "1D". Escape at any question appends nothing.
void DefineTextVariable();

// Query Text Variable: asks when the query runs and its command, then appends the query.
void QueryTextVariable();

// The host's text variable marker: 0x01, the justification letter (N, L, R, C), the length plus
// 32, the name in upper case, 0x01.
std::string bbs_variable_marker(char justification, int length, const char* name);

// The host text variable dialog: name, length and justification; returns the marker, or an empty
// string when cancelled, when the name is empty or when the window cannot open.
std::string MajorBbsVariableDialog();
