/*
 * Converts between a map's object list and Tiled's files, in XML (TMX) or JSON (TMJ), and writes
 * Tiled's object types file. On the way out, the list is first turned into PointObject records,
 * which either writer then lays out, so both formats carry the same ids, names and places. On the
 * way in, a reader per format walks the layers and passes each object as a ReadObject to one
 * shared sink, which checks it through entryOf and appends it to the list. The first refusal stops
 * the walk and empties the result. The code property alone decides what an object is; its name and
 * type are not used for that.
 */
#include "tools/TiledMap.h"

#include "base/Rounding.h"
#include "plan/ObjectDescription.h"
#include "tools/MapListing.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>

namespace gridward {

namespace {

constexpr std::string_view TiledVersion = "1.8.2"; // the Tiled whose formats these are
constexpr std::string_view FormatVersion = "1.8";
constexpr int DeepestGroup = 64; // group layers within group layers that are read
constexpr float Far = 255;       // Tiled's y is Far - Y

// An object's type: its kind, "empty" for an empty entry.
std::string typeOf(const MapObject& object, const ObjectCatalogue& catalogue) {
    // The code is held as a float, so it is made whole before being compared with EmptyCode.
    const int code = int(std::lrint(object.code));
    if (code == EmptyCode) {
        return "empty";
    }
    return std::string(kindName(readDescription(descriptionOf(catalogue, object.code)).kind));
}

// One point object as written.
struct PointObject {
    int id = 0;
    std::string name;
    std::string type;
    int code = 0;
    long x = 0;
    long y = 0;
};

// Ids are the entry numbers, starting at 1, and empty entries are written like the rest so that
// the numbering has no gaps. A count above FileEntryLimit is cut to that limit.
std::vector<PointObject> pointObjects(const ObjectList& list, const ObjectCatalogue& catalogue) {
    std::vector<PointObject> out;
    for (int i = 1; i <= std::min(list.count, FileEntryLimit); ++i) {
        const MapObject& object = list.entry(i);
        // Y is rounded before it is flipped, so the file shows 255 minus the rounded Y. With
        // halves going to the even number, a Y of 84.5 gives 84 and then 171; flipping first would
        // give 170.5 and then 170.
        out.push_back({i, squeezedBlanks(descriptionOf(catalogue, object.code)),
                       typeOf(object, catalogue), int(roundHalfEven(object.code)),
                       roundHalfEven(object.x), long(Far) - roundHalfEven(object.y)});
    }
    return out;
}

// Appends what pugixml writes to a text.
struct TextWriter : pugi::xml_writer {
    std::string text;
    // pugixml may hand over the document in several pieces, so each call has to append rather than
    // assign.
    void write(const void* data, std::size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

std::string xmlText(const pugi::xml_document& document) {
    TextWriter writer;
    document.save(writer, " ", pugi::format_default, pugi::encoding_utf8);
    return writer.text;
}

std::string tmxText(const std::vector<PointObject>& objects, std::string_view layerName) {
    pugi::xml_document document;
    // The declaration is added by hand to name the encoding; without this node pugixml would write
    // one that gives only the version.
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node map = document.append_child("map");
    map.append_attribute("version") = std::string(FormatVersion).c_str();
    map.append_attribute("tiledversion") = std::string(TiledVersion).c_str();
    map.append_attribute("orientation") = "orthogonal";
    map.append_attribute("renderorder") = "right-down";
    map.append_attribute("width") = TiledTiles;
    map.append_attribute("height") = TiledTiles;
    map.append_attribute("tilewidth") = TiledTileSize;
    map.append_attribute("tileheight") = TiledTileSize;
    map.append_attribute("infinite") = 0;
    // The ids Tiled would give out next: the single layer has id 1 and the objects have 1 to n, so
    // 2 and n + 1 are free.
    map.append_attribute("nextlayerid") = 2;
    map.append_attribute("nextobjectid") = int(objects.size()) + 1;
    pugi::xml_node layer = map.append_child("objectgroup");
    layer.append_attribute("id") = 1;
    // A string_view need not end in a null character, so it goes through a std::string; pugixml
    // copies the characters before that temporary is gone.
    layer.append_attribute("name") = std::string(layerName).c_str();
    layer.append_attribute("draworder") = "index";
    for (const PointObject& object : objects) {
        pugi::xml_node node = layer.append_child("object");
        node.append_attribute("id") = object.id;
        node.append_attribute("name") = object.name.c_str();
        node.append_attribute("type") = object.type.c_str();
        node.append_attribute("x") = object.x;
        node.append_attribute("y") = object.y;
        pugi::xml_node property = node.append_child("properties").append_child("property");
        property.append_attribute("name") = "code";
        property.append_attribute("type") = "int";
        property.append_attribute("value") = object.code;
        // The empty point element is what makes this a point in Tiled; without it the object would
        // be a rectangle of no size.
        node.append_child("point");
    }
    return xmlText(document);
}

std::string tmjText(const std::vector<PointObject>& objects, std::string_view layerName) {
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (const PointObject& object : objects) {
        // The extra pair of braces around the code property makes properties an array holding one
        // object. With one pair fewer it would be a plain object, which readTmjLayers does not
        // look into, and the file could not be imported again for want of a code.
        points.push_back(
            {{"height", 0},
             {"id", object.id},
             {"name", object.name},
             {"point", true},
             {"properties", {{{"name", "code"}, {"type", "int"}, {"value", object.code}}}},
             {"rotation", 0},
             {"type", object.type},
             {"visible", true},
             {"width", 0},
             {"x", object.x},
             {"y", object.y}});
    }
    nlohmann::ordered_json layer = {
        {"draworder", "index"}, {"id", 1},      {"name", std::string(layerName)},
        {"objects", points},    {"opacity", 1}, {"type", "objectgroup"},
        {"visible", true},      {"x", 0},       {"y", 0}};
    // The layer list is built with array() by name, since bare braces around a single JSON value
    // can be taken as that value instead of a list of one.
    nlohmann::ordered_json map = {{"compressionlevel", -1},
                                  {"height", TiledTiles},
                                  {"infinite", false},
                                  {"layers", nlohmann::ordered_json::array({layer})},
                                  {"nextlayerid", 2},
                                  {"nextobjectid", objects.size() + 1},
                                  {"orientation", "orthogonal"},
                                  {"renderorder", "right-down"},
                                  {"tiledversion", TiledVersion},
                                  {"tileheight", TiledTileSize},
                                  {"tilesets", nlohmann::ordered_json::array()},
                                  {"tilewidth", TiledTileSize},
                                  {"type", "map"},
                                  {"version", FormatVersion},
                                  {"width", TiledTiles}};
    // Strings are written as they are; a byte that is no UTF-8 is replaced, never thrown at.
    return map.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// What an object read from a Tiled map says.
struct ReadObject {
    std::string id;
    std::string name;
    double x = 0; // Tiled's x and y; 0 when not given
    double y = 0;
    bool placeRead = true;      // x and y, where given, are numbers
    // Kept apart from code so that a missing property and a property that holds no number get
    // different messages.
    bool codeGiven = false;     // it has a code property
    std::optional<double> code; // the code property's value, when it is a number
};

std::optional<double> numberOf(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "12px", " 12", "+12" and an empty text are refused,
    // while "1e2" is read as 100. from_chars also accepts "inf" and "nan", which the last test
    // turns away.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string numberWords(double value) {
    // to_chars writes the shortest form that reads back as the same double, so 300 shows as 300
    // and 2.5 as 2.5; that takes at most 24 characters, which fit here.
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} ? std::string(text.data(), end) : std::string("?");
}

std::string objectNamed(const ReadObject& object) {
    std::string words = "object " + (object.id.empty() ? std::string("without id") : object.id);
    if (!object.name.empty()) {
        words += " (" + object.name + ")";
    }
    return words;
}

// The map entry of an object read, or why it cannot be one.
std::string entryOf(const ReadObject& object, const ObjectCatalogue& catalogue, MapObject& entry) {
    // An empty result means the object was accepted, and entry is assigned only then. The tests
    // run in a fixed order, so an object with several problems is reported for the first one: code
    // missing, code not a number, code unknown, place unreadable, place off the map.
    if (!object.codeGiven) {
        return objectNamed(object) + ": no code property";
    }
    if (!object.code) {
        return objectNamed(object) + ": its code is not a number";
    }
    const double code = *object.code;
    // The range tests have to stand before the table lookup, which uses the code as an index. A
    // code of 5.5 fails the first test and 300 the third. EmptyCode skips the lookup, so empty
    // entries can be read back whether or not the catalogue numbers them.
    if (code != std::floor(code) || code < 1 || code > 255 ||
        (code != EmptyCode && catalogue.numberOfCode[std::size_t(code)] == 0)) {
        return objectNamed(object) + ": code " + numberWords(code) + " is no object's code";
    }
    if (!object.placeRead) {
        return objectNamed(object) + ": x or y is not a number";
    }
    // The reverse of the flip made on writing: a Tiled y of 171 becomes 84. Fractions are kept,
    // and both edges, 0 and 255, belong to the map. The message shows the y as Tiled has it, so
    // that it can be found there.
    const double x = object.x;
    const double y = Far - object.y;
    if (x < 0 || x > Far || y < 0 || y > Far) {
        return objectNamed(object) + ": at x " + numberWords(object.x) + ", y " +
               numberWords(object.y) + ", outside the map (0-255)";
    }
    entry = MapObject{float(code), float(x), float(y)};
    return "";
}

using ObjectSink = std::function<bool(const ReadObject&)>;

// False means the sink refused an object, and it is passed up through all levels so that nothing
// after that object is read. The depth starts at 0 and bounds the recursion: the 64th group within
// groups is met at depth 63 and opened, while one inside it is met at depth 64 and not entered.
bool readTmxLayers(const pugi::xml_node& parent, const ObjectSink& sink, int depth) {
    for (const pugi::xml_node& layer : parent.children()) {
        const std::string_view kind = layer.name();
        if (kind == "group" && depth < DeepestGroup && !readTmxLayers(layer, sink, depth + 1)) {
            return false;
        }
        if (kind != "objectgroup") {
            continue;
        }
        for (const pugi::xml_node& node : layer.children("object")) {
            ReadObject object;
            object.id = node.attribute("id").value();
            object.name = node.attribute("name").value();
            // An attribute that is absent keeps its 0 and does not count as unreadable, so an
            // object without y lands at map Y 255. One bad number clears placeRead for good, even
            // if the other is fine.
            for (const auto& [name, value] : {std::pair{"x", &object.x}, {"y", &object.y}}) {
                if (const pugi::xml_attribute given = node.attribute(name)) {
                    const std::optional<double> number = numberOf(given.value());
                    object.placeRead = object.placeRead && number.has_value();
                    *value = number.value_or(0);
                }
            }
            // The property's declared type is not looked at, so a code stored as a string still
            // counts when its text is a number. If several properties are named code, the last one
            // wins.
            for (const pugi::xml_node& property : node.child("properties").children("property")) {
                if (std::string_view(property.attribute("name").value()) == "code") {
                    object.codeGiven = true;
                    object.code = numberOf(property.attribute("value").value());
                }
            }
            if (!sink(object)) {
                return false;
            }
        }
    }
    return true;
}

// A number of a JSON object: none when it is not there; a value that is not a number
// clears read.
std::optional<double> jsonNumber(const nlohmann::json& node, const char* key, bool& read) {
    const auto at = node.find(key);
    if (at == node.end()) {
        return std::nullopt;
    }
    // The flag is only ever cleared here, so a caller can pass the same one for x and then y and
    // learn whether either was bad. An absent key returns before this and leaves it alone.
    read = read && at->is_number();
    return at->is_number() ? std::optional<double>(at->get<double>()) : std::nullopt;
}

std::string jsonText(const nlohmann::json& node, const char* key) {
    const auto at = node.find(key);
    if (at != node.end() && at->is_string()) {
        return at->get<std::string>();
    }
    // Ids are whole numbers in JSON but ReadObject keeps text, so id 7 becomes "7". Other types
    // give an empty text, the same as an absent key.
    if (at != node.end() && at->is_number_integer()) {
        return std::to_string(at->get<long long>());
    }
    return "";
}

// The JSON counterpart of readTmxLayers, with the same depth limit and the same meaning of false.
// Layers, nodes and properties of an unexpected type are passed over, so one of them does not stop
// the walk.
bool readTmjLayers(const nlohmann::json& layers, const ObjectSink& sink, int depth) {
    if (!layers.is_array()) {
        return true;
    }
    for (const nlohmann::json& layer : layers) {
        if (!layer.is_object()) {
            continue;
        }
        const std::string kind = jsonText(layer, "type");
        // The contains tests, here and for objects below, have to come before the square brackets:
        // on a const JSON value, asking for a key that is not there is undefined behaviour.
        if (kind == "group" && depth < DeepestGroup && layer.contains("layers") &&
            !readTmjLayers(layer["layers"], sink, depth + 1)) {
            return false;
        }
        if (kind != "objectgroup" || !layer.contains("objects") || !layer["objects"].is_array()) {
            continue;
        }
        for (const nlohmann::json& node : layer["objects"]) {
            if (!node.is_object()) {
                continue;
            }
            ReadObject object;
            object.id = jsonText(node, "id");
            object.name = jsonText(node, "name");
            object.x = jsonNumber(node, "x", object.placeRead).value_or(0);
            object.y = jsonNumber(node, "y", object.placeRead).value_or(0);
            const auto properties = node.find("properties");
            if (properties != node.end() && properties->is_array()) {
                for (const nlohmann::json& property : *properties) {
                    if (property.is_object() && jsonText(property, "name") == "code") {
                        // This flag is needed only for the call; an empty result already says that
                        // the value is missing or no number. Unlike in TMX, a code given as the
                        // string "5" is therefore refused.
                        bool number = true;
                        object.codeGiven = true;
                        object.code = jsonNumber(property, "value", number);
                    }
                }
            }
            if (!sink(object)) {
                return false;
            }
        }
    }
    return true;
}

// A colour for each kind, as Tiled draws its objects: near the plan's.
std::string_view kindColour(ObjectKind kind) {
    // There is no default label, so a compiler can warn when a new kind has no colour. Unknown,
    // and a value outside the enumeration, fall through to the grey at the end.
    switch (kind) {
    case ObjectKind::Building:
        return "#ff5555";
    case ObjectKind::Hangar:
        return "#aaaaaa";
    case ObjectKind::Gate:
        return "#ffaa00";
    case ObjectKind::Wall:
        return "#ffffff";
    case ObjectKind::Runway:
        return "#5555ff";
    case ObjectKind::River:
        return "#00aaff";
    case ObjectKind::Lake:
        return "#0055aa";
    case ObjectKind::Mountain:
        return "#c0c0c0";
    case ObjectKind::Wedge:
        return "#aa5500";
    case ObjectKind::Field:
        return "#55ff55";
    case ObjectKind::Balloon:
        return "#ff55ff";
    case ObjectKind::Unknown:
        break;
    }
    return "#808080";
}

} // namespace

std::string tiledMapText(const ObjectList& list, const ObjectCatalogue& catalogue,
                         TiledFormat format, std::string_view layerName) {
    const std::vector<PointObject> objects = pointObjects(list, catalogue);
    return format == TiledFormat::Tmx ? tmxText(objects, layerName) : tmjText(objects, layerName);
}

std::string tiledObjectTypesText(const ObjectCatalogue& catalogue) {
    pugi::xml_document document;
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node types = document.append_child("objecttypes");
    // Each kind once, with the code of its first object as the code's default.
    std::vector<ObjectKind> seen;
    // Object numbers start at 1. Going upwards makes the lowest number of a kind supply its
    // default code, and sets the order of the types in the file.
    for (int n = 1; n <= catalogue.entryCount; ++n) {
        const ObjectKind kind = readDescription(catalogue.descriptionOfNumber[std::size_t(n)]).kind;
        if (std::find(seen.begin(), seen.end(), kind) != seen.end()) {
            continue;
        }
        seen.push_back(kind);
        pugi::xml_node type = types.append_child("objecttype");
        type.append_attribute("name") = std::string(kindName(kind)).c_str();
        type.append_attribute("color") = std::string(kindColour(kind)).c_str();
        pugi::xml_node property = type.append_child("property");
        property.append_attribute("name") = "code";
        property.append_attribute("type") = "int";
        property.append_attribute("default") = catalogue.codeOfNumber[std::size_t(n)];
    }
    // Added outside the loop because typeOf gives empty entries this name without consulting the
    // catalogue; the two spellings have to agree.
    pugi::xml_node empty = types.append_child("objecttype");
    empty.append_attribute("name") = "empty";
    empty.append_attribute("color") = "#404040";
    pugi::xml_node property = empty.append_child("property");
    property.append_attribute("name") = "code";
    property.append_attribute("type") = "int";
    property.append_attribute("default") = EmptyCode;
    return xmlText(document);
}

TiledImport objectListFromTiled(std::string_view text, TiledFormat format,
                                const ObjectCatalogue& catalogue) {
    TiledImport out;
    // Holds out by reference, so the readers need to know nothing about the list or the message:
    // they pass objects in and stop at false.
    const ObjectSink sink = [&](const ReadObject& object) {
        MapObject entry;
        if (std::string reason = entryOf(object, catalogue, entry); !reason.empty()) {
            out.reason = std::move(reason);
            return false;
        }
        // Tested after entryOf, so an unacceptable object beyond the limit is reported for its own
        // problem and not for the number of objects.
        if (out.list.count >= FileEntryLimit) {
            out.reason = objectNamed(object) + ": more than " + std::to_string(FileEntryLimit) +
                         " objects, which a map holds";
            return false;
        }
        // The count is raised first because entries are numbered from 1: the first object goes to
        // entry 1.
        out.list.entry(++out.list.count) = entry;
        return true;
    };
    if (format == TiledFormat::Tmx) {
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
        if (!parsed) {
            // pugixml counts the offset from 0, so 1 is added to name the first byte as byte 1.
            out.reason = std::string("not well-formed XML at byte ") +
                         std::to_string(parsed.offset + 1) + ": " + parsed.description();
        } else if (!document.child("map")) {
            out.reason = "not a Tiled map: no map element";
        } else {
            (void)readTmxLayers(document.child("map"), sink, 0);
        }
    } else {
        // The last argument turns exceptions off: malformed text gives a discarded value, which is
        // tested next.
        const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
        if (document.is_discarded()) {
            out.reason = "not well-formed JSON";
        } else if (!document.is_object() || !document.contains("layers")) {
            out.reason = "not a Tiled map: no layers";
        } else {
            (void)readTmjLayers(document["layers"], sink, 0);
        }
    }
    // Import is all or nothing. If the third of five objects is refused, two are already in the
    // list, and setting the count to 0 keeps a caller from taking them for a complete map.
    if (!out.reason.empty()) {
        out.list.count = 0;
    }
    return out;
}

// Looks at the first character that is not blank, after a UTF-8 byte order mark if there is one.
// Only this local view is shortened; the caller's text keeps its mark. Empty or blank text, and
// text that begins otherwise, such as a CSV heading, gives no format.
std::optional<TiledFormat> sniffTiledFormat(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    if (text[first] == '<') {
        return TiledFormat::Tmx;
    }
    if (text[first] == '{') {
        return TiledFormat::Tmj;
    }
    return std::nullopt;
}

} // namespace gridward
