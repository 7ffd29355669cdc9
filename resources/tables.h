#pragma once
// The resource tables, each defined in the file named after its kind. Only the lookup
// functions and the tests read them directly.
#include "resources/resource_types.h"

namespace res {

extern const MenuResource kMenuTable[];
extern const int kMenuTableCount;

extern const AcceleratorResource kAcceleratorTable[];
extern const int kAcceleratorTableCount;

extern const StringEntry kStringTable[]; // sorted by id
extern const int kStringTableCount;

extern const StringEntry kCommandNameTable[]; // by command
extern const int kCommandNameTableCount;

extern const DialogTemplate kDialogTable[];
extern const int kDialogTableCount;

extern const CursorEntry kCursorTable[];
extern const int kCursorTableCount;

} // namespace res
