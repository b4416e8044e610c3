/*
 * Builds the configuration program's table of list reports on the first call and returns a
 * reference to that same table on each later one, so its callers all share one object.
 */
#include "config/reports.h"

#include "masters/profile_reports.h"

namespace config {

const ui::ListReports& reports() {
    using profiles::DeviceKind;
    static const ui::ListReports table({profiles::configuration_report()},
                                       {profiles::customer_systems_reports(),
                                        profiles::device_reports(DeviceKind::Workstation),
                                        profiles::device_reports(DeviceKind::Printer),
                                        profiles::device_reports(DeviceKind::Modem),
                                        profiles::device_reports(DeviceKind::Device)});
    return table;
}

}  // namespace config
