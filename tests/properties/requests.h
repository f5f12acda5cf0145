// Requests from other processes, as the suite sees them: what was asked (a
// pwmctl command line, or raw bytes read by the suite's own rules), and what
// came back. The program's answer is checked against this reading by
// invariant 8.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "control_request.h"
#include "promises.h"

namespace properties {

struct Asked {
  enum class Shape {
    Foreign,     // raw bytes with a tag that is not the request's: for some other window
    Malformed,   // raw bytes that are no request the format allows
    UsageError,  // a pwmctl command line with a bad value or option: nothing is sent
    Request,     // a well-formed request
  };
  Shape shape = Shape::Request;
  pwmctl::Request request;  // for Request
  bool pwmctl = false;      // asked through pwmctl's command line (else raw bytes)
  bool json = false;        // pwmctl --json
};

// Raw bytes read by the format's rules: the size and version, a known
// command, no fields but for a set, and a set's values among the board's
// ports and the ranges the program promises.
Asked ReadRawRequest(const std::vector<unsigned char>& bytes, ULONG_PTR tag);

struct Answered {
  int exitCode = 0;         // pwmctl's
  std::string out;          // pwmctl's stdout
  std::string err;          // pwmctl's stderr
  LRESULT answer = 0;       // the panel's, for raw bytes
  int replies = 0;          // raw bytes: replies that came back
  bool replyWindow = true;  // raw bytes: sent naming a reply window
};

// What pwmctl prints for a state, written out here from the format pwmctl
// promises: "Port 14, 200 Hz, 50%, on", or the JSON object.
std::string StateLine(const promises::DeviceCall& call, bool json);

}  // namespace properties
