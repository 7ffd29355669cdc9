#pragma once
// The dialogs' transfer records: one per dialog kind for the whole process. A caller
// fills a record before it runs the dialog and reads it after OK; set-up copies the
// record into the controls and OK copies the controls back. Plain data, so that the
// work view's tools fill and read them without Qt.

#include <cstdint>
#include <string>
#include <vector>

// Texts of edits travel as fixed areas of this many characters, terminator included.
inline constexpr int kTransferTextSize = 255;

struct QBFieldModifyDlgXfer {
    char strength[kTransferTextSize];
    char locationX[kTransferTextSize];
    char distortionX[kTransferTextSize];
    char locationY[kTransferTextSize];
    char distortionY[kTransferTextSize];
    char locationZ[kTransferTextSize];
    char distortionZ[kTransferTextSize];
};

struct QBTessellateParamsDlgXfer {
    std::uint32_t specialCaseDecomp; // check box 101: 1 ticked, 0 clear
    char detailLevel[kTransferTextSize];
};

// Six check states (1 ticked, 0 clear) in the order the dialog creates its check boxes.
struct QBModelParamsDlgXfer {
    std::uint32_t antiAlias;
    std::uint32_t innerPolygonShading;
    std::uint32_t zBuffer;
    std::uint32_t wireframe;
    std::uint32_t autoFieldTracking;
    std::uint32_t backfaceCull;
};

// The list box's lines and selected line (-1: none).
struct QBObjectViewDlgXfer {
    std::vector<std::string> lines;
    int selection = -1;
};

extern QBFieldModifyDlgXfer fieldModifyXfer;
extern QBTessellateParamsDlgXfer tessellateParamsXfer;
extern QBModelParamsDlgXfer modelParamsXfer;
extern QBObjectViewDlgXfer objectViewXfer;

// Copies text into a transfer area, cut to fit and always terminated.
void SetTransferText(char (&area)[kTransferTextSize], const char* text);
