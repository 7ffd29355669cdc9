#pragma once
// How the modelling core tells the user about a failure it cannot hide (a run of the
// polygonizer that ran out of storage). The program routes the hook to a message box;
// until it does, messages go to standard error.

#include <functional>
#include <string>

using ModelMessageHook = std::function<void(const std::string& text, const std::string& caption)>;

// An empty hook restores the default (standard error).
void SetModelMessageHook(ModelMessageHook hook);
void ShowModelMessage(const std::string& text, const std::string& caption);
