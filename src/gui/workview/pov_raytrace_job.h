#pragma once
// One run of the povray program on an exported scene, while the program goes on: the
// process is started without a shell, its console text is read as it arrives for the
// progress shown in a progress dialog with a Cancel button, and its end is judged from
// that text and from the picture, since POV-Ray 3.7 exits with status 0 when it cannot
// read its input. The job is a child of its owner and deletes itself after reporting.

#include "core/model/pov_output.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct PovRaytraceOutcome {
    enum class Kind { Rendered, Failed, Cancelled };
    Kind kind = Kind::Failed;
    QString picturePath; // Rendered: the picture POV-Ray wrote
    QString message;     // Failed: what went wrong, with the errors POV-Ray reported
};

class PovRaytraceJob : public QObject {
    Q_OBJECT
public:
    // Starts program at once, in folder; picturePath is the picture its arguments ask for.
    PovRaytraceJob(QWidget* owner, const QString& program, const QStringList& arguments,
                   const QString& folder, const QString& picturePath);
    ~PovRaytraceJob() override;

    // Called once, when the run ends in any way; the job is deleted afterwards.
    std::function<void(const PovRaytraceOutcome&)> done;

    // Cancel: the process is killed and the outcome is Cancelled.
    void Cancel();
    QProgressDialog* Progress() const { return progress; }
    qint64 ProcessId() const { return process.processId(); }

private:
    void ReadOutput();
    void ProcessFinished(int exitCode, QProcess::ExitStatus status);
    void ProcessError(QProcess::ProcessError error);
    void End(PovRaytraceOutcome outcome);
    // The failure message for a run that ended without a picture or with errors.
    QString FailureText(int exitCode, QProcess::ExitStatus status) const;

    QProcess process;
    // A child of the owner, deleted with the job (or before it, with the owner).
    QPointer<QProgressDialog> progress;
    PovOutputReader reader;
    QString picturePath;
    QByteArray lastOutput; // the end of the console text, for a failure without errors
    bool ended = false;
};
