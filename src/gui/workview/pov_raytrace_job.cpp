/*
 * Runs the renderer as a child process and turns its end into at most one outcome. The constructor
 * starts the process, and ReadOutput feeds its console text to the reader and moves the progress
 * bar. Cancel, ProcessError and ProcessFinished can each end the run; the shared ended flag lets
 * only the first of them through to End. End hides the dialog, then calls done from the event loop
 * and deletes the job.
 */
#include "gui/workview/pov_raytrace_job.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

#include <string_view>

namespace {

// A Targa header alone is 18 bytes: a picture must be more than that.
constexpr qint64 kTargaHeaderBytes = 18;
// How much of the console text a failure without reported errors shows.
constexpr qsizetype kOutputTailBytes = 2000;

} // namespace

PovRaytraceJob::PovRaytraceJob(QWidget* owner, const QString& program, const QStringList& arguments,
                               const QString& folder, const QString& picturePath)
    : QObject(owner), progress(new QProgressDialog(owner)), picturePath(picturePath) {
    setObjectName(QStringLiteral("povRaytrace"));
    progress->setObjectName(QStringLiteral("povRaytraceProgress"));
    progress->setWindowTitle(QStringLiteral("Raytrace"));
    progress->setLabelText(QStringLiteral("POV-Ray is rendering the model..."));
    progress->setCancelButtonText(QStringLiteral("Cancel"));
    progress->setRange(0, 0); // busy until the first progress line gives the pixel count
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->setMinimumDuration(0);
    progress->setWindowModality(Qt::WindowModal);
    connect(progress, &QProgressDialog::canceled, this, &PovRaytraceJob::Cancel);
    progress->show();

    // Both output streams arrive through the one standard output signal, so the reader sees errors
    // and progress lines alike.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder);
    connect(&process, &QProcess::readyReadStandardOutput, this, &PovRaytraceJob::ReadOutput);
    connect(&process, &QProcess::finished, this, &PovRaytraceJob::ProcessFinished);
    connect(&process, &QProcess::errorOccurred, this, &PovRaytraceJob::ProcessError);
    // Started last, with the handlers connected, because a failed start may be signalled from
    // inside this call. End defers its report, so a done set right after construction is still
    // called.
    process.start(program, arguments);
}

PovRaytraceJob::~PovRaytraceJob() {
    // Set before the kill, since the wait can deliver finished() and the job must not report while
    // it is being destroyed.
    ended = true;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    // The pointer is null if the owner has already deleted the dialog, and then this does nothing.
    delete progress;
}

void PovRaytraceJob::ReadOutput() {
    const QByteArray piece = process.readAllStandardOutput();
    reader.Add(std::string_view(piece.constData(), static_cast<std::size_t>(piece.size())));
    lastOutput += piece;
    // Cut only past twice the tail, so that not every piece costs a copy: the text grows beyond
    // 4000 bytes, then drops to its last 2000.
    if (lastOutput.size() > 2 * kOutputTailBytes) {
        lastOutput = lastOutput.right(kOutputTailBytes);
    }
    const PovOutputSummary& summary = reader.Summary();
    // ProcessFinished calls this with ended set, to collect the last text without moving the bar.
    if (summary.totalPixels > 0 && summary.renderedPixels >= 0 && !ended && progress) {
        // Per mille, so that pixel counts past the range of int still fit.
        progress->setRange(0, 1000);
        // For example, 480000 of 1920000 pixels set the bar to 250.
        progress->setValue(static_cast<int>(summary.renderedPixels * 1000 / summary.totalPixels));
    }
}

void PovRaytraceJob::Cancel() {
    if (ended) {
        return;
    }
    // Set before the kill: the wait can deliver finished(), and ProcessFinished would then report
    // the killed process as Failed.
    ended = true;
    process.kill();
    process.waitForFinished(5000);
    End({PovRaytraceOutcome::Kind::Cancelled, {}, {}});
}

void PovRaytraceJob::ProcessError(QProcess::ProcessError error) {
    // A crash or a kill also ends in finished(), which judges it.
    if (error != QProcess::FailedToStart || ended) {
        return;
    }
    // A process that failed to start sends no finished(), so this is the one place that reports
    // it.
    ended = true;
    End({PovRaytraceOutcome::Kind::Failed,
         {},
         QStringLiteral("POV-Ray could not be started: %1").arg(process.errorString())});
}

void PovRaytraceJob::ProcessFinished(int exitCode, QProcess::ExitStatus status) {
    if (ended) {
        return;
    }
    ended = true;
    // Takes what is still buffered and closes the reader before the summary is judged, as the last
    // lines may hold the errors.
    ReadOutput();
    reader.Finish();
    const QFileInfo picture(picturePath);
    const bool rendered = status == QProcess::NormalExit && exitCode == 0 &&
                          !reader.Summary().failed && picture.isFile() &&
                          picture.size() > kTargaHeaderBytes;
    if (rendered) {
        End({PovRaytraceOutcome::Kind::Rendered, picturePath, {}});
    } else {
        End({PovRaytraceOutcome::Kind::Failed, {}, FailureText(exitCode, status)});
    }
}

// Errors that the reader collected replace every other explanation. Without them the text gives
// the way the process ended, followed by the tail of the console text if there is any.
QString PovRaytraceJob::FailureText(int exitCode, QProcess::ExitStatus status) const {
    QString text = QStringLiteral("POV-Ray could not render the model.");
    const std::string& errors = reader.Summary().errors;
    if (!errors.empty()) {
        return text + QStringLiteral("\n\n") + QString::fromLocal8Bit(errors);
    }
    if (status != QProcess::NormalExit) {
        text += QStringLiteral(" It stopped abnormally.");
    } else if (exitCode != 0) {
        text += QStringLiteral(" It ended with status %1.").arg(exitCode);
    } else {
        text += QStringLiteral(" It wrote no picture.");
    }
    // Cut again, since lastOutput may hold up to 4000 bytes between two trims.
    const QString tail = QString::fromLocal8Bit(lastOutput.right(kOutputTailBytes)).trimmed();
    if (!tail.isEmpty()) {
        text += QStringLiteral("\n\n") + tail;
    }
    return text;
}

void PovRaytraceJob::End(PovRaytraceOutcome outcome) {
    if (progress) {
        progress->hide();
    }
    // Reported from the event loop, not from inside a signal of the process or the dialog,
    // so that the report may open windows and the job may go.
    QTimer::singleShot(0, this, [this, outcome = std::move(outcome)] {
        if (done) {
            done(outcome);
        }
        deleteLater();
    });
}
