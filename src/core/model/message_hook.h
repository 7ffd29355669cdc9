#pragma once
// How the modelling core tells the user about a failure it cannot hide (a run of the
// polygonizer that ran out of storage, a surface too fine to make). The program routes the
// hook to a message box; until it does, messages go to standard error.
//
// A message travels as its English form with %1, %2, ... standing for its arguments, so
// that the program can show it in the user's language: the forms and captions are marked
// with PEBBLE_TR_NOOP, which lupdate reads as QT_TRANSLATE_NOOP (context "ModelMessage").

#include <functional>
#include <string>
#include <vector>

#ifndef PEBBLE_TR_NOOP
#define PEBBLE_TR_NOOP(context, text) text
#endif

struct ModelMessage {
    std::string form;                   // English, %1 ... %9 for the arguments
    std::vector<std::string> arguments; // in the order of their numbers
    std::string caption;

    // The form with its arguments filled in.
    std::string Text() const;
};

using ModelMessageHook = std::function<void(const ModelMessage& message)>;

// An empty hook restores the default (standard error).
void SetModelMessageHook(ModelMessageHook hook);
void ShowModelMessage(const ModelMessage& message);
// A message without arguments.
void ShowModelMessage(const std::string& text, const std::string& caption);
