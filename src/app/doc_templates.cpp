#include "app/doc_templates.h"

#include "model/document/qbm_document.h"
#include "platform/doc_manager.h"
#include "workview/qbqbm_work_view.h"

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

} // namespace

void RegisterDocTemplates(platform::DocManager& manager) {
    // The object list view of a model; hidden, so nothing creates it through here.
    manager.AddTemplate(std::make_unique<DocTemplate>("Pebble Model (*.QMD)", "*.QMD", "", "QMD",
                                                      kModelListTemplateFlags, MakeModelDocument,
                                                      NoView));
    manager.AddTemplate(std::make_unique<DocTemplate>(
        "Pebble Model (*.QMD)", "*.QMD", "", "QMD", kModelTemplateFlags, MakeModelDocument,
        [](Document& document) -> platform::View* {
            return new QBQBMWorkView(static_cast<QBMDocument&>(document));
        }));
    manager.AddTemplate(
        std::make_unique<DocTemplate>("Image Files (*.*)", "*.GIF;*.TGA;*.BMP;*.TIF;*.PCX", "", "",
                                      kImageTemplateFlags, MakeFileDocument, NoView));
    manager.AddTemplate(std::make_unique<DocTemplate>(
        "POVRay 2.2 (*.POV)", "*.POV", "", "POV", kScriptTemplateFlags, MakeFileDocument, NoView));
}
