#pragma once
// The entry point's guard: an exception that escapes the application's run is shown in
// the "Exception" message box and the program's result becomes -1.

#include <functional>

int RunProgram(const std::function<int()>& run);
