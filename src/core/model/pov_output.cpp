/*
 * Sorts POV-Ray's console text line by line into a PovOutputSummary. Add gathers characters in
 * partial until a line end and hands the line to TakeLine, which tries progress first, then
 * warnings, then errors. Three flags carry over from one line to the next, so that a wrapped
 * message is joined to the one it continues. Finish belongs after the last piece, or a final line
 * without a line end stays unread.
 */
#include "core/model/pov_output.h"

#include "core/model/float_text.h"

namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// "Rendered N of M pixels ..." into N and M.
bool ReadProgress(std::string_view line, long long& done, long long& total) {
    const std::vector<std::string_view> words = SplitWords(line);
    return words.size() >= 5 && words[0] == "Rendered" && words[2] == "of" &&
           words[4] == "pixels" && ParseInt(words[1], done) && ParseInt(words[3], total);
}

// POV-Ray calls some warnings "Possible Parse Error" ("assumed_gamma not specified");
// they, and its "Parse Warning" lines, do not stop a render.
bool ReportsWarning(std::string_view line) {
    return Contains(line, "Possible Parse Error") || Contains(line, "Possible Error") ||
           Contains(line, "Warning:");
}

// "Possible Parse Error" contains "Parse Error", so a warning has to be ruled out before the error
// words are looked for.
bool ReportsError(std::string_view line) {
    return !ReportsWarning(line) &&
           (Contains(line, "Parse Error") || Contains(line, "Fatal error") ||
            Contains(line, "Render failed") || Contains(line, "Error:"));
}

} // namespace

bool ReadPovErrorPlace(std::string_view line, PovErrorPlace& place) {
    constexpr std::string_view kFile = "File '";
    constexpr std::string_view kLine = "' line ";
    if (line.substr(0, kFile.size()) != kFile) {
        return false;
    }
    // The name may hold quotes of its own: the marker is the last "' line N:" that is
    // followed by a number and a colon.
    for (std::size_t at = line.rfind(kLine); at != std::string_view::npos && at >= kFile.size();
         at = at == 0 ? std::string_view::npos : line.rfind(kLine, at - 1)) {
        const std::size_t digits = at + kLine.size();
        std::size_t end = digits;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9') {
            ++end;
        }
        long long number = 0;
        if (end == digits || end >= line.size() || line[end] != ':' ||
            !ParseInt(line.substr(digits, end - digits), number) || number < 1 ||
            number > 2147483647LL) {
            continue;
        }
        place.file = std::string(line.substr(kFile.size(), at - kFile.size()));
        place.line = static_cast<int>(number);
        place.text = std::string(Trim(line.substr(end + 1)));
        return true;
    }
    return false;
}

void PovOutputReader::Add(std::string_view piece) {
    for (char c : piece) {
        if (c == '\n' || c == '\r') {
            // TakeLine gets a view of partial, so the clearing has to wait until it returns.
            TakeLine(partial);
            partial.clear();
        } else {
            partial += c;
        }
    }
}

void PovOutputReader::Finish() {
    if (!partial.empty()) {
        TakeLine(partial);
        partial.clear();
    }
}

void PovOutputReader::TakeLine(std::string_view line) {
    if (line.empty()) {
        continueError = false;
        continueWarning = false;
        return;
    }
    long long done = 0, total = 0;
    if (ReadProgress(line, done, total)) {
        summary.renderedPixels = done;
        summary.totalPixels = total;
        continueError = false;
        continueWarning = false;
        return;
    }
    if (Contains(line, "POV-Ray finished")) {
        summary.finished = true;
    }
    // The words count here at the start of a line only; further in they can set failed through
    // ReportsError, but not fatal. There is no return, so the line is still filed with the errors
    // below.
    if (line.substr(0, 13) == "Render failed" || line.substr(0, 11) == "Fatal error") {
        summary.fatal = true;
    }
    // POV-Ray wraps a long message onto lines that start with a blank.
    const bool wrapped = line.front() == ' ';
    // A wrapped line after a warning belongs to it even when it holds "Error:", so this test comes
    // before the one for errors. It is added with its leading blank, which parts the words at the
    // seam.
    if (ReportsWarning(line) || (continueWarning && wrapped)) {
        if (!summary.warnings.empty()) {
            summary.warnings += wrapped ? "" : "\n";
        }
        summary.warnings += wrapped ? std::string(line) : std::string(Trim(line));
        continueWarning = true;
        continueError = false;
        return;
    }
    continueWarning = false;
    const bool error = ReportsError(line);
    const bool continuation = continueError && wrapped;
    if (error || continuation) {
        summary.failed = summary.failed || error;
        PovErrorPlace place;
        if (continuation) {
            // Without continuePlace, the wrapped text of an error that names no place would be
            // added to an earlier error's place.
            if (continuePlace && !summary.places.empty()) {
                summary.places.back().text += std::string(line);
            }
        } else {
            continuePlace = ReadPovErrorPlace(line, place);
            if (continuePlace) {
                summary.places.push_back(std::move(place));
            }
        }
        if (!summary.errors.empty()) {
            summary.errors += continuation ? "" : "\n";
        }
        summary.errors += continuation ? std::string(line) : std::string(Trim(line));
        continueError = true;
        return;
    }
    continueError = false;
    continuePlace = false;
}
