// The window model as a form uses it: the validation pass, entries through
// their pictures, use variables in packed records, message boxes and pop-up
// menus, menus and the computed layout.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <cstring>

#include "runtime/core/control_names.h"
#include "runtime/core/describe.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/labels.h"
#include "runtime/core/layout.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"
#include "runtime/values/fixed.h"
#include "runtime/values/picture.h"

namespace {

using rt::Event;
using rt::Window;
using rt::WindowDef;
using rt::testing::Driver;
namespace def = rt::def;
namespace button = rt::button;

// A small update form: three entries and OK/Cancel. `on_accept` is the
// handler of each entry's accepted event, the pass included.
struct Form {
    // Use variables of controls 2, 4 and 6. Typing writes them directly, and a change made by a
    // handler shows in the window at the next wait, so a test can work from either side.
    std::string name = "ABBOT";
    int count = 3;
    std::string model = "X";
    // Takes one line for each event the loop reacts to, so a test compares the whole order at
    // once. OK on an untouched form gives ok, pass 2, pass 4, pass 6, completed.
    std::vector<std::string> log;
    std::function<void(Window&, int)> on_accept;

    // Builds the form, opens it and stays in the accept loop until the window closes. Controls are
    // numbered by the order of the add calls, so a control inserted ahead of the buttons would
    // shift the 7 and 8 tested in the loop.
    void run() {
        WindowDef f;
        f.title = "Form";
        f.add(def::prompt("&Name:"));            // 1
        f.add(def::entry("@s20", name));         // 2
        f.add(def::prompt("&Count:"));           // 3
        f.add(def::entry("@n3", count));         // 4
        f.add(def::prompt("&Model:"));           // 5
        f.add(def::entry("@s10", model));        // 6
        f.add(def::button("OK"));                // 7
        f.add(def::button("Cancel"));            // 8
        Window w(f);
        w.open();
        while (w.accept()) {
            switch (w.event()) {
            case Event::Accepted:
                if (w.field() == 7) {
                    log.push_back("ok");
                    // Starts the validation pass. It comes back through this same loop as further
                    // Accepted events with in_accept_all() true, then Completed if nothing stopped
                    // it.
                    w.accept_all();
                } else if (w.field() == 8) {
                    // Closing is posted as an event, so the loop ends through accept() like a
                    // close from outside.
                    w.post(Event::CloseWindow);
                } else {
                    log.push_back(std::string(w.in_accept_all() ? "pass " : "typed ") + std::to_string(w.field()));
                    if (on_accept) on_accept(w, w.field());
                }
                break;
            case Event::Completed:
                log.push_back("completed");
                // Only a pass that gets to its end closes the form. One stopped on the way leaves
                // the window open, and the tests that go on typing after it depend on that.
                w.post(Event::CloseWindow);
                break;
            case Event::Rejected:
                log.push_back("rejected " + std::to_string(w.field()));
                break;
            default:
                break;
            }
        }
    }
};

TEST(ValidationPass, HandlerMovingTheFocusForwardStillCompletes) {
    Driver d;
    Form form;
    form.on_accept = [](Window& w, int n) {
        // The jump lands on the very field the pass has still to visit. Field 6 must be accepted
        // once and Completed must follow; a pass that took its place from the focus could skip the
        // field or end early.
        if (n == 4) w.select(6);  // moves the focus on every pass
    };
    d.start([&] { form.run(); });
    d.window("Form").press(7);
    EXPECT_EQ(form.log, (std::vector<std::string>{"ok", "pass 2", "pass 4", "pass 6", "completed"}));
    // Completed posted CloseWindow, so the procedure has run to its end and not merely gone quiet.
    EXPECT_TRUE(d.ended());
}

TEST(ValidationPass, HiddenAndDisabledFieldsTakePartToo) {
    Driver d;
    Form form;
    form.on_accept = [](Window& w, int n) {
        // Changes the controls only on the typed acceptance, so they are already hidden and
        // disabled when OK starts the pass. Both still appear in the expected log.
        if (n == 2 && !w.in_accept_all()) {
            w.control(4).def.hidden = true;
            w.control(6).def.disabled = true;
        }
    };
    d.start([&] { form.run(); });
    auto w = d.window("Form");
    w.type(2, "BAKER");
    w.press(7);
    EXPECT_EQ(form.log, (std::vector<std::string>{"typed 2", "ok", "pass 2", "pass 4", "pass 6", "completed"}));
}

TEST(ValidationPass, HandlerSelectingAndCyclingStopsThere) {
    Driver d;
    Form form;
    form.on_accept = [](Window& w, int n) {
        if (n == 4 && w.in_accept_all()) {
            // Selecting the field and then cycling gives up the rest of the pass: neither "pass 6"
            // nor "completed" is logged, and the focus stays on 4.
            w.select(4);
            w.cycle();
        }
    };
    d.start([&] { form.run(); });
    auto w = d.window("Form");
    w.press(7);
    EXPECT_EQ(form.log, (std::vector<std::string>{"ok", "pass 2", "pass 4"}));
    EXPECT_EQ(w.focus(), 4);
    // The pass must also be marked as over. Otherwise the next typed entry would be logged as
    // "pass 2" and not "typed 2".
    EXPECT_FALSE(w.window()->in_accept_all());
    // The next event is ordinary input again.
    w.type(2, "BAKER");
    EXPECT_EQ(form.log.back(), "typed 2");
}

// Selecting a prompt puts the focus on the first control after it that takes
// input, so what is typed at once lands in a field, past a disabled one.
TEST(Focus, SelectingAPromptSelectsTheNextControlThatTakesInput) {
    Driver d;
    Form form;
    // Captured by reference, so changing it between steps redirects the same handler. 3 is the
    // prompt in front of entry 4.
    int select = 3;
    form.on_accept = [&](Window& w, int n) {
        if (n == 2) w.select(select);
    };
    d.start([&] { form.run(); });
    auto w = d.window("Form");
    w.type(2, "BAKER");
    EXPECT_EQ(w.focus(), 4);
    // With 4 disabled, selecting prompt 3 has to go past it and past prompt 5, and ends on entry
    // 6.
    w.window()->control(4).def.disabled = true;
    w.type(2, "CAREY");
    EXPECT_EQ(w.focus(), 6);
    w.window()->control(4).def.disabled = false;
    select = 7;  // a button takes the focus as it is
    w.type(2, "DAVIS");
    EXPECT_EQ(w.focus(), 7);
}

// Assistive technology and a made help page name each field by its own
// label, a fixed string beside it as well as a prompt; a label names the one
// field after it, and the rest of its row is read under it. The page says
// which button of which window opened its window.
TEST(Describe, EachFieldTakesItsOwnLabelAndThePageNamesTheButtonThatOpenedIt) {
    Driver d;
    std::string estimated = "1", actual = "2", variance = "3", date = "4", time = "5";
    // Lets the checks outside the procedure reach the inner window. It is set only while that
    // window's loop runs and is reset before the object goes out of scope, so it must not be used
    // once the window is closed.
    Window* form = nullptr;
    d.start([&] {
        WindowDef l;
        l.title = "Requests";
        l.add(def::button("&Change").place(4, 4, 40, 14));
        Window list(l);
        list.open();
        while (list.accept()) {
            // The second window is opened while the first one's Accepted event is being handled.
            // This ties it to the Change button, which the page checked below has to name.
            if (list.event() != Event::Accepted) continue;
            WindowDef f;
            f.title = "Request";
            f.add(def::prompt("Est Cost:").place(4, 4, 36, 10));       // 1
            f.add(def::entry("@s6", estimated).place(42, 4, 30, 10));  // 2
            f.add(def::string("Act Cost:").place(80, 4, 36, 10));      // 3
            f.add(def::entry("@s6", actual).place(118, 4, 30, 10));    // 4
            f.add(def::string("Variance:").place(156, 4, 36, 10));     // 5
            f.add(def::entry("@s6", variance).place(194, 4, 30, 10));  // 6
            f.add(def::prompt("Updated:").place(4, 18, 36, 10));       // 7
            f.add(def::string("@s8", date).place(42, 18, 30, 10));     // 8
            f.add(def::string("@s8", time).place(80, 18, 30, 10));     // 9
            Window w(f);
            form = &w;
            w.open();
            // No event needs an answer here; the loop only keeps the window open while it is
            // examined.
            while (w.accept()) {
            }
            w.close();
            form = nullptr;
        }
        list.close();
    });
    d.window("Requests").press(1);
    ASSERT_NE(form, nullptr);
    // Pairs of a field and the number of its label, 0 for none. Label 7 is already taken by field
    // 8, the first after it, so field 9 has none of its own, yet it is still read as "Updated:"
    // because it stands on the same row.
    const std::pair<int, int> labels[] = {{2, 1}, {4, 3}, {6, 5}, {8, 7}, {9, 0}};
    for (const auto& [field, label] : labels) EXPECT_EQ(rt::label_of(*form, field), label) << field;
    EXPECT_EQ(rt::accessible_name(*form, 4), "Act Cost:");
    EXPECT_EQ(rt::accessible_name(*form, 9), "Updated:");
    const std::string page = rt::window_page(*form);
    // The page drops the colon that accessible_name keeps, and further down it names the button
    // without its ampersand.
    for (const char* item : {"<li><b>Est Cost</b>", "<li><b>Act Cost</b>", "<li><b>Variance</b>"})
        EXPECT_NE(page.find(item), std::string::npos) << item << "\n" << page;
    EXPECT_NE(page.find("Press <b>Change</b> in the window <b>Requests</b>."), std::string::npos) << page;
    // The inner window goes first, because the outer loop is still inside the handler that opened
    // it and takes up its own events only afterwards.
    d.window("Request").close();
    d.window("Requests").close();
}

TEST(ValidationPass, RequiredBlankFieldEndsThePassWithTheFocusOnIt) {
    Driver d;
    Form form;
    form.model = "";
    d.start([&] {
        WindowDef f;
        f.title = "Form";
        auto e = def::entry("@s10", form.model);
        e.required = true;
        f.add(e);
        f.add(def::button("OK"));
        Window w(f);
        w.open();
        while (w.accept()) {
            // Completed is only logged and closes nothing, so the same window serves for a stopped
            // pass and then for one that goes through.
            if (w.event() == Event::Accepted && w.field() == 2) w.accept_all();
            if (w.event() == Event::Completed) form.log.push_back("completed");
        }
    });
    auto w = d.window("Form");
    w.press(2);
    // The empty field stopped the pass before Completed, and the focus went from the pressed
    // button back to the entry. Once it holds "PC", the same button completes.
    EXPECT_TRUE(form.log.empty());
    EXPECT_EQ(w.focus(), 1);
    w.type(1, "PC");
    w.press(2);
    EXPECT_EQ(form.log, std::vector<std::string>{"completed"});
}

TEST(Entries, TypingGoesThroughThePictureOrIsRejected) {
    Driver d;
    Form form;
    d.start([&] { form.run(); });
    auto w = d.window("Form");
    // The picture @n3 shows three characters, so a 3 comes out with two blanks before it.
    EXPECT_EQ(w.text(4), "  3");
    w.type(4, "42");
    EXPECT_EQ(form.count, 42);
    w.type(4, "abc");
    // The refused text stays in the control and never reaches the variable, which keeps its last
    // good value.
    EXPECT_EQ(form.count, 42);
    EXPECT_EQ(form.log.back(), "rejected 4");
    // The refused text stays for the person to correct, through other
    // fields' input, until the field takes new input.
    w.type(6, "Y");
    EXPECT_EQ(w.text(4), "abc");
    w.type(4, "x1");
    EXPECT_EQ(w.text(4), "x1");
    w.type(4, "7");
    EXPECT_EQ(w.text(4), "  7");
    // ... or until the procedure changes the value.
    w.type(4, "abc");
    // Runs when field 6 is accepted. The variable goes from 7 to 5, and that change makes field 4
    // drop the refused "abc" and show its value again; with the value unchanged the text would
    // have stayed.
    form.on_accept = [&](Window&, int) { form.count = 5; };
    w.type(6, "Z");
    form.on_accept = nullptr;
    EXPECT_EQ(w.text(4), "  5");
    w.type(4, "42");
    // What is typed is UTF-8, while the string holds one byte a character in the code page.
    // Reading the field back as "Zoë" therefore checks the conversion in both directions.
    w.type(2, "Zoë");
    EXPECT_EQ(form.name, "Zo\xEB");  // the code page's byte
    EXPECT_EQ(w.text(2), "Zoë");
    // The driver reports characters the code page lacks as a test failure of its own, and the
    // macro expects that failure by its text.
    EXPECT_NONFATAL_FAILURE(w.type(2, "日本"), "outside the code page");
    // These two calls find the control by the variable it is bound to, so a test need not know its
    // number.
    w.type_into(form.name, "BAKER");
    EXPECT_EQ(form.name, "BAKER");
    EXPECT_EQ(w.text_of(form.name), "BAKER");
    // A variable changed by the procedure shows at its next wait.
    form.on_accept = [&](Window&, int) { form.model = "CHANGED"; };
    w.type(2, "CLARK");
    EXPECT_EQ(w.text(6), "CHANGED");
}

// A refusal says why in the status bar, naming the field and the rule,
// until the person's next keystroke or click (a move of the focus alone
// commits the typing, so it keeps the reason): typing the field cannot hold,
// and a required field left empty at the validation pass.
TEST(Entries, ARefusalSaysWhyUntilTheNextInput) {
    char rec[1 + 4] = {};  // BYTE, LONG date
    std::string phone, vendor;
    Driver d;
    d.start([&] {
        WindowDef f;
        f.title = "Refusals";
        f.add(def::prompt("&Ports:"));                                   // 1
        f.add(def::entry("@n3", rt::Use::byte(rec)));                    // 2
        f.add(def::prompt("Purchase &Date:"));                           // 3
        f.add(def::entry("@d1", rt::Use::long_(rec + 1)));               // 4
        f.add(def::prompt("P&hone:"));                                   // 5
        f.add(def::entry("@P(###)###-####P", phone));                    // 6
        f.add(def::prompt("&Vendor:"));                                  // 7
        auto required = def::entry("@s20", vendor);
        required.required = true;
        f.add(required);                                                 // 8
        f.add(def::button("OK"));                                        // 9
        Window w(f);
        w.open();
        while (w.accept())
            if (w.event() == Event::Accepted && w.field() == 9) w.accept_all();
    });
    auto w = d.window("Refusals");
    struct Case {
        int control;
        const char* typed;
        const char* reason;
    };
    // Each row is refused for a different reason: 300 is a number but above the 255 a BYTE holds,
    // x is no number, February has no 30th, and the letter in 12a4 does not fit a digit position
    // of the picture. The reason uses the prompt's text without ampersand or colon.
    for (const Case& c : {Case{2, "300", "Ports cannot hold 300"}, Case{2, "x", "Not a number: x"},
                          Case{4, "2/30/26", "Not a date: 2/30/26"}, Case{6, "555-12a4", "Not a valid Phone: 555-12a4"}}) {
        w.type(c.control, c.typed);
        EXPECT_EQ(w.refusal(), c.reason) << c.typed;
        // Moving the focus keeps the reason.
        w.focus_on(8);
        EXPECT_EQ(w.refusal(), c.reason) << c.typed;
        // Typing in another field clears it, even when the text is empty. The empty text is not
        // refused at this point, although the field is required; that rule is applied by the pass.
        w.type(8, "");
        EXPECT_EQ(w.refusal(), "") << c.typed;
        // Empties the refused field again. Left as it was, it would stop the pass started after
        // the loop before that reached the required field.
        w.type(c.control, "");
    }
    w.press(9);
    EXPECT_EQ(w.focus(), 8);
    EXPECT_EQ(w.refusal(), "Vendor is required");
    w.type(8, "Acme");
    EXPECT_EQ(w.refusal(), "");

    // Retyped in the field without leaving it: the reason stays while the
    // text is still no value the field takes, and goes once it is one,
    // before anything reaches the record.
    struct Retyped {
        int control;
        const char* refused;
        const char* still_bad;
        const char* good;
    };
    // The second text of a row is still refused and the third is the first good one: 256 is one
    // above a BYTE's limit and 255 is the limit, 2/30 is still no date and 2/28/26 is one. For the
    // required field, three blanks count as empty.
    for (const Retyped& c : {Retyped{2, "x", "3x", "3"}, Retyped{2, "300", "256", "255"},
                             Retyped{4, "2/30/26", "2/30", "2/28/26"}, Retyped{8, "", "   ", "Übersee Café"}}) {
        SCOPED_TRACE(c.refused);
        // Leaving the required field empty is not refused while typing, so the reason has to come
        // from a validation pass.
        if (c.control == 8) {
            w.type(8, "");
            w.press(9);
        } else {
            w.type(c.control, c.refused);
        }
        const std::string reason = w.refusal();
        ASSERT_FALSE(reason.empty());
        // The length is given because the record holds zero bytes, at which a plain C string would
        // end.
        const std::string before(rec, sizeof rec);
        // Hands over the text as it stands in the middle of typing, before it is committed. It may
        // change the reason shown, but the record's bytes must be the same afterwards.
        EXPECT_EQ(w.window()->user_editing(c.control, c.still_bad), "");
        EXPECT_EQ(w.refusal(), reason);
        EXPECT_EQ(w.window()->user_editing(c.control, c.good), "");
        EXPECT_EQ(w.refusal(), "");
        EXPECT_EQ(std::string(rec, sizeof rec), before);
        // Commits a value the field takes, so the next row starts with no refusal left from this
        // one.
        w.type(c.control, c.control == 8 ? "Acme" : "");
    }
}

// What messages name a control by: the prompt left of it on its row,
// wherever it stands in the numbering; a button's text, else its tip.
TEST(Labels, AFieldIsNamedByThePromptOnItsRowAndAButtonByItsText) {
    std::string vendor, city;
    Driver d;
    d.start([&] {
        WindowDef f;
        f.title = "Labels";
        // Both entries are added ahead of their prompts. Going by number would pair prompt 2 with
        // entry 3; only the shared vertical position, 4 for the first row and 18 for the second,
        // gives the right pairs.
        f.add(def::entry("@s20", vendor).place(60, 4, 80, 10));  // 1
        f.add(def::prompt("&Vendor:").place(4, 4, 50, 10));      // 2
        f.add(def::entry("@s20", city).place(60, 18, 80, 10));   // 3
        f.add(def::prompt("City:").place(4, 18, 50, 10));        // 4
        f.add(def::button("&Save").place(4, 40, 40, 14));        // 5
        f.add(def::icon_button("save.ico", "Customers").place(50, 40, 20, 14));  // 6
        Window w(f);
        w.open();
        while (w.accept()) {
        }
    });
    const Window& w = *d.window("Labels").window();
    EXPECT_EQ(rt::field_label(w, 1), "Vendor");
    EXPECT_EQ(rt::field_label(w, 3), "City");
    EXPECT_EQ(rt::field_label(w, 5), "Save");
    EXPECT_EQ(rt::field_label(w, 6), "Customers");
}

// A word for the person (where a job printed) stays in the status bar
// through other windows' work until the person's next input.
TEST(Notices, ANoticeStaysUntilTheNextInput) {
    std::string name;
    Driver d;
    d.start([&] {
        WindowDef f;
        f.title = "Notices";
        f.add(def::entry("@s20", name));  // 1
        f.add(def::button("Print"));      // 2
        Window w(f);
        w.open();
        while (w.accept())
            if (w.event() == Event::Accepted && w.field() == 2) rt::notice("Printed \"Notices\" to Office Laser");
    });
    auto w = d.window("Notices");
    EXPECT_EQ(d.notice(), "");
    w.press(2);
    EXPECT_EQ(d.notice(), "Printed \"Notices\" to Office Laser");
    // Time passing without input must not clear the notice; the typing further down does.
    d.advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(d.notice(), "Printed \"Notices\" to Office Laser");
    w.type(1, "A");
    EXPECT_EQ(d.notice(), "");
}

// A numeric entry takes only what its field can hold: a value out of the
// field's range is refused on entry as text that is no number is. The
// person's typing stays through the form's redisplay, and the validation
// pass stops at it, refused again with the field selected, until corrected.
TEST(Entries, ANumericFieldTakesOnlyWhatItsFieldHolds) {
    char rec[1 + 2 + 4];  // BYTE, SHORT, LONG
    std::memset(rec, 0, sizeof rec);
    std::vector<std::string> log;
    Driver d;
    d.start([&] {
        WindowDef f;
        f.title = "Numbers";
        f.add(def::entry("@n_12", rt::Use::byte(rec)));        // 1
        f.add(def::entry("@n_12", rt::Use::short_(rec + 1)));  // 2
        f.add(def::entry("@n_12", rt::Use::long_(rec + 3)));   // 3
        f.add(def::button("OK"));                              // 4
        Window w(f);
        w.open();
        while (w.accept()) {
            switch (w.event()) {
            case Event::Rejected:  // as the engines take it: redisplay, select
                log.push_back("rejected " + std::to_string(w.field()));
                // Redisplaying is the step that could put the variable's value over the refused
                // text. The check of the control's text below shows that the typing survives it.
                w.display(w.field());
                w.select(w.field());
                break;
            case Event::Accepted:
                if (w.field() == 4) w.accept_all();
                break;
            case Event::Completed: log.push_back("completed"); break;
            default: break;
            }
        }
    });
    auto w = d.window("Numbers");
    // Reads the record's bytes and not the controls, so a value shown but never stored would be
    // noticed. The three types are widened to 64 bits to compare with the parsed text.
    auto value = [&](int control) -> std::int64_t {
        switch (control) {
        case 1: return rt::load<std::uint8_t>(rec);
        case 2: return rt::load<std::int16_t>(rec + 1);
        default: return rt::load<std::int32_t>(rec + 3);
        }
    };
    struct Case {
        int control;
        const char* typed;
        bool taken;
    };
    // The limits are tried together with the value one past them: 255 and 256 for the BYTE, 32767
    // and 32768 at the top of the SHORT, -32768 and -32769 at its bottom, 2147483647 and
    // 2147483648 for the LONG. "INT-77" contains digits but is no number.
    const Case cases[] = {
        {1, "255", true},        {1, "256", false},        {1, "-1", false},                            // BYTE
        {2, "32767", true},      {2, "-32768", true},      {2, "32768", false},  {2, "-32769", false},  // SHORT
        {3, "2147483647", true}, {3, "2147483648", false}, {3, "INT-77", false},                        // LONG
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Gives the field a known good value, so that a refused text can be shown to leave the 7
        // in place. The log is cleared afterwards to hold only what the case itself causes.
        w.type(c.control, "7");
        log.clear();
        w.type(c.control, c.typed);
        if (c.taken) {
            EXPECT_TRUE(log.empty());
            // Reached only for texts the field took; std::stoll would throw on "INT-77".
            EXPECT_EQ(value(c.control), std::stoll(c.typed));
            continue;
        }
        EXPECT_EQ(log, std::vector<std::string>{"rejected " + std::to_string(c.control)});
        EXPECT_EQ(value(c.control), 7);
        EXPECT_EQ(w.text(c.control), c.typed);  // left for the person to correct
        EXPECT_EQ(w.focus(), c.control);
        log.clear();
        // OK starts a pass, which meets the refused text again and stops there. That is why the
        // log has one rejection and no "completed".
        w.press(4);
        EXPECT_EQ(log, std::vector<std::string>{"rejected " + std::to_string(c.control)});
        EXPECT_EQ(w.focus(), c.control);
        w.type(c.control, "7");  // corrected
    }
    log.clear();
    w.press(4);
    EXPECT_EQ(log, std::vector<std::string>{"completed"});
}

TEST(Uses, FieldsOfAPackedRecordReadAndWriteThroughPictures) {
    // A packed record: STRING(8), LONG, REAL, DECIMAL(5,2), BYTE, SHORT.
    char rec[8 + 4 + 8 + 5 + 1 + 2];
    std::memset(rec, 0, sizeof rec);
    // Each Use looks into the record at a fixed offset, and the offsets add up from the sizes
    // before them: 0, 8, 12, 20, 25 and 26, 28 bytes in all. A changed size moves the fields
    // behind it.
    rt::Use name = rt::Use::string(rec, 8);
    rt::Use id = rt::Use::long_(rec + 8);
    rt::Use ip = rt::Use::real(rec + 12);
    rt::Use price = rt::Use::decimal(rec + 20, 5, 2);
    rt::Use flag = rt::Use::byte(rec + 25);
    rt::Use ports = rt::Use::short_(rec + 26);

    // Takes the compiled picture out of its result without testing it, so it is for pictures known
    // to compile.
    auto pic = [](const char* p) { return *rt::Picture::compile(p); };
    auto s8 = pic("@s8"), n6 = pic("@n_6b"), money = pic("@n9.2"), n3 = pic("@n3");

    EXPECT_TRUE(name.accept(&s8, "SMITH"));
    // The field is filled up with blanks to its eight bytes, and text() leaves them off again.
    EXPECT_EQ(std::string(rec, 8), "SMITH   ");
    // Eleven characters do not fit into eight. The text is refused whole and not cut, and the old
    // name stays.
    EXPECT_FALSE(name.accept(&s8, "TOOLONGNAME"));
    EXPECT_EQ(name.text(), "SMITH");

    EXPECT_TRUE(id.accept(&n6, "1234"));
    EXPECT_EQ(rt::load<std::int32_t>(rec + 8), 1234);
    EXPECT_EQ(id.shown(&n6), rt::format(n6, 1234.0));
    id.set_number(0);
    // A numeric field counts as blank when it holds zero.
    EXPECT_TRUE(id.blank());

    EXPECT_TRUE(price.accept(&money, "12.34"));
    // The packed bytes hold the digits without the point, so 12.34 with two decimals is stored as
    // 1234.
    EXPECT_EQ(rt::unpack_decimal(rec + 20, 5), 1234);
    EXPECT_DOUBLE_EQ(price.number(), 12.34);

    // This is more than a signed 32-bit LONG could hold, but a REAL keeps whole numbers of this
    // size exactly.
    EXPECT_TRUE(ip.set_number(3232235777.0));
    EXPECT_DOUBLE_EQ(rt::load<double>(rec + 12), 3232235777.0);

    EXPECT_FALSE(flag.set_number(300));  // does not fit a BYTE
    // set_number reports the misfit but still stores the nearest value the BYTE can hold, 255.
    // This differs from accept, which leaves the field as it was.
    EXPECT_EQ(rt::load<std::uint8_t>(rec + 25), 255);
    EXPECT_TRUE(ports.accept(&n3, "24"));
    EXPECT_EQ(rt::load<std::int16_t>(rec + 26), 24);
    EXPECT_FALSE(ports.accept(&n3, "x"));
}

// Text and packed fields keep digits past a double's 15 through a picture;
// what the field cannot hold whole is refused and leaves it unchanged.
TEST(Uses, LongNumbersInTextAndPackedFieldsStayExact) {
    char rec[20 + 10 + 3];
    // Only the text part is blank-filled. The packed fields need valid digits of their own, which
    // the two pack_decimal calls supply as zero.
    std::memset(rec, ' ', 20);
    rt::Use card = rt::Use::string(rec, 20);
    // Packed decimals keep two digits in a byte, with half a byte going to the sign: 10 bytes give
    // 2 * 10 - 1 = 19 digits and 3 bytes give 5.
    rt::Use big = rt::Use::decimal(rec + 20, 10, 0);  // 19 digits
    rt::Use small = rt::Use::decimal(rec + 30, 3, 0);  // 5 digits
    rt::pack_decimal(rec + 20, 10, 0);
    rt::pack_decimal(rec + 30, 3, 0);
    const auto groups = *rt::Picture::compile("@P####-####-####-####P");
    const auto n20 = *rt::Picture::compile("@n_20");

    card.set_text("1234567890123456");
    EXPECT_EQ(card.shown(&groups), "1234-5678-9012-3456");
    // The picture's hyphens are stripped on the way in, so the field receives the 16 digits alone.
    EXPECT_TRUE(card.accept(&groups, "9876-5432-1098-7657"));
    EXPECT_EQ(card.text(), "9876543210987657");

    // Eighteen digits lie beyond 2^53, where a double no longer holds every whole number. Going
    // through one could change the last digits.
    EXPECT_TRUE(big.accept(&n20, "123456789012345678"));
    EXPECT_EQ(rt::unpack_decimal(rec + 20, 10), 123456789012345678LL);
    // The picture is 20 characters wide, so 18 digits get two blanks in front.
    EXPECT_EQ(big.shown(&n20), "  123456789012345678");
    rt::pack_decimal(rec + 20, 10, 1234567890123456789LL);  // 19 digits: more than a picture shows
    // A number too long for the picture fills its whole width with # and is not shown rounded or
    // cut.
    EXPECT_EQ(big.shown(&n20), std::string(20, '#'));

    EXPECT_TRUE(small.accept(&n20, "99999"));
    // Six digits are one too many for the three-byte field, so the 99999 taken before must still
    // be there.
    EXPECT_FALSE(small.accept(&n20, "123456"));
    EXPECT_EQ(rt::unpack_decimal(rec + 30, 3), 99999);
}

TEST(MessageBoxes, AnswersAndDefaults) {
    Driver d;
    std::vector<int> answers;
    d.start([&] {
        // Each call waits until the test answers its box, so the three answers are collected in
        // the order of the answer_message calls below.
        answers.push_back(rt::message("Do you want to save the changes to this record?", "Update Cancelled",
                                      rt::Icon::Question, button::YesNoCancel, button::Cancel));
        answers.push_back(rt::message("Record Retrieval Error", "Error", rt::Icon::Exclamation));
        answers.push_back(rt::message("Try again?", "Retry", rt::Icon::None, button::RetryCancel));
    });
    auto box = d.answer_message(button::No);
    EXPECT_EQ(box.title, "Update Cancelled");
    EXPECT_EQ(box.icon, rt::Icon::Question);
    EXPECT_EQ(box.buttons, button::Yes | button::No | button::Cancel);
    EXPECT_EQ(box.default_button, button::Cancel);
    box = d.answer_message(button::Ok);
    EXPECT_EQ(box.text, "Record Retrieval Error");
    // No buttons were named for this box, so it has OK, which is also its default. The third box
    // names its buttons but no default and gets Retry.
    EXPECT_EQ(box.default_button, button::Ok);
    box = d.answer_message(button::Retry);
    EXPECT_EQ(box.default_button, button::Retry);
    // Written as plain numbers on purpose of comparison, so a renumbered constant fails here: Ok
    // is 1, No is 4, Retry is 16 and, checked next, Cancel is 64.
    EXPECT_EQ(answers, (std::vector<int>{4, 1, 16}));
    EXPECT_EQ(button::Cancel, 64);
}

TEST(MessageBoxes, WaitingBoxDisablesOnlyItsOwnThreadsWindows) {
    Driver d;
    d.start([&] {
        // The list's procedure runs on a thread of its own and stops in its message box, while
        // this one goes on to open the frame and wait for events. Both windows are then open with
        // one box pending.
        rt::start([] {
            WindowDef l;
            l.title = "List";
            Window w(l);
            w.open();
            rt::message("Unauthorized Access", "Access Error", rt::Icon::Exclamation);
            while (w.accept()) {
            }
        });
        WindowDef fd;
        fd.title = "Frame";
        Window f(fd);
        f.open();
        while (f.accept()) {
        }
    });
    ASSERT_TRUE(d.pending());
    // The box belongs to the list's thread, so it blocks that window and leaves the frame usable.
    // Answering it frees the list again.
    EXPECT_FALSE(d.window("List").usable());
    EXPECT_TRUE(d.window("Frame").usable());
    d.answer_message(button::Ok);
    EXPECT_TRUE(d.window("List").usable());
}

TEST(PopupMenus, ItemsAreNumberedWithoutSeparators) {
    // A leading ~ makes an item unavailable and a leading + checks it. The two can be combined, as
    // in "+~&Select", and neither remains in the text; a lone - is a separator.
    auto items = rt::parse_popup("&Insert|~&Change|+&Delete|-|+~&Select");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1].number, 2);
    EXPECT_FALSE(items[1].enabled);
    EXPECT_FALSE(items[1].checked);
    EXPECT_EQ(items[1].text, "&Change");
    EXPECT_TRUE(items[2].checked && items[2].enabled);
    EXPECT_EQ(items[2].text, "&Delete");
    EXPECT_TRUE(items[4].checked && !items[4].enabled);
    EXPECT_EQ(items[4].text, "&Select");
    EXPECT_TRUE(items[3].separator);
    EXPECT_EQ(items[3].number, 0);
    // The item at index 4 has number 4, because the separator before it has number 0 and does not
    // count.
    EXPECT_EQ(items[4].number, 4);

    Driver d;
    std::vector<int> chosen;
    d.start([&] {
        chosen.push_back(rt::popup("&Insert|&Change|&Delete|-|~&Select"));
        chosen.push_back(rt::popup("&Insert|&Change|&Delete|-|~&Select"));  // unavailable item
        chosen.push_back(rt::popup("&Insert"));                              // nothing chosen
    });
    EXPECT_EQ(d.answer_popup(3).items.size(), 5u);
    // Item 4 is the unavailable one, so the call returns 0, the same as when the menu is closed
    // without a choice.
    d.answer_popup(4);
    d.cancel_request();
    EXPECT_EQ(chosen, (std::vector<int>{3, 0, 0}));
}

TEST(Dialogs, FilePrinterAndSetUpRequestsAreAnswered) {
    Driver d;
    std::string file = "PAGE.TXT", printer = "Office";
    int copies = 1;
    // The flags start as the opposite of what is expected, so a dialog call that never returned
    // its answer would fail the checks.
    bool saved = false, chose = false, setup = true, saved2 = true;
    d.start([&] {
        // The variable carries the suggested name in and the chosen path out.
        saved = rt::save_file_dialog("Save Current Page to File...", file, "Text File|*.TXT|All Files|*.*");
        chose = rt::printer_dialog("Select A Printer", printer, copies);
        setup = rt::printer_setup();
        std::string other = "X";
        saved2 = rt::save_file_dialog("Save All Pages to File...", other, "Text File|*.TXT");
        rt::set_clipboard("8");
    });
    auto shown = d.answer_save_file("/tmp/page1.txt");
    EXPECT_EQ(shown.title, "Save Current Page to File...");
    // The request still holds the name that was suggested, although the variable has the new path
    // by now.
    EXPECT_EQ(shown.file, "PAGE.TXT");
    d.answer_printer("Laser", 2);
    d.answer_printer_setup(false);
    // Turns down the second save dialog, which has to return false.
    d.cancel_request();
    EXPECT_TRUE(saved);
    EXPECT_EQ(file, "/tmp/page1.txt");
    EXPECT_TRUE(chose);
    EXPECT_EQ(printer, "Laser");
    EXPECT_EQ(copies, 2);
    EXPECT_FALSE(setup);
    EXPECT_FALSE(saved2);
    EXPECT_EQ(d.clipboard(), "8");
}

// The definition order fixes the numbers used by the test below: File is -1, its items are -2 and
// -3, Help is -4, Contents is -5 and the toolbar button is -6. Adding an item moves those after
// it.
WindowDef frame_with_menus() {
    WindowDef f;
    f.title = "Frame";
    f.flags = rt::MdiFrame;
    f.menus = {def::menu("&File", {def::item("P&rint Setup...", "Setup Printer", rt::StdAction::PrintSetup),
                                   def::separator(), def::item("E&xit", "Exit this application")}),
               def::menu("&Help", {def::item("&Contents", "", rt::StdAction::HelpContents)})};
    f.toolbar = {def::tool(2, "Vlmreqst.ico", "Update Resources Requests")};
    f.status = {{-1, ""}, {80, ""}, {120, ""}, {45, ""}};
    f.help_keyword = "Contents";
    return f;
}

TEST(Menus, NumberedFromMinusOneWithStandardActions) {
    Driver d;
    std::vector<int> accepted;
    d.start([&] {
        Window w(frame_with_menus());
        w.open();
        while (w.accept()) {
            if (w.event() == Event::Accepted) accepted.push_back(w.field());
            if (w.event() == Event::Accepted && w.field() == -3) w.post(Event::CloseWindow);
        }
    });
    auto f = d.window("Frame");
    // Menus and items depth first, separators left out, then the toolbar.
    ASSERT_NE(f.window()->menu_item(-3), nullptr);
    EXPECT_EQ(f.window()->menu_item(-1)->text, "&File");
    EXPECT_EQ(f.window()->menu_item(-3)->text, "E&xit");
    EXPECT_EQ(f.window()->menu_item(-5)->text, "&Contents");
    EXPECT_EQ(f.window()->tool_button(-6)->tip, "Update Resources Requests");
    // Items are found by their text with or without the ampersand; the calls here use both ways.
    f.menu({"Help", "Contents"});
    // The item's standard action files the help request, and the procedure still gets its Accepted
    // event, as the -5 in the final list shows.
    EXPECT_EQ(d.help_requests().size(), 1u);
    f.press(-6);
    f.menu({"&File", "Print Setup..."});
    // Print Setup opens the set-up request through its standard action, and that has to be
    // answered before the next menu choice.
    d.answer_printer_setup(true);
    f.menu({"File", "Exit"});
    EXPECT_EQ(accepted, (std::vector<int>{-5, -6, -2, -3}));
    EXPECT_TRUE(d.ended());
}

TEST(Layout, WindowGivenOnlyControlOrder) {
    WindowDef f;
    f.title = "Login";
    f.at = rt::Rect{17, 4, 144, 76};
    f.font = {"Times New Roman", 10};
    std::string user, pass;
    f.add(def::prompt("User ID:"));      // 1
    f.add(def::entry("@s8", user));      // 2
    f.add(def::prompt("Password:"));     // 3
    f.add(def::entry("@s8", pass));      // 4
    f.add(def::line());                  // 5
    f.add(def::button("OK"));            // 6
    f.add(def::button("Cancel"));        // 7
    rt::Rect win;
    // The rectangles come back in the order the controls were added, so r[0] belongs to control 1.
    // The window's own rectangle is returned through the second argument.
    auto r = rt::layout::compute(f, win);
    EXPECT_EQ(win, (rt::Rect{17, 4, 144, 76}));
    // A prompt and its field share a row; the fields line up.
    EXPECT_EQ(r[0].y, r[1].y);
    EXPECT_EQ(r[2].y, r[3].y);
    EXPECT_GT(r[2].y, r[0].y);
    EXPECT_EQ(r[1].x, r[3].x);
    EXPECT_GT(r[1].x, r[0].x + r[0].w);
    EXPECT_GT(r[4].y, r[2].y);
    // Buttons in a row at the bottom right, in declaration order.
    EXPECT_EQ(r[5].y, r[6].y);
    EXPECT_LT(r[5].x, r[6].x);
    // Control positions count from the window's own corner. The bottom edge is therefore measured
    // against the height of 76 alone, without the window's y of 4.
    EXPECT_EQ(r[5].y + r[5].h, 76 - rt::layout::kMargin);
    EXPECT_EQ(r[6].x + r[6].w, 144 - rt::layout::kMargin);
    // Even with positions computed from the order alone, no control may stick out of the size that
    // was given.
    for (const auto& rc : r) {
        EXPECT_GE(rc.x, 0);
        EXPECT_LE(rc.x + rc.w, 144);
        EXPECT_LE(rc.y + rc.h, 76);
    }
}

TEST(Layout, WindowWithoutSizeTakesItsNaturalSize) {
    WindowDef f;
    f.title = "Change Password";
    std::string a, b;
    f.add(def::prompt("New Password:"));
    f.add(def::entry("@s8", a));
    f.add(def::prompt("Confirm Password:"));
    f.add(def::entry("@s8", b));
    f.add(def::button("OK"));
    rt::Rect win;
    auto r = rt::layout::compute(f, win);
    // No rectangle was set, so the width is the default and the height is taken from the content:
    // the bottom of the last control, the button, plus one margin.
    EXPECT_EQ(win.w, rt::layout::kDefaultWidth);
    EXPECT_EQ(win.h, r[4].y + r[4].h + rt::layout::kMargin);
    EXPECT_GT(r[4].y, r[3].y + r[3].h);
}

TEST(Layout, ListsAndSheetsShareTheRemainingHeight) {
    std::vector<std::string> rows{"A", "B"};
    // A column has one function for text and one for a number; this one shows text and leaves the
    // other empty.
    auto src = std::make_shared<rt::QueueRows<std::vector<std::string>>>(
        rows, std::vector<rt::QueueRows<std::vector<std::string>>::Column>{{[](const std::string& s) { return s; }, {}}});
    WindowDef f;
    f.title = "Browse";
    f.at = rt::Rect{0, 0, 300, 200};
    int tab = 0;
    f.add(def::sheet(tab));                                  // 1
    // A tab names its sheet by control number, here 1, and the list is put on the tab by
    // inside(2). Both rely on the order of the add calls.
    f.add(def::tab("Name", 1));                              // 2
    f.add(def::list(src, {def::column("Name", "@s20", 80)}).inside(2));  // 3
    f.add(def::tab("Asset ID", 1));                          // 4
    f.add(def::button("&Insert"));                           // 5
    f.add(def::button("Close"));                             // 6
    rt::Rect win;
    auto r = rt::layout::compute(f, win);
    EXPECT_EQ(r[0].y + r[0].h + rt::layout::kMargin, r[4].y);  // sheet fills down to the buttons
    // One margin is left free on either side: the sheet takes 300 less two margins.
    EXPECT_EQ(r[0].w, 300 - 2 * rt::layout::kMargin);
    EXPECT_GT(r[2].y, r[0].y + rt::layout::kTabStrip - 1);     // list inside the tab, below its strip
    EXPECT_LE(r[2].y + r[2].h, r[0].y + r[0].h);

    // The visible row count follows the list's height, the same for every front end.
    Driver d;
    int rows_shown = 0, after_resize = 0;
    d.start([&] {
        Window w(f);
        w.open();
        rows_shown = w.control(3).items;
        // Only the height is changed here. The row count follows at the next display(), which
        // works it out anew.
        w.control(3).pos.h /= 2;  // as a resize moves it
        w.display();
        after_resize = w.control(3).items;
    });
    EXPECT_EQ(rows_shown, rt::layout::list_rows(f.font, r[2].h, true));
    EXPECT_GT(rows_shown, 5);
    EXPECT_EQ(after_resize, rt::layout::list_rows(f.font, r[2].h / 2, true));
    EXPECT_LT(after_resize, rows_shown);
}

TEST(Controls, ListsSheetsChecksRadiosAndDropLists) {
    Driver d;
    std::vector<std::string> names{"ABBOT", "ADAMS", "BAKER"};
    using Rows = rt::QueueRows<std::vector<std::string>>;
    auto src = std::make_shared<Rows>(names, std::vector<Rows::Column>{{[](const std::string& s) { return s; }, {}}});
    int tab = 1, flag = 0;
    std::string kind = "Server", os = "";
    std::vector<rt::EventInfo> ev;
    d.start([&] {
        WindowDef f;
        f.title = "Controls";
        f.add(def::sheet(tab));                                       // 1
        f.add(def::tab("Name", 1));                                   // 2
        f.add(def::tab("Asset ID", 1));                               // 3
        auto l = def::list(src, {def::column("Name", "@s20", 80)});
        // Double click and Insert arrive as AlertKey events because they are listed here. Delete
        // is not, so the driver complains below that the key does nothing.
        l.alerts = {rt::key::MouseLeft2, rt::key::Insert};
        f.add(l.inside(2));                                           // 4
        f.add(def::check("&Active", flag));                           // 5
        f.add(def::option("Kind", kind));                             // 6
        f.add(def::radio("&Server", 6));                              // 7
        f.add(def::radio("&Hub", 6));                                 // 8
        f.add(def::drop_list("DOS|Windows|Linux", os));               // 9
        Window w(f);
        w.open();
        while (w.accept()) ev.push_back(w.current());
    });
    auto w = d.window("Controls");
    EXPECT_EQ(w.rows(4), 3);
    EXPECT_EQ(w.cell(4, 2, 1), "ADAMS");
    // The option finds the radio button whose text matches its variable, ampersand aside: "Server"
    // is the first.
    EXPECT_EQ(w.control(6).selected, 1);
    w.select_row(4, 2);
    EXPECT_EQ(w.control(4).selected, 2);
    // A right click moves the selection to the row as well, and the event carries the mouse key,
    // so a handler can tell it from a left click.
    w.right_click_row(4, 3);
    EXPECT_EQ(ev.back().event, Event::NewSelection);
    EXPECT_EQ(ev.back().keycode, rt::key::MouseRight);
    // A right click off the rows keeps the selection; a left one is refused.
    w.right_click_row(4, 0);
    EXPECT_EQ(ev.back().event, Event::NewSelection);
    EXPECT_EQ(ev.back().keycode, rt::key::MouseRight);
    EXPECT_EQ(w.control(4).selected, 3);
    EXPECT_NONFATAL_FAILURE(w.select_row(4, 0), "has no row 0");
    w.double_click_row(4, 1);
    EXPECT_EQ(ev.back().event, Event::AlertKey);
    EXPECT_EQ(ev.back().keycode, rt::key::MouseLeft2);
    w.key(4, rt::key::Insert);
    EXPECT_EQ(ev.back().keycode, rt::key::Insert);
    EXPECT_NONFATAL_FAILURE(w.key(4, rt::key::Delete), "does nothing");
    w.press(5);
    EXPECT_EQ(flag, 1);
    // Pressing a radio button writes its text into the option's variable. The event then comes
    // from the option, control 6, and not from the button that was pressed.
    w.press(8);
    EXPECT_EQ(kind, "Hub");
    EXPECT_EQ(ev.back().control, 6);
    w.choose(9, 3);
    EXPECT_EQ(os, "Linux");
    // A change of tab gives two events, TabChanging first and NewSelection after it, and the
    // variable receives the tab's position in the sheet.
    w.choose(1, 2);
    EXPECT_EQ(tab, 2);
    EXPECT_EQ(ev[ev.size() - 2].event, Event::TabChanging);
    EXPECT_EQ(ev.back().event, Event::NewSelection);
    // The list lies on the tab no longer shown.
    EXPECT_NONFATAL_FAILURE(w.select_row(4, 1), "tab not shown");
}

TEST(Controls, CreatedAndDestroyedAtRunTime) {
    Driver d;
    d.start([&] {
        WindowDef f;
        f.title = "Viewer";
        f.at = rt::Rect{0, 0, 200, 100};
        f.add(def::button("Close"));
        Window w(f);
        w.open();
        // The new control takes the next number after those defined, 2 behind the single button.
        int img = w.create(def::image("PAGE1.WMF").place(10, 10, 50, 60));
        EXPECT_EQ(img, 2);
        EXPECT_EQ(w.control(2).pos, (rt::Rect{10, 10, 50, 60}));
        w.begin_batch();
        w.control(2).pos.x = 20;
        w.control(1).pos.x = 5;
        w.end_batch();
        // A destroyed control keeps its place: count() stays at 2 and only exists is cleared, so
        // the numbers of other controls would not shift.
        w.destroy(2);
        EXPECT_FALSE(w.control(2).exists);
        EXPECT_EQ(w.count(), 2);
        while (w.accept()) {
        }
    });
    // The destroyed control must be out of reach for input too, even though its number still
    // counts.
    EXPECT_NONFATAL_FAILURE(d.window("Viewer").press(2), "no control 2");
}

}  // namespace

namespace {

TEST(Controls, SpinClampsTypedValuesAndStepsWithinItsRange) {
    Driver d;
    int ports = 8;
    std::vector<Event> events;
    d.start([&] {
        WindowDef f;
        f.title = "Hub";
        // The range is 1 to 48 and a step is 4.
        f.add(def::spin("@n3", ports, 1, 48, 4));
        Window w(f);
        w.open();
        while (w.accept()) events.push_back(w.event());
    });
    auto w = d.window("Hub");
    // A number outside the range is moved to the nearest limit and not refused as in a plain
    // entry: 99 becomes 48, and 0 later becomes 1.
    w.type(1, "99");
    EXPECT_EQ(ports, 48);
    w.key(1, rt::key::Up);
    EXPECT_EQ(ports, 48);
    w.key(1, rt::key::Down);
    EXPECT_EQ(ports, 44);
    w.type(1, "0");
    EXPECT_EQ(ports, 1);
    w.key(1, rt::key::Down);
    EXPECT_EQ(ports, 1);
    EXPECT_EQ(w.text(1), "  1");
    // The arrows step as the keys do, several steps at once, over a refused text.
    w.type(1, "x");
    events.clear();
    // Steps count from the variable, still 1, and not from the refused "x": 1 + 3 * 4 = 13. The
    // new value also replaces the refused text.
    w.step(1, 3);
    EXPECT_EQ(ports, 13);
    EXPECT_EQ(w.text(1), " 13");
    // Ten steps down from 13 would give -27, which stops at the lower limit of 1.
    w.step(1, -10);
    EXPECT_EQ(ports, 1);
    // A call to step() raises one event however many steps it takes, so two calls give two events.
    EXPECT_EQ(events, (std::vector<Event>{Event::NewSelection, Event::NewSelection}));
}

TEST(Controls, ImageTakesItsNaturalSizeFromTheRegisteredReader) {
    // The reader is registered for the whole program and not for one window, so the test takes it
    // out again at its end; otherwise later tests would get their sizes from it.
    rt::set_image_sizer([](const std::string& file, int& w, int& h) {
        if (file != "PAGE1.WMF") return false;
        w = 816;
        h = 1056;
        return true;
    });
    Driver d;
    d.start([&] {
        WindowDef f;
        f.title = "Viewer";
        f.add(def::image("PAGE1.WMF").place(0, 0, 200, 150));
        Window w(f);
        w.open();
        while (w.accept()) {
            // Puts another file into the same control. At the next wait the reader fails on it,
            // and the natural size must fall to 0 and not keep the old picture's.
            if (w.event() == Event::Accepted) w.control(1).def.text = "MISSING.WMF";
        }
    });
    auto w = d.window("Viewer");
    EXPECT_EQ(w.control(1).natural_w, 816);
    EXPECT_EQ(w.control(1).natural_h, 1056);
    w.press(1);  // a click on the image
    EXPECT_EQ(w.control(1).natural_w, 0);
    rt::set_image_sizer(nullptr);
}

// A picture only the front end can read: it reports the size, and a person's
// scrolling stays within the picture as shown.
TEST(Controls, ImageSizeAndScrollingReportedByTheFrontEnd) {
    Driver d;
    int accepted = 0;
    d.start([&] {
        WindowDef f;
        f.title = "Picture";
        f.add(def::image("LOGO.PNG").place(0, 0, 100, 80));
        f.add(def::button("Zoom"));
        Window w(f);
        w.open();
        while (w.accept()) {
            if (w.event() != Event::Accepted) continue;
            ++accepted;
            // Shows the picture at 300 by 100 inside a control of 100 by 80, which leaves
            // something to scroll in both directions.
            w.control(1).display_w = 300;
            w.control(1).display_h = 100;
        }
    });
    auto w = d.window("Picture");
    w.image_size(1, 640, 200);
    EXPECT_EQ(w.control(1).natural_w, 640);
    EXPECT_EQ(w.control(1).natural_h, 200);
    w.press(2);
    // The next wait does not forget what the front end read.
    EXPECT_EQ(w.control(1).natural_w, 640);
    struct Case {
        int h, v, want_h, want_v;
    };
    // The furthest scroll is the shown size less the control's: 300 - 100 = 200 across and 100 -
    // 80 = 20 down. So 500, 500 ends at 200, 20, while negative positions end at 0.
    for (auto c : {Case{50, 10, 50, 10}, Case{500, 500, 200, 20}, Case{-5, -5, 0, 0}}) {
        w.scroll_image(1, c.h, c.v);
        EXPECT_EQ(w.control(1).hpos, c.want_h) << c.h;
        EXPECT_EQ(w.control(1).vpos, c.want_v) << c.v;
    }
    EXPECT_EQ(accepted, 1);  // neither is an event for the procedure
    EXPECT_NONFATAL_FAILURE(w.image_size(2, 1, 1), "not an image");
}

}  // namespace

namespace {

TEST(Controls, ListCellsShowTheQueueThroughColumnPictures) {
    struct Row {
        std::string name;
        int id;
    };
    std::vector<Row> page{{"ABBOT", 12}, {"ADAMS", 0}};
    using Rows = rt::QueueRows<std::vector<Row>>;
    // The first column gives text and the second a number, each leaving its other function empty.
    // The column's picture then formats whichever was supplied.
    auto src = std::make_shared<Rows>(page, std::vector<Rows::Column>{
                                                {[](const Row& r) { return r.name; }, {}},
                                                {{}, [](const Row& r) { return double(r.id); }}});
    Driver d;
    d.start([&] {
        WindowDef f;
        f.title = "Browse";
        f.add(def::list(src, {def::column("Name", "@s20", 80), def::column("Asset ID", "@n_6b", 33, rt::Align::Right)}));
        Window w(f);
        w.open();
        while (w.accept()) {
        }
    });
    auto w = d.window("Browse");
    // Expected texts come from rt::format itself, so this checks that a cell uses its column's
    // picture, not what the picture looks like.
    EXPECT_EQ(w.cell(1, 1, 1), rt::format(*rt::Picture::compile("@s20"), std::string_view("ABBOT")));
    EXPECT_EQ(w.cell(1, 1, 2), rt::format(*rt::Picture::compile("@n_6b"), 12.0));
    EXPECT_EQ(w.cell(1, 2, 2), "");  // blank when zero
    EXPECT_EQ(w.cell(1, 3, 1), "");  // past the queue
    // The row is added from outside the procedure, with no event in between. The source refers to
    // this vector and holds no copy, so the count rises at once.
    page.push_back({"BAKER", 7});     // the list shows the queue as it is
    EXPECT_EQ(w.rows(1), 3);
}

}  // namespace

namespace {

TEST(Keys, WindowAlertsAndAccessLetters) {
    Driver d;
    std::vector<rt::EventInfo> ev;
    std::string user;
    d.start([&] {
        WindowDef f;
        f.title = "Login";
        f.alerts = {rt::key::Esc, rt::key::CtrlEsc};
        f.add(def::prompt("&User ID:"));  // 1
        f.add(def::entry("@s8", user));    // 2
        f.add(def::button("&OK"));         // 3
        f.add(def::button("Cancel"));      // 4
        Window w(f);
        w.open();
        while (w.accept()) ev.push_back(w.current());
    });
    auto w = d.window("Login");
    // Control 0 stands for the window and no particular control. The alert is then reported for
    // the control that has the focus.
    w.key(0, rt::key::Esc);
    EXPECT_EQ(ev.back().event, Event::AlertKey);
    EXPECT_EQ(ev.back().keycode, rt::key::Esc);
    EXPECT_EQ(ev.back().control, 2);  // where the focus is
    w.key(0, rt::key::Alt + 'O');
    EXPECT_EQ(ev.back().event, Event::Accepted);
    EXPECT_EQ(ev.back().control, 3);
    // The letter belongs to a prompt, which takes no input itself. The entry after it gets the
    // focus, and the event is Selected, not Accepted as for a button.
    w.key(0, rt::key::Alt + 'U');
    EXPECT_EQ(ev.back().event, Event::Selected);
    EXPECT_EQ(w.focus(), 2);
}

}  // namespace

namespace {

TEST(ListFormat, ColumnsReadFromAFormatText) {
    // In the first column, 80 is the width, L aligns left, (2) is the indent, | draws the right
    // border, M makes it resizable, Name is the heading and @s20 the picture. A letter after the
    // heading, as in C(0), aligns the heading separately. The closing @ ends the column and is not
    // part of the picture.
    auto cols = def::list_format(
        "80L(2)|M~Name~@s20@28R(2)|M~Asset~C(0)@n_6b@59C|M~IP Address~@P<<#.<<#.<<#.<<#P@"
        "55L(2)|M~Cust Phone~@P(###)###-####P@51L|M~Type~L(2)@s40@240L(2)~Client ID~@S60@");
    ASSERT_TRUE(cols);
    ASSERT_EQ(cols->size(), 6u);
    const auto& c = *cols;
    EXPECT_EQ(c[0].width, 80);
    EXPECT_EQ(c[0].align, rt::Align::Left);
    EXPECT_EQ(c[0].indent, 2);
    EXPECT_TRUE(c[0].right_border);
    EXPECT_TRUE(c[0].resizable);
    EXPECT_EQ(c[0].heading, "Name");
    EXPECT_EQ(c[0].picture, "@s20");
    EXPECT_EQ(c[1].align, rt::Align::Right);
    EXPECT_EQ(c[1].heading_align, rt::Align::Center);
    EXPECT_EQ(c[1].picture, "@n_6b");
    EXPECT_EQ(c[2].align, rt::Align::Center);
    EXPECT_EQ(c[2].picture, "@P<<#.<<#.<<#.<<#P");
    EXPECT_EQ(c[3].picture, "@P(###)###-####P");
    EXPECT_EQ(c[4].heading_align, rt::Align::Left);
    EXPECT_EQ(c[4].picture, "@s40");
    // The last column has neither | nor M, so both settings stay off.
    EXPECT_FALSE(c[5].right_border);
    EXPECT_FALSE(c[5].resizable);
    EXPECT_EQ(c[5].picture, "@S60");
    // These fail for different reasons: nothing at all, no width, a bracket left open, a heading
    // left open, and X, which is no alignment. A faulty text gives no columns.
    for (const char* bad : {"", "L(2)~x~@s2@", "80L(2~x~@s2@", "80L~x@s2@", "80X~x~@s2@"})
        EXPECT_FALSE(def::list_format(bad)) << bad;
}

// A control added under a name must get the number the name states: a control
// slipped in before it stops the declaration instead of shifting the hooks.
TEST(Declarations, ANamedControlMustGetItsNumber) {
    // The values state the numbers expected from the order of adding: the prompt takes 1, so the
    // entry must be 2 and the button 3.
    enum Control : int { kName = 2, kOk = 3 };
    std::string name;
    WindowDef f;
    f.title = "Customer Update";
    f.add(def::prompt("&Name:"));
    EXPECT_EQ(rt::add(f, kName, def::entry("@s20", name)), kName);
    EXPECT_EQ(rt::add(f, kOk, def::button("OK")), kOk);

    WindowDef shifted;
    shifted.title = "Customer Update";
    shifted.add(def::prompt("&Name:"));
    shifted.add(def::prompt("Department:"));
    // The extra prompt moves the entry to 3 while its name says 2. The add ends the process, so
    // the macro runs it in a child process and matches the message printed there.
    EXPECT_DEATH(rt::add(shifted, kName, def::entry("@s20", name)),
                 "window definition: \"Customer Update\" adds as control 3 the control named as number 2");
}

}  // namespace
