#pragma once

namespace gridward {

struct App;

// The six navigation keys. Each redraws the window only when top changes and
// moves the bar only when cursor changes; none changes an entry.
void pageDown(App& app);
void pageUp(App& app);
void goFirst(App& app);
void goLast(App& app);
void lineUp(App& app);
void lineDown(App& app);

} // namespace gridward
