// The dump's "missions" section: for the mission and the challenge, the active, fetched and
// completed records, the run's progress, the head-up panel as it shows and the dialog's state
// (button, empty state, requests under way, why the last reply was refused), and the mission
// items and letters the track shows.
#pragma once

namespace tz {
void RegisterMissionsScriptHooks();
}  // namespace tz
