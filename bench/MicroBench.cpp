// Micro-benchmarks of the paths every key press runs through: laying out a row, moving the
// bar, redrawing the window, handing the model to the backend, and loading and saving a map.
#include "BenchFiles.h"
#include "PseudoTerminal.h"

#include "app/KeyDispatch.h"
#include "app/Program.h"
#include "console/Console.h"
#include "console/HeadlessBackend.h"
#include "console/Keys.h"
#include "editor/App.h"
#include "editor/ListWindow.h"
#include "editor/StatusLine.h"
#include "mapfile/FileAccess.h"
#include "mapfile/MapFile.h"
#include "terminal/TerminalBackend.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace gridward {

namespace {

constexpr int MapRecords = 190;

// The editor on the headless platform with a 190-entry map loaded, the list drawn and the
// bar on entry 1, as the key loop has it before the first key.
struct LoadedEditor {
    BenchDirectory directory;
    std::string mapPath = directory.file("BENCH190.DAT");
    HeadlessBackend backend;
    Console console{backend, {}};
    App app{console, systemFileCalls()};
    bool ok = false;

    LoadedEditor() {
        startUp(app);
        ok = directory.ok() && writeBenchMap(mapPath, MapRecords) &&
             readMapFile(mapPath, app.list) == ErrorCode::None && app.list.count == MapRecords;
        app.list.top = 1;
        app.list.cursor = 1;
        drawListWindow(app, 1);
        moveCursorBar(app, 1, 1);
    }
};

std::unique_ptr<LoadedEditor> loadedEditor(benchmark::State& state) {
    auto editor = std::make_unique<LoadedEditor>();
    if (!editor->ok) {
        state.SkipWithError("cannot write and read the map file in a temporary directory");
    }
    return editor;
}

// Rows of entries 1-85 (with the FILE column) or 86-190 (without).
void formatEntryRowBench(benchmark::State& state) {
    auto editor = loadedEditor(state);
    const int first = int(state.range(0));
    const int last = first == 1 ? FileEntryLimit : MapRecords;
    int i = first;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatEntryRow(editor->app, i));
        i = i == last ? first : i + 1;
    }
}
BENCHMARK(formatEntryRowBench)->Arg(1)->Arg(FileEntryLimit + 1)->ArgName("fromEntry");

// The bar moving down the window and jumping back: two rows rewritten each time.
void moveCursorBarBench(benchmark::State& state) {
    auto editor = loadedEditor(state);
    int cursor = 1;
    for (auto _ : state) {
        cursor = cursor == WindowRows ? 1 : cursor + 1;
        moveCursorBar(editor->app, 1, cursor);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(moveCursorBarBench);

// The whole list screen, alternating between the first two pages.
void drawListWindowBench(benchmark::State& state) {
    auto editor = loadedEditor(state);
    int top = 1;
    for (auto _ : state) {
        top = top == 1 ? 1 + WindowRows : 1;
        drawListWindow(editor->app, top);
        moveCursorBar(editor->app, top, top);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(drawListWindowBench);

// One Down or Up key through the key loop's steps: status title, dispatch, bar move.
void dispatchBarMoveBench(benchmark::State& state) {
    auto editor = loadedEditor(state);
    App& app = editor->app;
    bool down = true;
    for (auto _ : state) {
        showStatus(app.console, app.catalogue.statusTitle, ColourRole::StatusTitle);
        dispatchCommand(app, InputEvent::ofKey(extendedKey(down ? Scan::Down : Scan::Up)));
        down = app.list.cursor == WindowRows ? false : app.list.cursor == 1 ? true : down;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(dispatchBarMoveBench);

// The model handed to the backend, as before every wait for a key.
void showModelBench(benchmark::State& state) {
    auto editor = loadedEditor(state);
    for (auto _ : state) {
        editor->console.flush();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(showModelBench);

// The terminal backend on standard input and output moved to a pseudo-terminal for the
// benchmark's run, with a thread reading what it sends; everything is put back afterwards.
class PtyTerminal {
  public:
    PtyTerminal() {
        std::string error;
        pty_ = PseudoTerminal::open(error);
        if (!pty_) {
            return;
        }
        std::fflush(stdout);
        savedIn_ = dup(STDIN_FILENO);
        savedOut_ = dup(STDOUT_FILENO);
        dup2(pty_->slave(), STDIN_FILENO);
        dup2(pty_->slave(), STDOUT_FILENO);
        reader_ = std::thread([this] { drain(); });
    }

    ~PtyTerminal() {
        if (!pty_) {
            return;
        }
        std::fflush(stdout);
        dup2(savedIn_, STDIN_FILENO);
        dup2(savedOut_, STDOUT_FILENO);
        close(savedIn_);
        close(savedOut_);
        stop_ = true;
        reader_.join();
    }

    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    bool ok() const { return pty_.has_value(); }
    std::size_t bytes() const { return bytes_; }

  private:
    void drain() {
        char buffer[65536];
        while (!stop_) {
            pollfd fd{pty_->master(), POLLIN, 0};
            if (poll(&fd, 1, 10) > 0) {
                const ssize_t n = read(pty_->master(), buffer, sizeof buffer);
                if (n > 0) {
                    bytes_ += std::size_t(n);
                }
            }
        }
    }

    std::optional<PseudoTerminal> pty_;
    int savedIn_ = -1;
    int savedOut_ = -1;
    std::atomic<bool> stop_ = false;
    std::atomic<std::size_t> bytes_ = 0;
    std::thread reader_;
};

// The model of a bar move and of a page change written by the screen writer and sent to the
// terminal: what the real backend does before each wait for a key.
void terminalShowBench(benchmark::State& state) {
    auto editor = loadedEditor(state);
    App& app = editor->app;
    // Two screens the backend alternates between: the bar one row apart, or a page apart.
    const bool page = state.range(0) != 0;
    const TextScreen first = editor->console.screen();
    if (page) {
        drawListWindow(app, 1 + WindowRows);
        moveCursorBar(app, 1 + WindowRows, 1 + WindowRows);
    } else {
        moveCursorBar(app, 1, 2);
    }
    const TextScreen second = editor->console.screen();

    setenv("TERM", "xterm-256color", 1);
    PtyTerminal terminal;
    if (!terminal.ok()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::string error;
    auto backend = TerminalBackend::open(error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    bool odd = false;
    for (auto _ : state) {
        backend->show(odd ? first : second);
        odd = !odd;
    }
    backend.reset();
    state.counters["bytes"] =
        benchmark::Counter(double(terminal.bytes()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(terminalShowBench)->Arg(0)->Arg(1)->ArgName("page");

void readMapFileBench(benchmark::State& state) {
    auto editor = loadedEditor(state);
    ObjectList list;
    for (auto _ : state) {
        benchmark::DoNotOptimize(readMapFile(editor->mapPath, list));
    }
}
BENCHMARK(readMapFileBench);

// A save writes the 256 bytes in place and syncs them to the disk.
void writeMapFileBench(benchmark::State& state) {
    auto editor = loadedEditor(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(writeMapFile(editor->mapPath, editor->app.list));
    }
}
BENCHMARK(writeMapFileBench)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace gridward

BENCHMARK_MAIN();
