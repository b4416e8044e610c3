// The 38 numbered warnings, and where their error text comes from.
#include <gtest/gtest.h>

#include "common/dictionary/customers.h"
#include "common/services/records.h"
#include "common/services/warnings.h"
#include "runtime/testing/driver.h"
#include "tests/support/tempdir.h"

namespace {

using rt::Icon;
using rt::testing::Driver;
namespace b = rt::button;

// One call of STANDARDWARNING and the box it must show. The table has 40 rows for the 38 numbers,
// because 29 and 31 appear twice, once for each wording their first text selects.
struct Case {
    int number;
    // Usually the name put into the message, such as a file, field or procedure. For 29 and 31 it
    // also chooses title and wording: "Down" gives the end of the file and "Up" the beginning,
    // "Put" speaks of making changes and "Delete" of deleting a record.
    const char* text1;
    // Empty where the warning takes one text or none. Numbers 8 and 9 take a single limit here, 10
    // takes the whole range as one string ("1 and 24"), and 11, 31 and 34 take a file name.
    const char* text2;
    const char* title;
    Icon icon;
    // default_button serves three times: as the default the box must declare, as the answer the
    // test gives, and as the result the call must then return. Row 16 offers Yes, No and Cancel,
    // is answered Cancel, and must return Cancel.
    int buttons, default_button;
    const char* text;
    // Null where the call returns to its caller. It is set for 1, 3, 4, 5 and 22; the sixth
    // warning that can stop is number 2, which does so only when answered No and so has a test of
    // its own.
    const char* stop;  // the process ends with it after the default answer
};

// The error pending in every case: a saved error "Disk full (7)".
const Case kCases[] = {
    {1, "FILEWKST", "", "Invalid File", Icon::Exclamation, b::Ok, b::Ok,
     "Error: (Disk full (7)) accessing FILEWKST.  Press OK to end this application.", "Invalid File!"},
    {2, "FILEWKST", "", "Invalid Key", Icon::Question, b::YesNo, b::Yes,
     "FILEWKST key file is invalid.  Do you want to rebuild the key?", nullptr},
    {3, "FILEWKST", "", "Key Rebuild Error", Icon::Exclamation, b::Ok, b::Ok,
     "Error: (Disk full (7)) repairing key for FILEWKST.  Press OK to end this application.", "Error Rebuilding Key!"},
    {4, "FILEWKST", "", "File Creation Error", Icon::Exclamation, b::Ok, b::Ok,
     "Error: (Disk full (7)) creating FILEWKST.  Press OK to end this application.", "File Creation Error!"},
    {5, "FILEWKST", "", "File Creation Error", Icon::Exclamation, b::Ok, b::Ok,
     "Error: (Disk full (7)) opening created file:FILEWKST.  Press OK to end this application.", "File Creation Error!"},
    {6, "UPDSERVR", "", "Procedure not defined", Icon::Exclamation, b::Ok, b::Ok,
     "The Procedure UPDSERVR has not been defined.", nullptr},
    {7, "", "", "", Icon::Exclamation, b::Ok, b::Ok,
     "Unable to read keyed record.  Error: Disk full (7).  Insert Aborted", nullptr},
    {8, "Ports", "25", "Range Error", Icon::Exclamation, b::Ok, b::Ok, "The value of Ports must be lower than 25.", nullptr},
    {9, "Ports", "0", "Range Error", Icon::Exclamation, b::Ok, b::Ok, "The value of Ports must be higher than 0.", nullptr},
    {10, "Ports", "1 and 24", "Range Error", Icon::Exclamation, b::Ok, b::Ok,
     "The value of Ports must be between 1 and 24.", nullptr},
    {11, "Model", "FILECTHW", "Field Contents Error", Icon::Exclamation, b::Ok, b::Ok,
     "The value for Model must be found in the FILECTHW file.", nullptr},
    {12, "FILEWKST", "", "Referential Integrity Update Error", Icon::Exclamation, b::Ok, b::Ok,
     "This record is referenced from the file FILEWKST.  Linking field(s) have been restricted from change and "
     "have been reset to original values.",
     nullptr},
    {13, "FILEWKST", "", "Referential Integrity Delete Error", Icon::Exclamation, b::Ok, b::Ok,
     "This record is referenced from the file FILEWKST.  This record cannot be deleted while these references exist.",
     nullptr},
    {14, "", "", "Record Insert Error", Icon::Exclamation, b::Ok, b::Ok,
     "An error was experienced during the update of record.  Error: Disk full (7).", nullptr},
    {15, "FILEWKST", "", "Update Operation Error", Icon::Exclamation, b::Ok, b::Ok,
     "An error (Disk full (7)) was experienced when attempting to update a record from the file.  Probable Cause: "
     "FILEWKST.",
     nullptr},
    {16, "", "", "Record Update Error", Icon::Exclamation, b::YesNoCancel, b::Cancel,
     "An error was experienced changing this record.  Do you want to try to save again?", nullptr},
    {17, "FILEWKST", "", "Delete Operation Error", Icon::Exclamation, b::Ok, b::Ok,
     "An error (Disk full (7)) was experienced when attempting to delete a record from the file FILEWKST.", nullptr},
    {18, "", "", "Record Update Error", Icon::Exclamation, b::YesNoCancel, b::Cancel,
     "An error was experienced deleting this record.  Do you want to try to save again?", nullptr},
    {19, "", "", "Invalid Request", Icon::Exclamation, b::Ok, b::Ok,
     "This procedure was called to insert a record, however inserts are not allowed for this procedure.  Press OK "
     "to return to the calling procedure",
     nullptr},
    {20, "", "", "Invalid Request", Icon::Exclamation, b::Ok, b::Ok,
     "This procedure was called to change a record, however changes are not allowed for this procedure.  Press OK "
     "to return to the calling procedure",
     nullptr},
    {21, "", "", "Invalid Request", Icon::Exclamation, b::Ok, b::Ok,
     "This procedure was called to delete a record, however deletions are not allowed for this procedure.  Press OK "
     "to return to the calling procedure",
     nullptr},
    {22, "FILEWKST", "", "File Creation Not Allowed", Icon::Exclamation, b::Ok, b::Ok,
     "The File FILEWKSTwas not found, and creation of the file is not allowed.  Press OK to end this application.",
     "File Creation Error!"},
    {23, "", "", "Update Cancelled", Icon::Question, b::YesNo, b::No, "Are you sure you want to cancel?", nullptr},
    {24, "Asset Key   ", "", "Duplicate Key Error", Icon::Exclamation, b::Ok, b::Ok,
     "Adding this record creates a duplicate entry for the key:Asset Key", nullptr},
    {25, "", "", "Auto Increment Error", Icon::Exclamation, b::RetryCancel, b::Cancel,
     "Attempts to automatically number this record have failed.  Error: Disk full (7).", nullptr},
    {26, "Notes", "", "File Load Error", Icon::Exclamation, b::Ok, b::Ok, "Notes File Load Error.  Error: Disk full (7).",
     nullptr},
    {27, "Notes", "", "Cancel Request", Icon::Question, b::OkCancel, b::Cancel,
     "Are you certain you want to stop loading Notes?", nullptr},
    {28, "Notes", "", "File Load Error", Icon::Exclamation, b::Ok, b::Ok,
     "Notes File Load Error.  The file you've requested contains no text.", nullptr},
    {29, "Down", "", "End of File Error", Icon::Question, b::YesNo, b::Yes,
     "The end of the viewed file was encountered.  Do you want to start again from the beginning?", nullptr},
    {29, "Up", "", "Beginning of File Error", Icon::Question, b::YesNo, b::Yes,
     "The beginning of the viewed file was encountered.  Do you want to start again from the end of the file?", nullptr},
    {30, "FILEWKST", "", "File Access Error", Icon::Exclamation, b::Ok, b::Ok,
     "File (FILEWKST) could not be opened.  Error: Disk full (7).", nullptr},
    {31, "Put", "FILEWKST", "Process PUT Error", Icon::Exclamation, b::Ok, b::Ok,
     "An error was experienced when making changes to the FILEWKST file.  Error: Disk full (7)", nullptr},
    {31, "Delete", "FILEWKST", "Process DELETE Error", Icon::Exclamation, b::Ok, b::Ok,
     "An error was experienced when deleting a record from the FILEWKST file.  Error: Disk full (7)", nullptr},
    {32, "", "", "Confirm Delete", Icon::Question, b::OkCancel, b::Cancel,
     "You've selected to delete the highlighted record.  Press OK to confirm deletion of this record.", nullptr},
    {33, "", "", "Update Cancelled", Icon::Question, b::YesNoCancel, b::No,
     "Do you want to save the changes to this record?", nullptr},
    {34, "Delete", "FILEPRDT", "Transaction Framing Error", Icon::Exclamation, b::Ok, b::Ok,
     "Error: (Disk full (7)) attempting to frame the delete transaction on FILEPRDT.  Delete transaction cancelled.",
     nullptr},
    {35, "FILEUSER", "", "Record Retrieval Error", Icon::Exclamation, b::Ok, b::Ok,
     "Error: (Disk full (7)) attempting to access a record from the FILEUSER file.  Returning to previous window.",
     nullptr},
    {36, "", "", "View Open Error", Icon::Exclamation, b::Ok, b::Ok,
     "Error: (Disk full (7)) attempting to open the current VIEW. Filter and Range Limits ignored.", nullptr},
    {37, "", "", "Record Added", Icon::Question, b::YesNo, b::Yes,
     "This record has been added to the file. Do you want to add another record?", nullptr},
    {38, "", "", "Record Was Not Updated", Icon::Exclamation, b::Ok, b::Ok,
     "This record was changed by another station. Those changes will now be displayed. Use the Ditto Button or "
     "Ctrl+' to recall your changes.",
     nullptr},
};

// Sets only the general pair of saved error values. The SAVEFILE pair, which matters when the
// saved code is 90, has to be set separately by the test that needs it.
void save_error(int code, const char* text) {
    SAVEERRORCODE = code;
    SAVEERROR = text;
}

// Runs every row under a fresh Driver: the call is started, its box is answered with the default
// button, and then the box and the outcome are compared with the row.
TEST(Warnings, EachNumberShowsItsBoxAndTheSixThatStopEndTheProcess) {
    for (const Case& c : kCases) {
        std::string trace = "warning ";
        trace += std::to_string(c.number);
        trace += ' ';
        trace += c.text1;
        SCOPED_TRACE(trace);
        Driver d;
        int result = -1;
        d.start([&] {
            // Saved again for each row, because a warning that shows a saved error also uses it
            // up. The trailing blanks are deliberate: the messages must read "Disk full (7)", so
            // the text has to be clipped before the code is added.
            save_error(7, "Disk full   ");
            result = STANDARDWARNING(c.number, c.text1, c.text2);
        });
        // The call waits in its box until this answer, so the result and the stop can be checked
        // only after it. The returned description of the box is kept for the comparisons below.
        auto box = d.answer_message(c.default_button);
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.default_button, c.default_button);
        EXPECT_EQ(box.text, c.text);
        if (c.stop) {
            // With no stop the comparison fails and prints "(none)" instead of reading an empty
            // optional. The result is not checked here, since the process ends instead of handing
            // an answer back.
            EXPECT_EQ(d.stopped().value_or("(none)"), c.stop);
        } else {
            EXPECT_FALSE(d.stopped());
            EXPECT_EQ(result, c.default_button);
        }
    }
}

// Covers what the table cannot: an answer other than the default, and numbers just outside 1 to
// 38.
TEST(Warnings, InvalidKeyAnsweredNoStopsAndOutsideTheRangeNothingShows) {
    {
        Driver d;
        d.start([] { STANDARDWARNING(2, "FILEWKST"); });
        d.answer_message(b::No);
        EXPECT_EQ(d.stopped().value_or(""), "Invalid Key!");
    }
    Driver e;
    // Starts at -1 so that the 0 expected below can only come from both calls having returned.
    int result = -1;
    e.start([&] { result = STANDARDWARNING(39) + STANDARDWARNING(0); });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(e.shown().empty());
}

// Follows one sequence of four warnings, in which each box depends on what the earlier ones left
// behind. The order of the calls is therefore part of the test.
TEST(Warnings, TheTableLayersErrorShowsWhenNoneIsSavedAndASavedOneIsShownOnce) {
    testsupport::TempWorkspace ws;
    Driver d;
    d.start([] {
        // The table was never created, so opening it leaves error 2 in the table layer. Nothing is
        // saved at this point, and warning 30 has to fall back on that error.
        services::records::open(FILECSDB, 0x42);  // no such table yet: 2
        STANDARDWARNING(30, "FILECSDB");
        // A saved error wins, once; a driver error shows the driver's own text and code.
        save_error(90, "ignored");
        // With 90 saved, the message takes its text and code from this pair: it reads "Permission
        // denied (13)", and neither "ignored" nor 90 appears.
        SAVEFILEERRORCODE = 13;
        SAVEFILEERROR = "Permission denied";
        STANDARDWARNING(17, "FILECSDB");
        // The same call again, with nothing saved in between. The first one used up the saved
        // error, so this one shows the table layer's error 2, still current from the failed open.
        // A table operation placed between the two calls could change that.
        STANDARDWARNING(17, "FILECSDB");
        // With the current code 89 warning 15 says only that much.
        save_error(89, "Record was changed by another station");
        // Neither "Anything" nor the saved text may appear in the box. Compare row 15 of the
        // table, where code 7 gives the long message with its probable cause.
        STANDARDWARNING(15, "Anything");
    });
    // The boxes are answered in the order of the calls above, and each answer lets the started
    // body run on to its next warning. A call added or removed there needs its answer added or
    // removed here.
    EXPECT_EQ(d.answer_message(b::Ok).text, "File (FILECSDB) could not be opened.  Error: Table not found (2).");
    EXPECT_EQ(d.answer_message(b::Ok).text,
              "An error (Permission denied (13)) was experienced when attempting to delete a record from the file "
              "FILECSDB.");
    EXPECT_EQ(d.answer_message(b::Ok).text,
              "An error (Table not found (2)) was experienced when attempting to delete a record from the file "
              "FILECSDB.");
    EXPECT_EQ(d.answer_message(b::Ok).text, "This record was changed by another station.");
    // The last warning must clear the saved code and text as well, even though its box showed
    // neither of them.
    EXPECT_EQ(SAVEERRORCODE, 0);
    EXPECT_EQ(SAVEERROR, "");
}

}  // namespace
