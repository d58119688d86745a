#include "editor/Navigation.h"

#include "editor/App.h"
#include "editor/ListWindow.h"

#include <algorithm>

namespace gridward {

namespace {

void redraw(App& app) {
    drawListWindow(app, app.list.top);
}
void moveBar(App& app) {
    moveCursorBar(app, app.list.top, app.list.cursor);
}

} // namespace

void pageDown(App& app) {
    ObjectList& list = app.list;
    if (list.top + WindowRows <= list.count) {
        list.top += WindowRows;
        redraw(app);
    }
    if (list.cursor < list.count) {
        list.cursor = std::min(list.cursor + WindowRows, list.count);
        moveBar(app);
    }
}

void pageUp(App& app) {
    ObjectList& list = app.list;
    if (list.top > 1) {
        list.top = std::max(list.top - WindowRows, 1);
        redraw(app);
    }
    if (list.cursor > 1) {
        list.cursor = std::max(list.cursor - WindowRows, 1);
        moveBar(app);
    }
}

void goFirst(App& app) {
    ObjectList& list = app.list;
    if (list.top > 1) {
        list.top = 1;
        redraw(app);
    }
    if (list.cursor > 1) {
        list.cursor = 1;
        moveBar(app);
    }
}

void goLast(App& app) {
    ObjectList& list = app.list;
    if (list.top + WindowRows <= list.count) {
        list.top = list.count - (WindowRows - 1);
        redraw(app);
    }
    if (list.cursor < list.count) {
        list.cursor = list.count;
        moveBar(app);
    }
}

void lineUp(App& app) {
    ObjectList& list = app.list;
    const int previous = list.cursor;
    if (list.cursor > 1) {
        --list.cursor;
    }
    if (list.cursor < list.top) {
        list.top = list.cursor;
        redraw(app);
    }
    if (list.cursor != previous) {
        moveBar(app);
    }
}

void lineDown(App& app) {
    ObjectList& list = app.list;
    const int previous = list.cursor;
    if (list.cursor < list.count) {
        ++list.cursor;
    }
    if (list.cursor >= list.top + WindowRows) {
        list.top = list.cursor - (WindowRows - 1);
        redraw(app);
    }
    if (list.cursor != previous) {
        moveBar(app);
    }
}

} // namespace gridward
