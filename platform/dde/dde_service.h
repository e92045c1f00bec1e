// The DDE services of this program, by name: what DdeConnect reaches. A service answers a
// connection on a topic with a conversation, which serves execute transactions.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace dde {

enum class ExecuteResult {
    Processed,
    NotProcessed, // the command was refused
    Busy,
    TimedOut, // no answer within the transaction's time-out
};

class Conversation {
  public:
    virtual ~Conversation() = default;
    // `command` is the command text without its zero byte, in the Windows character set;
    // `timeoutMs` is how long the client waits for the answer.
    virtual ExecuteResult Execute(std::string_view command, unsigned long timeoutMs) = 0;
    // Why the last command was refused, in words ("cannot write FILE: No space left on device"),
    // or "" when the service gives no reason.
    virtual std::string Refusal() const { return {}; }
};

class Service {
  public:
    virtual ~Service() = default;
    // A conversation on `topic` (matched without regard to case), or null when the service does
    // not take one now.
    virtual std::unique_ptr<Conversation> Connect(std::string_view topic) = 0;
};

// Puts `service` under `name` (case does not matter), in place of any service of that name; a
// null service takes the name away. The program-group service is "PROGMAN" from the start.
void RegisterService(const std::string& name, std::shared_ptr<Service> service);
std::shared_ptr<Service> FindService(std::string_view name);

} // namespace dde
