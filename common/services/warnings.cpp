/*
 * Shows one message box for a warning number and returns the button pressed, or ends the process
 * when the box carries a closing message. The error text is put together first, from a saved error
 * when one is pending and otherwise from the table layer, and the saved error is then cleared. The
 * switch only fills a Box; the code after it does the showing and the stopping. The saved-error
 * globals are the one state that lasts between calls, so they have to be set before the warning is
 * raised.
 */
#include "common/services/warnings.h"

#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/table/errors.h"

// A nonzero code is what marks a saved error as pending; SAVEERROR set alone is never shown.
std::int32_t SAVEERRORCODE = 0;
std::string SAVEERROR;
// This pair counts only while SAVEERRORCODE equals rt::code::driver; it then supplies both the
// number and the text shown.
std::int32_t SAVEFILEERRORCODE = 0;
std::string SAVEFILEERROR;

namespace {

// The result is a view into the caller's characters, so it must not outlive them. A text of blanks
// alone comes back empty.
std::string_view clip(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Changes A to Z only, whatever the locale; other bytes pass through as they are.
std::string lower(std::string_view s) {
    std::string out;
    for (char c : s) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

// The error text of step 1: the saved error when one is pending, else the
// table layer's last one (the driver's own for a driver error).
std::string error_text(int& code) {
    std::string message;
    if (SAVEERRORCODE != 0) {
        // The driver code only says that the driver failed, so the driver's own text and number
        // are shown instead of it.
        if (SAVEERRORCODE == rt::code::driver) {
            message = SAVEFILEERROR;
            code = SAVEFILEERRORCODE;
        } else {
            message = SAVEERROR;
            code = SAVEERRORCODE;
        }
    } else {
        code = rt::table_error();
        message = rt::table_error_text();
        // For a driver error the number is swapped for the driver's own and the text stays as
        // read. For other errors an empty text is filled from the code, which is why the code must
        // still be the table layer's at that point.
        if (code == rt::code::driver) {
            code = rt::table_driver_error();
        } else if (message.empty()) {
            message = rt::table_error_message(code);
        }
    }
    // Trailing blanks go before the number is added: "abc  " with code 7 becomes "abc (7)". The
    // number is shown even when it is 0 or the message is empty.
    std::string text(clip(message));
    text += " (";
    text += std::to_string(code);
    text += ")";
    return text;
}

// The defaults let one Box be declared ahead of the switch and assigned whole in a case. stop is
// not owned; the cases give it string literals, which last as long as the process.
struct Box {
    Box() = default;
    Box(std::string title_, rt::Icon icon_, int buttons_, int default_, std::string text_, const char* stop_ = nullptr)
        : title(std::move(title_)), icon(icon_), buttons(buttons_), default_button(default_), text(std::move(text_)),
          stop(stop_) {}
    std::string title;
    rt::Icon icon = rt::Icon::Exclamation;
    int buttons = rt::button::Ok;
    int default_button = rt::button::Ok;
    std::string text;
    const char* stop = nullptr;  // the message the process ends with
};

// The parts are views, so a temporary string may be passed only because it lives until the full
// expression ends, as lower(t1) does in warning 34.
std::string join(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (auto p : parts) s += p;
    return s;
}

}  // namespace

void services::stop(std::string_view message) { rt::stop(message); }

std::int32_t STANDARDWARNING(std::int32_t number, std::string_view text1_in, std::string_view text2_in) {
    using rt::Icon;
    namespace b = rt::button;
    int current = 0;
    // Has to run before the saved error is cleared below. It also sets current, the bare number
    // that warning 15 tests.
    const std::string error = error_text(current);
    // Cleared on each call, whatever the number and whichever button is pressed, so that an old
    // error cannot turn up in a later warning.
    SAVEERRORCODE = 0;
    SAVEFILEERRORCODE = 0;
    SAVEERROR.clear();
    SAVEFILEERROR.clear();
    const std::string_view t1 = clip(text1_in), t2 = clip(text2_in);
    const std::string_view end = ".  Press OK to end this application.";

    Box x;
    switch (number) {
    case 1: x = Box{"Invalid File", Icon::Exclamation, b::Ok, b::Ok, join({"Error: (", error, ") accessing ", t1, end}), "Invalid File!"}; break;
    // No closing message is set, because here the answer decides whether the process ends; that is
    // settled after the box is shown.
    case 2:
        x = Box{"Invalid Key", Icon::Question, b::YesNo, b::Yes,
             join({t1, " key file is invalid.  Do you ", "want to rebuild the key?"}), nullptr};
        break;
    case 3: x = Box{"Key Rebuild Error", Icon::Exclamation, b::Ok, b::Ok, join({"Error: (", error, ") repairing key for ", t1, end}), "Error Rebuilding Key!"}; break;
    case 4: x = Box{"File Creation Error", Icon::Exclamation, b::Ok, b::Ok, join({"Error: (", error, ") creating ", t1, end}), "File Creation Error!"}; break;
    case 5:
        x = Box{"File Creation Error", Icon::Exclamation, b::Ok, b::Ok,
             join({"Error: (", error, ") opening created ", "file:", t1, end}), "File Creation Error!"};
        break;
    case 6: x = Box{"Procedure not defined", Icon::Exclamation, b::Ok, b::Ok, join({"The Procedure ", t1, " has not ", "been defined."})}; break;
    case 7: x = Box{"", Icon::Exclamation, b::Ok, b::Ok, join({"Unable to read keyed record.  Error: ", error, ".  Insert Aborted"})}; break;
    case 8: x = Box{"Range Error", Icon::Exclamation, b::Ok, b::Ok, join({"The value of ", t1, " must", " be lower than ", t2, "."})}; break;
    case 9: x = Box{"Range Error", Icon::Exclamation, b::Ok, b::Ok, join({"The value of ", t1, " must be", " higher than ", t2, "."})}; break;
    // Both bounds arrive in the second text as one phrase: "1 and 10" reads "must be between 1 and
    // 10."
    case 10: x = Box{"Range Error", Icon::Exclamation, b::Ok, b::Ok, join({"The value of ", t1, " must be ", "between ", t2, "."})}; break;
    case 11: x = Box{"Field Contents Error", Icon::Exclamation, b::Ok, b::Ok, join({"The value for ", t1, " must be ", "found in the ", t2, " file."})}; break;
    case 12:
        x = Box{"Referential Integrity Update Error", Icon::Exclamation, b::Ok, b::Ok,
             join({"This record is referenced from the file ", t1, ".  Linking field(s) have been restricted",
                   " from change and have been reset to original values."})};
        break;
    case 13:
        x = Box{"Referential Integrity Delete Error", Icon::Exclamation, b::Ok, b::Ok,
             join({"This record is referenced from the file ", t1, ".  This record cannot be deleted while",
                   " these references exist."})};
        break;
    case 14: x = Box{"Record Insert Error", Icon::Exclamation, b::Ok, b::Ok, join({"An error was experienced during the update of record.  Error: ", error, "."})}; break;
    // Code 0 or rt::code::changed means another station's change and leaves the first text unused.
    // Any other code shows the error, with the first text as its probable cause.
    case 15:
        x = Box{"Update Operation Error", Icon::Exclamation, b::Ok, b::Ok,
             current == 0 || current == rt::code::changed
                 ? std::string("This record was changed by another station.")
                 : join({"An error (", error, ") was experienced",
                         " when attempting to update a record from the file.  Probable Cause: ", t1, "."})};
        break;
    // As in warning 16, Cancel is the default, so confirming without choosing does not repeat the
    // failed operation.
    case 16: x = Box{"Record Update Error", Icon::Exclamation, b::YesNoCancel, b::Cancel, "An error was experienced changing this record.  Do you want to try to save again?"}; break;
    case 17:
        x = Box{"Delete Operation Error", Icon::Exclamation, b::Ok, b::Ok,
             join({"An error (", error, ") was experienced", " when attempting to delete a record from the file ", t1, "."})};
        break;
    case 18: x = Box{"Record Update Error", Icon::Exclamation, b::YesNoCancel, b::Cancel, "An error was experienced deleting this record.  Do you want to try to save again?"}; break;
    case 19:
        x = Box{"Invalid Request", Icon::Exclamation, b::Ok, b::Ok,
             "This procedure was called to insert a record, however inserts are not allowed for this procedure.  "
             "Press OK to return to the calling procedure"};
        break;
    case 20:
        x = Box{"Invalid Request", Icon::Exclamation, b::Ok, b::Ok,
             "This procedure was called to change a record, however changes are not allowed for this procedure.  "
             "Press OK to return to the calling procedure"};
        break;
    case 21:
        x = Box{"Invalid Request", Icon::Exclamation, b::Ok, b::Ok,
             "This procedure was called to delete a record, however deletions are not allowed for this procedure.  "
             "Press OK to return to the calling procedure"};
        break;
    case 22:
        x = Box{"File Creation Not Allowed", Icon::Exclamation, b::Ok, b::Ok,
             join({"The File ", t1, "was not found, ", "and creation of the file is not allowed.  Press OK to end ",
                   "this application."}),
             "File Creation Error!"};
        break;
    // No is the default, so that a stray Enter does not cancel the update.
    case 23: x = Box{"Update Cancelled", Icon::Question, b::YesNo, b::No, "Are you sure you want to cancel?"}; break;
    case 24: x = Box{"Duplicate Key Error", Icon::Exclamation, b::Ok, b::Ok, join({"Adding this record creates a duplicate entry for the key:", t1})}; break;
    case 25:
        x = Box{"Auto Increment Error", Icon::Exclamation, b::RetryCancel, b::Cancel,
             join({"Attempts to automatically number this record have failed.  Error: ", error, "."})};
        break;
    case 26: x = Box{"File Load Error", Icon::Exclamation, b::Ok, b::Ok, join({t1, " File Load Error.  ", "Error: ", error, "."})}; break;
    case 27: x = Box{"Cancel Request", Icon::Question, b::OkCancel, b::Cancel, join({"Are you certain you want to stop loading ", t1, "?"})}; break;
    case 28: x = Box{"File Load Error", Icon::Exclamation, b::Ok, b::Ok, join({t1, " File Load Error.  ", "The file you've requested contains no text."})}; break;
    // The first text is a direction here and is not shown. Only "Down", in exactly this case,
    // means the end of the file was reached; any other text gives the message for the beginning.
    case 29:
        if (t1 == "Down")
            x = Box{"End of File Error", Icon::Question, b::YesNo, b::Yes,
                 "The end of the viewed file was encountered.  Do you want to start again from the beginning?"};
        else
            x = Box{"Beginning of File Error", Icon::Question, b::YesNo, b::Yes,
                 "The beginning of the viewed file was encountered.  Do you want to start again from the end of the file?"};
        break;
    case 30: x = Box{"File Access Error", Icon::Exclamation, b::Ok, b::Ok, join({"File (", t1, ") could not be ", "opened.  Error: ", error, "."})}; break;
    // The first text chooses the message and the second names the file. Anything but "Put" is
    // reported as a failed delete.
    case 31:
        if (t1 == "Put")
            x = Box{"Process PUT Error", Icon::Exclamation, b::Ok, b::Ok,
                 join({"An error was experienced when making changes to the ", t2, " file.  Error: ", error})};
        else
            x = Box{"Process DELETE Error", Icon::Exclamation, b::Ok, b::Ok,
                 join({"An error was experienced when deleting a record from the ", t2, " file.  Error: ", error})};
        break;
    case 32:
        x = Box{"Confirm Delete", Icon::Question, b::OkCancel, b::Cancel,
             "You've selected to delete the highlighted record.  Press OK to confirm deletion of this record."};
        break;
    case 33: x = Box{"Update Cancelled", Icon::Question, b::YesNoCancel, b::No, "Do you want to save the changes to this record?"}; break;
    // The first text appears twice, in lower case inside the sentence and as given at the start of
    // the next: "Insert" gives "frame the insert transaction" and then "Insert transaction
    // cancelled."
    case 34:
        x = Box{"Transaction Framing Error", Icon::Exclamation, b::Ok, b::Ok,
             join({"Error: (", error, ") attempting to frame the ", lower(t1), " transaction on ", t2, ".  ", t1,
                   " transaction cancelled."})};
        break;
    case 35:
        x = Box{"Record Retrieval Error", Icon::Exclamation, b::Ok, b::Ok,
             join({"Error: (", error, ") attempting to access a ", "record from the ", t1, " file.  Returning to ",
                   "previous window."})};
        break;
    case 36:
        x = Box{"View Open Error", Icon::Exclamation, b::Ok, b::Ok,
             join({"Error: (", error, ") attempting to open the ", "current VIEW. Filter and Range Limits ignored."})};
        break;
    case 37:
        x = Box{"Record Added", Icon::Question, b::YesNo, b::Yes,
             "This record has been added to the file. Do you want to add another record?"};
        break;
    case 38:
        x = Box{"Record Was Not Updated", Icon::Exclamation, b::Ok, b::Ok,
             "This record was changed by another station. Those changes will now be displayed. Use the Ditto Button "
             "or Ctrl+' to recall your changes."};
        break;
    // An unknown number shows no box and answers 0. The saved error has been cleared by then all
    // the same.
    default: return 0;
    }

    const int pressed = rt::message(x.text, x.title, x.icon, x.buttons, x.default_button);
    // Only No ends the process. Yes goes back to the caller, since the rebuild itself is not done
    // here.
    if (number == 2) {
        if (pressed == b::No) rt::stop("Invalid Key!");
        return pressed;
    }
    // The box has already been answered, so the user has seen the full error before the short
    // closing message.
    if (x.stop) rt::stop(x.stop);
    return pressed;
}
