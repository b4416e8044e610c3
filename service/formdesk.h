#pragma once
// The call form: a form on the open calls with the look-ups, the
// completeness check and the save that stores, transfers or closes a call.
// The change-only twin and the ticket forms declare on it.
#include <cstdint>

#include "common/ui/form.h"

namespace service {

class CallForm : public ui::Form {
public:
    CallForm();

protected:
    static ui::FormDecl declaration(CallForm* self);

    bool initial_values() override;
    void before_snapshot() override;
    void control_event(int control) override;
    bool before_pass() override;
    int write_insert() override;
    std::int32_t write_change() override;

    // Look-ups.
    bool FIND_CPHONE();
    void AUTO_SEARCH();
    void FIND_DPHONE();
    void FIND_PROB();
    bool CHECK_ASSIGN();
    bool CHK_FIELDS();
    void CLEAR_WIN();
    // The save's steps before the call's own transaction, each on its own.
    void UPD_CUSTS();
    void AUTO_UPDATE();
    void UPD_SOLUT();
    // Inside the call's transaction: the archive row, the ticket. Each
    // answers the table error of its first failed write, 0 when none.
    int CLOSE_CALL(const char* status);
    int SYS_SUPPORT();

    std::string auto_update_, auto_search_;  // the company switches, taken for a new call
    std::int32_t category_ = 0;               // the category found last
    std::int32_t narrow_ = 0;                 // the department the customer list is narrowed to
};

}  // namespace service
