// Text to number the way the C library's atoi reads it (leading blanks, an
// optional sign, then decimal digits up to the first other character; 0 when
// there are none), except that a number beyond the int range saturates at
// INT_MAX or INT_MIN instead of overflowing.
#pragma once

int DecimalValue(const char* text);
