#pragma once
// The program's document templates, registered in this order: model with object list
// view (hidden), model with 3D work view, image, POV-Ray script.

namespace platform {
class DocManager;
}

void RegisterDocTemplates(platform::DocManager& manager);

// Template flag words.
inline constexpr unsigned kModelListTemplateFlags = 0x42000004;
inline constexpr unsigned kModelTemplateFlags = 0x40000004;
inline constexpr unsigned kImageTemplateFlags = 0x44001801;
inline constexpr unsigned kScriptTemplateFlags = 0x40000004;
