#include "requests.h"

#include <cstring>

namespace properties {

namespace {

bool InRange(int value, int lowest, int highest) { return value >= lowest && value <= highest; }

bool SetFits(const pwmctl::Request& r) {
  if (r.fields == 0 || (r.fields & ~pwmctl::kAllFields) != 0) return false;
  struct Value {
    uint32_t field;
    int value;
    bool fits;
  };
  const Value values[] = {
      {pwmctl::kPortField, r.port, promises::IsBoardPort(r.port)},
      {pwmctl::kFrequencyField, r.frequency, InRange(r.frequency, promises::kLowestFreq, promises::kHighestFreq)},
      {pwmctl::kDutyField, r.duty, InRange(r.duty, promises::kLowestDuty, promises::kHighestDuty)},
      {pwmctl::kEnableField, r.enable, r.enable == 0 || r.enable == 1},
  };
  for (const Value& value : values) {
    if ((r.fields & value.field) ? !value.fits : value.value != 0) return false;
  }
  return true;
}

}  // namespace

Asked ReadRawRequest(const std::vector<unsigned char>& bytes, ULONG_PTR tag) {
  Asked asked;
  if (tag != pwmctl::kRequestTag) {
    asked.shape = Asked::Shape::Foreign;
    return asked;
  }
  asked.shape = Asked::Shape::Malformed;
  if (bytes.size() != sizeof(pwmctl::Request)) return asked;
  pwmctl::Request r;
  std::memcpy(&r, bytes.data(), sizeof r);
  if (r.size != sizeof r || r.version != pwmctl::kVersion) return asked;
  bool fits = false;
  switch (r.command) {
    case static_cast<uint32_t>(pwmctl::Command::Set): fits = SetFits(r); break;
    case static_cast<uint32_t>(pwmctl::Command::Status):
    case static_cast<uint32_t>(pwmctl::Command::Show):
    case static_cast<uint32_t>(pwmctl::Command::Exit):
      fits = !r.fields && !r.port && !r.frequency && !r.duty && !r.enable;
      break;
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

}  // namespace properties
