// UPDHARDW1 and UPDSOFTW1, the manufacturer catalogues, and UPDTYPHW and
// UPDTYPSW, one manufacturer's models or titles: lists of the second kind
// with one column and one order, no tabs and no rights check.
#include "catalogues/catalogues.h"
#include "runtime/core/control_names.h"

#include "common/dictionary/inventory.h"
#include "common/ui/browse.h"

namespace {

namespace def = rt::def;

// Controls 1 list, 2 Insert, 3 Change, 4 Delete, 5 Select (shown in
// select mode only), 6 Close.
enum Control : int { kList = 1, kInsert = 2, kChange = 3, kDelete = 4, kSelect = 5, kClose = 6 };

// Lays out the window shared by the four lists and ties its controls to b. The caller still has to
// give the table, columns, sorts and form. The Control values follow the order of adding, 1 to 6.
void catalogue_window(ui::BrowseDecl& b, const char* title, const char* icon, const char* status) {
    rt::WindowDef& d = b.window;
    d.title = title;
    d.at = rt::Rect{10, 10, 214, 150};
    d.icon = icon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    auto list = def::list(nullptr, {}).place(8, 8, 198, 112);
    list.status_text = status;
    rt::add(d, kList, list);
    rt::add(d, kInsert, def::button("&Insert").place(8, 128, 36, 14));
    // As the default button, Change answers the Enter key.
    auto change = def::button("&Change").place(48, 128, 36, 14);
    change.default_button = true;
    rt::add(d, kChange, change);
    rt::add(d, kDelete, def::button("&Delete").place(88, 128, 36, 14));
    rt::add(d, kSelect, def::button("&Select").place(128, 128, 36, 14));
    rt::add(d, kClose, def::button("Close").place(170, 128, 36, 14));
    // Zero stands for a control this window lacks: it has no sheet and no help button.
    b.controls = {.list = kList,
                  .insert = kInsert,
                  .change = kChange,
                  .del = kDelete,
                  .select = kSelect,
                  .sheet = 0,
                  .close = kClose,
                  .help = 0};
    b.second_kind = true;
    b.quickscan = true;
}

struct Makers {
    const rt::TableDecl* table;
    rt::FieldRef name;
    rt::Key name_key;
    const char* title;
    const char* icon;
    const char* status;
    const char* counter;
    void (*form)();
};

// The name is column, locator and sort order at once, so typed letters search the names
// themselves, unlike in ModelList.
ui::BrowseDecl makers(const Makers& m) {
    ui::BrowseDecl b;
    b.table = m.table;
    b.columns = {{m.name, {"Manufacturer Name", "@s30", 120, rt::Align::Left, 2}}};
    b.sorts = {{.key = m.name_key, .locator = m.name, .stops = ui::Stops::Alpha}};
    catalogue_window(b, m.title, m.icon, m.status);
    b.open_counter = m.counter;
    b.form = m.form;
    return b;
}

struct Models {
    const rt::TableDecl* table;
    rt::FieldRef maker, name;
    rt::Key key;
    const rt::TableDecl* makers;
    const char* title;
    const char* icon;
    const char* caption;
    const char* status;
    const char* counter;
    void (*form)(std::int32_t);
};

// The manufacturer's models only; the others are read and skipped. The
// locator and the thumb act on the key's first part, the manufacturer
// number, so a letter or a drag returns to the manufacturer's first model.
class ModelList final : public ui::Browse {
public:
    ModelList(const Models& m, std::int32_t manufacturer)
        : Browse(declaration(m, manufacturer)), maker_(m.maker), manufacturer_(manufacturer) {}

protected:
    // Tests the record now in the table's buffer. In a list opened for 7, a row with maker 7 is
    // kept and one with 8 is passed over.
    bool VALIDATERECORD() override { return rt::field(maker_).integer() == manufacturer_; }

private:
    // Static because it runs while the Browse base is being built, before maker_ and manufacturer_
    // have their values; it must work from its arguments alone.
    static ui::BrowseDecl declaration(const Models& m, std::int32_t manufacturer) {
        ui::BrowseDecl b;
        b.table = m.table;
        b.columns = {{m.name, {m.caption, "@s40", 160, rt::Align::Left, 2}}};
        // The manufacturer's number has no column, so it is named here to travel with each row.
        b.also_queued = {m.maker};
        // The key runs by manufacturer and then by name. The name is given as blank so that a
        // search by number starts ahead of that manufacturer's names.
        b.sorts = {{.key = m.key, .locator = m.maker, .stops = ui::Stops::Alpha, .blank = {m.name}}};
        catalogue_window(b, m.title, m.icon, m.status);
        b.tables = {m.makers};
        b.open_counter = m.counter;
        // Binds the number to a form function that takes one, since the lists of manufacturers use
        // a form without arguments. Both captures are by value because the declaration outlives
        // this call.
        b.form = [form = m.form, manufacturer] { form(manufacturer); };
        return b;
    }

    rt::FieldRef maker_;
    std::int32_t manufacturer_;
};

}  // namespace

void UPDHARDW1() {
    static const Makers m{&FILECTHW,      CHW.CATNAME,
                          CHW_NM_KEY,     "System Hardware Manufacturers",
                          "VLMHARDW.ICO", "Browsing System Hardware Master Categories",
                          "UPDHARDW1",    FORMCTHW};
    ui::Browse(makers(m)).run();
}

void UPDSOFTW1() {
    static const Makers m{&FILECTSW,      CSW.CATNAME,
                          CSW_NM_KEY,     "System Software Manufacturers",
                          "VLMWKSSW.ICO", "Browsing System Software Master",
                          "UPDSOFTW1",    FORMCTSW};
    ui::Browse(makers(m)).run();
}

// The static is filled on the first call and reused, so it may hold just what is the same for
// every manufacturer. The number goes to ModelList separately; kept in m, it would stay at the
// first caller's, say 7, when the list is next opened for 8.
void UPDTYPHW(std::int32_t manufacturer) {
    static const Models m{&FILETYHW,      THW.CATNUM,   THW.TYNAME,
                          THW_TY_KEY,     &FILECTHW,    "Hardware Models",
                          "VLMHARDW.ICO", "Model Name", "Browsing Hardware Models",
                          "UPDTYPHW",     FORMTYHW};
    ModelList(m, manufacturer).run();
}

void UPDTYPSW(std::int32_t manufacturer) {
    static const Models m{&FILETYSW,      TSW.CATNUM,       TSW.TYNAME,
                          TSW_TY_KEY,     &FILECTSW,        "Software Titles",
                          "VLMWKSSW.ICO", "Software Title", "Browsing Software Titles",
                          "UPDTYPSW",     FORMTYSW};
    ModelList(m, manufacturer).run();
}
