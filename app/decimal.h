// Text to number the way the C library's atoi reads it (leading blanks, an
// optional sign, then decimal digits up to the first other character; 0 when
// there are none), except that a number beyond the int range saturates at
// INT_MAX or INT_MIN instead of overflowing.
#pragma once

int DecimalValue(const char* text);

// The frequency the custom-frequency box gives: its DecimalValue, except that
// a negative number gives 0. The box takes only digits from the keyboard, but
// a paste brings in any text, and a sign pasted before the digits must not
// send a negative frequency to the board.
int FrequencyValue(const char* text);
