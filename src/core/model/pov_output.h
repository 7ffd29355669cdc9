#pragma once
// What POV-Ray's console text says about a render, read as it arrives: the progress
// ("Rendered 1024 of 19200 pixels", lines ended by carriage returns), the errors and the
// warnings it reports, and whether it finished. Whether a render succeeded is for the
// exit status and the picture to say, unless POV-Ray's own last word was that it failed
// ("Render failed", a fatal error): the errors read here explain a failure, and the
// warnings ("Possible Parse Error: assumed_gamma not specified ...") never make one.

#include <string>
#include <string_view>
#include <vector>

// An error POV-Ray tied to a place in a scene file: "File 'NAME' line N: ... Error: ...".
struct PovErrorPlace {
    std::string file; // as POV-Ray wrote it: relative to its working folder, or absolute
    int line = 0;     // 1-based
    std::string text; // what follows "line N: ", with its wrapped lines joined
};

struct PovOutputSummary {
    long long renderedPixels = -1; // from the last progress line; -1 before the first
    long long totalPixels = -1;
    bool failed = false;   // "Render failed", a fatal error or a parse error was reported
    bool fatal = false;    // POV-Ray said it failed: "Render failed" or a fatal error
    bool finished = false; // "POV-Ray finished"
    // The lines that report errors, each with the line that continues it, joined by
    // line breaks: for the message the user sees.
    std::string errors;
    // The warnings, each with its wrapped lines, joined the same way.
    std::string warnings;
    // The errors that name a file and line, in the order POV-Ray reported them.
    std::vector<PovErrorPlace> places;
};

// Reads "File 'NAME' line N: TEXT" into place; false for any other line.
bool ReadPovErrorPlace(std::string_view line, PovErrorPlace& place);

class PovOutputReader {
public:
    // Text in the pieces it arrives in; a line cut between two pieces is read whole.
    void Add(std::string_view piece);
    // Reads a last line that had no line end yet.
    void Finish();
    const PovOutputSummary& Summary() const { return summary; }

private:
    void TakeLine(std::string_view line);

    std::string partial;
    bool continueError = false;   // the previous line was an error cut by POV-Ray's wrapping
    bool continuePlace = false;   // ... and it named a place, whose text the next line goes on
    bool continueWarning = false; // the previous line was a warning cut by the wrapping
    PovOutputSummary summary;
};
