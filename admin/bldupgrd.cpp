/*
 * Takes each table listed in kUpgraded, runs one report over FILECLPT while they are all held,
 * then releases them. The taking comes first because the upgrade work hangs on opening the tables;
 * the report only reads.
 */
#include "admin/bldupgrd.h"

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/ui/report.h"

namespace admin {
namespace {

const rt::TableDecl* const kUpgraded[] = {
    &FILECLPT, &FILECLRQ, &FILECLRV, &FILECSDB, &FILECSPT, &FILECSRV, &FILECUST, &FILEDEPT, &FILEDEVC,
    &FILEHUBS, &FILEINAS, &FILEIPAD, &FILEMNTR, &FILEMODM, &FILEPHUB, &FILEPRSM, &FILEPRTR, &FILEPSVR,
    &FILERQST, &FILESRVR, &FILESTUP, &FILESWNT, &FILESWWK, &FILESYSM, &FILETMUR, &FILEUSER, &FILEWKST,
    &ILNDDEVC, &ILNDMNTR, &ILNDMODM, &ILNDPRTR, &ILNDUPSW, &ILNDWKST, &ILNDWKSW,
};
// Adding or dropping a table means changing this count too, or the build stops here.
static_assert(std::size(kUpgraded) == 34);

ui::ReportDecl pass() {
    ui::ReportDecl d;
    d.table = &FILECLPT;  // in record order: progress by bytes
    d.window_title = "Processing Records";
    d.bytes_per_cycle = 1000;
    return d;
}

}  // namespace

// The span looks into a constant array that lasts as long as the program, so callers may keep it.
std::span<const rt::TableDecl* const> upgraded_tables() { return kUpgraded; }

}  // namespace admin

void BLDUPGRD() {
    services::TableUses uses;
    for (const rt::TableDecl* t : admin::upgraded_tables()) uses.take(*t);
    ui::ReportProcedure(admin::pass()).run();
    uses.release();
}
