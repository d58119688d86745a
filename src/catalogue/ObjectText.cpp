#include "catalogue/ObjectText.h"

#include "base/Rounding.h"
#include "catalogue/Catalogue.h"

#include <charconv>

namespace gridward {

namespace {

constexpr std::string_view UnknownWords = "unknown code ";

std::string blanksAsOne(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ' || (!out.empty() && out.back() != ' ')) {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

// A whole number at the start of text, taken off it; none when there is none in range.
std::optional<int> takeNumber(std::string_view& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || value < low || value > high) {
        return std::nullopt;
    }
    text.remove_prefix(std::size_t(end - text.data()));
    return value;
}

bool takeWords(std::string_view& text, std::string_view words) {
    if (!text.starts_with(words)) {
        return false;
    }
    text.remove_prefix(words.size());
    return true;
}

std::optional<MapObject> objectOfLine(const ObjectCatalogue& catalogue, std::string_view line) {
    const std::optional<int> number = takeNumber(line, 0, catalogue.entryCount);
    const std::size_t colon = line.rfind(": X ");
    if (!number || !takeWords(line, " ") || colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string words = blanksAsOne(line.substr(0, colon - 1));
    line.remove_prefix(colon - 1 + 4);
    const std::optional<int> x = takeNumber(line, 0, 255);
    const bool comma = takeWords(line, ", Y ");
    const std::optional<int> y = takeNumber(line, 0, 255);
    if (!x || !comma || !y || !blanksAsOne(line).empty()) {
        return std::nullopt;
    }
    if (*number == 0) {
        std::string_view code = words;
        if (!takeWords(code, UnknownWords)) {
            return std::nullopt;
        }
        const std::optional<int> value = takeNumber(code, 1, 255);
        if (!value || !code.empty() || objectNumberOf(catalogue, float(*value)) != 0) {
            return std::nullopt;
        }
        return MapObject{float(*value), float(*x), float(*y)};
    }
    for (int scheme = 1; scheme <= 3; ++scheme) {
        const ObjectCatalogue other = catalogueOf(scheme);
        if (blanksAsOne(other.descriptionOfNumber[std::size_t(*number)]) == words) {
            return MapObject{float(catalogue.codeOfNumber[std::size_t(*number)]), float(*x),
                             float(*y)};
        }
    }
    return std::nullopt;
}

} // namespace

std::string objectLine(const ObjectCatalogue& catalogue, const MapObject& object) {
    const std::string_view description = descriptionOf(catalogue, object.code);
    std::string line = std::to_string(objectNumberOf(catalogue, object.code)) + ' ';
    line += description.empty() ? std::string(UnknownWords) + std::to_string(toByte(object.code))
                                : blanksAsOne(description);
    line += ": X " + std::to_string(toByte(object.x)) + ", Y " + std::to_string(toByte(object.y));
    return line;
}

std::optional<std::vector<MapObject>> objectsOfLines(const ObjectCatalogue& catalogue,
                                                     std::string_view text) {
    std::vector<MapObject> objects;
    while (!text.empty()) {
        // A terminal's paste may end its lines with CR alone.
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            continue;
        }
        const std::optional<MapObject> object = objectOfLine(catalogue, line);
        if (!object || objects.size() >= std::size_t(ListCapacity)) {
            return std::nullopt;
        }
        objects.push_back(*object);
    }
    if (objects.empty()) {
        return std::nullopt;
    }
    return objects;
}

} // namespace gridward
