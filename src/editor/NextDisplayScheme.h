#pragma once

namespace gridward {

struct App;

// D: the next display scheme in the cycle 1, 2, 3, 1; the list screen redrawn in place.
void nextDisplayScheme(App& app);

} // namespace gridward
