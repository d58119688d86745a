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

// Takes the input apart; past its end every byte reads as 0.
class ByteReader {
  public:
    explicit ByteReader(FuzzInput input) : input_(input) {}

    std::uint8_t byte() { return pos_ < input_.size() ? input_[pos_++] : 0; }
    unsigned word() { return byte() | (unsigned(byte()) << 8); }
    double number() {
        std::array<std::uint8_t, sizeof(double)> raw{};
        for (auto& b : raw) {
            b = byte();
        }
        double value = 0;
        std::memcpy(&value, raw.data(), sizeof value);
        return value;
    }
    FuzzInput take(std::size_t n) {
        n = std::min(n, input_.size() - pos_);
        const FuzzInput part = input_.subspan(pos_, n);
        pos_ += n;
        return part;
    }
    FuzzInput rest() { return take(input_.size() - pos_); }

  private:
    FuzzInput input_;
    std::size_t pos_ = 0;
};

// ---- map files ----------------------------------------------------------------------

// The first bytes of a file (at most limit) and its length.
bool readPrefix(const std::string& path, std::size_t limit, Bytes& bytes, off_t& length) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    length = info.st_size;
    bytes.assign(std::min<std::size_t>(limit, static_cast<std::size_t>(length)), 0);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
    ::close(fd);
    return n == static_cast<ssize_t>(bytes.size());
}

constexpr MapObject Untouched{-1, -2, -3}; // a slot value no file can give

std::string compareRead(const ObjectList& list, const std::vector<MapObject>& expected) {
    if (list.count != static_cast<int>(expected.size())) {
        return "read " + std::to_string(list.count) + " entries instead of " +
               std::to_string(expected.size());
    }
    for (int i = 1; i <= list.count; ++i) {
        if (!(list.entry(i) == expected[static_cast<std::size_t>(i - 1)])) {
            return "entry " + std::to_string(i) + " was read wrong";
        }
    }
    for (int i = list.count + 1; i <= ListCapacity; ++i) {
        if (!(list.entry(i) == Untouched)) {
            return "reading changed slot " + std::to_string(i) + " past the count";
        }
    }
    return {};
}

float roundedToByte(float value) {
    return float(byteOfValue(value));
}

// ---- numbers ------------------------------------------------------------------------

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<float> finite(float value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value == 0.0f ? 0.0f : value;
}

// The decimal reading: with every blank taken out, the longest prefix of the form
// [sign] digits [. digits] [E|D [sign] digits], converted by the C library.
std::optional<float> decimalValue(std::string_view answer) {
    std::string text;
    for (char c : answer) {
        if (!isBlank(c)) {
            text.push_back(c);
        }
    }
    std::size_t p = 0;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    std::string clean = "0";
    bool anyDigit = false;
    bool point = false;
    for (; p < text.size(); ++p) {
        if (isDigit(text[p])) {
            anyDigit = true;
            clean.push_back(text[p]);
        } else if (text[p] == '.' && !point) {
            point = true;
            clean.push_back('.');
        } else {
            break;
        }
    }
    if (!anyDigit) {
        return 0.0f;
    }
    if (p < text.size() && std::strchr("eEdD", text[p]) != nullptr && text[p] != '\0') {
        std::size_t q = p + 1;
        std::string exponent = "e";
        if (q < text.size() && (text[q] == '+' || text[q] == '-')) {
            exponent.push_back(text[q]);
            ++q;
        }
        const std::size_t digitsAt = q;
        while (q < text.size() && isDigit(text[q])) {
            exponent.push_back(text[q]);
            ++q;
        }
        if (q > digitsAt) {
            clean += exponent;
        }
    }
    // Straight to float: the exact value is rounded once.
    const float value = std::strtof(clean.c_str(), nullptr);
    return finite(negative ? -value : value);
}

// The &H and &O readings, where the value is small enough to hold exactly; otherwise
// only whether a value is there: a value of 128 bits or more is out of range.
std::string checkPowerOfTwoValue(std::string_view digits, int base,
                                 const std::optional<float>& value) {
    const int bitsPerDigit = base == 16 ? 4 : 3;
    std::size_t at = 0;
    while (at < digits.size() && digits[at] == '0') {
        ++at;
    }
    std::uint64_t exact = 0;
    int bits = 0;
    bool fits = true;
    for (; at < digits.size(); ++at) {
        const char c = digits[at];
        int d = -1;
        if (isDigit(c)) {
            d = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        }
        if (d < 0 || d >= base) {
            break;
        }
        if (bits == 0) {
            bits = d == 0 ? 0 : static_cast<int>(std::bit_width(static_cast<unsigned>(d)));
        } else {
            bits += bitsPerDigit;
        }
        if (exact > (UINT64_MAX - static_cast<unsigned>(d)) / static_cast<unsigned>(base)) {
            fits = false;
        }
        exact = exact * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    if (fits) {
        const std::optional<float> expected = finite(static_cast<float>(exact));
        if (value != expected) {
            return "a &H/&O answer of value " + std::to_string(exact) + " read wrong";
        }
    } else if (bits > 128 && value.has_value()) {
        return "a &H/&O answer of " + std::to_string(bits) + " bits gave a value";
    } else if (bits < 128 && !value.has_value()) {
        return "a &H/&O answer of " + std::to_string(bits) + " bits gave no value";
    }
    return {};
}

// The answer in double quotes, bytes outside printable ASCII as \xNN, cut at 60 bytes.
std::string describeAnswer(std::string_view answer) {
    std::string out(1, '"');
    for (unsigned char c : answer.substr(0, 60)) {
        if (c >= 32 && c < 127) {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    out += '"';
    return out;
}

// ---- templates ----------------------------------------------------------------------

enum class Kind { Number, Text };

struct FieldSpot {
    Kind kind;
    std::size_t column; // first column, from 1
    std::size_t width;
};

struct SystemTemplate {
    std::string_view text;
    std::vector<FieldSpot> fields;
};

// The system's templates with their fields as the layout gives them.
const std::array<SystemTemplate, 4>& systemTemplates() {
    static const std::array<SystemTemplate, 4> templates{{
        {RowTemplate,
         {{Kind::Number, 2, 3},
          {Kind::Number, 7, 3},
          {Kind::Text, 12, 31},
          {Kind::Number, 46, 3},
          {Kind::Number, 52, 3},
          {Kind::Text, 59, 2},
          {Kind::Text, 63, 2},
          {Kind::Text, 66, 2},
          {Kind::Text, 69, 2}}},
        {PrintRowTemplate,
         {{Kind::Number, 7, 3},
          {Kind::Number, 12, 3},
          {Kind::Text, 17, 31},
          {Kind::Number, 51, 3},
          {Kind::Number, 57, 3},
          {Kind::Text, 64, 2},
          {Kind::Text, 68, 2},
          {Kind::Text, 71, 2},
          {Kind::Text, 74, 2}}},
        {PageHeaderTemplate, {{Kind::Text, 1, 33}, {Kind::Number, 75, 1}}},
        {ObjectRowTemplate, {{Kind::Text, 2, 2}, {Kind::Number, 7, 2}, {Kind::Text, 10, 30}}},
    }};
    return templates;
}

std::string formatValues(std::string_view t, const std::vector<TemplateValue>& v) {
    switch (v.size()) {
    case 0:
        return formatWithTemplate(t, {});
    case 1:
        return formatWithTemplate(t, {v[0]});
    case 2:
        return formatWithTemplate(t, {v[0], v[1]});
    case 3:
        return formatWithTemplate(t, {v[0], v[1], v[2]});
    case 4:
        return formatWithTemplate(t, {v[0], v[1], v[2], v[3]});
    case 5:
        return formatWithTemplate(t, {v[0], v[1], v[2], v[3], v[4]});
    case 6:
        return formatWithTemplate(t, {v[0], v[1], v[2], v[3], v[4], v[5]});
    case 7:
        return formatWithTemplate(t, {v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
    case 8:
        return formatWithTemplate(t, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
    case 9:
        return formatWithTemplate(t, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
    case 10:
        return formatWithTemplate(t, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
    case 11:
        return formatWithTemplate(
            t, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]});
    default:
        return formatWithTemplate(
            t, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]});
    }
}

constexpr std::size_t MaxTemplateValues = 12;

// The digits of v rounded half away from zero, "-" in front of a negative v.
std::string numberText(double v) {
    std::string text = v < 0 ? "-" : "";
    if (std::isnan(v)) {
        return text + "nan";
    }
    if (std::isinf(v)) {
        return text + "inf";
    }
    std::vector<char> digits(400);
    std::snprintf(digits.data(), digits.size(), "%.0f", std::fabs(std::round(v)));
    return text + digits.data();
}

std::string expectedField(const FieldSpot& field, const TemplateValue& value) {
    if (field.kind == Kind::Number) {
        const std::string text = numberText(std::get<double>(value));
        if (text.size() > field.width) {
            return "%" + text;
        }
        return std::string(field.width - text.size(), ' ') + text;
    }
    std::string text{std::get<std::string_view>(value)};
    text.resize(field.width, ' ');
    return text;
}

// The line of a system template: literals up to each field, the field, and after the
// last value the literals up to the next field or the end; past the last field the
// template starts again.
std::string expectedLine(const SystemTemplate& t, const std::vector<TemplateValue>& values) {
    std::string line;
    std::size_t pos = 0;
    const std::size_t fields = t.fields.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const FieldSpot& field = t.fields[i % fields];
        if (i > 0 && i % fields == 0) {
            line.append(t.text.substr(pos));
            pos = 0;
        }
        line.append(t.text.substr(pos, field.column - 1 - pos));
        line += expectedField(field, values[i]);
        pos = field.column - 1 + field.width;
    }
    // The next field, or after the template's last field its end: no wrap without a value.
    const std::size_t next = values.size() % fields;
    const std::size_t end = values.empty() || next != 0 ? t.fields[next].column - 1 : t.text.size();
    line.append(t.text.substr(pos, end >= pos ? end - pos : 0));
    return line;
}

double fuzzedNumber(ByteReader& in) {
    switch (in.byte() % 4) {
    case 0:
        return in.number();
    case 1:
        return double(in.byte()) + double(in.byte() % 8) * 0.125;
    case 2:
        return double(int(in.byte()) - 128) + double(in.byte() % 4) * 0.25;
    default:
        return double(std::int16_t(in.word())) + 0.5;
    }
}

std::string checkHexByte(double v) {
    const std::string hex = hexByte(v);
    if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
        !std::isxdigit(static_cast<unsigned char>(hex[1])) || std::islower(hex[0]) ||
        std::islower(hex[1])) {
        return "hexByte gave \"" + hex + "\"";
    }
    if (std::isfinite(v) && std::fabs(v) < 0x1p52) {
        char expected[3];
        std::snprintf(expected, sizeof expected, "%02X", static_cast<unsigned>(byteOfValue(v)));
        if (hex != expected) {
            return "hexByte(" + std::to_string(v) + ") gave " + hex + ", not " + expected;
        }
    } else if (!std::isfinite(v) && hex != "00") {
        return "hexByte of a value that is not finite gave " + hex;
    }
    return {};
}

// ---- the editor ---------------------------------------------------------------------

constexpr std::size_t MaxEditorKeys = 3000;
constexpr std::size_t MaxMapBytes = 1024;

// The first 256 bytes of a file a save wrote: records up to the first code 0, then zeros.
bool isSavedForm(const Bytes& bytes) {
    if (bytes.size() < MapFileLength) {
        return false;
    }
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
        if ((isMap && bytes == map) || (!isMap && bytes.empty())) {
            continue;
        }
        const Bytes& earlier = isMap ? map : Bytes{};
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
        if ((bytes[i] == PasteByte || bytes[i] == TerminalByte) && i + 1 < bytes.size()) {
            const bool paste = bytes[i] == PasteByte;
            ++i;
            const std::size_t length = std::min<std::size_t>(bytes[i] % 64, bytes.size() - i - 1);
            const auto* text = reinterpret_cast<const char*>(bytes.data() + i + 1);
            if (paste) {
                appendKeys(keys, Paste{std::string(text, length)});
            } else {
                keys.push_back(KeyboardInput::terminalBytes(std::string(text, length)));
            }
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
            keys.push_back(extendedKey(i + 1 < bytes.size() ? bytes[++i] : 0));
        } else if (bytes[i] >= 0xC0 && i + 1 < bytes.size()) {
            const char pair[] = {b, static_cast<char>(bytes[++i])};
            keys.push_back(characterKey(std::string_view{pair, 2}));
        } else {
            keys.push_back(characterKey(b));
        }
    }
    return keys;
}

std::string checkMapFileInput(FuzzInput input) {
    ByteReader in(input);
    const std::uint8_t flags = in.byte();
    // A sparse stretch of zeros after the bytes, up to about 268 MB.
    const std::uint64_t hole = (flags & 1) != 0 ? std::uint64_t(in.word()) * 4099 : 0;
    const FuzzInput contents = in.rest();
    TempDir dir(TempDir::Place::Memory);
    const std::string path = dir.file("MAP.DAT");
    if (dir.path().empty() || !writeFileBytes(path, Bytes(contents.begin(), contents.end())) ||
        (hole > 0 && ::truncate(path.c_str(), off_t(contents.size() + hole)) != 0)) {
        return "cannot set up the map file";
    }
    const std::uint64_t length = contents.size() + hole;
    constexpr std::size_t Prefix = 4096; // all that reading can look at, and more
    Bytes prefix(contents.begin(), contents.begin() + std::min(contents.size(), Prefix));
    prefix.resize(std::min<std::uint64_t>(length, Prefix), 0);

    const std::size_t descriptors = openDescriptorCount();
    ObjectList list;
    list.entries.fill(Untouched);
    if (const ErrorCode code = readMapFile(path, list); code != ErrorCode::None) {
        return "reading a regular file failed with code " + std::to_string(errorNumber(code));
    }
    if (std::string failure = compareRead(list, recordsOf(prefix)); !failure.empty()) {
        return failure;
    }
    // The tools' reading, which opens for reading only, gives the same list.
    ObjectList looked;
    looked.entries.fill(Untouched);
    if (const ErrorCode code = readExistingMapFile(path, looked); code != ErrorCode::None) {
        return "reading an existing file for reading only failed with code " +
               std::to_string(errorNumber(code));
    }
    if (std::string failure = compareRead(looked, recordsOf(prefix)); !failure.empty()) {
        return "reading for reading only: " + failure;
    }
    if (probeMapFile(path) != ErrorCode::None) {
        return "the existence test failed on a regular file";
    }

    // Fractions, as edits give them, on some entries: a save rounds them ties to even.
    if ((flags & 2) != 0) {
        for (int i = 1; i <= list.count; ++i) {
            MapObject& entry = list.entry(i);
            entry.x = std::min(255.0f, entry.x + 0.25f * float(i % 4));
            entry.y = std::max(0.0f, entry.y - 0.5f * float(i % 2));
        }
    }
    const WriteResult written = writeMapFile(path, list);
    if (written.error != ErrorCode::None ||
        written.written != std::min(list.count, FileEntryLimit)) {
        return "saving gave code " + std::to_string(errorNumber(written.error)) + " and " +
               std::to_string(written.written) + " entries";
    }
    Bytes after;
    off_t afterLength = 0;
    if (!readPrefix(path, Prefix, after, afterLength)) {
        return "cannot read the saved file";
    }
    if (static_cast<std::uint64_t>(afterLength) != std::max<std::uint64_t>(length, MapFileLength)) {
        return "a save made the file " + std::to_string(afterLength) + " bytes long";
    }
    Bytes expected = prefix;
    expected.resize(std::max<std::size_t>(expected.size(), MapFileLength), 0);
    const Bytes block = savedBlock(list);
    std::copy(block.begin(), block.end(), expected.begin());
    if (after != expected) {
        return "the saved file does not hold the first 85 entries, zeros and the earlier tail";
    }

    ObjectList again;
    again.entries.fill(Untouched);
    if (readMapFile(path, again) != ErrorCode::None) {
        return "the saved file does not read";
    }
    std::vector<MapObject> saved;
    for (int i = 1; i <= std::min(list.count, FileEntryLimit); ++i) {
        const MapObject& entry = list.entry(i);
        saved.push_back(
            {roundedToByte(entry.code), roundedToByte(entry.x), roundedToByte(entry.y)});
    }
    if (std::string failure = compareRead(again, saved); !failure.empty()) {
        return "reading the saved file back: " + failure;
    }
    if (openDescriptorCount() != descriptors) {
        return "a file was left open";
    }
    return {};
}

std::string checkNumberInput(FuzzInput input) {
    const std::string_view answer(reinterpret_cast<const char*>(input.data()), input.size());
    const std::optional<float> value = numericValue(answer);
    if (value && (!std::isfinite(*value) || (*value == 0.0f && std::signbit(*value)))) {
        return describeAnswer(answer) + " gave a value that is not finite or -0";
    }
    const std::optional<float> again = numericValue(answer);
    if (value.has_value() != again.has_value() ||
        (value && std::memcmp(&*value, &*again, sizeof(float)) != 0)) {
        return describeAnswer(answer) + " read twice gave two values";
    }
    std::size_t at = 0;
    while (at < answer.size() && isBlank(answer[at])) {
        ++at;
    }
    std::string failure;
    if (at < answer.size() && answer[at] == '&') {
        ++at;
        int base = 8;
        if (at < answer.size() && (answer[at] == 'H' || answer[at] == 'h')) {
            base = 16;
            ++at;
        } else if (at < answer.size() && (answer[at] == 'O' || answer[at] == 'o')) {
            ++at;
        }
        failure = checkPowerOfTwoValue(answer.substr(at), base, value);
    } else {
        const std::optional<float> expected = decimalValue(answer);
        if (expected.has_value() != value.has_value() ||
            (value && std::memcmp(&*value, &*expected, sizeof(float)) != 0)) {
            failure = "read as " + (value ? std::to_string(*value) : std::string("nothing")) +
                      " instead of " +
                      (expected ? std::to_string(*expected) : std::string("nothing"));
        }
    }
    return failure.empty() ? failure : describeAnswer(answer) + ": " + failure;
}

std::string checkTemplateInput(FuzzInput input) {
    ByteReader in(input);
    const std::uint8_t choice = in.byte();
    const SystemTemplate& t = systemTemplates()[choice % 4];
    const bool mixedKinds = (choice & 0x80) != 0;
    const std::size_t count = in.byte() % (MaxTemplateValues + 1);
    std::vector<std::string> texts; // owns the text values
    texts.reserve(count);
    std::vector<TemplateValue> values;
    for (std::size_t i = 0; i < count; ++i) {
        Kind kind = t.fields[i % t.fields.size()].kind;
        if (mixedKinds && (in.byte() & 1) != 0) {
            kind = kind == Kind::Number ? Kind::Text : Kind::Number;
        }
        if (kind == Kind::Number) {
            const double v = fuzzedNumber(in);
            if (std::string failure = checkHexByte(v); !failure.empty()) {
                return failure;
            }
            values.emplace_back(v);
        } else {
            const FuzzInput bytes = in.take(in.byte() % 48);
            texts.emplace_back(bytes.begin(), bytes.end());
            values.emplace_back(std::string_view(texts.back()));
        }
    }
    const std::string line = formatValues(t.text, values);
    if (formatValues(t.text, values) != line) {
        return "the same values gave two lines";
    }
    if (mixedKinds) {
        return {}; // the callers never mix kinds; it only must not fail
    }
    const std::string expected = expectedLine(t, values);
    if (line != expected) {
        return "template " + std::to_string(choice % 4) + " with " + std::to_string(count) +
               " values gave \"" + line + "\" instead of \"" + expected + "\"";
    }
    return {};
}

std::string checkEditorInput(FuzzInput input) {
    ByteReader in(input);
    const std::uint8_t mode = in.byte();
    const FuzzInput mapPart = in.take(in.word() % (MaxMapBytes + 1));
    const Bytes map(mapPart.begin(), mapPart.end());
    const KeyScript keys = keysOfBytes(in.rest(), MaxEditorKeys);
    if ((mode & 1) != 0) {
        return checkFreeRun(map, keys, (mode & 2) != 0);
    }
    TempDir dir(TempDir::Place::Memory);
    if (dir.path().empty()) {
        return "cannot make a scratch directory";
    }
    CheckedSession session(dir.path());
    if (std::string failure = session.open(map); !failure.empty()) {
        return failure;
    }
    session.addKeys(keys);
    return session.runKeys();
}

FuzzCheck fuzzCheckNamed(std::string_view target) {
    if (target == "map_file") {
        return checkMapFileInput;
    }
    if (target == "number_reader") {
        return checkNumberInput;
    }
    if (target == "templates") {
        return checkTemplateInput;
    }
    if (target == "editor") {
        return checkEditorInput;
    }
    if (target == "input") {
        return checkInputBytes;
    }
    return nullptr;
}

} // namespace gridward
