#pragma once
// What the customer master's form and the customer database's form share:
// new customers numbered through the one routine and refused past 32,767,
// a refused insert's name blanked, the cascade change inside the save's
// transaction with the cache row after it, the purge with the customer
// deleted last.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "masters/customers.h"
#include "masters/master_steps.h"
#include "common/ui/form.h"

namespace customers {

struct IconButton {
    const char* icon;
    const char* tip;
};

// The "Last Modification" group at `y` (date, time and user of the last
// change), then the icon buttons at `buttons_y`: `left` from the left edge,
// Save (the default) and Exit at the right.
void modification_footer(rt::WindowDef& d, int y, int buttons_y, std::initializer_list<IconButton> left);

class CustomerForm : public ui::Form {
public:
    // `decl` holds the window, buttons and children; the rest is added here.
    // `icon`: the progress window's.
    CustomerForm(ui::FormDecl decl, int name_control, const char* icon);

    std::string CNAMEHOLD;  // the name the rows to change carry
    std::uint8_t ER_FLAG1 = 0;

protected:
    // How the change carries assets and profiles; none: by each row's department.
    virtual std::optional<Retain> retain() const { return std::nullopt; }
    // Insert's own check after the name's: false stays (say why first).
    virtual bool insert_checked() { return true; }

    bool before_pass() override;
    int insert_refused(int error, int key) override;
    bool consistency() override;
    void after_commit() override;
    void delete_record() override;

private:
    int name_;
    const char* icon_;
    masters::ChangeCascade cascade_;
};

}  // namespace customers
