/*
 * Collects the triangles of a work view's shown objects, writes them to one mesh file and reports
 * how each connected piece came out. ExportMesh asks for detail, format and path first, then has
 * Gather polygonize, and opens the file only once there are triangles to write, so a cancel or
 * refusal leaves an existing file alone. Gather lends each blob the export detail and gives its
 * own back, which keeps the displayed model unchanged. WriteMeshInto fills the report from which
 * the closing message is built. Only lastFormat is remembered from one export to the next.
 */
#include "gui/workview/work_view_mesh_export.h"

#include "core/model/blob.h"
#include "core/model/float_text.h"
#include "core/model/mesh_export.h"
#include "core/model/mesh_report.h"
#include "core/model/object_list.h"
#include "gui/workview/export_mesh_dlg.h"
#include "gui/workview/polygonize_progress.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/document.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/resource_loader.h"
#include "resources/resource_ids.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Indexed by the dialog's formatIndex, and the same index goes to QBExportMeshDlg::FormatName, so
// a new format must take the same position in both.
constexpr MeshExportFormat kFormats[] = {MeshExportFormat::Obj, MeshExportFormat::Stl,
                                         MeshExportFormat::Ply, MeshExportFormat::Off,
                                         MeshExportFormat::Glb, MeshExportFormat::ThreeMf};
constexpr int kFormatCount = static_cast<int>(sizeof kFormats / sizeof kFormats[0]);
// Pieces listed one by one in the closing message; the rest are counted.
constexpr int kListedPieces = 12;
int lastFormat = 1; // binary STL: what slicers take

QString AppName() {
    platform::Application* app = platform::Application::Current();
    return app != nullptr && !app->Name().isEmpty() ? app->Name() : QStringLiteral("Pebble Yard");
}

void Tell(QBQBMWorkView& view, const QString& text, unsigned icon) {
    platform::MessageBox(&view, text, AppName(), platform::kMbOk | icon);
}

// The detail every blob of the view has (the Volume Options dialog sets them all).
float ViewDetail(const LObjectList& objects) {
    // The first blob in the list answers for all, whether it is shown or hidden.
    for (int n = 0; n < objects.Count(); ++n) {
        if (auto* blob = dynamic_cast<const LBlob*>(objects.At(n))) {
            return blob->cellSize;
        }
    }
    // Without a blob the number only fills the dialog's field: meshes are exported as they are.
    return 0.37f;
}

// A finite number greater than 0, read the same in every locale; in a text without a point
// a comma stands for it.
bool ParseDetail(const QString& text, float& detail) {
    const std::string s = WithDecimalPoint(text.trimmed().toStdString());
    float value = 0.0f;
    // from_chars stops at the first character it cannot use, so end must reach the end of the
    // text: "0.5mm" stops after 0.5 and is refused. A number too large for a float comes back as
    // an error, while "inf" parses and is caught by isfinite.
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(value) ||
        !(value > 0.0f)) {
        return false;
    }
    detail = value;
    return true;
}

QString DetailText(float detail) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // 0.37f as "0.37". A detail left as proposed therefore compares equal in Gather, and the shown
    // triangles are used again.
    const auto [end, error] = std::to_chars(text, text + sizeof text, detail);
    return QString::fromLatin1(text, error == std::errc() ? static_cast<int>(end - text) : 0);
}

// One shown object's triangles: its own set, or a fresh set made at the export detail.
struct ExportSource {
    std::string name;
    // Points either into the object, which keeps ownership, or at made below; the model's
    // triangles must stay in place until the file is written.
    const FastObjectSet* set = nullptr;
    std::unique_ptr<FastObjectSet> made;
};

// Done means every shown object has its source. The other two stop the export: Cancelled silently,
// Incomplete with a message.
enum class Gathered { Done, Cancelled, Incomplete };

// Fills sources in list order. On a result other than Done it holds only the objects before the
// one that stopped, and the caller drops it.
Gathered Gather(LObjectList& objects, float detail, std::vector<ExportSource>& sources) {
    int blobs = 0, meshes = 0;
    for (int n = 0; n < objects.Count(); ++n) {
        LObject* object = objects.At(n);
        if (object->IsShown() == 0) {
            continue;
        }
        ExportSource source;
        auto* blob = dynamic_cast<LBlob*>(object);
        // Only shown objects are counted, each kind by itself: a blob, a hidden blob, a mesh and a
        // blob become Blob1, Mesh1 and Blob2.
        source.name =
            blob != nullptr ? "Blob" + std::to_string(++blobs) : "Mesh" + std::to_string(++meshes);
        if (blob == nullptr || blob->cellSize == detail) {
            source.set = object->triangles.get();
        } else {
            source.made = std::make_unique<FastObjectSet>(5000);
            // The blob polygonizes at its own cellSize, so the export detail is put there for this
            // one run. It is restored before the report is looked at, so that the early returns
            // below also leave the blob with its own detail.
            const float shown = blob->cellSize;
            blob->cellSize = detail;
            blob->Polygonize(*source.made);
            blob->cellSize = shown;
            const PolygonizeReport& report = LastPolygonizeReport();
            // Tested before Incomplete, so that a user's cancel does not bring up the message
            // about an incomplete surface.
            if (report.result == "cancelled") {
                return Gathered::Cancelled;
            }
            if (report.Incomplete()) {
                return Gathered::Incomplete;
            }
            source.set = source.made.get();
        }
        // Moving the source moves only the pointer in made; the set itself stays where it is, so
        // source.set remains valid, also when the vector grows.
        sources.push_back(std::move(source));
    }
    return Gathered::Done;
}

// Writes the mesh into the save file's new file through a stream of its own (the save file
// replaces the old file at commit only, so a failure leaves it as it was). The bytes go to
// the file as they are made, block by block, with no copy of the whole file in memory.
// False, with errno or the save file's error, when anything failed.
bool WriteMeshInto(QSaveFile& file, const std::vector<MeshExportPart>& parts,
                   MeshExportFormat format, MeshExportReport& report) {
    // The stream gets a duplicate descriptor because fclose closes the one it holds; the save file
    // still needs its own for the commit.
    const int fd = file.handle() >= 0 ? ::dup(file.handle()) : -1;
    std::FILE* out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (out == nullptr) {
        // No stream took over the duplicate, so it has to be closed here.
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    // Cleared so that an error left by an earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    // Bytes can still wait in the stream's buffer after the writer returns; the flush brings out a
    // late error such as a full disk.
    const bool written = WriteMeshFile(out, parts, format, "Pebble Yard mesh", &report) &&
                         std::fflush(out) == 0 && std::ferror(out) == 0;
    // fclose may overwrite errno, so the write's own error is kept and put back below. After a
    // good write, the error of fclose itself stands.
    const int error = errno;
    const bool closed = std::fclose(out) == 0;
    errno = written ? errno : error;
    return written && closed;
}

// A line a piece, in the program's strings.
QString PieceText(const MeshPieceReport& piece, int number) {
    // Both kinds keep a piece from being called closed: 2 open and 1 overused edge are shown as 3.
    const long long open = piece.openEdges + piece.overusedEdges;
    QString text = platform::LoadString(res::kStrExportMeshPiece)
                       .arg(QString::fromStdString(piece.object))
                       .arg(number)
                       .arg(piece.triangles);
    QStringList traits;
    traits << (open == 0 ? platform::LoadString(res::kStrExportMeshPieceClosed)
                         : platform::LoadString(res::kStrExportMeshPieceOpen).arg(open));
    traits << (piece.ConsistentlyWound()
                   ? platform::LoadString(res::kStrExportMeshPieceWound)
                   : platform::LoadString(res::kStrExportMeshPieceFlipped).arg(piece.flippedEdges));
    // A negative Genus() is not shown as a genus; the piece's Euler characteristic is given
    // instead.
    traits << (piece.Genus() >= 0
                   ? platform::LoadString(res::kStrExportMeshPieceGenus).arg(piece.Genus())
                   : platform::LoadString(res::kStrExportMeshPieceEuler)
                         .arg(piece.eulerCharacteristic));
    traits << platform::LoadString(res::kStrExportMeshPieceMeasures)
                  .arg(piece.volume, 0, 'g', 4)
                  .arg(piece.area, 0, 'g', 4);
    return text + traits.join(QStringLiteral(", "));
}

QString ReportText(const MeshExportReport& report) {
    QStringList lines;
    std::string object;
    int number = 0;
    for (std::size_t n = 0; n < report.pieces.size(); ++n) {
        const MeshPieceReport& piece = report.pieces[n];
        // Numbers restart when the object's name changes, which relies on an object's pieces
        // standing next to each other: Blob1, Blob1, Mesh1 get 1, 2, 1.
        number = piece.object == object ? number + 1 : 1;
        object = piece.object;
        if (static_cast<int>(n) < kListedPieces) {
            lines << PieceText(piece, number);
        }
    }
    // With 15 pieces, 12 have a line of their own and this last line counts the other 3.
    if (static_cast<int>(report.pieces.size()) > kListedPieces) {
        lines << platform::LoadString(res::kStrExportMeshMorePieces)
                     .arg(static_cast<int>(report.pieces.size()) - kListedPieces);
    }
    return lines.join(QLatin1Char('\n'));
}

QString FileNameFor(const QBQBMWorkView& view, MeshExportFormat format) {
    // completeBaseName drops only the last extension, so a title "pond.v2.dat" exported as OBJ
    // proposes "pond.v2.obj".
    QString base = QFileInfo(view.GetDocument().GetTitle()).completeBaseName();
    if (base.isEmpty()) {
        base = QStringLiteral("model");
    }
    return base + QLatin1Char('.') + QString::fromLatin1(MeshExportFormatExtension(format));
}

} // namespace

void RegisterMeshExportCommand(QBQBMWorkView& view) {
    InstallPolygonizeProgress();
    view.OnCommand(res::kCmdExportMesh, [&view] { ExportMesh(view); });
}

bool ExportMesh(QBQBMWorkView& view) {
    LObjectList& objects = view.logic.objects;
    QBExportMeshDlg dialog(&view);
    dialog.viewDetail = ViewDetail(objects);
    dialog.detailText = DetailText(dialog.viewDetail);
    dialog.formatIndex = lastFormat;
    if (dialog.Execute() != platform::kIdOk) {
        return false;
    }
    float detail = 0.0f;
    if (!ParseDetail(dialog.detailText, detail)) {
        Tell(view, platform::LoadString(res::kStrExportMeshBadDetail),
             platform::kMbIconExclamation);
        return false;
    }
    // Stored before the file dialog, so the choice is remembered even when that dialog is
    // cancelled. An index outside the table falls back to the first entry, OBJ.
    lastFormat =
        dialog.formatIndex >= 0 && dialog.formatIndex < kFormatCount ? dialog.formatIndex : 0;
    MeshExportFormat format = kFormats[lastFormat];
    const QString extension = QString::fromLatin1(MeshExportFormatExtension(format));

    platform::FileDialogRequest request;
    request.save = true;
    request.parent = &view;
    request.title = QCoreApplication::translate("WorkViewMeshExport", "Export Mesh");
    request.fileName = FileNameFor(view, format);
    request.filters.push_back(platform::FileFilter{
        QBExportMeshDlg::FormatName(lastFormat), QStringLiteral("*.") + extension,
        platform::kFdOverwritePrompt | platform::kFdHideReadOnly | platform::kFdPathMustExist,
        extension});
    const platform::FileDialogAnswer answer = platform::RunFileDialog(request);
    if (!answer.accepted || answer.path.isEmpty()) {
        return false;
    }
    const QString path = QFileInfo(answer.path).absoluteFilePath();
    // A name typed with another format's extension gets that format, so that a file's
    // bytes always match its name.
    MeshExportFormat named;
    // A suffix that names no format leaves the dialog's choice in force. lastFormat is not
    // touched, so the next export proposes what was chosen in the dialog, not what was typed.
    if (MeshExportFormatFromName(QFileInfo(path).suffix().toStdString(), named)) {
        format = named;
    }

    std::vector<ExportSource> sources;
    Gathered gathered;
    {
        // The block ends the label's life before a message box can open.
        PolygonizeProgressLabel label(
            platform::LoadString(res::kStrExportMeshProgress).arg(DetailText(detail)));
        gathered = Gather(objects, detail, sources);
    }
    if (gathered == Gathered::Cancelled) {
        return false;
    }
    if (gathered == Gathered::Incomplete) {
        Tell(view, platform::LoadString(res::kStrExportMeshIncomplete),
             platform::kMbIconExclamation);
        return false;
    }
    std::vector<MeshExportPart> parts;
    std::vector<std::vector<std::array<float, 3>>> colours; // each part's, while it is written
    long long triangles = 0;
    for (const ExportSource& source : sources) {
        // Empty surfaces make no part, so parts is also empty when objects are shown but none has
        // a triangle.
        if (source.set->Count() == 0) {
            continue;
        }
        // Parts refer to these colours by pointer. When the outer vector grows, the inner ones are
        // moved and keep their buffers, so pointers given to earlier parts stay valid.
        colours.push_back(MeshExportColours(*source.set));
        parts.push_back(MeshExportPartOf(source.name, *source.set,
                                         colours.back().empty() ? nullptr : colours.back().data()));
        triangles += source.set->Count();
    }
    if (parts.empty()) {
        Tell(view, platform::LoadString(res::kStrExportMeshNothing), platform::kMbIconInformation);
        return false;
    }
    MeshExportReport report;
    QSaveFile file(path);
    // Unbuffered: every byte goes through the mesh writer's own stream, none waits in the
    // save file's buffer.
    bool written = false;
    // The order matters: nothing is written unless the file opened, and nothing is committed
    // unless the whole mesh was written. In the branch below, written tells a failed write from a
    // failed commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !(written = WriteMeshInto(file, parts, format, report)) || !file.commit()) {
        // A failed write says why through errno; the save file says why it could not open
        // or commit.
        const QString why = file.isOpen() && !written && errno != 0
                                ? QString::fromLocal8Bit(std::strerror(errno))
                                : file.errorString();
        // Comes after the reason was read, since this call may change the file's state and errno.
        file.cancelWriting();
        Tell(view,
             platform::LoadString(res::kStrExportMeshUnwritable)
                 .arg(QDir::toNativeSeparators(path), why),
             platform::kMbIconExclamation);
        return false;
    }
    QString text = platform::LoadString(res::kStrExportMeshWritten)
                       .arg(triangles)
                       .arg(parts.size())
                       .arg(QDir::toNativeSeparators(path));
    long long openEdges = 0;
    for (const MeshPieceReport& piece : report.pieces) {
        // One edge of any of the three kinds is enough to change both the sentence and the icon of
        // the closing message.
        openEdges += piece.openEdges + piece.overusedEdges + piece.flippedEdges;
    }
    text += QStringLiteral("\n\n") +
            (openEdges > 0 ? platform::LoadString(res::kStrExportMeshOpen).arg(openEdges)
                           : platform::LoadString(res::kStrExportMeshClosed));
    text += QStringLiteral("\n\n") + ReportText(report);
    Tell(view, text, openEdges > 0 ? platform::kMbIconExclamation : platform::kMbIconInformation);
    return true;
}
