// The fuzz check of the whole program driven by arbitrary keys.
#include "support/FuzzByteReader.h"
#include "support/FuzzChecks.h"

#include "app/Program.h"
#include "base/FieldTemplate.h"
#include "base/NumberReader.h"
#include "console/Console.h"
#include "editor/App.h"
#include "editor/ListWindow.h"
#include "editor/ObjectListScreen.h"
#include "editor/PrintMapList.h"
#include "editor/StatusLine.h"
#include "mapfile/MapFile.h"
#include "support/SessionChecks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace gridward {

namespace {

// Both limits bound the work one input can cause; key bytes past the limit are ignored.
constexpr std::size_t MaxEditorKeys = 3000;
constexpr std::size_t MaxMapBytes = 1024;

// The first 256 bytes of a file a save wrote: records up to the first code 0, then zeros.
bool isSavedForm(const Bytes& bytes) {
    if (bytes.size() < MapFileLength) {
        return false;
    }
    // Steps from code to code, three bytes at a time. For 5 1 2 0 the walk stops at 3, and bytes 3
    // to 255 must be 0; with 85 full records it stops at 255, and just that last byte is tested.
    std::size_t end = 0;
    while (end < 255 && bytes[end] != 0) {
        end += 3;
    }
    end = std::min<std::size_t>(end, 255);
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(end),
                       bytes.begin() + MapFileLength, [](unsigned char b) { return b == 0; });
}

// The real program from start-up to its end, with names typed into the file prompt kept
// inside the scratch directory. Afterwards every file there is as it was, empty (a new
// file never saved), or a save's 256 bytes in front of the bytes it had past offset 255.
std::string checkFreeRun(const Bytes& map, const KeyScript& keys, bool withName) {
    TempDir dir(TempDir::Place::Memory);
    if (dir.path().empty() || !writeFileBytes(dir.file("MAP.DAT"), map)) {
        return "cannot set up the scratch directory";
    }
    HeadlessBackend backend(keys);
    std::string showFailure;
    // The callback cannot end the run, so it keeps the first failure for the test after
    // runProgram; later screens are then not checked.
    backend.onShow([&showFailure](const TextScreen& screen, int) {
        if (showFailure.empty()) {
            showFailure = columnEightyFailure(screen);
        }
    });
    std::vector<std::string> args;
    if (withName) {
        args.push_back("map.dat");
    }
    Console console(backend, args);
    SandboxFileCalls calls(dir.path());
    App app{console, calls};
    // Counted once the map is written and the console is set up, so that a difference after the
    // run comes from the run itself.
    const std::size_t descriptors = openDescriptorCount();
    runProgram(app);
    if (!showFailure.empty()) {
        return showFailure;
    }
    if (openDescriptorCount() != descriptors) {
        return "the run left a file open";
    }
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path(), ignored)) {
        const std::optional<Bytes> file = readFileBytes(entry.path().string());
        if (!file) {
            return "cannot read " + entry.path().string();
        }
        const Bytes& bytes = *file;
        const bool isMap = entry.path().filename() == "MAP.DAT";
        // The map may be untouched and a new file may be empty. An emptied map is not excused,
        // unless it was empty to begin with, and goes on to the tests below.
        if ((isMap && bytes == map) || (!isMap && bytes.empty())) {
            continue;
        }
        const Bytes& earlier = isMap ? map : Bytes{};
        // A save may lengthen a file to 256 bytes but never shorten it: 10 earlier bytes must
        // become 256, while 300 must stay 300 with bytes 256 to 299 unchanged. The length is
        // compared first, which keeps std::equal inside both buffers.
        const bool tailKept =
            bytes.size() == std::max<std::size_t>(earlier.size(), MapFileLength) &&
            (earlier.size() <= MapFileLength ||
             std::equal(earlier.begin() + MapFileLength, earlier.end(),
                        bytes.begin() + MapFileLength));
        if (!tailKept || !isSavedForm(bytes)) {
            return "the file " + entry.path().filename().string() +
                   " is neither as it was nor a whole save";
        }
    }
    return {};
}

} // namespace

KeyScript keysOfBytes(FuzzInput bytes, std::size_t maxKeys) {
    KeyScript keys;
    for (std::size_t i = 0; i < bytes.size() && keys.size() < maxKeys; ++i) {
        const auto b = static_cast<char>(bytes[i]);
        // The three marker bytes are themselves above 0xC0, so their tests must come before the
        // one for two-byte keys. A marker that is the last byte has nothing to introduce and
        // becomes a plain character key.
        if ((bytes[i] == PasteByte || bytes[i] == TerminalByte) && i + 1 < bytes.size()) {
            const bool paste = bytes[i] == PasteByte;
            ++i;
            // The length is cut to the bytes that remain. For FF 43 a b c d, 0x43 is 67 and 67 %
            // 64 is 3, so "abc" is pasted and d is the next key.
            const std::size_t length = std::min<std::size_t>(bytes[i] % 64, bytes.size() - i - 1);
            const auto* text = reinterpret_cast<const char*>(bytes.data() + i + 1);
            if (paste) {
                appendKeys(keys, Paste{std::string(text, length)});
            } else {
                keys.push_back(KeyboardInput::terminalBytes(std::string(text, length)));
            }
            // Stops on the last byte of the text; the loop's own step moves past it.
            i += length;
        } else if (bytes[i] == ResizeByte && i + 1 < bytes.size()) {
            static constexpr std::array<TerminalSize, 8> Sizes{{{25, 80},
                                                                {24, 80},
                                                                {25, 128},
                                                                {50, 160},
                                                                {10, 10},
                                                                {32768, 80},
                                                                {25, 40000},
                                                                {10000, 10000}}};
            keys.push_back(KeyboardInput::resizedTo(Sizes[bytes[++i] % Sizes.size()]));
        } else if (bytes[i] == 0) {
            // A 0 at the very end has no second byte and gives extended key 0.
            keys.push_back(extendedKey(i + 1 < bytes.size() ? bytes[++i] : 0));
        } else if (bytes[i] >= 0xC0 && i + 1 < bytes.size()) {
            // The second byte is taken as it comes, so the pair need not be well-formed UTF-8. The
            // view needs its explicit length because pair has no terminating null.
            const char pair[] = {b, static_cast<char>(bytes[++i])};
            keys.push_back(characterKey(std::string_view{pair, 2}));
        } else {
            keys.push_back(characterKey(b));
        }
    }
    return keys;
}

std::string checkEditorInput(FuzzInput input) {
    ByteReader in(input);
    // The reads must keep this order, since each one moves the reader on: mode, map length, map
    // bytes, then the keys. A length word of 1030 gives 1030 % 1025 = 5 map bytes, or fewer if the
    // input ends sooner.
    const std::uint8_t mode = in.byte();
    const FuzzInput mapPart = in.take(in.word() % (MaxMapBytes + 1));
    const Bytes map(mapPart.begin(), mapPart.end());
    const KeyScript keys = keysOfBytes(in.rest(), MaxEditorKeys);
    // Bit 0 picks the free run and bit 1 then decides whether it starts with a file name: mode 3
    // names the map, mode 1 does not. Modes 0 and 2 both lead to the checked session below.
    if ((mode & 1) != 0) {
        return checkFreeRun(map, keys, (mode & 2) != 0);
    }
    TempDir dir(TempDir::Place::Memory);
    if (dir.path().empty()) {
        return "cannot make a scratch directory";
    }
    CheckedSession session(dir.path());
    // A map that fails to open ends the check before any fuzzed key is queued.
    if (std::string failure = session.open(map); !failure.empty()) {
        return failure;
    }
    session.addKeys(keys);
    return session.runKeys();
}

} // namespace gridward
