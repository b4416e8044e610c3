#pragma once
// The call form: the family's member on the open calls, whose save also
// transfers a call to systems support. The change-only twin declares on it.
#include <cstdint>
#include <string>
#include <string_view>

#include "service/desk_form.h"

namespace service {

// The call list's form, or its change-only twin on the user's own calls.
enum class CallVariant { Desk, Mine };

class CallForm : public DeskForm {
public:
    explicit CallForm(CallVariant variant = CallVariant::Desk);

protected:
    static ui::FormDecl declaration(CallForm* self, CallVariant variant);

    std::string assignee() const override;
    void set_assignee(std::string_view name) override;
    void before_snapshot() override;
    bool initial_values() override;
    void control_event(int control) override;
    bool before_pass() override;
    int write_insert() override;
    std::int32_t write_change() override;

    void CLEAR_WIN();
    // Inside the call's transaction: the ticket and the archive row;
    // answers the table error of its first failed write, 0 when none.
    int SYS_SUPPORT();
};

}  // namespace service
