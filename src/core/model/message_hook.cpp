/*
 * Keeps one process-wide message hook and passes each message to it, or to standard error while
 * the hook is empty.
 */
#include "core/model/message_hook.h"

#include <cstdio>
#include <utility>

namespace {

// Static inside the function, so it is constructed on first use.
ModelMessageHook& CurrentHook() {
    static ModelMessageHook hook;
    return hook;
}

} // namespace

void SetModelMessageHook(ModelMessageHook hook) {
    CurrentHook() = std::move(hook);
}

void ShowModelMessage(const std::string& text, const std::string& caption) {
    if (CurrentHook()) {
        CurrentHook()(text, caption);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}
