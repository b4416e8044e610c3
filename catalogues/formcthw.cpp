// FORMCTHW and FORMCTSW, one manufacturer, and FORMTYHW and FORMTYSW, one of
// its models or titles. A manufacturer is numbered when its insert opens;
// its models are reached from its form once it is saved. A model carries its
// manufacturer's number and its name, nothing else.
#include <cstdint>
#include <functional>

#include "catalogues/catalogues.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/program_data.h"
#include "common/ui/form.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"

namespace {

namespace def = rt::def;

constexpr const char* kFace = "MS Sans Serif";

// ---- manufacturers -------------------------------------------------------

enum MakerControl : int { kMakerName = 2, kModels = 3, kMakerOk = 4, kMakerCancel = 5, kMakerAction = 6 };

// What differs between the hardware and software manufacturer forms; maker_form and MakerForm work
// from it for both. The two constants below fill it by position, and number and name share a type,
// as do the two keys, so a swapped pair would still compile.
struct Maker {
    const rt::TableDecl* table;
    const rt::TableDecl* models;
    rt::FieldRef number, name;
    rt::Key number_key, name_key;
    const char* title;
    const char* icon;
    const char* models_button;
    void (*model_list)(std::int32_t);
};

// Builds the whole declaration from m. The procedure behind the models button copies the field
// reference and the list function out of m and reads the number when the button is pressed, so it
// passes on what the record holds then: with 7 in the field, the list is called with 7.
ui::FormDecl maker_form(const Maker& m) {
    ui::FormDecl f;
    f.table = m.table;
    f.also = {m.models};
    f.ok = kMakerOk;
    f.cancel = kMakerCancel;
    f.first = kMakerName;
    f.keys = {{m.number_key, "Category Key"}, {m.name_key, "Name Key"}};
    f.numbering = ui::Numbering{.key = m.number_key, .field = m.number};
    f.action = ui::ActionShown::Control;
    f.action_control = kMakerAction;
    // The models of a saved manufacturer, by the number on the form.
    f.children = {{.button = kModels,
                   .procedure = [number = m.number,
                                 list = m.model_list] { list(static_cast<std::int32_t>(rt::field(number).integer())); },
                   .refused_on_insert = true,
                   .before = {}}};

    rt::WindowDef& d = f.window;
    d.title = m.title;
    d.at = rt::Rect{20, 20, 200, 76};
    d.icon = m.icon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    auto prompt = def::prompt("Manufacturer Name").place(8, 6, 184, 14);
    prompt.font = rt::fonts::Font{kFace, 12, false, false};
    // Added without a constant, the prompt takes place 1. The MakerControl values follow the order
    // of adding, from 2 for the name to 6 for the action line, so a control put in between means
    // renumbering the enum.
    d.add(prompt);
    // The manufacturer list shows the name with the same 30-character picture; change the two
    // together.
    auto name = def::entry("@s30", ui::field_use(m.name)).place(8, 24, 184, 10);
    name.status_text = "Maker Name";
    rt::add(d, kMakerName, name);
    rt::add(d, kModels, def::button(m.models_button).place(8, 40, 100, 14));
    auto ok = def::button("&OK").place(112, 40, 38, 14);
    ok.default_button = true;
    rt::add(d, kMakerOk, ok);
    rt::add(d, kMakerCancel, def::button("&Cancel").place(154, 40, 38, 14));
    rt::add(d, kMakerAction, def::string("").place(8, 60, 184, 10));
    return f;
}

// A new manufacturer is saved only with a name.
class MakerForm final : public ui::Form {
public:
    explicit MakerForm(const Maker& m) : Form(maker_form(m)), name_(m.name) {}

protected:
    // Returning false holds the save back, after the focus has gone to the name. The test covers
    // inserts: a change passes here whatever the name holds.
    bool before_pass() override {
        if (LOCALREQUEST == request::Insert && rt::field(name_).blank()) {
            rt::beep();
            window().select(kMakerName);
            return false;
        }
        return true;
    }

private:
    rt::FieldRef name_;
};

const Maker kHardwareMaker{&FILECTHW,
                           &FILETYHW,
                           CHW.CATNUM,
                           CHW.CATNAME,
                           CHW_CAT_KEY,
                           CHW_NM_KEY,
                           "Update Hardware Manufacturers",
                           "VLMHARDW.ICO",
                           "Update Hardware Models",
                           UPDTYPHW};
const Maker kSoftwareMaker{&FILECTSW,
                           &FILETYSW,
                           CSW.CATNUM,
                           CSW.CATNAME,
                           CSW_CAT_KEY,
                           CSW_NM_KEY,
                           "Update Software Manufacturers",
                           "VLMWKSSW.ICO",
                           "Update Software Titles",
                           UPDTYPSW};

// ---- models and titles ---------------------------------------------------

enum ModelControl : int { kModelName = 2, kModelOk = 3, kModelCancel = 4, kModelAction = 5 };

// The counterpart of Maker for one model or title. A model has no number of its own, so there is
// one key and no numbering; maker is the field that ties it to its manufacturer.
struct Model {
    const rt::TableDecl* table;
    const rt::TableDecl* makers;
    rt::FieldRef maker, name;
    rt::Key key;
    const char* title;
    const char* icon;
    const char* prompt;
    // True for hardware, whose prompt is set in the 12-point face; the software prompt is given no
    // font.
    bool large_prompt;
};

ui::FormDecl model_form(const Model& m) {
    ui::FormDecl f;
    f.table = m.table;
    f.also = {m.makers};
    f.ok = kModelOk;
    f.cancel = kModelCancel;
    f.first = kModelName;
    f.keys = {{m.key, "Type Key"}};
    f.action = ui::ActionShown::Control;
    f.action_control = kModelAction;
    // The manufacturer is given after the snapshot: closing an insert
    // always asks.
    f.primed_differs = true;

    rt::WindowDef& d = f.window;
    d.title = m.title;
    d.at = rt::Rect{30, 30, 200, 76};
    d.icon = m.icon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    auto prompt = def::prompt(m.prompt).place(8, 6, 184, 14);
    if (m.large_prompt) prompt.font = rt::fonts::Font{kFace, 12, false, false};
    d.add(prompt);
    auto name = def::entry("@s40", ui::field_use(m.name)).place(8, 24, 184, 10);
    name.status_text = m.prompt;
    rt::add(d, kModelName, name);
    auto ok = def::button("OK").place(112, 40, 38, 14);
    ok.default_button = true;
    rt::add(d, kModelOk, ok);
    rt::add(d, kModelCancel, def::button("Cancel").place(154, 40, 38, 14));
    rt::add(d, kModelAction, def::string("").place(8, 60, 184, 10));
    return f;
}

// The manufacturer's number has no control on this form, so the class puts it into the record
// itself, once among the initial values and again before a save.
class ModelForm final : public ui::Form {
public:
    ModelForm(const Model& m, std::int32_t manufacturer)
        : Form(model_form(m)), maker_(m.maker), name_(m.name), manufacturer_(manufacturer) {}

protected:
    bool initial_values() override {
        rt::field(maker_).set(static_cast<std::int64_t>(manufacturer_));
        return true;
    }

    bool before_pass() override {
        if (LOCALREQUEST == request::Insert && rt::field(name_).blank()) {
            rt::beep();
            window().select(kModelName);
            return false;
        }
        // Written on a change as well as on an insert, so a model saved here belongs to the
        // manufacturer the form was opened for, whatever the field held before. A refused insert
        // returns above and does not reach this.
        rt::field(maker_).set(static_cast<std::int64_t>(manufacturer_));
        return true;
    }

private:
    rt::FieldRef maker_, name_;
    // A copy taken at the call, so the number stays the same even if the manufacturer's record
    // buffer changes while the form is open.
    std::int32_t manufacturer_;
};

const Model kHardwareModel{&FILETYHW,      &FILECTHW,    THW.CATNUM, THW.TYNAME, THW_TY_KEY, "Update Hardware Models",
                           "VLMHARDW.ICO", "Model Name", true};
const Model kSoftwareModel{&FILETYSW,      &FILECTSW,    TSW.CATNUM, TSW.TYNAME, TSW_TY_KEY, "Update Software Titles",
                           "VLMWKSSW.ICO", "Title Name", false};

}  // namespace

// Each of the four builds its form as a temporary that lives until run returns, so no form object
// is carried over from one call to the next.
void FORMCTHW() { MakerForm(kHardwareMaker).run(); }
void FORMCTSW() { MakerForm(kSoftwareMaker).run(); }
void FORMTYHW(std::int32_t manufacturer) { ModelForm(kHardwareModel, manufacturer).run(); }
void FORMTYSW(std::int32_t manufacturer) { ModelForm(kSoftwareModel, manufacturer).run(); }
