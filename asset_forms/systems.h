#pragma once
// The systems and hub ports of a workstation, printer, modem or device:
// the list UPDSYST2 and its form FORMSYS2; the systems of a server or hub:
// UPDSYST1 and FORMSYS1.
#include <cstdint>

// The systems of a server (ASTYHOLD 1) or hub (2) whose id is ASIDHOLD,
// called by the server form, started on its own thread by the hub form; the
// list keeps the asset it was opened for. One at a time in the program.
void UPDSYST1();

// Started on its own thread by an asset form's "Assigned Systems" button,
// with ASIDHOLD the asset's id and ASTYHOLD its kind (3 workstation,
// 4 printer, 5 modem, 6 device); the list keeps the asset it was started
// for. While it is open it holds OPN_FLAG1.
void UPDSYST2();

// The assignment form for the asset's row of the system, called with
// GLOBALREQUEST as a list calls it (its delete mode removes that row).
void FORMSYS2(std::int32_t asset, std::uint8_t kind, std::int16_t sysid);

// What is plugged into the hub whose id is ASIDHOLD, called by the hub form.
void UPDHBDEV();

// The network software of the server in FILESRVR's buffer, called by the
// server form; Delete is for supervisors.
void UPDNETS1();

namespace ui {
struct BrowseDecl;
}
namespace systems {

// UPDSYST2, with the review windows' icon where `review`.
void assignments(bool review);

// The window both system-assignment lists show, with its controls.
void assignment_window(ui::BrowseDecl& b);

// What the configuration program's lists change: values it overrides.
struct SystemListOptions {
    bool admin_phone = false;  // the form shows the administrator's phone in place of the system's id
};
void system_list(const SystemListOptions& options);

struct HubPortOptions {
    bool delete_shown = true;  // false: Delete hidden (its key and pop-up still press it)
};
void hub_port_list(const HubPortOptions& options);

struct NetworkSoftwareOptions {
    bool by_server = true;       // the calling server's products only; false: every product
    bool delete_shown = true;    // false: Delete hidden (its key and pop-up still press it)
    bool delete_removes = true;  // false: a supervisor's Delete removes nothing
};
void network_software_list(const NetworkSoftwareOptions& options);

}  // namespace systems
