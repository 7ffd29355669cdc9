#pragma once
// A model document that keeps an undo history and a modified flag hears of every edit of
// its model made through a window: the work view's tools and commands, and the object
// list's Delete and Show.

#include "core/model/model_content.h"

class ModelEditSink {
public:
    virtual ~ModelEditSink() = default;
    // An edit is done; before is the model's content from just before it. An edit that
    // left the model as it was (OK in a dialog without a change) is not one: nothing is
    // recorded then. True when the model changed.
    virtual bool ModelEdited(ModelContent before) = 0;
};
