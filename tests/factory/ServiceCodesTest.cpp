/*
 * Checks that ServiceToolForCode accepts only exact whole codes: a change of case, a leading or
 * trailing space, a missing last letter, the empty string or an extra trailing NUL each give
 * ServiceTool::None.
 */
#include "factory/ServiceCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace rvnp4 {
namespace {

TEST(ServiceCodes, EachCodeOpensItsToolAndNothingElseOpensAny)
{
    struct Case {
        std::string code;
        ServiceTool tool;
    };
    const Case cases[] = {
        {"qvmr58", ServiceTool::Adjustment},
        {"hlzn48ew", ServiceTool::FactoryPage},
        {"rwplank", ServiceTool::BandLimits},
        {"RWPLANK", ServiceTool::None},
        {"Qvmr58", ServiceTool::None},
        {"rwplank ", ServiceTool::None},
        {" rwplank", ServiceTool::None},
        {"rwplan", ServiceTool::None},
        {"", ServiceTool::None},
        {std::string("qvmr58\0", 7), ServiceTool::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ServiceToolForCode(c.code), c.tool);
    }
}

}  // namespace
}  // namespace rvnp4
