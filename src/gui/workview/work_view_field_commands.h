#pragma once
// Delete Field and Duplicate Field on the work view's selected field, without the
// widget. Each is one edit reported to the host with the model's content from before it,
// so Undo takes it back. Plain C++: tests drive them with a host of their own.

#include <functional>

struct LField;
class WorkViewLogic;
class WorkViewTools;
class WorkViewToolHost;

// The selected field while the view marks it (the Select tool, or the Rotate tool that
// tracks the field at the window centre); null otherwise, so that no command acts on a
// field the user cannot see.
const LField* ShownSelection(const WorkViewLogic& logic);

// The shown selection can be deleted or duplicated: it belongs to a blob, and no drag is
// in progress.
bool CanEditSelectedField(const WorkViewLogic& logic);

// Removes the selected field from its blob. fieldDestroying hears of it first (every view
// of the model drops its pointers to it), then the blob is retessellated and a frame
// drawn. False, nothing changed, when CanEditSelectedField is false.
bool DeleteSelectedField(WorkViewLogic& logic, WorkViewToolHost& host,
                         const std::function<void(const LField&)>& fieldDestroying);

// Adds a copy of the selected field to the same blob, its location moved by
// kDuplicateOffset along x and y, and selects it with the Select tool current (the
// Rotate tool's field tracking would otherwise take the selection at the next frame).
// False, nothing changed, when CanEditSelectedField is false.
bool DuplicateSelectedField(WorkViewLogic& logic, WorkViewTools& tools, WorkViewToolHost& host);

inline constexpr float kDuplicateOffset = 0.25f;
