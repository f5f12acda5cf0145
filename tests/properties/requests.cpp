/*
 * Works out, independently of the program, what a raw request means and what text or bytes should
 * answer it. A client kind is looked up in one table, which gives both the simulated client and
 * whether it is served. Raw bytes pass through a chain of checks, and the first that fails settles
 * the result. The last two functions build the expected state line and reply record, for
 * comparison with what came back.
 */
#include "requests.h"

#include <cstring>

namespace properties {

namespace {

bool InRange(int value, int lowest, int highest) { return value >= lowest && value <= highest; }

bool SetFits(const control::Request& r) {
  // A set must name at least one field, and a bit outside kAllFields rejects it.
  if (r.fields == 0 || (r.fields & ~control::kAllFields) != 0) return false;
  struct Value {
    uint32_t field;
    int value;
    bool fits;
  };
  const Value values[] = {
      {control::kPortField, r.port, promises::IsBoardPort(r.port)},
      {control::kFrequencyField, r.frequency, InRange(r.frequency, promises::kLowestFreq, promises::kHighestFreq)},
      {control::kDutyField, r.duty, InRange(r.duty, promises::kLowestDuty, promises::kHighestDuty)},
      {control::kEnableField, r.enable, r.enable == 0 || r.enable == 1},
  };
  for (const Value& value : values) {
    // A named field must be in range, and an unnamed one must be zero: with only kDutyField set, a
    // port of 14 fails even if the board has that port.
    if ((r.fields & value.field) ? !value.fits : value.value != 0) return false;
  }
  return true;
}

struct KindEntry {
  ClientKind kind;
  const char* name;
  winsim::ProcessIdentity identity;
  bool elevated;
  bool remote;
  bool served;
};

const KindEntry kKinds[] = {
    {ClientKind::Medium, "the user's unelevated program", {}, false, false, true},
    {ClientKind::High, "the user's elevated program", {winsim::kDesktopUser, 1, 0x3000, false}, true, false, true},
    {ClientKind::Low,
     "a low-integrity program of the user",
     {winsim::kDesktopUser, 1, 0x1000, false},
     false,
     false,
     false},
    {ClientKind::AppContainer,
     "an app container of the user",
     {winsim::kDesktopUser, 1, 0x1000, true},
     false,
     false,
     false},
    {ClientKind::OtherUser,
     "another user's program",
     {"S-1-5-21-2177319407-3581561834-2146710553-1002", 1, 0x2000, false},
     false,
     false,
     false},
    {ClientKind::OtherSession,
     "the user's program in another session",
     {winsim::kDesktopUser, 2, 0x2000, false},
     false,
     false,
     false},
    {ClientKind::Remote, "the user's program on another computer", {}, false, true, false},
};

const KindEntry& EntryOf(ClientKind kind) {
  for (const KindEntry& entry : kKinds) {
    if (entry.kind == kind) return entry;
  }
  // A kind without a row falls back to the first one, Medium, which is served, so a new kind needs
  // its own row.
  return kKinds[0];
}

}  // namespace

program_test::Client ClientOf(ClientKind kind) {
  const KindEntry& entry = EntryOf(kind);
  return {entry.identity, entry.elevated, entry.remote};
}

const char* NameOf(ClientKind kind) { return EntryOf(kind).name; }

Answered AnsweredBy(const program_test::PwmctlRun& run) {
  Answered answered;
  answered.exitCode = run.exitCode;
  answered.out = run.out;
  answered.err = run.err;
  return answered;
}

bool Served(ClientKind kind) { return EntryOf(kind).served; }

Asked ReadRawRequest(const std::vector<unsigned char>& bytes, ClientKind client) {
  Asked asked;
  if (!Served(client)) {
    // The bytes are not looked at, so version keeps its default of 1 whatever was sent.
    asked.shape = Asked::Shape::RefusedClient;
    return asked;
  }
  // Malformed holds until every check below has passed, so each early return reports it.
  asked.shape = Asked::Shape::Malformed;
  uint32_t head[2];
  if (bytes.size() < sizeof head) return asked;
  std::memcpy(head, bytes.data(), sizeof head);
  // Kept before the checks, so a malformed request still carries the version its reply is built
  // for.
  asked.version = head[1];
  if (head[1] != 1 && head[1] != 2) {
    asked.refusal = control::kVersionUnknown;
    return asked;
  }
  const size_t size = head[1] == 1 ? 32 : 68;
  // The length received and the size the record claims must both match: 68 bytes marked version 1
  // fail.
  if (bytes.size() != size || head[0] != size) return asked;
  control::Request r;
  // Version 1 fills only the first 32 bytes of r.
  std::memcpy(&r, bytes.data(), size);
  // Every byte counts, so text after a leading zero is refused too.
  for (char c : r.profile) {
    if (c) return asked;
  }
  bool fits = false;
  switch (r.command) {
    case static_cast<uint32_t>(control::Command::Set): fits = SetFits(r); break;
    case static_cast<uint32_t>(control::Command::Status):
    case static_cast<uint32_t>(control::Command::Show):
    case static_cast<uint32_t>(control::Command::Exit):
      fits = !r.fields && !r.port && !r.frequency && !r.duty && !r.enable;
      break;
    // An unknown command leaves fits false.
    default: break;
  }
  if (!fits) return asked;
  asked.shape = Asked::Shape::Request;
  asked.request = r;
  return asked;
}

std::string StateLine(const promises::DeviceCall& call, bool json) {
  const std::string port = std::to_string(call.port), freq = std::to_string(call.freq),
                    duty = std::to_string(call.duty);
  if (json) {
    return "{\"port\":" + port + ",\"frequency\":" + freq + ",\"duty\":" + duty +
           ",\"enabled\":" + (call.enable ? "true" : "false") + "}\n";
  }
  return "Port " + port + ", " + freq + " Hz, " + duty + "%, " + (call.enable ? "on" : "off") + "\n";
}

std::vector<unsigned char> ReplyBytes(control::Answer answer, const std::optional<promises::DeviceCall>& state,
                                      uint32_t version) {
  control::Reply reply;
  reply.answer = answer;
  const bool refused = answer == control::kVersionUnknown;
  reply.version = refused ? 2 : version;
  // The condition groups as (refused || version == 1), so a refusal names version 2 yet has 28
  // bytes, not 1240.
  reply.size = refused || version == 1 ? 28 : 1240;
  if (state) {
    reply.port = state->port;
    reply.frequency = state->freq;
    reply.duty = state->duty;
    reply.enable = state->enable;
  }
  std::vector<unsigned char> bytes(reply.size);
  // The shorter reply is the first 28 bytes of the same record.
  std::memcpy(bytes.data(), &reply, reply.size);
  return bytes;
}

}  // namespace properties
