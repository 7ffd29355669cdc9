/*
 * Fills the document manager with templates that each join a file pattern and flags to one
 * function making the document and one making its view. The view functions cast the document
 * without a check, so the two functions of a template must be changed together. Afterwards it
 * installs the file dialogs and gives the image and script views their test for a running print
 * job.
 */
#include "gui/app/doc_templates.h"

#include "gui/app/qb_app.h"
#include "gui/imageview/qb_image_view.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/povedit/qb_pov_edit_view.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/doc_file_dialogs.h"
#include "platform/doc_manager.h"
#include "platform/mdi_frame.h"
#include "platform/text_file_document.h"

namespace {

using platform::DocTemplate;
using platform::Document;

// Views that do not exist yet give no view: the document is then not created.
platform::View* NoView(Document&) {
    return nullptr;
}

std::unique_ptr<Document> MakeModelDocument() {
    return std::make_unique<QBMDocument>();
}
std::unique_ptr<Document> MakeFileDocument() {
    return std::make_unique<platform::FileDocument>();
}
std::unique_ptr<Document> MakeScriptDocument() {
    return std::make_unique<platform::TextFileDocument>();
}
// The cast holds because the script template pairs this function with MakeScriptDocument; another
// document type here would be undefined behaviour.
platform::View* MakeScriptView(Document& document) {
    return new QBPOVEditView(static_cast<platform::TextFileDocument&>(document));
}
platform::View* MakeImageView(Document& document) {
    return new QBImageView(static_cast<platform::FileDocument&>(document));
}
// Passed on as a function, not as a window: QBApp's constructor registers the templates before the
// main frame exists. Gives null while there is no application.
QWidget* DialogOwner() {
    QBApp* app = TheApp();
    return app != nullptr ? app->GetMainWindow() : nullptr;
}

} // namespace

void RegisterDocTemplates(platform::DocManager& manager) {
    // The object list view of a model; hidden, so nothing creates it through here.
    manager.AddTemplate(std::make_unique<DocTemplate>(
        QT_TRANSLATE_NOOP("DocTemplate", "Pebble Model (*.QMD)"), "*.QMD", "", "QMD",
        kModelListTemplateFlags, MakeModelDocument, NoView));
    // Shares its pattern and document type with the template above; the flags and the view
    // function tell them apart.
    manager.AddTemplate(std::make_unique<DocTemplate>(
        QT_TRANSLATE_NOOP("DocTemplate", "Pebble Model (*.QMD)"), "*.QMD", "", "QMD",
        kModelTemplateFlags, MakeModelDocument, [](Document& document) -> platform::View* {
            return new QBQBMWorkView(static_cast<QBMDocument&>(document));
        }));
    // Our own readers' five formats, then every picture Qt's readers and plug-ins take.
    manager.AddTemplate(std::make_unique<DocTemplate>(
        QT_TRANSLATE_NOOP("DocTemplate", "Image Files (*.*)"), PicturePatterns(), "", "",
        kImageTemplateFlags, MakeFileDocument, MakeImageView));
    manager.AddTemplate(std::make_unique<DocTemplate>(
        QT_TRANSLATE_NOOP("DocTemplate", "POVRay 2.2 (*.POV)"), "*.POV", "", "POV",
        kScriptTemplateFlags, MakeScriptDocument, MakeScriptView));
    platform::InstallDocFileDialogs(manager, DialogOwner);
    // Looks the application up at each call, so the answer follows the current printingCount;
    // without an application it is false.
    QBImageView::printingInProgress = [] {
        QBApp* app = TheApp();
        return app != nullptr && app->printingCount != 0;
    };
    // Copies the test just set, so this line must come after that assignment.
    QBPOVEditView::printingInProgress = QBImageView::printingInProgress;
}
