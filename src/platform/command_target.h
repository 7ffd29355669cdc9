#pragma once
// Command routing. A command is a number; menus, buttons and accelerators only carry it.
// Each window (and the application) is a CommandTarget with a response table: a handler
// per command it answers and, optionally, an enabler that decides the command's enabled
// and checked state. A command travels along a chain of targets until one answers it.

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

// What a menu item or button asks the chain before it is shown.
class CommandEnabler {
public:
    explicit CommandEnabler(int id) : id_(id) {}
    int Id() const { return id_; }
    void Enable(bool on) { enabled_ = on; }
    void SetCheck(bool on) { checked_ = on; }
    // Enabled unless a target's enabler said otherwise.
    bool Enabled() const { return enabled_; }
    // Unset when no target decided the check mark; the item keeps its look then.
    std::optional<bool> Checked() const { return checked_; }

private:
    int id_;
    bool enabled_ = true;
    std::optional<bool> checked_;
};

struct CommandState {
    bool enabled = false;
    std::optional<bool> checked;
};

class CommandTarget {
public:
    using Handler = std::function<void()>;
    using EnableHandler = std::function<void(CommandEnabler&)>;

    virtual ~CommandTarget() = default;

    // Response table entries.
    void OnCommand(int id, Handler handler);
    void OnCommandEnable(int id, EnableHandler handler);

    bool HasHandler(int id) const;
    // Runs the handler when this target answers id; false otherwise.
    virtual bool DispatchCommand(int id);
    // Lets this target decide the state of enabler's command; false when it has no say.
    // A target with an enabler decides; one with only a handler enables the command.
    virtual bool DispatchEnable(CommandEnabler& enabler);

private:
    std::unordered_map<int, Handler> handlers_;
    std::unordered_map<int, EnableHandler> enablers_;
};

using CommandChain = std::vector<CommandTarget*>;

// Sends id to the first target of chain that answers it; false when none does.
bool RouteCommand(const CommandChain& chain, int id);
// The state that chain gives id: disabled when no target has a say.
CommandState QueryCommand(const CommandChain& chain, int id);

} // namespace platform
