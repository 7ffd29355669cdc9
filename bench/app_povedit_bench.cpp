// The script editor on a long script: opening a 100,000-line file through the document
// manager (read, decode, script view, child frame) to the end of its first paint; Find
// Next from the top to a word on the last line, repeated and just after an edit; a search
// that finds nothing (the whole text, round the end and back); scrolling from the top to
// the end with a paint; typing a key in the middle of the script, with the repaint that
// colours what changed; opening a block comment on the first line (every line after it
// turns into comment) and closing it again, with their repaints.

#include "app_bench_support.h"
#include "gui/app/qb_app.h"
#include "gui/povedit/qb_pov_edit_view.h"
#include "platform/doc_manager.h"
#include "platform/guarded_application.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLines = 100000;

QTemporaryDir& Dir() {
    static QTemporaryDir dir;
    return dir;
}

// Scene-like lines of varied length with tabs; the word "marker" only on the last line.
QString MakeScript() {
    const QString path = Dir().filePath("long.pov");
    QByteArray bytes;
    bytes.reserve(kLines * 40);
    for (int i = 0; i < kLines - 1; ++i) {
        bytes += "sphere {\t<" + QByteArray::number(i % 97) + ", " + QByteArray::number(i % 13) +
                 ", 0> 1 pigment { color rgb <1, " + QByteArray::number(i % 7) + ", 0> } }\r\n";
    }
    bytes += "// marker\r\n";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

const QString& ScriptPath() {
    static const QString path = MakeScript();
    return path;
}

// The program started, with every message box answered at once.
std::unique_ptr<QBApp> StartedQuietApp() {
    std::unique_ptr<QBApp> app = StartedApp();
    platform::SetMessageBoxHook([](const QString&, const QString&, unsigned) { return 1; });
    return app;
}

QBPOVEditView* ViewOf(platform::Document* document) {
    return document != nullptr && !document->Views().empty()
               ? dynamic_cast<QBPOVEditView*>(document->Views()[0])
               : nullptr;
}

void BM_OpenLongScript(benchmark::State& state) {
    std::unique_ptr<QBApp> app = StartedQuietApp();
    platform::DocManager& manager = app->GetDocManager();
    platform::DocTemplate* docTemplate = manager.MatchTemplate(ScriptPath());
    if (docTemplate == nullptr) {
        state.SkipWithError("no template for the script");
        return;
    }
    for (auto _ : state) {
        platform::Document* document = manager.CreateDoc(*docTemplate, ScriptPath(), 0);
        QBPOVEditView* view = ViewOf(document);
        if (view == nullptr || view->document()->blockCount() != kLines + 1) {
            state.SkipWithError("the script did not open");
            return;
        }
        view->repaint();
        state.PauseTiming();
        manager.CloseDocument(*document);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLongScript)->Unit(benchmark::kMillisecond)->Iterations(5);

// An open long script for the search and scroll benchmarks.
struct OpenScript {
    OpenScript() : app(StartedQuietApp()) {
        platform::DocManager& manager = app->GetDocManager();
        if (platform::DocTemplate* docTemplate = manager.MatchTemplate(ScriptPath())) {
            view = ViewOf(manager.CreateDoc(*docTemplate, ScriptPath(), 0));
        }
    }
    std::unique_ptr<QBApp> app;
    QBPOVEditView* view = nullptr;
};

// afterEdit: a character is typed before each search (outside the timing), so every
// search starts by taking a fresh copy of the text.
void Search(benchmark::State& state, const QString& word, bool expectFound,
            bool afterEdit = false) {
    OpenScript script;
    if (script.view == nullptr) {
        state.SkipWithError("the script did not open");
        return;
    }
    script.view->searchOptions = {word, QString(), true, true, true};
    for (auto _ : state) {
        if (afterEdit) {
            state.PauseTiming();
            script.view->moveCursor(QTextCursor::Start);
            script.view->insertPlainText(QStringLiteral(" "));
            state.ResumeTiming();
        }
        script.view->moveCursor(QTextCursor::Start);
        if (script.view->FindNext() != expectFound) {
            state.SkipWithError("unexpected search result");
            return;
        }
    }
}

void BM_FindNextToLastLine(benchmark::State& state) {
    Search(state, QStringLiteral("marker"), true);
}
BENCHMARK(BM_FindNextToLastLine)->Unit(benchmark::kMillisecond);

void BM_FindNextToLastLineAfterEdit(benchmark::State& state) {
    Search(state, QStringLiteral("marker"), true, true);
}
BENCHMARK(BM_FindNextToLastLineAfterEdit)->Unit(benchmark::kMillisecond);

void BM_FindNextNothing(benchmark::State& state) {
    Search(state, QStringLiteral("torus"), false);
}
BENCHMARK(BM_FindNextNothing)->Unit(benchmark::kMillisecond);

void BM_ScrollToEnd(benchmark::State& state) {
    OpenScript script;
    if (script.view == nullptr) {
        state.SkipWithError("the script did not open");
        return;
    }
    QScrollBar* bar = script.view->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->maximum());
        script.view->viewport()->repaint();
        bar->setValue(0);
        script.view->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollToEnd)->Unit(benchmark::kMillisecond);

// One key typed (alternately a letter and Backspace, so the line keeps its length) in
// the middle of the script, then the repaint that shows it, gutter included.
void BM_TypeInLongScript(benchmark::State& state) {
    OpenScript script;
    if (script.view == nullptr) {
        state.SkipWithError("the script did not open");
        return;
    }
    script.view->GoToLine(kLines / 2);
    script.view->moveCursor(QTextCursor::EndOfLine);
    script.view->viewport()->repaint();
    bool letter = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, letter ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                        letter ? QStringLiteral("a") : QString());
        QApplication::sendEvent(script.view, &press);
        script.view->viewport()->repaint();
        letter = !letter;
    }
}
BENCHMARK(BM_TypeInLongScript)->Unit(benchmark::kMillisecond);

// "/*" put at the start of the first line and taken out again, each with a repaint.
void BM_OpenAndCloseACommentAtTheTop(benchmark::State& state) {
    OpenScript script;
    if (script.view == nullptr) {
        state.SkipWithError("the script did not open");
        return;
    }
    script.view->moveCursor(QTextCursor::Start);
    script.view->viewport()->repaint();
    for (auto _ : state) {
        script.view->moveCursor(QTextCursor::Start);
        script.view->insertPlainText(QStringLiteral("/*"));
        script.view->viewport()->repaint();
        script.view->moveCursor(QTextCursor::Start);
        script.view->moveCursor(QTextCursor::Right, QTextCursor::KeepAnchor);
        script.view->moveCursor(QTextCursor::Right, QTextCursor::KeepAnchor);
        script.view->textCursor().removeSelectedText();
        script.view->viewport()->repaint();
    }
}
BENCHMARK(BM_OpenAndCloseACommentAtTheTop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunAppBenchmarks(argc, argv);
}
