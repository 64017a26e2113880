// The arithmetic of a weighing: means, nearest standard age, weighing figures, estimates and the
// growth chart's "Animal" series.
#include <gtest/gtest.h>

#include "production/meat_calc.h"

namespace {

using production::WeighingInput;

const std::vector<double> kInstalledAges{1, 30, 90, 120};

TEST(MeatCalc, NearestTypeAgeTiesGoToTheLargerAge) {
  struct Case {
    double age;
    int index;
  } cases[] = {{60, 2}, {59, 1}, {105, 3}, {1, 0}, {0, 0}, {400, 3}, {77, 2}, {110, 3}};
  for (const auto& c : cases) EXPECT_EQ(production::nearestTypeAge(kInstalledAges, c.age), c.index) << c.age;
  EXPECT_EQ(production::nearestTypeAge({30}, 40), std::nullopt);
  EXPECT_EQ(production::nearestTypeAge({}, 40), std::nullopt);
}

TEST(MeatCalc, GroupMeans) {
  EXPECT_EQ(production::meanAgeDays({12, 20, 200}), 77);
  EXPECT_EQ(production::meanAgeDays({10, 11}), 10);
  EXPECT_EQ(production::meanAgeDays({11, 12}), 12);
  EXPECT_EQ(production::meanAgeDays({}), std::nullopt);
  EXPECT_EQ(production::meanAgeDays({40000, 40000}), std::nullopt);
  EXPECT_FLOAT_EQ(*production::meanBirthWeight({41, 41, 40}), 40.67f);
  EXPECT_FLOAT_EQ(*production::meanBirthWeight({40, 45}), 42.5f);
  EXPECT_EQ(base::numberText(*production::meanBirthWeight({41, 41, 40})), "40.67");
  EXPECT_EQ(production::meanBirthWeight({}), std::nullopt);
  // Ages count days from the birth date, whatever the shown months say.
  EXPECT_EQ(production::ageFromBirth("15/03/2023", "15/03/2024"), 366);
  EXPECT_EQ(production::ageFromBirth("__/__/____", "15/03/2024"), 0);
}

TEST(MeatCalc, WeighingFiguresTable) {
  struct Case {
    WeighingInput in;
    int weight;
    std::optional<int> gmq;
    std::string gmqDeviation, weightDeviation;
  } cases[] = {
      // One animal of 150 kg at 100 days against the type 130 kg / 1000 g at 90 days.
      {{150, 1, 40, 100, 90, 130, 1000}, 150, 1100, "+100", "+10"},
      {{150, 1, 40, 110, 120, 160, 900}, 150, 1000, "+100", "0"},
      // Three animals sharing 300 kg at 77 days, birth weight 40.67.
      {{300, 3, 40.67f, 77, 90, 130, 1000}, 100, 770, "-230", "-17"},
      // Halves to even for the individual weight; GMQ rounded down.
      {{701, 2, 40, 300, 120, 160, 1000}, 350, 1033, "+33", "+10"},
      {{703, 2, 40, 300, 120, 160, 1000}, 352, 1040, "+40", "+12"},
      {{39, 1, 40, 3, 30, 70, 1000}, 39, -334, "-1334", "-4"},
      {{41, 1, 40, 3, 30, 70, 333}, 41, 333, "0", "-2"},
  };
  for (const auto& c : cases) {
    const auto f = production::weighingFigures(c.in);
    ASSERT_TRUE(f.has_value()) << c.in.totalWeight;
    EXPECT_EQ(f->individualWeight, c.weight);
    EXPECT_EQ(f->dailyGain, c.gmq) << c.in.totalWeight;
    EXPECT_EQ(production::signedText(*f->dailyGainDeviation), c.gmqDeviation) << c.in.totalWeight;
    EXPECT_EQ(production::signedText(static_cast<double>(*f->weightDeviation)), c.weightDeviation)
        << c.in.totalWeight;
  }
  const auto gain = production::weighingFigures({340, 1, 40, 300, 120, 160, 1000});
  EXPECT_EQ(base::numberText(gain->gain), "300");
}

TEST(MeatCalc, DivisionsByZeroGiveNoResult) {
  EXPECT_EQ(production::weighingFigures({0, 1, 40, 100, 90, 130, 1000}), std::nullopt);
  EXPECT_EQ(production::weighingFigures({150, 0, 40, 100, 90, 130, 1000}), std::nullopt);
  const auto noAge = production::weighingFigures({150, 1, 40, 0, 90, 130, 1000});
  ASSERT_TRUE(noAge.has_value());
  EXPECT_EQ(noAge->individualWeight, 150);
  EXPECT_EQ(noAge->dailyGain, std::nullopt);
  EXPECT_EQ(noAge->dailyGainDeviation, std::nullopt);
  const auto noTypeAge = production::weighingFigures({150, 1, 40, 100, 0, 130, 1000});
  EXPECT_EQ(noTypeAge->weightDeviation, std::nullopt);
  EXPECT_EQ(production::dateForWeight(300, 0, 400, "15/03/2024"), std::nullopt);
  EXPECT_EQ(production::dateForWeight(300, 800, 0, "15/03/2024"), std::nullopt);
}

TEST(MeatCalc, EstimatesTable) {
  EXPECT_EQ(production::weightAtDate(150, 1100, "15/03/2024", "14/04/2024"), 183);
  EXPECT_EQ(production::weightAtDate(300, 1000, "15/03/2024", "14/04/2024"), 330);
  EXPECT_EQ(production::weightAtDate(300, 0, "15/03/2024", "14/04/2024"), 300);
  EXPECT_EQ(production::weightAtDate(300, 1000, "15/03/2024", "15/03/2024"), 300);
  // A target date before the weighing date gives no estimate.
  EXPECT_EQ(production::weightAtDate(300, 1000, "15/03/2024", "14/02/2024"), std::nullopt);
  EXPECT_EQ(production::weightAtDate(300, 1000, "__/__/____", "14/04/2024"), std::nullopt);

  struct Case {
    double weight, gmq, target;
    std::string date;
  } cases[] = {{150, 1100, 200, "29/04/2024"},
               {300, 800, 400, "18/07/2024"},
               {300, 800, 301, "16/03/2024"},
               {300, 800, 299, "13/03/2024"}};
  for (const auto& c : cases)
    EXPECT_EQ(production::dateForWeight(c.weight, c.gmq, c.target, "15/03/2024"), c.date) << c.target;
}

TEST(MeatCalc, AnimalSeriesCarriesEachWeighingToItsStandardAge) {
  // Newest first: age 95, 140 kg, 1050 g; then age 1, 40 kg, no daily gain.
  const auto points = production::animalSeries(kInstalledAges, {{95, 140, 1050}, {1, 40, 0}});
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0], 40);
  EXPECT_EQ(points[1], 72);
  EXPECT_EQ(points[2], std::nullopt);
  EXPECT_EQ(points[3], std::nullopt);
  EXPECT_TRUE(production::animalSeries(kInstalledAges, {}).at(0) == std::nullopt);
}

TEST(MeatCalc, AnimalSeriesDrawsNoWeightOfZeroOrBelow) {
  // An older animal: each weighing is carried back hundreds of days along its own daily gain.
  // Oldest first: 351 kg at 700 days (1000 g) falls to 351 - 699 = -348 kg at 1 day; 700 kg at 720
  // days (900 g) gives 700 - 621 = 79 kg at 30 days; 40 kg at 130 days (1000 g) gives exactly 0 at
  // 90 days; 410 kg at 800 days (1000 g) falls to -270 kg at 120 days. Only 79 kg is a weight.
  const auto points = production::animalSeries(
      kInstalledAges, {{800, 410, 1000}, {130, 40, 1000}, {720, 700, 900}, {700, 351, 1000}});
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0], std::nullopt);
  EXPECT_EQ(points[1], 79);
  EXPECT_EQ(points[2], std::nullopt);
  EXPECT_EQ(points[3], std::nullopt);
  // A weighing saved without a weight (nor a daily gain) between two true ones: its age has no
  // point, not one at 0 kg between 40 and 420 kg.
  const auto gap = production::animalSeries(kInstalledAges, {{120, 420, 0}, {90, 0, 0}, {1, 40, 0}});
  ASSERT_EQ(gap.size(), 4u);
  EXPECT_EQ(gap[0], 40);
  EXPECT_EQ(gap[1], std::nullopt);
  EXPECT_EQ(gap[2], 420);
  EXPECT_EQ(gap[3], std::nullopt);
}

}  // namespace
