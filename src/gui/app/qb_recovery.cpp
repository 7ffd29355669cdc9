/*
 * Turns document change notices into delayed recovery copies and reopens copies left by a dead
 * run. A notice from the document manager starts a timer per document, and when it fires the
 * document's bytes go to the store under that document's key. The map of watches links the two
 * sides: it knows which documents have a copy on disk and which still wait for one. At start-up,
 * orphans are claimed, offered one by one and, once recovered, put under the same watch as other
 * documents.
 */
#include "gui/app/qb_recovery.h"

#include "gui/modeldoc/qbm_document.h"
#include "platform/doc_manager.h"
#include "platform/doc_template.h"
#include "platform/document.h"
#include "platform/message_box.h"
#include "platform/recovery_prompt.h"
#include "platform/resource_loader.h"
#include "resources/resource_ids.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// How soon a write put off by a held mouse button is tried again.
constexpr int kBusyRetryMs = 250;

// The full path if the copy has one, else the title, else the "untitled" text.
QString ShownName(const platform::RecoveryEntry& entry) {
    if (!entry.path.isEmpty()) {
        return QDir::toNativeSeparators(entry.path);
    }
    return entry.title.isEmpty() ? platform::LoadString(res::kStrUntitled) : entry.title;
}

} // namespace

// Description and filter joined by a bar, so "Model" with "*.x" gives "Model|*.x". Copies store
// this text and TemplateNamed compares it exactly, so changing either part leaves older copies
// without a template.
QString TemplateName(const platform::DocTemplate& docTemplate) {
    return docTemplate.Description() + QLatin1Char('|') + docTemplate.Filter();
}

QBRecovery::QBRecovery(platform::DocManager& manager, const QString& root, int delayMs)
    : manager_(manager), store_(root), delayMs_(delayMs) {
    store_.Start();
    manager_.documentChanged = [this](platform::Document& document) { Changed(document); };
    manager_.documentReleased = [this](platform::Document& document) { Released(document); };
}

// The handlers capture this, so they must not outlive the object.
QBRecovery::~QBRecovery() {
    manager_.documentChanged = {};
    manager_.documentReleased = {};
}

void QBRecovery::Finish() {
    // Dropping the watches destroys their timers, so no late write reaches the finished store.
    watched_.clear();
    store_.Finish();
}

void QBRecovery::KeepForNextStart() {
    // Must come first: it needs the watches, and it settles which documents have a copy before
    // anyCopy is worked out.
    WritePendingNow();
    manager_.documentChanged = {};
    manager_.documentReleased = {};
    const bool anyCopy = std::any_of(watched_.begin(), watched_.end(),
                                     [](const auto& watch) { return watch.second.written; });
    watched_.clear();
    if (anyCopy) {
        store_.Leave();
    } else {
        store_.Finish();
    }
}

// Finds or creates the watch. Keys run doc1, doc2 and so on and are not reused in a run, even if a
// new document gets a released one's address. The timer may capture the document by reference
// because Released erases the watch, and the timer with it.
QBRecovery::Watch& QBRecovery::WatchOf(platform::Document& document) {
    Watch& watch = watched_[&document];
    if (!watch.timer) {
        watch.key = QStringLiteral("doc%1").arg(nextKey_++);
        watch.timer = std::make_unique<QTimer>();
        watch.timer->setSingleShot(true);
        QObject::connect(watch.timer.get(), &QTimer::timeout, this,
                         [this, &document] { TimerFired(document); });
    }
    return watch;
}

void QBRecovery::Changed(platform::Document& document) {
    if (!store_.Started()) {
        return;
    }
    // No longer modified: cancel the pending write and remove the copy, but keep the watch and its
    // key for later changes.
    if (!document.IsDirty()) {
        const auto found = watched_.find(&document);
        if (found != watched_.end()) {
            found->second.timer->stop();
            if (found->second.written) {
                store_.Remove(found->second.key);
                found->second.written = false;
            }
        }
        return;
    }
    // Starting a running timer restarts it. With a delay of 3000 ms, changes at 0 and 1000 ms give
    // one write at 4000 ms.
    WatchOf(document).timer->start(delayMs_);
}

void QBRecovery::Released(platform::Document& document) {
    const auto found = watched_.find(&document);
    if (found == watched_.end()) {
        return;
    }
    if (found->second.written) {
        store_.Remove(found->second.key);
    }
    watched_.erase(found);
}

void QBRecovery::TimerFired(platform::Document& document) {
    if (busy && busy()) {
        WatchOf(document).timer->start(kBusyRetryMs);
        return;
    }
    WriteCopy(document);
}

void QBRecovery::WritePendingNow() {
    // WriteCopy calls WatchOf, which finds the existing entry here and inserts nothing, so the
    // loop's iterators stay valid.
    for (auto& [document, watch] : watched_) {
        if (watch.timer->isActive()) {
            watch.timer->stop();
            WriteCopy(*document);
        }
    }
}

// Returns whether this run holds a copy of the document afterwards, which after a failed write may
// be an earlier one. A clean document, or one that gives no bytes, returns false.
bool QBRecovery::WriteCopy(platform::Document& document) {
    if (!document.IsDirty()) {
        return false;
    }
    QByteArray bytes;
    if (!document.RecoveryBytes(bytes)) {
        return false;
    }
    platform::RecoveryEntry about;
    // Absolute, since the next start may have another working directory. An empty path marks a
    // document without its own file, and Recover relies on that.
    about.path =
        document.HasOwnFile() ? QFileInfo(document.GetDocPath()).absoluteFilePath() : QString();
    about.title = document.GetTitle();
    if (const platform::DocTemplate* docTemplate = document.GetTemplate()) {
        about.templateName = TemplateName(*docTemplate);
    }
    Watch& watch = WatchOf(document);
    // A failed write keeps the last good copy; the next change tries again.
    if (store_.Write(watch.key, about, bytes)) {
        watch.written = true;
        // The exchange clears the flag on every success but reports only the first one after a
        // failure was told.
        if (std::exchange(unwritableTold_, false) && copiesWritableAgain) {
            copiesWritableAgain();
        }
        return true;
    }
    if (!unwritableTold_ && copyUnwritable) {
        unwritableTold_ = true;
        copyUnwritable(document);
    }
    return watch.written;
}

std::vector<platform::Document*> QBRecovery::OfferOrphans(QWidget* owner) {
    std::vector<platform::Document*> recovered;
    for (const platform::RecoveryEntry& entry : store_.ClaimOrphans()) {
        if (platform::Document* document = Offer(owner, entry)) {
            recovered.push_back(document);
        }
    }
    return recovered;
}

platform::Document* QBRecovery::Offer(QWidget* owner, const platform::RecoveryEntry& entry) {
    const QString when = QLocale().toString(entry.written.toLocalTime(), QLocale::ShortFormat);
    const QString text = platform::LoadString(res::kStrRecoveryOffer)
                             .replace(QLatin1String("%s"), ShownName(entry))
                             .replace(QLatin1String("%t"), when);
    switch (platform::AskAboutRecoveryCopy(owner, text,
                                           platform::LoadString(res::kStrRecoveryCaption))) {
    case platform::RecoveryChoice::Recover:
        // The orphan is deleted only once Recover returns a document; after a failure it stays in
        // the store.
        if (platform::Document* document = Recover(owner, entry)) {
            store_.Discard(entry);
            return document;
        }
        break;
    case platform::RecoveryChoice::Discard:
        store_.Discard(entry);
        break;
    case platform::RecoveryChoice::Later:
        break;
    }
    return nullptr;
}

platform::DocTemplate* QBRecovery::TemplateNamed(const QString& name) const {
    for (const auto& docTemplate : manager_.Templates()) {
        if (!docTemplate->IsHidden() && TemplateName(*docTemplate) == name) {
            return docTemplate.get();
        }
    }
    return nullptr;
}

platform::Document* QBRecovery::Recover(QWidget* owner, const platform::RecoveryEntry& entry) {
    const auto tell = [owner, &entry](int stringId) {
        platform::MessageBox(
            owner, platform::LoadString(stringId).replace(QLatin1String("%s"), ShownName(entry)),
            platform::LoadString(res::kStrRecoveryCaption),
            platform::kMbOk | platform::kMbIconExclamation);
    };
    platform::DocTemplate* docTemplate = TemplateNamed(entry.templateName);
    if (docTemplate == nullptr) {
        tell(res::kStrRecoveryUnusable);
        return nullptr;
    }
    // Avoids a second document on the same file.
    if (!entry.path.isEmpty() && manager_.FindDocument(entry.path) != nullptr) {
        tell(res::kStrRecoveryAlreadyOpen);
        return nullptr;
    }
    const bool ownFile = !entry.path.isEmpty();
    // Contents come from the copy, while entry.path stays the document's path, so a later save
    // goes to the user's file. Without a path it is created as a new document.
    platform::Document* document = manager_.CreateDoc(
        *docTemplate, entry.path, ownFile ? 0u : unsigned{platform::kDtNewDocument},
        [&entry, ownFile](platform::Document& made) {
            if (auto* file = dynamic_cast<platform::FileDocument*>(&made)) {
                file->ReadContentsFrom(entry.DataPath());
            }
            if (ownFile || entry.title.isEmpty()) {
                return;
            }
            // A model named without a file of its own ("TEMP.QMD") keeps that name and
            // still asks for a file when saved.
            if (auto* model = dynamic_cast<QBMDocument*>(&made)) {
                model->NameWithoutFile(entry.title);
            } else {
                made.SetTitle(entry.title);
            }
        });
    if (document == nullptr) {
        tell(res::kStrRecoveryUnusable);
        return nullptr;
    }
    // The recovered edits are in this run's keeping before the dead run's copy goes.
    Changed(*document);
    // Null makes Offer keep the dead run's copy. If Changed started the timer, it still runs and
    // tries the write again.
    if (!WriteCopy(*document)) {
        return nullptr;
    }
    // The copy was just written, so the write Changed scheduled would only repeat it.
    WatchOf(*document).timer->stop();
    return document;
}
