#pragma once
// Purchase requests as the purchase step makes them from a resource
// request: request 8 of Ben Hale (Library) with a desk and an office suite
// from Acme Supply (purchase request 1, $55.00) and cables from Parts Depot
// (purchase request 2, $7.00). The purchase request list and form are
// reached as a person reaches them; the tables are read back through SQL.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/support/tempdir.h"

namespace purchase_fixture {

constexpr const char* kList = "Update Purchase Requests";  // the list's and the form's
constexpr const char* kItemForm = "Update Purchase Request Item";
constexpr int ListControl = 1, ListChange = 2, ListSheet = 3;
constexpr int Order = 27, DueDate = 29, Calendar = 30, Invoice = 32, Total = 34, Items = 35, ItemChange = 36,
              Close = 37, ItemDelete = 38, Notes = 39, Print = 40, Request = 41, Save = 42, Exit = 43;
constexpr int ItemPrice = 11, ItemSave = 30, ItemExit = 31;
constexpr const char* kArchive = "Review Purchase Request Archive";
constexpr const char* kView = "Archive Purchase Requests";

// Noon of day `d`, for Driver::set_now.
std::chrono::system_clock::time_point at_noon(rt::Date d);
// A date as "@d1" shows it.
std::string shown_date(rt::Date d);

class PurchaseRequests : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Each row of the query, its columns joined by '/', rows by ' '.
    std::string sql(const std::string& query);

    // The list, opened afresh.
    rt::testing::WindowHandle open_list();
    // The form of purchase request `number`, through the list's Change.
    rt::testing::WindowHandle open_form(int number);
    bool form_open() const;
    // Purchase request `number` closed through its form, its items received first.
    void archive(int number);
    // A list started on a thread of its own, as the frame starts it.
    rt::testing::WindowHandle start_list(void (*procedure)(), const char* title);
    std::string column(rt::testing::WindowHandle& l, int c);

    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
    rt::testing::WindowHandle list;
};

}  // namespace purchase_fixture
