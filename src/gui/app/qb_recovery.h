#pragma once
// Keeps recovery copies of the documents with unsaved changes (models and scripts) and
// offers, at start-up, the copies that a run which died left behind.
//
// A copy is written kRecoveryDelayMs after a document's last change, never while a mouse
// button is held (a drag goes on undisturbed; the write follows once it ends). A save (the
// document no longer modified), closing the document or a clean end removes its copy.

#include "platform/recovery_store.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QTimer;
class QWidget;
namespace platform {
class DocManager;
class DocTemplate;
class Document;
} // namespace platform

inline constexpr int kRecoveryDelayMs = 3000;

class QBRecovery : public QObject {
public:
    // root: the folder of every run's copies. Starts this run's folder at once.
    QBRecovery(platform::DocManager& manager, const QString& root, int delayMs);
    // Leaves this run's copies in place (they are a dead run's to the next start) unless
    // Finish ran.
    ~QBRecovery() override;

    // The run ends cleanly: every copy of this run goes.
    void Finish();
    // The run ends with documents unsaved and never asked about (a signal to quit): the
    // copies that are due are written now, and every copy stays for the next start; closing
    // the documents afterwards takes none away.
    void KeepForNextStart();
    // Asks about each copy that a dead run left: Recover opens it as a modified
    // document under its own name, Discard deletes it, Later keeps it for the next start.
    // Returns the documents recovered.
    std::vector<platform::Document*> OfferOrphans(QWidget* owner);

    // Writes the copies that are due now, whatever the delay (a test's shortcut).
    void WritePendingNow();
    platform::RecoveryStore& Store() { return store_; }

    // True while a write must wait (a mouse button is held).
    std::function<bool()> busy;
    // Told when a copy cannot be written (a full disk): the document's changes are then
    // unprotected. Told once, and again only after a later write has succeeded.
    std::function<void(const platform::Document&)> copyUnwritable;
    // Told when a copy is written again after copyUnwritable was told.
    std::function<void()> copiesWritableAgain;

private:
    struct Watch {
        QString key;
        std::unique_ptr<QTimer> timer;
        bool written = false;
    };

    void Changed(platform::Document& document);
    void Released(platform::Document& document);
    void TimerFired(platform::Document& document);
    bool WriteCopy(platform::Document& document);
    Watch& WatchOf(platform::Document& document);
    platform::Document* Offer(QWidget* owner, const platform::RecoveryEntry& entry);
    platform::Document* Recover(QWidget* owner, const platform::RecoveryEntry& entry);
    platform::DocTemplate* TemplateNamed(const QString& name) const;

    platform::DocManager& manager_;
    platform::RecoveryStore store_;
    int delayMs_;
    int nextKey_ = 1;
    bool unwritableTold_ = false;
    std::unordered_map<platform::Document*, Watch> watched_;
};

// The name a recovery copy gives its document's template by.
QString TemplateName(const platform::DocTemplate& docTemplate);
