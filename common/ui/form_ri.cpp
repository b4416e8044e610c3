// Until the referential-integrity procedures are linked in, a plain put and
// delete of the form's own table with the warnings those procedures give.
#include "common/ui/form_ri.h"

#include <utility>

#include "common/dictionary/layer.h"
#include "common/services/warnings.h"
#include "runtime/table/table.h"

namespace ui::form_ri {

namespace {

struct Pending {
    std::int32_t number = 0;
    std::string text1, text2;
    std::int32_t code = 0, file_code = 0;
    std::string error, file_error;
};

bool in_tx = false;
Pending pending;

}  // namespace

void set_in_transaction(bool on) { in_tx = on; }

void save_error() {
    SAVEERRORCODE = rt::table_error();
    SAVEERROR = rt::table_error_text().empty() ? rt::table_error_message(SAVEERRORCODE) : rt::table_error_text();
    SAVEFILEERRORCODE = rt::table_driver_error();
    SAVEFILEERROR = rt::table_error_text();
}

void warn(std::int32_t number, const std::string& text1, const std::string& text2) {
    if (!in_tx) {
        STANDARDWARNING(number, text1, text2);
        return;
    }
    pending = {number, text1, text2, SAVEERRORCODE, SAVEFILEERRORCODE, SAVEERROR, SAVEFILEERROR};
}

void show_pending() {
    if (!pending.number) return;
    Pending p = std::exchange(pending, {});
    SAVEERRORCODE = p.code;
    SAVEERROR = p.error;
    SAVEFILEERRORCODE = p.file_code;
    SAVEFILEERROR = p.file_error;
    STANDARDWARNING(p.number, p.text1, p.text2);
}

ri::Snapshot snap(const dict::TableDecl&) { return {}; }

std::int32_t update(const dict::TableDecl& decl, std::uint8_t from_form, const ri::Snapshot&) {
    rt::Table& t = dict::table(decl);
    t.put();
    int e = rt::table_error();
    if (e == 0) return 0;
    if (e == rt::code::changed) {
        t.get_position(t.position());  // the other station's version
        SAVEERRORCODE = 0;
        warn(from_form ? 38 : 15, decl.label);
        return 2;
    }
    save_error();
    warn(15, rt::table_error_message(e));
    return 1;
}

std::int32_t erase(const dict::TableDecl& decl) {
    rt::Table& t = dict::table(decl);
    t.erase();
    if (rt::table_error() == 0) return 0;
    STANDARDWARNING(17, decl.label);
    return 1;
}

}  // namespace ui::form_ri
