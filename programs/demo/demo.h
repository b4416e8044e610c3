#pragma once
// A small program on the window model: the frame with menu, toolbar and
// status-bar clock, a browse-style list of workstations that holds one page
// of a long table, a list of servers that holds its whole queue, an update
// form called from the workstation list, message boxes. It stands in for the
// first program of the suite until that exists, and the Qt front end's tests
// drive it.
#include <string>
#include <vector>

namespace demo {

struct Workstation {
    std::string name, model, serial, customer;
    int asset_id = 0;
    int ports = 0;
    std::string in_service = "Y";
    std::string location = "Office";
};

// The table the workstation list browses. Rows are read one at a time, and
// counted, as a list over a real table would read them.
struct Table {
    std::vector<Workstation> rows;
    long reads = 0;
    const Workstation& read(int index) {
        ++reads;
        return rows.at(static_cast<size_t>(index));
    }
};
Table& workstations();
void make_workstations(int count);  // generated rows, in name order

// Titles the tests and screenshots look for.
inline constexpr const char* kFrameTitle = "Resources & Assets Management (demo)";
inline constexpr const char* kWorkstationsTitle = "Update Workstation Assets";
inline constexpr const char* kServersTitle = "Update File Servers";
inline constexpr const char* kFormTitle = "Update Workstations Assets";

// The procedures. frame() is the program's first; it starts both lists.
void frame();
void workstation_list();
void server_list();
// Called on the list's thread; true when the record was saved.
bool workstation_form(Workstation& w, int request);

// Control numbers of the workstation list.
namespace wks {
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, Sheet = 5, TabName = 6, TabAsset = 7, Close = 8;
}
// Control numbers of the form.
namespace form {
constexpr int Name = 2, Model = 4, AssetId = 6, Serial = 8, Customer = 10, InService = 11, Location = 12,
              Ports = 17, Save = 18, Cancel = 19;
}

}  // namespace demo
