#pragma once
// What the configuration program's tests share: vlmsystm's procedures and
// rules installed, its tables in use, rows added through typed buffers,
// and the shared database read and written beside the program through a
// connection of the test's own (the other station).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/testing/driver.h"
#include "tests/support/tempdir.h"

namespace rt {
class TableDecl;
}

namespace configfix {

// Adds the row in the table's buffer, then clears the buffer.
void add(const rt::TableDecl& t);

// A system and a hub assignment, written whether or not the program runs.
void system(std::int16_t id, const char* name);
// A hub assignment on its own hub port (HUBID = asset id).
struct Device {
    const char* name;
    const char* type;
    std::int16_t sysid;
    const char* customer = "Cara Wells";
    std::int32_t asset = 0;  // 0: numbered as added
    const char* hub = "HUB-A";
    int port = 1;
    const char* model = "";
};
void device(const Device& d);

// The list's rows, their columns from `first` to `last` joined by '/', rows by ' '.
std::string rows(const rt::testing::WindowHandle& w, int list, int first = 1, int last = 1);

// The pop-up of a list as its items read: "~" before a greyed one, "-" a separator.
std::string popup_text(const rt::testing::Shown& menu);

class Config : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Each row of the query, its columns joined by '/', rows by ' '.
    std::string sql(const std::string& query);

    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
};

// vlmsystm started and signed on, as a person finds it.
class Program : public ::testing::Test {
protected:
    void SetUp() override;
    // Every window but the frame closed, newest first; a question answered No.
    void TearDown() override;

    // "System Profiles" from the Systems menu, then Change on the system of
    // `row`, in name order.
    rt::testing::WindowHandle system_form(int row);
    std::string sql(const std::string& query);
    // How many windows of this title are open.
    int count(const char* title) const;

    testsupport::TempWorkspace ws;
    rt::testing::Driver d;
};

}  // namespace configfix
