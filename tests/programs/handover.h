#pragma once
// A user handed over from vlmadmin's Modules menu, as the started program
// receives him.
#include <gtest/gtest.h>

#include <string>

#include "common/services/signon.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "runtime/testing/driver.h"
#include "tests/programs/sign_on.h"

namespace seed {

// Signs VLMAN on in vlmadmin, chooses the Modules item `item` and answers
// the token it hands to the program it starts, which must be `program`.
inline std::string token_from_modules(const char* item, const std::string& program) {
    rt::testing::Driver admin;
    vlmadmin::init();
    admin.start(vlmadmin::_main);
    signed_on(admin);
    admin.window(vlmadmin::kFrameTitle).menu({"Modules", item});
    EXPECT_EQ(admin.programs().size(), 1u);
    if (admin.programs().empty()) return {};
    EXPECT_EQ(admin.programs()[0].program(), program);
    return admin.programs()[0].env_value(services::handover::kEnvironment);
}

}  // namespace seed
