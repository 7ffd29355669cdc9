#pragma once
// The pieces of a POV-Ray scene script that the script view colours: directives
// ("#declare"), reserved words, strings, comments and numbers. A line is read on its own
// given how deep inside block comments it starts, since POV-Ray's block comments nest and
// are the only thing that carries from one line to the next.

#include <QStringView>

#include <vector>

enum class PovTokenKind : unsigned char { Directive, Keyword, String, Comment, Number };

struct PovToken {
    int start = 0;
    int length = 0;
    PovTokenKind kind = PovTokenKind::Keyword;
};

// Depths of block comments beyond this are counted as this.
inline constexpr int kPovMaxCommentDepth = 0x3fff;

// Reads line, which starts inside commentDepth block comments; appends its pieces to
// tokens when it is not null; returns the depth at the line's end.
int ScanPovLine(QStringView line, int commentDepth, std::vector<PovToken>* tokens);

// Whether word is one of POV-Ray 3.7's reserved words.
bool IsPovKeyword(QStringView word);
