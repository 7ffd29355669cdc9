#pragma once
// A long polygonization shows a modal progress window with Cancel, so that a fine detail
// never freezes the program: the window appears once a run has taken longer than a
// moment, and Cancel stops the run (the blob keeps its last surface).

#include <QString>

// Installs the process-wide progress hook once; safe to call from every work view.
void InstallPolygonizeProgress();
// How long a run goes on before the window appears (400 ms); tests make it 0.
void SetPolygonizeProgressDelay(int milliseconds);

// The progress window's text while this object lives (the default names the surface).
class PolygonizeProgressLabel {
public:
    explicit PolygonizeProgressLabel(const QString& text);
    ~PolygonizeProgressLabel();
    PolygonizeProgressLabel(const PolygonizeProgressLabel&) = delete;
    PolygonizeProgressLabel& operator=(const PolygonizeProgressLabel&) = delete;

private:
    QString previous;
};
