#pragma once
// A list report printed straight to the printer, declared as the workstation
// list of one department is: FILEWKST in name order, one line per
// workstation of the department in FILEDEPT's buffer, no preview.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/ui/report.h"
#include "common/ui/report_list.h"
#include "runtime/table/table.h"

namespace reporttest {

inline const std::vector<ui::ReportColumn>& department_columns() {
    constexpr auto Right = rt::report::Align::Right;
    static const std::vector<ui::ReportColumn> columns = {
        {"Name", 208, WKS.WKSNAME, "@s20"},
        {"Model", 1677, WKS.MODEL, "@s20", {}, 1667, 1250},
        {"Asset", 3219, WKS.ASSETID, "@n_6", Right, 3021, 521},
        {"Serial", 3760, WKS.SERIALID, "@s15", {}, 3750},
        {"IP Address", 5094, WKS.IPADDRESS, "@p<<#.<<#.<<#.<<#p", {}, 4896},
        {"Customer", 6146, WKS.CUSTNAME, "@s25", {}, -1, 1563},
        {"Department", 7927, WKS.DEPTNAME, "@s20", {}, 7917, 1250},
    };
    return columns;
}

inline ui::ReportDecl department_list() {
    ui::ReportDecl d;
    d.table = &FILEWKST;
    d.key = WKS_NM_KEY;
    d.fields = ui::column_fields(department_columns());
    d.fields.push_back(WKS.DEPTID);  // the record filter's
    d.progress_text = "Print Workstations by Department";
    d.output = ui::Output::Printer;
    d.layout = [](const ui::PageBindings& b) {
        return ui::list_report(ui::ListPage{}, "Workstation  Assets Report By Department", department_columns(), b);
    };
    return d;
}

class WorkstationsByDepartment final : public ui::ReportProcedure {
public:
    WorkstationsByDepartment() : ReportProcedure(department_list()) {}

protected:
    bool accept() override { return WKS->DEPTID == DEP->DNUM; }
};

// Workstations WS-001 .. WS-n, added in reverse name order, in departments
// 1, 2, 1, 2 ...
inline void add_workstations(int n) {
    rt::Table& t = rt::table(FILEWKST);
    for (int i = n; i >= 1; --i) {
        t.clear();
        char name[16], serial[16];
        std::snprintf(name, sizeof name, "WS-%03d", i);
        std::snprintf(serial, sizeof serial, "SN%03d", i);
        WKS->WKSID = name;
        WKS->WKSNAME = name;
        WKS->MODEL = "Desk 3";
        WKS->ASSETID = 100 + i;
        WKS->SERIALID = serial;
        WKS->IPADDRESS = 10e9 + i;
        WKS->DEPTID = static_cast<std::int16_t>(2 - i % 2);
        WKS->DEPTNAME = i % 2 ? "Sales" : "Legal";
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
}

}  // namespace reporttest
