/*
 * Parses decimal text by hand, so that any run of digits ends in a defined int.
 */
#include "decimal.h"

#include <climits>

int DecimalValue(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // Accumulate toward the negative side, which has room for INT_MIN.
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 - (*p - '0');
    if (value < INT_MIN) return negative ? INT_MIN : INT_MAX;
  }
  if (negative) return static_cast<int>(value);
  // 2147483648 without a minus arrives here as INT_MIN, which the loop lets through and no int can
  // negate.
  return value < -INT_MAX ? INT_MAX : static_cast<int>(-value);
}

int FrequencyValue(const char* text) {
  int value = DecimalValue(text);
  return value < 0 ? 0 : value;
}
