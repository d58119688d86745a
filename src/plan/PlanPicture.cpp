#include "plan/PlanPicture.h"

#include "base/Rounding.h"
#include "catalogue/Catalogue.h"
#include "console/ColourRole.h"
#include "plan/ObjectLook.h"

#include <algorithm>
#include <string_view>

namespace gridward {

namespace {

constexpr int MapValues = 256; // a coordinate is a byte
constexpr Cell FrameCell{U' ', 7, 0};
// The field is black on every theme, as the game's screen is: the objects' colours are the
// ones seen on black, and on a light theme the terminal's own background would hide them.
constexpr std::uint8_t Ground = ExactColour + 0;

struct Canvas {
    PlanPicture& picture;

    void put(int row, int col, char32_t ch, std::uint8_t fg = FrameCell.fg,
             std::uint8_t bg = FrameCell.bg) {
        picture
            .cells[std::size_t(row - 1) * std::size_t(picture.columns()) + std::size_t(col - 1)] =
            Cell{ch, fg, bg};
    }
};

// The frame, with the X marks in the bottom side under their columns and the Y marks read
// downwards in the left side beside their rows; each mark runs from its cell into the frame,
// 255 ends at its own cell on the X axis.
void drawFrame(Canvas canvas, int fieldRows, int fieldColumns) {
    const int right = fieldColumns + 2;
    const int bottom = fieldRows + 2;
    for (int col = 2; col < right; ++col) {
        canvas.put(1, col, U'-');
        canvas.put(bottom, col, U'-');
    }
    for (int row = 2; row < bottom; ++row) {
        canvas.put(row, 1, U'|');
        canvas.put(row, right, U'|');
    }
    for (const int row : {1, bottom}) {
        canvas.put(row, 1, U'+');
        canvas.put(row, right, U'+');
    }
    const auto markX = [&](std::string_view mark, int firstColumn) {
        for (std::size_t i = 0; i < mark.size(); ++i) {
            canvas.put(bottom, 2 + firstColumn + int(i), char32_t(mark[i]));
        }
    };
    const auto markY = [&](std::string_view mark, int firstRow) {
        for (std::size_t i = 0; i < mark.size(); ++i) {
            canvas.put(2 + firstRow + int(i), 1, char32_t(mark[i]));
        }
    };
    const FieldCell origin = fieldCellOf(MapObject{0, 0, 0}, fieldRows, fieldColumns);
    const FieldCell middle = fieldCellOf(MapObject{0, 128, 128}, fieldRows, fieldColumns);
    const FieldCell far = fieldCellOf(MapObject{0, 255, 255}, fieldRows, fieldColumns);
    markX("0", origin.column);
    markX("128", middle.column);
    markX("255", far.column - 2);
    markY("255", far.row);
    markY("128", middle.row);
    markY("0", origin.row);
}

// The current entry's column on the bottom side and its row on the left side, so that it is
// found on a crowded plan; the marks' digits stay. The frame is in the terminal's own colours,
// so the marks are in the cursor bar's, as the list's bar is: where normal text is the
// terminal's default colours, that is their reverse video, which stands out on light and dark
// themes alike (light grey as itself would vanish beside a white background).
void markOnFrame(PlanPicture& picture, FieldCell cell) {
    constexpr PcColours Bar = coloursOf(ColourRole::CursorBar);
    const auto mark = [&](int row, int col) {
        Cell& frame = picture.cells[std::size_t(row - 1) * std::size_t(picture.columns()) +
                                    std::size_t(col - 1)];
        frame.fg = std::uint8_t(Bar.fg);
        frame.bg = std::uint8_t(Bar.bg);
    };
    mark(picture.rows(), cell.column + 2);
    mark(cell.row + 2, 1);
}

} // namespace

FieldCell fieldCellOf(const MapObject& object, int fieldRows, int fieldColumns) {
    const int x = toByte(object.x);
    const int y = toByte(object.y);
    return FieldCell{fieldRows - 1 - y * fieldRows / MapValues, x * fieldColumns / MapValues};
}

PlanPicture drawPlan(const ObjectList& list, const ObjectCatalogue& catalogue, int fieldColumns,
                     int currentEntry, const std::vector<bool>& changed) {
    return drawPlan(list, lookTableOf(catalogue), fieldColumns, currentEntry, changed);
}

PlanPicture drawPlan(const ObjectList& list, const LookTable& looks, int fieldColumns,
                     int currentEntry, const std::vector<bool>& changed) {
    PlanPicture picture;
    picture.fieldColumns = std::max(fieldColumns, PlanMinFieldColumns);
    picture.fieldRows = picture.fieldColumns / 2;
    picture.cells.assign(std::size_t(picture.rows()) * std::size_t(picture.columns()), FrameCell);
    Canvas canvas{picture};
    drawFrame(canvas, picture.fieldRows, picture.fieldColumns);
    for (int row = 2; row <= picture.fieldRows + 1; ++row) {
        for (int col = 2; col <= picture.fieldColumns + 1; ++col) {
            canvas.put(row, col, U' ', FrameCell.fg, Ground);
        }
    }

    const auto drawEntry = [&](int i, bool current) {
        const MapObject& object = list.entry(i);
        const std::optional<CodeLook>& code = looks.of(object.code);
        if (!code) {
            return;
        }
        const ObjectLook& look = code->look;
        const FieldCell cell = fieldCellOf(object, picture.fieldRows, picture.fieldColumns);
        // The current entry is the one light cell, in the cursor bar's colours as themselves
        // (on a light theme the bar's reverse video would be black, the field's colour).
        constexpr PcColours Bar = coloursOf(ColourRole::CursorBar);
        auto fg = static_cast<std::uint8_t>(current ? Bar.fg : look.fg);
        const auto bg = static_cast<std::uint8_t>(current ? Ground + Bar.bg : Ground);
        if (i > FileEntryLimit) {
            fg = static_cast<std::uint8_t>(fg | Blinking);
        }
        if (std::size_t(i) < changed.size() && changed[std::size_t(i)]) {
            fg = static_cast<std::uint8_t>(fg | Underlined);
        }
        canvas.put(cell.row + 2, cell.column + 2, char32_t(look.glyph), fg, bg);
    };
    // From the last entry up, so that the lower entry number wins a shared cell.
    for (int i = std::min(list.count, ListCapacity); i >= 1; --i) {
        drawEntry(i, false);
    }
    if (currentEntry >= 1 && currentEntry <= list.count &&
        looks.of(list.entry(currentEntry).code)) {
        drawEntry(currentEntry, true);
        markOnFrame(picture,
                    fieldCellOf(list.entry(currentEntry), picture.fieldRows, picture.fieldColumns));
    }
    return picture;
}

} // namespace gridward
