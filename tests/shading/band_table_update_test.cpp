// A band table brought up to date run by run holds what a fresh fill writes.
#include <gtest/gtest.h>

#include <cstring>

#include "bevel.h"
#include "shading/band_shading.h"
#include "support/seeded_cases.h"

namespace {

// The random test picks from these by index 0 to 5, so a style added here needs that range widened
// in both places.
const int kBandStyles[] = {STYLE_PLATEAU_BANDS,    STYLE_BANDS_HALF, STYLE_BANDS_THIRD,
                           STYLE_BANDS_TWO_THIRDS, STYLE_BANDS_FOUR, STYLE_BANDS_SIX};

TEST(BandTableUpdate, RunsGiveTheTableTheyDescribe) {
    // Style 13: 170, 171, 171, 171, 171, 170.
    const bevel::BandRuns runs = bevel::bandRunsFor(STYLE_BANDS_SIX, 7, 9);
    ASSERT_EQ(runs.count, 6);
    // Each run ends where the next one starts, and the last ends at 1024: 341 - 170 = 171 entries
    // for the second.
    const int starts[] = {0, 170, 341, 512, 683, 854};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(runs.start[i], starts[i]);
        EXPECT_EQ(runs.value[i], i % 2 == 0 ? 7 : 9);
    }
    const bevel::BandRuns plateau = bevel::bandRunsFor(STYLE_PLATEAU_BANDS, 7, 9);
    // The middle run is 128 whatever the two intensities are.
    EXPECT_EQ(plateau.value[1], 128);
}

TEST(BandTableUpdate, SequencesOfFacetsAndStylesKeepTheTableExact) {
    const bevel_test::CaseRange range = bevel_test::casesToRun(400);
    for (uint64_t i = range.first; i < range.end; ++i) {
        bevel_test::CaseRandom r(i);
        // Zeroed runs tell the first update that the table holds nothing usable yet. Both
        // variables outlive the facet loop, so each later update builds on what the one before
        // left.
        bevel::BandRuns held{};
        bevel::BandTable table;
        // 0xEE is 238, neither a multiple of 60 nor 128, so an entry the first update misses fails
        // the comparison.
        std::memset(table, 0xEE, sizeof table);
        int style = kBandStyles[r.between(0, 5)];
        for (int facet = 0; facet < 20; ++facet) {
            if (r.chance(10)) style = kBandStyles[r.between(0, 5)];
            // Few distinct intensities, so that runs often keep theirs.
            const uint8_t reverse = static_cast<uint8_t>(r.between(0, 3) * 60);
            const uint8_t forward = static_cast<uint8_t>(r.between(0, 3) * 60);
            bevel::updateBandTable(bevel::bandRunsFor(style, reverse, forward), held, table);
            bevel::BandTable fresh;
            bevel::fillBandTable(style, reverse, forward, fresh);
            ASSERT_EQ(std::memcmp(table, fresh, sizeof table), 0)
                << bevel_test::rerunHint(i) << ", facet " << facet;
        }
    }
}

}  // namespace
