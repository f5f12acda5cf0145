// Other processes asking the program: pwmctl run with a command line as a
// script would write it (now and then with a bad value or a stray option),
// also while the program's thread is inside the board's library for a
// change the user made; and other programs, of every kind (another user, a
// low-integrity one, ...), writing raw bytes of any shape and length to the
// program's pipe, well formed or not. What they should do is read by the
// suite's own rules (requests.h).
#include <climits>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model.h"
#include "program.h"
#include "requests.h"
#include "resource.h"
#include "session.h"

namespace properties {

namespace {

using Asks = control::Command;

// A taken request shows the panel, makes a device call, or ends the program.
void ApplyRequest(const Asked& asked, Model& model) {
  if (!model.running || model.otherAccount || asked.shape != Asked::Shape::Request) return;
  switch (static_cast<Asks>(asked.request.command)) {
    case Asks::Set:
      if (!model.aboutOpen) model.DeviceCall();
      break;
    case Asks::Show: model.ShowFromTray(); break;
    case Asks::Exit:
      if (!model.aboutOpen) model.End();
      break;
    default: break;
  }
}

// A value as a script writes it: mostly one pwmctl takes, now and then one
// it refuses.
rc::Gen<std::string> Number(rc::Gen<int> fine, std::vector<std::string> refused) {
  return rc::gen::weightedOneOf<std::string>(
      {{6, rc::gen::map(fine, [](int value) { return std::to_string(value); })}, {1, rc::gen::elementOf(refused)}});
}

template <typename T>
rc::Gen<std::optional<T>> Maybe(rc::Gen<T> gen) {
  return rc::gen::weightedOneOf<std::optional<T>>(
      {{1, rc::gen::just(std::optional<T>())},
       {1, rc::gen::map(gen, [](T value) { return std::optional<T>(value); })}});
}

// What pwmctl takes as a value: decimal digits, not too many of them.
std::optional<int> Decimal(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::stoi(text);
}

struct PwmctlCommandLine : Command {
  Asks command = *rc::gen::weightedOneOf<Asks>({{3, rc::gen::just(Asks::Status)},
                                                {8, rc::gen::just(Asks::Set)},
                                                {2, rc::gen::just(Asks::Show)},
                                                {1, rc::gen::just(Asks::Exit)}});
  std::optional<std::string> port =
      *Maybe(Number(rc::gen::elementOf(std::vector<int>(std::begin(kPortNumbers), std::end(kPortNumbers))),
                    {"4", "6", "16", "-1", "Port 14"}));
  std::optional<std::string> freq = *Maybe(Number(
      rc::gen::weightedOneOf<int>(
          {{1, rc::gen::elementOf(std::vector<int>(std::begin(kPresetFrequencies), std::end(kPresetFrequencies)))},
           {1, rc::gen::inRange(kLowestFreq, kHighestFreq + 1)}}),
      {"100000", "-5", "1k", "99999999999"}));
  std::optional<std::string> duty =
      *Maybe(Number(rc::gen::weightedOneOf<int>(
                        {{1, rc::gen::elementOf(std::vector<int>(std::begin(kPresetDuties), std::end(kPresetDuties)))},
                         {1, rc::gen::inRange(kLowestDuty, kHighestDuty + 1)}}),
                    {"101", "-1", "50%"}));
  std::optional<bool> on = *Maybe(rc::gen::arbitrary<bool>());
  bool json = *rc::gen::weightedOneOf<bool>({{2, rc::gen::just(false)}, {1, rc::gen::just(true)}});
  bool equalsForm = *rc::gen::arbitrary<bool>();
  bool stray = *rc::gen::weightedOneOf<bool>({{12, rc::gen::just(false)}, {1, rc::gen::just(true)}});

  std::vector<std::string> Arguments() const {
    static const char* const kNames[] = {"status", "set", "show", "exit"};
    std::vector<std::string> arguments{kNames[static_cast<int>(command) - 1]};
    auto option = [&](const char* name, const std::optional<std::string>& value) {
      if (!value) return;
      if (equalsForm) {
        arguments.push_back(std::string(name) + "=" + *value);
      } else {
        arguments.push_back(name);
        arguments.push_back(*value);
      }
    };
    if (command == Asks::Set) {
      option("--port", port);
      option("--freq", freq);
      option("--duty", duty);
      if (on) arguments.push_back(*on ? "--on" : "--off");
    }
    if (json && (command == Asks::Status || command == Asks::Set)) arguments.push_back("--json");
    if (stray) arguments.push_back("--verbose");
    // pwmctl alone is pwmctl status.
    if (command == Asks::Status && arguments.size() == 1 && !equalsForm) arguments.clear();
    return arguments;
  }

  Asked Expected() const {
    Asked asked;
    asked.pwmctl = true;
    asked.json = json && (command == Asks::Status || command == Asks::Set);
    asked.request.command = static_cast<uint32_t>(command);
    asked.shape = stray ? Asked::Shape::UsageError : Asked::Shape::Request;
    if (command != Asks::Set) return asked;
    control::Request& request = asked.request;
    auto take = [&](const std::optional<std::string>& text, uint32_t field, int32_t& target, bool (*fits)(int)) {
      if (!text) return;
      std::optional<int> value = Decimal(*text);
      if (!value || !fits(*value)) asked.shape = Asked::Shape::UsageError;
      request.fields |= field;
      target = value.value_or(0);
    };
    take(port, control::kPortField, request.port, [](int v) { return IsBoardPort(v); });
    take(freq, control::kFrequencyField, request.frequency,
         [](int v) { return v >= kLowestFreq && v <= kHighestFreq; });
    take(duty, control::kDutyField, request.duty, [](int v) { return v >= kLowestDuty && v <= kHighestDuty; });
    if (on) {
      request.fields |= control::kEnableField;
      request.enable = *on ? 1 : 0;
    }
    if (request.fields == 0) asked.shape = Asked::Shape::UsageError;
    return asked;
  }

  void run(const Model&, Session& session) const override {
    std::ostringstream event;
    show(event);
    std::vector<std::string> arguments = Arguments();
    session.Request(event.str(), Expected(), [arguments] { return AnsweredBy(program_test::Pwmctl(arguments)); });
  }
  void apply(Model& model) const override { ApplyRequest(Expected(), model); }
  void show(std::ostream& out) const override {
    out << "run pwmctl";
    for (const std::string& argument : Arguments()) out << " " << argument;
  }
};

struct RawRequest : Command {
  // Mostly pwmctl's kind, often one the program does not serve.
  ClientKind client = *rc::gen::weightedOneOf<ClientKind>(
      {{10, rc::gen::just(ClientKind::Medium)},
       {2, rc::gen::just(ClientKind::High)},
       {4, rc::gen::element(ClientKind::Low, ClientKind::AppContainer, ClientKind::OtherUser, ClientKind::OtherSession,
                            ClientKind::Remote)}});
  uint32_t command = *rc::gen::weightedOneOf<uint32_t>({{2, rc::gen::just(1u)},
                                                        {6, rc::gen::just(2u)},
                                                        {2, rc::gen::just(3u)},
                                                        {1, rc::gen::just(4u)},
                                                        {1, rc::gen::element<uint32_t>(0, 9, 0xFFFFFFFF)}});
  uint32_t fields = *rc::gen::weightedOneOf<uint32_t>({{8, rc::gen::inRange<uint32_t>(1, 16)},
                                                       {2, rc::gen::just(0u)},
                                                       {1, rc::gen::element<uint32_t>(16, 0x80000000u, 0xFFFFFFFFu)}});
  int32_t port = *rc::gen::weightedOneOf<int32_t>(
      {{4, rc::gen::elementOf(std::vector<int32_t>(std::begin(kPortNumbers), std::end(kPortNumbers)))},
       {1, rc::gen::element<int32_t>(4, 6, 16, -1, INT_MIN, INT_MAX)}});
  int32_t frequency =
      *rc::gen::weightedOneOf<int32_t>({{4, rc::gen::inRange<int32_t>(kLowestFreq, kHighestFreq + 1)},
                                        {1, rc::gen::element<int32_t>(kHighestFreq + 1, -1, INT_MIN, INT_MAX)}});
  int32_t duty = *rc::gen::weightedOneOf<int32_t>({{4, rc::gen::inRange<int32_t>(kLowestDuty, kHighestDuty + 1)},
                                                   {1, rc::gen::element<int32_t>(101, -1, INT_MIN)}});
  int32_t enable =
      *rc::gen::weightedOneOf<int32_t>({{4, rc::gen::element<int32_t>(0, 1)}, {1, rc::gen::element<int32_t>(2, -1)}});
  // Mostly the values a request leaves alone are 0, as they must be.
  bool tidy = *rc::gen::weightedOneOf<bool>({{4, rc::gen::just(true)}, {1, rc::gen::just(false)}});
  // The frame: as it must be, or its size field, its version or its length
  // wrong; a length beyond the longest message the program reads, too.
  int frame = *rc::gen::weightedOneOf<int>({{12, rc::gen::just(0)}, {1, rc::gen::inRange(1, 5)}});
  // The version: 1 as pwmctl sends these commands, or 2, whose record is
  // longer by an empty profile name.
  uint32_t version = *rc::gen::weightedOneOf<uint32_t>({{3, rc::gen::just(1u)}, {1, rc::gen::just(2u)}});
  int length = *rc::gen::weightedOneOf<int>({{6, rc::gen::inRange(0, 65)}, {1, rc::gen::inRange(65, 1200)}});
  uint32_t wrong = *rc::gen::element<uint32_t>(0, 3, 31, 33, 0xFFFFFFFF);

  std::vector<unsigned char> Bytes() const {
    control::Request request;
    request.command = command;
    request.fields = fields;
    bool set = command == static_cast<uint32_t>(Asks::Set);
    auto value = [&](uint32_t field, int32_t given) { return !tidy || (set && (fields & field)) ? given : 0; };
    request.port = value(control::kPortField, port);
    request.frequency = value(control::kFrequencyField, frequency);
    request.duty = value(control::kDutyField, duty);
    request.enable = value(control::kEnableField, enable);
    if (tidy && !set) request.fields = 0;
    request.version = version;
    request.size = version == 1 ? 32 : 68;
    if (frame == 1) request.size = wrong;
    if (frame == 2) request.version = wrong;
    // A name where none belongs.
    if (frame == 4) request.profile[0] = 'x';
    std::vector<unsigned char> bytes(version == 1 ? 32 : 68);
    std::memcpy(bytes.data(), &request, bytes.size());
    if (frame == 3) bytes.resize(static_cast<size_t>(length == 32 || length == 68 ? length + 1 : length), 0xA5);
    return bytes;
  }

  void checkPreconditions(const Model& model) const override { RC_PRE(model.running); }
  void run(const Model&, Session& session) const override {
    std::ostringstream event;
    show(event);
    std::vector<unsigned char> bytes = Bytes();
    Asked asked = ReadRawRequest(bytes, client);
    session.Request(event.str(), asked, [bytes, this] {
      Answered answered;
      answered.raw = program_test::SendRawBytes(bytes, ClientOf(client));
      return answered;
    });
  }
  void apply(Model& model) const override { ApplyRequest(ReadRawRequest(Bytes(), client), model); }
  void show(std::ostream& out) const override {
    std::vector<unsigned char> bytes = Bytes();
    out << NameOf(client) << " writes " << bytes.size() << " bytes to the program's pipe:";
    for (size_t i = 0; i < bytes.size() && i < 40; ++i) out << " " << static_cast<int>(bytes[i]);
    if (bytes.size() > 40) out << " ...";
  }
};

// pwmctl asks for a change while the program's thread is inside the board's
// library for the user's choice of a duty preset in the tray menu: the
// request waits for the handler's end, then is taken (the handler's save
// does not undo it). When the choice calls no device (the icon is gone),
// pwmctl asks afterwards.
struct SetDuringATrayPreset : PwmctlCommandLine {
  int preset = *rc::gen::inRange(0, 5);

  SetDuringATrayPreset() {
    command = Asks::Set;
    stray = false;
    if (!port && !freq && !duty && !on) on = true;
  }
  void checkPreconditions(const Model& model) const override {
    RC_PRE(model.InTray() && !model.aboutOpen && !model.otherAccount);
  }
  void run(const Model&, Session& session) const override {
    std::ostringstream event;
    show(event);
    session.RequestDuring(event.str(), Expected(), ID_TRAY_DUTYCYCLE0 + preset, Arguments());
  }
  void apply(Model& model) const override {
    model.DeviceCall();
    ApplyRequest(Expected(), model);
  }
  void show(std::ostream& out) const override {
    out << "choose \"Duty Cycle " << kPresetDuties[preset] << "%\" in the tray menu, and while its device call runs";
    PwmctlCommandLine::show(out << ", ");
  }
};

}  // namespace

WeightedCommands RequestCommands(const Model& model) {
  WeightedCommands commands = {{model.running ? 3u : 1u, Make<PwmctlCommandLine>()}};
  if (model.running) commands.push_back({3, Make<RawRequest>()});
  if (model.InTray() && !model.aboutOpen && !model.otherAccount) {
    commands.push_back({1, Make<SetDuringATrayPreset>()});
  }
  return commands;
}

}  // namespace properties
