// The editor as a user meets it: the built binary in an 80 x 25 pseudo-terminal whose
// screen libvterm keeps, keys sent as that terminal sends them; and again in wider ones,
// where it shows the plan beside the list. Measures the time to the first full
// list screen, the bytes and the response time of each key, CPU use while idle and the peak
// resident memory, as medians over repeated runs, and the same for hexedit and nano when they are
// installed. Each key's bytes are set against the least the terminal must be sent for the cells
// that key changes on the headless model of the same program, and after each key the terminal's
// screen is checked against the model's.
#include "BenchFiles.h"
#include "PtySession.h"
#include "ScreenModel.h"

#include "console/Keys.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace gridward {

namespace {

constexpr int SkipExitCode = 77; // CTest's SKIP_RETURN_CODE: no pseudo-terminal here
constexpr int MapRecords = 190;
constexpr const char* MapName = "BENCH190.DAT";
constexpr const char* TextName = "BENCH.TXT";
constexpr double FirstScreenLimit = 10.0; // seconds before a start counts as failed
constexpr double KeyLimit = 2.0;          // seconds a key may take before it counts as failed

struct Options {
    std::string gridward;
    int runs = 5;
    int starts = 21; // extra starts that time only the first screen, programs taking turns
    double idleSeconds = 5.0;
    double quietSeconds = 0.03; // no output for this long ends a response
    bool compare = true;
    bool verbose = false;
    std::string dumpPath;              // the bytes of every key of gridward's first run go here
    std::vector<int> columns{80, 128}; // gridward's terminal widths; the others run at the first
    int stormKeys = 100000; // keys of the storm, sent as fast as the pseudo-terminal takes them
    bool stormOnly = false; // only the storm: for a build whose screens the model no longer has
    int sizeKeys = 60;      // keys of each run of a bar move by the terminal's size; 0: none
};

// A key as the terminal sends it, and as the PC keyboard of the headless model gives it.
struct BenchKey {
    VTermKey key = VTERM_KEY_NONE; // a function or cursor key; VTERM_KEY_NONE for ch
    char32_t ch = 0;
    PcKey pcKey;
    VTermModifier modifiers = VTERM_MOD_NONE; // held with key
};

BenchKey functionKey(VTermKey key, int scanCode) {
    return BenchKey{key, 0, extendedKey(scanCode)};
}

// One line of the table: keys that belong together.
struct Step {
    std::string name;
    std::vector<BenchKey> keys;
};

std::vector<BenchKey> repeated(const BenchKey& key, int times) {
    return std::vector<BenchKey>(std::size_t(times), key);
}

std::vector<BenchKey> typed(std::string_view text) {
    std::vector<BenchKey> keys;
    for (const char ch : text) {
        keys.push_back(ch == '\r' ? BenchKey{VTERM_KEY_ENTER, 0, characterKey(EnterChar)}
                                  : BenchKey{VTERM_KEY_NONE, char32_t(ch), characterKey(ch)});
    }
    return keys;
}

const BenchKey Down = functionKey(VTERM_KEY_DOWN, Scan::Down);
const BenchKey Up = functionKey(VTERM_KEY_UP, Scan::Up);
const BenchKey PgDn = functionKey(VTERM_KEY_PAGEDOWN, Scan::PgDn);
const BenchKey PgUp = functionKey(VTERM_KEY_PAGEUP, Scan::PgUp);
const BenchKey Del = functionKey(VTERM_KEY_DEL, Scan::Del);
const BenchKey Ins = functionKey(VTERM_KEY_INS, Scan::Ins);
const BenchKey ShiftRight{VTERM_KEY_RIGHT, 0, shiftedKey(Scan::Right), VTERM_MOD_SHIFT};
const BenchKey CtrlUp{VTERM_KEY_UP, 0, extendedKey(Scan::CtrlUp), VTERM_MOD_CTRL};

// Over a 190-entry list with the window at entry 1: 19 bar moves, then 21 moves that
// scroll the window one entry; the same back up; a key that changes nothing; a page
// each way; an edit with its three answers, undone and redone; a cut and a paste, the paste
// undone and redone; the current entry moved on the plan by 1 and by 8; then the work on
// groups: entries 1 to 85 marked with M, the 85 moved together, cut, pasted, unmarked.
std::vector<Step> editorSteps() {
    std::vector<BenchKey> edit = typed("e5\r100\r200\r");
    return {
        {"Down, bar moves", repeated(Down, 19)},
        {"Down, window scrolls", repeated(Down, 21)},
        {"Up, bar moves", repeated(Up, 19)},
        {"Up, window scrolls", repeated(Up, 21)},
        {"Up on entry 1 (no change)", {Up}},
        {"PgDn", {PgDn}},
        {"PgUp", {PgUp}},
        {"E 5 100 200, each key", edit},
        {"U, undoes the edit", typed("u")},
        {"R, redoes the edit", typed("r")},
        {"Del", {Del}},
        {"Ins", {Ins}},
        {"U, undoes the paste", typed("u")},
        {"R, redoes the paste", typed("r")},
        {"Shift+Right, moves X by 1", repeated(ShiftRight, 8)},
        {"Ctrl+Up, moves Y by 8", repeated(CtrlUp, 4)},
        {"M, marks and moves down", typed(std::string(85, 'm'))},
        {"Shift+Right, moves the 85 marked", repeated(ShiftRight, 4)},
        {"Del, cuts the 85 marked", {Del}},
        {"Ins, pastes the 85", {Ins}},
        {"N, unmarks the 85 pasted", typed("n")},
    };
}

// The steps of the work on groups, by name, and the page redraw they are held to.
constexpr std::size_t PageStep = 5;
constexpr std::size_t MarkStep = 16;
constexpr std::size_t GroupMoveStep = 17;
constexpr std::size_t GroupPasteStep = 19;

// On the 16 lines of the text file.
std::vector<Step> otherSteps() {
    return {
        {"Down", repeated(Down, 10)},
        {"Up", repeated(Up, 10)},
        {"PgDn", {PgDn}},
        {"PgUp", {PgUp}},
    };
}

struct KeySample {
    std::size_t bytes = 0;
    double responseSeconds = -1; // to the byte that completed the screen; -1 when none came
    bool matched = true;         // the terminal showed the model's screen afterwards
};

struct RunResult {
    bool started = false;
    double firstScreenSeconds = -1;
    std::size_t firstScreenBytes = 0;
    long idleTicks = -1;
    std::size_t idleBytes = 0;
    long peakKiB = -1;
    std::vector<std::vector<KeySample>> steps;
    int exitStatus = -1;
    std::string error;
    std::string firstMismatch; // the first key after which the terminal differed from the model
    std::string dump;          // each key and the bytes it brought, escaped
};

// Bytes as C-style escapes, for reading what a terminal was sent.
std::string escaped(std::string_view bytes) {
    std::string out;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == 0x1b) {
            out += "\\e";
        } else if (b < 0x20 || b == 0x7f) {
            char text[8];
            std::snprintf(text, sizeof text, "\\x%02x", b);
            out += text;
        } else {
            out += ch;
        }
    }
    return out;
}

// A program measured: how to start it, its keys, how it leaves, how its screens are known.
struct Subject {
    std::string name;
    std::string program;
    std::string fileName;
    std::vector<Step> steps;
    std::string quitKeys;                 // sent after the measured keys
    bool answersYes = false;              // gridward asks before leaving a modified list
    std::vector<TextScreen> modelScreens; // gridward: the screen at each wait for a key
    TerminalSize size{};                  // of its pseudo-terminal
    bool answersMargins = true;           // its terminal says it has left and right margins
};

// The program started in the pseudo-terminal on its file, written afresh in directory.
std::unique_ptr<PtySession> startSubject(const Subject& subject, const BenchDirectory& directory,
                                         std::string& error, bool& noPty) {
    const std::string path = directory.file(subject.fileName);
    if (!directory.ok() ||
        !(subject.modelScreens.empty() ? writeBenchText(path) : writeBenchMap(path, MapRecords))) {
        error = "cannot make the file in a temporary directory";
        return nullptr;
    }
    return PtySession::spawn({subject.program,
                              {subject.fileName},
                              directory.path(),
                              subject.size,
                              subject.answersMargins},
                             error, noPty);
}

// The first full screen: gridward's first model screen, the others' output up to their
// first pause.
Burst readFirstScreen(PtySession& session, const Subject& subject, const Options& options) {
    if (subject.modelScreens.empty()) {
        return session.readQuiet(session.started(), std::max(options.quietSeconds, 0.1),
                                 FirstScreenLimit);
    }
    return session.readUntil(
        session.started(),
        [&] { return terminalShows(session.terminal(), subject.modelScreens[0]); },
        options.quietSeconds, FirstScreenLimit);
}

bool firstScreenCame(const Subject& subject, const Burst& first) {
    return (subject.modelScreens.empty() || first.predicateMet) && first.bytes > 0;
}

// A start on its own: the seconds to the first full screen, or -1 when it never came. The
// program is killed after it; nothing else is measured.
double timeOneStart(const Subject& subject, const Options& options) {
    BenchDirectory directory;
    std::string error;
    bool noPty = false;
    auto session = startSubject(subject, directory, error, noPty);
    if (!session) {
        return -1;
    }
    const Burst first = readFirstScreen(*session, subject, options);
    return firstScreenCame(subject, first) ? first.lastByteSeconds : -1;
}

RunResult runOnce(const Subject& subject, const Options& options, bool& noPty) {
    RunResult result;
    BenchDirectory directory;
    auto session = startSubject(subject, directory, result.error, noPty);
    if (!session) {
        return result;
    }
    const bool modelled = !subject.modelScreens.empty();
    std::string captured;
    session->captureInto(&captured);
    std::size_t wait = 0; // the model screen the terminal should show next
    const auto showsModel = [&] {
        return terminalShows(session->terminal(), subject.modelScreens[wait]);
    };

    const Burst first = readFirstScreen(*session, subject, options);
    if (!firstScreenCame(subject, first)) {
        result.error = "the first screen never appeared";
        if (modelled) {
            result.error += "; first difference at " +
                            firstDifference(session->terminal(), subject.modelScreens[0]);
        }
        return result;
    }
    result.started = true;
    result.dump += "first screen: " + escaped(captured) + "\n";
    captured.clear();
    result.firstScreenSeconds = first.lastByteSeconds;
    result.firstScreenBytes = first.bytes;

    const long ticksBefore = session->cpuTicks();
    const Burst idle = session->readUntil(
        BenchClock::now(), [] { return false; }, 0, options.idleSeconds);
    const long ticksAfter = session->cpuTicks();
    result.idleTicks = ticksBefore < 0 || ticksAfter < 0 ? -1 : ticksAfter - ticksBefore;
    result.idleBytes = idle.bytes;

    for (const Step& step : subject.steps) {
        std::vector<KeySample>& samples = result.steps.emplace_back();
        for (const BenchKey& key : step.keys) {
            ++wait;
            const auto mark = session->press(key.key, key.ch, key.modifiers);
            const Burst burst =
                modelled ? session->readUntil(mark, showsModel, options.quietSeconds, KeyLimit)
                         : session->readQuiet(mark, options.quietSeconds, KeyLimit);
            result.dump += step.name + " " + std::to_string(samples.size() + 1) + ": " +
                           escaped(captured) + "\n";
            captured.clear();
            samples.push_back({burst.bytes, burst.bytes > 0 ? burst.lastByteSeconds : -1,
                               !modelled || burst.predicateMet});
            if (modelled && !burst.predicateMet && result.firstMismatch.empty()) {
                result.firstMismatch =
                    step.name + ", key " + std::to_string(samples.size()) + ": " +
                    firstDifference(session->terminal(), subject.modelScreens[wait]);
            }
        }
    }
    session->captureInto(nullptr);
    result.peakKiB = session->peakResidentKiB();

    const auto mark = session->send(subject.quitKeys);
    if (subject.answersYes) {
        session->readQuiet(mark, 0.1, 1.0);
        session->send("y");
    }
    result.exitStatus = session->finish(3.0);
    return result;
}

// --- The storm: keys as fast as the pseudo-terminal takes them --------------------------

// Moves over the list or file: 25 Down, PgDn, 25 Up, PgUp, over and over.
std::vector<BenchKey> stormKeys(int count) {
    std::vector<BenchKey> cycle = repeated(Down, 25);
    cycle.push_back(PgDn);
    const std::vector<BenchKey> ups = repeated(Up, 25);
    cycle.insert(cycle.end(), ups.begin(), ups.end());
    cycle.push_back(PgUp);
    std::vector<BenchKey> keys;
    for (int i = 0; i < count; ++i) {
        keys.push_back(cycle[std::size_t(i) % cycle.size()]);
    }
    return keys;
}

struct StormResult {
    bool ran = false;
    double cpuSeconds = -1;
    std::size_t bytes = 0;    // sent by the program from the first key to the quiet after
    bool screenRight = false; // the terminal showed the model's last screen at the end
};

// One storm on a fresh start: every key written as soon as the pseudo-terminal takes it,
// what the program sends read as it comes (so that it never waits to write), then the
// quiet at the end. lastScreen is the model's screen after the keys (none for the others).
StormResult runStorm(const Subject& subject, const std::vector<BenchKey>& keys,
                     const TextScreen* lastScreen, const Options& options) {
    StormResult result;
    BenchDirectory directory;
    std::string error;
    bool noPty = false;
    auto session = startSubject(subject, directory, error, noPty);
    if (!session || !firstScreenCame(subject, readFirstScreen(*session, subject, options))) {
        return result;
    }
    const long ticksBefore = session->cpuTicks();
    const std::size_t bytesBefore = session->totalBytes();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        session->press(keys[i].key, keys[i].ch, keys[i].modifiers);
        if (i % 64 == 63 && !session->drainAvailable()) {
            return result;
        }
    }
    const auto mark = BenchClock::now();
    if (lastScreen != nullptr) {
        result.screenRight =
            session
                ->readUntil(
                    mark, [&] { return terminalShows(session->terminal(), *lastScreen); }, 0.3, 60)
                .predicateMet;
    } else {
        session->readQuiet(mark, 0.3, 60);
        result.screenRight = true; // no model to hold it to
    }
    const long ticksAfter = session->cpuTicks();
    result.ran = ticksBefore >= 0 && ticksAfter >= 0;
    result.cpuSeconds = double(ticksAfter - ticksBefore) / double(sysconf(_SC_CLK_TCK));
    result.bytes = session->totalBytes() - bytesBefore;
    return result;
}

// --- Figures ---------------------------------------------------------------------------

double median(std::vector<double> values) {
    if (values.empty()) {
        return NAN;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

template <class Get> double medianOfRuns(const std::vector<RunResult>& runs, Get get) {
    std::vector<double> values;
    for (const RunResult& run : runs) {
        if (run.started) {
            values.push_back(double(get(run)));
        }
    }
    return median(values);
}

// Every key sample of some steps across all runs.
std::vector<KeySample> samplesOf(const std::vector<RunResult>& runs,
                                 const std::vector<std::size_t>& steps) {
    std::vector<KeySample> out;
    for (const RunResult& run : runs) {
        for (const std::size_t step : steps) {
            if (step < run.steps.size()) {
                out.insert(out.end(), run.steps[step].begin(), run.steps[step].end());
            }
        }
    }
    return out;
}

double medianBytes(const std::vector<KeySample>& samples) {
    std::vector<double> values;
    for (const KeySample& s : samples) {
        values.push_back(double(s.bytes));
    }
    return median(values);
}

double medianResponseMs(const std::vector<KeySample>& samples) {
    std::vector<double> values;
    for (const KeySample& s : samples) {
        if (s.responseSeconds >= 0) {
            values.push_back(s.responseSeconds * 1000);
        }
    }
    return median(values);
}

// The bytes a step sends in one run, as the median over the runs.
double medianStepTotal(const std::vector<RunResult>& runs, std::size_t step) {
    return medianOfRuns(runs, [step](const RunResult& run) {
        std::size_t total = 0;
        for (const KeySample& s : run.steps[step]) {
            total += s.bytes;
        }
        return total;
    });
}

std::string figure(double value, int decimals) {
    if (std::isnan(value)) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string ratio(double ours, double theirs) {
    if (std::isnan(ours) || std::isnan(theirs)) {
        return "-";
    }
    if (theirs == 0) {
        return ours == 0 ? "1.00" : "-";
    }
    return figure(ours / theirs, 2);
}

// The floor of each key of the editor's steps, from the model screens.
struct Floor {
    std::vector<std::vector<ScreenChange>> steps;
};

Floor floorOf(const std::vector<TextScreen>& screens, const std::vector<Step>& steps) {
    Floor floor;
    std::size_t wait = 0;
    for (const Step& step : steps) {
        auto& changes = floor.steps.emplace_back();
        for (std::size_t k = 0; k < step.keys.size(); ++k, ++wait) {
            changes.push_back(screenChange(screens[wait], screens[wait + 1]));
        }
    }
    return floor;
}

struct Measured {
    Subject subject;
    std::vector<RunResult> runs;
    std::vector<double> starts; // seconds to the first screen of each extra start, -1 failed
    bool available = false;
    std::string note; // why it was not measured
};

// The time to the first full screen: over the extra starts when there are any, else over
// the full runs.
double firstScreenSeconds(const Measured& m) {
    std::vector<double> values;
    for (const double seconds : m.starts) {
        if (seconds >= 0) {
            values.push_back(seconds);
        }
    }
    if (values.empty()) {
        return medianOfRuns(m.runs, [](const RunResult& r) { return r.firstScreenSeconds; });
    }
    return median(values);
}

// gridward's first screen against another program's, start by start: the median of the
// ratios of starts made one right after the other, so that a change in the machine's load
// falls on both sides of each ratio. NaN without such pairs.
struct PairedRatio {
    double median = NAN;
    int pairs = 0;
    int atMostOne = 0; // pairs in which gridward was no later
};

PairedRatio pairedStartRatio(const Measured& ours, const Measured& other) {
    std::vector<double> ratios;
    PairedRatio result;
    for (std::size_t i = 0; i < ours.starts.size() && i < other.starts.size(); ++i) {
        if (ours.starts[i] > 0 && other.starts[i] > 0) {
            ratios.push_back(ours.starts[i] / other.starts[i]);
            result.atMostOne += ratios.back() <= 1.0 ? 1 : 0;
        }
    }
    result.pairs = int(ratios.size());
    result.median = median(ratios);
    return result;
}

int countMismatches(const Measured& m) {
    int count = 0;
    for (const RunResult& run : m.runs) {
        for (const auto& step : run.steps) {
            for (const KeySample& s : step) {
                count += s.matched ? 0 : 1;
            }
        }
    }
    return count;
}

void printKeyTable(const Measured& ours, const Floor& floor) {
    std::printf("\ngridward at %d x %d%s, %d-entry map: bytes and response per key (medians over "
                "all keys of %zu runs)\n",
                ours.subject.size.columns, ours.subject.size.rows,
                ours.subject.answersMargins ? "" : " without margins", MapRecords,
                ours.runs.size());
    std::printf("%-28s %4s %9s %7s %7s %6s %9s %9s %9s\n", "step", "keys", "bytes/key", "cells",
                "floor", "ratio", "step sum", "floor sum", "resp ms");
    for (std::size_t s = 0; s < ours.subject.steps.size(); ++s) {
        const Step& step = ours.subject.steps[s];
        const std::vector<KeySample> samples = samplesOf(ours.runs, {s});
        std::vector<double> cells;
        std::vector<double> floorBytes;
        double floorSum = 0;
        for (const ScreenChange& c : floor.steps[s]) {
            cells.push_back(c.cells);
            floorBytes.push_back(c.bytes);
            floorSum += c.bytes;
        }
        const double bytes = medianBytes(samples);
        const double total = medianStepTotal(ours.runs, s);
        std::printf("%-28s %4zu %9s %7s %7s %6s %9s %9s %9s\n", step.name.c_str(), step.keys.size(),
                    figure(bytes, 0).c_str(), figure(median(cells), 0).c_str(),
                    figure(median(floorBytes), 0).c_str(), ratio(total, floorSum).c_str(),
                    figure(total, 0).c_str(), figure(floorSum, 0).c_str(),
                    figure(medianResponseMs(samples), 3).c_str());
    }
    std::printf("cells: screen cells whose character or colour change on the headless model; "
                "floor: the least bytes\nan xterm must be sent to change just those cells "
                "(characters, cursor moves, colours);\nratio: bytes sent / floor, over the "
                "step's keys.\n");
}

// gridward at each width, then the others; the ratios set gridward at the first width against
// each of the others.
void printComparison(const std::vector<Measured>& widths, const std::vector<Measured>& others) {
    const Measured& ours = widths.front();
    std::printf("\nThe same run, side by side (medians of %zu runs", ours.runs.size());
    if (!ours.starts.empty()) {
        std::printf("; gridward's first screen at %d columns over %zu more starts",
                    ours.subject.size.columns, ours.starts.size());
    }
    std::printf(")\n");
    std::printf("%-34s", "");
    for (const Measured& m : widths) {
        std::printf(" %10s", m.subject.name.c_str());
    }
    for (const Measured& m : others) {
        std::printf(" %10s", m.subject.name.c_str());
    }
    for (const Measured& m : others) {
        std::printf(" %10s", ("gw/" + m.subject.name).c_str());
    }
    std::printf("\n");

    struct Line {
        std::string label;
        int decimals;
        std::function<double(const Measured&)> value;
    };
    // gridward's cursor moves are its bar moves; the others' are Down and Up on the file.
    const auto cursorSteps = [](const Measured& m) {
        return m.subject.modelScreens.empty() ? std::vector<std::size_t>{0, 1}
                                              : std::vector<std::size_t>{0, 2};
    };
    const auto pgDnStep = [](const Measured& m) {
        return m.subject.modelScreens.empty() ? std::size_t(2) : std::size_t(5);
    };
    const std::vector<Line> lines = {
        {"first full screen, ms", 2,
         [](const Measured& m) { return firstScreenSeconds(m) * 1000; }},
        {"first screen, bytes", 0,
         [](const Measured& m) {
             return medianOfRuns(m.runs, [](const RunResult& r) { return r.firstScreenBytes; });
         }},
        {"cursor move, bytes", 0,
         [&](const Measured& m) { return medianBytes(samplesOf(m.runs, cursorSteps(m))); }},
        {"cursor move, response ms", 3,
         [&](const Measured& m) { return medianResponseMs(samplesOf(m.runs, cursorSteps(m))); }},
        {"PgDn, bytes", 0,
         [&](const Measured& m) { return medianBytes(samplesOf(m.runs, {pgDnStep(m)})); }},
        {"idle CPU ticks, per idle period", 0,
         [](const Measured& m) {
             return medianOfRuns(m.runs, [](const RunResult& r) { return r.idleTicks; });
         }},
        {"bytes sent while idle", 0,
         [](const Measured& m) {
             return medianOfRuns(m.runs, [](const RunResult& r) { return r.idleBytes; });
         }},
        {"peak RSS, KiB", 0,
         [](const Measured& m) {
             return medianOfRuns(m.runs, [](const RunResult& r) { return r.peakKiB; });
         }},
    };
    for (const Line& line : lines) {
        const double mine = line.value(ours);
        std::printf("%-34s", line.label.c_str());
        for (const Measured& m : widths) {
            std::printf(" %10s", figure(line.value(m), line.decimals).c_str());
        }
        for (const Measured& m : others) {
            std::printf(" %10s", figure(line.value(m), line.decimals).c_str());
        }
        for (const Measured& m : others) {
            std::printf(" %10s", ratio(mine, line.value(m)).c_str());
        }
        std::printf("\n");
    }
}

struct Target {
    std::string text;
    std::string figures;
    std::optional<bool> met; // empty: not measured
};

// The median bytes of some steps' keys within limit times their floor's median.
Target withinFloor(const std::string& text, const Measured& m, const Floor& floor,
                   const std::vector<std::size_t>& steps, double limit) {
    std::vector<double> least;
    for (const std::size_t s : steps) {
        for (const ScreenChange& c : floor.steps[s]) {
            least.push_back(c.bytes);
        }
    }
    const double bytes = medianBytes(samplesOf(m.runs, steps));
    const double floorBytes = median(least);
    return {text,
            figure(bytes, 0) + " / " + figure(floorBytes, 0) + " = " + ratio(bytes, floorBytes),
            bytes <= limit * floorBytes};
}

void printTargets(const std::vector<Measured>& widths, const std::vector<Floor>& floors,
                  const std::vector<Measured>& others, const Measured& hexeditWide,
                  double idleSeconds) {
    const Measured& ours = widths.front();
    std::vector<Target> targets;
    for (std::size_t w = 0; w < widths.size(); ++w) {
        const std::string at =
            w == 0 ? ""
                   : ", " + std::to_string(widths[w].subject.size.columns) + " columns" +
                         (widths[w].subject.answersMargins ? "" : ", no margins");
        targets.push_back(withinFloor("bar move bytes within 1.15x of the floor" + at, widths[w],
                                      floors[w], {0, 2}, 1.15));
        targets.push_back(withinFloor("PgDn bytes within 1.25x of the floor" + at, widths[w],
                                      floors[w], {5}, 1.25));
        targets.push_back(withinFloor("move on the plan bytes within 1.25x of the floor" + at,
                                      widths[w], floors[w], {14, 15}, 1.25));
    }
    // A scroll of the window with the plan beside it: within margins about what it is at 80
    // columns, where whole rows scroll; without them never more than its floor.
    const std::vector<std::size_t> scrolls{1, 3};
    const double scrollAt80 = medianBytes(samplesOf(ours.runs, scrolls));
    for (std::size_t w = 1; w < widths.size(); ++w) {
        const Measured& m = widths[w];
        const std::string at = std::to_string(m.subject.size.columns) + " columns";
        const double bytes = medianBytes(samplesOf(m.runs, scrolls));
        if (m.subject.answersMargins) {
            targets.push_back({"window scroll at most 1.15x the 80-column one, " + at,
                               figure(bytes, 0) + " / " + figure(scrollAt80, 0) + " = " +
                                   ratio(bytes, scrollAt80),
                               bytes <= 1.15 * scrollAt80});
        } else {
            std::vector<double> least;
            for (const std::size_t step : scrolls) {
                for (const ScreenChange& c : floors[w].steps[step]) {
                    least.push_back(c.bytes);
                }
            }
            const double floorBytes = median(least);
            targets.push_back({"window scroll at most its floor, " + at + ", no margins",
                               figure(bytes, 0) + " / " + figure(floorBytes, 0) + " = " +
                                   ratio(bytes, floorBytes),
                               bytes <= floorBytes});
        }
    }
    // Marking, a group move of 85 entries and a paste of 85: no more bytes than the whole
    // page drawn (the first screen); PgDn's bytes, which send only what differs, beside it.
    for (const Measured& m : widths) {
        const std::string at = std::to_string(m.subject.size.columns) + " columns" +
                               (m.subject.answersMargins ? "" : ", no margins");
        const double page =
            medianOfRuns(m.runs, [](const RunResult& r) { return double(r.firstScreenBytes); });
        const double pageDown = medianBytes(samplesOf(m.runs, {PageStep}));
        const std::pair<const char*, std::size_t> group[] = {{"M (mark)", MarkStep},
                                                             {"group move of 85", GroupMoveStep},
                                                             {"paste of 85", GroupPasteStep}};
        for (const auto& [what, step] : group) {
            const double bytes = medianBytes(samplesOf(m.runs, {step}));
            targets.push_back({std::string(what) + " bytes at most a page redraw's, " + at,
                               figure(bytes, 0) + " / " + figure(page, 0) + " = " +
                                   ratio(bytes, page) + " (PgDn " + figure(pageDown, 0) + ")",
                               bytes <= page});
        }
    }
    {
        // U and R send no more than the edit they take back or make again: all of its keys.
        const auto stepBytes = [&ours](std::size_t step) {
            double total = 0;
            for (const KeySample& s : samplesOf(ours.runs, {step})) {
                total += double(s.bytes);
            }
            return total / double(std::max<std::size_t>(ours.runs.size(), 1));
        };
        const double edit = stepBytes(7);
        const double undoRedo = std::max(stepBytes(8), stepBytes(9));
        targets.push_back({"U and R send no more than the edit they undo",
                           figure(undoRedo, 0) + " / " + figure(edit, 0) + " bytes",
                           undoRedo <= edit});
    }
    {
        double most = 0;
        for (const KeySample& s : samplesOf(ours.runs, {4})) {
            most = std::max(most, double(s.bytes));
        }
        targets.push_back({"a key that changes nothing sends nothing",
                           figure(most, 0) + " bytes at most", most == 0});
    }
    const auto peak = [](const Measured& m) {
        return medianOfRuns(m.runs, [](const RunResult& r) { return r.peakKiB; });
    };
    const Measured* hexedit = nullptr;
    const Measured* nano = nullptr;
    for (const Measured& m : others) {
        (m.subject.name == "hexedit" ? hexedit : nano) = &m;
    }
    if (hexedit != nullptr) {
        const PairedRatio paired = pairedStartRatio(ours, *hexedit);
        const double r = paired.pairs > 0 ? paired.median
                                          : firstScreenSeconds(ours) / firstScreenSeconds(*hexedit);
        std::string figures = "ratio " + figure(r, 2);
        if (paired.pairs > 0) {
            figures += " (median of " + std::to_string(paired.pairs) + " paired starts; " +
                       std::to_string(paired.atMostOne) + " no later)";
        }
        targets.push_back({"first full screen no later than hexedit's", figures, r <= 1.0});
        if (widths.size() > 1 && !widths[1].starts.empty()) {
            // With the plan, against hexedit's starts in a terminal of the same width beside
            // it; its starts at 80 columns for comparison.
            const PairedRatio wide = pairedStartRatio(widths[1], hexeditWide);
            const PairedRatio narrow = pairedStartRatio(widths[1], *hexedit);
            targets.push_back(
                {"first full screen at " + std::to_string(widths[1].subject.size.columns) +
                     " columns at most 0.9x hexedit's there",
                 "ratio " + figure(wide.median, 2) + " (median of " + std::to_string(wide.pairs) +
                     " paired starts; " + figure(narrow.median, 2) + " against hexedit at " +
                     std::to_string(ours.subject.size.columns) + " columns)",
                 wide.pairs > 0 && wide.median <= 0.9});
        }
    } else {
        targets.push_back(
            {"first full screen no later than hexedit's", "hexedit not measured", {}});
    }
    {
        const double ticks =
            medianOfRuns(ours.runs, [](const RunResult& r) { return r.idleTicks; });
        targets.push_back({"no CPU ticks while idle for " + figure(idleSeconds, 1) + " s",
                           figure(ticks, 0) + " ticks", ticks == 0});
    }
    if (nano != nullptr) {
        const double r = peak(ours) / peak(*nano);
        targets.push_back({"peak RSS no more than nano's", "ratio " + figure(r, 2), r <= 1.0});
    } else {
        targets.push_back({"peak RSS no more than nano's", "nano not measured", {}});
    }
    if (hexedit != nullptr) {
        const double r = peak(ours) / peak(*hexedit);
        targets.push_back(
            {"(aim) peak RSS no more than hexedit's", "ratio " + figure(r, 2), r <= 1.0});
    }
    {
        std::vector<std::size_t> all;
        for (std::size_t s = 0; s < ours.subject.steps.size(); ++s) {
            all.push_back(s);
        }
        const double ms = medianResponseMs(samplesOf(ours.runs, all));
        targets.push_back(
            {"response per key below 1 ms (median)", figure(ms, 3) + " ms", ms < 1.0});
    }
    std::printf("\nTargets\n");
    for (const Target& t : targets) {
        const char* verdict = !t.met ? "n/a " : *t.met ? "met " : "MISS";
        std::printf("  %s  %-52s %s\n", verdict, t.text.c_str(), t.figures.c_str());
    }
}

// --- The rubber band: a press on an empty cell of the plan, 1,000 motion reports, a release

// An SGR mouse report of the left button: a press (M), a motion with it held, a release (m).
std::string mouseBytes(int code, int row, int column, char final) {
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" +
           std::to_string(row) + final;
}

// At 160 x 50 the field is 38 rows by 76 columns from row 2, column 83; the bench map holds
// nothing near X 250, Y 250 (row 2, column 157). The band sweeps to the far corner and back
// five times, then is let go at the far corner, so that every entry is marked.
StormResult runBand(const Subject& gridward, const Options& options, int motions,
                    std::string& statusAfter) {
    Subject subject = gridward;
    subject.size = {50, 160};
    subject.steps.clear();
    StormResult result;
    BenchDirectory directory;
    std::string error;
    bool noPty = false;
    auto session = startSubject(subject, directory, error, noPty);
    if (!session) {
        return result;
    }
    session->readQuiet(session->started(), std::max(options.quietSeconds, 0.1), FirstScreenLimit);
    const long ticksBefore = session->cpuTicks();
    const std::size_t bytesBefore = session->totalBytes();
    session->send(mouseBytes(0, 2, 157, 'M'));
    for (int i = 0; i < motions; ++i) {
        const int t = (i + 1) % 200;
        const int phase = t <= 100 ? t : 200 - t;
        session->send(mouseBytes(32, 2 + phase * 37 / 100, 157 - phase * 74 / 100, 'M'));
        if (i % 64 == 63 && !session->drainAvailable()) {
            return result;
        }
    }
    session->send(mouseBytes(32, 39, 83, 'M'));
    session->send(mouseBytes(0, 39, 83, 'm'));
    session->readQuiet(BenchClock::now(), 0.3, 60);
    const long ticksAfter = session->cpuTicks();
    result.ran = ticksBefore >= 0 && ticksAfter >= 0;
    result.cpuSeconds = double(ticksAfter - ticksBefore) / double(sysconf(_SC_CLK_TCK));
    result.bytes = session->totalBytes() - bytesBefore;
    statusAfter = session->terminal().rowText(23).substr(0, 30);
    result.screenRight =
        statusAfter.starts_with(" " + std::to_string(MapRecords) + " entries marked");
    return result;
}

void measureBand(const Options& options, const Subject& gridward) {
    constexpr int Motions = 1000;
    std::string status;
    const StormResult r = runBand(gridward, options, Motions, status);
    std::printf("\nRubber band at 160 x 50: a press, %d motion reports, a release, sent as fast as "
                "the pseudo-terminal takes them\n",
                Motions);
    std::printf("  CPU %s s, %s bytes sent, the status line after: \"%s\"\n",
                r.ran ? figure(r.cpuSeconds, 3).c_str() : "-",
                r.ran ? std::to_string(r.bytes).c_str() : "-", status.c_str());
    std::printf("\nBand targets\n");
    std::printf("  %s  %-52s %s\n",
                !r.ran               ? "n/a "
                : r.cpuSeconds < 0.2 ? "met "
                                     : "MISS",
                "under 0.2 s of CPU, 160 x 50",
                r.ran ? (figure(r.cpuSeconds, 3) + " s").c_str() : "did not run");
    std::printf("  %s  %-52s %s\n",
                !r.ran                             ? "n/a "
                : r.bytes < 20000 && r.screenRight ? "met "
                                                   : "MISS",
                "under 20 KB sent, every entry marked, 160 x 50",
                r.ran ? (std::to_string(r.bytes) + " bytes").c_str() : "did not run");
}

// The storm for gridward at 80 x 25 and 160 x 50, and for the others at their size; its
// table and targets.
void measureStorms(const Options& options, const Subject& gridward,
                   const std::vector<Measured>& others, const std::string& modelDirectory) {
    const std::vector<BenchKey> keys = stormKeys(options.stormKeys);
    std::vector<PcKey> script;
    for (const BenchKey& key : keys) {
        script.push_back(key.pcKey);
    }
    struct Line {
        std::string name;
        StormResult result;
    };
    std::vector<Line> lines;
    for (const TerminalSize size : {TerminalSize{25, 80}, TerminalSize{50, 160}}) {
        Subject subject = gridward;
        subject.size = size;
        subject.steps.clear();
        subject.modelScreens = {lastScreenAfter(modelDirectory, {MapName}, {}, size)};
        const TextScreen last = lastScreenAfter(modelDirectory, {MapName}, script, size);
        lines.push_back(
            {"gridward " + std::to_string(size.columns) + " x " + std::to_string(size.rows),
             runStorm(subject, keys, &last, options)});
    }
    const StormResult* nano = nullptr;
    for (const Measured& m : others) {
        lines.push_back({m.subject.name + " " + std::to_string(m.subject.size.columns) + " x " +
                             std::to_string(m.subject.size.rows),
                         runStorm(m.subject, keys, nullptr, options)});
        if (m.subject.name == "nano") {
            nano = &lines.back().result;
        }
    }
    std::printf("\nStorm: %d keys (25 Down, PgDn, 25 Up, PgUp, over and over) written as fast as "
                "the pseudo-terminal takes them\n",
                options.stormKeys);
    std::printf("%-22s %10s %14s  %s\n", "", "CPU, s", "bytes sent", "the screen right at the end");
    for (const Line& line : lines) {
        const StormResult& r = line.result;
        std::printf("%-22s %10s %14s  %s\n", line.name.c_str(),
                    r.ran ? figure(r.cpuSeconds, 2).c_str() : "-",
                    r.ran ? std::to_string(r.bytes).c_str() : "-",
                    !r.ran          ? "did not run"
                    : r.screenRight ? "yes"
                                    : "no");
    }
    std::printf("\nStorm targets\n");
    for (std::size_t i = 0; i < 2; ++i) {
        const StormResult& r = lines[i].result;
        const char* sent = !r.ran ? "n/a " : r.bytes < 10000 && r.screenRight ? "met " : "MISS";
        std::printf("  %s  %-52s %s\n", sent,
                    ("under 10 KB sent, the screen right, " + lines[i].name).c_str(),
                    r.ran ? (std::to_string(r.bytes) + " bytes").c_str() : "did not run");
        if (nano != nullptr && nano->ran && r.ran) {
            const double ratio = r.cpuSeconds / std::max(nano->cpuSeconds, 0.01);
            std::printf("  %s  %-52s ratio %s\n", ratio <= 0.7 ? "met " : "MISS",
                        ("CPU at most 0.7 x nano's, " + lines[i].name).c_str(),
                        figure(ratio, 2).c_str());
        } else {
            std::printf("  n/a   %-52s nano not measured\n",
                        ("CPU at most 0.7 x nano's, " + lines[i].name).c_str());
        }
    }
}

// The first screen's bytes against the cells it fills (every cell that is not a blank in
// the normal colours), at three sizes up to a large terminal; and against its floor, the
// least bytes that draw those cells on a blank screen (the blanks between words of the
// list's rows included, which the cells leave out).
void measureFirstScreens(const Options& options, const Subject& gridward,
                         const std::string& modelDirectory) {
    std::printf("\nFirst screen against the cells it fills and its floor (median of 3 starts)\n");
    std::printf("%-22s %10s %10s %8s %10s %8s\n", "", "bytes", "cells", "ratio", "floor", "ratio");
    bool allMet = true;
    bool floorMet = true;
    for (const TerminalSize size :
         {TerminalSize{25, 80}, TerminalSize{25, 128}, TerminalSize{80, 300}}) {
        Subject subject = gridward;
        subject.size = size;
        subject.steps.clear();
        subject.modelScreens = {lastScreenAfter(modelDirectory, {MapName}, {}, size)};
        const TextScreen& model = subject.modelScreens.front();
        int cells = 0;
        for (int r = 1; r <= model.rows(); ++r) {
            for (int c = 1; c <= model.columns(); ++c) {
                cells += model.cell(r, c) == Cell{} ? 0 : 1;
            }
        }
        TextScreen blank;
        blank.resize(model.rows(), model.columns());
        blank.setCursor(model.cursorRow(), model.cursorColumn());
        blank.setCursorVisible(model.cursorVisible());
        const int floorBytes = screenChange(blank, model).bytes;
        std::vector<double> bytes;
        for (int i = 0; i < 3; ++i) {
            BenchDirectory directory;
            std::string error;
            bool noPty = false;
            auto session = startSubject(subject, directory, error, noPty);
            if (session) {
                const Burst first = readFirstScreen(*session, subject, options);
                if (firstScreenCame(subject, first)) {
                    bytes.push_back(double(first.bytes));
                }
            }
        }
        const double sent = median(bytes);
        const double ratio = sent / std::max(cells, 1);
        const double overFloor = sent / std::max(floorBytes, 1);
        allMet = allMet && !std::isnan(sent) && ratio <= 1.2;
        floorMet = floorMet && !std::isnan(sent) && overFloor <= 1.2;
        std::printf("%-22s %10s %10d %8s %10d %8s\n",
                    (std::to_string(size.columns) + " x " + std::to_string(size.rows)).c_str(),
                    figure(sent, 0).c_str(), cells, figure(ratio, 2).c_str(), floorBytes,
                    figure(overFloor, 2).c_str());
    }
    // The target is the floor's: a byte a cell is less than any program can send where runs
    // of one colour are short (the floor itself is over 1.2 x the cells at 80 and 128
    // columns), so that figure is shown beside it, not held to.
    std::printf("  %s  %-52s\n", floorMet ? "met " : "MISS",
                "first screen bytes at most 1.2 x its floor at each size");
    std::printf("  %s  first screen bytes at most 1.2 x its cells at each size: %s (shown, not a "
                "target)\n",
                "note", allMet ? "yes" : "no");
}

// --- The cost of a key by the terminal's size -------------------------------------------

// CPU time the process has used, in nanoseconds (the scheduler's own count, far finer than
// the clock ticks of /proc/PID/stat); -1 when unreadable.
long long cpuNanoseconds(pid_t pid) {
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/schedstat").c_str(), "r");
    if (file == nullptr) {
        return -1;
    }
    long long ns = -1;
    if (std::fscanf(file, "%lld", &ns) != 1) {
        ns = -1;
    }
    std::fclose(file);
    return ns;
}

struct KeyCost {
    double cpuMicros = std::nan("");  // CPU per key
    double responseMs = std::nan(""); // median of the keys' response times
};

// A bar move (the cursor's, for the others) down and up again, key after key, each answered
// before the next: the CPU the program spends on a key and how long the answer takes.
KeyCost measureKeyCost(const Subject& subject, const Options& options, int keys) {
    KeyCost cost;
    BenchDirectory directory;
    std::string error;
    bool noPty = false;
    auto session = startSubject(subject, directory, error, noPty);
    if (!session || !firstScreenCame(subject, readFirstScreen(*session, subject, options))) {
        return cost;
    }
    const auto press = [&](int i) {
        const BenchKey& key = i % 2 == 0 ? Down : Up;
        const auto mark = session->press(key.key, key.ch, key.modifiers);
        return session->readQuiet(mark, options.quietSeconds, KeyLimit);
    };
    for (int i = 0; i < 6; ++i) {
        press(i); // the first keys of a run set up what the others reuse
    }
    std::vector<double> responses;
    const long long before = cpuNanoseconds(session->pid());
    for (int i = 0; i < keys; ++i) {
        const Burst burst = press(i);
        if (burst.bytes > 0) {
            responses.push_back(burst.lastByteSeconds * 1000);
        }
    }
    const long long after = cpuNanoseconds(session->pid());
    if (before >= 0 && after >= 0) {
        cost.cpuMicros = double(after - before) / 1000.0 / keys;
    }
    cost.responseMs = median(responses);
    session->send(subject.quitKeys);
    session->finish(3.0);
    return cost;
}

// gridward and nano in turn at 80 x 25, 128 x 25 and 300 x 80: the CPU of a key should not
// grow with the terminal, and its answer should come no later than nano's.
void measureKeyCosts(const Options& options, const Subject& gridward,
                     const std::vector<Measured>& others, const std::string& modelDirectory) {
    const Measured* nano = nullptr;
    for (const Measured& m : others) {
        if (m.subject.name == "nano" && m.available) {
            nano = &m;
        }
    }
    const int keys = options.sizeKeys;
    constexpr int Rounds = 3;
    std::printf("\nA bar move by the terminal's size (%d keys a run, medians of %d runs taking "
                "turns with nano)\n",
                keys, Rounds);
    std::printf("%-12s %14s %14s %14s %14s %10s\n", "", "gw CPU us/key", "nano CPU us",
                "gw resp ms", "nano resp ms", "gw/nano");
    std::vector<KeyCost> ours;
    bool latencyMet = nano != nullptr;
    for (const TerminalSize size :
         {TerminalSize{25, 80}, TerminalSize{25, 128}, TerminalSize{80, 300}}) {
        Subject subject = gridward;
        subject.size = size;
        subject.steps.clear();
        subject.modelScreens = {lastScreenAfter(modelDirectory, {MapName}, {}, size)};
        std::vector<double> cpu, response, nanoCpu, nanoResponse;
        for (int round = 0; round < Rounds; ++round) {
            const KeyCost mine = measureKeyCost(subject, options, keys);
            cpu.push_back(mine.cpuMicros);
            response.push_back(mine.responseMs);
            if (nano != nullptr) {
                Subject theirs = nano->subject;
                theirs.size = size;
                const KeyCost other = measureKeyCost(theirs, options, keys);
                nanoCpu.push_back(other.cpuMicros);
                nanoResponse.push_back(other.responseMs);
            }
        }
        const KeyCost mine{median(cpu), median(response)};
        const KeyCost other{median(nanoCpu), median(nanoResponse)};
        ours.push_back(mine);
        latencyMet = latencyMet && mine.responseMs <= other.responseMs;
        std::printf("%-12s %14s %14s %14s %14s %10s\n",
                    (std::to_string(size.columns) + " x " + std::to_string(size.rows)).c_str(),
                    figure(mine.cpuMicros, 1).c_str(), figure(other.cpuMicros, 1).c_str(),
                    figure(mine.responseMs, 3).c_str(), figure(other.responseMs, 3).c_str(),
                    figure(mine.responseMs / other.responseMs, 2).c_str());
    }
    const double growth = ours.back().cpuMicros / ours.front().cpuMicros;
    std::printf("  %s  %-52s %s\n", growth <= 1.2 ? "met " : "MISS",
                "CPU per key at 300 x 80 at most 1.2 x that at 80 x 25",
                ("ratio " + figure(growth, 2)).c_str());
    std::printf("  %s  %-52s\n", latencyMet ? "met " : "MISS",
                "median response per key no later than nano's at each size");
}

// --- Running ---------------------------------------------------------------------------

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--gridward") {
            options.gridward = value();
        } else if (arg == "--runs") {
            options.runs = std::max(1, std::atoi(value().c_str()));
        } else if (arg == "--starts") {
            options.starts = std::max(0, std::atoi(value().c_str()));
        } else if (arg == "--idle") {
            options.idleSeconds = std::max(0.0, std::atof(value().c_str()));
        } else if (arg == "--quiet-ms") {
            options.quietSeconds = std::max(1.0, std::atof(value().c_str())) / 1000;
        } else if (arg == "--no-compare") {
            options.compare = false;
        } else if (arg == "--dump") {
            options.dumpPath = value();
        } else if (arg == "--storm-only") {
            options.stormOnly = true;
        } else if (arg == "--storm") {
            options.stormKeys = std::max(0, std::atoi(value().c_str()));
        } else if (arg == "--size-keys") {
            options.sizeKeys = std::max(0, std::atoi(value().c_str()));
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--columns") {
            // A list such as 80,128: gridward runs at each width, the others at the first.
            options.columns.clear();
            const std::string list = value();
            for (std::size_t at = 0; at < list.size();) {
                const std::size_t comma = std::min(list.find(',', at), list.size());
                const int columns = std::atoi(list.substr(at, comma - at).c_str());
                if (columns < ScreenColumns) {
                    return false;
                }
                options.columns.push_back(columns);
                at = comma + 1;
            }
            if (options.columns.empty()) {
                return false;
            }
        } else {
            return false;
        }
    }
    return !options.gridward.empty();
}

void printRunDetails(const Measured& m) {
    for (std::size_t i = 0; i < m.runs.size(); ++i) {
        const RunResult& r = m.runs[i];
        std::printf("  %s run %zu: first screen %.2f ms, %zu bytes; idle %ld ticks; peak %ld KiB; "
                    "exit status %d\n",
                    m.subject.name.c_str(), i + 1, r.firstScreenSeconds * 1000, r.firstScreenBytes,
                    r.idleTicks, r.peakKiB, r.exitStatus);
        if (!r.firstMismatch.empty()) {
            std::printf("    differed from the model after %s\n", r.firstMismatch.c_str());
        }
    }
    if (!m.starts.empty()) {
        std::printf("  %s starts, first screen in ms:", m.subject.name.c_str());
        for (const double seconds : m.starts) {
            std::printf(" %.2f", seconds * 1000);
        }
        std::printf("\n");
    }
}

int run(const Options& options) {
    // The model screens: the same program, keys and file on the headless platform.
    BenchDirectory modelDirectory;
    if (!modelDirectory.ok() || !writeBenchMap(modelDirectory.file(MapName), MapRecords)) {
        std::fprintf(stderr, "gridward_termbench: cannot write the map file\n");
        return 1;
    }
    const std::vector<Step> steps = editorSteps();
    std::vector<PcKey> script;
    for (const Step& step : steps) {
        for (const BenchKey& key : step.keys) {
            script.push_back(key.pcKey);
        }
    }
    script.push_back(characterKey(EscChar));
    script.push_back(characterKey('y'));
    // gridward at each width, the first one the reference for the others' ratios.
    std::vector<Measured> widths;
    std::vector<Floor> floors;
    for (const int columns : options.columns) {
        Measured m;
        const TerminalSize size{TerminalSize{}.rows, columns};
        const std::string name =
            widths.empty() ? "gridward" : "gw " + std::to_string(columns) + "c";
        m.subject = {name, options.gridward, MapName, steps, "\x1b", true, {}, size};
        m.available = true;
        m.subject.modelScreens = screensAtEachKey(modelDirectory.path(), {MapName}, script, size);
        if (m.subject.modelScreens.size() < script.size()) {
            std::fprintf(stderr, "gridward_termbench: the headless run stopped early\n");
            return 1;
        }
        floors.push_back(floorOf(m.subject.modelScreens, steps));
        widths.push_back(std::move(m));
    }
    // The first width with the plan again, on a terminal that does not say it has left and
    // right margins (as tmux): its scrolls take whole rows or draw the rows again.
    for (std::size_t w = 0; w < widths.size(); ++w) {
        if (widths[w].subject.size.columns > ScreenColumns) {
            Measured m = widths[w];
            m.subject.name += " nm";
            m.subject.answersMargins = false;
            floors.push_back(floors[w]);
            widths.push_back(std::move(m));
            break;
        }
    }
    Measured& ours = widths.front();

    std::vector<Measured> others;
    if (options.compare) {
        for (const auto& [name, quit] : {std::pair<std::string, std::string>{"hexedit", "\x03"},
                                         std::pair<std::string, std::string>{"nano", "\x18"}}) {
            Measured m;
            m.subject = {name, findOnPath(name), TextName, otherSteps(), quit, false, {}, {}};
            m.subject.size = ours.subject.size;
            m.available = !m.subject.program.empty();
            if (!m.available) {
                m.note = name + " is not installed (Debian package " + name + "): skipped";
            }
            others.push_back(std::move(m));
        }
    }

    std::string sizes;
    for (const Measured& m : widths) {
        sizes += (sizes.empty() ? "" : ", ") + std::to_string(m.subject.size.columns) + " x " +
                 std::to_string(m.subject.size.rows) +
                 (m.subject.answersMargins ? "" : " without margins");
    }
    std::printf("gridward_termbench: %d runs, %s pseudo-terminal (the others %d x %d), "
                "TERM=xterm-256color, idle period %.1f s\n",
                options.runs, sizes.c_str(), ours.subject.size.columns, ours.subject.size.rows,
                options.idleSeconds);
    for (const Measured& m : others) {
        if (!m.available) {
            std::printf("  %s\n", m.note.c_str());
        }
    }
    std::fflush(stdout);

    if (options.stormOnly) {
        measureStorms(options, ours.subject, {}, modelDirectory.path());
        return 0;
    }
    // Runs take turns, so a change in the machine's load falls on every program alike.
    for (int r = 0; r < options.runs; ++r) {
        std::vector<Measured*> order;
        for (Measured& m : widths) {
            order.push_back(&m);
        }
        for (Measured& m : others) {
            if (m.available) {
                order.push_back(&m);
            }
        }
        for (Measured* m : order) {
            bool noPty = false;
            RunResult result = runOnce(m->subject, options, noPty);
            if (noPty) {
                std::printf("SKIP: %s\n", result.error.c_str());
                return SkipExitCode;
            }
            if (!result.started) {
                std::fprintf(stderr, "gridward_termbench: %s: %s\n", m->subject.name.c_str(),
                             result.error.c_str());
                if (!m->subject.modelScreens.empty()) {
                    return 1;
                }
                m->available = false;
                m->note = m->subject.name + ": " + result.error;
                continue;
            }
            m->runs.push_back(std::move(result));
        }
    }
    // Starts alone, taking turns in the same way: many samples of the first screen at little
    // cost, and neighbouring pairs for the ratio.
    // gridward with the plan starts too, the first width beyond 80 columns.
    // hexedit starts at that width as well, for a pair in the same terminal.
    Measured* wide = widths.size() > 1 ? &widths[1] : nullptr;
    Measured hexeditWide;
    for (const Measured& m : others) {
        if (wide != nullptr && m.subject.name == "hexedit" && m.available) {
            hexeditWide = m;
            hexeditWide.subject.size = wide->subject.size;
            hexeditWide.starts.clear();
        }
    }
    for (int i = 0; i < options.starts; ++i) {
        ours.starts.push_back(timeOneStart(ours.subject, options));
        if (wide != nullptr) {
            wide->starts.push_back(timeOneStart(wide->subject, options));
            if (hexeditWide.available) {
                hexeditWide.starts.push_back(timeOneStart(hexeditWide.subject, options));
            }
        }
        for (Measured& m : others) {
            m.starts.push_back(m.available ? timeOneStart(m.subject, options) : -1);
        }
    }
    std::vector<Measured> measured;
    for (Measured& m : others) {
        if (m.available && !m.runs.empty()) {
            measured.push_back(m);
        }
    }

    if (!options.dumpPath.empty()) {
        std::FILE* out = std::fopen(options.dumpPath.c_str(), "w");
        if (out != nullptr) {
            std::fputs(ours.runs.front().dump.c_str(), out);
            std::fclose(out);
        }
    }
    if (options.verbose) {
        for (const Measured& m : widths) {
            printRunDetails(m);
        }
        for (const Measured& m : measured) {
            printRunDetails(m);
        }
    }
    for (std::size_t w = 0; w < widths.size(); ++w) {
        printKeyTable(widths[w], floors[w]);
    }
    printComparison(widths, measured);
    int mismatches = 0;
    for (const Measured& m : widths) {
        mismatches += countMismatches(m);
    }
    std::printf("\nThe terminal showed the model's screen after every key: %s\n",
                mismatches == 0 ? "yes" : (std::to_string(mismatches) + " keys did not").c_str());
    printTargets(widths, floors, measured, hexeditWide, options.idleSeconds);
    measureFirstScreens(options, ours.subject, modelDirectory.path());
    if (options.compare && options.sizeKeys > 0) {
        measureKeyCosts(options, ours.subject, measured, modelDirectory.path());
    }
    if (options.stormKeys > 0) {
        measureStorms(options, ours.subject, measured, modelDirectory.path());
    }
    measureBand(options, ours.subject);
    // A screen that differs from the model fails the run: the smoke test checks the screens.
    return mismatches == 0 ? 0 : 1;
}

} // namespace

} // namespace gridward

int main(int argc, char** argv) {
    gridward::Options options;
    if (!gridward::parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: gridward_termbench --gridward PATH [--runs N] [--starts N]"
                             " [--idle SECONDS]"
                             " [--quiet-ms MS] [--no-compare] [--verbose] [--dump FILE]"
                             " [--columns 80,128]\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    return gridward::run(options);
}
