/*
 * Looks commands up in each target's two maps, handlers and enablers, and walks a chain in order,
 * skipping null entries, until one target answers. Running a command consults handlers alone; its
 * enabled state is not checked here.
 */
#include "platform/command_target.h"

namespace platform {

void CommandTarget::OnCommand(int id, Handler handler) {
    // A later registration for the same id replaces the earlier one.
    handlers_[id] = std::move(handler);
}

void CommandTarget::OnCommandEnable(int id, EnableHandler handler) {
    enablers_[id] = std::move(handler);
}

bool CommandTarget::HasHandler(int id) const {
    return handlers_.count(id) != 0;
}

bool CommandTarget::DispatchCommand(int id) {
    auto found = handlers_.find(id);
    if (found == handlers_.end()) {
        return false;
    }
    // A copy: the handler may replace its own table entry or destroy this target.
    Handler handler = found->second;
    handler();
    return true;
}

bool CommandTarget::DispatchEnable(CommandEnabler& enabler) {
    auto found = enablers_.find(enabler.Id());
    if (found != enablers_.end()) {
        // An enabler that sets nothing leaves the command enabled.
        found->second(enabler);
        return true;
    }
    // A handler without an enabler still ends the query, hiding any enabler for the id further
    // along the chain.
    if (HasHandler(enabler.Id())) {
        enabler.Enable(true);
        return true;
    }
    return false;
}

bool RouteCommand(const CommandChain& chain, int id) {
    for (CommandTarget* target : chain) {
        // Nothing touches the chain after a hit, since the handler may have destroyed its targets.
        if (target != nullptr && target->DispatchCommand(id)) {
            return true;
        }
    }
    return false;
}

CommandState QueryCommand(const CommandChain& chain, int id) {
    CommandEnabler enabler(id);
    for (CommandTarget* target : chain) {
        if (target != nullptr && target->DispatchEnable(enabler)) {
            return CommandState{enabler.Enabled(), enabler.Checked()};
        }
    }
    return CommandState{false, std::nullopt};
}

} // namespace platform
