/*
 * Reads the log as complete lines, from the beginning or from a byte offset that the caller keeps
 * between calls.
 */
#include "sdk_log.h"

#include <windows.h>

namespace e2e {

std::vector<std::string> ReadLog(const std::string& path) {
  long long offset = 0;
  return ReadLogFrom(path, offset);
}

// The program appends while the driver reads, so the file is shared for
// writing. A line counts once its newline is there.
std::vector<std::string> ReadLogFrom(const std::string& path, long long& offset) {
  std::vector<std::string> lines;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A log that doesn't exist yet reads as no lines, and offset stays as it was.
  if (file == INVALID_HANDLE_VALUE) return lines;
  std::string content;
  LARGE_INTEGER at;
  at.QuadPart = offset;
  if (SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) {
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
  }
  CloseHandle(file);
  size_t start = 0;
  for (size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // start is now just past the last newline. From offset 10, "A\r\nB\nC" yields A and B and moves
  // offset to 15; C is read again once its newline has arrived.
  offset += static_cast<long long>(start);
  return lines;
}

void RemoveLog(const std::string& path) { DeleteFileA(path.c_str()); }

}  // namespace e2e
