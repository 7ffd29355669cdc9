#include "gui/povedit/pov_render_job.h"

#include "core/model/pov_io_limits.h"
#include "core/model/pov_render_args.h"
#include "platform/application.h"
#include "platform/doc_manager.h"
#include "platform/doc_template.h"
#include "platform/document.h"
#include "platform/message_box.h"
#include "platform/resource_loader.h"
#include "platform/save_file.h"
#include "platform/view.h"
#include "resources/resource_ids.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <string_view>

#include <unistd.h>

namespace {

// A Targa header alone is 18 bytes: a picture must be more than that.
constexpr qint64 kTargaHeaderBytes = 18;
// How much of the console text a failure without reported errors shows.
constexpr qsizetype kOutputTailBytes = 2000;

std::string LocalPath(const QString& path) {
    // Gives the file name's bytes in the system's encoding, for the core functions that work on
    // std::string; FromLocal goes the other way.
    return QFile::encodeName(path).toStdString();
}

QString FromLocal(const std::string& text) {
    return QFile::decodeName(QByteArray::fromStdString(text));
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString& whyNot) {
    return platform::SaveFile(path, bytes, &whyNot);
}

// The exit status of a child that could not take its file-access limits before POV-Ray.
constexpr int kUnlimitedChildStatus = 125;

// What POV-Ray itself needs to read to run at all: its libraries, its own settings and
// include files under /usr and /etc/povray, and what the C library looks up.
const char* const kSystemReadable[] = {
    "/usr",
    "/lib",
    "/lib64",
    "/bin",
    "/etc/ld.so.cache",
    "/etc/localtime",
    "/etc/povray",
    "/sys/devices/system/cpu",
    "/proc/sys/vm/overcommit_memory",
};

QString SystemPovIni() {
    return QStringLiteral("/etc/povray/3.7/povray.ini");
}

// The user's own POV-Ray settings, which a run with a HOME of its own would not find.
QString UserPovIni() {
    return QDir::homePath() + QStringLiteral("/.povray/3.7/povray.ini");
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(1 << 20) : QByteArray();
}

// Keeps a render's folder for as long as the window it is a child of.
class FolderKeeper : public QObject {
public:
    // Qt deletes a child with its parent, so closing down the window releases this share of the
    // folder.
    FolderKeeper(QObject* parent, std::shared_ptr<QTemporaryDir> folder)
        : QObject(parent), folder_(std::move(folder)) {
        setObjectName(QStringLiteral("renderFolder"));
    }

private:
    std::shared_ptr<QTemporaryDir> folder_;
};

// Folders of pictures shown without an image view stay until the program ends.
std::vector<std::shared_ptr<QTemporaryDir>>& ProgramLongFolders() {
    static std::vector<std::shared_ptr<QTemporaryDir>> folders;
    return folders;
}

// The template that opens Targa pictures.
platform::DocTemplate* PictureTemplate(platform::DocManager& manager) {
    // The name is a sample to match against, not a file; null means that no visible template
    // accepts it.
    for (const auto& docTemplate : manager.Templates()) {
        if (!docTemplate->IsHidden() && docTemplate->MatchesTitle(QStringLiteral("picture.tga"))) {
            return docTemplate.get();
        }
    }
    return nullptr;
}

QString AppName() {
    platform::Application* app = platform::Application::Current();
    return app != nullptr && !app->Name().isEmpty() ? app->Name() : QStringLiteral("Pebble Yard");
}

} // namespace

QString FindPovray() {
    return QStandardPaths::findExecutable(QStringLiteral("povray"));
}

QString PovrayMissingText() {
    return QCoreApplication::translate(
        "PovRenderJob", "POV-Ray is not installed. Install it with your package manager "
                        "(on Debian: apt install povray), then try again.");
}

std::unique_ptr<QTemporaryDir> MakeRenderFolder() {
    QString base = QDir::tempPath();
    // TMPDIR can point the temporary path anywhere, so it is tested before a folder is made below
    // it.
    if (!IsPlainPovPath(LocalPath(base))) {
        base = QStringLiteral("/tmp");
    }
    // QTemporaryDir replaces the X's with characters that make the name unique, so renders running
    // side by side get separate folders.
    return std::make_unique<QTemporaryDir>(base + QStringLiteral("/pebble-render-XXXXXX"));
}

PovRenderJob* PovRenderJob::Start(QWidget* owner, const QString& program,
                                  const PovRenderRequest& request, QString& whyNot) {
    std::shared_ptr<QTemporaryDir> folder = MakeRenderFolder();
    if (!folder->isValid()) {
        whyNot = QCoreApplication::translate("PovRenderJob", "No folder for the render: %1")
                     .arg(folder->errorString());
        return nullptr;
    }
    if (!IsPlainPovPath(LocalPath(folder->path()))) {
        whyNot = QCoreApplication::translate(
                     "PovRenderJob", "The render folder %1 has a name POV-Ray cannot be given.")
                     .arg(QDir::toNativeSeparators(folder->path()));
        return nullptr;
    }
    if (!WriteWhole(folder->filePath(QString::fromLatin1(kPovSceneFileName)), request.scene,
                    whyNot)) {
        whyNot = QCoreApplication::translate("PovRenderJob",
                                             "The scene cannot be written for POV-Ray: %1")
                     .arg(whyNot);
        return nullptr;
    }
    auto* job = new PovRenderJob(owner, request, std::move(folder));
    if (!job->LimitFileAccess(program, whyNot)) {
        whyNot = QCoreApplication::translate("PovRenderJob",
                                             "POV-Ray's file access cannot be limited: %1")
                     .arg(whyNot);
        delete job;
        return nullptr;
    }
    job->process.start(program, job->arguments);
    return job;
}

std::vector<QString> PovRenderJob::alsoWritable;

bool PovRenderJob::LimitFileAccess(const QString& program, QString& whyNot) {
    const QString ini = GiveOwnHome();
    // Read: the script's folder, the include folders and the render folder; write: the
    // render folder alone.
    std::vector<QString> readable;
    if (!request.workingFolder.isEmpty()) {
        readable.push_back(request.workingFolder);
    }
    // The include folders: those of the INI file in use, or the system's when that is one
    // in the script's folder, which comes with the script and is not trusted with them.
    const QByteArray iniText = FileBytes(ini.isEmpty() ? SystemPovIni() : ini);
    for (const std::string& path : PovIniLibraryPaths(
             std::string_view(iniText.constData(), static_cast<std::size_t>(iniText.size())))) {
        readable.push_back(QDir(process.workingDirectory()).absoluteFilePath(FromLocal(path)));
    }
    if (!WritePovConf(readable, whyNot)) {
        return false;
    }
    // POV-Ray 3.7 reads that file but does not keep to it (its parser drops the
    // "[File I/O Security]" setting), so where the kernel can, it holds POV-Ray to the
    // same folders, and to what it needs to run at all.
    if (!platform::FileAccessLimit::Supported()) {
        return true;
    }
    if (!ini.isEmpty()) {
        readable.push_back(ini);
    }
    readable.push_back(QFileInfo(program).absolutePath());
    for (const char* path : kSystemReadable) {
        readable.push_back(QString::fromLatin1(path));
    }
    std::vector<QString> writable{folder->path()};
    writable.insert(writable.end(), alsoWritable.begin(), alsoWritable.end());
    if (!accessLimit.Prepare(readable, writable, whyNot)) {
        return false;
    }
    process.setChildProcessModifier([this] {
        if (!accessLimit.ApplyInChild()) {
            _exit(kUnlimitedChildStatus);
        }
    });
    return true;
}

QString PovRenderJob::GiveOwnHome() {
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment environment = system;
    // POV-Ray reads the user's povray.conf from $HOME: the run's own HOME is its folder.
    environment.insert(QStringLiteral("HOME"), folder->path());
    // POV-Ray takes the first of $POVINI, ./povray.ini, the user's and the system's INI
    // file; the user's is named, since the HOME given would hide it.
    QString ini = system.value(QStringLiteral("POVINI"));
    if (ini.isEmpty() &&
        !QFileInfo(QDir(process.workingDirectory()).filePath("povray.ini")).isFile()) {
        ini = QFileInfo(UserPovIni()).isFile() ? UserPovIni() : SystemPovIni();
        if (ini == UserPovIni()) {
            environment.insert(QStringLiteral("POVINI"), ini);
        }
    }
    process.setProcessEnvironment(environment);
    return ini;
}

bool PovRenderJob::WritePovConf(const std::vector<QString>& readable, QString& whyNot) const {
    std::vector<std::string> folders;
    for (const QString& path : readable) {
        folders.push_back(LocalPath(QDir::cleanPath(path)));
    }
    const QString settings = folder->filePath(QString::fromLatin1(kPovUserSettingsFolder));
    if (!QDir().mkpath(settings)) {
        whyNot = QCoreApplication::translate("PovRenderJob", "%1 cannot be made.")
                     .arg(QDir::toNativeSeparators(settings));
        return false;
    }
    const std::string conf = PovRestrictedConf(folders, LocalPath(folder->path()));
    return WriteWhole(settings + QStringLiteral("/povray.conf"), QByteArray::fromStdString(conf),
                      whyNot);
}

PovRenderJob::PovRenderJob(QWidget* owner, const PovRenderRequest& request,
                           std::shared_ptr<QTemporaryDir> folder)
    : QObject(owner), progress(new QProgressDialog(owner)), request(request),
      folder(std::move(folder)) {
    setObjectName(QStringLiteral("povRender"));
    scenePath = this->folder->filePath(QString::fromLatin1(kPovSceneFileName));
    picturePath = this->folder->filePath(QString::fromLatin1(kPovPictureFileName));
    const bool inFolder = request.workingFolder.isEmpty();
    // Working in the private folder, the fixed names alone; elsewhere the private folder's
    // own path, which MakeRenderFolder keeps plain.
    const std::string scene = inFolder ? kPovSceneFileName : LocalPath(scenePath);
    const std::string picture = inFolder ? kPovPictureFileName : LocalPath(picturePath);
    const std::vector<std::string> list =
        request.script ? PovScriptRenderArguments(scene, picture, request.width, request.height,
                                                  request.quality)
                       : PovRenderArguments(scene, picture, request.width, request.height,
                                            request.quality, false);
    for (const std::string& argument : list) {
        arguments << FromLocal(argument);
    }

    progress->setObjectName(QStringLiteral("povRenderProgress"));
    progress->setWindowTitle(request.script
                                 ? QCoreApplication::translate("PovRenderJob", "Render")
                                 : QCoreApplication::translate("PovRenderJob", "Raytrace"));
    progress->setLabelText(QCoreApplication::translate("PovRenderJob", "POV-Ray is rendering %1...")
                               .arg(request.subject));
    progress->setCancelButtonText(QCoreApplication::translate("PovRenderJob", "Cancel"));
    progress->setRange(0, 0); // busy until the first progress line gives the pixel count
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->setMinimumDuration(0);
    progress->setWindowModality(Qt::WindowModal);
    connect(progress, &QProgressDialog::canceled, this, &PovRenderJob::Cancel);
    progress->show();

    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(inFolder ? this->folder->path() : request.workingFolder);
    connect(&process, &QProcess::readyReadStandardOutput, this, &PovRenderJob::ReadOutput);
    connect(&process, &QProcess::finished, this, &PovRenderJob::ProcessFinished);
    connect(&process, &QProcess::errorOccurred, this, &PovRenderJob::ProcessError);
}

PovRenderJob::~PovRenderJob() {
    // Set before the kill, because waitForFinished can deliver finished() from inside; the
    // handlers then return instead of calling End on a job being destroyed.
    ended = true;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        // Waits up to five seconds for povray to be gone before the folder it writes into may be
        // removed.
        process.waitForFinished(5000);
    }
    // The pointer is null if the owner has already deleted the dialog, and deleting null does
    // nothing.
    delete progress;
}

void PovRenderJob::ReadOutput() {
    const QByteArray piece = process.readAllStandardOutput();
    reader.Add(std::string_view(piece.constData(), static_cast<std::size_t>(piece.size())));
    lastOutput += piece;
    // Cuts back to 2000 bytes after passing 4000, so that small pieces do not each cause a copy.
    if (lastOutput.size() > 2 * kOutputTailBytes) {
        lastOutput = lastOutput.right(kOutputTailBytes);
    }
    const PovOutputSummary& summary = reader.Summary();
    // Until a total is known the dialog stays busy, and the test also rules out a division by
    // zero.
    if (summary.totalPixels > 0 && summary.renderedPixels >= 0 && !ended && progress) {
        // Per mille, so that pixel counts past the range of int still fit.
        progress->setRange(0, 1000);
        // 120000 of 480000 pixels give 250. A modal dialog handles pending events inside setValue,
        // so Cancel may run during this call; nothing after it touches the job.
        progress->setValue(static_cast<int>(summary.renderedPixels * 1000 / summary.totalPixels));
    }
}

void PovRenderJob::Cancel() {
    if (ended) {
        return;
    }
    // Must come before the kill, which makes the process report a crash and finished(); both
    // handlers then leave the outcome to this method.
    ended = true;
    process.kill();
    process.waitForFinished(5000);
    PovRenderOutcome outcome;
    outcome.kind = PovRenderOutcome::Kind::Cancelled;
    End(std::move(outcome));
}

void PovRenderJob::ProcessError(QProcess::ProcessError error) {
    // A crash or a kill also ends in finished(), which judges it.
    if (error != QProcess::FailedToStart || ended) {
        return;
    }
    ended = true;
    PovRenderOutcome outcome;
    outcome.message =
        QCoreApplication::translate("PovRenderJob", "POV-Ray could not be started: %1")
            .arg(process.errorString());
    End(std::move(outcome));
}

void PovRenderJob::ProcessFinished(int exitCode, QProcess::ExitStatus status) {
    if (ended) {
        return;
    }
    ended = true;
    ReadOutput();
    reader.Finish();
    const QFileInfo picture(picturePath);
    // The folder is new for this run, so a picture in it is this run's. Its text decides
    // only when POV-Ray itself said the render failed, whatever its exit status.
    const bool rendered = status == QProcess::NormalExit && exitCode == 0 &&
                          !reader.Summary().fatal && picture.isFile() &&
                          picture.size() > kTargaHeaderBytes;
    PovRenderOutcome outcome;
    outcome.warnings = SourceNamed(QString::fromLocal8Bit(reader.Summary().warnings));
    if (rendered) {
        outcome.kind = PovRenderOutcome::Kind::Rendered;
        outcome.picturePath = picturePath;
        outcome.pictureTitle = request.pictureTitle;
        outcome.folder = folder;
    } else {
        outcome.message = FailureText(exitCode, status);
        for (const PovErrorPlace& place : reader.Summary().places) {
            outcome.places.push_back({ResolvedFile(FromLocal(place.file)), place.line,
                                      SourceNamed(FromLocal(place.text))});
        }
    }
    End(std::move(outcome));
}

QString PovRenderJob::ResolvedFile(const QString& povFile) const {
    const QString workingFolder =
        request.workingFolder.isEmpty() ? folder->path() : request.workingFolder;
    // A relative name counts from the folder povray ran in, an absolute one is kept: with /w as
    // that folder, "inc/../a.inc" becomes /w/a.inc.
    const QString absolute = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(povFile));
    if (absolute == QDir::cleanPath(scenePath) && !request.sceneSource.isEmpty()) {
        return request.sceneSource;
    }
    return absolute;
}

QString PovRenderJob::SourceNamed(const QString& text) const {
    if (request.sceneSource.isEmpty()) {
        return text;
    }
    QString named = text;
    // The copy goes by its full path on the command line when povray works in another folder; that
    // path is replaced wherever it occurs in the text.
    named.replace(scenePath, QDir::toNativeSeparators(request.sceneSource));
    return named;
}

QString PovRenderJob::FailureText(int exitCode, QProcess::ExitStatus status) const {
    QString text = QCoreApplication::translate("PovRenderJob", "POV-Ray could not render %1.")
                       .arg(request.subject);
    const std::string& errors = reader.Summary().errors;
    if (!errors.empty()) {
        text += QStringLiteral("\n\n") + SourceNamed(QString::fromLocal8Bit(errors));
        // POV-Ray's words when a file may not be opened: "Cannot open user file NAME
        // (write)", or with its own restrictions "IO Restrictions prohibit write access".
        if (errors.find("Cannot open") != std::string::npos ||
            errors.find("IO Restrictions") != std::string::npos) {
            text += QStringLiteral("\n\n") + platform::LoadString(res::kStrRenderFileAccess);
        }
        return text;
    }
    if (status == QProcess::NormalExit && exitCode == kUnlimitedChildStatus &&
        lastOutput.isEmpty()) {
        return text + QCoreApplication::translate(
                          "PovRenderJob", " It was not started, since its file access could not be "
                                          "limited.");
    }
    if (status != QProcess::NormalExit) {
        text += QCoreApplication::translate("PovRenderJob", " It stopped abnormally.");
    } else if (exitCode != 0) {
        text +=
            QCoreApplication::translate("PovRenderJob", " It ended with status %1.").arg(exitCode);
    } else {
        text += QCoreApplication::translate("PovRenderJob", " It wrote no picture.");
    }
    const QString tail =
        SourceNamed(QString::fromLocal8Bit(lastOutput.right(kOutputTailBytes))).trimmed();
    if (!tail.isEmpty()) {
        text += QStringLiteral("\n\n") + tail;
    }
    return text;
}

// Callers set ended first, so this runs once for a job. The timer is bound to the job: if the
// owner deletes it before the timer fires, nothing is reported.
void PovRenderJob::End(PovRenderOutcome outcome) {
    if (progress) {
        progress->hide();
    }
    // Reported from the event loop, not from inside a signal of the process or the dialog,
    // so that the report may open windows and the job may go (and with it the folder,
    // unless the outcome keeps it).
    QTimer::singleShot(0, this, [this, outcome = std::move(outcome)] {
        if (done) {
            done(outcome);
        }
        deleteLater();
    });
}

bool ShowRenderedPicture(QWidget* owner, const PovRenderOutcome& outcome) {
    platform::Application* app = platform::Application::Current();
    platform::DocManager* manager = app != nullptr ? &app->GetDocManager() : nullptr;
    platform::DocTemplate* docTemplate = manager != nullptr ? PictureTemplate(*manager) : nullptr;
    if (docTemplate == nullptr) {
        ProgramLongFolders().push_back(outcome.folder);
        platform::MessageBox(owner,
                             QCoreApplication::translate("PovRenderJob", "The picture is in %1.")
                                 .arg(QDir::toNativeSeparators(outcome.picturePath)),
                             AppName(), platform::kMbOk | platform::kMbIconInformation);
        return true;
    }
    platform::Document* document = manager->CreateDoc(*docTemplate, outcome.picturePath);
    if (document == nullptr || document->Views().empty()) {
        return false;
    }
    // Titled after what was rendered (the file itself keeps its fixed name), so that two
    // pictures can be told apart.
    if (!outcome.pictureTitle.isEmpty()) {
        document->SetTitle(outcome.pictureTitle);
    }
    if (QWidget* window = document->Views().front()->GetWindow()) {
        new FolderKeeper(window, outcome.folder);
    } else {
        ProgramLongFolders().push_back(outcome.folder);
    }
    return true;
}
