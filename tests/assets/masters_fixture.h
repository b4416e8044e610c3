#pragma once
// What the department and customer master tests share: two departments,
// Finance (1) and Library (2), with their customers and everything that
// copies them (calls, tickets, requests with lines, purchases, assets,
// software, systems, hub assignments, profiles, the customer master and
// this workstation's cache, registry entries); the program's procedures and
// rules; the tables read back through a connection of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/support/tempdir.h"

namespace mastersfix {

// Adds the row or fails the test.
void put(const rt::TableDecl& t, const rifix::Fields& fields);

// Department d, one customer of it (number c) and the customer's copies.
void department(int d, const std::string& name, rt::Date today);
void customer(int c, const std::string& name, int d, const std::string& department, rt::Date today);

class Masters : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Each row of the query, its columns joined by '/', rows by ' '.
    std::string sql(const std::string& query);
    std::string cache(const std::string& query);  // this workstation's database

    testsupport::TempWorkspace ws;
    rt::Date today_ = 0;
    rt::testing::Driver driver;
};

}  // namespace mastersfix
