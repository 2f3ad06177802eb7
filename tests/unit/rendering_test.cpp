/*
 * Tests how the rendering helpers decide, from the machine's render nodes and environment, whether
 * GL will draw on the CPU, and which environment variables that choice adds. settings() flattens
 * the variable list into NAME=value strings in the order returned, so the tests check order as
 * well as content.
 */
#include "framework/gtk/rendering.hpp"

#include <gtest/gtest.h>

namespace {

using framework::gtk::RenderingFacts;
using framework::gtk::RenderNode;

std::vector<std::string> settings(const RenderingFacts& facts) {
    std::vector<std::string> out;
    for (const auto& v : framework::gtk::rendering_variables(facts)) out.push_back(v.name + "=" + v.value);
    return out;
}

const std::string collector = "JSC_useGenerationalGC=0";  // on every machine
// The full list in software mode, in this order; with a GPU only the collector setting remains.
const std::vector<std::string> drawing = {"LP_NUM_THREADS=0", "WEBKIT_SKIA_ENABLE_CPU_RENDERING=1", collector};

struct MachineCase {
    const char* machine;
    // Render nodes as (driver, openable) pairs, then the environment values already set.
    RenderingFacts facts;
    bool software;
};

class GlRenderer : public testing::TestWithParam<MachineCase> {};

TEST_P(GlRenderer, TheVariablesAreSetOnlyWhereGlDrawsOnTheCpu) {
    const auto& [machine, facts, software] = GetParam();
    EXPECT_EQ(framework::gtk::software_gl(facts), software) << machine;
    EXPECT_EQ(settings(facts), software ? drawing : std::vector<std::string>{collector}) << machine;
}

// Software is chosen when no node can serve: none at all, one the user cannot open, or only vgem.
// Any openable real node, even one with an empty driver name, means a GPU. LIBGL_ALWAYS_SOFTWARE
// forces software for "1" or "True", but not for "0" or an empty value.
INSTANTIATE_TEST_SUITE_P(
    Table, GlRenderer,
    testing::Values(
        MachineCase{"no render node", {}, true},
        MachineCase{"a GPU", {{{"amdgpu", true}}, {}}, false},
        MachineCase{"a GPU with an unknown driver", {{{"", true}}, {}}, false},
        // Mesa cannot open it, so it falls back to llvmpipe.
        MachineCase{"a GPU this user may not open", {{{"i915", false}}, {}}, true},
        MachineCase{"only the virtual GEM device", {{{"vgem", true}}, {}}, true},
        MachineCase{"the virtual GEM device and a GPU", {{{"vgem", true}, {"nouveau", true}}, {}}, false},
        MachineCase{"a GPU, Mesa told to draw in software", {{{"i915", true}}, {{"LIBGL_ALWAYS_SOFTWARE", "1"}}}, true},
        MachineCase{"a GPU, Mesa told so in words", {{{"i915", true}}, {{"LIBGL_ALWAYS_SOFTWARE", "True"}}}, true},
        MachineCase{"a GPU, Mesa told not to", {{{"i915", true}}, {{"LIBGL_ALWAYS_SOFTWARE", "0"}}}, false},
        MachineCase{"a GPU, the variable empty", {{{"i915", true}}, {{"LIBGL_ALWAYS_SOFTWARE", ""}}}, false}));

// With no render node these facts mean software, yet LP_NUM_THREADS, already set to 4, is left
// out. In the second case all three are already set, one to the empty string, so nothing is added.
TEST(RenderingVariables, AValueTheUserSetWinsEvenAnEmptyOne) {
    const RenderingFacts facts{{}, {{"LP_NUM_THREADS", "4"}}};
    EXPECT_EQ(settings(facts), (std::vector<std::string>{"WEBKIT_SKIA_ENABLE_CPU_RENDERING=1", collector}));
    const RenderingFacts empty{
        {}, {{"LP_NUM_THREADS", "4"}, {"WEBKIT_SKIA_ENABLE_CPU_RENDERING", ""}, {"JSC_useGenerationalGC", "1"}}};
    EXPECT_TRUE(settings(empty).empty());
}

}  // namespace
