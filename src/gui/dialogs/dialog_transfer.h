#pragma once
// Moves a transfer record's members between a dialog's controls and the record: into
// the controls when the dialog sets itself up, out of them when OK closes it.

#include "gui/dialogs/transfer_records.h"

#include <cstdint>

class QLineEdit;
class QString;

namespace platform {
class Dialog;
}

enum class TransferDirection { IntoControls, OutOfControls };

// An edit's text and a 255-character area (the edit holds at most 254 characters).
void TransferEdit(platform::Dialog& dialog, int id, char (&area)[kTransferTextSize],
                  TransferDirection direction);
// A check box's state and a 32-bit value, 1 ticked and 0 clear.
void TransferCheck(platform::Dialog& dialog, int id, std::uint32_t& state,
                   TransferDirection direction);
// Limits an edit to what its transfer area holds.
void LimitEditText(platform::Dialog& dialog, int id);

// The number an edit holds, read as atof reads it but in the C conventions whatever the
// locale ("1.5abc" is 1.5, "abc" is 0), except that in a text without a point a comma
// stands for it ("0,2" is 0.2). A number that is not finite as a float (nan,
// inf, 1e999) is refused: a message says so, the edit gets `keep` back, selected, with
// the focus, and the result is false with `out` untouched.
bool ReadFiniteEdit(platform::Dialog& dialog, QLineEdit& edit, const QString& keep, float& out);
