#pragma once
// Renders a finished print job of the run time onto a Qt printer (paper or a PDF file).
#include <QString>

#include "forms/printer.h"

class QPrinter;

namespace shell {

// Page by page: text runs at their twip positions with their fonts, lines and boxes. Sets the
// orientation the job asks for. False when the printer could not be started.
bool renderPrintJob(const forms::PrintJob& job, QPrinter& printer);

// Writes the job to a PDF file.
bool printJobToPdf(const forms::PrintJob& job, const QString& path);

}  // namespace shell
