#pragma once
// The numbered warnings: one message box per number (1 to 38) with its fixed
// title, icon, buttons and text, the file or key name filled in. Answers the
// button pressed (rt::button::Ok ...); the six that end the process (1, 2
// answered No, 3, 4, 5 and 22) do not return.
#include <cstdint>
#include <string>
#include <string_view>

// The error a referential-integrity step saved before it rolled back; shown
// in place of the table layer's current error, and cleared by every warning.
extern std::int32_t SAVEERRORCODE;
extern std::string SAVEERROR;
extern std::int32_t SAVEFILEERRORCODE;
extern std::string SAVEFILEERROR;

namespace services {
// Ends the process after showing `message` (rt::stop, for code that keeps the
// window model's headers out).
[[noreturn]] void stop(std::string_view message);
}  // namespace services

// The warnings by name; each keeps its number.
namespace warn {
enum : std::int32_t {
    InvalidFile = 1,
    InvalidKey = 2,
    KeyRebuildError = 3,
    FileCreationError = 4,
    CreatedFileOpenError = 5,
    ProcedureNotDefined = 6,
    KeyedReadError = 7,
    ValueTooHigh = 8,
    ValueTooLow = 9,
    ValueOutOfRange = 10,
    ValueNotInFile = 11,
    RiUpdateRestricted = 12,
    RiDeleteRestricted = 13,
    InsertError = 14,
    UpdateError = 15,
    UpdateRetry = 16,
    DeleteError = 17,
    DeleteRetry = 18,
    InsertNotAllowed = 19,
    ChangeNotAllowed = 20,
    DeleteNotAllowed = 21,
    FileCreationNotAllowed = 22,
    ConfirmCancel = 23,
    DuplicateKey = 24,
    AutoIncrementError = 25,
    FileLoadError = 26,
    ConfirmStopLoad = 27,
    FileLoadEmpty = 28,
    EndOfFile = 29,
    FileAccessError = 30,
    ProcessWriteError = 31,
    ConfirmDelete = 32,
    SaveChanges = 33,
    TransactionFraming = 34,
    RecordRetrievalError = 35,
    ViewOpenError = 36,
    RecordAdded = 37,
    ChangedByAnother = 38,
};
}  // namespace warn

std::int32_t STANDARDWARNING(std::int32_t number, std::string_view text1 = {}, std::string_view text2 = {});
