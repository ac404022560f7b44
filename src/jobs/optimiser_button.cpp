// "оптимизация": the LINE entities of the DXF file named by name_files in a shorter order,
// written beside it under the name with a plus sign, which name_files then names and the
// preview shows.
#include <cstring>
#include <fstream>

#include "app/Unit1.h"
#include "jobs/dxf_optimiser.h"
#include "platform/files.h"

void TForm1::B_optimClick(TObject*) {
  const std::string input = name_files->Text();
  const std::string output = dxf::optimised_file_name(input);
  name_files->SetText(output);

  std::ifstream file(input, std::ios::binary);
  const std::string text = dxf::optimise_dxf(file, input);
  file.close();
  // The whole text replaces the file at once: a failure leaves no partial output.
  if (const int error = platform::replace_file(output, text); error != 0) {
    throw vcl::EInOutError("Cannot create file " + output + ": " + std::strerror(error));
  }
  video_dxf();
}
