#pragma once
// The system profiles of the configuration program: the list UPDSYSTM, its
// form FORMSYSTM with the system's counts, and the two cascades that carry a
// renamed or deleted system into the ten tables that copy its id and name.
#include <cstdint>
#include <string>
#include <vector>

#include "common/dictionary/registries.h"
#include "common/services/cascade.h"

// Started on its own thread from the frame's "&System Profiles"; holds
// OPN_FLAG1 while open and refuses to open while another window holds it.
void UPDSYSTM();
// Called by the list with GLOBALREQUEST 1, 2 or 3; FILESYSM's buffer carries
// the profile.
void FORMSYSTM();

namespace systems {

// The rename: every copy of system `id`'s name gets `name` (cut to the copy's
// width); calls and tickets are found by `old_name`, the name stored when the
// form opened, and get the id too. A blank old name would name every call
// and ticket without a system: those two passes then only show their text.
std::vector<cascade::Step> CASCADE_CHANGE(std::int16_t id, const std::string& name, const std::string& old_name);

// The purge of system `id`: its hub assignments, hub and server profiles and
// customer systems go; calls, tickets and the four device assets keep their
// rows, with system id 0 and a blank name.
std::vector<cascade::Step> CASCADE_DELETE(std::int16_t id);

// The six counts of system `id`, each an indexed query on the system id and
// held at 32,767: SRVNHOLD ... DEVNHOLD. False when a table could not be read.
struct Counts {
    std::int16_t servers = 0, hubs = 0, workstations = 0, printers = 0, modems = 0, devices = 0;
};
bool count(std::int16_t id, Counts& out);
// One count: the rows of `sysid`'s table whose system is `id`, read through
// `key`, a key on that field; held at 32,767.
std::int16_t count_rows(std::int16_t id, rt::FieldRef sysid, rt::Key key);

}  // namespace systems
