// CString: the framework's string, a value holding narrow text.
#pragma once

#include <windows.h>

#include <string>

class CString {
 public:
  CString() = default;
  CString(const char* text) : text_(text ? text : "") {}  // NOLINT: converts like the framework's string
  CString(const std::string& text) : text_(text) {}       // NOLINT

  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  // printf-style formatting of integers, strings and characters (no floating
  // point), at most 1023 characters; the program uses "%d".
  void Format(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  // Loads string resource `id` of the program; false when there is none.
  BOOL LoadString(UINT id);
  int Compare(const char* other) const;

  operator const char*() const { return text_.c_str(); }  // NOLINT: the framework's implicit conversion
  const std::string& str() const { return text_; }

  CString& operator=(const char* text) {
    text_ = text ? text : "";
    return *this;
  }
  CString& operator+=(const CString& other) {
    text_ += other.text_;
    return *this;
  }
  CString& operator+=(const char* other) {
    text_ += other ? other : "";
    return *this;
  }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.text_ + b.text_); }
  friend CString operator+(const CString& a, const char* b) { return CString(a.text_ + (b ? b : "")); }
  friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
  friend bool operator==(const CString& a, const char* b) { return a.text_ == (b ? b : ""); }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const char* b) { return !(a == b); }

 private:
  std::string text_;
};

// String resource nIDS with "%1" replaced by lpsz1.
void AfxFormatString1(CString& rString, UINT nIDS, const char* lpsz1);
