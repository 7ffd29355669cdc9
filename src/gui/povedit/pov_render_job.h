#pragma once
// Every run of the povray program, for a model's Raytrace and a script's Render: the scene
// is written under a fixed name into a private folder of the program's own, so that no
// part of a user's file name reaches POV-Ray's command line (it splits options at blanks,
// refuses quotes and reads "+I..." anywhere as an option); the process is started with an
// argument list, never a shell; its console text is read as it arrives for the progress
// shown in a progress dialog with a Cancel button; and its end is judged from its exit
// status and the picture, while its text explains a failure and carries its warnings. The
// errors it reports with a file and line come back with the file resolved. The run may
// read only the script's folder, the include folders and the private folder, and write
// only into the private folder.
// The job is a child of its owner and deletes itself after reporting.

#include "core/model/pov_output.h"
#include "platform/file_access_limit.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

struct PovRenderRequest {
    QByteArray scene;      // written into the private folder under the fixed scene name
    QString workingFolder; // where POV-Ray runs and finds included files; empty: the private folder
    QString sceneSource;   // the file the scene is a copy of, named in errors instead of the copy
    int width = 1;
    int height = 1;
    int quality = 9;      // POV-Ray's +Q
    bool script = false;  // a user's script: POV-Ray's own gamma; else the model's colours as shown
    QString subject;      // "the model", "the script" (translated): what is rendered
    QString pictureTitle; // the picture's title in its view ("blob.tga"); empty: the file's name
};

// An error POV-Ray reported at a place; file is absolute (the scene source for the copy).
struct PovRenderErrorPlace {
    QString file;
    int line = 0;
    QString text;
};

struct PovRenderOutcome {
    enum class Kind { Rendered, Failed, Cancelled };
    Kind kind = Kind::Failed;
    QString picturePath;  // Rendered: the picture POV-Ray wrote, inside folder
    QString pictureTitle; // Rendered: the request's picture title
    QString message;      // Failed: what went wrong, with the errors POV-Ray reported
    std::vector<PovRenderErrorPlace> places; // Failed: its errors that named a file and line
    QString warnings; // what POV-Ray warned of, one warning a line; never a failure itself
    // Rendered: the private folder that holds the picture; it is removed with its last holder.
    std::shared_ptr<QTemporaryDir> folder;
};

class PovRenderJob : public QObject {
    Q_OBJECT
public:
    // Makes the private folder, writes the scene there and starts program (povray). Null,
    // with whyNot set, when any of that fails.
    static PovRenderJob* Start(QWidget* owner, const QString& program,
                               const PovRenderRequest& request, QString& whyNot);
    ~PovRenderJob() override;

    // Called once, when the run ends in any way; the job is deleted afterwards.
    std::function<void(const PovRenderOutcome&)> done;

    // Cancel: the process is killed and the outcome is Cancelled.
    void Cancel();
    QProgressDialog* Progress() const { return progress; }
    qint64 ProcessId() const { return process.processId(); }
    const QStringList& Arguments() const { return arguments; }

    // Folders that every run may also write into, besides its own: for a stand-in for
    // povray that keeps a log (tests).
    static std::vector<QString> alsoWritable;

private:
    PovRenderJob(QWidget* owner, const PovRenderRequest& request,
                 std::shared_ptr<QTemporaryDir> folder);
    // POV-Ray's settings for the run (a HOME of its own with a povray.conf that lets it
    // read the script's folder, the include folders and the render folder and write only
    // into the render folder) and the same limits held by the kernel where it can.
    bool LimitFileAccess(const QString& program, QString& whyNot);
    // The run's environment with a HOME of its own; returns the INI file POV-Ray will read
    // its settings from, empty when that is a povray.ini in the script's folder.
    QString GiveOwnHome();
    // The povray.conf in that HOME: read beneath readable and the render folder, write
    // only into the render folder.
    bool WritePovConf(const std::vector<QString>& readable, QString& whyNot) const;
    void ReadOutput();
    void ProcessFinished(int exitCode, QProcess::ExitStatus status);
    void ProcessError(QProcess::ProcessError error);
    void End(PovRenderOutcome outcome);
    // The failure message for a run that ended without a picture or with errors.
    QString FailureText(int exitCode, QProcess::ExitStatus status) const;
    // POV-Ray's file name as an absolute path, the copied scene as its source.
    QString ResolvedFile(const QString& povFile) const;
    // POV-Ray's text with the copy's path put back as the source's.
    QString SourceNamed(const QString& text) const;

    QProcess process;
    platform::FileAccessLimit accessLimit;
    // A child of the owner, deleted with the job (or before it, with the owner).
    QPointer<QProgressDialog> progress;
    PovRenderRequest request;
    std::shared_ptr<QTemporaryDir> folder;
    QStringList arguments;
    QString scenePath;   // inside folder
    QString picturePath; // inside folder
    PovOutputReader reader;
    QByteArray lastOutput; // the end of the console text, for a failure without errors
    bool ended = false;
};

// The povray program on the search path; empty when it is not installed.
QString FindPovray();
// What to tell the user when povray is not installed.
QString PovrayMissingText();

// A private folder for one render: under the temporary folder when its path is plain
// enough for POV-Ray's command line, else under /tmp. Not valid when it cannot be made.
std::unique_ptr<QTemporaryDir> MakeRenderFolder();

// Opens the rendered picture in an image view through the document manager; the render's
// folder goes when that view closes. Without an image template, says where the picture
// is and keeps it until the program ends. False when nothing could be shown.
bool ShowRenderedPicture(QWidget* owner, const PovRenderOutcome& outcome);
