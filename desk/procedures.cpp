#include "desk/procedures.h"

#include "desk/archives.h"
#include "desk/history.h"

namespace desk {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"ARCHHPDK", ARCHHPDK},   {"ARCHSSPT", ARCHSSPT},    // every one
    {"ARCHHPDK2", ARCHHPDK2}, {"ARCHSSPT2", ARCHSSPT2},  // of a customer, a user, a category
    {"ARCHHPDK3", ARCHHPDK3}, {"ARCHSSPT3", ARCHSSPT3},
    {"ARCHHPDK4", ARCHHPDK4}, {"ARCHSSPT4", ARCHSSPT4},
    {"ARCHHPDK5", ARCHHPDK5}, {"ARCHSSPT5", ARCHSSPT5},
    {"DISPDESK", DISPDESK},   {"DISPSUPT", DISPSUPT},    // one archived record
};

}  // namespace

std::span<const services::Procedure> procedures() { return kProcedures; }

}  // namespace desk
