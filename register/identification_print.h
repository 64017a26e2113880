#pragma once
// The printed identification register: the animals as the register grid lists them, in 14
// columns, on landscape pages headed by the farm line, the title with the reference date and the
// page number.
#include "forms/grid.h"
#include "ui/print_header.h"

namespace herd {

// The print table of the register from its grid: the 14 columns with their widths and titles,
// every grid row from 1 on, each text whole but the breed's and the entry cause's codes.
ui::PrintTable identificationPrintTable(const forms::FlexGrid& grid);

}  // namespace herd
