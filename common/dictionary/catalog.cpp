#include "common/dictionary/catalog.h"

#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/exports.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"

namespace dict {

namespace {

constexpr rt::TableDecl::Field marker_fields[] = {{"MARKER", rt::FieldType::RESERVED, 1, 0, 0, false}};

const rt::TableDecl* const tables[] = {
    &FILEUSER, &FILETMUR, &FILESTUP, &ILNDLGCL, &FILEDISC,
    &FILESRVR, &FILEHUBS, &FILEWKST, &FILEMNTR,
    &FILEPRTR, &FILEMODM, &FILEDEVC, &FILESWWK, &FILESWNT,
    &FILEIPAD, &FILEINAS, &FILESYSM, &FILEHBAS, &FILEPSVR, &FILEPHUB, &FILECSPF,
    &FILECUST, &FILECSDB, &FILEDEPT, &FILECSAS, &FILEDPAS, &FILETMCM,
    &FILEIVHW, &FILEIVSW, &FILEIVTY, &FILEVNDR, &FILECTHW, &FILECTSW, &FILECTIV,
    &FILECCPU, &FILECDEV, &FILETYHW, &FILETYSW, &FILETYIV,
    &FILERQST, &FILECLRQ, &FILERRHW, &FILERRSW, &FILEPRSM, &FILEPRDT,
    &FILECSRV, &FILECLRV, &FILECSPT, &FILECLPT, &FILECTSS, &FILESSDB, &FILETYSS,
    &FILETMAS, &FILETMHW, &FILETMSW, &FILETMCS, &FILETMDP, &FILETMCT, &FILETMUS, &FILETMSM,
    &FILEERHW, &FILEERSW, &FILEVRHW, &IMPTVRSW, &ILNDWKST, &ILNDWKSW, &ILNDUPSW,
    &ILNDMNTR, &ILNDMODM, &ILNDPRTR, &ILNDDEVC,
};

const FormerName former[] = {
    {&FILEDEVC, "TYPE", "LOCATION"},
};

} // namespace

constinit const rt::TableDecl GFLATFILE{
    {.label = "GFLATFILE", .prefix = "GFL", .driver = rt::Driver::flat}, marker_fields, {}, 1};
constinit const rt::TableDecl GINDEXFILE{
    {.label = "GINDEXFILE", .prefix = "GIX", .driver = rt::Driver::indexed}, marker_fields, {}, 1};

std::span<const rt::TableDecl* const> all_tables() { return tables; }

const rt::TableDecl* find_table(std::string_view label) {
    for (const rt::TableDecl* t : tables)
        if (label == t->label()) return t;
    return nullptr;
}

std::span<const FormerName> former_names() { return former; }

std::span<const Widening> widenings() {
    static const std::vector<Widening> list = [] {
        std::vector<Widening> v;
        auto add = [&](const rt::TableDecl* t) {
            for (const rt::TableDecl::Field& f : t->fields())
                if (f.widened) v.push_back({t, &f});
        };
        for (const rt::TableDecl* t : tables) add(t);
        for (const rt::TableDecl* t : export_tables()) add(t);
        return v;
    }();
    return list;
}

} // namespace dict
