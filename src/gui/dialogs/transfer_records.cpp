/*
 * Defines the process-wide records, zeroed or without a selection at start, and the copy that
 * keeps at most 254 characters, a null text giving an empty area.
 */
#include "gui/dialogs/transfer_records.h"

#include <cstring>

QBFieldModifyDlgXfer fieldModifyXfer = {};
QBTessellateParamsDlgXfer tessellateParamsXfer = {};
QBModelParamsDlgXfer modelParamsXfer = {};
QBObjectViewDlgXfer objectViewXfer;

void SetTransferText(char (&area)[kTransferTextSize], const char* text) {
    std::strncpy(area, text != nullptr ? text : "", kTransferTextSize - 1);
    area[kTransferTextSize - 1] = '\0';
}
