#pragma once
// The hardware asset forms (workstations, monitors, printers, modems,
// devices) are one form: each member declares its window, texts, controls
// and the steps it takes, and AssetForm keeps the tables that copy or point
// at the asset in step with it. The asset id is taken when an insert opens;
// the record is written at Save in one transaction with every shared-table
// step, and a delete commits with its purge, so a cancel or a failure leaves
// nothing half done.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/steps/asset_steps.h"
#include "common/steps/asset_tables.h"
#include "common/ui/form.h"

namespace asset_forms {

class Progress;

// The progress window's lines over a group of steps: the heading on the
// upper line, each step's own on the lower. No heading: no window.
struct StepLines {
    const char* heading = nullptr;
    const char* software = "";
    const char* hub = "";
    const char* ip = "";
    const char* inasset = "";
    const char* client = "";
    const char* profile = "";  // the configuration rows of a server or hub
};

// The rows besides the registries that copy a server or a hub: its
// configuration rows, and a server's network software or a hub's ports.
enum class Profile { none, server, hub };

struct AssetMember {
    const rt::TableDecl* table = nullptr;
    const char* ERROR1 = "";  // the incomplete profile
    const char* ERROR2 = "";  // the model out of stock
    const char* ERROR3 = "IP Address Already In Use";
    const char* ERROR4 = "Internal Asset Already In Use";
    std::uint8_t model_type = 0;  // IHW:ATNUM of the models offered
    // Controls by number; 0: the member has none.
    int name = 0, model = 0, serial = 0, inasset = 0, ip = 0, customer = 0, dept = 0;
    // A required number that may not be 0, checked after the model (the
    // hub's port capacity).
    int count = 0;
    std::optional<rt::FieldRef> count_field{};
    rt::Key serial_key{};           // serial and model: "Serial ID Key" blanks the serial
    std::optional<rt::Key> ip_key;  // "IP Address Key" blanks the address
    bool date_on_model = false;     // choosing a model sets the install date again
    bool hub = true;                // hub assignments follow the asset
    bool software = false;          // software rows follow the asset's name
    bool client = false;            // a discovered client's peripherals lose their link on delete
    Profile profile = Profile::none;
    bool asset_key_blanks_name = true;  // false: a repeated asset id only selects the name
    StepLines change;               // a change's steps before the registries
    StepLines update;               // the registries: "Add ..." on insert, "Change ..." on change
    StepLines purge;                // after a delete
};

// The hardware members as their update forms declare them; the view forms
// purge a deleted asset as its update form does.
namespace members {
extern const AssetMember &workstation, &printer, &modem, &device, &monitor, &hub;
}

// PURGE_PROFILE: the rows that copy or point at a deleted asset of the
// member's kind, inside the delete's transaction with the deleted record
// still in the buffer. False when a row could not go (after its warning is
// recorded): the delete is rolled back with it. An asset id of 0 names no
// asset: the rows that read as owner 0 stay, and `told`, when given, is
// handed the box that says how many, to show once the delete ended.
bool purge_asset(const AssetMember& member, const std::function<void(std::function<void()>)>& told = {});
// The tables purge_asset writes without opening them: a form that deletes
// through it holds them open.
std::vector<const rt::TableDecl*> purge_tables(const AssetMember& member);

// FIND_ASSET: the next asset id of STP:COUNTAST, shared by every asset kind,
// taken in a transaction of its own and never given back; none when the
// counter cannot be taken and the person gives up.
std::optional<std::int32_t> FIND_ASSET();

// The asset buttons the members share; `kind` is what ASTYHOLD hands over.
// The assignment list runs on a thread of its own and reads the holds there.
ui::Child assigned_systems(int button, std::uint8_t kind, const rt::FieldRef& assetid);
// The profile print, called on the form's thread; it reads the form's buffer.
ui::Child print_profile(int button, std::uint8_t kind);

// Window pieces the members share.
namespace layout {
rt::ControlDef with_tip(rt::ControlDef c, const char* tip);
rt::ControlDef with_message(rt::ControlDef c, const char* message);
rt::ControlDef icon_button(const char* tip, const char* icon, int x, int y);
// Controls 1 to 16: asset id, name, model, serial, install date, make,
// vendor and cost, each after its prompt.
void identity(rt::WindowDef& d, const rt::TableDecl& table, const char* name_prompt, const char* name_message);
// A prompt and its entry at (x, y): two controls.
void internal_number(rt::WindowDef& d, const rt::TableDecl& table, int x, int y);
void ip_address(rt::WindowDef& d, const rt::TableDecl& table, int x, int y);
}  // namespace layout

class AssetForm : public ui::Form {
public:
    // `decl` brings the window, the tables, the keys, the buttons and any
    // list of the member's own; the model, department and customer lists
    // follow it in that order.
    AssetForm(ui::FormDecl decl, const AssetMember& member);

protected:
    bool initial_values() override;
    void after_open() override;
    void control_event(int control) override;
    bool before_pass() override { return CHK_FIELDS(); }
    bool consistency() override;
    int insert_refused(int error, int key) override;
    void after_commit() override;
    bool purge() override;

    const AssetMember& member() const { return m_; }
    const steps::AssetFields& fields() const { return f_; }

    std::string MODEL_HLD, NAME_HLD;
    std::string CUST_HLD;  // the customer whose department was last filled in

private:
    AssetForm(ui::FormDecl decl, const AssetMember& member, std::shared_ptr<std::int64_t> flag4);

    bool CHK_FIELDS();
    bool UPD_MODEL();
    void FIND_DEPT();
    void FIND_DNUM();
    void SHOW_ERROR(const std::string& text);
    bool led_by_name_or_id(int key) const;
    steps::Asset asset() const;
    bool change_profile(const steps::Asset& a, Progress& p);

    const AssetMember& m_;
    const steps::AssetFields& f_;
    std::shared_ptr<std::int64_t> FLAG4;  // the department the customers are limited to; -1 none
    steps::CustomerStep customer_;
    bool stock_gone_ = false;
};

}  // namespace asset_forms
