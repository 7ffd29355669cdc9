/*
 * Fills numbered arguments into a message's form and passes the message to the installed hook, or
 * prints it to standard error as "caption: text" when the hook is empty. Setting and showing share
 * one hook, kept in a function-local static.
 */
#include "core/model/message_hook.h"

#include <cstdio>
#include <utility>

namespace {

ModelMessageHook& CurrentHook() {
    static ModelMessageHook hook;
    return hook;
}

} // namespace

std::string ModelMessage::Text() const {
    std::string text;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const char next = i + 1 < form.size() ? form[i + 1] : '\0';
        const std::size_t number = static_cast<std::size_t>(next - '0');
        // With one argument, "%1" is replaced by it, while "%2" or a '%' at the end is copied as
        // it stands.
        if (form[i] == '%' && next >= '1' && next <= '9' && number <= arguments.size()) {
            text += arguments[number - 1];
            ++i;
        } else {
            text += form[i];
        }
    }
    return text;
}

void SetModelMessageHook(ModelMessageHook hook) {
    CurrentHook() = std::move(hook);
}

void ShowModelMessage(const ModelMessage& message) {
    if (CurrentHook()) {
        CurrentHook()(message);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", message.caption.c_str(), message.Text().c_str());
}

void ShowModelMessage(const std::string& text, const std::string& caption) {
    ShowModelMessage(ModelMessage{text, {}, caption});
}
