#pragma once
// The gray, shaded look of the model dialogs: a light gray face with white highlights
// and dark gray shadows, so that frames, lines and edits read as cut into the face.

class QWidget;

void ApplyShadedLook(QWidget& dialog);
