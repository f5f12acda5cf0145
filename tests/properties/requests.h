// Requests from other processes, as the suite sees them: who asked (pwmctl,
// or another program over the pipe as a client of some kind), what was asked
// (a pwmctl command line, or raw bytes read by the suite's own rules), and
// what came back. The program's answer is checked against this reading by
// invariant 8.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "control_protocol.h"
#include "program.h"
#include "promises.h"

namespace properties {

// The clients of the program's pipe: pwmctl's kind (the desktop's user
// unelevated, at medium integrity, in the program's session) and every other.
enum class ClientKind { Medium, High, Low, AppContainer, OtherUser, OtherSession, Remote };
program_test::Client ClientOf(ClientKind kind);
const char* NameOf(ClientKind kind);
// Whether the program serves a client of this kind, as it promises: its own
// user in its own session, at medium integrity or higher, not in an
// AppContainer, on this computer.
bool Served(ClientKind kind);

struct Asked {
  enum class Shape {
    RefusedClient,  // raw bytes from a client the program does not serve
    Malformed,      // raw bytes that are no request the format allows
    UsageError,     // a pwmctl command line with a bad value or option: nothing is sent
    Request,        // a well-formed request
  };
  Shape shape = Shape::Request;
  control::Request request;                       // for Request
  control::Answer refusal = control::kMalformed;  // for Malformed: kMalformed or kVersionUnknown
  uint32_t version = 1;                           // the request's version, which the reply's record follows
  bool pwmctl = false;                            // asked through pwmctl's command line (else raw bytes)
  bool json = false;                              // pwmctl --json
};

// Raw bytes read by the format's rules: the version first (one the program
// does not speak, 1 and 2 aside, is refused as such), then the size (32
// bytes in version 1, 68 in version 2), a known command, no fields but for a
// set, a set's values among the board's ports and the ranges the program
// promises, and an empty profile name.
Asked ReadRawRequest(const std::vector<unsigned char>& bytes, ClientKind client);

struct Answered {
  int exitCode = 0;               // pwmctl's
  std::string out;                // pwmctl's stdout
  std::string err;                // pwmctl's stderr
  program_test::RawExchange raw;  // raw bytes: what the client met
};

// What a run of pwmctl answered.
Answered AnsweredBy(const program_test::PwmctlRun& run);

// What pwmctl prints for a state, written out here from the format pwmctl
// promises: "Port 14, 200 Hz, 50%, on", or the JSON object.
std::string StateLine(const promises::DeviceCall& call, bool json);

// The reply's bytes for an answer, with the state for a status or set done:
// 28 bytes in version 1, 1240 in version 2, and 28 for a version refused,
// which names the program's own, 2.
std::vector<unsigned char> ReplyBytes(control::Answer answer, const std::optional<promises::DeviceCall>& state,
                                      uint32_t version);

}  // namespace properties
