// Procedures started by name: each program's registry resolves every name its
// windows start, and two programs may mean different procedures by one name.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>

#include "asset_forms/procedures.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "programs/vlmasset/choices.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/testing/driver.h"
#include "tests/programs/registry_check.h"
#include "tests/support/tempdir.h"

namespace {

TEST(Registry, EveryNameVlmassetsWindowsStartResolves) {
    const auto frame = registry_check::expect_complete(
        vlmasset::registry(), vlmasset::actions(),
        [](const vlmasset::Action& a) { return std::string_view(a.procedure) == vlmasset::kCloseAll; });
    EXPECT_FALSE(frame.empty());
    EXPECT_FALSE(services::started_by_name().empty());
}

void first() {}
void second() {}

TEST(Registry, TwoProgramsMayMeanDifferentProceduresByOneNameButOneProgramMayNot) {
    const services::Procedure assets_table[] = {{"UPDWKSTAT", first}, {"UPDIPADR", first}};
    const services::Procedure service_table[] = {{"UPDWKSTAT", second}, {"UPDDEPTS", second}};
    const services::Placeholder none[] = {"UPDDEPTS"};
    const services::Registry one({assets_table}, {});
    const services::Registry other({service_table}, {});
    EXPECT_EQ(*one.find("UPDWKSTAT", "").target<void (*)()>(), &first);
    EXPECT_EQ(*other.find("UPDWKSTAT", "").target<void (*)()>(), &second);
    EXPECT_TRUE(one.clashes().empty());

    const services::Registry both({assets_table, service_table}, {});
    EXPECT_EQ(both.clashes(), std::vector<std::string>{"UPDWKSTAT"});
    // A placeholder for a procedure the program links is a clash too.
    const services::Registry built({service_table}, none);
    EXPECT_EQ(built.clashes(), std::vector<std::string>{"UPDDEPTS"});
    const services::Registry twice({}, std::span<const services::Placeholder>(std::array{none[0], none[0]}));
    EXPECT_EQ(twice.clashes(), std::vector<std::string>{"UPDDEPTS"});
}

// A program's own version of a shared procedure stands in for the shared one
// where the program lists it as replaced; a replaced name that no shared
// table offers, or that the program's own table lacks, is an error of the
// list, and an own version not listed is a clash.
TEST(Registry, AReplacedNameRunsTheProgramsOwnVersion) {
    const services::Procedure shared[] = {{"UPDSERVR", first}, {"UPDIPADR", first}};
    const services::Procedure own[] = {{"UPDSERVR", second}, {"UPDSYSTM", second}};
    const std::string_view replaced[] = {"UPDSERVR"};
    const services::Registry r(own, {shared}, replaced);
    EXPECT_TRUE(r.clashes().empty());
    EXPECT_TRUE(r.stray_replacements().empty());
    EXPECT_EQ(*r.find("UPDSERVR", "").target<void (*)()>(), &second);  // the own list, not the shared one
    EXPECT_EQ(*r.find("UPDIPADR", "").target<void (*)()>(), &first);
    const std::string_view stray[] = {"UPDSERVR", "UPDSYSTM", "PRTSYSTM"};
    EXPECT_EQ(services::Registry(own, {shared}, stray).stray_replacements(),
              (std::vector<std::string>{"UPDSYSTM", "PRTSYSTM"}));
    EXPECT_EQ(services::Registry(own, {shared}, {}).clashes(), std::vector<std::string>{"UPDSERVR"});
}

TEST(RegistryDeathTest, AProgramWithANameInTwoTablesRefusesToStartInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check aborts only in debug builds";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no registry installed yet
    // A subsystem of another program linked beside the shared asset forms.
    const services::Procedure service_table[] = {{"UPDWKSTAT", second}};
    const services::Registry both({asset_forms::procedures(vlmasset::Choices::kAssetForms), service_table}, {});
    EXPECT_DEATH(services::install(both), "UPDWKSTAT is registered twice");
    EXPECT_DEATH(services::running(), "no program has installed its procedures");
#endif
}

// What a name starts, as the user sees it.
TEST(Registry, APlaceholderSaysSoAndAnUnknownNameIsWarningSix) {
    testsupport::TempWorkspace ws;
    static constexpr services::Placeholder placeholders[] = {"UPDSERVR"};
    static const services::Registry r({services::procedures()}, placeholders);  // outlives the test
    services::install(r);
    rt::testing::Driver d;
    d.start([] {
        services::running().find("UPDSERVR", "Servers")();
        services::running().find("UPDSERVER", "Servers")();
    });
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Not Available");
    EXPECT_EQ(box.text, "Servers is not available yet.");
    box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Procedure not defined");
    EXPECT_EQ(box.text, "The Procedure UPDSERVER has not been defined.");
    EXPECT_FALSE(d.pending());
}

}  // namespace
