/*
 * Shows a line chart of two fixed four-point curves; the constructor places it and names the axes,
 * and the load fills it from constants.
 */
#include "production/viande_graph.h"

#include <iterator>

namespace production {

Viande_Graph::Viande_Graph() : forms::Form(FormName), Graph1(add<forms::Chart>("Graph1")) {
  setCaption(Title);
  setBackColor(forms::RGB(252, 248, 228));
  move(0, 0, 9255, 5415);
  Graph1.move(0, 0, 9255, 5415);
  Graph1.xTitle = "Age (jours)";
  Graph1.yTitle = "Poids (kg)";
}

void Viande_Graph::Form_Load() {
  constexpr double type[] = {45, 90, 120, 150};
  constexpr double animal[] = {60, 100, 130, 180};
  Graph1.kind = forms::Chart::Line;
  Graph1.labels = {"1", "2", "3", "4"};
  // Leaves exactly two empty series whatever was there before, so loading again does not add
  // curves.
  Graph1.series.assign(2, {});
  Graph1.series[0].legend = "Type";
  Graph1.series[1].legend = "Animal";
  Graph1.series[0].values.assign(std::begin(type), std::end(type));
  Graph1.series[1].values.assign(std::begin(animal), std::end(animal));
  Graph1.missing.clear();
  Graph1.touch();
}

FORMS_REGISTER(Viande_Graph);

}  // namespace production
