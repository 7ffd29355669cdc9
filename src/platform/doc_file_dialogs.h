#pragma once
// Connects the document manager's File New, Open and Save As choices to the platform's
// dialogs.
//
// File New: with more than one offered template, a pick list titled by the document-type
// string (32501) that lists their descriptions. File Open: one filter per visible template
// in list order, then every kind at once and every file; the template chosen last
// preselected and its directory the starting one. The chosen file's extension picks the
// template whatever filter is shown (a name no template fits goes to the shown filter's
// template, or is refused with a message under the last two); a template with
// kDtFollowDialogDirectory takes the chosen file's directory. Each of its filters lists its
// patterns in lower case too. Save As: the document's own template's filter, starting at
// the document's path.

#include <QWidget>

#include <functional>

namespace platform {

class DocManager;

// parent supplies the dialogs' owner window at the moment one opens (may give null).
void InstallDocFileDialogs(DocManager& manager, std::function<QWidget*()> parent);

} // namespace platform
